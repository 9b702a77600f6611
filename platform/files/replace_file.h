// Replacing a file's contents so that a failure never leaves half a file behind.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/files/safe_open.h"

namespace platform {

// How long a write in place waits for another run's write in place of the same file to end.
inline constexpr std::chrono::milliseconds kInPlaceLockWait{10000};

// Stores `size` bytes of `data` as the whole contents of the file at `path`, creating it when
// missing. A regular file is written as a temporary file in the same folder (unnamed where the
// file system allows, so that a run killed while it is filled leaves nothing behind; a run killed
// between its naming and the rename leaves it, whole, as ".NAME.XXXXXX") and renamed over the old
// one, which keeps its permissions; a symbolic link has its target replaced that way, by the
// rules of FollowLinks; any other existing file (a device, a pipe with a reader) is written in
// place, and a pipe without one fails at once. A file that the caller may not write is refused,
// and so is another user's file in a shared folder. Where the folder takes no new file but the
// file itself may be written, the file is written in place as a last resort: locked against
// other runs doing the same for the whole write (kLocked when one keeps it beyond `lockWait`),
// the room for it reserved first, its old bytes put back should a write fail all the same, and
// a shorter text followed by line ends until the cut, so that it reads as old or new at every
// step. Returns false, leaving the old contents whole, when anything fails; `*error` (when
// given) says why, and errno too for a failed call.
bool ReplaceFileContents(const char* path, const char* data, std::size_t size,
                         FileError* error = nullptr,
                         std::chrono::milliseconds lockWait = kInPlaceLockWait);

}  // namespace platform

// Replacing a file's contents so that a failure never leaves half a file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/files/safe_open.h"

namespace platform {

// Stores `size` bytes of `data` as the whole contents of the file at `path`, creating it when
// missing. A regular file is written as a temporary file in the same folder (unnamed where the
// file system allows, so that a run killed while it is filled leaves nothing behind; a run killed
// between its naming and the rename leaves it, whole, as ".NAME.XXXXXX") and renamed over the old
// one, which keeps its permissions; a symbolic link has its target replaced that way, by the
// rules of FollowLinks; any other existing file (a device, a pipe with a reader) is written in
// place, and a pipe without one fails at once. A file that the caller may not write is refused,
// and so is another user's file in a shared folder. Where the folder takes no new file but the
// file itself may be written, the file is written in place as a last resort: locked against
// other runs doing the same for the whole write (kLocked when one keeps it beyond `wait`),
// the room for it reserved first, its old bytes put back should a write fail all the same, and
// a shorter text followed by line ends until the cut, so that it reads as old or new at every
// step. Returns false, leaving the old contents whole, when anything fails; `*error` (when
// given) says why, and errno too for a failed call.
bool ReplaceFileContents(const char* path, const char* data, std::size_t size, const LockWait& wait,
                         FileError* error);
bool ReplaceFileContents(const char* path, const char* data, std::size_t size,
                         FileError* error = nullptr);

// What an update does to a file's bytes: true with the new ones in `*bytes`, or false with
// `*error` saying why it refused.
using FileChange = std::function<bool(std::string* bytes, FileError* error)>;

// Reads the regular file at `path` (at most `sizeLimit` bytes; a missing one is empty), lets
// `change` make its new contents of them and stores those as ReplaceFileContents does, holding
// the file locked (LockWholeFile) from before the read until the new contents are in place:
// another update, or a reader that locks (ReadLockedFile), sees the file as it was before or
// after, never between, and two updates at once each keep the other's change. New contents the
// same as the old are not written at all. False, leaving the
// file as it was, when it could not be read, locked or written, or `change` refused; `*error`
// says why.
bool UpdateFileContents(const char* path, std::int64_t sizeLimit, const FileChange& change,
                        const LockWait& wait, FileError* error);

}  // namespace platform

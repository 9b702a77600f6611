// Replacing a file's contents so that a failure never leaves half a file behind.
#pragma once

#include <cstddef>

#include "platform/safe_open.h"

namespace platform {

// Stores `size` bytes of `data` as the whole contents of the file at `path`, creating it when
// missing. A regular file is written as a temporary file in the same folder (unnamed where the
// file system allows, so that a killed run leaves nothing behind) and renamed over the old one,
// which keeps its permissions; a symbolic link has its target replaced that way, by the rules of
// FollowLinks; any other existing file (a device, a pipe with a reader) is written in place, and
// a pipe without one fails at once. A file that the caller may not write is refused, and so is
// another user's file in a shared folder. Where the folder takes no new file but the file itself
// may be written, the file is written in place as a last resort, the room for it reserved first
// and its old bytes put back should a write fail all the same. Returns false, leaving the old
// contents whole, when anything fails; `*error` (when given) says why,
// and errno too for a failed call.
bool ReplaceFileContents(const char* path, const char* data, std::size_t size,
                         FileError* error = nullptr);

}  // namespace platform

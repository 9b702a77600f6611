// Replacing a file's contents so that a failure never leaves half a file behind.
#pragma once

#include <cstddef>

namespace platform {

// Stores `size` bytes of `data` as the whole contents of the file at `path`, creating it when
// missing. A regular file is written as a temporary file in the same folder and renamed over the
// old one, which keeps its permissions; a symbolic link has its target replaced that way; any
// other existing file (a device, a pipe) is written in place. Returns false, leaving the old
// contents whole wherever a rename was used, when anything fails (and errno says why).
bool ReplaceFileContents(const char* path, const char* data, std::size_t size);

}  // namespace platform

// Text files as the C runtime's text mode sees them: CR LF is one newline, Ctrl-Z ends the text.
#pragma once

#include "platform/files/file_lock.h"
#include "platform/files/safe_open.h"

namespace platform {

// Reads at most `capacity` characters of the file at `path` into `buffer`, converting each CR LF
// to LF and stopping at a Ctrl-Z. `buffer` must hold capacity + 1 characters; a terminator
// follows the characters read. `*length` gets their count when it is not null. The file is
// opened as OpenRegularFile opens it. A NUL byte would end the text where a reader of it stops,
// short of what the file holds: one that anything but NULs follows is refused (kNulByte, with its
// place in the file, from 1), while NULs at the end are read as the end. Returns false when it
// could not be opened (or is no regular file), holds such a NUL byte, or was opened but reading
// it failed part-way (kSystem with the read's errno; what was read before the failure is in
// `buffer` all the same); `*error` (when given) says why.
bool ReadTextFile(const char* path, char* buffer, int capacity, int* length,
                  FileError* error = nullptr);

// Replaces the file at `path` with `text` (a terminated string), each LF written as CR LF.
// Returns false when the file could not be written whole; the old contents then stay as they
// were (see ReplaceFileContents, which fills `*error`).
bool WriteTextFile(const char* path, const char* text, FileError* error = nullptr);
// The same, waiting for another run's write in place of the file as `wait` says.
bool WriteTextFile(const char* path, const char* text, const LockWait& wait, FileError* error);

}  // namespace platform

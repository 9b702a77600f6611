// Text files as the C runtime's text mode sees them: CR LF is one newline, Ctrl-Z ends the text.
#pragma once

#include "platform/files/safe_open.h"

namespace platform {

enum class TextReadResult {
    kOk,
    kCannotOpen,  // the file could not be opened for reading, or is no regular file
    kReadError,   // it was opened, but reading it failed part-way
};

// Reads at most `capacity` characters of the file at `path` into `buffer`, converting each CR LF
// to LF and stopping at a Ctrl-Z. `buffer` must hold capacity + 1 characters; a terminator
// follows the characters read. `*length` gets their count when it is not null. The file is
// opened as OpenRegularFile opens it; `*error` (when given) says why it could not be opened or
// read.
TextReadResult ReadTextFile(const char* path, char* buffer, int capacity, int* length,
                            FileError* error = nullptr);

// Replaces the file at `path` with `text` (a terminated string), each LF written as CR LF.
// Returns false when the file could not be written whole; the old contents then stay as they
// were (see ReplaceFileContents, which fills `*error`).
bool WriteTextFile(const char* path, const char* text, FileError* error = nullptr);

}  // namespace platform

// Text files as the C runtime's text mode sees them: CR LF is one newline, Ctrl-Z ends the text.
#pragma once

namespace platform {

enum class TextReadResult {
    kOk,
    kCannotOpen,  // the file could not be opened for reading
    kReadError,   // it was opened, but reading it failed part-way
};

// Reads at most `capacity` characters of the file at `path` into `buffer`, converting each CR LF
// to LF and stopping at a Ctrl-Z. `buffer` must hold capacity + 1 characters; a terminator
// follows the characters read. `*length` gets their count when it is not null.
TextReadResult ReadTextFile(const char* path, char* buffer, int capacity, int* length);

// Replaces the file at `path` with `text` (a terminated string), each LF written as CR LF.
// Returns false when the file could not be written whole; the old contents then stay as they
// were (see ReplaceFileContents).
bool WriteTextFile(const char* path, const char* text);

}  // namespace platform

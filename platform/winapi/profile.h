// INI ("private profile") files: get a string, get an integer, write a string.
//
// The rules, for files edited by hand as well as for those we write:
// - A section starts at a line "[name]"; a key line is "key=value" (split at its first "=").
//   Lines before the first section belong to none. A line whose first non-blank is ";" is a
//   comment. Every other line is kept but means nothing.
// - Section and key names match without regard to ASCII letter case. Blanks (space, tab, CR)
//   around names and values are trimmed, and then one pair of matching quotes (" or ') around a
//   value is stripped.
// - A section name may stand more than once; the first matching key line in any of them wins.
// - CR LF, LF and a lone CR (old Mac files) each end a line, as on Windows. A UTF-8 byte order
//   mark at the start is passed over.
// - A write changes only the value of the key's line, or adds lines; every other byte stays, each
//   line's own end with it. A missing key goes after the last line of its (first) section that is
//   neither blank nor a comment, a missing section at the end of the file. Added lines end like
//   the file's first line (CR LF, LF or CR), with CR LF in a file that has none; one that would
//   end in a lone CR right before an LF ends in CR LF, so that the two stay two line ends.
//   A value that would not read back as written (blanks at its ends, a pair of quotes around it)
//   is written inside double quotes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/file_lock.h"
#include "platform/files/safe_open.h"

namespace platform {

// The pure layer, over the bytes of a whole file.

// Finds `key` in `section` of `file`; true and the value in `*value` when it is there.
bool FindProfileValue(std::string_view file, std::string_view section, std::string_view key,
                      std::string* value);

// Sets `key` in `section` of `*file` to `value`. Returns false and leaves `*file` alone when the
// names or the value cannot be written as one line: a CR or LF anywhere, "]" in the section name,
// "=" in the key or a key that is empty or starts with ";" or "[".
bool SetProfileValue(std::string* file, std::string_view section, std::string_view key,
                     std::string_view value);

// A value read as an integer: blanks, an optional sign, decimal digits up to the first other
// character ("12abc" gives 12, "0x1A" gives 0, "abc" gives 0), wrapping modulo 2^32.
// An empty text gives `default_value`.
int ParseProfileInt(std::string_view text, int default_value);

// The file layer. Paths are used as given. A file that is missing or cannot be read counts as
// empty when reading; so does one that is no regular file or holds more than
// kProfileSizeLimit bytes (ProfileReader says which it was).
inline constexpr std::size_t kProfileSizeLimit = 1024 * 1024;

// Copies the value of `key`, or `default_value` (null for empty) when the file, the section or
// the key is missing, into `buffer`, cut to `capacity` - 1 characters and terminated. As on
// Windows, the default loses the spaces at its end first ("one two  " gives "one two"; tabs
// stay). Returns the number of characters copied; 0, touching nothing, when `capacity` is below 1.
int GetPrivateProfileString(const char* section, const char* key, const char* default_value,
                            char* buffer, int capacity, const char* path);

// The value of `key` as ParseProfileInt reads it, or `default_value` when it is missing.
int GetPrivateProfileInt(const char* section, const char* key, int default_value, const char* path);

// Sets `key` in `section` to `value`, creating the file or the section when missing, and
// replaces the file whole (ReplaceFileContents), so a failure leaves the old file as it was.
// Returns false when the names or value are refused (errno EINVAL), when an existing file
// cannot be read, or when the new file cannot be written (errno says why).
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* path);

// One reading of a file, for several look-ups with the rules of the two functions above.
class ProfileReader {
  public:
    explicit ProfileReader(const char* path);
    // Why the file could not be read: kNone when it was, kMissing when there is none.
    const FileError& error() const { return error_; }
    int GetString(const char* section, const char* key, const char* default_value, char* buffer,
                  int capacity) const;
    int GetInt(const char* section, const char* key, int default_value) const;
    // Whether the file was read and has a line of `section`.
    bool HasSection(const char* section) const;
    // Whether the file was read and holds something other than blank lines and comments.
    bool HasContent() const;

  private:
    bool Find(const char* section, const char* key, std::string* value) const;

    std::string file_;
    bool readable_ = false;
    FileError error_;
};

struct ProfileEntry {
    const char* key;
    const char* value;
};

// Sets several keys of `section` in that order with one replacement of the file, so that the
// file holds either all of them or none. Fails as WritePrivateProfileString does, and refuses
// all of them when one is refused; `*error` (when given) says why.
// The file is read, changed and written under one lock (UpdateFileContents), waiting for another
// run's as `wait` says.
bool WritePrivateProfileStrings(const char* section, std::span<const ProfileEntry> entries,
                                const char* path, const LockWait& wait, FileError* error);
bool WritePrivateProfileStrings(const char* section, std::initializer_list<ProfileEntry> entries,
                                const char* path, const LockWait& wait, FileError* error);
bool WritePrivateProfileStrings(const char* section, std::initializer_list<ProfileEntry> entries,
                                const char* path, FileError* error = nullptr);
// The same for a list made as the program runs.
bool WritePrivateProfileStrings(const char* section, std::span<const ProfileEntry> entries,
                                const char* path, FileError* error = nullptr);

}  // namespace platform

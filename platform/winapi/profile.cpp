#include "platform/winapi/profile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/files/replace_file.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(Trim(a), Trim(b));
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool QuotedPair(std::string_view text) {
    return text.size() >= 2 && IsQuote(text.front()) && text.front() == text.back();
}

// One line of a file: its text runs from `begin` to `end` (without the line end), and the next
// line starts at `next`.
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

// The line that starts at `pos`. CR LF, LF and a lone CR each end a line, as on Windows.
Line LineAt(std::string_view file, std::size_t pos) {
    std::size_t end = file.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) return {pos, file.size(), file.size()};
    std::size_t next = end + 1;
    if (file[end] == '\r' && next < file.size() && file[next] == '\n') ++next;
    return {pos, end, next};
}

enum class LineKind { kBlank, kComment, kSection, kKey, kOther };

// What a line means. For a section `name` is its name; for a key line `name` is the key and
// [value_begin, value_end) the value's place in the file, blanks trimmed but quotes kept.
struct LineMeaning {
    LineKind kind = LineKind::kOther;
    std::string_view name;
    std::size_t value_begin = 0;
    std::size_t value_end = 0;
};

LineMeaning Understand(std::string_view file, const Line& line) {
    LineMeaning meaning;
    std::string_view text = file.substr(line.begin, line.end - line.begin);
    std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        meaning.kind = LineKind::kBlank;
        return meaning;
    }
    if (trimmed.front() == ';') {
        meaning.kind = LineKind::kComment;
        return meaning;
    }
    if (trimmed.front() == '[') {
        std::size_t close = trimmed.find(']');
        if (close == std::string_view::npos) return meaning;
        meaning.kind = LineKind::kSection;
        meaning.name = Trim(trimmed.substr(1, close - 1));
        return meaning;
    }
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return meaning;
    meaning.name = Trim(text.substr(0, equals));
    if (meaning.name.empty()) return meaning;
    meaning.kind = LineKind::kKey;
    std::size_t first = text.find_first_not_of(kBlanks, equals + 1);
    if (first == std::string_view::npos) {
        meaning.value_begin = meaning.value_end = line.end;
    } else {
        meaning.value_begin = line.begin + first;
        meaning.value_end = line.begin + text.find_last_not_of(kBlanks) + 1;
    }
    return meaning;
}

// Where a key stands, or where it would go.
struct KeyPlace {
    bool key_found = false;
    std::size_t value_begin = 0;  // the key's value, when found
    std::size_t value_end = 0;
    bool section_found = false;
    std::size_t insert_at = 0;  // after the first section's last line of content
};

KeyPlace Locate(std::string_view file, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool in_section = false;
    bool in_first_section = false;
    std::size_t pos =
        file.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (pos < file.size()) {
        Line line = LineAt(file, pos);
        pos = line.next;

        LineMeaning meaning = Understand(file, line);
        if (meaning.kind == LineKind::kSection) {
            in_section = SameName(meaning.name, section);
            in_first_section = in_section && !place.section_found;
            if (in_first_section) {
                place.section_found = true;
                place.insert_at = line.next;
            }
            continue;
        }
        if (!in_section) continue;
        if (meaning.kind == LineKind::kKey && SameName(meaning.name, key)) {
            place.key_found = true;
            place.value_begin = meaning.value_begin;
            place.value_end = meaning.value_end;
            return place;
        }
        if (in_first_section && meaning.kind != LineKind::kBlank &&
            meaning.kind != LineKind::kComment) {
            place.insert_at = line.next;
        }
    }
    return place;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

bool WritableNames(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    if (section.find(']') != std::string_view::npos) return false;
    std::string_view name = Trim(key);
    return !name.empty() && name.front() != ';' && name.front() != '[' &&
           key.find('=') == std::string_view::npos;
}

// The value as it must stand in the file to read back unchanged.
std::string Encode(std::string_view value) {
    bool quote = !value.empty() &&
                 (kBlanks.find(value.front()) != std::string_view::npos ||
                  kBlanks.find(value.back()) != std::string_view::npos || QuotedPair(value));
    if (!quote) return std::string(value);
    std::string quoted = "\"";
    quoted.append(value);
    quoted.push_back('"');
    return quoted;
}

// The end of the file's first line: CR LF, LF or CR; CR LF when no line has an end.
std::string_view LineEndOf(std::string_view file) {
    Line first = LineAt(file, 0);
    if (first.end == first.next || first.next - first.end == 2) return "\r\n";
    return file[first.end] == '\n' ? "\n" : "\r";
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Windows cuts the spaces from the end of a default; a tab there stays.
std::string_view WithoutTrailingSpaces(const char* text) {
    std::string_view view = text != nullptr ? text : "";
    std::size_t last = view.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : view.substr(0, last + 1);
}

// Reads the whole file at `path` into `*bytes`, waiting for a run that writes it in place:
// true, or false with `*error`. A file that is missing is empty, and `*error` says kMissing.
bool ReadWholeFile(const char* path, std::string* bytes, FileError* error) {
    return ReadLockedFile(path, kProfileSizeLimit, bytes, LockWait(), error) ||
           error->problem == FileProblem::kMissing;
}

}  // namespace

bool FindProfileValue(std::string_view file, std::string_view section, std::string_view key,
                      std::string* value) {
    KeyPlace place = Locate(file, section, key);
    if (!place.key_found) return false;
    std::string_view text = file.substr(place.value_begin, place.value_end - place.value_begin);
    if (QuotedPair(text)) text = text.substr(1, text.size() - 2);
    value->assign(text);
    return true;
}

bool SetProfileValue(std::string* file, std::string_view section, std::string_view key,
                     std::string_view value) {
    if (!WritableNames(section, key, value)) return false;
    KeyPlace place = Locate(*file, section, key);
    if (place.key_found) {
        file->replace(place.value_begin, place.value_end - place.value_begin, Encode(value));
        return true;
    }

    std::string_view line_end = LineEndOf(*file);
    std::string lines;
    std::size_t at = place.section_found ? place.insert_at : file->size();
    bool unterminated = !file->empty() && !IsLineEnd(file->back()) && *file != kByteOrderMark;
    if (at == file->size() && unterminated) lines.append(line_end);
    if (!place.section_found) {
        lines.append("[").append(section).append("]").append(line_end);
    }
    lines.append(key).append("=").append(Encode(value)).append(line_end);
    // A lone CR put just before an LF would make one CR LF of the two, and the empty line that
    // LF ends would be lost; that added line ends in CR LF instead.
    if (line_end == "\r" && at < file->size() && (*file)[at] == '\n') lines.push_back('\n');
    file->insert(at, lines);
    return true;
}

int ParseProfileInt(std::string_view text, int default_value) {
    if (text.empty()) return default_value;
    std::size_t i = 0;
    while (i < text.size() && kBlanks.find(text[i]) != std::string_view::npos) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint32_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

ProfileReader::ProfileReader(const char* path) {
    if (path == nullptr) {
        error_ = {FileProblem::kMissing, 0, 0};
        return;
    }
    readable_ = ReadWholeFile(path, &file_, &error_) && error_.problem == FileProblem::kNone;
}

bool ProfileReader::Find(const char* section, const char* key, std::string* value) const {
    return readable_ && section != nullptr && key != nullptr &&
           FindProfileValue(file_, section, key, value);
}

int ProfileReader::GetString(const char* section, const char* key, const char* default_value,
                             char* buffer, int capacity) const {
    if (buffer == nullptr || capacity < 1) return 0;
    std::string value;
    if (!Find(section, key, &value)) value = WithoutTrailingSpaces(default_value);
    std::size_t count = std::min(value.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int ProfileReader::GetInt(const char* section, const char* key, int default_value) const {
    std::string value;
    if (!Find(section, key, &value)) return default_value;
    return ParseProfileInt(value, default_value);
}

bool ProfileReader::HasSection(const char* section) const {
    return readable_ && section != nullptr && Locate(file_, section, "").section_found;
}

bool ProfileReader::HasContent() const {
    if (!readable_) return false;
    std::size_t start =
        std::string_view(file_).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    for (std::size_t pos = start; pos < file_.size();) {
        Line line = LineAt(file_, pos);
        pos = line.next;
        LineKind kind = Understand(file_, line).kind;
        if (kind != LineKind::kBlank && kind != LineKind::kComment) return true;
    }
    return false;
}

int GetPrivateProfileString(const char* section, const char* key, const char* default_value,
                            char* buffer, int capacity, const char* path) {
    return ProfileReader(path).GetString(section, key, default_value, buffer, capacity);
}

int GetPrivateProfileInt(const char* section, const char* key, int default_value,
                         const char* path) {
    return ProfileReader(path).GetInt(section, key, default_value);
}

bool WritePrivateProfileStrings(const char* section, std::initializer_list<ProfileEntry> entries,
                                const char* path, const LockWait& wait, FileError* error) {
    return WritePrivateProfileStrings(
        section, std::span<const ProfileEntry>(entries.begin(), entries.size()), path, wait, error);
}

bool WritePrivateProfileStrings(const char* section, std::span<const ProfileEntry> entries,
                                const char* path, const LockWait& wait, FileError* error) {
    FileError unused;
    if (error == nullptr) error = &unused;
    *error = {FileProblem::kSystem, EINVAL, 0};
    if (section == nullptr || path == nullptr) {
        errno = EINVAL;
        return false;
    }
    auto refused = [error] {
        *error = {FileProblem::kSystem, EINVAL, 0};
        return false;
    };
    for (const ProfileEntry& entry : entries) {
        if (entry.key == nullptr || entry.value == nullptr) return refused();
    }
    // The file is read, edited and written under one lock, so that another run's save at the
    // same moment is neither mixed in nor lost; a file that is there but cannot be read is not
    // replaced by one that lacks its lines.
    auto edit = [&](std::string* file, FileError* why) {
        for (const ProfileEntry& entry : entries) {
            if (!SetProfileValue(file, section, entry.key, entry.value)) {
                *why = {FileProblem::kSystem, EINVAL, 0};
                return false;
            }
        }
        return true;
    };
    if (UpdateFileContents(path, kProfileSizeLimit, edit, wait, error)) return true;
    if (error->problem == FileProblem::kSystem) errno = error->error;
    return false;
}

bool WritePrivateProfileStrings(const char* section, std::initializer_list<ProfileEntry> entries,
                                const char* path, FileError* error) {
    return WritePrivateProfileStrings(section, entries, path, LockWait(), error);
}

bool WritePrivateProfileStrings(const char* section, std::span<const ProfileEntry> entries,
                                const char* path, FileError* error) {
    return WritePrivateProfileStrings(section, entries, path, LockWait(), error);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* path) {
    return WritePrivateProfileStrings(section, {{key, value}}, path);
}

}  // namespace platform

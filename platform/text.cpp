#include "platform/text.h"

namespace platform {
namespace {

// The bytes of a UTF-8 character that starts with `lead`; 1 for a byte that starts none.
std::size_t SequenceLength(char lead) {
    auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

}  // namespace

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool IsAsciiDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    int more = 0;  // continuation bytes the character in hand may still take
    for (char c : text) {
        if (IsUtf8Continuation(c) && more > 0) {
            --more;
            continue;
        }
        // A stray continuation byte counts as a character of its own, so that no text of
        // n characters is longer than 4n bytes.
        ++count;
        more = static_cast<int>(SequenceLength(c)) - 1;
    }
    return count;
}

std::size_t LengthOfWholeCharacters(std::string_view text) {
    std::size_t lead = text.size();
    for (int back = 0; lead > 0 && back < 4; ++back) {
        if (!IsUtf8Continuation(text[--lead])) {
            return SequenceLength(text[lead]) > text.size() - lead ? lead : text.size();
        }
    }
    return text.size();  // no character starts in its last four bytes: nothing to cut
}

std::size_t StartOfLastCharacters(std::string_view text, std::size_t count) {
    std::size_t start = text.size();
    for (std::size_t found = 0; found < count && start > 0;) {
        --start;
        if (!IsUtf8Continuation(text[start])) ++found;
    }
    return start;
}

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform

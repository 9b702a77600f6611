#include "platform/text/text.h"

namespace platform {
namespace {

// The bytes of a UTF-8 character that starts with `lead`; 1 for a byte that starts none.
std::size_t SequenceLength(char lead) {
    auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// The bytes of the character at the start of `text` when ShownText makes it a blank, else 0. Each
// is matched whole and well formed, so that an overlong or broken sequence never counts.
std::size_t HiddenLength(std::string_view text, bool keepLines) {
    auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (IsAsciiControl(text[0])) {
        return keepLines && (text[0] == '\t' || text[0] == '\r' || text[0] == '\n') ? 0 : 1;
    }
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;
    if (text.size() >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C) return 2;  // U+061C
    if (text.size() < 3 || byte(0) != 0xE2) return 0;
    unsigned int last = byte(2);
    if (byte(1) == 0x80) {
        // U+200E and U+200F; U+2028 and U+2029, then U+202A to U+202E.
        return last == 0x8E || last == 0x8F || (last >= 0xA8 && last <= 0xAE) ? 3 : 0;
    }
    return byte(1) == 0x81 && last >= 0xA6 && last <= 0xA9 ? 3 : 0;  // U+2066 to U+2069
}

std::string Shown(std::string_view text, bool keepLines) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        std::size_t hidden = HiddenLength(text, keepLines);
        shown += hidden > 0 ? ' ' : text[0];
        text.remove_prefix(hidden > 0 ? hidden : 1);
    }
    return shown;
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

std::string WholeCharactersWithin(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    return std::string(text.substr(0, LengthOfWholeCharacters(text.substr(0, most))));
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

std::string ShownText(std::string_view text) { return Shown(text, false); }

std::string ShownLines(std::string_view text) { return Shown(text, true); }

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PathIn(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

long RoundHalfAway(double value) {
    // Both exact: the cast cuts toward zero, and the rest lies within one of the value.
    long whole = static_cast<long>(value);
    double rest = value - static_cast<double>(whole);
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace platform

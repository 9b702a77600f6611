#include "platform/text/charsets.h"

#include "platform/text/text.h"

namespace platform {
namespace {

// The characters of windows-1252's bytes 0x80 to 0x9F; its unassigned bytes are the C1 controls
// of the same value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::string_view kLatin1Names[] = {
    "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "latin1",      "Latin-1",        "l1",
    "IBM819",     "CP819",     "ISO-IR-100", "csISOLatin1", "ISO_8859-1:1987"};
constexpr std::string_view kWindows1252Names[] = {"windows-1252", "cp1252", "x-cp1252"};

bool Among(std::string_view name, const auto& names) {
    for (std::string_view known : names) {
        if (EqualsIgnoringAsciiCase(name, known)) return true;
    }
    return false;
}

char32_t Windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

// The length of the well-formed UTF-8 character at the start of `text` (RFC 3629), and its value
// in `*c`; 0 when none starts there.
std::size_t WellFormedCharacter(std::string_view text, char32_t* c) {
    auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        *c = lead;
        return 1;
    }
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) return 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (byte(1) < low || byte(1) > high) return 0;
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsUtf8Continuation(text[i])) return 0;
        value = value << 6 | (byte(i) & 0x3F);
    }
    *c = value;
    return length;
}

}  // namespace

bool CharsetNamed(std::string_view name, Charset* charset) {
    if (EqualsIgnoringAsciiCase(name, "UTF-8") || EqualsIgnoringAsciiCase(name, "UTF8")) {
        *charset = Charset::kUtf8;
    } else if (Among(name, kLatin1Names)) {
        *charset = Charset::kLatin1;
    } else if (Among(name, kWindows1252Names)) {
        *charset = Charset::kWindows1252;
    } else {
        return false;
    }
    return true;
}

const char* CharsetName(Charset charset) {
    switch (charset) {
        case Charset::kLatin1:
            return "ISO-8859-1";
        case Charset::kWindows1252:
            return "windows-1252";
        case Charset::kUtf8:
            break;
    }
    return "UTF-8";
}

int ByteOfCharacter(char32_t c, Charset charset) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    if (charset == Charset::kLatin1) return c <= 0xFF ? static_cast<int>(c) : -1;
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == c) return 0x80 + i;
    }
    return -1;
}

std::u32string CharactersOfText(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        std::size_t length = WellFormedCharacter(text, &c);
        if (length == 0) {
            c = Windows1252Character(static_cast<unsigned char>(text[0]));
            length = 1;
        }
        characters += c;
        text.remove_prefix(length);
    }
    return characters;
}

void AppendUtf8(char32_t c, std::string* out) {
    auto put = [out](unsigned int byte) { *out += static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::string WellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : CharactersOfText(text)) AppendUtf8(c, &out);
    return out;
}

}  // namespace platform

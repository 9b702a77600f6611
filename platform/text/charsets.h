// The character sets a text file may be written in besides UTF-8, and the characters of a UTF-8
// text that may hold stray bytes of another set.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Charset { kUtf8, kLatin1, kWindows1252 };

// The set that `name` names, ASCII case ignored: "UTF-8" or "UTF8"; "ISO-8859-1" or one of its
// registered aliases ("ISO_8859-1", "latin1", "l1", "IBM819", "CP819", "ISO-IR-100",
// "csISOLatin1"), "ISO8859-1", "Latin-1"; "windows-1252", "cp1252" or "x-cp1252". False for
// any other name.
bool CharsetNamed(std::string_view name, Charset* charset);

// The set's name as an XML declaration writes it: "UTF-8", "ISO-8859-1", "windows-1252".
const char* CharsetName(Charset charset);

// The byte that stands for `c` in `charset` (kLatin1 or kWindows1252), or -1 when the set lacks
// it. windows-1252's five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// controls of their values, as the web reads them.
int ByteOfCharacter(char32_t c, Charset charset);

// The characters of `text`, UTF-8 as far as it is well formed: a byte that is no part of a
// well-formed character (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a value past U+10FFFF) is read as the windows-1252 character of that byte, which is
// what a page that is not UTF-8 most likely meant by it ("Z\xFCrich").
std::u32string CharactersOfText(std::string_view text);

// `c` appended to `out` in UTF-8.
void AppendUtf8(char32_t c, std::string* out);

// `text` as well-formed UTF-8: its characters as CharactersOfText reads them.
std::string WellFormedUtf8(std::string_view text);

}  // namespace platform

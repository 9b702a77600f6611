// Small text helpers that several layers need: ASCII case, UTF-8 characters, texts fit to show,
// folders of paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `c` in lower case when it is an ASCII capital; any other byte as it stands, whatever the locale.
char AsciiLower(char c);

// Whether `a` and `b` are equal when ASCII capitals count as their small letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether `text` starts with `prefix`, ASCII case ignored.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// Whether byte `c` is an ASCII control character (below a blank, or DEL).
inline bool IsAsciiControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Whether `text` is all ASCII digits (an empty text is).
bool IsAsciiDigits(std::string_view text);

// Whether byte `c` continues a UTF-8 character rather than starting one.
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The number of characters of `text`, a UTF-8 text as the desktop and the command line give
// it; a byte that is no part of a well-formed character counts as one.
std::size_t CountCharacters(std::string_view text);

// The length of `text` without a character cut off at its end: a UTF-8 sequence that lacks
// some of its bytes there is left out, every other byte kept.
std::size_t LengthOfWholeCharacters(std::string_view text);

// `text` cut to at most `most` bytes, at the end of a whole character.
std::string WholeCharactersWithin(std::string_view text, std::size_t most);

// Where the last `count` characters of `text` start: the offset of the `count`-th byte from the
// end that is no continuation byte, or 0 when the text has fewer characters.
std::size_t StartOfLastCharacters(std::string_view text, std::size_t count);

// `text`, from a service or a place= of an address, fit to show as one line in the window or on a
// terminal: each character that would act rather than show is made one blank. Those are the
// control characters (C0, DEL and C1, line ends and escape sequences among them), the line and
// paragraph separators, and the bidi controls (the marks, embeddings, overrides and isolates),
// which would show the text after them in another order ("\u202Egnp.exe" as "exe.png"). A byte
// that is no part of a well-formed character is left as it is.
std::string ShownText(std::string_view text);

// The same for a text of several lines: tabs, CR and LF are kept, all else as ShownText does.
std::string ShownLines(std::string_view text);

// The folder part of `path` with its final '/' ("dir/" of "dir/file", "/" of "/file"), or an
// empty text when the path names no folder.
std::string FolderOf(const std::string& path);

// `name` in `folder`: the two with one '/' between them ("/" and "a" give "/a").
std::string PathIn(const std::string& folder, const std::string& name);

// `text` with &, < and > written as the entities &amp;, &lt; and &gt;, as HTML reads them.
std::string HtmlEscaped(std::string_view text);

// The whole number nearest to `value`, halves away from zero, as std::lround gives it, for a
// finite value of less than 2^63 in size (the numbers read from a service's answer are bounded
// before they are rounded). Here so that cirrovan-cli needs no libm: that one function was all it
// took from it, and the library cost every run a load and a third of a megabyte of memory.
long RoundHalfAway(double value);

}  // namespace platform

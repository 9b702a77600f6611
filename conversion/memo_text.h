// The memo's own texts (the forecast's title and body) in the encoding its template declares.
#pragma once

#include <string>
#include <string_view>

#include "platform/icu/transliteration.h"
#include "platform/text/charsets.h"

// Why a template's encoding cannot be written: a sentence that names it.
struct TemplateEncodingFailure {
    std::string sentence;
};

// The encoding that the XML declaration at the start of `templ` (after a UTF-8 byte order mark
// and blanks, if any) names in `*charset`: UTF-8 when there is no declaration or it names no
// encoding. False with `*why` when the declaration names one that platform::CharsetNamed does not
// know, cannot be read, or contradicts the byte order mark, and for a template in UTF-16 (by its
// byte order mark).
bool ReadTemplateEncoding(std::string_view templ, platform::Charset* charset,
                          TemplateEncodingFailure* why);

// How MemoText spells: the memo's encoding, the ICU it may load, and what it had to do without.
struct MemoSpelling {
    platform::Charset charset = platform::Charset::kUtf8;
    const char* icuLibrary = platform::kIcuLibraryName;
    // Empty, or a sentence saying that ICU was needed and could not be had, why, and how the
    // memo spells without it.
    std::string fallback;
};

// `text`, a text of the page (UTF-8, whose stray bytes are read as platform::CharactersOfText
// reads them), as the memo's bytes in `spelling->charset`: well-formed UTF-8, or each character
// as its byte in ISO-8859-1 or windows-1252. A run of characters that the set lacks is spelled in
// the closest Latin letters by ICU ("Any-Latin", then "Latin-ASCII" for what the set still lacks:
// Č as C, Київ as Kiív, 서울 as seoul), ICU being loaded only then; a character that even ICU
// leaves outside the set, and every character outside it but the Latin letters with marks
// (folded to their letters) where ICU cannot be loaded, becomes a word that names its script in
// brackets ("[Cyrillic]", "[symbol]"). What a spelling brings of "<", ">", "&" and '"' is written
// as the XML entity, so that it never acts as markup.
std::string MemoText(std::string_view text, MemoSpelling* spelling);

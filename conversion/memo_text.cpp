#include "conversion/memo_text.h"

#include <cstdio>
#include <cstring>

#include "platform/text/text.h"

namespace {

using platform::Charset;

// The declaration's names and values are short; what is shown of an unknown one is cut here.
constexpr std::size_t kShownNameLimit = 64;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view SkipSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    return text;
}

bool Refuse(TemplateEncodingFailure* why, std::string sentence) {
    why->sentence = std::move(sentence);
    return false;
}

std::string Quoted(std::string_view name) {
    return "'" + platform::ShownText(platform::WholeCharactersWithin(name, kShownNameLimit)) + "'";
}

constexpr char kWritten[] = "the memo is written in UTF-8, ISO-8859-1 (Latin-1) or windows-1252";

// The value of the pseudo-attribute `encoding` among those of `declaration` (what stands between
// "<?xml" and "?>"), in `*encoding`, left empty when there is none; false with `*why` when the
// declaration cannot be read as names with quoted values.
bool EncodingAttribute(std::string_view declaration, std::string_view* encoding,
                       TemplateEncodingFailure* why) {
    constexpr char kUnread[] = "The template's XML declaration cannot be read: ";
    for (std::string_view rest = SkipSpace(declaration); !rest.empty(); rest = SkipSpace(rest)) {
        std::size_t nameLength = 0;
        while (nameLength < rest.size() && !IsXmlSpace(rest[nameLength]) &&
               rest[nameLength] != '=') {
            ++nameLength;
        }
        std::string_view name = rest.substr(0, nameLength);
        rest = SkipSpace(rest.substr(nameLength));
        if (rest.empty() || rest.front() != '=') {
            return Refuse(why, kUnread + Quoted(name) + " is not followed by '='");
        }
        rest = SkipSpace(rest.substr(1));
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) {
            return Refuse(why, kUnread + ("the value of " + Quoted(name)) + " is not in quotes");
        }
        std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) {
            return Refuse(why,
                          kUnread + ("the value of " + Quoted(name)) + " has no closing quote");
        }
        if (name == "encoding") *encoding = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    }
    return true;
}

// The filter of the characters that `charset` lacks, in ICU's set syntax.
std::string LackedSet(Charset charset) {
    if (charset == Charset::kLatin1) return "[^\\u0000-\\u00FF]";
    std::string set = "[^\\u0000-\\u007F\\u00A0-\\u00FF";
    char high[33];
    for (int i = 0; i < 32; ++i) high[i] = static_cast<char>(0x80 + i);
    high[32] = '\0';
    for (char32_t c : platform::CharactersOfText(std::string_view(high, 32))) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned int>(c));
        set += code;
    }
    return set + "]";
}

// Any-Latin spells every script in Latin letters, marks and all, and may leave them decomposed;
// NFC joins them again; Latin-ASCII then takes the marks and ligatures the set still lacks.
std::string TransliteratorId(Charset charset) {
    return "Any-Latin; Any-NFC; " + LackedSet(charset) + " Latin-ASCII";
}

bool IsCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// The letters of Latin Extended-A without their marks, U+0100 to U+017F; a dot stands for one
// that becomes two (Folded).
constexpr char kExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlLlLl"
    "NnNnNn.NnOoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof kExtendedA == 0x80 + 1);

// The ASCII that stands for `c` where ICU cannot be had or leaves it, in `*ascii`: Latin
// Extended-A and the Romanian letters without their marks, combining marks as nothing (the
// letter before them stands), the punctuation and signs of windows-1252 in their plain form.
// False for any other character.
bool Folded(char32_t c, std::string_view* ascii) {
    switch (c) {
        case 0x0132:
            *ascii = "IJ";
            return true;
        case 0x0133:
            *ascii = "ij";
            return true;
        case 0x0149:
            *ascii = "'n";
            return true;
        case 0x0152:
            *ascii = "OE";
            return true;
        case 0x0153:
            *ascii = "oe";
            return true;
        case 0x0218:
            *ascii = "S";
            return true;
        case 0x0219:
            *ascii = "s";
            return true;
        case 0x021A:
            *ascii = "T";
            return true;
        case 0x021B:
            *ascii = "t";
            return true;
        case 0x0192:
            *ascii = "f";
            return true;
        case 0x02C6:
            *ascii = "^";
            return true;
        case 0x02DC:
            *ascii = "~";
            return true;
        case 0x2013:
        case 0x2014:
            *ascii = "-";
            return true;
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2039:
        case 0x203A:
            *ascii = "'";
            return true;
        case 0x201C:
        case 0x201D:
        case 0x201E:
            *ascii = "\"";
            return true;
        case 0x2020:
        case 0x2021:
        case 0x2022:
            *ascii = "*";
            return true;
        case 0x2026:
            *ascii = "...";
            return true;
        case 0x2030:
            *ascii = "%o";
            return true;
        case 0x20AC:
            *ascii = "EUR";
            return true;
        case 0x2122:
            *ascii = "TM";
            return true;
        default:
            break;
    }
    if (c >= 0x0100 && c <= 0x017F) {
        *ascii = std::string_view(kExtendedA + (c - 0x0100), 1);
        return true;
    }
    *ascii = "";
    return IsCombiningMark(c);
}

// Whether `c` is a letter of ASCII or Latin-1, which a combining mark after it may join.
bool IsLatin1Letter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

// The word that stands in brackets for a character that no spelling brings into the set: its
// script's name, "symbol" for the rest.
const char* ScriptWord(char32_t c) {
    struct Range {
        char32_t first, last;
        const char* word;
    };
    static constexpr Range kScripts[] = {
        {0x0370, 0x03FF, "Greek"},    {0x1F00, 0x1FFF, "Greek"},      {0x0400, 0x052F, "Cyrillic"},
        {0x1C80, 0x1C8F, "Cyrillic"}, {0x2DE0, 0x2DFF, "Cyrillic"},   {0xA640, 0xA69F, "Cyrillic"},
        {0x0530, 0x058F, "Armenian"}, {0x0590, 0x05FF, "Hebrew"},     {0x0600, 0x06FF, "Arabic"},
        {0x0750, 0x077F, "Arabic"},   {0x08A0, 0x08FF, "Arabic"},     {0xFB50, 0xFDFF, "Arabic"},
        {0xFE70, 0xFEFF, "Arabic"},   {0x0900, 0x097F, "Devanagari"}, {0x0D80, 0x0DFF, "Sinhala"},
        {0x0B80, 0x0BFF, "Tamil"},    {0x0E00, 0x0E7F, "Thai"},       {0x10A0, 0x10FF, "Georgian"},
        {0x1100, 0x11FF, "Hangul"},   {0x3130, 0x318F, "Hangul"},     {0xAC00, 0xD7AF, "Hangul"},
        {0x3040, 0x30FF, "Kana"},     {0x3400, 0x4DBF, "Chinese"},    {0x4E00, 0x9FFF, "Chinese"},
        {0x0100, 0x024F, "Latin"},    {0x1E00, 0x1EFF, "Latin"},
    };
    for (const Range& range : kScripts) {
        if (c >= range.first && c <= range.last) return range.word;
    }
    return "symbol";
}

class MemoWriter {
  public:
    explicit MemoWriter(MemoSpelling* spelling) : spelling_(spelling) {}

    // `c`, which the set has.
    void Put(char32_t c) { out_ += static_cast<char>(platform::ByteOfCharacter(c, charset())); }

    // A spelling of characters that the set lacked: what it has as is, "<", ">", "&" and '"'
    // (which no spelling meant as markup) as their entities, the rest folded (Folded) or as a
    // word per script.
    void PutSpelled(std::u32string_view spelled) {
        const char* word = nullptr;
        for (char32_t c : spelled) {
            int byte = platform::ByteOfCharacter(c, charset());
            std::string_view ascii;
            if (c >= 0x80 && c < 0xA0) {
                out_ += ' ';  // a C1 control, which no spelling means to show
            } else if (byte >= 0) {
                PutEscaped(static_cast<char>(byte));
            } else if (Folded(c, &ascii)) {
                for (char letter : ascii) PutEscaped(letter);
            } else {
                const char* script = ScriptWord(c);
                if (script != word) out_ += std::string("[") + script + "]";
                word = script;
                continue;
            }
            word = nullptr;
        }
    }

    // `run`, characters that the set lacks but for a letter before a mark: ICU's spelling, or
    // where ICU cannot be had, the characters themselves, folded or named.
    void Spell(std::u32string_view run) {
        std::u32string latin;
        platform::TransliterationFailure why;
        if (spelling_->fallback.empty() &&
            platform::Transliterate(run, TransliteratorId(charset()), &latin, &why,
                                    spelling_->icuLibrary)) {
            PutSpelled(latin);
            return;
        }
        if (spelling_->fallback.empty()) {
            spelling_->fallback = why.sentence +
                                  "; the memo gives the letters that its encoding lacks without "
                                  "their marks, and other scripts as a word in brackets";
        }
        PutSpelled(run);
    }

    // Takes back the last character put.
    void TakeBack() { out_.pop_back(); }

    std::string Text() { return std::move(out_); }

  private:
    Charset charset() const { return spelling_->charset; }

    void PutEscaped(char c) {
        switch (c) {
            case '<':
                out_ += "&lt;";
                break;
            case '>':
                out_ += "&gt;";
                break;
            case '&':
                out_ += "&amp;";
                break;
            case '"':
                out_ += "&quot;";
                break;
            default:
                out_ += c;
                break;
        }
    }

    MemoSpelling* spelling_;
    std::string out_;
};

}  // namespace

bool ReadTemplateEncoding(std::string_view templ, Charset* charset, TemplateEncodingFailure* why) {
    *charset = Charset::kUtf8;
    if (templ.starts_with("\xFE\xFF") || templ.starts_with("\xFF\xFE")) {
        return Refuse(
            why, std::string("The template is in UTF-16 (by its byte order mark): ") + kWritten);
    }
    bool byteOrderMark = templ.starts_with("\xEF\xBB\xBF");
    if (byteOrderMark) templ.remove_prefix(3);
    templ = SkipSpace(templ);
    constexpr std::string_view kOpening = "<?xml";
    if (!platform::StartsWithIgnoringAsciiCase(templ, kOpening)) return true;
    std::string_view rest = templ.substr(kOpening.size());
    // "<?xml-stylesheet ...?>" and the like are other instructions.
    if (!rest.empty() && !IsXmlSpace(rest.front()) && !rest.starts_with("?>")) return true;
    std::size_t end = rest.find("?>");
    if (end == std::string_view::npos) {
        return Refuse(why, "The template's XML declaration cannot be read: it has no closing '?>'");
    }
    std::string_view encoding;
    if (!EncodingAttribute(rest.substr(0, end), &encoding, why)) return false;
    if (encoding.empty()) return true;
    if (!platform::CharsetNamed(encoding, charset)) {
        return Refuse(why, "The template declares the encoding " + Quoted(encoding) +
                               ", in which this program cannot write: " + kWritten);
    }
    if (byteOrderMark && *charset != Charset::kUtf8) {
        *charset = Charset::kUtf8;
        return Refuse(why,
                      "The template starts with the byte order mark of UTF-8 but declares the "
                      "encoding " +
                          Quoted(encoding));
    }
    return true;
}

std::string MemoText(std::string_view text, MemoSpelling* spelling) {
    if (spelling->charset == Charset::kUtf8) return platform::WellFormedUtf8(text);
    std::u32string characters = platform::CharactersOfText(text);
    std::u32string_view all = characters;
    MemoWriter out(spelling);
    for (std::size_t i = 0; i < all.size();) {
        if (platform::ByteOfCharacter(all[i], spelling->charset) >= 0) {
            out.Put(all[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < all.size() && platform::ByteOfCharacter(all[end], spelling->charset) < 0) {
            ++end;
        }
        // A mark that the set lacks goes with the letter before it, which it may join ("e" and
        // a combining caron: ě, then e).
        std::size_t start = i;
        if (start > 0 && IsCombiningMark(all[start]) && IsLatin1Letter(all[start - 1])) {
            out.TakeBack();
            --start;
        }
        out.Spell(all.substr(start, end - start));
        i = end;
    }
    return out.Text();
}

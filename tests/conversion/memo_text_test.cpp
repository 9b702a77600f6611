// The memo's texts in the encoding its template declares.
#include "conversion/memo_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Charset;

TEST(ReadTemplateEncoding, TheDeclarationNamesTheMemosEncoding) {
    const struct {
        const char* name;
        std::string templ;
        Charset charset;
    } cases[] = {
        {"NoDeclaration", "<memo>%s</memo>", Charset::kUtf8},
        {"NoEncoding", "<?xml version=\"1.0\"?>\n<memo/>", Charset::kUtf8},
        {"Utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", Charset::kUtf8},
        {"Latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", Charset::kLatin1},
        {"Alias", "<?xml version='1.0' encoding='latin1' standalone='yes'?>", Charset::kLatin1},
        {"Windows1252", "<?xml version=\"1.0\" encoding = \"Windows-1252\" ?>",
         Charset::kWindows1252},
        {"BlanksFirst", "\r\n <?xml version=\"1.0\"\n encoding=\"iso-8859-1\"?>", Charset::kLatin1},
        {"ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", Charset::kUtf8},
        {"AnotherInstruction", "<?xml-stylesheet href=\"a\" encoding=\"Shift_JIS\"?>",
         Charset::kUtf8},
        {"Later", "<memo/>\n<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", Charset::kUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Charset charset = Charset::kWindows1252;
        TemplateEncodingFailure why;
        EXPECT_TRUE(ReadTemplateEncoding(c.templ, &charset, &why)) << why.sentence;
        EXPECT_EQ(charset, c.charset);
    }
}

TEST(ReadTemplateEncoding, RefusesWhatTheMemoCannotBeWrittenIn) {
    const std::string written =
        "the memo is written in UTF-8, ISO-8859-1 (Latin-1) or windows-1252";
    const struct {
        const char* name;
        std::string templ;
        std::string sentence;
    } cases[] = {
        {"Unknown", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
         "The template declares the encoding 'Shift_JIS', in which this program cannot write: " +
             written},
        {"Shown", "<?xml encoding=\"KOI8-R\x1b[2J\"?>",
         "The template declares the encoding 'KOI8-R [2J', in which this program cannot write: " +
             written},
        {"Utf16", std::string("\xFF\xFE<\0?\0x\0", 8),
         "The template is in UTF-16 (by its byte order mark): " + written},
        {"MarkAndDeclarationDisagree", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"latin1\"?>",
         "The template starts with the byte order mark of UTF-8 but declares the encoding "
         "'latin1'"},
        {"Unquoted", "<?xml version=\"1.0\" encoding=latin1?>",
         "The template's XML declaration cannot be read: the value of 'encoding' is not in "
         "quotes"},
        {"Unclosed", "<?xml version=\"1.0\" encoding=\"latin1?>",
         "The template's XML declaration cannot be read: the value of 'encoding' has no closing "
         "quote"},
        {"NoEquals", "<?xml version=\"1.0\" encoding \"latin1\"?>",
         "The template's XML declaration cannot be read: 'encoding' is not followed by '='"},
        {"NoEnd", "<?xml version=\"1.0\" encoding=\"latin1\">",
         "The template's XML declaration cannot be read: it has no closing '?>'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Charset charset = Charset::kLatin1;
        TemplateEncodingFailure why;
        EXPECT_FALSE(ReadTemplateEncoding(c.templ, &charset, &why));
        EXPECT_EQ(why.sentence, c.sentence);
    }
}

// The bytes of the memo: what the set has as its bytes, the rest in Latin letters by ICU, never a
// '?', never the UTF-8 bytes of one character as two, never an ill-formed sequence.
TEST(MemoText, WritesEachCharacterInTheMemosEncoding) {
    const struct {
        const char* name;
        Charset charset;
        std::string text;
        std::string memo;
    } cases[] = {
        {"Utf8AsItStands", Charset::kUtf8, "Z\xC3\xBCrich, \xEC\x84\x9C\xEC\x9A\xB8",
         "Z\xC3\xBCrich, \xEC\x84\x9C\xEC\x9A\xB8"},
        {"Utf8OfALatin1Page", Charset::kUtf8, "Z\xFCrich", "Z\xC3\xBCrich"},
        {"Latin1", Charset::kLatin1, "Z\xC3\xBCrich &amp; Gen\xC3\xA8ve",
         "Z\xFCrich &amp; Gen\xE8ve"},
        {"Czech", Charset::kLatin1,
         "\xC4\x8C"
         "eladn\xC3\xA1",
         "Celadn\xE1"},  // Čeladná
        {"Turkish", Charset::kLatin1,
         "I\xC4\x9F"
         "d\xC4\xB1r",
         "Igdir"},  // Iğdır
        {"Polish", Charset::kWindows1252,
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "L\xF3"
         "dz"},                                                                          // Łódź
        {"Ukrainian", Charset::kLatin1, "\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2", "Ki\xEDv"},  // Київ
        {"Korean", Charset::kWindows1252, "\xEC\x84\x9C\xEC\x9A\xB8", "seoul"},          // 서울
        {"Windows1252Has", Charset::kWindows1252, "\xC5\x92uvre \xE2\x82\xAC", "\x8Cuvre \x80"},
        {"Latin1Lacks", Charset::kLatin1, "\xC5\x92uvre \xE2\x82\xAC\xE2\x80\x94", "OEuvre EUR-"},
        {"DecomposedMark", Charset::kLatin1,
         "Ce\xCC\x8C"
         "sk\xC3\xA1",
         "Cesk\xE1"},  // e + caron
        {"NoLatinForIt", Charset::kLatin1, "Rain \xF0\x9F\x8C\xA7", "Rain [symbol]"},
        {"NeverMarkup", Charset::kLatin1, "\xE2\x80\xB9x\xE2\x80\xBA \xEF\xBC\x86",
         "&lt;x&gt; &amp;"},  // ‹x› ＆
        {"Latin1PageInLatin1", Charset::kLatin1, "Z\xFCrich", "Z\xFCrich"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoSpelling spelling;
        spelling.charset = c.charset;
        EXPECT_EQ(MemoText(c.text, &spelling), c.memo);
        EXPECT_EQ(spelling.fallback, "");
    }
}

// Without ICU the Latin letters lose their marks, other scripts are named, and the run says so.
TEST(MemoText, WithoutIcuFoldsTheLatinLettersAndNamesTheRest) {
    const struct {
        const char* name;
        std::string text;
        std::string memo;
    } cases[] = {
        {"Czech",
         "\xC4\x8C"
         "eladn\xC3\xA1",
         "Celadn\xE1"},
        {"Turkish",
         "I\xC4\x9F"
         "d\xC4\xB1r, \xC5\x9E"
         "anl\xC4\xB1urfa",
         "Igdir, Sanliurfa"},
        {"Ukrainian", "\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2 (Kyiv)", "[Cyrillic] (Kyiv)"},
        {"Korean", "\xEC\x84\x9C\xEC\x9A\xB8", "[Hangul]"},
        {"Mixed", "\xD0\x9A\xEC\x84\x9C\xC5\x81\xE2\x80\x9Cx\xE2\x80\x9D",
         "[Cyrillic][Hangul]L&quot;x&quot;"},
        {"DecomposedMark",
         "Ce\xCC\x8C"
         "sk\xC3\xA1",
         "Cesk\xE1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoSpelling spelling;
        spelling.charset = Charset::kLatin1;
        spelling.icuLibrary = "libcirrovan-no-such-icu.so.72";
        EXPECT_EQ(MemoText(c.text, &spelling), c.memo);
        EXPECT_TRUE(spelling.fallback.starts_with(
            "libcirrovan-no-such-icu.so.72, the library that spells other scripts in Latin "
            "letters, could not be loaded: "))
            << spelling.fallback;
        EXPECT_TRUE(spelling.fallback.ends_with(
            "; the memo gives the letters that its encoding lacks without their marks, and other "
            "scripts as a word in brackets"))
            << spelling.fallback;
    }
    // A text that the set holds whole needs no ICU, and says nothing.
    MemoSpelling spelling;
    spelling.charset = Charset::kLatin1;
    spelling.icuLibrary = "libcirrovan-no-such-icu.so";
    EXPECT_EQ(MemoText("Z\xC3\xBCrich", &spelling), "Z\xFCrich");
    EXPECT_EQ(spelling.fallback, "");
}

}  // namespace

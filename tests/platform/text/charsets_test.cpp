// The character sets besides UTF-8, and UTF-8 read with the stray bytes of another set.
#include "platform/text/charsets.h"

#include <gtest/gtest.h>

namespace {

using platform::Charset;

TEST(CharsetNamed, KnowsTheSetsByTheirUsualNamesInAnyCase) {
    const struct {
        const char* name;
        bool known;
        Charset charset;
    } cases[] = {
        {"UTF-8", true, Charset::kUtf8},
        {"utf8", true, Charset::kUtf8},
        {"ISO-8859-1", true, Charset::kLatin1},
        {"iso-8859-1", true, Charset::kLatin1},
        {"latin1", true, Charset::kLatin1},
        {"Latin-1", true, Charset::kLatin1},
        {"ISO_8859-1", true, Charset::kLatin1},
        {"l1", true, Charset::kLatin1},
        {"windows-1252", true, Charset::kWindows1252},
        {"CP1252", true, Charset::kWindows1252},
        {"ISO-8859-15", false, Charset::kUtf8},
        {"Shift_JIS", false, Charset::kUtf8},
        {"UTF-16", false, Charset::kUtf8},
        {"latin", false, Charset::kUtf8},
        {"", false, Charset::kUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Charset charset = Charset::kUtf8;
        EXPECT_EQ(platform::CharsetNamed(c.name, &charset), c.known);
        if (c.known) {
            EXPECT_EQ(charset, c.charset);
        }
    }
}

TEST(ByteOfCharacter, Windows1252HasMoreThanLatin1) {
    EXPECT_EQ(platform::ByteOfCharacter(U'\u00FC', Charset::kLatin1), 0xFC);  // ü
    EXPECT_EQ(platform::ByteOfCharacter(U'\u00FC', Charset::kWindows1252), 0xFC);
    EXPECT_EQ(platform::ByteOfCharacter(U'\u20AC', Charset::kLatin1), -1);  // €
    EXPECT_EQ(platform::ByteOfCharacter(U'\u20AC', Charset::kWindows1252), 0x80);
    EXPECT_EQ(platform::ByteOfCharacter(U'\u0152', Charset::kWindows1252), 0x8C);  // Œ
    EXPECT_EQ(platform::ByteOfCharacter(U'\u0085', Charset::kLatin1), 0x85);       // C1
    EXPECT_EQ(platform::ByteOfCharacter(U'\u0085', Charset::kWindows1252), -1);
    EXPECT_EQ(platform::ByteOfCharacter(U'\u0081', Charset::kWindows1252), 0x81);  // unassigned
    EXPECT_EQ(platform::ByteOfCharacter(U'\u010C', Charset::kWindows1252), -1);    // Č
    EXPECT_EQ(platform::ByteOfCharacter(U'\U0001F327', Charset::kLatin1), -1);
}

// Whatever the bytes, the text comes out well-formed: each byte that is no part of a well-formed
// character is the windows-1252 character of that byte.
TEST(WellFormedUtf8, ReadsStrayBytesAsWindows1252) {
    const struct {
        const char* name;
        std::string text;
        std::string utf8;
    } cases[] = {
        {"WellFormed", "Z\xC3\xBCrich \xEC\x84\x9C \xF0\x9F\x8C\xA7",
         "Z\xC3\xBCrich \xEC\x84\x9C \xF0\x9F\x8C\xA7"},
        {"Latin1Page", "Z\xFCrich", "Z\xC3\xBCrich"},
        {"Windows1252Page", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"Unassigned", "\x81", "\xC2\x81"},
        {"StrayContinuation", "a\xA9", "a\xC2\xA9"},
        {"CutShort", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},
        {"Overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"OverlongThreeBytes", "\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
        {"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"PastTheLast", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"LeadWithoutContinuation", "\xC3(", "\xC3\x83("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::WellFormedUtf8(c.text), c.utf8);
    }
    EXPECT_EQ(platform::CharactersOfText("\xF0\x9F\x8C\xA7\xFF"), U"\U0001F327\u00FF");
}

}  // namespace

// The small text helpers: ASCII case, UTF-8 characters, texts fit to show, folders of paths,
// rounding.
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CountCharacters, CountsUtf8Characters) {
    EXPECT_EQ(platform::CountCharacters(""), 0u);
    EXPECT_EQ(platform::CountCharacters("icon.txt"), 8u);
    EXPECT_EQ(platform::CountCharacters("m\xC3\xA9t\xC3\xA9o"), 5u);           // météo
    EXPECT_EQ(platform::CountCharacters("\xE2\x98\x80\xF0\x9F\x8C\xA7"), 2u);  // two symbols
    EXPECT_EQ(platform::CountCharacters("\x80\x80\xBF"), 3u);                  // stray bytes
    EXPECT_EQ(platform::CountCharacters("\xC3\xA9\xA9"), 2u);                  // one too many
}

TEST(StartOfLastCharacters, StepsBackOverWholeCharacters) {
    EXPECT_EQ(platform::StartOfLastCharacters("weather.txt", 4), 7u);
    EXPECT_EQ(platform::StartOfLastCharacters("abc", 4), 0u);
    EXPECT_EQ(platform::StartOfLastCharacters("t\xC3\xA9t", 2), 1u);
}

// What a service or a place= gives, before the window or a terminal shows it: every character
// that would act rather than show is one blank, every other byte stays.
TEST(ShownText, BlanksWhatWouldActRatherThanShow) {
    const struct {
        const char* name;
        const char* text;
        const char* line;   // ShownText
        const char* lines;  // ShownLines
    } cases[] = {
        {"Plain", "M\xC3\xA9t\xC3\xA9o \xE2\x80\x94 \xF0\x9F\x8C\xA7 \xC2\xA0\xE2\x82\xAC",
         "M\xC3\xA9t\xC3\xA9o \xE2\x80\x94 \xF0\x9F\x8C\xA7 \xC2\xA0\xE2\x82\xAC",
         "M\xC3\xA9t\xC3\xA9o \xE2\x80\x94 \xF0\x9F\x8C\xA7 \xC2\xA0\xE2\x82\xAC"},
        {"C0AndDel", "a\x1b[31mb\x7f\x01", "a [31mb  ", "a [31mb  "},
        {"LineEndsAndTabs", "a\tb\r\nc", "a b  c", "a\tb\r\nc"},
        // U+0080, U+0085 (a line end), U+009B (the terminal's one-byte CSI), U+009F.
        {"C1",
         "\xC2\x80\xC2\x85x\xC2\x9B"
         "31m\xC2\x9F",
         "  x 31m ", "  x 31m "},
        // U+202A..U+202E embed and override, U+2066..U+2069 isolate, U+200E, U+200F and U+061C
        // mark: each would show what follows it in another order.
        {"BidiControls", "abc\xE2\x80\xAEgnp.exe", "abc gnp.exe", "abc gnp.exe"},
        {"EveryBidiControl",
         "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8"
         "\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C.",
         "           .", "           ."},
        // U+2028 and U+2029 break a line as LF does; their neighbours U+2027 and U+2065 show.
        {"Separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c\xE2\x80\xA7\xE2\x81\xA5",
         "a b c\xE2\x80\xA7\xE2\x81\xA5", "a b c\xE2\x80\xA7\xE2\x81\xA5"},
        // No valid UTF-8: an overlong U+009B, a sequence cut short, a lone lead byte at the end.
        {"NoCharacterLeftAsItIs", "\xC1\x9B|\xE0\x82\x9B|\xE2\x80|\xC2",
         "\xC1\x9B|\xE0\x82\x9B|\xE2\x80|\xC2", "\xC1\x9B|\xE0\x82\x9B|\xE2\x80|\xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ShownText(c.text), c.line);
        EXPECT_EQ(platform::ShownLines(c.text), c.lines);
    }
    EXPECT_EQ(platform::ShownText(std::string_view("a\0b", 3)), "a b");
}

TEST(AsciiCase, FoldsOnlyAsciiCapitals) {
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("WEATHER.Xml", "weather.xml"));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));  // É is not é
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("abc", "abcd"));
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("location: /x", "Location:"));
    EXPECT_FALSE(platform::StartsWithIgnoringAsciiCase("Loc", "Location:"));
}

TEST(FolderOf, KeepsTheFinalSlash) {
    EXPECT_EQ(platform::FolderOf("dir/sub/file"), "dir/sub/");
    EXPECT_EQ(platform::FolderOf("/file"), "/");
    EXPECT_EQ(platform::FolderOf("file"), "");
    EXPECT_EQ(platform::FolderOf("dir/"), "dir/");
}

TEST(RoundHalfAway, GivesWhatLroundGives) {
    // Halves both ways, the doubles next to them, and values past 2^52 where every double is
    // whole: the sum with 0.5 that a simpler rounding would take is not exact for some of them.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             99.5,
                             100.0,
                             0.49999999999999994,
                             -0.49999999999999994,
                             44.2,
                             -3.4,
                             4503599627370495.5,
                             4503599627370497.0,
                             -9007199254740993.0,
                             1e18,
                             -1e18};
    for (double value : values) {
        EXPECT_EQ(platform::RoundHalfAway(value), std::lround(value)) << value;
    }
}

}  // namespace

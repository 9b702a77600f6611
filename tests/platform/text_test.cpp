// The small text helpers: ASCII case, UTF-8 characters, folders of paths.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

// A lead byte and the continuation bytes it calls for count as one, and a stray byte counts by
// itself: C3 A9 A9 is one character plus one stray, so 2.
TEST(CountCharacters, CountsUtf8Characters) {
    EXPECT_EQ(platform::CountCharacters(""), 0u);
    EXPECT_EQ(platform::CountCharacters("icon.txt"), 8u);
    EXPECT_EQ(platform::CountCharacters("m\xC3\xA9t\xC3\xA9o"), 5u);           // météo
    EXPECT_EQ(platform::CountCharacters("\xE2\x98\x80\xF0\x9F\x8C\xA7"), 2u);  // two symbols
    EXPECT_EQ(platform::CountCharacters("\x80\x80\xBF"), 3u);                  // stray bytes
    EXPECT_EQ(platform::CountCharacters("\xC3\xA9\xA9"), 2u);                  // one too many
}

// The result is a byte offset: the last two characters of the 4-byte "t\xC3\xA9t" take 3 bytes, so
// they start at 1. A text with fewer characters than asked for gives 0.
TEST(StartOfLastCharacters, StepsBackOverWholeCharacters) {
    EXPECT_EQ(platform::StartOfLastCharacters("weather.txt", 4), 7u);
    EXPECT_EQ(platform::StartOfLastCharacters("abc", 4), 0u);
    EXPECT_EQ(platform::StartOfLastCharacters("t\xC3\xA9t", 2), 1u);
}

TEST(AsciiCase, FoldsOnlyAsciiCapitals) {
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("WEATHER.Xml", "weather.xml"));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));  // É is not é
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("abc", "abcd"));
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("location: /x", "Location:"));
    EXPECT_FALSE(platform::StartsWithIgnoringAsciiCase("Loc", "Location:"));
}

// The folder is what stands up to and including the last slash, so a file name can be appended
// directly; without a slash it is empty.
TEST(FolderOf, KeepsTheFinalSlash) {
    EXPECT_EQ(platform::FolderOf("dir/sub/file"), "dir/sub/");
    EXPECT_EQ(platform::FolderOf("/file"), "/");
    EXPECT_EQ(platform::FolderOf("file"), "");
    EXPECT_EQ(platform::FolderOf("dir/"), "dir/");
}

}  // namespace

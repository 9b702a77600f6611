/*
 * Checks the reading and editing of INI files, first on strings in memory and then on files
 * through functions modelled on the Windows profile calls. FindProfileValue and SetProfileValue
 * work on the whole text of a file, and what one sets the other must find again. The file tests
 * add what the disk and the caller's buffer bring in: cut values, defaults, missing or unreadable
 * files. A refused or failed write must leave the text or file as it was.
 */
#include "platform/winapi/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <tuple>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

struct FindCase {
    const char* name;
    // The text of the file itself, not a path.
    std::string file;
    const char* key;
    const char* value;  // null: not found
};

// Test names say what a case shows; gtest would print the bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindProfileValueTest : public ::testing::TestWithParam<FindCase> {};

// The value starts with a marker that no row expects, so a failed search must return false and
// also leave the caller's string alone. An empty value is still found: "Icon=" gives true and "".
TEST_P(FindProfileValueTest, ReadsWhatAHandEditedFileMeans) {
    std::string value = "<untouched>";
    bool found = platform::FindProfileValue(GetParam().file, "Cirrovan", GetParam().key, &value);
    if (GetParam().value == nullptr) {
        EXPECT_FALSE(found);
        EXPECT_EQ(value, "<untouched>");
    } else {
        EXPECT_TRUE(found);
        EXPECT_EQ(value, GetParam().value);
    }
}

// Blanks around names and values are dropped first, then one matching pair of quotes: " a " in
// quotes keeps its blanks, and ""a"" keeps its inner pair. A lone CR ends a line, so "Icon=a\rb"
// gives "a". The first matching key wins, but the search goes on into a second section of the same
// name when the first lacks the key.
INSTANTIATE_TEST_SUITE_P(
    Table, FindProfileValueTest,
    ::testing::Values(
        FindCase{"Plain", "[Cirrovan]\r\nIcon=a.txt\r\n", "Icon", "a.txt"},
        FindCase{"LfOnlyAndNoLastLineEnd", "[Cirrovan]\nIcon=a.txt", "Icon", "a.txt"},
        FindCase{"CrOnly", "[Cirrovan]\rIcon=a.txt\r", "Icon", "a.txt"},
        FindCase{"CrOnlyAndNoLastLineEnd", "[Cirrovan]\rIcon=a.txt", "Icon", "a.txt"},
        FindCase{"CrOnlySectionsApart", "[Other]\rIcon=o\r[Cirrovan]\rIcon=c\r", "Icon", "c"},
        FindCase{"LoneCrEndsALineOfAnLfFile", "[Cirrovan]\nIcon=a\rDays=1\n", "Days", "1"},
        FindCase{"LoneCrEndsTheValue", "[Cirrovan]\nIcon=a\rb\n", "Icon", "a"},
        FindCase{"CrBeforeCrLfIsAnEmptyLine", "[Cirrovan]\r\r\nIcon=a\r\r\n", "Icon", "a"},
        FindCase{"LetterCase", "[cIRROVAN]\nICON=a\n", "icon", "a"},
        FindCase{"BlanksAroundEverything", " \t[ Cirrovan ] \n  Icon \t=  a b \t\r\r\n", "Icon",
                 "a b"},
        FindCase{"DoubleQuotes", "[Cirrovan]\nIcon=\" a \"\n", "Icon", " a "},
        FindCase{"SingleQuotes", "[Cirrovan]\nIcon = 'a'\n", "Icon", "a"},
        FindCase{"OnlyOnePairOfQuotes", "[Cirrovan]\nIcon=\"\"a\"\"\n", "Icon", "\"a\""},
        FindCase{"UnmatchedQuotesStay", "[Cirrovan]\nIcon=\"a'\n", "Icon", "\"a'"},
        FindCase{"LoneQuoteStays", "[Cirrovan]\nIcon=\"\n", "Icon", "\""},
        FindCase{"SplitAtTheFirstEquals", "[Cirrovan]\nIcon=a=b;c\n", "Icon", "a=b;c"},
        FindCase{"EmptyValue", "[Cirrovan]\nIcon=\n", "Icon", ""},
        FindCase{"ByteOrderMark", "\xEF\xBB\xBF[Cirrovan]\nIcon=a\n", "Icon", "a"},
        FindCase{"FirstOfTwoLinesWins", "[Cirrovan]\nIcon=a\nIcon=b\n", "Icon", "a"},
        FindCase{"SectionStandingTwice", "[Cirrovan]\nDays=1\n[x]\n[Cirrovan]\nIcon=b\n", "Icon",
                 "b"},
        FindCase{"TextAfterTheHeaderBracket", "[Cirrovan] ; mine\nIcon=a\n", "Icon", "a"},
        FindCase{"CommentedOut", "[Cirrovan]\n; Icon=a\n  ;Icon=b\n", "Icon", nullptr},
        FindCase{"OtherSection", "[Other]\nIcon=a\n[Cirrovan]\nDays=1\n", "Icon", nullptr},
        FindCase{"BeforeAnySection", "Icon=a\n[Cirrovan]\n", "Icon", nullptr},
        FindCase{"UnclosedHeaderIsNoSection", "[Cirrovan\nIcon=a\n", "Icon", nullptr},
        FindCase{"SectionNameMustMatchWhole", "[Cirrovan2]\nIcon=a\n", "Icon", nullptr},
        FindCase{"LineWithoutEquals", "[Cirrovan]\nIcon\n", "Icon", nullptr},
        FindCase{"KeyMustMatchWhole", "[Cirrovan]\nIcons=a\n", "Icon", nullptr}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return info.param.name; });

struct SetCase {
    const char* name;
    std::string before;
    const char* key;
    std::string value;
    // The whole file expected afterwards, so a change to any other byte fails the test.
    std::string after;
};

// Test names say what a case shows; gtest would print the bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class SetProfileValueTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetProfileValueTest, ChangesOnlyWhatItMustAndReadsBack) {
    std::string file = GetParam().before;
    ASSERT_TRUE(platform::SetProfileValue(&file, "Cirrovan", GetParam().key, GetParam().value));
    EXPECT_EQ(file, GetParam().after);
    std::string value;
    // The edited text goes back through the reader, which shows that the quoting done on writing
    // is undone exactly: a value with outer blanks returns with them.
    ASSERT_TRUE(platform::FindProfileValue(file, "Cirrovan", GetParam().key, &value));
    EXPECT_EQ(value, GetParam().value);
}

// A replacement swaps the old value with its quotes and leaves the blanks, the line end and the
// key's spelling: "  icon = 'old one'  " becomes "  icon = new  ". A new key goes after the
// section's last key, ahead of blank lines and comments. An empty file gets CR LF. In
// LoneCrNotJoinedToTheLfAfterIt the new line ends in CR LF although the file starts with a lone
// CR, because a CR there would merge with the LF of the empty line that follows. Values with outer
// blanks or quotes are wrapped in double quotes, since reading strips one layer.
INSTANTIATE_TEST_SUITE_P(
    Table, SetProfileValueTest,
    ::testing::Values(
        SetCase{"EmptyFile", "", "Icon", "a", "[Cirrovan]\r\nIcon=a\r\n"},
        SetCase{"SectionAppendedAtTheEnd", "; mine\n[Other]\nx=1", "Icon", "a",
                "; mine\n[Other]\nx=1\n[Cirrovan]\nIcon=a\n"},
        SetCase{"ReplacedInPlace", "[Other]\r\nIcon=o\r\n[cirrovan]\r\n  icon = 'old one'  \r\n",
                "Icon", "new", "[Other]\r\nIcon=o\r\n[cirrovan]\r\n  icon = new  \r\n"},
        SetCase{"NoCommentsAfterAValue", "[Cirrovan]\nIcon=a ; mine\n", "Icon", "b",
                "[Cirrovan]\nIcon=b\n"},
        SetCase{"ReplacedQuotedValue", "[Cirrovan]\n Icon = \"old\" \nDays=1\n", "Icon", "",
                "[Cirrovan]\n Icon =  \nDays=1\n"},
        SetCase{"EmptyValueFilled", "[Cirrovan]\nIcon= \t\n", "Icon", "a",
                "[Cirrovan]\nIcon= \ta\n"},
        SetCase{"MixedLineEndsKept", "[Cirrovan]\r\nIcon=a\nDays=1\r\n", "Days", "2",
                "[Cirrovan]\r\nIcon=a\nDays=2\r\n"},
        SetCase{"CrOnlyReplacedInPlace", "[Cirrovan]\rIcon=a\rDays=1\r", "Icon", "b",
                "[Cirrovan]\rIcon=b\rDays=1\r"},
        SetCase{"CrOnlyNewKeyInItsSection", "[Cirrovan]\rIcon=a\r\r; note\r[Other]\rx=1\r", "Days",
                "7", "[Cirrovan]\rIcon=a\rDays=7\r\r; note\r[Other]\rx=1\r"},
        SetCase{"CrOnlyNewSection", "[Other]\rx=1\r", "Icon", "a",
                "[Other]\rx=1\r[Cirrovan]\rIcon=a\r"},
        SetCase{"CrOnlyUnterminatedLastLine", "[Cirrovan]\rIcon=a", "Days", "7",
                "[Cirrovan]\rIcon=a\rDays=7\r"},
        SetCase{"LastLineEndingInALoneCr", "[Other]\r\nx=1\r", "Icon", "a",
                "[Other]\r\nx=1\r[Cirrovan]\r\nIcon=a\r\n"},
        SetCase{"LoneCrNotJoinedToTheLfAfterIt", "[Cirrovan]\rIcon=a\r\n\n[Other]\r", "Days", "7",
                "[Cirrovan]\rIcon=a\r\nDays=7\r\n\n[Other]\r"},
        SetCase{"NewKeyAfterTheLastKeyNotAfterBlanksOrComments",
                "[Cirrovan]\r\nIcon=a\r\n\r\n; the next one\r\n[Other]\r\n", "Days", "7",
                "[Cirrovan]\r\nIcon=a\r\nDays=7\r\n\r\n; the next one\r\n[Other]\r\n"},
        SetCase{"NewKeyRightAfterABareHeader", "[Cirrovan]\n\n[Other]\n", "Days", "7",
                "[Cirrovan]\nDays=7\n\n[Other]\n"},
        SetCase{"NewKeyAfterAnUnterminatedLastLine", "[Cirrovan]\r\nIcon=a", "Days", "7",
                "[Cirrovan]\r\nIcon=a\r\nDays=7\r\n"},
        SetCase{"NewKeyGoesIntoTheFirstOfTwoSections", "[Cirrovan]\nIcon=a\n[Cirrovan]\n", "Days",
                "7", "[Cirrovan]\nIcon=a\nDays=7\n[Cirrovan]\n"},
        SetCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", "Icon", "a",
                "\xEF\xBB\xBF[Cirrovan]\r\nIcon=a\r\n"},
        SetCase{"BlanksAtTheEndsAreQuoted", "", "Icon", " a\t", "[Cirrovan]\r\nIcon=\" a\t\"\r\n"},
        SetCase{"QuotedValueIsQuotedAgain", "", "Icon", "'a'", "[Cirrovan]\r\nIcon=\"'a'\"\r\n"},
        SetCase{"InnerQuotesAndBlanksStayBare", "", "Icon", "a \"b\" c",
                "[Cirrovan]\r\nIcon=a \"b\" c\r\n"}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return info.param.name; });

// Each row would read back as something else. A line break in a value starts a new line, "]"
// closes the header early, "=" splits the key too soon, and a key starting with ";" or "[" turns
// into a comment or a header. A blank key has no name left after trimming.
TEST(SetProfileValue, RefusesWhatWouldNotStayOneLine) {
    const std::string before = "[Cirrovan]\nIcon=a\n";
    struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {{"Cirrovan", "Icon", "a\nDays=1"}, {"Cirrovan", "Icon", "a\rb"},
                   {"Cir]rovan", "Icon", "a"},        {"Cirrovan\n", "Icon", "a"},
                   {"Cirrovan", "Ic=on", "a"},        {"Cirrovan", " ", "a"},
                   {"Cirrovan", ";Icon", "a"},        {"Cirrovan", "[Icon]", "a"}};
    for (const auto& r : refused) {
        std::string file = before;
        EXPECT_FALSE(platform::SetProfileValue(&file, r.section, r.key, r.value))
            << r.section << " / " << r.key << " / " << r.value;
        EXPECT_EQ(file, before);
    }
}

// The default of 99 is for an empty text; a text without a leading number gives 0. Reading stops
// at the first character that is no digit, so "0x1A" is 0, and a blank after the sign leaves no
// number. Large numbers wrap at 32 bits: 4294967306 is 2^32 + 10 and gives 10, and -4294967295 is
// 1 - 2^32 and gives 1.
TEST(ParseProfileInt, ReadsALeadingDecimalNumber) {
    struct {
        const char* text;
        int value;
    } cases[] = {{"7", 7},    {"12abc", 12},      {"  +8", 8},       {"-5", -5},
                 {"0x1A", 0}, {"abc", 0},         {"- 5", 0},        {"010", 10},
                 {"", 99},    {"4294967306", 10}, {"-4294967295", 1}};
    for (const auto& c : cases) EXPECT_EQ(platform::ParseProfileInt(c.text, 99), c.value) << c.text;
}

// One file with its lines ended in CR LF, in LF or in CR alone: Windows reads all three alike.
struct LineEnd {
    const char* name;
    const char* bytes;
};

struct LookupCase {
    const char* name;
    const char* section;
    const char* key;
    const char* default_value;
    // Room in the buffer including the closing zero, so 3 cuts "a.txt" to "a.".
    int capacity;
    const char* text;  // what the buffer holds
    // Characters stored, without the closing zero; for a cut value this is the shortened length.
    int count;         // what the call returns
};

// gtest prints a tuple element by element, so both types need their own PrintTo, in the namespace
// where they are declared.
void PrintTo(const LineEnd& e, std::ostream* out) { *out << e.name; }
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

// Icon stands in both sections with different values, so an answer from the wrong section shows.
// Bare has no equals sign, and the last line is ended like the others.
std::string FileEndedIn(const char* end) {
    std::string file;
    for (const char* line : {"[Cirrovan]", "Icon=a.txt", "XmlTemplate=\"t.xml\"", "Bare", "Days=7",
                             "[Other]", "Icon=o"}) {
        file.append(line).append(end);
    }
    return file;
}

class ProfileLookupTest : public ::testing::TestWithParam<std::tuple<LineEnd, LookupCase>> {};

// Asks for the same value twice, through the free function and through a ProfileReader, which must
// agree in text and count. The test runs for each line end paired with each lookup.
TEST_P(ProfileLookupTest, GivesTheValueOrTheDefaultAndItsCount) {
    const LineEnd& end = std::get<0>(GetParam());
    const LookupCase& c = std::get<1>(GetParam());
    ScopedTempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteBytes(path, FileEndedIn(end.bytes)));
    // As large as the biggest capacity in the table; a row with more needs larger buffers here.
    char buffer[32] = "untouched";
    EXPECT_EQ(platform::GetPrivateProfileString(c.section, c.key, c.default_value, buffer,
                                                c.capacity, path.c_str()),
              c.count);
    EXPECT_STREQ(buffer, c.text);
    char again[32] = "untouched";
    EXPECT_EQ(platform::ProfileReader(path.c_str())
                  .GetString(c.section, c.key, c.default_value, again, c.capacity),
              c.count);
    EXPECT_STREQ(again, c.text);
    // Days differs from the default of 10, so 7 proves the file was read with this line end, even
    // in the rows that expect a default.
    EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "Days", 10, path.c_str()), 7);
}

// Defaults lose trailing spaces but not tabs: "a \t  " becomes "a \t", count 3, because the tab
// shields the space before it. "abc  " with room for 3 comes out as "ab", count 2. A null default
// acts like an empty one. Values found in the file ignore the default.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileLookupTest,
    ::testing::Combine(
        ::testing::Values(LineEnd{"CrLf", "\r\n"}, LineEnd{"Lf", "\n"}, LineEnd{"Cr", "\r"}),
        ::testing::Values(
            LookupCase{"Found", "Cirrovan", "Icon", "d", 32, "a.txt", 5},
            LookupCase{"FoundWhateverTheCase", "cIRROVAN", "ICON", "d", 32, "a.txt", 5},
            LookupCase{"FoundWithoutItsQuotes", "Cirrovan", "XmlTemplate", "d", 32, "t.xml", 5},
            LookupCase{"FoundInTheLastSection", "Other", "Icon", "d", 32, "o", 1},
            LookupCase{"FoundAndCut", "Cirrovan", "Icon", "d", 3, "a.", 2},
            LookupCase{"LineWithoutEqualsIsNoKey", "Cirrovan", "Bare", "d", 32, "d", 1},
            LookupCase{"KeyOfAnotherSection", "Other", "Days", "default", 32, "default", 7},
            LookupCase{"DefaultLosesItsTrailingSpaces", "Cirrovan", "None", "default  ", 32,
                       "default", 7},
            LookupCase{"DefaultKeepsItsInnerSpaces", "Missing", "Icon", "one two  ", 32, "one two",
                       7},
            LookupCase{"DefaultWithoutTrailingSpaces", "Missing", "Icon", "one two", 32, "one two",
                       7},
            LookupCase{"DefaultKeepsItsLeadingSpaces", "Cirrovan", "None", "  lead", 32, "  lead",
                       6},
            LookupCase{"DefaultKeepsATrailingTab", "Cirrovan", "None", "tab\t", 32, "tab\t", 4},
            LookupCase{"DefaultLosesTheSpacesAfterATab", "Cirrovan", "None", "a \t  ", 32, "a \t",
                       3},
            LookupCase{"DefaultOfSpacesOnly", "Cirrovan", "None", "   ", 32, "", 0},
            LookupCase{"EmptyDefault", "Cirrovan", "None", "", 32, "", 0},
            LookupCase{"NullDefault", "Cirrovan", "None", nullptr, 32, "", 0},
            LookupCase{"DefaultTrimmedThenCut", "Cirrovan", "None", "ab  ", 3, "ab", 2},
            LookupCase{"DefaultCutAfterTrimming", "Cirrovan", "None", "abc  ", 3, "ab", 2})),
    [](const ::testing::TestParamInfo<std::tuple<LineEnd, LookupCase>>& info) {
        // Gives names such as CrLf_Found. gtest needs them unique and made of letters, digits and
        // underscores, so the case names must keep to that.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A file that is not there gives the default, trimmed as for a missing key: "icon.txt" is 8
// characters, and the space and tab that stay make 10. A ProfileReader made from a null path
// answers in the same way.
TEST(PrivateProfileFile, DefaultOfAMissingFileLosesItsTrailingSpaces) {
    ScopedTempDir dir;
    std::string missing = dir.File("missing.ini");
    char buffer[16] = "untouched";
    EXPECT_EQ(platform::GetPrivateProfileString("Cirrovan", "Icon", "icon.txt \t ", buffer,
                                                sizeof buffer, missing.c_str()),
              10);
    EXPECT_STREQ(buffer, "icon.txt \t");
    EXPECT_EQ(platform::ProfileReader(nullptr).GetString("Cirrovan", "Icon", "x  ", buffer,
                                                         sizeof buffer),
              1);
    EXPECT_STREQ(buffer, "x");
}

// A buffer of one byte holds just the closing zero, so the count is 0. A key with an empty value
// counts as found when asked for as a string and gives "" instead of the default, while the
// integer call falls back to its default of 10.
TEST(PrivateProfileFile, GetsCutValuesAndDefaults) {
    ScopedTempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteBytes(path, "[Cirrovan]\r\nIcon=abcdef\r\nDays=\"12abc\"\r\nEmpty=\r\n"));
    char buffer[8] = "#######";
    EXPECT_EQ(platform::GetPrivateProfileString("Cirrovan", "Icon", "d", buffer, 4, path.c_str()),
              3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(platform::GetPrivateProfileString("Cirrovan", "Icon", "d", buffer, 1, path.c_str()),
              0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(platform::GetPrivateProfileString("Cirrovan", "Empty", "d", buffer, 8, path.c_str()),
              0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(
        platform::GetPrivateProfileString("Cirrovan", "None", "default", buffer, 5, path.c_str()),
        4);
    EXPECT_STREQ(buffer, "defa");
    EXPECT_EQ(platform::GetPrivateProfileString("Other", "Icon", nullptr, buffer, 8, path.c_str()),
              0);
    EXPECT_STREQ(buffer, "");
    std::string missing = dir.File("missing.ini");
    EXPECT_EQ(
        platform::GetPrivateProfileString("Cirrovan", "Icon", "d", buffer, 8, missing.c_str()), 1);
    EXPECT_STREQ(buffer, "d");

    // The quotes go first and then the leading digits are read, so "12abc" in quotes gives 12.
    EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "Days", 10, path.c_str()), 12);
    EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "Empty", 10, path.c_str()), 10);
    EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "None", 10, path.c_str()), 10);
    EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "Days", 10, missing.c_str()), 10);
    // A path that names a folder gives the default, as a missing file does.
    EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "Days", 10, dir.path().c_str()), 10);
}

TEST(PrivateProfileFile, WriteCreatesThenEditsTheFile) {
    ScopedTempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString("Cirrovan", "Icon", "a", path.c_str()));
    ASSERT_TRUE(platform::WritePrivateProfileString("Cirrovan", "Days", "7", path.c_str()));
    // Names match whatever their case, so this replaces the first value instead of adding a line,
    // and the file keeps the spelling of the first write.
    ASSERT_TRUE(platform::WritePrivateProfileString("cirrovan", "ICON", "b", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[Cirrovan]\r\nIcon=b\r\nDays=7\r\n");
}

// The call with a list replaces Icon where it stands and adds Days after it, still ahead of
// [Other]. The new section at the end takes the file's lone CR too, so the file does not end up
// with mixed line ends.
TEST(PrivateProfileFile, WriteKeepsTheLoneCrOfAnOldMacFile) {
    ScopedTempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteBytes(path, "[Cirrovan]\rIcon=a\r[Other]\rx=1\r"));
    ASSERT_TRUE(platform::WritePrivateProfileStrings("Cirrovan", {{"Icon", "b"}, {"Days", "7"}},
                                                     path.c_str()));
    ASSERT_TRUE(platform::WritePrivateProfileString("Third", "y", "2", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[Cirrovan]\rIcon=b\rDays=7\r[Other]\rx=1\r[Third]\ry=2\r");
    EXPECT_EQ(platform::GetPrivateProfileInt("Other", "x", 0, path.c_str()), 1);
}

TEST(PrivateProfileFile, WriteRefusalsAndFailuresLeaveTheFileAlone) {
    ScopedTempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteBytes(path, "[Cirrovan]\nIcon=a\n"));
    EXPECT_FALSE(platform::WritePrivateProfileString("Cirrovan", "Icon", "b\nc", path.c_str()));
    // A null value is refused; it does not delete the key as the Windows call of the same name
    // does.
    EXPECT_FALSE(platform::WritePrivateProfileString("Cirrovan", "Icon", nullptr, path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[Cirrovan]\nIcon=a\n");

    // A folder where the file should be: there but unreadable, so not to be replaced.
    EXPECT_FALSE(platform::WritePrivateProfileString("Cirrovan", "Icon", "b", dir.path().c_str()));
    // The folder is missing too, and writing does not create it.
    std::string nowhere = dir.File("missing/a.ini");
    EXPECT_FALSE(platform::WritePrivateProfileString("Cirrovan", "Icon", "b", nowhere.c_str()));

    // Root can read a file whatever its mode, so this part would prove nothing there.
    if (geteuid() != 0) {
        // Mode 0200 allows writing but not reading. An edit needs the old text, so going ahead
        // without it would leave a file holding just Days and lose Icon.
        chmod(path.c_str(), 0200);
        EXPECT_FALSE(platform::WritePrivateProfileString("Cirrovan", "Days", "1", path.c_str()));
        // Gives back the right to read, without which the check below could not see the bytes.
        chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadBytes(path), "[Cirrovan]\nIcon=a\n");
    }
}

}  // namespace

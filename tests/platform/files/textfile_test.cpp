#include "platform/files/textfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

struct ReadCase {
    const char* name;
    std::string bytes;
    // Counts characters after conversion, without the closing zero: "abc\r\nd" with 4 gives
    // "abc\n", and the zero lands in buffer[4], so the buffer needs one byte more.
    int capacity;
    std::string text;
};

// Test names say what a case shows; gtest would print the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadTextFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTextFileTest, ConvertsLineEndsAndStops) {
    ScopedTempDir dir;
    std::string path = dir.File("in.txt");
    ASSERT_TRUE(WriteBytes(path, GetParam().bytes));
    char buffer[64];
    // The filler makes sure a zero found at buffer[length] was put there by the call.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int length = -1;
    ASSERT_TRUE(platform::ReadTextFile(path.c_str(), buffer, GetParam().capacity, &length));
    // Built from the length, since "a\0b" would end after one character as a C string.
    EXPECT_EQ(std::string(buffer, length), GetParam().text);
    EXPECT_EQ(buffer[length], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadTextFileTest,
    ::testing::Values(ReadCase{"CrLfPairs", "a\r\nb\r\n", 10, "a\nb\n"},
                      ReadCase{"LoneCrStays", "a\rb\r", 10, "a\rb\r"},
                      ReadCase{"CrCrLf", "a\r\r\nb", 10, "a\r\nb"},
                      ReadCase{"CtrlZEnds",
                               "ab\x1A"
                               "cd",
                               10, "ab"},
                      ReadCase{"CapacityCountsConverted", "\r\n\r\n\r\nxyz", 4, "\n\n\nx"},
                      ReadCase{"PairAcrossTheCapacity", "abc\r\nd", 4, "abc\n"},
                      ReadCase{"Empty", "", 10, ""},
                      ReadCase{"ZerosAtTheEndEndIt", std::string("ab\0\0", 4), 10, "ab"},
                      ReadCase{"ZerosBeforeCtrlZEndIt",
                               std::string("ab\0\x1A"
                                           "cd",
                                           6),
                               10, "ab"},
                      ReadCase{"ZerosCountTowardTheCapacity", std::string("ab\0\0c", 5), 4, "ab"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ReadTextFile, ReportsWhatFailed) {
    ScopedTempDir dir;
    char buffer[8];
    platform::FileError error;
    EXPECT_FALSE(platform::ReadTextFile(dir.File("missing").c_str(), buffer, 7, nullptr, &error));
    EXPECT_EQ(error.problem, platform::FileProblem::kMissing);
    EXPECT_FALSE(platform::ReadTextFile(dir.File("missing").c_str(), buffer, 7, nullptr));
    EXPECT_FALSE(platform::ReadTextFile(dir.path().c_str(), buffer, 7, nullptr, &error));
    EXPECT_EQ(error.problem, platform::FileProblem::kNotRegular);
}

// A reader of the text stops at its first NUL: a file where more follows is refused, not read
// as less than it holds. The place counts the file's bytes, CR LF as two.
TEST(ReadTextFile, RefusesANulByteBeforeTheEnd) {
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t at;
    } cases[] = {
        {"Utf16WithoutMark", std::string("<\0?\0x\0", 6), 2},
        {"AfterTheDeclaration", std::string("<?xml?>\r\n\0<memo/>", 17), 10},
        {"ZerosThenText", std::string("a\0\0b", 4), 2},
    };
    ScopedTempDir dir;
    std::string path = dir.File("in.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        char buffer[64];
        platform::FileError error;
        EXPECT_FALSE(platform::ReadTextFile(path.c_str(), buffer, 63, nullptr, &error));
        EXPECT_EQ(error.problem, platform::FileProblem::kNulByte);
        EXPECT_EQ(error.at, c.at);
    }
    platform::FileError error{platform::FileProblem::kNulByte, 0, 0, 2};
    EXPECT_EQ(platform::FileErrorText(error),
              "A NUL byte at byte 2, where its text would end: the file is no text of 8-bit "
              "characters (UTF-16, say)");
}

TEST(WriteTextFile, WritesEachNewlineAsCrLf) {
    ScopedTempDir dir;
    std::string path = dir.File("out.txt");
    // The CR already before the second LF gets no special treatment, so "b\r\n" becomes "b\r\r\n",
    // which reads back as it was.
    ASSERT_TRUE(platform::WriteTextFile(path.c_str(), "a\nb\r\n\n"));
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\r\n\r\n");
}

}  // namespace

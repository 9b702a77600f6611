#include "conversion/forecast_extractor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buffers/shared_buffers.h"
#include "settings/settings_values.h"
#include "tests/support/sample_page.h"

namespace {

class ExtractForecastTest : public ::testing::Test {
  protected:
    // Places `page` at the start of PageText as a fetch would, leaving the rest as it was.
    void Receive(const std::string& page) {
        std::memcpy(PageText, page.data(), page.size());
        PageLength = static_cast<int>(page.size());
    }
    int Extract(const std::string& page, int days) {
        Receive(page);
        return ExtractForecast(static_cast<unsigned char>(days));
    }

    ScopedPageText page_;
};

constexpr char kHeaderMessage[] = "HTML weather file format unexpected (tag ']Help' not found)";
constexpr char kDayMessage[] = "HTML weather file format unexpected (tag ']' not found)";

TEST_F(ExtractForecastTest, DocumentedExampleForThreeFiveAndNoDays) {
    ASSERT_EQ(Extract(kSamplePage, 3), 1);
    EXPECT_STREQ(ForecastText, kSampleForecast3);
    EXPECT_EQ(std::strlen(ForecastText), 211u);

    ASSERT_EQ(Extract(kSamplePage, 5), 1);
    EXPECT_EQ(std::string(ForecastText),
              std::string(kSampleForecast3) + "\nThursday  Jan 3  - Rain : 41/35   80 %<br/>\n");
    EXPECT_EQ(std::strlen(ForecastText), 256u);

    ASSERT_EQ(Extract(kSamplePage, 0), 1);
    EXPECT_STREQ(ForecastText,
                 "Anytown, NY<br/>\nTen-Day Forecast Updated Dec 31 4:10 PM<br/>\n<br/>\nNow");
    EXPECT_EQ(std::strlen(ForecastText), 71u);
}

TEST_F(ExtractForecastTest, OneDayEndsWithItsMark) {
    ASSERT_EQ(Extract(kSamplePage, 1), 1);
    EXPECT_EQ(std::string(ForecastText),
              "Anytown, NY<br/>\nTen-Day Forecast Updated Dec 31 4:10 PM<br/>\n<br/>\n"
              "Now  Dec 31 - Partly Cloudy : 45/32   10 %<br/>");
}

struct DayLineCase {
    const char* name;
    const char* line;
    const char* converted;
};

// Test names say what a case shows; gtest would print the bytes of the struct.
void PrintTo(const DayLineCase& c, std::ostream* out) { *out << c.name; }

class DayLineTest : public ExtractForecastTest,
                    public ::testing::WithParamInterface<DayLineCase> {};

TEST_P(DayLineTest, ConvertsAsDocumented) {
    std::string page = std::string("]Help\nT\n   a\n   b\n]x\n") + GetParam().line + "\n";
    ASSERT_EQ(Extract(page, 1), 1);
    std::string text = ForecastText;
    std::string prefix = "T<br/>\na b<br/>\n<br/>\nNow ";
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.substr(prefix.size()), std::string(GetParam().converted) + "<br/>");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DayLineTest,
    ::testing::Values(
        DayLineCase{"TwoDigitDay", "   Dec 31 Partly Cloudy Partly Cloudy   45/32   10 %",
                    " Dec 31 - Partly Cloudy : 45/32   10 %"},
        DayLineCase{"OneDigitDayGetsExtraSpace",
                    "   Jan 1 Snow Showers Snow Showers   30/21   60 %",
                    " Jan 1  - Snow Showers : 30/21   60 %"},
        DayLineCase{"NoRepeat", "   Jan 1 Fog   30/21   60 %", " Jan 1  - Fog   30/21   60 %"},
        DayLineCase{"FirstRepeatWins",
                    "   Dec 31 Partly Partly Cloudy Partly Partly Cloudy   45/32   10 %",
                    " Dec 31 - Partly : oudy : 45/32   10 %"},
        DayLineCase{"DoubleBlankMovesTheDash", "   Dec  31 Sunny Sunny   45/32   10 %",
                    " Dec  - 31 Sunny Sunny   45/32   10 %"},
        DayLineCase{"FewerThanThreeSpaces", "   N/A", " N/A"}),
    [](const ::testing::TestParamInfo<DayLineCase>& info) { return info.param.name; });

TEST_F(ExtractForecastTest, MissingTagsFailWithTheirMessages) {
    std::string lower = kSamplePage;
    lower.replace(lower.find("]Help"), 5, "]help");
    EXPECT_EQ(Extract(lower, 3), 0);
    EXPECT_STREQ(ErrorText, kHeaderMessage);
    EXPECT_STREQ(ForecastText, "");

    // The only "]" after the tag lies on the header lines.
    EXPECT_EQ(Extract("]Help\nTitle [x]\n   second ]\n   third ]\nno tags here\n", 3), 0);
    EXPECT_STREQ(ErrorText, kDayMessage);

    // The page ends before the header's third newline.
    EXPECT_EQ(Extract("]Help\nTitle\n   second\n", 3), 0);
    EXPECT_STREQ(ErrorText, kDayMessage);
}

TEST_F(ExtractForecastTest, MoreDaysThanThePageHoldsEndAfterTheLastEntry) {
    ASSERT_EQ(Extract(kSamplePage, 10), 1);
    std::string last = "\nThursday  Jan 3  - Rain : 41/35   80 %<br/>\n";
    std::string text = ForecastText;
    ASSERT_GT(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(ExtractForecastTest, HeaderShapes) {
    // The title may follow the tag on its own line.
    ASSERT_EQ(Extract("x ]Help   Springfield\n   a\n   b\n]\n   N/A\n", 1), 1);
    EXPECT_STREQ(ForecastText, "Springfield<br/>\na b<br/>\n<br/>\nNow  N/A<br/>");

    // An empty second line is swallowed with the title's newline; the header grows a line.
    ASSERT_EQ(Extract("]Help\nT\n\nxxyz\n   c\n]\n   N/A\n", 1), 1);
    EXPECT_STREQ(ForecastText, "T<br/>\nyz c<br/>\n<br/>\nNow  N/A<br/>");

    // Carriage returns are ordinary characters; one right after the tag is the whole title.
    ASSERT_EQ(Extract("]Help\r\n   a\r\n   b\r\n]\r\n   N/A\r\n", 1), 1);
    EXPECT_STREQ(ForecastText, "\r<br/>\na\r b\r<br/>\n<br/>\nNow  N/A\r<br/>");

    // A "<" in the title is kept.
    ASSERT_EQ(Extract("]Help\nA<B\n   a\n   b\n]\n   N/A\n", 1), 1);
    EXPECT_STREQ(ForecastText, "A<B<br/>\na b<br/>\n<br/>\nNow  N/A<br/>");
}

TEST_F(ExtractForecastTest, BytesAfterTheReceivedPageAreNeverUsed) {
    // A longer page leaves its day entries behind the shorter one that follows it.
    std::string longer = kSamplePage;
    for (int i = 0; i < 200; ++i) longer += "   [9]Someday\n   Feb 9 Hail Hail   1/0   99 %\n";
    ASSERT_EQ(Extract(longer, 10), 1);

    std::string shorter = kSamplePage;
    shorter.erase(shorter.find("   [8]Thursday"));
    ASSERT_EQ(Extract(shorter, 10), 1);
    EXPECT_EQ(std::string(ForecastText), std::string(kSampleForecast3) + "\n");
}

TEST_F(ExtractForecastTest, ForecastTextIsCutShortAtItsCapacity) {
    std::string page = "]Help\n" + std::string(5000, 'T') + "\n   a\n   b\n]\n   N/A\n";
    ASSERT_EQ(Extract(page, 1), 1);
    EXPECT_EQ(std::strlen(ForecastText), 1023u);
    EXPECT_EQ(std::string(ForecastText), std::string(1023, 'T'));

    // Even cut short, a header without its day tag still fails.
    EXPECT_EQ(Extract("]Help\n" + std::string(5000, 'T') + "\n   a\n   b\n", 1), 0);
    EXPECT_STREQ(ErrorText, kDayMessage);
}

TEST_F(ExtractForecastTest, ComparisonsStopAtTheEndOfAFullPage) {
    // Filler lines without "]" push the day list to the very end of a full page, so that the
    // last repeat comparison reaches past the page limit.
    std::string head = "]Help\nT\n   a\n   b\n";
    std::string day = "]\n   D 1 q q";
    std::string page = head;
    while (page.size() + 100 + day.size() < static_cast<std::size_t>(kPageLimit)) {
        page += std::string(99, '.') + "\n";
    }
    page += std::string(kPageLimit - page.size() - day.size() - 1, '.') + "\n" + day;
    ASSERT_EQ(page.size(), static_cast<std::size_t>(kPageLimit));
    ASSERT_EQ(Extract(page, 2), 1);
    EXPECT_STREQ(ForecastText, "T<br/>\na b<br/>\n<br/>\nNow  D 1  - q q<br/>\n");

    // A header tag cut off by the page limit is no tag.
    EXPECT_EQ(Extract(std::string(kPageLimit - 4, 'x') + "]Hel", 2), 0);
    EXPECT_STREQ(ErrorText, kHeaderMessage);
}

TEST_F(ExtractForecastTest, HostilePagesEndInAResultAndABoundedText) {
    std::string random(kPageLimit, '\0');
    unsigned seed = 12345;
    for (char& c : random) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    std::string spaces = "]Help\nT\n   a\n   b\n]\n" + std::string(kPageLimit, ' ');
    spaces.resize(kPageLimit);
    std::string repeats = "]Help\nT\n   a\n   b\n]\n   D 1 ";
    while (repeats.size() < static_cast<std::size_t>(kPageLimit)) repeats += "ab ab ";
    repeats.resize(kPageLimit);
    struct {
        const char* name;
        std::string page;
        int days;
        int result;
    } cases[] = {
        {"random bytes", random, 10, 0},
        {"zeros", std::string(kPageLimit, '\0'), 10, 0},
        {"one long line", std::string(kPageLimit, 'x'), 10, 0},
        {"only day tags", std::string(kPageLimit, ']'), 10, 0},
        {"tags everywhere",
         [] {
             std::string page;
             while (page.size() < static_cast<std::size_t>(kPageLimit)) page += "]Help\n]";
             return page.substr(0, kPageLimit);
         }(),
         255, 1},
        {"a day line of spaces", spaces, 255, 1},
        {"a day line of repeats", repeats, 255, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extract(c.page, c.days), c.result) << c.name;
        EXPECT_LT(std::strlen(ForecastText), static_cast<std::size_t>(kForecastTextSize)) << c.name;
    }
}

}  // namespace

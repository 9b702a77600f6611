// The dates of an Open-Meteo answer: read strictly, and an answer of days long gone refused.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "buffers/shared_buffers.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/source_rows.h"
#include "web/sources/open_meteo_source.h"

namespace {

// The answer of ten days from `first`; a `first` that is no calendar date stands in place of the
// first day alone, since nothing after it is read.
std::string Read(const std::string& first, long long now = kAnswerTime) {
    std::string answer = kTenDayAnswer;
    bool digits = first.size() == 10 && first[4] == '-' && first[7] == '-';
    for (std::size_t i = 0; i < first.size(); ++i) {
        digits = digits && (i == 4 || i == 7 || (first[i] >= '0' && first[i] <= '9'));
    }
    std::chrono::year_month_day date = std::chrono::year(0) / 0 / 0;  // no calendar day
    if (digits) {
        date = std::chrono::year(std::stoi(first.substr(0, 4))) /
               std::chrono::month(std::stoul(first.substr(5, 2))) /
               std::chrono::day(std::stoul(first.substr(8, 2)));
    }
    if (date.ok()) {
        answer = TenDayAnswerFrom(date);
    } else {
        answer.replace(answer.find("2026-12-22"), 10, first);
    }
    std::string page;
    ErrorText[0] = '\0';
    return testing_support::RenderThroughRow(testing_support::SourceRow("open-meteo"), answer,
                                             "Schenectady, NY", false, now, &page)
               ? "read"
               : ErrorText;
}

TEST(OpenMeteoDates, ReadStrictlyAndOfToday) {
    const struct {
        const char* name;
        const char* first;
        long long now;
        const char* result;
    } cases[] = {
        {"Today", "2026-12-22", kAnswerTime, "read"},
        {"TwoDaysAhead", "2026-12-24", kAnswerTime, "read"},
        {"TwoDaysBehind", "2026-12-20", kAnswerTime, "read"},
        {"ThreeDaysBehind", "2026-12-19", kAnswerTime, "Open-Meteo: the forecast is out of date"},
        {"Of2019", "2019-12-22", kAnswerTime, "Open-Meteo: the forecast is out of date"},
        {"InTheFuture", "2027-12-22", kAnswerTime, "Open-Meteo: the forecast is out of date"},
        {"BlanksInTheDigits", "2026- 1- 1", kAnswerTime,
         "Open-Meteo: the daily time holds something other than a date"},
        {"Signs", "2026-+1-+1", kAnswerTime,
         "Open-Meteo: the daily time holds something other than a date"},
        {"NegativeYear", "-001-01-01", kAnswerTime,
         "Open-Meteo: the daily time holds something other than a date"},
        {"NoCalendarDay", "2026-02-30", kAnswerTime,
         "Open-Meteo: the daily time holds something other than a date"},
        // The place's own date counts: 23:30 in New York on the 21st is the 22nd in UTC.
        {"ThePlacesOwnDate", "2026-12-19", 1797897600LL + 4 * 3600 + 30 * 60, "read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.first, c.now), c.result) << c.name;
    }
    Read("2019-12-22");
    EXPECT_STREQ(ErrorDetail, "its first day is 2019-12-22, the download's 2026-12-22");
}

// Days twice, or out of their order, are no forecast, whatever the first of them.
TEST(OpenMeteoDates, InTheirOrderEachOnce) {
    std::string answer = kTenDayAnswer;
    const std::string dates[] = {"2026-12-22", "2026-12-22", "2020-01-01", "9999-12-31"};
    std::string::size_type at = answer.find("\"time\":[") + 8;
    for (const std::string& date : dates) {
        at = answer.find('"', at) + 1;
        answer.replace(at, 10, date);
        at += 11;
    }
    std::string page;
    EXPECT_FALSE(testing_support::RenderThroughRow(testing_support::SourceRow("open-meteo"), answer,
                                                   "Schenectady, NY", false, kAnswerTime, &page));
    EXPECT_STREQ(ErrorText, "Open-Meteo: the forecast's days are out of order");
    EXPECT_STREQ(ErrorDetail, "its day 2026-12-22 comes twice");
}

}  // namespace

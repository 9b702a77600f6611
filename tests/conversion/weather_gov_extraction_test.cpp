// Pages of the weather.gov source through the unchanged extractor: what the memo shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buffers/shared_buffers.h"
#include "tests/support/extracted_memo.h"
#include "tests/support/source_rows.h"
#include "tests/support/weather_gov_answers.h"
#include "web/sources/memo_phrases.h"
#include "web/sources/weather_gov_source.h"

namespace {

using testing_support::GovForecastAnswer;
using testing_support::GovPeriod;
using testing_support::kGovAnswerTime;
using testing_support::kGovWeek;

std::string Extract(const std::string& answer, int days) {
    std::string page;
    if (!testing_support::RenderThroughRow(testing_support::SourceRow("weather-gov"), answer,
                                           "Schenectady, NY", false, kGovAnswerTime, &page)) {
        return ErrorText;
    }
    return testing_support::ExtractedMemo(page, days);
}

TEST(WeatherGovExtraction, TenDaysAskedGiveTheSevenItHas) {
    EXPECT_EQ(Extract(GovForecastAnswer(kGovWeek), 10), testing_support::kGovWeekForecast);
    std::string three = testing_support::kGovWeekForecast;
    // The 5 is the length of "<br/>": the cut keeps the break that closes the third day and drops
    // the newline and Thursday after it.
    three.resize(three.find("<br/>\nThursday") + 5);
    EXPECT_EQ(Extract(GovForecastAnswer(kGovWeek), 3), three);
}

// Every phrase is found again by the extractor whole, and fits the organiser's screen.
TEST(WeatherGovExtraction, EveryPhraseReadsBackWhole) {
    for (const char* text : {"Thunderstorms",
                             "Freezing Rain",
                             "Freezing Drizzle",
                             "Sleet",
                             "Wintry Mix",
                             "Blizzard",
                             "Rain And Snow",
                             "Heavy Snow",
                             "Snow Showers",
                             "Light Snow",
                             "Flurries",
                             "Snow",
                             "Heavy Rain",
                             "Rain Showers",
                             "Light Rain",
                             "Drizzle",
                             "Rain",
                             "Freezing Fog",
                             "Fog",
                             "Haze",
                             "Smoke",
                             "Dust",
                             "Mostly Cloudy",
                             "Partly Sunny",
                             "Partly Cloudy",
                             "Mostly Sunny",
                             "Mostly Clear",
                             "Cloudy",
                             "Sunny",
                             "Clear",
                             "Windy",
                             "Breezy",
                             "Hot",
                             "Cold",
                             "Frost",
                             "Something Else Entirely",
                             "Ash Ash",
                             ""}) {
        std::vector<GovPeriod> day = {kGovWeek[0], kGovWeek[1]};
        day[0].shortForecast = text;
        std::string memo = Extract(GovForecastAnswer(day), 1);
        std::string phrase = MemoPhrase(text);
        EXPECT_LE(phrase.size(), 13u) << text;
        EXPECT_TRUE(memo.ends_with("Now  May 12 - " + phrase + " : 72/50   0 %<br/>"))
            << text << ": " << memo;
    }
}

}  // namespace

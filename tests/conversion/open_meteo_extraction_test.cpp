// Pages of the Open-Meteo source through the unchanged extractor: what the memo shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buffers/shared_buffers.h"
#include "tests/support/extracted_memo.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/source_rows.h"
#include "web/sources/open_meteo_source.h"

namespace {

// The forecast text the extractor makes of `answer` for `days` days.
std::string Extract(const std::string& answer, int days) {
    std::string page;
    if (!testing_support::RenderThroughRow(testing_support::SourceRow("open-meteo"), answer,
                                           "Schenectady, NY", false, kAnswerTime, &page))
        return ErrorText;
    return testing_support::ExtractedMemo(page, days);
}

TEST(OpenMeteoExtraction, TheMemoOfThreeAndOfTenDays) {
    EXPECT_EQ(Extract(kTenDayAnswer, 3), TenDayForecast(3));
    EXPECT_EQ(Extract(kTenDayAnswer, 10), TenDayForecast(10));
}

// Every description is found again by the extractor whole, and fits the organiser's screen.
TEST(OpenMeteoExtraction, EveryWeatherCodeReadsAsItsDescription) {
    for (int code = -1; code <= 100; ++code) {
        std::string value = code < 0 ? "null" : std::to_string(code);
        std::string answer = R"({"daily":{"time":["2026-12-23"],"weather_code":[)" + value +
                             R"(],"temperature_2m_max":[10.0],"temperature_2m_min":[5.0],)"
                             R"("precipitation_probability_max":[20]}})";
        std::string text = Extract(answer, 1);
        std::string::size_type start = text.find("Now  Dec 23 - ");
        ASSERT_NE(start, std::string::npos) << code << ": " << text;
        start += std::strlen("Now  Dec 23 - ");
        std::string::size_type end = text.find(" : 10/5   20 %<br/>", start);
        ASSERT_NE(end, std::string::npos) << code << ": " << text;
        EXPECT_LE(end - start, 13u) << code;
        EXPECT_TRUE(text.ends_with(" : 10/5   20 %<br/>")) << code;
    }
}

}  // namespace

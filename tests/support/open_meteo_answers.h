// Answers of the Open-Meteo forecast service, in the shape of recorded ones: keys in the
// service's order, temperatures with one decimal, null chances for the later days.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/support/iso_date.h"
#include "tests/support/source_sample.h"

// Ten days for 12345 (Schenectady, NY) from `first` on, in New York's winter time: each date
// written once, from the first day, so that the days stay in their order whatever the day.
inline std::string TenDayAnswerFrom(std::chrono::sys_days first) {
    std::string times;
    for (int d = 0; d < 10; ++d) {
        times += std::string(d > 0 ? "," : "") + "\"" +
                 testing_support::IsoDate(first + std::chrono::days(d)) + "\"";
    }
    return R"({"latitude":42.813995,"longitude":-73.93958,"generationtime_ms":0.123,)"
           R"("utc_offset_seconds":-18000,"timezone":"America/New_York",)"
           R"("timezone_abbreviation":"GMT-5","elevation":98.0,)"
           R"("daily_units":{"time":"iso8601","weather_code":"wmo code","temperature_2m_max":"°F",)"
           R"("temperature_2m_min":"°F","precipitation_probability_max":"%"},)"
           R"("daily":{"time":[)" +
           times +
           R"(],"weather_code":[2,63,85,0,3,45,95,73,1,61],)"
           R"("temperature_2m_max":[44.2,41.0,30.4,35.0,38.6,40.1,52.3,28.0,25.5,36.6],)"
           R"("temperature_2m_min":[33.1,35.4,21.2,20.0,27.9,31.0,40.5,-3.4,-0.4,30.0],)"
           R"("precipitation_probability_max":[10,80,60,0,20,10,70,null,null,null]}})";
}

// The recorded answer: ten days from Tuesday 2026-12-22.
inline const std::string kTenDayAnswer =
    TenDayAnswerFrom(std::chrono::year{2026} / std::chrono::December / 22);

// 2026-12-22 10:40 UTC: 5:40 AM in Schenectady.
inline constexpr long long kAnswerTime = 1797897600LL + 10 * 3600 + 40 * 60;

// The forecast text of the answer for three and for ten days, updated at kAnswerTime.
inline constexpr char kTenDayForecastHead[] =
    "Schenectady, NY<br/>\n"
    "Ten-Day Forecast by Open-Meteo.com Updated Dec 22 5:40 AM<br/>\n"
    "<br/>\n";
inline constexpr char kTenDayForecastDays[] =
    "Now  Dec 22 - Partly Cloudy : 44/33   10 %<br/>\n"
    "Wednesday  Dec 23 - Rain : 41/35   80 %<br/>\n"
    "Thursday  Dec 24 - Snow Showers : 30/21   60 %<br/>\n"
    "Friday  Dec 25 - Sunny : 35/20   0 %<br/>\n"
    "Saturday  Dec 26 - Cloudy : 39/28   20 %<br/>\n"
    "Sunday  Dec 27 - Fog : 40/31   10 %<br/>\n"
    "Monday  Dec 28 - T-Storms : 52/41   70 %<br/>\n"
    "Tuesday  Dec 29 - Snow : 28/-3   -- %<br/>\n"
    "Wednesday  Dec 30 - Mostly Sunny : 26/0   -- %<br/>\n"
    "Thursday  Dec 31 - Light Rain : 37/30   -- %<br/>";

// The forecast text of the answer for `days` days (1 to 10).
inline std::string TenDayForecast(int days) {
    std::string text = kTenDayForecastHead;
    std::string lines = kTenDayForecastDays;
    std::string::size_type end = 0;
    for (int d = 0; d < days; ++d) end = lines.find('\n', end + (d > 0 ? 1 : 0));
    return text + lines.substr(0, end);
}

// The date in New York's winter time (the answer's offset) at `when`.
inline std::chrono::sys_days NewYorkDate(std::time_t when) {
    using namespace std::chrono;
    return floor<days>(sys_seconds(seconds(static_cast<long long>(when) - 18000)));
}

// The forecast text of that answer for `days` days (1 to 10), its update time `updated`.
inline std::string TenDayForecastFrom(std::chrono::sys_days first, int days,
                                      const std::string& updated) {
    using namespace std::chrono;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const values[] = {
        "Partly Cloudy : 44/33   10 %", "Rain : 41/35   80 %",   "Snow Showers : 30/21   60 %",
        "Sunny : 35/20   0 %",          "Cloudy : 39/28   20 %", "Fog : 40/31   10 %",
        "T-Storms : 52/41   70 %",      "Snow : 28/-3   -- %",   "Mostly Sunny : 26/0   -- %",
        "Light Rain : 37/30   -- %"};
    std::string text = "Schenectady, NY<br/>\nTen-Day Forecast by Open-Meteo.com Updated " +
                       updated + "<br/>\n<br/>\n";
    for (int d = 0; d < days; ++d) {
        sys_days date = first + std::chrono::days(d);
        year_month_day ymd(date);
        unsigned day = unsigned(ymd.day());
        // The extractor puts one more blank before the dash of a one-digit day.
        text += std::string(d == 0 ? "Now" : weekdays[weekday(date).c_encoding()]) + "  " +
                months[unsigned(ymd.month()) - 1] + " " + std::to_string(day) +
                (day < 10 ? "  - " : " - ") + values[d] + "<br/>" + (d + 1 < days ? "\n" : "");
    }
    return text;
}

namespace testing_support::open_meteo {

// The ten days from the day of `now` in New York.
inline std::string Answer(std::time_t now) { return TenDayAnswerFrom(NewYorkDate(now)); }

inline std::string TooHot(std::time_t now) {
    std::string answer = Answer(now);
    answer.replace(answer.find("44.2"), 4, "1000.0");
    return answer;
}

inline std::string Served(const std::string&, const std::string&, std::time_t now) {
    return Answer(now);
}

// Its seed answers are the recorded ten days, of kAnswerTime.
inline const SourceSample kSample = {
    "open-meteo", "Schenectady, NY", "zip=12345", kAnswerTime, Answer, TooHot, Served,
};

}  // namespace testing_support::open_meteo

// Answers of the National Weather Service's API (api.weather.gov) in the shape of recorded ones:
// GeoJSON features with their keys in the service's order, a week of fourteen periods in the
// office's own offset, chances null where the forecast mentions no precipitation.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/iso_date.h"
#include "tests/support/source_sample.h"

namespace testing_support {

struct GovPeriod {
    const char* name;
    std::string start;  // "2025-05-12T06:00:00-04:00"
    std::string end;
    bool daytime;
    const char* temperature;  // JSON: "72", or "null"
    const char* unit;         // "F" or "C"
    const char* chance;       // JSON: "20", or "null"
    const char* shortForecast;
};

// A week of 12345 (Schenectady, NY) from `first` on, in New York's summer time (-04:00): a day
// from 06:00 to 18:00 and its night until 06:00 of the next, each time written once from the
// first day. The names are those of the recorded week, which began on a Monday; Saturday was
// Armed Forces Day, which the service names so.
inline std::vector<GovPeriod> GovWeekFrom(std::chrono::sys_days first) {
    struct Values {
        const char* name;
        const char* temperature;
        const char* chance;
        const char* shortForecast;
    };
    static const Values kValues[] = {
        {"Today", "72", "null", "Sunny"},
        {"Tonight", "50", "null", "Mostly Clear"},
        {"Tuesday", "75", "20", "Slight Chance Rain Showers then Mostly Sunny"},
        {"Tuesday Night", "55", "40", "Chance Showers And Thunderstorms"},
        {"Wednesday", "68", "90", "Patchy Fog"},
        {"Wednesday Night", "49", "null", "Partly Cloudy"},
        {"Thursday", "41", "60", "Rain And Snow Likely"},
        {"Thursday Night", "33", "70", "Light Snow Likely"},
        {"Friday", "58", "null", "Partly Sunny"},
        {"Friday Night", "41", "null", "Mostly Cloudy"},
        {"Armed Forces Day", "66", "0", "Chance Showers And Thunderstorms then Mostly Sunny"},
        {"Saturday Night", "47", "30", "Slight Chance Rain Showers"},
        {"Sunday", "70", "null", "Sunny"},
        {"Sunday Night", "52", "null", "Mostly Clear"},
    };
    std::vector<GovPeriod> week;
    for (int i = 0; i < 14; ++i) {
        const Values& v = kValues[i];
        std::string day = IsoDate(first + std::chrono::days(i / 2));
        std::string next = IsoDate(first + std::chrono::days(i / 2 + 1));
        bool daytime = i % 2 == 0;
        week.push_back({v.name, day + (daytime ? "T06:00:00-04:00" : "T18:00:00-04:00"),
                        (daytime ? day : next) + (daytime ? "T18:00:00-04:00" : "T06:00:00-04:00"),
                        daytime, v.temperature, "F", v.chance, v.shortForecast});
    }
    return week;
}

// The recorded week, from Monday 2025-05-12.
inline const std::vector<GovPeriod> kGovWeek =
    GovWeekFrom(std::chrono::year{2025} / std::chrono::May / 12);

// The week's forecast text for seven days, updated "May 12 1:41 AM" (05:41 UTC).
inline constexpr char kGovWeekForecast[] =
    "Schenectady, NY<br/>\n"
    "Seven-Day Forecast by weather.gov Updated May 12 1:41 AM<br/>\n"
    "<br/>\n"
    "Now  May 12 - Sunny : 72/50   0 %<br/>\n"
    "Tuesday  May 13 - Rain Showers : 75/55   40 %<br/>\n"
    "Wednesday  May 14 - Fog : 68/49   90 %<br/>\n"
    "Thursday  May 15 - Rain And Snow : 41/33   70 %<br/>\n"
    "Friday  May 16 - Partly Sunny : 58/41   0 %<br/>\n"
    "Saturday  May 17 - T-Storms : 66/47   30 %<br/>\n"
    "Sunday  May 18 - Sunny : 70/52   0 %<br/>\n";

// 2025-05-12 06:20:31 -04:00, when the week's answer was generated.
inline constexpr long long kGovAnswerTime = 1747045231LL;

// The forecast answer of `periods`, updated at `updateTime` and generated at `generatedAt`.
inline std::string GovForecastAnswer(const std::vector<GovPeriod>& periods,
                                     const std::string& updateTime = "2025-05-12T05:41:22+00:00",
                                     const std::string& generatedAt = "2025-05-12T10:20:31+00:00") {
    std::string text =
        R"({"@context":["https://geojson.org/geojson-ld/geojson-context.jsonld",)"
        R"({"@version":"1.1","wx":"https://api.weather.gov/ontology#","geo":)"
        R"("http://www.opengis.net/ont/geosparql#","unit":"http://codes.wmo.int/common/unit/",)"
        R"("@vocab":"https://api.weather.gov/ontology#"}],"type":"Feature","geometry":)"
        R"({"type":"Polygon","coordinates":[[[-73.9559,42.8224],[-73.9602,42.8003],)"
        R"([-73.9301,42.7971],[-73.9258,42.8192],[-73.9559,42.8224]]]},"properties":)"
        R"({"units":"us","forecastGenerator":"BaselineForecastGenerator",)"
        R"("generatedAt":")" +
        generatedAt + R"(","updateTime":")" + updateTime + R"(","validTimes":")" +
        generatedAt.substr(0, 10) +
        R"(T04:00:00+00:00/P7DT20H","elevation":)"
        R"({"unitCode":"wmoUnit:m","value":98.1456},"periods":[)";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const GovPeriod& p = periods[i];
        std::string kind = p.daytime ? "day" : "night";
        text += std::string(i > 0 ? "," : "") + R"({"number":)" + std::to_string(i + 1) +
                R"(,"name":")" + p.name + R"(","startTime":")" + p.start + R"(","endTime":")" +
                p.end + R"(","isDaytime":)" + (p.daytime ? "true" : "false") +
                R"(,"temperature":)" + p.temperature + R"(,"temperatureUnit":")" + p.unit +
                R"(","temperatureTrend":"","probabilityOfPrecipitation":)"
                R"({"unitCode":"wmoUnit:percent","value":)" +
                p.chance +
                R"(},"windSpeed":"5 to 10 mph","windDirection":"NW","icon":)"
                R"("https://api.weather.gov/icons/land/)" +
                kind + R"(/few?size=medium","shortForecast":")" + p.shortForecast +
                R"(","detailedForecast":")" + p.shortForecast +
                R"(. Northwest wind 5 to 10 mph."})";
    }
    return text + "]}}";
}

// The week's answer for the week that starts on the day of `now` in New York's summer time,
// for the whole program, which reads answers as of its own clock.
inline std::string GovAnswerOfTheWeekOf(std::time_t now) {
    using namespace std::chrono;
    const sys_days today = floor<days>(sys_seconds(seconds(now - 4 * 3600)));
    const std::string date = IsoDate(today);
    return GovForecastAnswer(GovWeekFrom(today), date + "T05:41:22+00:00",
                             date + "T10:20:31+00:00");
}

// The point's answer for 12345, naming its forecast at `origin` ("https://api.weather.gov").
inline std::string GovPointsAnswer(const std::string& origin) {
    return R"({"@context":["https://geojson.org/geojson-ld/geojson-context.jsonld",)"
           R"({"@version":"1.1","wx":"https://api.weather.gov/ontology#"}],"id":")" +
           origin +
           R"(/points/42.8142,-73.9396","type":"Feature","geometry":)"
           R"({"type":"Point","coordinates":[-73.9396,42.8142]},"properties":{"@id":")" +
           origin +
           R"(/points/42.8142,-73.9396","@type":"wx:Point","cwa":"ALY",)"
           R"("forecastOffice":"https://api.weather.gov/offices/ALY","gridId":"ALY",)"
           R"("gridX":56,"gridY":70,"forecast":")" +
           origin + R"(/gridpoints/ALY/56,70/forecast","forecastHourly":")" + origin +
           R"(/gridpoints/ALY/56,70/forecast/hourly","forecastGridData":")" + origin +
           R"(/gridpoints/ALY/56,70","observationStations":")" + origin +
           R"(/gridpoints/ALY/56,70/stations","relativeLocation":{"type":"Feature","geometry":)"
           R"({"type":"Point","coordinates":[-73.9396,42.8142]},"properties":{"city":)"
           R"("Schenectady","state":"NY","distance":{"unitCode":"wmoUnit:m","value":1203.4},)"
           R"x("bearing":{"unitCode":"wmoUnit:degree_(angle)","value":212}}},"forecastZone":)x"
           R"("https://api.weather.gov/zones/forecast/NYZ052","county":)"
           R"("https://api.weather.gov/zones/county/NYC093","fireWeatherZone":)"
           R"("https://api.weather.gov/zones/fire/NYZ052","timeZone":"America/New_York",)"
           R"("radarStation":"KENX"}})";
}

// A problem answer (application/problem+json) as the service sends them.
inline std::string GovProblem(int status, const std::string& type, const std::string& title,
                              const std::string& detail) {
    return R"({"correlationId":"1b2c3d4e","title":")" + title +
           R"(","type":"https://api.weather.gov/problems/)" + type + R"(","status":)" +
           std::to_string(status) + R"(,"detail":")" + detail +
           R"(","instance":"https://api.weather.gov/requests/1b2c3d4e"})";
}

}  // namespace testing_support

namespace testing_support::weather_gov {

// The forecast's answer of `periods`, updated and generated on the day of `now` in New York.
inline std::string ForecastOfTheDayOf(std::time_t now, const std::vector<GovPeriod>& periods) {
    const std::string date = IsoDate(std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(now - 4 * 3600))));
    return GovForecastAnswer(periods, date + "T05:41:22+00:00", date + "T10:20:31+00:00");
}

// The week from the day of `now` in New York.
inline std::string Answer(std::time_t now) { return GovAnswerOfTheWeekOf(now); }

inline std::string TooHot(std::time_t now) {
    using namespace std::chrono;
    std::vector<GovPeriod> week = GovWeekFrom(floor<days>(sys_seconds(seconds(now - 4 * 3600))));
    // The next day's, which is still ahead whatever the hour of `now`.
    week[2].temperature = "999";
    week[2].unit = "C";
    return ForecastOfTheDayOf(now, week);
}

// The point's answer names the forecast on the same server.
inline std::string Served(const std::string& path, const std::string& origin, std::time_t now) {
    return path.starts_with("/points/") ? GovPointsAnswer(origin) : Answer(now);
}

// Its seed answers are of the recorded week, generated at kGovAnswerTime.
inline const SourceSample kSample = {
    "weather-gov", "Schenectady, NY",
    "zip=12345",   static_cast<std::time_t>(kGovAnswerTime),
    Answer,        TooHot,
    Served,
};

}  // namespace testing_support::weather_gov

// Answers of the Bright Sky API (/weather) in the documented shape: hourly records with their
// keys in the service's order, timestamps in Berlin's own offsets (+01:00 in winter, +02:00 in
// summer), and the sources the records came from.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/iso_date.h"
#include "tests/support/source_sample.h"

namespace testing_support {

// Europe/Berlin's offset from UTC at `when`: summer time from 01:00 UTC of the last Sunday of
// March to 01:00 UTC of the last Sunday of October.
inline long BerlinOffset(std::time_t when) {
    using namespace std::chrono;
    const sys_seconds at{seconds(static_cast<long long>(when))};
    const year y = year_month_day(floor<days>(at)).year();
    const sys_seconds starts = sys_days(y / March / Sunday[last]) + hours(1);
    const sys_seconds ends = sys_days(y / October / Sunday[last]) + hours(1);
    return at >= starts && at < ends ? 7200 : 3600;
}

// Berlin's date at `when`.
inline std::chrono::sys_days BerlinDate(std::time_t when) {
    using namespace std::chrono;
    return floor<days>(sys_seconds(seconds(static_cast<long long>(when) + BerlinOffset(when))));
}

// The instant of Berlin's midnight that begins `date`.
inline std::time_t BerlinMidnight(std::chrono::sys_days date) {
    const long long utc = date.time_since_epoch().count() * 86400LL;
    // Midnight is never within a change of Berlin's offset, which happens at 01:00 UTC.
    return static_cast<std::time_t>(utc - BerlinOffset(static_cast<std::time_t>(utc - 3600)));
}

// One record; the values are JSON texts ("7.3", "null", "\"rain\"").
struct SkyHour {
    std::time_t when = 0;
    long offsetSeconds = 0;
    std::string temperature = "null";
    std::string probability = "0";
    std::string condition = "\"dry\"";
    std::string icon;
    int sourceId = 7321;
};

// The values of the ten days of SkyDaysFrom: the highs and lows in °C, what 14:00 brings (icon
// and condition) and its chance of precipitation.
struct SkyDayValues {
    double high;
    double low;
    const char* icon;
    const char* condition;
    int chance;
};
inline constexpr SkyDayValues kSkyDays[] = {
    {7.3, 1.2, "partly-cloudy-day", "dry", 10},
    {9.6, 3.3, "rain", "rain", 80},
    {4.2, -2.8, "snow", "snow", 60},
    {-1.5, -7.4, "clear-day", "dry", 0},
    {2.0, -4.5, "sleet", "sleet", 40},
    {12.4, 5.0, "fog", "fog", 20},
    {15.8, 8.6, "thunderstorm", "thunderstorm", 70},
    {11.0, 4.4, "wind", "dry", 30},
    {6.6, 0.4, "cloudy", "dry", 10},
    {3.4, -1.6, "hail", "hail", 50},
};

// The days of kSkyDays as the memo's days show them, "2026-03-24 Partly Cloudy 7/1 10": in °C,
// and in °F.
inline constexpr const char* kSkyDaysCelsius[] = {
    "Partly Cloudy 7/1 10", "Rain 10/3 80",     "Snow 4/-3 60",  "Sunny -2/-7 0", "Sleet 2/-5 40",
    "Fog 12/5 20",          "T-Storms 16/9 70", "Windy 11/4 30", "Cloudy 7/0 10", "Hail 3/-2 50"};
inline constexpr const char* kSkyDaysFahrenheit[] = {
    "Partly Cloudy 45/34 10", "Rain 49/38 80", "Snow 40/27 60",     "Sunny 29/19 0",
    "Sleet 36/24 40",         "Fog 54/41 20",  "T-Storms 60/47 70", "Windy 52/40 30",
    "Cloudy 44/33 10",        "Hail 38/29 50"};

// The hours of `count` of Berlin's days from `first` (its hours from local midnight on, 23 or
// 25 on a change of summer time) and the midnight after them, with the values of kSkyDays: the
// low at 05:00, the high at 15:00, the day's weather and chance at 14:00, clear hours besides.
inline std::vector<SkyHour> SkyDaysFrom(std::chrono::sys_days first, int count) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<SkyHour> hours;
    const std::time_t end = BerlinMidnight(first + std::chrono::days(count));
    for (std::time_t when = BerlinMidnight(first); when <= end; when += 3600) {
        const long offset = BerlinOffset(when);
        const long long local = static_cast<long long>(when) + offset;
        const int day =
            static_cast<int>((std::chrono::floor<std::chrono::days>(
                                  std::chrono::sys_seconds(std::chrono::seconds(local))) -
                              first)
                                 .count());
        const int hour = static_cast<int>(((local % 86400) + 86400) % 86400 / 3600);
        const SkyDayValues& v = kSkyDays[std::min(day, 9)];
        // From the low at 05:00 up to the high at 15:00, then down again.
        const double rise =
            hour >= 5 && hour <= 15
                ? (1 - std::cos(kPi * (hour - 5) / 10)) / 2
                : (1 + std::cos(kPi * ((hour < 5 ? hour + 24 : hour) - 15) / 14)) / 2;
        char temperature[16];
        std::snprintf(temperature, sizeof temperature, "%.1f", v.low + (v.high - v.low) * rise);
        SkyHour record;
        record.when = when;
        record.offsetSeconds = offset;
        record.temperature = temperature;
        record.icon =
            std::string("\"") + (hour >= 7 && hour < 18 ? "clear-day" : "clear-night") + "\"";
        if (hour == 14) {
            record.icon = std::string("\"") + v.icon + "\"";
            record.condition = std::string("\"") + v.condition + "\"";
            record.probability = std::to_string(v.chance);
        }
        hours.push_back(record);
    }
    return hours;
}

// A timestamp as the service writes it: "2026-03-29T03:00:00+02:00".
inline std::string SkyTimestamp(std::time_t when, long offsetSeconds) {
    std::time_t local = when + offsetSeconds;
    std::tm parts{};
    gmtime_r(&local, &parts);
    const long magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec, offsetSeconds < 0 ? '-' : '+', magnitude / 3600,
                  magnitude % 3600 / 60);
    return text;
}

// A source of the answer's "sources".
inline std::string SkySource(int id, const char* type, const char* name, double distance) {
    char text[480];
    std::snprintf(text, sizeof text,
                  R"({"id":%d,"dwd_station_id":"00433","observation_type":"%s","lat":52.4675,)"
                  R"("lon":13.4021,"height":48.0,"station_name":"%s","wmo_station_id":"10384",)"
                  R"("first_record":"2026-03-22T07:00:00+01:00",)"
                  R"("last_record":"2026-04-01T06:00:00+02:00","distance":%.1f})",
                  id, type, name, distance);
    return text;
}

inline const std::string kBerlinSources =
    "[" + SkySource(7321, "forecast", "BERLIN-TEMPELHOF", 5838) + "]";

// The answer of `hours` from `sources`.
inline std::string SkyAnswer(const std::vector<SkyHour>& hours,
                             const std::string& sources = kBerlinSources) {
    std::string text = R"({"weather":[)";
    for (std::size_t i = 0; i < hours.size(); ++i) {
        const SkyHour& h = hours[i];
        text += std::string(i > 0 ? "," : "") + R"({"timestamp":")" +
                SkyTimestamp(h.when, h.offsetSeconds) + R"(","source_id":)" +
                std::to_string(h.sourceId) +
                R"(,"precipitation":0.0,"pressure_msl":1019.4,"sunshine":null,"temperature":)" +
                h.temperature +
                R"(,"wind_direction":240,"wind_speed":11.2,"cloud_cover":63,"dew_point":-1.3,)"
                R"("relative_humidity":null,"visibility":24000,"wind_gust_direction":null,)"
                R"("wind_gust_speed":25.9,"condition":)" +
                h.condition + R"(,"precipitation_probability":)" + h.probability +
                R"(,"precipitation_probability_6h":null,"solar":0.0,"fallback_source_ids":{},)"
                R"("icon":)" +
                h.icon + "}";
    }
    return text + R"(],"sources":)" + sources + "}";
}

}  // namespace testing_support

namespace testing_support::bright_sky {

// Ten of Berlin's days of hours from the day of `now` in Berlin.
inline std::string Answer(std::time_t now) { return SkyAnswer(SkyDaysFrom(BerlinDate(now), 10)); }

// The heat is on tomorrow's afternoon, which is read whatever the hour: today's afternoon may be
// over already, and its hours no longer read.
inline std::string TooHot(std::time_t now) {
    std::vector<SkyHour> hours = SkyDaysFrom(BerlinDate(now), 10);
    hours[24 + 15].temperature = "999";
    return SkyAnswer(hours);
}

inline std::string Served(const std::string&, const std::string&, std::time_t now) {
    return Answer(now);
}

// Its seed answers are current at 2026-03-28 09:00 UTC, the day of 23 hours after it among the
// ten.
inline const SourceSample kSample = {
    "bright-sky", "Berlin", "latitude=52.52&longitude=13.4&place=Berlin&tz=Europe/Berlin&zip=",
    1774688400,   Answer,   TooHot,
    Served,
};

}  // namespace testing_support::bright_sky

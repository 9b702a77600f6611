// The built-in Bright Sky source: the request an address makes, the days that hourly records
// give, and the request against a stand-in for the service on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "buffers/shared_buffers.h"
#include "tests/support/bright_sky_answers.h"
#include "tests/support/iso_date.h"
#include "tests/support/source_rows.h"
#include "tests/support/test_servers.h"
#include "web/forecast_page.h"
#include "web/source_address.h"
#include "web/sources/bright_sky_source.h"
#include "web/sources/forecast_source.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using testing_support::BerlinDate;
using testing_support::BerlinMidnight;
using testing_support::IsoDate;
using testing_support::kSkyDaysCelsius;
using testing_support::kSkyDaysFahrenheit;
using testing_support::NetworkTest;
using testing_support::SkyAnswer;
using testing_support::SkyDaysFrom;
using testing_support::SkyHour;
using testing_support::SkySource;

// The plan of `address`, "failed: <message>" when it is refused.
std::string PlanOf(const std::string& address, SourcePlan* plan) {
    return testing_support::PlanOf(kBrightSkySource, address, plan);
}

TEST(BrightSkyPlan, AsksForThePlaceInItsZoneWithinTheStationDistance) {
    const std::string rest = "&max_dist=100000&units=dwd";
    const struct {
        const char* name;
        const char* address;
        std::string result;  // the request without its dates, or "failed: " and the message
    } cases[] = {
        {"ZipFromTheTable", "bright-sky://api.brightsky.dev/weather?zip=12345",
         "https://api.brightsky.dev/weather?lat=42.8142&lon=-73.9396&tz=America/New_York" + rest},
        {"PlainHttpMirror", "bright-sky+http://127.0.0.1:8080/weather?zip=12345",
         "http://127.0.0.1:8080/weather?lat=42.8142&lon=-73.9396&tz=America/New_York" + rest},
        {"ZoneAndCoordinates",
         "bright-sky://h/weather?latitude=52.52&longitude=13.4&tz=Europe%2FBerlin&"
         "temperature_unit=celsius&zip=",
         "https://h/weather?lat=52.52&lon=13.4&tz=Europe/Berlin" + rest},
        // A "+" of a zone stands for itself, and is sent so.
        {"ZoneWithASign", "bright-sky://h/weather?tz=Etc/GMT+5&zip=12345",
         "https://h/weather?lat=42.8142&lon=-73.9396&tz=Etc/GMT%2B5" + rest},
        {"ZoneOfOtherCharacters", "bright-sky://h/weather?tz=Europe/Berlin%26units%3Dsi&zip=12345",
         "failed: WeatherUrl: tz= is no time zone name (such as Europe/Berlin) for Bright Sky"},
        {"ZoneEmpty", "bright-sky://h/weather?tz=&zip=12345",
         "failed: WeatherUrl: tz= is no time zone name (such as Europe/Berlin) for Bright Sky"},
        {"ZoneOfEmptyParts", "bright-sky://h/weather?tz=Europe//Berlin&zip=12345",
         "failed: WeatherUrl: tz= is no time zone name (such as Europe/Berlin) for Bright Sky"},
        {"ZoneUpwards", "bright-sky://h/weather?tz=..%2Fetc&zip=12345",
         "failed: WeatherUrl: tz= is no time zone name (such as Europe/Berlin) for Bright Sky"},
        {"AnotherParameter", "bright-sky://h/weather?max_dist=500000&zip=12345",
         "failed: WeatherUrl: the Bright Sky source takes no parameter max_dist"},
        {"FallbackNoneLeavesItAlone", "bright-sky://h/weather?fallback=none&zip=12345",
         "https://h/weather?lat=42.8142&lon=-73.9396&tz=America/New_York" + rest},
        // With coordinates, the zone of the table's place nearest them.
        {"ZoneOfTheNearestPlace", "bright-sky://h/weather?latitude=48.14&longitude=11.58&zip=",
         "https://h/weather?lat=48.14&lon=11.58&tz=Europe/Berlin" + rest},
        {"AnotherUnit", "bright-sky://h/weather?temperature_unit=kelvin&zip=12345",
         "failed: WeatherUrl: temperature_unit= is celsius or fahrenheit for Bright Sky"},
        // The address checks every source shares.
        {"NotInTheTable", "bright-sky://h/weather?zip=00000",
         "failed: Area code 00000 is not in the ZIP code table; give latitude= and longitude= "
         "in WeatherUrl"},
        {"UserAndPassword", "bright-sky+http://u:p@127.0.0.1:8080/weather?zip=12345",
         "failed: WeatherUrl: the address gives a user name or password, which a built-in source "
         "does not send"},
        {"PortOutOfRange", "bright-sky+http://127.0.0.1:99999/weather?zip=12345",
         "failed: WeatherUrl: the port of the address is no number from 1 to 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourcePlan plan;
        EXPECT_EQ(PlanOf(c.address, &plan), c.result);
    }
    SourcePlan plan;
    PlanOf("bright-sky://h/weather?temperature_unit=celsius&place=Berlin&zip=12345", &plan);
    EXPECT_TRUE(plan.celsius);
    EXPECT_EQ(plan.title, "Berlin");
}

// The days of an answer read as of `now`, a line each: "2026-03-24 Partly Cloudy 7/1 10".
std::string DaysOf(const std::string& answer, std::time_t now, bool celsius = true,
                   std::string* remark = nullptr) {
    Forecast forecast;
    SourceFailure failure;
    if (!kBrightSkySource.read(answer, {"", "Berlin", celsius}, now, &forecast, &failure)) {
        FormatErrorText("%s", SourceFailureText(kBrightSkySource, failure).c_str());
        FormatErrorDetail("%s", failure.detail.c_str());
        return std::string("failed: ") + ErrorText;
    }
    if (remark != nullptr) *remark = forecast.remark;
    auto value = [](const std::optional<long>& v) {
        return v.has_value() ? std::to_string(*v) : std::string("--");
    };
    std::string text;
    for (const ForecastDay& day : forecast.days) {
        text += IsoDate(sys_days(day.date)) + " " + day.phrase + " " + value(day.high) + "/" +
                value(day.low) + " " + value(day.chance) + "\n";
    }
    return text;
}

// The lines of kSkyDays from `first`, days `from` to `to` (not included).
std::string Expected(sys_days first, int from, int to, bool celsius = true) {
    std::string text;
    for (int d = from; d < to; ++d) {
        text += IsoDate(first + days(d)) + " " +
                (celsius ? kSkyDaysCelsius : kSkyDaysFahrenheit)[d] + "\n";
    }
    return text;
}

// The lines after the first, which is today's from its hours still ahead.
std::string AfterToday(const std::string& days) { return days.substr(days.find('\n') + 1); }

TEST(ReadBrightSkyForecast, TenDaysOfTheRunsDayFromTheirHours) {
    const std::time_t now = std::time(nullptr);
    const sys_days today = BerlinDate(now);
    const std::string answer = SkyAnswer(SkyDaysFrom(today, 10));
    for (bool celsius : {true, false}) {
        SCOPED_TRACE(celsius);
        const std::string days = DaysOf(answer, now, celsius);
        EXPECT_EQ(days.substr(0, 11), IsoDate(today) + " ") << days;
        EXPECT_EQ(AfterToday(days), Expected(today, 1, 10, celsius));
    }

    Forecast forecast;
    SourceFailure failure;
    ASSERT_TRUE(kBrightSkySource.read(answer, {"", "Berlin", true}, now, &forecast, &failure));
    EXPECT_EQ(forecast.credit, "Ten-Day Forecast by Bright Sky (DWD)");
    EXPECT_EQ(forecast.updated, now);
    EXPECT_EQ(forecast.offsetSeconds, testing_support::BerlinOffset(now));
}

TEST(ReadBrightSkyForecast, DaysAreThePlacesOwnAndCoveredEnough) {
    const sys_days first = std::chrono::year{2026} / std::chrono::March / 24;
    const std::time_t morning = BerlinMidnight(first) + 10 * 3600;  // 10:00 in Berlin
    const std::vector<SkyHour> week = SkyDaysFrom(first, 10);
    // Today at 10:00: the afternoon's high, no morning ahead for a low, 14:00's weather and chance.
    const std::string today = IsoDate(first) + " Partly Cloudy 7/-- 10\n";
    const std::string all = today + Expected(first, 1, 10);
    auto hourOf = [](const SkyHour& h) { return (h.when + h.offsetSeconds) % 86400 / 3600; };
    auto dayOf = [&first](const SkyHour& h) { return BerlinDate(h.when) - first; };
    // `hours` with the temperature of day `day`'s hours [from, to) made `value`.
    auto with = [&](std::vector<SkyHour> hours, int day, long from, long to, const char* value) {
        for (SkyHour& h : hours) {
            if (dayOf(h) == days(day) && hourOf(h) >= from && hourOf(h) < to) h.temperature = value;
        }
        return hours;
    };
    std::vector<SkyHour> reversed(week.rbegin(), week.rend());
    std::vector<SkyHour> twice = week;
    for (SkyHour h : week) {
        h.temperature = "30.0";
        twice.push_back(h);
    }
    // The chance of the hour up to midnight is the day's that it ended.
    std::vector<SkyHour> rainyEvening = week;
    for (SkyHour& h : rainyEvening) {
        if (dayOf(h) == days(2) && hourOf(h) == 0) h.probability = "95";
    }
    // Only the hours up to now, as the past hours of a German station are.
    std::vector<SkyHour> observed;
    for (const SkyHour& h : week) {
        if (h.when <= morning) observed.push_back(h);
    }
    std::vector<SkyHour> observedAllDay;
    for (const SkyHour& h : week) {
        if (h.when < BerlinMidnight(first + days(1))) observedAllDay.push_back(h);
    }
    for (SkyHour& h : observedAllDay) h.probability = "null";
    // The forecast ends at noon of the tenth day.
    std::vector<SkyHour> cutAtNoon;
    for (const SkyHour& h : week) {
        if (h.when <= BerlinMidnight(first + days(9)) + 12 * 3600) cutAtNoon.push_back(h);
    }
    const struct {
        const char* name;
        std::vector<SkyHour> hours;
        std::time_t now;
        std::string days;
    } cases[] = {
        {"AllTen", week, morning, all},
        {"InAnyOrder", reversed, morning, all},
        {"TheFirstOfAnHourGivenTwice", twice, morning, all},
        {"AChanceBelongsToTheHourThatEnded", rainyEvening, morning,
         today + IsoDate(first + days(1)) + " Rain 10/3 95\n" + Expected(first, 2, 10)},
        // Today is the place's: 00:30 in Berlin is still yesterday in UTC.
        {"TodayByTheAnswersOffset", week, BerlinMidnight(first + days(1)) + 1800,
         Expected(first, 1, 10)},
        {"DaysGoneAreLeftOut", week, morning + 3 * 86400,
         IsoDate(first + days(3)) + " Sunny -2/-- 0\n" + Expected(first, 4, 10)},
        // 18 hours with a temperature are enough, 17 are not; nor are 18 without the afternoon.
        {"SixHoursWithout", with(week, 1, 18, 24, "null"), morning, all},
        {"SevenHoursWithout", with(week, 1, 0, 7, "null"), morning, today + Expected(first, 2, 10)},
        {"NoAfternoon", with(week, 1, 12, 18, "null"), morning, today + Expected(first, 2, 10)},
        {"ThePartlyCoveredLastDayLeftOut", cutAtNoon, morning, today + Expected(first, 1, 9)},
        // Today is shown from its hours still ahead, though the morning's were observed.
        {"ObservationsOfAWholeDay", observedAllDay, morning,
         IsoDate(first) + " Partly Cloudy 7/-- --\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaysOf(SkyAnswer(c.hours), c.now), c.days);
    }
    EXPECT_EQ(DaysOf(SkyAnswer(observed), morning),
              "failed: Bright Sky: the answer covers no day with enough hourly temperatures");
    EXPECT_STREQ(ErrorDetail, "a day needs 18 of them; the answer's days have at most 11");
}

// Berlin's days of 23 hours (summer time begins at 02:00) and of 25 (it ends at 03:00): each
// hour belongs to the date its own offset gives, and a day is all of its hours.
TEST(ReadBrightSkyForecast, DaysOfTwentyThreeAndTwentyFiveHours) {
    const sys_days spring = std::chrono::year{2026} / std::chrono::March / 28;
    const sys_days autumn = std::chrono::year{2026} / std::chrono::October / 24;
    for (sys_days first : {spring, autumn}) {
        SCOPED_TRACE(IsoDate(first));
        std::vector<SkyHour> hours = SkyDaysFrom(first, 3);
        // The day's first hour of its new offset (03:00 in spring, the second 02:00 in autumn)
        // is its low; the next day's midnight is no part of it.
        int ofTheDay = 0;
        long offset = 0;
        for (SkyHour& h : hours) {
            if (BerlinDate(h.when) != first + days(1)) continue;
            if (ofTheDay++ == 0) offset = h.offsetSeconds;
            if (h.offsetSeconds != offset) {
                h.temperature = "-9.0";
                offset = h.offsetSeconds;
            }
        }
        for (SkyHour& h : hours) {
            if (h.when == BerlinMidnight(first + days(2))) h.temperature = "25.0";
        }
        EXPECT_EQ(ofTheDay, first == spring ? 23 : 25);
        EXPECT_EQ(DaysOf(SkyAnswer(hours), BerlinMidnight(first) + 10 * 3600),
                  IsoDate(first) + " Partly Cloudy 7/-- 10\n" + IsoDate(first + days(1)) +
                      " Rain 10/-9 80\n" + IsoDate(first + days(2)) + " Snow 25/-3 60\n");
    }
}

// The instant of `hour`:`minute` on Berlin's `date` (a time that the day has).
std::time_t BerlinAt(sys_days date, int hour, int minute) {
    const long long local = date.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60;
    for (long offset : {3600L, 7200L}) {
        const auto when = static_cast<std::time_t>(local - offset);
        if (testing_support::BerlinOffset(when) == offset) return when;
    }
    return 0;
}

// A station outside Germany: its answer holds forecast hours only, from the current hour on for
// the model's 240. Today's line is what its hours still ahead give, the current one among them;
// today's hours here have the temperature of their hour, the chance of the hour that ended at
// them the less the later, rain at 20:00 and clear night skies after it, and its last hour the
// chance that the next midnight gives.
TEST(ReadBrightSkyForecast, TodayFromTheHoursStillAhead) {
    const sys_days first = BerlinDate(std::time(nullptr));
    const std::time_t midnight = BerlinMidnight(first + days(1));
    std::vector<SkyHour> all = SkyDaysFrom(first, 11);
    for (SkyHour& h : all) {
        if (h.when == midnight) h.probability = "5";
        if (BerlinDate(h.when) != first) continue;
        const int hour = static_cast<int>((h.when + h.offsetSeconds) % 86400 / 3600);
        h.temperature = std::to_string(hour) + ".0";
        h.probability = std::to_string(90 - 3 * hour);
        if (hour >= 18) h.icon = hour == 20 ? "\"rain\"" : "\"clear-night\"";
    }
    const struct {
        int hour;
        int minute;
        const char* today;
    } cases[] = {
        {0, 30, "Rain 17/0 87"},   {8, 59, "Rain 17/8 63"},
        {9, 0, "Rain 17/-- 60"},  // no morning hour ahead
        {9, 24, "Rain 17/-- 60"},  {17, 59, "Rain 17/-- 36"},
        {18, 0, "Rain --/-- 33"},                             // no afternoon hour ahead
        {21, 0, "Clear --/-- 24"}, {23, 0, "Clear --/-- 5"},  // what its last hour gives
        {23, 59, "Clear --/-- 5"},
    };
    for (const auto& c : cases) {
        const std::time_t now = BerlinAt(first, c.hour, c.minute);
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        const std::time_t from = now - now % 3600;
        std::vector<SkyHour> ahead;
        for (const SkyHour& h : all) {
            if (h.when >= from && h.when <= from + 240 * 3600) ahead.push_back(h);
        }
        // Ten days, today the first.
        EXPECT_EQ(DaysOf(SkyAnswer(ahead), now),
                  IsoDate(first) + " " + c.today + "\n" + Expected(first, 1, 10));
    }
}

// "Updated" in the place's time: the offset that its zone's rules give at the download's
// instant, in the half hour after a change at half past the hour, while the last record begun
// (the service's records are on the hours of UTC) still has the offset before it. A zone that
// the system's tz database lacks falls back to that record's.
TEST(ReadBrightSkyForecast, UpdatedInThePlacesTimeByItsZonesRules) {
    const auto utc = [](sys_days date, int hour, int minute) {
        return static_cast<std::time_t>(date.time_since_epoch().count() * 86400LL + hour * 3600 +
                                        minute * 60);
    };
    using std::chrono::year;
    const struct {
        const char* zone;
        std::time_t change;
        long before;
        long after;
        std::time_t now;
        const char* updated;
    } cases[] = {
        {"America/St_Johns", utc(year{2027} / 3 / 14, 5, 30), -12600, -9000,
         utc(year{2027} / 3 / 14, 5, 31), "Mar 14 3:01 AM"},
        {"America/St_Johns", utc(year{2027} / 11 / 7, 4, 30), -9000, -12600,
         utc(year{2027} / 11 / 7, 4, 45), "Nov 7 1:15 AM"},
        {"Australia/Lord_Howe", utc(year{2027} / 10 / 2, 15, 30), 37800, 39600,
         utc(year{2027} / 10 / 2, 15, 45), "Oct 3 2:45 AM"},
        {"Mars/Olympus", utc(year{2027} / 3 / 14, 5, 30), -12600, -9000,
         utc(year{2027} / 3 / 14, 5, 31), "Mar 14 2:01 AM"},
        // The zone's "+" as the request writes it; the rules win over the records' offset.
        {"Etc/GMT+5", utc(year{2027} / 3 / 14, 5, 30), -14400, -14400,
         utc(year{2027} / 3 / 14, 5, 31), "Mar 14 12:31 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.updated);
        std::vector<SkyHour> hours;
        for (std::time_t when = c.change - 36 * 3600; when <= c.change + 72 * 3600; when += 3600) {
            SkyHour h;
            h.when = when - when % 3600;
            h.offsetSeconds = h.when >= c.change ? c.after : c.before;
            h.temperature = "5.0";
            h.icon = "\"cloudy\"";
            hours.push_back(h);
        }
        SourcePlan plan;
        ASSERT_NE(PlanOf("bright-sky://h/weather?tz=" + std::string(c.zone) + "&zip=12345", &plan)
                      .substr(0, 7),
                  "failed:");
        Forecast forecast;
        SourceFailure failure;
        ASSERT_TRUE(kBrightSkySource.read(SkyAnswer(hours), plan, c.now, &forecast, &failure))
            << failure.detail;
        const std::string page = RenderForecastPage(forecast);
        EXPECT_NE(page.find(std::string("   Updated ") + c.updated + "\n"), std::string::npos)
            << page;
    }
}

TEST(ReadBrightSkyForecast, AFarStationIsNamed) {
    const std::time_t now = std::time(nullptr);
    const std::vector<SkyHour> hours = SkyDaysFrom(BerlinDate(now), 2);
    const struct {
        const char* name;
        std::string sources;
        const char* remark;
    } cases[] = {
        {"Near", testing_support::kBerlinSources, ""},
        {"JustFarEnough", "[" + SkySource(7321, "forecast", "BERLIN-TEMPELHOF", 25000.4) + "]", ""},
        {"TheForecastsAfterTheObservations",
         "[" + SkySource(1, "current", "BERLIN-TEGEL", 8000) + "," +
             SkySource(7321, "forecast", "LEIPZIG/HALLE", 31420) + "]",
         "Bright Sky's forecast is of the station LEIPZIG/HALLE, 31 km away"},
        {"FarWithoutAName", "[" + SkySource(7321, "forecast", "", 40000) + "]",
         "Bright Sky's forecast is of a station 40 km away"},
        {"NoSources", "[]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string remark;
        EXPECT_NE(DaysOf(SkyAnswer(hours, c.sources), now, true, &remark), "");
        EXPECT_EQ(remark, c.remark);
    }
}

TEST(ReadBrightSkyForecast, AnswersThatAreNoForecastFail) {
    const sys_days first = std::chrono::year{2026} / std::chrono::March / 24;
    const std::time_t morning = BerlinMidnight(first) + 10 * 3600;
    const std::string week = SkyAnswer(SkyDaysFrom(first, 10));
    auto with = [&week](const std::string& from, const std::string& to) {
        std::string answer = week;
        answer.replace(answer.find(from), from.size(), to);
        return answer;
    };
    std::vector<SkyHour> boiling = SkyDaysFrom(first, 1);
    boiling[15].temperature = "999";
    const struct {
        const char* name;
        std::string answer;
        std::time_t now;
        const char* message;
    } cases[] = {
        {"NoRecords", R"({"weather":[],"sources":[]})", morning,
         "Bright Sky: the answer holds no hourly records"},
        {"NoWeather", R"({"detail":"Not Found"})", morning,
         "Bright Sky: the answer holds no hourly records"},
        {"NoTime", with("2026-03-24T05:00:00+01:00", "2026-03-24 05:00"), morning,
         "Bright Sky: a record's timestamp is no time"},
        {"NoCalendarDay", with("2026-03-24T05:00:00+01:00", "2026-02-30T05:00:00+01:00"), morning,
         "Bright Sky: a record's timestamp is no time"},
        {"TemperatureAsText", with(R"("temperature":1.2)", R"("temperature":"1.2")"), morning,
         "Bright Sky: a record's temperature is no number of degrees"},
        {"ChanceOver100",
         with(R"("precipitation_probability":10)", R"("precipitation_probability":101)"), morning,
         "Bright Sky: a record's precipitation_probability is no percentage"},
        {"AllGone", week, morning + 12 * 86400, "Bright Sky: the forecast is out of date"},
        {"OfAYearAhead", week, morning - 365 * 86400, "Bright Sky: the forecast is out of date"},
        {"HotterThanTheBoundOnceConverted", SkyAnswer(boiling), morning,
         "Bright Sky: the answer holds a temperature out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaysOf(c.answer, c.now, false), std::string("failed: ") + c.message);
    }
    DaysOf(week, morning + 12 * 86400);
    EXPECT_STREQ(ErrorDetail, "its last hour is 2026-04-03T00:00:00+02:00");
    DaysOf(week, morning - 365 * 86400);
    EXPECT_STREQ(ErrorDetail, "its first hour is 2026-03-24T00:00:00+01:00");
}

// An hour's icon and its condition may tell different weather: the day shows the more telling,
// whichever of the two gives it.
TEST(ReadBrightSkyForecast, AnHourShowsTheMoreTellingOfItsIconAndItsCondition) {
    const sys_days first = std::chrono::year{2026} / std::chrono::March / 24;
    const std::time_t morning = BerlinMidnight(first) + 10 * 3600;
    const struct {
        const char* name;
        const char* icon;
        const char* condition;
        const char* phrase;
    } cases[] = {
        {"TheConditionTellsMore", "\"cloudy\"", "\"rain\"", "Rain"},
        {"TheIconTellsMore", "\"thunderstorm\"", "\"rain\"", "T-Storms"},
        {"NoIcon", "null", "\"snow\"", "Snow"},
        {"AConditionOfALaterVersion", "\"fog\"", "\"ash\"", "Fog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Day 8 is cloudy and dry at 14:00, clear in its other hours.
        std::vector<SkyHour> hours = SkyDaysFrom(first, 10);
        for (SkyHour& h : hours) {
            if (h.when == BerlinMidnight(first + days(8)) + 14 * 3600) {
                h.icon = c.icon;
                h.condition = c.condition;
            }
        }
        std::string day8 = Expected(first, 8, 9);
        day8.replace(day8.find("Cloudy"), 6, c.phrase);
        const std::string read = DaysOf(SkyAnswer(hours), morning);
        EXPECT_NE(read.find(day8), std::string::npos) << read;
    }
}

// A timestamp's offset is hours and minutes of a real zone, or the record is no time.
TEST(ReadBrightSkyForecast, ATimestampsOffsetIsReadStrictly) {
    const sys_days first = std::chrono::year{2026} / std::chrono::March / 24;
    const std::time_t morning = BerlinMidnight(first) + 10 * 3600;
    const std::string week = SkyAnswer(SkyDaysFrom(first, 10));
    for (const char* offset : {"+01:60", "+18:01", "-19:00", "+01000", "*01:00"}) {
        SCOPED_TRACE(offset);
        std::string answer = week;
        answer.replace(answer.find("2026-03-24T05:00:00+01:00") + 19, 6, offset);
        EXPECT_EQ(DaysOf(answer, morning), "failed: Bright Sky: a record's timestamp is no time");
    }
    std::string farthest = week;
    farthest.replace(farthest.find("2026-03-24T05:00:00+01:00") + 19, 6, "-18:00");
    EXPECT_NE(DaysOf(farthest, morning).substr(0, 7), "failed:");
}

// The service on 127.0.0.1: it answers /weather with the test's answer, by default the ten days
// of the run's day, and writes down each request.
class BrightSkyFetchTest : public NetworkTest {
  protected:
    struct Request {
        std::multimap<std::string, std::string> params;
        std::string userAgent;
    };
    using Answer = testing_support::CannedAnswer;

    void SetUp() override {
        NetworkTest::SetUp();
        now_ = std::time(nullptr);
        answer_.body = SkyAnswer(SkyDaysFrom(BerlinDate(now_), 10));
        server_.routes().Get(
            "/weather", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back({{request.params.begin(), request.params.end()},
                                     request.get_header_value("User-Agent")});
                response.status = answer_.status;
                response.set_content(answer_.body, answer_.type);
                if (!answer_.location.empty()) response.set_header("Location", answer_.location);
            });
        ASSERT_TRUE(server_.Start());
        page_ = std::make_unique<ScopedPageText>();
    }
    std::string Address(const std::string& query) const {
        return "bright-sky+" + server_.Address("/weather?") + query;
    }
    void Respond(Answer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(answer);
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::string Page() const { return std::string(PageText, static_cast<std::size_t>(PageLength)); }
    // The source asked directly: true, or false with its message in ErrorText (and ErrorDetail)
    // and whether another source may stand in.
    bool FetchAlone(const std::string& query, SourceFailure* failure) {
        SourcePlan plan;
        EXPECT_NE(PlanOf(Address(query), &plan).substr(0, 7), "failed:") << ErrorText;
        Forecast forecast;
        if (kBrightSkySource.fetch(plan, Options(now_), &forecast, failure)) return true;
        FormatErrorText("%s", SourceFailureText(kBrightSkySource, *failure).c_str());
        FormatErrorDetail("%s", failure->detail.c_str());
        return false;
    }

    std::time_t now_ = 0;
    testing_support::PageServer server_;
    std::mutex mutex_;
    Answer answer_;
    std::vector<Request> requests_;
    std::unique_ptr<ScopedPageText> page_;
};

TEST_F(BrightSkyFetchTest, AsksOnceForThePlacesTenDays) {
    const std::string query = "latitude=52.52&longitude=13.4&place=Berlin&tz=Europe/Berlin&zip=";
    ASSERT_EQ(FetchForecastPage(Address(query).c_str(), Options(now_)), 1) << ErrorText;
    EXPECT_NE(Page().find("   Berlin\n   Ten-Day Forecast by Bright Sky (DWD) in \xC2\xB0"
                          "C\n"),
              std::string::npos)
        << Page();
    EXPECT_STREQ(FetchNote, "");

    auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    auto& params = requests[0].params;
    EXPECT_EQ(requests[0].userAgent, "Cirrovan/1.01");
    for (const char* name : {"lat", "lon", "tz", "max_dist", "units", "date", "last_date"}) {
        EXPECT_EQ(params.count(name), 1u) << name;
    }
    EXPECT_EQ(params.size(), 7u);
    EXPECT_EQ(params.find("lat")->second, "52.52");
    EXPECT_EQ(params.find("lon")->second, "13.4");
    EXPECT_EQ(params.find("tz")->second, "Europe/Berlin");
    EXPECT_EQ(params.find("max_dist")->second, "100000");
    EXPECT_EQ(params.find("units")->second, "dwd");
    // From a date that may be today somewhere to the midnight after the tenth day of any place
    // whose today is the run's, twelve days at the most.
    const sys_days today = BerlinDate(now_);
    const std::string date = params.find("date")->second, last = params.find("last_date")->second;
    EXPECT_LE(date, IsoDate(today)) << date;
    EXPECT_GE(date, IsoDate(today - days(1))) << date;
    EXPECT_GE(last, IsoDate(today + days(10))) << last;
    EXPECT_LE(last, IsoDate(today + days(11))) << last;

    // The zone is the table's without tz=; a far station is said beside the page.
    Respond({200, SkyAnswer(SkyDaysFrom(today, 10),
                            "[" + SkySource(9, "forecast", "SCHLESWIG", 48700) + "]")});
    ASSERT_EQ(
        FetchForecastPage(Address("temperature_unit=celsius&zip=12345").c_str(), Options(now_)), 1)
        << ErrorText;
    EXPECT_STREQ(FetchNote, "Bright Sky's forecast is of the station SCHLESWIG, 49 km away");
    EXPECT_EQ(Requests().back().params.find("tz")->second, "America/New_York");
    EXPECT_NE(Page().find(" Rain Rain   10/3   80 %\n"), std::string::npos) << Page();
}

// Bright Sky standing in after sources that could not be reached, its station far and its name
// long (kept to a line by the reader): the note keeps to FetchNote, and its end (who gave the
// forecast, the station, how far it is) stays whole; the failures before it give way for it.
TEST_F(BrightSkyFetchTest, ALongNoteKeepsItsEnd) {
    std::string longName, kept;
    for (int i = 0; i < 5000; ++i) longName += "\xC3\xA9";
    for (int i = 0; i < 80; ++i) kept += "\xC3\xA9";
    const std::string failed =
        "Open-Meteo failed (cannot reach 127.0.0.1, no connection could be made); ";
    const std::string from =
        "the forecast is from Bright Sky; Bright Sky's forecast is of the "
        "station ";
    const struct {
        const char* name;
        int unreachable;
        std::string station;
        std::string note;  // whole, or (when cut) its end after "…; "
        bool cut;
    } cases[] = {
        {"RoomForAll", 1, "SCHLESWIG", failed + from + "SCHLESWIG, 90 km away", false},
        {"ThreeAndALongName", 3, longName, failed + failed + failed + from + kept + ", 90 km away",
         false},
        {"FourFillingItExactly", 4, std::string(134, 'X'),
         failed + failed + failed + failed + from + std::string(134, 'X') + ", 90 km away", false},
        {"FourAndALongName", 4, longName, from + kept + ", 90 km away", true},
        {"FiveAndALongName", 5, longName, from + kept + ", 90 km away", true},
        {"Twelve", 12, "SCHLESWIG", from + "SCHLESWIG, 90 km away", true},
    };
    const sys_days today = BerlinDate(now_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sources = "[" + SkySource(9, "forecast", "NAME", 90000) + "]";
        sources.replace(sources.find("NAME"), 4, c.station);
        Respond({200, SkyAnswer(SkyDaysFrom(today, 10), sources)});
        std::string address =
            c.unreachable == 0
                ? Address("zip=12345")
                : "open-meteo+http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) +
                      "/v1/forecast?fallback=";
        for (int i = 1; i < c.unreachable; ++i) {
            address += "open-meteo%2Bhttp%3A%2F%2F127.0.0.1%3A" +
                       std::to_string(testing_support::ClosedPort()) + "%2Fv1%2Fforecast,";
        }
        if (c.unreachable > 0) {
            std::string standIn = "bright-sky%2B";
            for (char ch : server_.Address("/weather")) {
                standIn += ch == ':' ? std::string("%3A") : ch == '/' ? "%2F" : std::string(1, ch);
            }
            address += standIn + "&zip=12345";
        }
        ASSERT_EQ(FetchForecastPage(address.c_str(), Options(now_)), 1) << ErrorText;
        const std::string note = FetchNote;
        if (!c.cut) {
            EXPECT_EQ(note, c.note);
            continue;
        }
        EXPECT_TRUE(note.ends_with("\xE2\x80\xA6; " + c.note)) << note;
        EXPECT_TRUE(note.starts_with(failed)) << note;
        EXPECT_EQ(note.size(), static_cast<std::size_t>(kErrorDetailSize) - 1);
    }
}

TEST_F(BrightSkyFetchTest, FailuresSayWhatTheServiceSaid) {
    const std::string html = "<html><head><title>502 Bad Gateway</title></head></html>";
    const struct {
        const char* name;
        Answer answer;
        const char* message;
        const char* detail;
        bool serviceFailed;  // another source may stand in
    } cases[] = {
        {"NoStationNear",
         {404, R"({"detail":"Could not find weather records for your location criteria"})"},
         "Bright Sky: Could not find weather records for your location criteria",
         "",
         true},
        {"ZoneRefused",
         {422, R"({"detail":[{"type":"value_error","loc":["query","tz"],)"
               R"("msg":"Value error, Unknown timezone: Mars/Olympus","input":"Mars/Olympus"},)"
               R"({"type":"less_than_equal","loc":["query","max_dist"],)"
               R"("msg":"Input should be less than or equal to 500000"}]})"},
         "Bright Sky: tz: Value error, Unknown timezone: Mars/Olympus",
         "tz: Value error, Unknown timezone: Mars/Olympus; max_dist: Input should be less than or "
         "equal to 500000",
         false},
        {"ParameterRefused",
         {400, R"({"detail":"Please supply lat & lon"})"},
         "Bright Sky: Please supply lat & lon",
         "",
         false},
        {"TooManyRequests",
         {429, "<html>Too Many Requests</html>", "text/html"},
         "Bright Sky: HTTP 429",
         "",
         true},
        {"FrontRefuses",
         {403, "<html>Forbidden</html>", "text/html"},
         "Bright Sky: HTTP 403",
         "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Respond(c.answer);
        SourceFailure failure;
        EXPECT_FALSE(FetchAlone("tz=Europe/Berlin&zip=12345", &failure));
        EXPECT_STREQ(ErrorText, c.message);
        EXPECT_STREQ(ErrorDetail, c.detail);
        EXPECT_EQ(failure.standIn, c.serviceFailed);
    }
    EXPECT_EQ(Requests().size(), std::size(cases));
}

}  // namespace

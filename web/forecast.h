// A forecast as every source gives it, whatever the service it came from: what the memo shows,
// before it is laid out as a page. Every source's forecast passes one check before it is used.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "web/source_failure.h"

struct ForecastDay {
    std::chrono::year_month_day date;  // the place's own date
    std::string phrase;                // a short description, at most 13 characters
    std::optional<long> high;          // whole degrees; none when the service has none
    std::optional<long> low;
    std::optional<long> chance;  // of precipitation, 0 to 100 %
};

struct Forecast {
    std::string title;        // the place: "Schenectady, NY"
    std::string credit;       // "Ten-Day Forecast by Open-Meteo.com"
    bool celsius = false;     // its temperatures are in degrees Celsius, not Fahrenheit
    std::time_t updated = 0;  // when the forecast was made or fetched
    long offsetSeconds = 0;   // the place's offset from UTC at that time
    std::vector<ForecastDay> days;
    // What the source has to say beside the forecast ("Bright Sky's forecast is of the station
    // SCHLESWIG, 49 km away"), for the note of the download; empty for nothing.
    std::string remark;
};

// The most degrees a temperature may have, below zero or above, in the unit it is shown in.
inline constexpr double kMostDegrees = 999;

// The most days the first day of a forecast may lie from the run's own date in the place's
// time: a day's difference of time zones, and a day of the service's caches.
inline constexpr int kMostDaysAway = 2;

// `degrees` of the unit given (Celsius or Fahrenheit) as whole degrees of the unit asked for,
// halves rounded away from zero. False when the value given is no finite number within
// kMostDegrees; a converted one may lie beyond it, which CheckForecast refuses.
bool WholeDegrees(double degrees, bool givenInCelsius, bool askedInCelsius, long* whole);

// Whether `forecast` is a forecast of the run at `now`: it has days, each a calendar date later
// than the one before; its first day lies within kMostDaysAway days of the place's date at
// `now`; and its temperatures lie within kMostDegrees. Returns true, or false with "the
// forecast's days are out of order", "the forecast is out of date", "the answer holds a
// temperature out of range" or "the answer holds no days" in `*failure`, a failure of the
// service's, and the day it failed on as its detail.
bool CheckForecast(const Forecast& forecast, std::time_t now, SourceFailure* failure);

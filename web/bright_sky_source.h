// The built-in forecast source on Bright Sky, a JSON API over the open data of the Deutscher
// Wetterdienst (DWD): "bright-sky://HOST/PATH?QUERY" (over https; api.brightsky.dev/weather) or
// "bright-sky+http://HOST[:PORT]/PATH?QUERY" (plain http, for a mirror). It reads the query's
// zip, latitude, longitude and place as every source does, temperature_unit=celsius or
// fahrenheit, and tz= (the place's time zone, a tz database name); any other parameter is
// refused. One GET of the hourly records of the place's ten days, made into days here.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "web/built_in_source.h"
#include "web/forecast.h"

extern const BuiltInSource kBrightSkySource;

// How far a station may lie from the place, in metres, for its forecast to be the place's: the
// service's own default (50 km) leaves most places outside Germany without one, while MOSMIX's
// stations elsewhere lie about as far apart as the synoptic stations they are, a spacing of 150
// km or less where a network is kept: within 100 km most places find one, and beyond it a
// station speaks of another coast, valley or height.
inline constexpr long kBrightSkyMostDistance = 100000;

// From how far, in metres, the forecast's station is named beside the forecast.
inline constexpr long kBrightSkyNamedDistance = 25000;

// What a reading tells besides the forecast.
struct BrightSkyReading {
    std::string station;       // the forecast's station as the answer names it; may be empty
    long distanceMetres = -1;  // its distance from the place asked for; -1 when not given
    // When the station lies farther than kBrightSkyNamedDistance: "Bright Sky's forecast is of
    // the station LEIPZIG/HALLE, 31 km away"; otherwise empty.
    std::string remark;
};

// Reads `answer`, the service's hourly records for one place, as the forecast for the place
// `title` in degrees Celsius or Fahrenheit, as of `now`. A day is the place's own, from local
// midnight to midnight by the records' own offsets (23 or 25 hours on a change of summer
// time); a temperature belongs to its timestamp's day, a chance of precipitation to the day of
// the hour that ended at it. The days run from the place's date at `now` for at most the page's
// ten; a day shows only when at least 18 of its hours have a temperature, some of them in its
// night or morning (before 09:00) and some in its afternoon (12:00 to 18:00): its high and low
// are theirs, its chance the greatest of its hours' chances, its phrase that of its most telling
// hour. Hours given twice count once (the first), in any order. Returns true with `*reading`
// (when given) filled, or false with the reason in ErrorText when the answer is no JSON, is cut
// short, holds no records or records of another form, has no day covered enough, or fails
// CheckForecast as of `now`.
bool ReadBrightSkyForecast(std::string_view answer, const std::string& title, bool celsius,
                           std::time_t now, Forecast* forecast,
                           BrightSkyReading* reading = nullptr);

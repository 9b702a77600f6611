// The built-in forecast source on Bright Sky, a JSON API over the open data of the Deutscher
// Wetterdienst (DWD): "bright-sky://HOST/PATH?QUERY" (over https; api.brightsky.dev/weather) or
// "bright-sky+http://HOST[:PORT]/PATH?QUERY" (plain http, for a mirror). It reads the query's
// zip, latitude, longitude, place and fallback as every source does, temperature_unit=celsius or
// fahrenheit, and tz= (the place's time zone, a tz database name, in place of the postal code
// table's); any other parameter is refused. One GET of the hourly records of the place's ten
// days, made into days here.
#pragma once

#include "web/built_in_source.h"

extern const BuiltInSource kBrightSkySource;

// How far a station may lie from the place, in metres, for its forecast to be the place's: the
// service's own default (50 km) leaves most places outside Germany without one, while MOSMIX's
// stations elsewhere lie about as far apart as the synoptic stations they are, a spacing of 150
// km or less where a network is kept: within 100 km most places find one, and beyond it a
// station speaks of another coast, valley or height.
inline constexpr long kBrightSkyMostDistance = 100000;

// From how far, in metres, the forecast's station is named beside the forecast.
inline constexpr long kBrightSkyNamedDistance = 25000;

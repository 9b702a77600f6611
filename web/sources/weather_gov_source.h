// The built-in forecast source on the US National Weather Service's API: "weather-gov://HOST/"
// (over https; HOST is api.weather.gov) or "weather-gov+http://HOST[:PORT]/" (plain http, for a
// mirror). It reads the query's zip, latitude, longitude and place as every source does, and
// temperature_unit=celsius or fahrenheit; any other parameter is refused. Two GETs: the point
// (/points/LAT,LON), then the forecast address that its answer names, which must lie on the
// same server.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "web/built_in_source.h"
#include "web/forecast.h"

extern const BuiltInSource kWeatherGovSource;

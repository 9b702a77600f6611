// The built-in forecast source on Open-Meteo: "open-meteo://HOST/PATH?QUERY" (over https) or
// "open-meteo+http://HOST/PATH?QUERY" (plain http, for a local mirror). It reads the query's
// zip, latitude, longitude and place as every source does, and fallback= (the source that
// stands in when this service fails, by default weather.gov; "none" for none); every other
// parameter goes to the service as it stands, in place of our default of the same name. One
// GET of the ten-day forecast as JSON.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "web/built_in_source.h"
#include "web/forecast.h"
#include "web/service_answer.h"

extern const BuiltInSource kOpenMeteoSource;

// The answer's size limit: more is a failure, not a cut.
inline constexpr int kOpenMeteoAnswerLimit = kServiceAnswerLimit;

// The source's stand-in when fallback= does not name another.
inline constexpr char kDefaultOpenMeteoFallback[] = "weather-gov://api.weather.gov/";

// Whether `address` names the Open-Meteo source.
bool IsOpenMeteoAddress(const char* address);

using OpenMeteoRequest = SourcePlan;

// Turns an Open-Meteo address into the request for its forecast. Returns true, or false with the
// reason in ErrorText (see ReadSourceAddress).
bool PlanOpenMeteoRequest(const char* address, OpenMeteoRequest* request);

// Reads `answer`, the service's JSON for one place, as the forecast for the place `title` in the
// unit it was asked for (Celsius or Fahrenheit), fetched at `now` (shown in the place's own
// time). Returns true, or false with the reason in ErrorText when the answer is no JSON, is cut
// short, is an error answer, lacks the daily values or has them in another form, or fails
// CheckForecast as of `now`.
bool ReadOpenMeteoForecast(std::string_view answer, const std::string& title, bool celsius,
                           std::time_t now, Forecast* forecast);

// ReadOpenMeteoForecast of an answer in Fahrenheit, then the page of what it read (at most
// kPageLimit bytes).
bool RenderOpenMeteoPage(std::string_view answer, const std::string& title, std::time_t now,
                         std::string* page);

// The reason of an error answer ({"error":true,"reason":"..."}): true with it in `reason`, false
// when `answer` is no such answer.
bool OpenMeteoErrorReason(std::string_view answer, std::string* reason);

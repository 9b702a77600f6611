// The built-in forecast source on Open-Meteo: "open-meteo://HOST/PATH?QUERY" (over https) or
// "open-meteo+http://HOST/PATH?QUERY" (plain http, for a local mirror). Every parameter of its
// own goes to the service as it stands, in place of our default of the same name. One GET of the
// ten-day forecast as JSON.
#pragma once

#include "web/built_in_source.h"
#include "web/sources/service_answer.h"

extern const BuiltInSource kOpenMeteoSource;

// The answer's size limit: more is a failure, not a cut.
inline constexpr int kOpenMeteoAnswerLimit = kServiceAnswerLimit;

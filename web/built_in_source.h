// What a built-in forecast source is to the table that picks it by its address's scheme: a way
// from a place to a Forecast through a service's JSON, in two steps, so that an address is
// refused before anything is asked; a way from an answer's bytes to a Forecast without a
// request; and what is said of it. Sources know nothing of each other: the chain
// (web/source_chain) tries them in turn.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "web/forecast.h"
#include "web/page_fetcher.h"
#include "web/source_address.h"
#include "web/source_failure.h"

struct SourcePlan {
    std::string url;       // the first request's address, with every parameter it takes
    std::string title;     // the place's title
    bool celsius = false;  // temperatures in degrees Celsius, not Fahrenheit
};

struct BuiltInSource {
    // "open-meteo": "open-meteo://HOST/PATH?QUERY" asks the service over https,
    // "open-meteo+http://HOST[:PORT]/PATH?QUERY" over plain http (a mirror, the tests).
    const char* scheme;
    const char* service;  // "Open-Meteo", as its messages, the notes and the credits name it
    const char* credit;   // the memo's credit line: "Ten-Day Forecast by Open-Meteo.com"
    // The line that credits its data as its terms ask, in --version and every text of the
    // program's that names its sources: "Weather data by Open-Meteo.com (CC BY 4.0)."
    const char* licence;
    // The requests for `address`, whose place and unit may be another source's (the first of
    // the chain): true, or false with the reason in ErrorText.
    bool (*plan)(const SourceAddress& address, SourcePlan* plan);
    // Asks the service under `options` and fills `forecast`, which has passed CheckForecast as
    // of `options.now`: true, or false with `*failure`.
    bool (*fetch)(const SourcePlan& plan, const FetchOptions& options, Forecast* forecast,
                  SourceFailure* failure);
    // Reads `answer`, the service's (last) answer for `plan`, as fetch reads it at `now`, without
    // a request: true, or false with `*failure`.
    bool (*read)(std::string_view answer, const SourcePlan& plan, std::time_t now,
                 Forecast* forecast, SourceFailure* failure);
};

// What a built-in forecast source is to the table that picks it by its address's scheme: a way
// from a place to a Forecast through a service's JSON, in two steps, so that an address is
// refused before anything is asked.
#pragma once

#include <ctime>
#include <string>

#include "web/forecast.h"
#include "web/page_fetcher.h"
#include "web/service_answer.h"
#include "web/source_address.h"

struct SourcePlan {
    std::string url;       // the first request's address, with every parameter it takes
    std::string title;     // the place's title
    bool celsius = false;  // temperatures in degrees Celsius, not Fahrenheit
    std::string fallback;  // the address of the source that stands in, without a query; empty
                           // for none
};

struct BuiltInSource {
    // "open-meteo": "open-meteo://HOST/PATH?QUERY" asks the service over https,
    // "open-meteo+http://HOST[:PORT]/PATH?QUERY" over plain http (a mirror, the tests).
    const char* scheme;
    const char* service;  // "Open-Meteo", as its messages and the fallback's name it
    // The requests for `address`: true, or false with the reason in ErrorText.
    bool (*plan)(const SourceAddress& address, SourcePlan* plan);
    // Asks the service under `options` and fills `forecast`, which has passed CheckForecast as
    // of `options.now`: true, or false with the reason in ErrorText (and ErrorDetail) and
    // `*failure` (when given) saying whether another source may stand in.
    bool (*fetch)(const SourcePlan& plan, const FetchOptions& options, Forecast* forecast,
                  SourceFailure* failure);
};

// What a built-in forecast source is to the table that picks it by its address's scheme: a way
// from a place to a Forecast through a service's JSON, in two steps, so that an address is
// refused before anything is asked; a way from an answer's bytes to a Forecast without a
// request; and what is said of it. Sources know nothing of each other: the chain
// (web/source_chain) tries them in turn.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // Its service's address without the place: "open-meteo://api.open-meteo.com/v1/forecast". A
    // stand-in of the default chain is asked there; the texts that name the source show it.
    const char* address;
    // Where its service forecasts: the two letters of the postal code table whose country it
    // covers ("US", the territories' included), or "" for the whole world. The default chain
    // asks a stand-in only for a run in a country it covers.
    const char* covers;
    // Its place in the chain that an address of the default chain's first source tries when it
    // gives no fallback=: 1 for that first source, 2 for the stand-in asked after it, and so on;
    // 0 for a source outside the default chain.
    int defaultPlace;
    // How --help names it as a stand-in, with where it forecasts: "the US National Weather
    // Service (in the US)".
    const char* standInHelp;
    // What --help says of asking it alone, beside its address, or "": "US places only, seven
    // days".
    const char* aloneHelp;
    // The requests for `address`, whose place and unit may be another source's (the first of
    // the chain): true, or false with `*failure` saying why the address is refused, in words
    // that follow "WeatherUrl: " ("the weather.gov source takes no parameter tz").
    bool (*plan)(const SourceAddress& address, SourcePlan* plan, SourceFailure* failure);
    // Asks the service under `options` and fills `forecast`, which has passed CheckForecast as
    // of `options.now`: true, or false with `*failure`.
    bool (*fetch)(const SourcePlan& plan, const FetchOptions& options, Forecast* forecast,
                  SourceFailure* failure);
    // Reads `answer`, the service's (last) answer for `plan`, as fetch reads it at `now`, without
    // a request: true, or false with `*failure`.
    bool (*read)(std::string_view answer, const SourcePlan& plan, std::time_t now,
                 Forecast* forecast, SourceFailure* failure);
};

// A forecast of `plan`'s place and unit, with `credit` as its credit line, made at `updated` at
// the place's offset `offsetSeconds`, and no days yet: where every source's reading begins.
Forecast ForecastOfPlan(const SourcePlan& plan, const char* credit, std::time_t updated,
                        long offsetSeconds);

// The built-in sources, in the order the messages list their schemes.
using SourceTable = std::span<const BuiltInSource* const>;

// The source of `table` whose scheme `address` starts with ("open-meteo://",
// "open-meteo+http://", in letters of either case), with what follows the scheme's "://" in
// `*rest` and the way it is asked ("https://" or "http://") in `*fetchedAs`; null when it names
// none.
const BuiltInSource* SourceOfScheme(SourceTable table, std::string_view address,
                                    std::string_view* rest, std::string_view* fetchedAs);

// The default chain of `table`: its sources with a place in it, in the order of their places.
std::vector<const BuiltInSource*> DefaultChain(SourceTable table);

// Whether `source` forecasts for a run in `country` (Country=, either case).
bool CoversCountry(const BuiltInSource& source, std::string_view country);

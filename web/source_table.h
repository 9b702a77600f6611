// The built-in forecast sources, by scheme, and the chain that the default address tries: the
// one place that lists them. A new source is its own file and a row here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "web/built_in_source.h"

// Every built-in source, in the order the messages list their schemes.
std::span<const BuiltInSource* const> BuiltInSources();

// A stand-in of the default chain: its address, and the country whose postal code table its
// service covers ("US", the territories' included), or empty for the whole world.
struct DefaultStandIn {
    const char* address;
    const char* country;
};

// The stand-ins of an address of `first` that gives no fallback=, in the order they are tried:
// weather.gov for Open-Meteo, as the default address is; none for any other source, which stays
// alone unless fallback= names its stand-ins.
std::span<const DefaultStandIn> DefaultStandIns(const BuiltInSource& first);

// Whether the default chain asks `standIn` for a run in `country` (Country=, either case).
bool StandsInFor(const DefaultStandIn& standIn, std::string_view country);

// The source whose scheme `address` starts with ("open-meteo://", "open-meteo+http://", in
// letters of either case), with what follows the scheme's "://" in `*rest` and the way it is
// asked ("https://" or "http://") in `*fetchedAs`; null when it names none.
const BuiltInSource* SourceOfScheme(std::string_view address, std::string_view* rest,
                                    std::string_view* fetchedAs);

// The lines that credit the sources' data, one a line, each ending in a line end.
std::string SourceLicences();

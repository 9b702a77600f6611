// The way to the page text: by the address's scheme, one of the built-in forecast sources of
// the table (web/sources/source_table.h) with its stand-ins, or a GET of the page itself (a
// gateway, a saved page).
#pragma once

#include <ctime>

#include "web/built_in_source.h"
#include "web/page_fetcher.h"

// Why a fetch of the page text failed, as far as the caller decides on it; the message is in
// ErrorText.
struct FetchFailure {
    // True when the address itself was refused before anything was asked (a code not in the ZIP
    // code table, a WeatherUrl a source will not take): a fault of the user's entries that no
    // second try mends.
    bool refused = false;
};

// Leaves the page text for `address` in PageText, which must be allocated, with its length in
// PageLength; every request keeps to `options.limits`, and a source's answers are read as of
// `options.now`, the time of the run. When the source named failed as a
// service and a stand-in gave the forecast, FetchNote says so; otherwise it is
// empty. Returns 1, or 0 with the reason in ErrorText (every source's when all failed) and
// `*failure` (when given) telling whether the address was refused before anything was asked.
int FetchForecastPage(const char* address, const FetchOptions& options,
                      FetchFailure* failure = nullptr);

// Whether `weatherUrl` is an absolute address of a kind the program reads: a scheme (letters of
// either case) of http, https, file or a built-in source's, with or without "+http"
// (open-meteo, open-meteo+http, ...), then "://". Returns true, or false with "WeatherUrl: 'SCHEME'
// is not a kind of address Cirrovan reads (...)" or "WeatherUrl: '<its first 40 characters>' has no
// scheme" in ErrorText. An address without a scheme is refused too, though libcurl would guess
// http for it: that guess sends a mistyped "open-meteo//host/" to a host named "open-meteo".
// The list names every kind: where the table's schemes in full leave the quoted scheme too little
// room, they stand in ErrorText as "open-meteo[+http]", and in full in ErrorDetail.
bool CheckAddressKind(const char* weatherUrl);

// The same against the sources of `table`.
bool CheckAddressKind(const char* weatherUrl, SourceTable table);

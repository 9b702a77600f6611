// The way to the page text: by the address's scheme, one of the built-in forecast sources
// (open-meteo://, weather-gov://), with its fallback, or a GET of the page itself (a gateway, a
// saved page).
#pragma once

#include <ctime>

// Leaves the page text for `address` in PageText, which must be allocated, with its length in
// PageLength; a source's answers are read as of `now`. When the source named failed as a
// service and its fallback's source gave the forecast, FetchNote says so; otherwise it is
// empty. Returns 1, or 0 with the reason in ErrorText (both sources' when both failed).
int FetchForecastPage(const char* address, std::time_t now);
inline int FetchForecastPage(const char* address) {
    return FetchForecastPage(address, std::time(nullptr));
}

// The way to the page text: by the address's scheme, the built-in Open-Meteo source or a GET of
// the page itself (a gateway, a saved page).
#pragma once

// Leaves the page text for `address` in PageText, which must be allocated, with its length in
// PageLength. Returns 1, or 0 with the reason in ErrorText.
int FetchForecastPage(const char* address);

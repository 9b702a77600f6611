// The built-in forecast source on Open-Meteo: for an open-meteo:// address it finds the place's
// coordinates, asks the service for the ten-day forecast as JSON and renders the page text that
// the extractor reads, as the gateway's page would have been.
#pragma once

// Fetches the forecast that `address` names (see open_meteo_address.h) and places its page text
// at the start of PageText, which must be allocated; PageLength gets its length and a
// terminator follows. Returns 1, or 0 with the reason in ErrorText: the address, a failed step of
// the request ("<step>: <code>" as for any page), an error answer with the service's reason, a
// status other than 200, an answer over 256 KiB, or one that is no forecast.
int FetchOpenMeteoPage(const char* address);

// The answer's size limit: more is a failure, not a cut.
inline constexpr int kOpenMeteoAnswerLimit = 256 * 1024;

// The one network exchange of a conversion run: a GET of the forecast address into PageText.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/http/http.h"

// What a fetch runs under: the time of the run, which the answers of a built-in source are read
// as of (the caller reads the clock, once), the limits of each request, the country whose
// postal code table a built-in source looks the area code up in (two letters, "US" by default),
// and the unit that a built-in source asks for.
struct FetchOptions {
    std::time_t now = 0;
    platform::HttpLimits limits;
    std::string country = "US";
    // "F" or "C", either case; empty for the place's table's: Fahrenheit for the US table,
    // Celsius for any other. An address's own temperature_unit= wins over both.
    std::string units;
};

// What came back of a GET besides the body's bytes.
struct FetchedBody {
    int count = 0;            // body bytes placed (also when the read failed)
    long status = 0;          // the final response's status code (0 for a file, or no response)
    std::string contentType;  // its Content-Type as sent; empty when it had none
    // Under HttpLimits::redirectsWithinOrigin, a final response that redirects off the origin:
    // the address it names and that address's host ("other.example:8080"); else both empty.
    std::string redirect;
    std::string redirectHost;
};

// A step of a GET that failed: "<step>: <code>" (libcurl's code in lower-case hex), and the
// reason in plain words.
struct FetchStepError {
    std::string message;  // "InternetOpenUrl Error: 7"
    std::string words;    // "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect"
    int code = 0;         // libcurl's: 7
};

// Fetches `address` (used as it stands) naming `agent` as the user agent, sending `requestHeaders`
// ("Name: value" lines) besides and keeping to `limits`, and places the first bytes of the response
// body, at most `limit` of them, at the start of `buffer`; `*fetched` tells how many, and what the
// response said of itself. Returns true when the body was read, false when a step failed, with
// the step in `*failure`. A close that fails replaces the step but not the result.
bool FetchBody(const char* address, const char* agent,
               const std::vector<std::string>& requestHeaders, const platform::HttpLimits& limits,
               char* buffer, int limit, FetchedBody* fetched, FetchStepError* failure);

// Fetches `address` as the gateway's client does, keeping to `limits`, and places the first bytes
// of the response body, at most kPageLimit of them, at the start of PageText, which must be
// allocated; PageLength gets their count and a terminator follows them. The response status is not
// examined, only kept in PageStatus. Returns 1 when the body was read, 0 with the failed step's
// message in ErrorText and its reason in ErrorDetail.
int FetchPage(const char* address, const platform::HttpLimits& limits = {});

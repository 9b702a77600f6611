// What every built-in forecast source reads of its address "SCHEME://HOST/PATH?QUERY": the
// place (zip=, or latitude= and longitude=, and place=) and the unit (temperature_unit=). The
// other parameters are the source's to take or refuse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SourceParameter {
    std::string name;
    std::string value;  // as written, still percent-encoded
};

struct SourcePlace {
    std::string latitude;   // as given, or the table's with four decimals: "42.8142"
    std::string longitude;  // "-73.9396"
    std::string title;      // "Place, ST", the place= text, or "latitude, longitude"
};

struct SourceAddress {
    std::string base;  // the service's address without a query: "https://HOST/PATH"
    SourcePlace place;
    bool celsius = false;                     // temperature_unit=celsius
    std::vector<SourceParameter> parameters;  // all but zip, latitude, longitude and place
};

// Whether `address` starts with "SCHEME://" (asked over https) or "SCHEME+http://" (asked over
// plain http) for `scheme`, in letters of either case; then `*rest` gets what follows and
// `*fetchedAs` "https://" or "http://".
bool SplitSourceScheme(std::string_view address, std::string_view scheme, std::string_view* rest,
                       std::string_view* fetchedAs);

// Reads `rest`, an address after its "SCHEME://" ("HOST/PATH?QUERY"), for a service that is
// asked over `fetchedAs` ("https://"): the coordinates from latitude= and longitude= when both
// are given, else those of the zip= code from the postal code table of `country` (its two
// letters, "US" by default), which must then be the last parameter (the area code is appended to
// the address); of a parameter given twice, the last counts. Returns true, or false with the
// reason in ErrorText (a blank or another character that must be percent-encoded, no zip= at the
// end, a code not in the table, a coordinate that is no number in range, only one coordinate).
bool ReadSourceAddress(std::string_view rest, std::string_view fetchedAs, SourceAddress* address,
                       std::string_view country = "US");

// Checks the host and port of `location` ("HOST[:PORT]/PATH"), a service's address after its
// "SCHEME://", asked over `fetchedAs` ("https://"), named `which` in a message ("the address"):
// true, or false with the reason in ErrorText for one that no request can ever reach: no host, a
// user name or password (which would be sent to the service), an IPv6 address without its "]", a
// port that is no number from 1 to 65535, or what libcurl refuses as malformed.
bool CheckSourceHost(std::string_view location, std::string_view fetchedAs, const char* which);

// Whether `text` may stand in a service's address as it is: no blank, control character,
// non-ASCII byte or "#", any of which would cut the request short or make it malformed.
bool IsAddressText(std::string_view text);

// `value` with its %XX sequences decoded, and "+" a blank when `plusIsBlank` (a text, as opposed
// to an address, where "+" stands for itself).
std::string DecodePercent(std::string_view value, bool plusIsBlank);

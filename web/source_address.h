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
    // The IANA name of its time zone ("America/New_York"): its table entry's, or with
    // coordinates PlaceZone's (the nearest table entry's, or in a country without a table that
    // of the country's zone nearest them).
    std::string zone;
};

// What the address asks that is the program's, not the service's: the place and the unit. It
// travels to every source of the chain alike, each asking in its own words.
struct SourceQuery {
    SourcePlace place;
    bool celsius = false;  // by temperature_unit=, the run's unit, or the place's table
};

struct SourceAddress {
    std::string base;  // the service's address without a query: "https://HOST/PATH"
    SourceQuery query;
    // The service's own: all but zip, latitude, longitude, place and fallback (temperature_unit
    // among them, for the source to pass on or refuse).
    std::vector<SourceParameter> parameters;
    bool standInsGiven = false;         // fallback= was given
    std::vector<std::string> standIns;  // its addresses, decoded; none for fallback=none
};

// Why an address was not taken, besides the message in ErrorText.
struct AddressCheck {
    // True when the address is at fault (exit status 2); false when it could not be judged
    // (libcurl could not be loaded: "InternetOpen Error: 2", as every download then fails).
    bool addressAtFault = true;
};

// What separates the addresses of fallback= (each percent-encoded, so that a "," of its own is
// "%2C").
inline constexpr char kStandInSeparator = ',';

// Whether `address` starts with "SCHEME://" (asked over https) or "SCHEME+http://" (asked over
// plain http) for `scheme`, in letters of either case; then `*rest` gets what follows and
// `*fetchedAs` "https://" or "http://".
bool SplitSourceScheme(std::string_view address, std::string_view scheme, std::string_view* rest,
                       std::string_view* fetchedAs);

// Reads `rest`, an address after its "SCHEME://" ("HOST/PATH?QUERY"), for a service that is
// asked over `fetchedAs` ("https://"): the coordinates from latitude= and longitude= when both
// are given, else those of the zip= code from the postal code table of `country` (its two
// letters), which must then be the last parameter (the area code is appended to the address);
// the unit from temperature_unit= (celsius or fahrenheit), else from `units` ("F" or "C", either
// case), else from the place's table: Fahrenheit for the US table's code, or for coordinates
// whose nearest entry of any table is the US table's (its military post offices abroad aside),
// and Celsius for any other;
// the stand-ins from fallback=; of a parameter given twice, the last counts. libcurl, which reads
// the host, is `libcurl` (empty: the build's). Returns true, or false with the reason in
// ErrorText (a blank or another character that must be percent-encoded, no zip= at the end, a
// code of a country without a table, a code not in the table, a coordinate that is no number in
// range, only one coordinate, a host that no request can reach).
bool ReadSourceAddress(std::string_view rest, std::string_view fetchedAs,
                       const std::string& libcurl, std::string_view country, std::string_view units,
                       SourceAddress* address, AddressCheck* check);

// Checks the host and port of `location` ("HOST[:PORT]/PATH"), a service's address after its
// "SCHEME://", asked over `fetchedAs` ("https://"), named `which` in a message ("the address"):
// true, or false with the reason in ErrorText for one that no request can ever reach: no host, a
// user name or password (which would be sent to the service), an IPv6 address without its "]", a
// port that is no number from 1 to 65535, or what libcurl refuses as malformed.
bool CheckSourceHost(std::string_view location, std::string_view fetchedAs, const char* which,
                     const std::string& libcurl, AddressCheck* check);

// Whether `text` may stand in a service's address as it is: no blank, control character,
// non-ASCII byte or "#", any of which would cut the request short or make it malformed.
bool IsAddressText(std::string_view text);

// `value` with its %XX sequences decoded, and "+" a blank when `plusIsBlank` (a text, as opposed
// to an address, where "+" stands for itself).
std::string DecodePercent(std::string_view value, bool plusIsBlank);

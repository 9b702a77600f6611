// The postal code tables: for each country whose codes have five digits, each code's place,
// region, coordinates and time zone, compiled into the program as read-only data that the loader
// need not touch (no pointers, so no relocations at start-up).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct PostalCode {
    std::int32_t code;         // 0 to 99999; 2462 is "02462", Sweden's "113 51" is 11351
    std::int32_t latitudeE4;   // degrees north, in 1/10000 degree
    std::int32_t longitudeE4;  // degrees east, in 1/10000 degree
    std::uint32_t placeAt;     // where place() starts in the block of names
    std::uint32_t regionAt;    // where region() starts
    std::uint16_t zoneAt;      // which of the zone names zone() is

    // The place's name: "Newton Lower Falls", "München".
    const char* place() const;
    // The part of its country that its title names: "MA" (the US state's USPS letters),
    // "Bayern", "RM"; empty where the table has none.
    const char* region() const;
    // The IANA name of the time zone the place lies in: "America/New_York", "Europe/Berlin".
    const char* zone() const;
};

// The countries that have a table, as their ISO 3166 letters in alphabetical order, separated by
// ", ": "CR, CZ, ..., VA".
std::string PostalCountryList();

// The table of `country` (two letters, either case; the letters of a part of a country whose
// codes are that country's post's name its table: a US territory's the US's, GP or NC France's,
// AX Finland's), sorted by code, each code once; an empty span for a country without one.
// `*known` (when given) says whether the country has a table.
std::span<const PostalCode> PostalCodeTable(std::string_view country, bool* known = nullptr);

// The table's country for `country`: its two letters in capitals, "US" for a US territory's,
// "FR" for GP's; empty when no table is the country's.
std::string PostalTableCountry(std::string_view country);

// The entry of `code` in the table of `country`, or null when that has none. A binary search.
const PostalCode* FindPostalCode(std::string_view country, std::int32_t code);

// The entry of any table whose coordinates lie nearest `latitudeE4`, `longitudeE4` (1/10000
// degree), by the distance on the ground; null only when there are no tables. A search of every
// entry, for a place given by its coordinates.
const PostalCode* NearestPostalCode(std::int32_t latitudeE4, std::int32_t longitudeE4);

// Whether `letters` (either case) are those of a country of ISO 3166: "GR", "de"; not "XX".
bool IsCountryLetters(std::string_view letters);

// The IANA name of the time zone of a place at `latitudeE4`, `longitudeE4` (1/10000 degree) in
// `country`: that of the nearest entry of any table (NearestPostalCode), wherever it lies; for a
// country without a table, that of the country's zone (tzdata's zone.tab) whose main place lies
// nearest, and the nearest entry's only where the country has no zone of its own (BV). Empty
// when there is none.
const char* PlaceZone(std::string_view country, std::int32_t latitudeE4, std::int32_t longitudeE4);

// The memo's title for `entry` of the table of `country`: the place and its region as people
// there write them ("Schenectady, NY", "München, Bayern", "Roma (RM)", "Gerger/Adiyaman",
// "서울특별시 종로구"); the place alone where the region is none or the place's own name.
std::string PostalTitle(std::string_view country, const PostalCode& entry);

// The title of `entry` in Latin letters as people there write them, where the table gives its
// names so beside their own script (Ukraine's in the national romanisation, Korea's in the
// Revised Romanization, in the order of Korea's English addresses): "Kyiv",
// "Lviv, Lvivska obl.", "Jongno-gu, Seoul"; PostalTitle's where it gives none.
std::string PostalLatinTitle(std::string_view country, const PostalCode& entry);

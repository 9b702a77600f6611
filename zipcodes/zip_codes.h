// The US ZIP code table: each code's place, state and coordinates, compiled into the program.
#pragma once

#include <cstdint>
#include <span>

struct ZipCode {
    std::int32_t code;         // 0 to 99999; 2462 is "02462"
    std::int32_t latitudeE4;   // degrees north, in 1/10000 degree
    std::int32_t longitudeE4;  // degrees east, in 1/10000 degree
    const char* place;         // "Newton Lower Falls"
    const char* state;         // "MA"; empty for a few military post offices
};

// The table, sorted by code, each code once.
std::span<const ZipCode> ZipCodeTable();

// The entry of `code`, or null when the table has none. A binary search.
const ZipCode* FindZipCode(std::int32_t code);

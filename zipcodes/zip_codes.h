// The US ZIP code table: each code's place, state and coordinates, compiled into the program as
// read-only data that the loader need not touch (no pointers, so no relocations at start-up).
#pragma once

#include <cstdint>
#include <span>

struct ZipCode {
    std::int32_t code;         // 0 to 99999; 2462 is "02462"
    std::int32_t latitudeE4;   // degrees north, in 1/10000 degree
    std::int32_t longitudeE4;  // degrees east, in 1/10000 degree
    std::uint32_t placeAt;     // where place() starts in the table's block of names
    char state[3];             // "MA"; empty for a few military post offices

    // The place's name: "Newton Lower Falls".
    const char* place() const;
};

// The table, sorted by code, each code once.
std::span<const ZipCode> ZipCodeTable();

// The entry of `code`, or null when the table has none. A binary search.
const ZipCode* FindZipCode(std::int32_t code);

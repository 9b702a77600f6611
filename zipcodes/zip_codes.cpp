#include "zipcodes/zip_codes.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// One row of tzdata's zone.tab: a country's zone, at the point of the zone's main place.
struct CountryZone {
    char letters[3];
    std::int32_t latitudeE4;
    std::int32_t longitudeE4;
    std::uint16_t zoneAt;
};

#include "zipcodes/postal_names.inc"

// How a country writes a place and its region.
enum class TitleStyle : unsigned char {
    kComma,        // "München, Bayern"
    kParentheses,  // "Roma (RM)"
    kSlash,        // "Gerger/Adiyaman"
    kRegionFirst,  // "전라북도 군산시": the larger part first
};

// A table, named by its country: a span of it is made by code (a switch of constant addresses)
// rather than kept in an array of pointers, which the loader would relocate.
struct Country {
    char letters[3];
    TitleStyle style;
};

// A file whose codes join a country's table (a US territory's the US's): its letters name that
// table.
struct Joined {
    char letters[3];
    char table[3];
};

constexpr int Key(char a, char b) { return a << 8 | b; }

// The tables, kCountries, kJoined and TableOf(Key(...)), from the list of countries.
#include "zipcodes/postal_countries.inc"

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The country's row, or null; that of a file joining a table is the table's country's (a US
// territory's the US's).
const Country* CountryOf(std::string_view letters) {
    if (letters.size() != 2) return nullptr;
    const char name[3] = {Upper(letters[0]), Upper(letters[1]), '\0'};
    for (const Joined& joined : kJoined) {
        if (std::string_view(joined.letters) == name) return CountryOf(joined.table);
    }
    for (const Country& country : kCountries) {
        if (std::string_view(country.letters) == name) return &country;
    }
    return nullptr;
}

const char* NameAt(std::uint32_t at) {
    // Every offset lies within the block; the guard keeps a damaged entry from reading past it.
    return at < sizeof kPostalNames ? kPostalNames + at : "";
}

const char* ZoneAt(std::uint16_t at) {
    return at < std::size(kZoneNameAt) ? kZoneNames + kZoneNameAt[at] : "";
}

// A name's Latin spelling stands right after it in the block, marked by this byte; a name
// without one is followed by the next name, which never starts with it.
constexpr char kLatinMark = '\x01';

// The Latin spelling of the name at `at`, or null where it has none.
const char* LatinAt(std::uint32_t at) {
    if (at >= sizeof kPostalNames) return nullptr;
    const char* next = kPostalNames + at + std::char_traits<char>::length(kPostalNames + at) + 1;
    return next < kPostalNames + sizeof kPostalNames && *next == kLatinMark ? next + 1 : nullptr;
}

// `place` and `region` joined as the country writes them; in Latin letters, the larger part of
// a region-first country goes last, after a comma, as its English addresses write it.
std::string Joined(const Country* country, const std::string& place, const std::string& region,
                   bool latin) {
    if (country == nullptr || region.empty() || region == place) return place;
    switch (country->style) {
        case TitleStyle::kComma:
            return place + ", " + region;
        case TitleStyle::kParentheses:
            return place + " (" + region + ")";
        case TitleStyle::kSlash:
            return place + "/" + region;
        case TitleStyle::kRegionFirst:
            return latin ? place + ", " + region : region + " " + place;
    }
    return place;
}

// The title of `entry` in Latin letters, or false where neither of its names has them.
bool LatinTitle(const Country* country, const PostalCode& entry, std::string* title) {
    const char* place = LatinAt(entry.placeAt);
    const char* region = LatinAt(entry.regionAt);
    if (place == nullptr && region == nullptr) return false;
    *title = Joined(country, place != nullptr ? place : entry.place(),
                    region != nullptr ? region : entry.region(), true);
    return true;
}

}  // namespace

const char* PostalCode::place() const { return NameAt(placeAt); }

const char* PostalCode::region() const { return NameAt(regionAt); }

const char* PostalCode::zone() const { return ZoneAt(zoneAt); }

std::string PostalCountryList() {
    std::string list;
    for (const Country& country : kCountries) {
        list += (list.empty() ? "" : ", ") + std::string(country.letters);
    }
    return list;
}

std::span<const PostalCode> PostalCodeTable(std::string_view country, bool* known) {
    const Country* found = CountryOf(country);
    if (known != nullptr) *known = found != nullptr;
    return found == nullptr ? std::span<const PostalCode>()
                            : TableOf(Key(found->letters[0], found->letters[1]));
}

std::string PostalTableCountry(std::string_view country) {
    const Country* found = CountryOf(country);
    return found == nullptr ? std::string() : std::string(found->letters);
}

const PostalCode* FindPostalCode(std::string_view country, std::int32_t code) {
    std::span<const PostalCode> table = PostalCodeTable(country);
    auto found = std::lower_bound(
        table.begin(), table.end(), code,
        [](const PostalCode& entry, std::int32_t wanted) { return entry.code < wanted; });
    return found != table.end() && found->code == code ? &*found : nullptr;
}

std::string PostalTitle(std::string_view country, const PostalCode& entry) {
    return Joined(CountryOf(country), entry.place(), entry.region(), false);
}

std::string PostalLatinTitle(std::string_view country, const PostalCode& entry) {
    std::string title;
    return LatinTitle(CountryOf(country), entry, &title) ? title : PostalTitle(country, entry);
}

namespace {

// The cosine of `degrees` from -90 to 90, to within 1e-7: a series, so that the program needs no
// libm for it.
double CosineOfLatitude(double degrees) {
    const double x = degrees * 3.14159265358979323846 / 180;
    const double x2 = x * x;
    return 1 -
           x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56 * (1 - x2 / 90 * (1 - x2 / 132)))));
}

// The square of the distance from one point to another on a plane that the latitude scales east
// to west (longitudes wrapped across the date line): near places are all that counts, and it
// orders them as the sphere does.
double SquareDistance(std::int32_t latitudeE4, std::int32_t longitudeE4, std::int32_t toLatitudeE4,
                      std::int32_t toLongitudeE4) {
    const double north = (toLatitudeE4 - latitudeE4) / 1e4;
    double east = (toLongitudeE4 - longitudeE4) / 1e4;
    if (east > 180) east -= 360;
    if (east < -180) east += 360;
    east *= CosineOfLatitude((toLatitudeE4 + latitudeE4) / 2e4);
    return north * north + east * east;
}

}  // namespace

const PostalCode* NearestPostalCode(std::int32_t latitudeE4, std::int32_t longitudeE4) {
    const PostalCode* nearest = nullptr;
    double best = 0;
    for (const Country& country : kCountries) {
        for (const PostalCode& entry : TableOf(Key(country.letters[0], country.letters[1]))) {
            const double square =
                SquareDistance(latitudeE4, longitudeE4, entry.latitudeE4, entry.longitudeE4);
            if (nearest == nullptr || square < best) {
                nearest = &entry;
                best = square;
            }
        }
    }
    return nearest;
}

bool IsCountryLetters(std::string_view letters) {
    if (letters.size() != 2) return false;
    const char a = Upper(letters[0]), b = Upper(letters[1]);
    for (std::size_t at = 0; at + 1 < sizeof kCountryLetters; at += 2) {
        if (kCountryLetters[at] == a && kCountryLetters[at + 1] == b) return true;
    }
    return false;
}

const char* PlaceZone(std::string_view country, std::int32_t latitudeE4, std::int32_t longitudeE4) {
    // In a country without a table the nearest entry may be a neighbour's across a border of
    // zones (Istanbul's for Rhodes): the country's own zones are asked instead.
    const CountryZone* closest = nullptr;
    if (CountryOf(country) == nullptr && country.size() == 2) {
        const char name[3] = {Upper(country[0]), Upper(country[1]), '\0'};
        double best = 0;
        for (const CountryZone& zone : kCountryZones) {
            if (std::string_view(zone.letters) != name) continue;
            const double square =
                SquareDistance(latitudeE4, longitudeE4, zone.latitudeE4, zone.longitudeE4);
            if (closest == nullptr || square < best) {
                closest = &zone;
                best = square;
            }
        }
    }
    if (closest != nullptr) return ZoneAt(closest->zoneAt);
    const PostalCode* nearest = NearestPostalCode(latitudeE4, longitudeE4);
    return nearest != nullptr ? nearest->zone() : "";
}

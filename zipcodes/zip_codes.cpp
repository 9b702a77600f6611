#include "zipcodes/zip_codes.h"


#include <algorithm>
#include <iterator>

namespace {

#include "zipcodes/postal_names.inc"
#include "zipcodes/postal_US.inc"
#include "zipcodes/postal_CR.inc"
#include "zipcodes/postal_CZ.inc"
#include "zipcodes/postal_DE.inc"
#include "zipcodes/postal_DO.inc"
#include "zipcodes/postal_DZ.inc"
#include "zipcodes/postal_EE.inc"
#include "zipcodes/postal_ES.inc"
#include "zipcodes/postal_FI.inc"
#include "zipcodes/postal_GT.inc"
#include "zipcodes/postal_HR.inc"
#include "zipcodes/postal_IT.inc"
#include "zipcodes/postal_KR.inc"
#include "zipcodes/postal_LK.inc"
#include "zipcodes/postal_LT.inc"
#include "zipcodes/postal_MA.inc"
#include "zipcodes/postal_MC.inc"
#include "zipcodes/postal_MY.inc"
#include "zipcodes/postal_PK.inc"
#include "zipcodes/postal_SE.inc"
#include "zipcodes/postal_SK.inc"
#include "zipcodes/postal_SM.inc"
#include "zipcodes/postal_TH.inc"
#include "zipcodes/postal_TR.inc"
#include "zipcodes/postal_UA.inc"
#include "zipcodes/postal_UY.inc"
#include "zipcodes/postal_VA.inc"
#include "zipcodes/postal_FR.inc"
#include "zipcodes/postal_HN.inc"
#include "zipcodes/postal_ID.inc"
#include "zipcodes/postal_KE.inc"
#include "zipcodes/postal_MX.inc"
#include "zipcodes/postal_PA.inc"
#include "zipcodes/postal_PE.inc"
#include "zipcodes/postal_RS.inc"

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

// In alphabetical order. The parts below name the table of their country, which holds their codes.
constexpr Country kCountries[] = {
    {"CR", TitleStyle::kComma},       {"CZ", TitleStyle::kComma},
    {"DE", TitleStyle::kComma},       {"DO", TitleStyle::kComma},
    {"DZ", TitleStyle::kComma},       {"EE", TitleStyle::kComma},
    {"ES", TitleStyle::kParentheses}, {"FI", TitleStyle::kComma},
    {"FR", TitleStyle::kParentheses}, {"GT", TitleStyle::kComma},
    {"HN", TitleStyle::kComma},       {"HR", TitleStyle::kComma},
    {"ID", TitleStyle::kComma},       {"IT", TitleStyle::kParentheses},
    {"KE", TitleStyle::kComma},       {"KR", TitleStyle::kRegionFirst},
    {"LK", TitleStyle::kComma},       {"LT", TitleStyle::kComma},
    {"MA", TitleStyle::kComma},       {"MC", TitleStyle::kComma},
    {"MX", TitleStyle::kComma},       {"MY", TitleStyle::kComma},
    {"PA", TitleStyle::kComma},       {"PE", TitleStyle::kComma},
    {"PK", TitleStyle::kComma},       {"RS", TitleStyle::kComma},
    {"SE", TitleStyle::kComma},       {"SK", TitleStyle::kComma},
    {"SM", TitleStyle::kComma},       {"TH", TitleStyle::kComma},
    {"TR", TitleStyle::kSlash},       {"UA", TitleStyle::kComma},
    {"US", TitleStyle::kComma},       {"UY", TitleStyle::kComma},
    {"VA", TitleStyle::kComma},
};
// The parts of a country with letters of their own whose codes are that country's post's: the US
// territories, France's overseas departments and territories, Åland.
struct Part {
    char letters[3];
    char country[3];
};
constexpr Part kParts[] = {
    {"AS", "US"}, {"FM", "US"}, {"GU", "US"}, {"MH", "US"}, {"MP", "US"}, {"PR", "US"},
    {"PW", "US"}, {"VI", "US"}, {"GF", "FR"}, {"GP", "FR"}, {"MQ", "FR"}, {"NC", "FR"},
    {"PF", "FR"}, {"PM", "FR"}, {"RE", "FR"}, {"WF", "FR"}, {"YT", "FR"}, {"AX", "FI"},
};

constexpr int Key(char a, char b) { return a << 8 | b; }

std::span<const PostalCode> TableOf(int key) {
    switch (key) {
        case Key('C', 'R'): return kPostalCR;
        case Key('C', 'Z'): return kPostalCZ;
        case Key('D', 'E'): return kPostalDE;
        case Key('D', 'O'): return kPostalDO;
        case Key('D', 'Z'): return kPostalDZ;
        case Key('E', 'E'): return kPostalEE;
        case Key('E', 'S'): return kPostalES;
        case Key('F', 'I'): return kPostalFI;
        case Key('G', 'T'): return kPostalGT;
        case Key('H', 'R'): return kPostalHR;
        case Key('I', 'T'): return kPostalIT;
        case Key('K', 'R'): return kPostalKR;
        case Key('L', 'K'): return kPostalLK;
        case Key('L', 'T'): return kPostalLT;
        case Key('M', 'A'): return kPostalMA;
        case Key('M', 'C'): return kPostalMC;
        case Key('M', 'Y'): return kPostalMY;
        case Key('P', 'K'): return kPostalPK;
        case Key('S', 'E'): return kPostalSE;
        case Key('S', 'K'): return kPostalSK;
        case Key('S', 'M'): return kPostalSM;
        case Key('T', 'H'): return kPostalTH;
        case Key('T', 'R'): return kPostalTR;
        case Key('U', 'A'): return kPostalUA;
        case Key('U', 'S'): return kPostalUS;
        case Key('U', 'Y'): return kPostalUY;
        case Key('V', 'A'): return kPostalVA;
        case Key('F', 'R'): return kPostalFR;
        case Key('H', 'N'): return kPostalHN;
        case Key('I', 'D'): return kPostalID;
        case Key('K', 'E'): return kPostalKE;
        case Key('M', 'X'): return kPostalMX;
        case Key('P', 'A'): return kPostalPA;
        case Key('P', 'E'): return kPostalPE;
        case Key('R', 'S'): return kPostalRS;
        default: return {};
    }
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The country's row, or null; a part's is its country's.
const Country* CountryOf(std::string_view letters) {
    if (letters.size() != 2) return nullptr;
    const char name[3] = {Upper(letters[0]), Upper(letters[1]), '\0'};
    for (const Part& part : kParts) {
        if (std::string_view(part.letters) == name) return CountryOf(part.country);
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

}  // namespace

const char* PostalCode::place() const { return NameAt(placeAt); }

const char* PostalCode::region() const { return NameAt(regionAt); }

const char* PostalCode::zone() const {
    return zoneAt < std::size(kZoneNameAt) ? kZoneNames + kZoneNameAt[zoneAt] : "";
}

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
    const Country* found = CountryOf(country);
    std::string place = entry.place();
    std::string region = entry.region();
    if (found == nullptr || region.empty() || region == place) return place;
    switch (found->style) {
        case TitleStyle::kComma: return place + ", " + region;
        case TitleStyle::kParentheses: return place + " (" + region + ")";
        case TitleStyle::kSlash: return place + "/" + region;
        case TitleStyle::kRegionFirst: return region + " " + place;
    }
    return place;
}

namespace {

// The cosine of `degrees` from -90 to 90, to within 1e-7: a series, so that the program needs no
// libm for it.
double CosineOfLatitude(double degrees) {
    const double x = degrees * 3.14159265358979323846 / 180;
    const double x2 = x * x;
    return 1 - x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56 * (1 - x2 / 90 * (1 - x2 / 132)))));
}

}  // namespace

const PostalCode* NearestPostalCode(std::int32_t latitudeE4, std::int32_t longitudeE4) {
    // Near places are all that counts: the distance on a plane that the latitude scales east to
    // west (longitudes wrapped across the date line) orders them as the sphere does.
    const PostalCode* nearest = nullptr;
    double best = 0;
    for (const Country& country : kCountries) {
        for (const PostalCode& entry : TableOf(Key(country.letters[0], country.letters[1]))) {
            const double north = (entry.latitudeE4 - latitudeE4) / 1e4;
            double east = (entry.longitudeE4 - longitudeE4) / 1e4;
            if (east > 180) east -= 360;
            if (east < -180) east += 360;
            east *= CosineOfLatitude((entry.latitudeE4 + latitudeE4) / 2e4);
            const double square = north * north + east * east;
            if (nearest == nullptr || square < best) {
                nearest = &entry;
                best = square;
            }
        }
    }
    return nearest;
}

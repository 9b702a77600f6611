#include "web/source_address.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>

#include "buffers/shared_buffers.h"
#include "platform/http/http_address.h"
#include "platform/text/charsets.h"
#include "platform/text/text.h"
#include "zipcodes/zip_codes.h"

namespace {

constexpr char kNoStandIn[] = "none";

// Splits at '&' and keeps the order, which ReadSourceAddress needs to see whether zip= comes last.
// Names and values stay percent-encoded.
std::vector<SourceParameter> SplitQuery(std::string_view query) {
    std::vector<SourceParameter> parameters;
    while (!query.empty()) {
        std::string_view item = query.substr(0, query.find('&'));
        // The extra one drops the '&'; std::min keeps the last item, which has none after it, from
        // running past the end.
        query.remove_prefix(std::min(query.size(), item.size() + 1));
        if (item.empty()) continue;
        std::string_view::size_type equals = item.find('=');
        if (equals == std::string_view::npos) {
            parameters.push_back({std::string(item), {}});
        } else {
            // Only the first '=' divides, so "a=b=c" has the name "a" and the value "b=c".
            parameters.push_back(
                {std::string(item.substr(0, equals)), std::string(item.substr(equals + 1))});
        }
    }
    return parameters;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A query value as a text of the page and the window: decoded, and what would break the page's
// lines or reorder what is shown made blanks (platform::ShownText); no blanks at either end.
std::string DecodeText(std::string_view value) {
    // Decoding comes first, so that ShownText also sees the control characters that were
    // percent-encoded.
    std::string text = platform::ShownText(DecodePercent(value, true));
    std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether `text` is a plain decimal number from -limit to limit ("42.81", "-73.9").
bool IsCoordinate(const std::string& text, double limit) {
    if (text.empty() || text.size() > 20) return false;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A '-' passes only at the front and only the first '.' passes, so exponents, "nan" and a
        // leading '+' are refused before strtod sees the text.
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (!(c == '-' && i == 0) && !(c == '.' && text.find('.') == i)) {
            return false;
        }
    }
    // The digit count refuses "-" and ".", which pass the loop.
    return digits > 0 && std::fabs(std::strtod(text.c_str(), nullptr)) <= limit;
}

// The table whose places are given in Fahrenheit; every other table's are in Celsius.
constexpr char kFahrenheitTable[] = "US";

// Whether `entry`, the entry nearest a place's coordinates, puts the place in the Fahrenheit
// table's country: one of that table's, but for the military post offices that it holds abroad
// (APO AE, FPO AA: the entries without a state), whose places lie in other countries.
bool IsInFahrenheitCountry(const PostalCode& entry) {
    std::span<const PostalCode> table = PostalCodeTable(kFahrenheitTable);
    std::less<const PostalCode*> before;
    if (table.empty() || before(&entry, table.data()) ||
        !before(&entry, table.data() + table.size())) {
        return false;
    }
    return entry.region()[0] != '\0';
}

std::string FormatE4(std::int32_t value) {
    char text[16];
    // The sign is written apart because the division loses it for small values: -5000 gives 0
    // before the point, yet must read "-0.5000". Likewise -739000 gives "-73.9000".
    std::snprintf(text, sizeof text, "%s%d.%04d", value < 0 ? "-" : "", std::abs(value) / 10000,
                  std::abs(value) % 10000);
    return text;
}

}  // namespace

// Whether `text` may stand in the service's address as it is: no blank, control character,
// non-ASCII byte or "#", any of which would cut the request short or make it malformed.
bool IsAddressText(std::string_view text) {
    for (char c : text) {
        // The cast matters where char is signed: a non-ASCII byte would be negative there and
        // never reach 0x80.
        if (platform::IsAsciiControl(c) || c == ' ' || c == '#' ||
            static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool CheckSourceHost(std::string_view location, std::string_view fetchedAs, const char* which,
                     const std::string& libcurl, AddressCheck* check) {
    check->addressAtFault = true;
    const std::string address = std::string(fetchedAs) + std::string(location);
    platform::HttpAddress read;
    platform::HttpAddressError why;
    bool taken = platform::ReadHttpAddress(address, libcurl, &read, &why);
    if (!taken && why.fault == platform::HttpAddressError::kNoLibrary) {
        // Nothing can be judged, nor asked: the download fails as every download then does.
        check->addressAtFault = false;
        FormatErrorText("InternetOpen Error: 2");
        FormatErrorDetail("%s", why.words.c_str());
        return false;
    }
    // A port is a number from 1 to 65535: libcurl takes an empty one, and 0.
    const bool portInRange =
        !taken || read.givenPort.empty() ? true : read.port >= 1 && read.port <= 65535;
    std::string_view authority = location.substr(0, location.find('/'));
    const bool emptyPort = taken && read.givenPort.empty() && authority.ends_with(':');
    if ((taken && read.userInfo) ||
        (!taken && why.fault == platform::HttpAddressError::kUserInfo)) {
        FormatErrorText(
            "WeatherUrl: %s gives a user name or password, which a built-in source does not send",
            which);
    } else if (!taken && why.fault == platform::HttpAddressError::kBadIpv6) {
        FormatErrorText("WeatherUrl: %s has an IPv6 address without its closing ']'", which);
    } else if (!taken && why.fault == platform::HttpAddressError::kNoHost) {
        FormatErrorText("WeatherUrl: %s names no host", which);
    } else if ((!taken && why.fault == platform::HttpAddressError::kBadPort) || !portInRange ||
               emptyPort) {
        FormatErrorText("WeatherUrl: the port of %s is no number from 1 to 65535", which);
    } else if (!taken) {
        FormatErrorText("WeatherUrl: %s is malformed (%s)", which, why.words.c_str());
    } else {
        return true;
    }
    return false;
}

// Matches the scheme and one of the two separators, and sets the outputs only on a match. `*rest`
// is a view into `address`, so the text behind it must outlive its use.
bool SplitSourceScheme(std::string_view address, std::string_view scheme, std::string_view* rest,
                       std::string_view* fetchedAs) {
    // A scheme's letters are of either case.
    if (address.size() < scheme.size() ||
        !platform::EqualsIgnoringAsciiCase(address.substr(0, scheme.size()), scheme)) {
        return false;
    }
    std::string_view after = address.substr(scheme.size());
    // The separator must follow the scheme at once, so a longer name that merely begins with
    // `scheme` does not match.
    for (std::string_view way : {std::string_view("://"), std::string_view("+http://")}) {
        if (after.size() >= way.size() &&
            platform::EqualsIgnoringAsciiCase(after.substr(0, way.size()), way)) {
            *rest = after.substr(way.size());
            *fetchedAs = way == "://" ? "https://" : "http://";
            return true;
        }
    }
    return false;
}

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". A '%' without two hex digits
// after it, as in "100%", stays as it is.
std::string DecodePercent(std::string_view value, bool plusIsBlank) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '+' && plusIsBlank) {
            c = ' ';
        } else if (c == '%' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 &&
                   HexDigit(value[i + 2]) >= 0) {
            c = static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            i += 2;
        }
        text += c;
    }
    return text;
}

bool ReadSourceAddress(std::string_view rest, std::string_view fetchedAs,
                       const std::string& libcurl, std::string_view country, std::string_view units,
                       SourceAddress* address, AddressCheck* check) {
    check->addressAtFault = true;
    std::string_view::size_type question = rest.find('?');
    std::string_view location = rest.substr(0, question);
    std::vector<SourceParameter> given = SplitQuery(
        question == std::string_view::npos ? std::string_view() : rest.substr(question + 1));
    if (!IsAddressText(location)) {
        FormatErrorText(
            "WeatherUrl: the address holds a blank, '#' or another character that must be "
            "percent-encoded");
        return false;
    }
    if (!CheckSourceHost(location, fetchedAs, "the address", libcurl, check)) return false;

    const std::string* zip = nullptr;
    const std::string* latitude = nullptr;
    const std::string* longitude = nullptr;
    const std::string* place = nullptr;
    const std::string* fallback = nullptr;
    const std::string* unit = nullptr;
    address->parameters.clear();
    for (const SourceParameter& parameter : given) {
        if (parameter.name == "zip") {
            zip = &parameter.value;
        } else if (parameter.name == "latitude") {
            latitude = &parameter.value;
        } else if (parameter.name == "longitude") {
            longitude = &parameter.value;
        } else if (parameter.name == "place") {
            place = &parameter.value;
        } else if (parameter.name == "fallback") {
            fallback = &parameter.value;
        } else if (!IsAddressText(parameter.name) || !IsAddressText(parameter.value)) {
            FormatErrorText(
                "WeatherUrl: the parameter %s holds a blank, '#' or another character that must "
                "be percent-encoded",
                platform::ShownText(parameter.name).c_str());
            return false;
        } else {
            if (parameter.name == "temperature_unit") unit = &parameter.value;
            address->parameters.push_back(parameter);
        }
    }

    address->standInsGiven = fallback != nullptr;
    address->standIns.clear();
    if (fallback != nullptr && *fallback != kNoStandIn) {
        std::string_view list = *fallback;
        while (true) {
            std::string_view one = list.substr(0, list.find(kStandInSeparator));
            address->standIns.push_back(DecodePercent(one, false));
            if (one.size() == list.size()) break;
            list.remove_prefix(one.size() + 1);
        }
    }

    SourcePlace& found = address->query.place;
    std::string table;  // the place's table: its country's two letters
    if (latitude != nullptr || longitude != nullptr) {
        if (latitude == nullptr || longitude == nullptr) {
            FormatErrorText(
                "WeatherUrl gives %s= without %s=", latitude != nullptr ? "latitude" : "longitude",
                latitude != nullptr ? "longitude" : "latitude");
            return false;
        }
        if (!IsCoordinate(*latitude, 90) || !IsCoordinate(*longitude, 180)) {
            FormatErrorText(
                "WeatherUrl: latitude= must be a number from -90 to 90 and longitude= one from "
                "-180 to 180");
            return false;
        }
        found.latitude = *latitude;
        found.longitude = *longitude;
        found.title = found.latitude + ", " + found.longitude;
        const auto latitudeE4 = static_cast<std::int32_t>(
            platform::RoundHalfAway(std::strtod(latitude->c_str(), nullptr) * 1e4));
        const auto longitudeE4 = static_cast<std::int32_t>(
            platform::RoundHalfAway(std::strtod(longitude->c_str(), nullptr) * 1e4));
        found.zone = PlaceZone(country, latitudeE4, longitudeE4);
        // A place of a country without a table is in Celsius wherever it lies; else the unit is
        // that of the table whose entry lies nearest.
        if (!PostalTableCountry(country).empty()) {
            const PostalCode* nearest = NearestPostalCode(latitudeE4, longitudeE4);
            if (nearest != nullptr && IsInFahrenheitCountry(*nearest)) table = kFahrenheitTable;
        }
    } else {
        // The Download command appends the area code to the address: anywhere but after a zip=
        // at its end, the code would land in another parameter and the zip= be empty.
        if (given.empty() || given.back().name != "zip") {
            FormatErrorText(
                "WeatherUrl: the address must end in zip= (the area code is appended to it)");
            return false;
        }
        const std::string& code = *zip;
        if (PostalTableCountry(country).empty()) {
            std::string letters(country);  // as ISO 3166 writes them, whatever the file's case
            for (char& c : letters) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            FormatErrorText(
                "Area code %s: Cirrovan has no postal code table of %s; give latitude= and "
                "longitude= in WeatherUrl",
                platform::ShownText(code).c_str(), platform::ShownText(letters).c_str());
            return false;
        }
        const PostalCode* entry = nullptr;
        if (code.size() == 5 && platform::IsAsciiDigits(code)) {
            entry = FindPostalCode(country, std::atoi(code.c_str()));
        }
        if (entry == nullptr && PostalTableCountry(country) == "US") {
            FormatErrorText(
                "Area code %s is not in the ZIP code table; give latitude= and longitude= in "
                "WeatherUrl",
                platform::ShownText(code).c_str());
            // Most likely a code of another country, with Country left at the US.
            if (platform::EqualsIgnoringAsciiCase(country, "US")) {
                FormatErrorDetail(
                    "The area code is looked up as a US ZIP code: for another country's postal "
                    "codes, set Country= in the settings file (such as Country=DE), or give "
                    "cirrovan-cli --country");
            }
            return false;
        }
        if (entry == nullptr) {
            FormatErrorText(
                "Area code %s is not in the postal code table of %s; give latitude= and "
                "longitude= in WeatherUrl",
                platform::ShownText(code).c_str(), PostalTableCountry(country).c_str());
            return false;
        }
        found.latitude = FormatE4(entry->latitudeE4);
        found.longitude = FormatE4(entry->longitudeE4);
        found.title = PostalTitle(country, *entry);
        const std::string latin = PostalLatinTitle(country, *entry);
        if (latin != found.title && latin.size() < sizeof LatinTitle) {
            std::snprintf(LatinTitle, sizeof LatinTitle, "%s", latin.c_str());
        }
        found.zone = entry->zone();
        table = PostalTableCountry(country);
    }
    // The address's own unit wins; then the run's; then the place's table's.
    if (unit != nullptr && (*unit == "celsius" || *unit == "fahrenheit")) {
        address->query.celsius = *unit == "celsius";
    } else if (!units.empty()) {
        address->query.celsius = units == "C" || units == "c";
    } else {
        address->query.celsius = table != kFahrenheitTable;
    }
    if (place != nullptr) {
        // The title is UTF-8, as every text of the program's is, whatever the memo's encoding.
        const std::string decoded = DecodePercent(*place, true);
        if (platform::WellFormedUtf8(decoded) != decoded) {
            FormatErrorText("WeatherUrl: place= is no UTF-8 text once percent-decoded");
            return false;
        }
        std::string text = DecodeText(*place);
        if (!text.empty()) {
            found.title = text;
            LatinTitle[0] = '\0';  // the user's own words, spelled as the memo's encoding allows
        }
    }
    address->base = std::string(fetchedAs) + std::string(location);
    return true;
}

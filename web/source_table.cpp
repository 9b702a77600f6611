#include "web/source_table.h"

#include "web/bright_sky_source.h"
#include "web/open_meteo_source.h"
#include "web/weather_gov_source.h"
#include "zipcodes/zip_codes.h"

namespace {

const BuiltInSource* const kSources[] = {
    &kOpenMeteoSource,
    &kWeatherGovSource,
    &kBrightSkySource,
};

// The default address's chain: Open-Meteo, then these.
const DefaultStandIn kOpenMeteoStandIns[] = {
    {"weather-gov://api.weather.gov/", "US"},
    {"bright-sky://api.brightsky.dev/weather", ""},
};

}  // namespace

std::span<const BuiltInSource* const> BuiltInSources() { return kSources; }

std::span<const DefaultStandIn> DefaultStandIns(const BuiltInSource& first) {
    if (&first == &kOpenMeteoSource) return kOpenMeteoStandIns;
    return {};
}

bool StandsInFor(const DefaultStandIn& standIn, std::string_view country) {
    return standIn.country[0] == '\0' || PostalTableCountry(country) == standIn.country;
}

const BuiltInSource* SourceOfScheme(std::string_view address, std::string_view* rest,
                                    std::string_view* fetchedAs) {
    for (const BuiltInSource* source : kSources) {
        if (SplitSourceScheme(address, source->scheme, rest, fetchedAs)) return source;
    }
    return nullptr;
}

std::string SourceLicences() {
    std::string lines;
    for (const BuiltInSource* source : kSources) lines += std::string(source->licence) + "\n";
    return lines;
}

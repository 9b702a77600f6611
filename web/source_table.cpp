#include "web/source_table.h"

#include "web/open_meteo_source.h"
#include "web/weather_gov_source.h"

namespace {

const BuiltInSource* const kSources[] = {
    &kOpenMeteoSource,
    &kWeatherGovSource,
};

// The default address's chain: Open-Meteo, then these.
const char* const kOpenMeteoStandIns[] = {"weather-gov://api.weather.gov/"};

}  // namespace

std::span<const BuiltInSource* const> BuiltInSources() { return kSources; }

std::span<const char* const> DefaultStandIns(const BuiltInSource& first) {
    if (&first == &kOpenMeteoSource) return kOpenMeteoStandIns;
    return {};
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

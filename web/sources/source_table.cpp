#include "web/sources/source_table.h"

#include "web/sources/bright_sky_source.h"
#include "web/sources/open_meteo_source.h"
#include "web/sources/weather_gov_source.h"

namespace {

const BuiltInSource* const kSources[] = {
    &kOpenMeteoSource,
    &kWeatherGovSource,
    &kBrightSkySource,
};

}  // namespace

SourceTable BuiltInSources() { return kSources; }

std::string SourceLicences() {
    std::string lines;
    for (const BuiltInSource* source : kSources) lines += std::string(source->licence) + "\n";
    return lines;
}

#include "conversion/conversion_run.h"

#include "buffers/shared_buffers.h"
#include "conversion/forecast_extractor.h"
#include "conversion/output_writer.h"
#include "platform/text/text.h"
#include "settings/settings_table.h"
#include "settings/settings_values.h"
#include "web/sources/forecast_source.h"
#include "zipcodes/zip_codes.h"

namespace {

constexpr long kHttpOk = 200;

}  // namespace

ConversionInputs ConversionInputsFromSettings(const char* outputPath,
                                              const platform::HttpLimits& limits, std::time_t now) {
    // Country as written, so that a refusal quotes the user's own value.
    return {ForecastAddress,
            IconFileName,
            TemplateFileName,
            ForecastDays,
            outputPath,
            limits,
            now,
            Country[0] != '\0' ? Country : kDefaultCountry,
            Units,
            {},
            {}};
}

int RunConversion(const ConversionInputs& inputs, FetchFailure* failure, FoundInputs* found) {
    if (failure != nullptr) *failure = {};
    if (!IsCountryLetters(inputs.country)) {
        // A long value is cut, the words after it kept whole.
        FormatErrorText("Country=%s is not the two letters of a country (ISO 3166)",
                        platform::ShownText(inputs.country).c_str());
        if (failure != nullptr) failure->refused = true;
        return 0;
    }
    const SettingKey* units = SettingKeyNamed("Units");
    SettingRefusal unknown;
    if (!AcceptsSettingValue(*units, inputs.units, &unknown)) {
        FormatErrorText("Units=%s is not %s", platform::ShownText(inputs.units).c_str(),
                        std::string(units->takes).c_str());
        if (failure != nullptr) failure->refused = true;
        return 0;
    }
    // Cleared on allocation, so nothing of an earlier run's page can be met in this one.
    ScopedPageText page;
    LatinTitle[0] = '\0';  // a page's own title has none; a built-in source's place may
    if (FetchForecastPage(inputs.address, {inputs.now, inputs.limits, inputs.country, inputs.units},
                          failure) != 1) {
        return 0;
    }
    if (ExtractForecast(inputs.forecastDays) != 1) {
        // An error page (the gateway's, the server's) is the likeliest page without the tags.
        if (PageStatus != 0 && PageStatus != kHttpOk) {
            FormatErrorDetail("the server answered HTTP %ld: not a forecast page", PageStatus);
        }
        return 0;
    }
    return WriteOutputFile(inputs.outputPath, inputs.iconFileName, inputs.templateFileName,
                           inputs.iconFolder.c_str(), inputs.templateFolder.c_str(), found,
                           inputs.limits.whileWaiting) == 1
               ? 1
               : 0;
}

// One conversion run: the forecast address in, the output file out.
#pragma once

#include <ctime>
#include <string>

#include "conversion/output_writer.h"
#include "platform/http/http.h"
#include "web/sources/forecast_source.h"

// Everything one run takes. The Download command assigns it at the run's edge from the values it
// has just written: ForecastAddress and the settings values IconFileName, TemplateFileName,
// ForecastDays, Country and Units (ConversionInputsFromSettings); no stage reads those globals
// itself.
struct ConversionInputs {
    const char* address;           // the forecast address: WeatherUrl and the area code
    const char* iconFileName;      // the icon file, read by the writer
    const char* templateFileName;  // the template file, read by the writer
    unsigned char forecastDays;    // the day entries the extractor makes
    const char* outputPath;        // the file the writer writes
    platform::HttpLimits limits;   // of each request of the fetch
    std::time_t now;               // the time of the run, which a forecast's days are read as of
    // The country whose postal code table the area code is looked up in: two letters, either
    // case (the Country setting); one without a table is refused before anything is asked.
    std::string country = "US";
    // The unit of the memo's temperatures (the Units setting): "F" or "C", either case, or empty
    // for the place's table's; another is refused before anything is asked.
    std::string units;
    // The folders that the icon's and the template's relative names are taken from, where the
    // output is written too (the template's); empty: the current folder, then the data folders.
    std::string iconFolder;
    std::string templateFolder;
};

// The inputs as the settings values and ForecastAddress hold them, writing to `outputPath`, the
// fetch keeping to `limits` and reading the answers as of `now`.
ConversionInputs ConversionInputsFromSettings(const char* outputPath,
                                              const platform::HttpLimits& limits, std::time_t now);

// Allocates PageText for the run, fetches the address into it, extracts the forecast and writes
// the output file, stopping at the first stage that fails; PageText is released whatever the
// outcome. Returns 1 when the output file was written, 0 with the failed stage's message in
// ErrorText; then `*failure` (when given) tells whether the fetch refused the address before
// asking anything (see FetchForecastPage), as it does letters of no country:
// "Country=XX is not the two letters of a country (ISO 3166)", the value as given; and a unit
// that is none: "Units=K is not F (Fahrenheit) or C (Celsius)". After a success
// `*found` (when given) says where the icon and the template were found.
int RunConversion(const ConversionInputs& inputs, FetchFailure* failure = nullptr,
                  FoundInputs* found = nullptr);

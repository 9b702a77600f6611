// The settings values: what the settings file holds, in memory for the whole run.
// Sizes count the terminator.
#pragma once

#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"

inline constexpr int kAreaCodeLength = 5;  // digits
inline constexpr unsigned char kMinForecastDays = 1;
inline constexpr unsigned char kMaxForecastDays = kPageDays;

inline constexpr int kFileNameSize = 255;  // at most 254 characters
inline constexpr int kAreaCodeSize = kAreaCodeLength + 1;
inline constexpr int kWeatherUrlSize = 1024;  // at most 1023 characters
// The country whose postal codes the area code is one of: two letters, either case; empty for the
// default, the US. Room for more, so that a longer value is seen and refused rather than cut.
inline constexpr int kCountrySize = 16;
inline constexpr char kDefaultCountry[] = "US";
// The unit of the memo's temperatures: F or C, either case; empty for the place's table's
// (Fahrenheit for the US table, Celsius for every other). Room for more, as for Country.
inline constexpr int kUnitsSize = 16;

// The forecast address without its area code, used when the file sets no "WeatherUrl": the
// built-in Open-Meteo source, which looks the area code up as a US ZIP code. A gateway's address
// or a file:// folder of saved pages set in the file works as before.
inline constexpr char kDefaultWeatherUrl[] = "open-meteo://api.open-meteo.com/v1/forecast?zip=";

// Where a relative file name was found when it was last used: the absolute folder it was taken
// from, kept with the very name it was found as. A later run takes that name from that folder
// wherever it runs; a name saved by an older copy of the program, which keeps no folder, is
// another name and is looked for as a new one. An empty folder keeps nothing: the name was
// absolute, or was found in the data folders, or has not been used yet.
struct FoundFolder {
    std::string name;
    std::string folder;
};

extern char IconFileName[kFileNameSize];
extern char TemplateFileName[kFileNameSize];
extern char AreaCode[kAreaCodeSize];
extern unsigned char ForecastDays;
extern char WeatherUrl[kWeatherUrlSize];
extern char Country[kCountrySize];
extern char Units[kUnitsSize];
extern FoundFolder IconFound;
extern FoundFolder TemplateFound;

// The country that Country (or `country`) names: its letters in capitals, or kDefaultCountry
// when it is empty.
std::string CountryOrDefault();
std::string CountryOrDefault(std::string_view country);

// `text` with its ASCII letters in capitals.
std::string InCapitals(std::string_view text);

// The folder that `name` is taken from: `found`'s when `name` is the name it was found as, else
// empty (the current folder, then the data folders).
std::string FolderFor(const FoundFolder& found, const std::string& name);

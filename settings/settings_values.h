// The settings values: what the settings file holds, in memory for the whole run.
// Sizes count the terminator.
#pragma once

#include <string>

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

extern char IconFileName[kFileNameSize];
extern char TemplateFileName[kFileNameSize];
extern char AreaCode[kAreaCodeSize];
extern unsigned char ForecastDays;
extern char WeatherUrl[kWeatherUrlSize];
extern char Country[kCountrySize];

// The country that Country names: its letters in capitals, or kDefaultCountry when it is empty.
std::string CountryOrDefault();

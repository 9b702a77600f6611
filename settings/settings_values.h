// The settings values: what the settings file holds, in memory for the whole run.
// Sizes count the terminator.
#pragma once

#include "buffers/shared_buffers.h"

inline constexpr int kAreaCodeLength = 5;  // digits
inline constexpr unsigned char kMinForecastDays = 1;
inline constexpr unsigned char kMaxForecastDays = kPageDays;

inline constexpr int kFileNameSize = 255;  // at most 254 characters
inline constexpr int kAreaCodeSize = kAreaCodeLength + 1;
inline constexpr int kWeatherUrlSize = 1024;  // at most 1023 characters

extern char IconFileName[kFileNameSize];
extern char TemplateFileName[kFileNameSize];
extern char AreaCode[kAreaCodeSize];
extern unsigned char ForecastDays;
extern char WeatherUrl[kWeatherUrlSize];

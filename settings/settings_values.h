// The settings values: what the settings file holds, in memory for the whole run.
// Sizes count the terminator.
#pragma once

inline constexpr int kFileNameSize = 255;     // at most 254 characters
inline constexpr int kAreaCodeSize = 6;       // at most 5 characters
inline constexpr int kWeatherUrlSize = 1024;  // at most 1023 characters

extern char IconFileName[kFileNameSize];
extern char TemplateFileName[kFileNameSize];
extern char AreaCode[kAreaCodeSize];
extern unsigned char ForecastDays;
extern char WeatherUrl[kWeatherUrlSize];

/*
 * Defines the settings values, zeroed until LoadSettings fills them.
 */
#include "settings/settings_values.h"

char IconFileName[kFileNameSize];
char TemplateFileName[kFileNameSize];
char AreaCode[kAreaCodeSize];
unsigned char ForecastDays = 0;
char WeatherUrl[kWeatherUrlSize];

#include "web/sources/weather_codes.h"

namespace {

// Texts in place, not pointers: a table the loader need not relocate at each start.
struct WeatherCode {
    int code;
    char text[14];  // at most 13 characters
};

// No description may start with a word that it then repeats ("Rain Rain ..."): the extractor
// finds the description by its repetition on the day line.
constexpr WeatherCode kWeatherCodes[] = {
    {0, "Sunny"},         {1, "Mostly Sunny"},  {2, "Partly Cloudy"},  {3, "Cloudy"},
    {45, "Fog"},          {48, "Freezing Fog"}, {51, "Drizzle"},       {53, "Drizzle"},
    {55, "Drizzle"},      {56, "Frzg Drizzle"}, {57, "Frzg Drizzle"},  {61, "Light Rain"},
    {63, "Rain"},         {65, "Heavy Rain"},   {66, "Freezing Rain"}, {67, "Freezing Rain"},
    {71, "Light Snow"},   {73, "Snow"},         {75, "Heavy Snow"},    {77, "Snow Grains"},
    {80, "Rain Showers"}, {81, "Rain Showers"}, {82, "Heavy Showers"}, {85, "Snow Showers"},
    {86, "Snow Showers"}, {95, "T-Storms"},     {96, "T-Storms"},      {99, "T-Storms"},
};

constexpr char kUnknown[] = "Mixed";

}  // namespace

const char* DescribeWeatherCode(int code) {
    for (const WeatherCode& entry : kWeatherCodes) {
        if (entry.code == code) return entry.text;
    }
    return kUnknown;
}

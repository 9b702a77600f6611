// The page text that the extractor reads, made from a forecast: the layout of the printable
// ten-day page as the HTML-to-text gateway rendered it. Nothing else knows that layout.
#pragma once

#include <string>
#include <string_view>

#include "web/forecast.h"

// What follows the credit of a forecast in Celsius: "Ten-Day Forecast by Open-Meteo.com in °C".
inline constexpr char kInCelsius[] =
    " in \xC2\xB0"
    "C";

// The page of `forecast`: its header (the title, the credit with " in °C" after it for a
// forecast in Celsius, the time it was updated), then a tag line and a day line for each day, as
// many as fit within kPageLimit bytes. A missing value shows as "--"; the title's "&", "<" and ">"
// are written as entities, since the memo is XML.
std::string RenderForecastPage(const Forecast& forecast);

// Whether the extractor reads `phrase` back whole from a day line, where it stands twice: it
// takes the first stretch from the phrase's start that the text after one of its blanks
// repeats, so no word may begin a repeat of its own ("Rain Rain ...").
bool ReadsBackWhole(std::string_view phrase);

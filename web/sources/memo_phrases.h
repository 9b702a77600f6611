// The memo's short phrases for the weather, in the words of the Open-Meteo phrases
// (web/weather_codes), for a service that describes its forecast in words of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most characters of a phrase: the organiser's 240-pixel-wide screen.
inline constexpr std::size_t kMostPhrase = 13;

// The memo's phrase for `text`, a service's words for the weather ("Chance Showers And
// Thunderstorms"): the phrase of the first rule whose words it holds, what falls from the sky
// before the sky ("T-Storms"); else `text` as it stands when it is short, plain and reads back
// whole from the page; else "Mixed"; "--" for no words at all.
std::string MemoPhrase(std::string_view text);

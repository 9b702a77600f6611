// A forecast as every source gives it, whatever the service it came from: what the memo shows,
// before it is laid out as a page.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct ForecastDay {
    std::chrono::year_month_day date;  // the place's own date
    std::string phrase;                // a short description, at most 13 characters
    std::optional<long> high;          // whole degrees; none when the service has none
    std::optional<long> low;
    std::optional<long> chance;  // of precipitation, 0 to 100 %
};

struct Forecast {
    std::string title;          // the place: "Schenectady, NY"
    std::string credit;         // "Ten-Day Forecast by Open-Meteo.com"
    std::time_t updated = 0;    // when the forecast was made or fetched
    long offsetSeconds = 0;     // the place's offset from UTC at that time
    std::vector<ForecastDay> days;
};

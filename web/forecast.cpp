#include "web/forecast.h"

#include <cmath>
#include <cstdio>

#include "platform/text/text.h"

namespace {

using std::chrono::sys_days;

// Holds the text by value, so two Iso results can serve in one call without sharing a buffer.
struct DateText {
    char text[16];
};

DateText Iso(const std::chrono::year_month_day& date) {
    DateText out;
    std::snprintf(out.text, sizeof out.text, "%04d-%02u-%02u", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()));
    return out;
}

// An absent temperature passes, so a failure here means that there is a value to print.
bool WithinBound(const std::optional<long>& degrees) {
    return !degrees.has_value() || (*degrees >= -kMostDegrees && *degrees <= kMostDegrees);
}

}  // namespace

bool WholeDegrees(double degrees, bool givenInCelsius, bool askedInCelsius, long* whole) {
    // Bounded before anything else, so that the rounding below always has a long to give.
    if (!std::isfinite(degrees) || std::fabs(degrees) > kMostDegrees) return false;
    if (!givenInCelsius && askedInCelsius) degrees = (degrees - 32) * 5 / 9;
    if (givenInCelsius && !askedInCelsius) degrees = degrees * 9 / 5 + 32;
    *whole = platform::RoundHalfAway(degrees);
    return true;
}

bool CheckForecast(const Forecast& forecast, std::time_t now, SourceFailure* failure) {
    if (forecast.days.empty()) {
        return Fail(failure, true, "the answer holds no days");
    }
    for (std::size_t d = 1; d < forecast.days.size(); ++d) {
        const auto& before = forecast.days[d - 1].date;
        const auto& day = forecast.days[d].date;
        if (!day.ok() || !before.ok() || sys_days(day) <= sys_days(before)) {
            Fail(failure, true, "the forecast's days are out of order");
            if (day == before) return FailDetail(failure, "its day %s comes twice", Iso(day).text);
            return FailDetail(failure, "its day %s follows %s", Iso(day).text, Iso(before).text);
        }
    }
    using Days = std::chrono::days;
    const sys_days today = std::chrono::floor<Days>(std::chrono::sys_seconds(
        std::chrono::seconds(static_cast<long long>(now) + forecast.offsetSeconds)));
    const sys_days first(forecast.days.front().date);
    if (first - today > Days(kMostDaysAway) || today - first > Days(kMostDaysAway)) {
        // A stale cache, a mirror's old copy, or days of another year altogether.
        Fail(failure, true, "the forecast is out of date");
        return FailDetail(failure, "its first day is %s, the download's %s",
                          Iso(forecast.days.front().date).text,
                          Iso(std::chrono::year_month_day(today)).text);
    }
    for (const ForecastDay& day : forecast.days) {
        if (!WithinBound(day.high) || !WithinBound(day.low)) {
            Fail(failure, true, "the answer holds a temperature out of range");
            return FailDetail(failure, "%ld degrees on %s",
                              WithinBound(day.high) ? *day.low : *day.high, Iso(day.date).text);
        }
    }
    return true;
}

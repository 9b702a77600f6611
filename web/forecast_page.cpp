#include "web/forecast_page.h"

#include <cstdio>

#include "buffers/shared_buffers.h"
#include "platform/text/text.h"

namespace {

// Indexed from 0: tm_mon serves as it is, while a calendar month, 1 to 12, needs one taken off.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because c_encoding() counts the weekdays from Sunday as 0.
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
// The page's first tag number, as on the gateway's page, whose links [1] to [4] head it.
constexpr int kFirstDayTag = 5;

// "Dec 22 5:40 AM"
std::string FormatUpdated(std::time_t when, long offsetSeconds) {
    // The offset is added first and the sum read as UTC, so the process's own time zone plays no
    // part: 10:40 UTC with an offset of -18000 shows as 5:40 AM.
    std::time_t local = when + offsetSeconds;
    std::tm parts{};
    gmtime_r(&local, &parts);
    int hour = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%s %d %d:%02d %s", kMonths[parts.tm_mon], parts.tm_mday, hour,
                  parts.tm_min, parts.tm_hour < 12 ? "AM" : "PM");
    return text;
}

std::string ValueText(const std::optional<long>& value) {
    return value.has_value() ? std::to_string(*value) : std::string("--");
}

}  // namespace

std::string RenderForecastPage(const Forecast& forecast) {
    std::string text = "   [1]Home   [2]Local Forecast   [3]Maps   [4]Help\n\n";
    text += "   " + platform::HtmlEscaped(forecast.title) + "\n";
    // The unit is said where it is not the one the page always had.
    text += "   " + forecast.credit + (forecast.celsius ? kInCelsius : "") + "\n";
    text += "   Updated " + FormatUpdated(forecast.updated, forecast.offsetSeconds) + "\n\n";
    text += "   Day   Forecast   Hi/Lo   Precip\n";
    if (text.size() > static_cast<std::size_t>(kPageLimit)) {
        // Only a title of thousands of characters gets here; the extractor cuts it anyway.
        text.resize(kPageLimit);
    }
    for (std::size_t d = 0; d < forecast.days.size(); ++d) {
        const ForecastDay& day = forecast.days[d];
        if (!day.date.ok()) continue;  // no source gives one; no table is read out of bounds
        unsigned weekday = std::chrono::weekday(std::chrono::sys_days(day.date)).c_encoding();
        const char* phrase = day.phrase.c_str();
        char entry[160];
        int length =
            std::snprintf(entry, sizeof entry, "   [%zu]%s\n   %s %u %s %s   %s/%s   %s %%\n",
                          kFirstDayTag + d, kDays[weekday], kMonths[unsigned(day.date.month()) - 1],
                          unsigned(day.date.day()), phrase, phrase, ValueText(day.high).c_str(),
                          ValueText(day.low).c_str(), ValueText(day.chance).c_str());
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof entry ||
            text.size() + static_cast<std::size_t>(length) > static_cast<std::size_t>(kPageLimit)) {
            break;  // the page is full; the extractor never takes more days than fit
        }
        text.append(entry, static_cast<std::size_t>(length));
    }
    return text;
}

bool ReadsBackWhole(std::string_view phrase) {
    std::string line = std::string(phrase) + " " + std::string(phrase) + "   ";
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] != ' ') continue;
        std::size_t n = i + 1;
        if (line.compare(i + 1, n, line, 0, n) == 0) return false;
    }
    return true;
}

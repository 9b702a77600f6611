/*
 * Reads the service's JSON answer and writes it straight out as the extractor's text page. The
 * answer passes through in a fixed order: parsing, the service's own error reason, the five daily
 * columns, the time offset, then one entry for each day until the page is full. A step that fails
 * puts its message in ErrorText and ends the work, and the caller's page is assigned only at the
 * very end. The helpers before it each check and convert one kind of JSON value, since nothing in
 * the answer is taken to have the right type.
 */
#include "web/open_meteo_page.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "buffers/shared_buffers.h"
#include "platform/text.h"
#include "web/weather_codes.h"

namespace {

using nlohmann::json;

constexpr char kService[] = "Open-Meteo";
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
// The page's first tag number, as on the gateway's page, whose links [1] to [4] head it.
constexpr int kFirstDayTag = 5;
// The limit in either direction, 64800 seconds; it also yields the out-of-range value that stands
// for an offset that is no number.
constexpr long kMostOffsetSeconds = 18 * 3600;
// Checked on both sides of zero before rounding, so a temperature's text has at most four
// characters, as in "-999".
constexpr double kMostDegrees = 999;

// Tells a parse failure at the end of the text (the answer was cut short) from one inside it.
class ParseErrorPosition : public nlohmann::json_sax<json> {
  public:
    // Stays 0 unless parse_error is called.
    std::size_t position = 0;
    // This handler and those below drop their value and return true, which tells the parser to go
    // on; only the place of an error matters here.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception&) override {
        // Returning false ends the parse at the first error, so the position kept is that one's.
        position = at;
        return false;
    }
};

// Parses without exceptions; false with the reason in ErrorText.
bool Parse(std::string_view answer, json* value) {
    *value = json::parse(answer.begin(), answer.end(), nullptr, false);
    // With exceptions turned off, a failed parse yields a discarded value instead of throwing.
    if (!value->is_discarded()) return true;
    // The discarded value doesn't tell where parsing failed, so a failed answer is read a second
    // time just to learn the position.
    ParseErrorPosition sax;
    json::sax_parse(answer.begin(), answer.end(), &sax, nlohmann::detail::input_format_t::json,
                    false);
    // An error at or past the end means the parser wanted more text, as with an answer of just
    // {"daily":. An empty answer counts as cut short too, as 0 >= 0. The second parse is not
    // strict, so for {} x it stops content after the braces, the position stays 0, and the answer
    // is called invalid.
    if (sax.position >= answer.size()) {
        FormatErrorText("%s: the answer is cut short (its JSON ends early)", kService);
    } else {
        FormatErrorText("%s: the answer is not valid JSON", kService);
    }
    return false;
}

// The pointer leads into `object` and is good only as long as that value lives. Anything but an
// object gives null, a discarded value included, so callers need no check of their own first.
const json* Member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// A day's value as the page shows it: a whole number, or "--" for null. False when it is
// neither null nor a number from `least` to `most`.
bool FormatValue(const json& value, double least, double most, std::string* text) {
    if (value.is_null()) {
        *text = "--";
        return true;
    }
    if (!value.is_number()) return false;
    double number = value.get<double>();
    // The finite check comes first because NaN would pass both comparisons. The range is tested
    // before rounding, so 100.4 is no percentage although it would round to 100.
    if (!std::isfinite(number) || number < least || number > most) return false;
    // Halves go away from zero: 71.5 becomes 72 and -0.5 becomes -1, while -0.4 becomes 0.
    long rounded = std::lround(number);
    *text = std::to_string(rounded == 0 ? 0 : rounded);  // never "-0"
    return true;
}

// A code that is null or no number gets the text for a missing code, while a number that can't be
// a code is looked up as -1. The bound of 1000 also keeps the cast to int within range. A whole
// number written as 3.0 is taken as 3.
const char* Describe(const json& code) {
    if (code.is_null() || !code.is_number()) return kNoWeatherCode;
    double number = code.get<double>();
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1000) {
        return DescribeWeatherCode(-1);
    }
    return DescribeWeatherCode(static_cast<int>(number));
}

// "YYYY-MM-DD" as a date; false when it is none.
bool ParseDate(const json& value, std::chrono::year_month_day* date) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    int year = 0;
    unsigned month = 0, day = 0;
    char tail = 0;
    // The length and the count work together. "2024-1-5" would give three fields but is too short;
    // "2024-1-005" has ten characters, but the day takes only "00", so the last "5" lands in
    // `tail` and the count is 4.
    if (text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &tail) != 3) {
        return false;
    }
    *date = std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month),
                                        std::chrono::day(day));
    // The fields may still name no real day, such as February 30, which ok() refuses.
    return date->ok();
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The service's reason as a line of the status: control characters (line ends, escape
// sequences) made blanks, and cut at a whole character so that the message stays readable.
std::string ReasonLine(const std::string& text) {
    constexpr std::size_t kMostBytes = 160;
    // This cut may fall inside a UTF-8 character; the resize that follows drops the partial one.
    std::string line = text.substr(0, kMostBytes);
    line.resize(platform::LengthOfWholeCharacters(line));
    for (char& c : line) {
        if (platform::IsAsciiControl(c)) c = ' ';
    }
    return line;
}

// True only when "error" is the boolean true; a string "true" or a number does not count. A
// missing or non-string reason still makes it an error answer, with a stock text in its place.
bool ErrorReasonOf(const json& root, std::string* reason) {
    const json* error = Member(root, "error");
    const json* text = Member(root, "reason");
    if (error == nullptr || !error->is_boolean() || !error->get<bool>()) return false;
    *reason = text != nullptr && text->is_string() ? ReasonLine(text->get<std::string>())
                                                   : "no reason given";
    return true;
}

// "Dec 22 5:40 AM"
std::string FormatUpdated(std::time_t now, long offsetSeconds) {
    // Adding the offset and then reading the sum with gmtime_r gives the place's wall clock
    // without touching the process's time zone.
    std::time_t local = now + offsetSeconds;
    std::tm parts{};
    gmtime_r(&local, &parts);
    // Hours 0 and 12 both leave 0 and are shown as 12; 17 becomes 5.
    int hour = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%s %d %d:%02d %s", kMonths[parts.tm_mon], parts.tm_mday, hour,
                  parts.tm_min, parts.tm_hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace

int RenderOpenMeteoPage(std::string_view answer, const std::string& title, std::time_t now,
                        std::string* page) {
    json root;
    if (!Parse(answer, &root)) return 0;
    // Looked for before the daily values, so that the user sees the service's own reason and not a
    // complaint about missing columns.
    if (std::string reason; ErrorReasonOf(root, &reason)) {
        FormatErrorText("%s: %s", kService, reason.c_str());
        return 0;
    }

    const json* daily = Member(root, "daily");
    if (daily == nullptr || !daily->is_object()) {
        FormatErrorText("%s: the answer holds no daily forecast", kService);
        return 0;
    }
    // The order matters: the loop over the days reaches the columns by index, 0 for dates, 1 for
    // codes, 2 for highs, 3 for lows and 4 for the chance of precipitation.
    constexpr const char* kColumns[] = {"time", "weather_code", "temperature_2m_max",
                                        "temperature_2m_min", "precipitation_probability_max"};
    const json* columns[5];
    for (int i = 0; i < 5; ++i) {
        columns[i] = Member(*daily, kColumns[i]);
        if (columns[i] == nullptr || !columns[i]->is_array()) {
            FormatErrorText("%s: the answer holds no daily %s", kService, kColumns[i]);
            return 0;
        }
        // Column 0 is compared with itself on the first turn, after its own check. Equal lengths
        // are what let the loop below index all five columns with one day number.
        if (columns[i]->size() != columns[0]->size()) {
            FormatErrorText("%s: the daily %s and time differ in length", kService, kColumns[i]);
            return 0;
        }
    }
    std::size_t days = columns[0]->size();
    if (days == 0) {
        FormatErrorText("%s: the answer holds no days", kService);
        return 0;
    }
    long offset = 0;
    if (const json* given = Member(root, "utc_offset_seconds"); given != nullptr) {
        // Read as a double, so that no value, however large or signed, overflows on the way.
        double seconds = given->is_number() ? given->get<double>() : kMostOffsetSeconds + 1.0;
        // Written as a negated "within range" so that NaN, for which every comparison is false, is
        // refused. An offset that is no number arrives as 64801 and fails here as well; -18000
        // passes.
        if (!(seconds >= -kMostOffsetSeconds && seconds <= kMostOffsetSeconds) ||
            seconds != std::floor(seconds)) {
            FormatErrorText("%s: the answer's utc_offset_seconds is no time zone offset", kService);
            return 0;
        }
        offset = static_cast<long>(seconds);
    }

    std::string text = "   [1]Home   [2]Local Forecast   [3]Maps   [4]Help\n\n";
    text += "   " + Escaped(title) + "\n";
    text += "   Ten-Day Forecast by Open-Meteo.com\n";
    text += "   Updated " + FormatUpdated(now, offset) + "\n\n";
    text += "   Day   Forecast   Hi/Lo   Precip\n";
    if (text.size() > static_cast<std::size_t>(kPageLimit)) {
        // Only a title of thousands of characters gets here; the extractor cuts it anyway.
        text.resize(kPageLimit);
    }
    // Days are checked as they are written, so one bad value fails the whole page, but days after
    // the page is full are not looked at.
    for (std::size_t d = 0; d < days; ++d) {
        std::chrono::year_month_day date;
        if (!ParseDate((*columns[0])[d], &date)) {
            FormatErrorText("%s: the daily time holds something other than a date", kService);
            return 0;
        }
        std::string high, low, chance;
        if (!FormatValue((*columns[2])[d], -kMostDegrees, kMostDegrees, &high) ||
            !FormatValue((*columns[3])[d], -kMostDegrees, kMostDegrees, &low)) {
            FormatErrorText("%s: the daily temperatures hold something other than degrees",
                            kService);
            return 0;
        }
        if (!FormatValue((*columns[4])[d], 0, 100, &chance)) {
            FormatErrorText(
                "%s: the daily precipitation_probability_max holds something other "
                "than a percentage",
                kService);
            return 0;
        }
        const char* description = Describe((*columns[1])[d]);
        unsigned weekday = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
        char entry[160];
        // The first day gets tag [5], the tenth [14]. The description stands twice in the day
        // line, as the layout has it.
        int length = std::snprintf(
            entry, sizeof entry, "   [%zu]%s\n   %s %u %s %s   %s/%s   %s %%\n", kFirstDayTag + d,
            kDays[weekday], kMonths[unsigned(date.month()) - 1], unsigned(date.day()), description,
            description, high.c_str(), low.c_str(), chance.c_str());
        if (text.size() + static_cast<std::size_t>(length) > static_cast<std::size_t>(kPageLimit)) {
            break;  // the page is full; the extractor never takes more days than fit
        }
        text.append(entry, static_cast<std::size_t>(length));
    }
    *page = std::move(text);
    return 1;
}

// A body that is no JSON parses to a discarded value, in which no "error" member is found, so the
// result is false.
bool OpenMeteoErrorReason(std::string_view answer, std::string* reason) {
    return ErrorReasonOf(json::parse(answer.begin(), answer.end(), nullptr, false), reason);
}

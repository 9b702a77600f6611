#include "web/sources/weather_gov_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "buffers/shared_buffers.h"
#include "platform/http/http_address.h"
#include "platform/text/text.h"
#include "resources/version_info.h"
#include "web/sources/memo_phrases.h"
#include "web/sources/service_answer.h"
#include "web/sources/service_json.h"

namespace {

using nlohmann::json;

constexpr char kScheme[] = "weather-gov";
constexpr char kService[] = "weather.gov";
constexpr char kCredit[] = "Seven-Day Forecast by weather.gov";
constexpr char kLicence[] =
    "Forecasts for the US also from the National Weather Service (weather.gov), public domain.";
constexpr char kAddress[] = "weather-gov://api.weather.gov/";
constexpr char kCovers[] = "US";  // the US table's places
constexpr int kDefaultPlace = 2;
constexpr char kStandInHelp[] = "the US National Weather Service (in the US)";
constexpr char kAloneHelp[] = "US places only, seven days";
constexpr char kProblemType[] = "application/problem+json";
constexpr std::size_t kMostPeriods = 1000;  // a real answer has 14
constexpr int kNoon = 12;

// ---- The address

// A coordinate as the service takes it without redirecting: rounded to at most four decimals,
// without trailing zeros ("42.8142", "-73.94", "42").
std::string WeatherGovPoint(const std::string& coordinate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::strtod(coordinate.c_str(), nullptr));
    std::string point = text;
    point.erase(point.find_last_not_of('0') + 1);
    if (point.ends_with('.')) point.pop_back();
    if (point == "-0") point = "0";
    return point;
}

// The memo's phrase for a period's shortForecast: its part before " then ", in the words of the
// Open-Meteo phrases where one fits ("Chance Showers And Thunderstorms" is "T-Storms"), at most
// 13 characters.
std::string WeatherGovPhrase(std::string_view shortForecast) {
    // "Chance Showers And Thunderstorms then Mostly Sunny": what comes first.
    return MemoPhrase(shortForecast.substr(0, shortForecast.find(" then ")));
}

bool Plan(const SourceAddress& address, SourcePlan* plan, SourceFailure* refusal) {
    for (const SourceParameter& parameter : address.parameters) {
        if (parameter.name != "temperature_unit") {
            return Fail(refusal, false, "the weather.gov source takes no parameter %s",
                        platform::ShownText(parameter.name).c_str());
        }
        if (parameter.value != "celsius" && parameter.value != "fahrenheit") {
            return Fail(refusal, false,
                        "temperature_unit= is celsius or fahrenheit for weather.gov");
        }
    }
    std::string base = address.base;
    if (!base.ends_with('/')) base += '/';
    plan->url = base + "points/" + WeatherGovPoint(address.query.place.latitude) + "," +
                WeatherGovPoint(address.query.place.longitude);
    plan->title = address.query.place.title;
    plan->celsius = address.query.celsius;
    return true;
}

// ---- The answers

// A problem answer's title (application/problem+json), its detail beside it.
bool ProblemOf(const ServiceAnswer& answer, std::string* title, std::string* detail) {
    if (!IsContentType(answer.contentType, kProblemType)) return false;
    json problem = json::parse(answer.body, nullptr, false);
    const std::string* given = JsonString(problem, "title");
    if (given == nullptr) return false;
    *title = ServiceReasonLine(*given);
    if (const std::string* words = JsonString(problem, "detail"); words != nullptr) {
        *detail = ServiceReasonLine(*words);
    }
    return true;
}

// An answer that is not 200 and is no problem answer (a 403 of
// the service's front) is the request's fault, as the service's own 4xx are.
const ServiceStyle kStyle = {kUserAgent, {"Accept: application/geo+json"}, false, ProblemOf};

// A time of the answer, "2025-05-12T06:00:00-05:00" (seconds may have a fraction; "Z" is
// +00:00), with the local date and hour that it gives.
struct LocalTime {
    std::time_t when = 0;
    long offsetSeconds = 0;
    std::chrono::year_month_day date;
    int hour = 0;
};

bool ParseTime(std::string_view text, LocalTime* time) {
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, &year) || text.size() < 19 || text[4] != '-' ||
        !ReadDigits(text, 5, 2, &month) || text[7] != '-' || !ReadDigits(text, 8, 2, &day) ||
        text[10] != 'T' || !ReadDigits(text, 11, 2, &hour) || text[13] != ':' ||
        !ReadDigits(text, 14, 2, &minute) || text[16] != ':' || !ReadDigits(text, 17, 2, &second)) {
        return false;
    }
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::size_t digits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == digits) return false;
    }
    long offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else {
        int offsetHours, offsetMinutes;
        if (at >= text.size() || (text[at] != '+' && text[at] != '-') ||
            !ReadDigits(text, at + 1, 2, &offsetHours) || at + 3 >= text.size() ||
            text[at + 3] != ':' || !ReadDigits(text, at + 4, 2, &offsetMinutes) ||
            offsetHours > 18 || offsetMinutes > 59) {
            return false;
        }
        offset = (offsetHours * 3600L + offsetMinutes * 60L) * (text[at] == '-' ? -1 : 1);
        at += 6;
    }
    time->date = std::chrono::year_month_day(std::chrono::year(year),
                                             std::chrono::month(static_cast<unsigned>(month)),
                                             std::chrono::day(static_cast<unsigned>(day)));
    if (at != text.size() || !time->date.ok() || hour > 23 || minute > 59 || second > 60) {
        return false;
    }
    long long days = std::chrono::sys_days(time->date).time_since_epoch().count();
    time->when =
        static_cast<std::time_t>(days * 86400LL + hour * 3600LL + minute * 60LL + second - offset);
    time->offsetSeconds = offset;
    time->hour = hour;
    return true;
}

bool TimeMember(const json& object, const char* name, LocalTime* time) {
    const std::string* text = JsonString(object, name);
    return text != nullptr && ParseTime(*text, time);
}

struct Period {
    LocalTime start;
    LocalTime end;
    bool daytime = false;
    std::optional<long> temperature;  // in the unit asked for
    long chance = 0;
    std::string phrase;
};

bool ReadTemperature(const json& period, bool celsius, std::optional<long>* temperature) {
    const json* value = JsonMember(period, "temperature");
    if (value == nullptr || value->is_null()) {
        temperature->reset();
        return true;
    }
    if (!value->is_number()) return false;  // a feature flag makes it an object
    const std::string* unit = JsonString(period, "temperatureUnit");
    if (unit == nullptr || (*unit != "F" && *unit != "C")) return false;
    long whole = 0;
    if (!WholeDegrees(value->get<double>(), *unit == "C", celsius, &whole)) return false;
    *temperature = whole;
    return true;
}

bool ReadChance(const json& period, long* chance) {
    *chance = 0;  // not given, or null: none expected
    const json* given = JsonMember(period, "probabilityOfPrecipitation");
    if (given == nullptr || given->is_null()) return true;
    const json* value = JsonMember(*given, "value");
    if (value == nullptr || value->is_null()) return given->is_object();
    if (!value->is_number()) return false;
    double percent = value->get<double>();
    if (!(percent >= 0 && percent <= 100)) return false;
    *chance = platform::RoundHalfAway(percent);
    return true;
}

// Reads one period; false with `*failure`.
bool ReadPeriod(const json& given, bool celsius, Period* period, SourceFailure* failure) {
    if (!TimeMember(given, "startTime", &period->start) ||
        !TimeMember(given, "endTime", &period->end)) {
        return Fail(failure, true, "a period's startTime or endTime is no time");
    }
    const json* daytime = JsonMember(given, "isDaytime");
    if (daytime == nullptr || !daytime->is_boolean()) {
        return Fail(failure, true, "a period's isDaytime is neither true nor false");
    }
    period->daytime = daytime->get<bool>();
    if (!ReadTemperature(given, celsius, &period->temperature)) {
        return Fail(failure, true, "a period's temperature is no number of degrees F or C");
    }
    if (!ReadChance(given, &period->chance)) {
        return Fail(failure, true, "a period's probabilityOfPrecipitation is no percentage");
    }
    const std::string* text = JsonString(given, "shortForecast");
    period->phrase = WeatherGovPhrase(text != nullptr ? *text : std::string());
    return true;
}

// The days of the periods in their order.
std::vector<ForecastDay> DaysOf(const std::vector<Period>& periods) {
    std::vector<ForecastDay> days;
    std::size_t i = 0;
    if (!periods.empty() && !periods[0].daytime) {
        // "Overnight" is the end of a night whose evening is gone; "Tonight" is what is left of
        // today, without its high.
        const Period& night = periods[0];
        if (night.start.hour >= kNoon) {
            days.push_back(
                {night.start.date, night.phrase, std::nullopt, night.temperature, night.chance});
        }
        i = 1;
    }
    for (; i < periods.size(); ++i) {
        const Period& day = periods[i];
        if (!day.daytime) continue;  // a night without its day
        ForecastDay entry{day.start.date, day.phrase, day.temperature, std::nullopt, day.chance};
        if (i + 1 < periods.size() && !periods[i + 1].daytime &&
            periods[i + 1].start.date == day.start.date) {
            const Period& night = periods[++i];
            entry.low = night.temperature;
            entry.chance = std::max(day.chance, night.chance);
        }
        days.push_back(std::move(entry));
    }
    return days;
}

// Reads `answer`, the service's forecast for one place, as the forecast for the plan's place in
// its unit, with the periods that have not ended at `now`: a day for each date with a daytime
// period, its night's temperature the low. False when the answer is no JSON, is cut short, holds
// no periods or periods of another form, or only periods of the past, or fails CheckForecast as
// of `now`.
bool Read(std::string_view answer, const SourcePlan& plan, std::time_t now, Forecast* forecast,
          SourceFailure* failure) {
    json root;
    if (!ParseServiceJson(answer, &root, failure)) return false;
    const json* properties = JsonMember(root, "properties");
    const json* periods = properties != nullptr ? JsonMember(*properties, "periods") : nullptr;
    if (periods == nullptr || !periods->is_array() || periods->empty()) {
        return Fail(failure, true, "the answer holds no forecast periods");
    }

    std::vector<Period> current;
    std::string lastEnd;
    for (std::size_t p = 0; p < periods->size() && p < kMostPeriods; ++p) {
        Period period;
        if (!ReadPeriod((*periods)[p], plan.celsius, &period, failure)) return false;
        lastEnd = *JsonString((*periods)[p], "endTime");
        if (period.end.when > now) current.push_back(std::move(period));
    }
    std::vector<ForecastDay> days = DaysOf(current);
    if (days.empty()) {
        // Some of the service's caches have served forecasts whose days were all gone.
        Fail(failure, true, "the forecast is out of date");
        return FailDetail(failure, "its last period ended at %s",
                          ServiceReasonLine(lastEnd).c_str());
    }

    Forecast read = ForecastOfPlan(plan, kCredit, now, current.front().start.offsetSeconds);
    LocalTime updated;
    if (TimeMember(*properties, "updateTime", &updated) ||
        TimeMember(*properties, "generatedAt", &updated)) {
        read.updated = updated.when;
    }
    read.days = std::move(days);
    if (!CheckForecast(read, now, failure)) return false;
    *forecast = std::move(read);
    return true;
}

bool Fetch(const SourcePlan& plan, const FetchOptions& options, Forecast* forecast,
           SourceFailure* failure) {
    std::string points;
    if (!AskService(kStyle, plan.url, options.limits, &points, failure)) return false;
    json root;
    if (!ParseServiceJson(points, &root, failure)) return false;
    const json* properties = JsonMember(root, "properties");
    const std::string* address =
        properties != nullptr ? JsonString(*properties, "forecast") : nullptr;
    if (address == nullptr || address->empty() || !IsAddressText(*address)) {
        return Fail(failure, true, "the point's answer names no forecast address");
    }
    // The answer says where to go next; it may not send us anywhere but where we asked, nor as
    // anyone.
    platform::HttpAddress asked, named;
    platform::HttpAddressError unread;
    if (!platform::ReadHttpAddress(plan.url, options.limits.libcurl, &asked, &unread) ||
        !platform::ReadHttpAddress(*address, options.limits.libcurl, &named, &unread) ||
        !asked.SameOrigin(named) || named.userInfo) {
        Fail(failure, true, "the forecast address is on another server");
        return FailDetail(failure, "the point's answer names %s, which is not on %s://%s:%ld",
                          ServiceReasonLine(*address).c_str(), asked.scheme.c_str(),
                          asked.host.c_str(), asked.port);
    }
    std::string url = *address;
    if (plan.celsius)
        url += std::string(url.find('?') == std::string::npos ? "?" : "&") + "units=si";
    std::string body;
    return AskService(kStyle, url, options.limits, &body, failure) &&
           Read(body, plan, options.now, forecast, failure);
}

}  // namespace

const BuiltInSource kWeatherGovSource = {
    kScheme,       kService,     kCredit,    kLicence, kAddress, kCovers,
    kDefaultPlace, kStandInHelp, kAloneHelp, Plan,     Fetch,    Read,
};

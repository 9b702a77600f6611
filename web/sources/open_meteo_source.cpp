#include "web/sources/open_meteo_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "buffers/shared_buffers.h"
#include "platform/text/text.h"
#include "resources/version_info.h"
#include "web/sources/service_json.h"
#include "web/sources/weather_codes.h"

namespace {

using nlohmann::json;

constexpr char kScheme[] = "open-meteo";
constexpr char kService[] = "Open-Meteo";
constexpr char kCredit[] = "Ten-Day Forecast by Open-Meteo.com";
constexpr char kLicence[] = "Weather data by Open-Meteo.com (CC BY 4.0).";
constexpr char kAddress[] = "open-meteo://api.open-meteo.com/v1/forecast";
constexpr char kCovers[] = "";  // everywhere
constexpr int kDefaultPlace = 1;
constexpr char kStandInHelp[] = "Open-Meteo (everywhere)";
constexpr char kAloneHelp[] = "";
constexpr long kMostOffsetSeconds = 18 * 3600;

// Open-Meteo takes every parameter: the service itself answers one it does not know.
bool Plan(const SourceAddress& address, SourcePlan* plan, SourceFailure*) {
    // What we ask for unless the address says otherwise, in this order: the ten-day page's days,
    // in the unit asked for (a stand-in's address has no parameters of its own).
    const std::pair<std::string_view, std::string> kDefaults[] = {
        {"daily",
         "weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max"},
        {"temperature_unit", address.query.celsius ? "celsius" : "fahrenheit"},
        {"timezone", "auto"},
        {"forecast_days", std::to_string(kPageDays)},
    };
    std::vector<const SourceParameter*> passed;
    for (const SourceParameter& parameter : address.parameters) passed.push_back(&parameter);
    std::string url = address.base + "?latitude=" + address.query.place.latitude +
                      "&longitude=" + address.query.place.longitude;
    for (const auto& [name, value] : kDefaults) {
        const SourceParameter* own = nullptr;
        for (const SourceParameter* parameter : passed) {
            if (parameter->name == name) own = parameter;
        }
        url += "&" + std::string(name) + "=" + (own != nullptr ? own->value : value);
    }
    for (const SourceParameter* parameter : passed) {
        bool isDefault = false;
        for (const auto& entry : kDefaults) isDefault = isDefault || parameter->name == entry.first;
        if (isDefault) continue;
        url += "&" + parameter->name;
        if (!parameter->value.empty()) url += "=" + parameter->value;
    }
    plan->url = std::move(url);
    plan->title = address.query.place.title;
    plan->celsius = address.query.celsius;
    return true;
}

// A day's percentage as a whole number, or none for null. False when it is neither null nor a
// number from 0 to 100.
bool ReadPercent(const json& value, std::optional<long>* number) {
    if (value.is_null()) {
        number->reset();
        return true;
    }
    if (!value.is_number()) return false;
    double given = value.get<double>();
    if (!(given >= 0 && given <= 100)) return false;
    *number = platform::RoundHalfAway(given);
    return true;
}

// A day's temperature in whole degrees of the unit asked for, which the service answers in, or
// none for null. False when it is neither null nor a number of degrees.
bool ReadDegrees(const json& value, bool celsius, std::optional<long>* degrees) {
    if (value.is_null()) {
        degrees->reset();
        return true;
    }
    long whole = 0;
    if (!value.is_number() || !WholeDegrees(value.get<double>(), celsius, celsius, &whole)) {
        return false;
    }
    *degrees = whole;
    return true;
}

const char* Describe(const json& code) {
    if (code.is_null() || !code.is_number()) return kNoWeatherCode;
    double number = code.get<double>();
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1000) {
        return DescribeWeatherCode(-1);
    }
    return DescribeWeatherCode(static_cast<int>(number));
}

// "YYYY-MM-DD" as a date, read strictly: four digits, two, two, and a real calendar day (no
// blanks or signs, which sscanf would let pass); false when it is none.
bool ParseDate(const json& value, std::chrono::year_month_day* date) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    int year = 0, month = 0, day = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !ReadDigits(text, 0, 4, &year) ||
        !ReadDigits(text, 5, 2, &month) || !ReadDigits(text, 8, 2, &day)) {
        return false;
    }
    *date = std::chrono::year_month_day(std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day)));
    return date->ok();
}

// The reason of an error answer ({"error":true,"reason":"..."}): true with it in `reason`, false
// when `root` is no such answer.
bool ErrorReasonOf(const json& root, std::string* reason) {
    const json* error = JsonMember(root, "error");
    const std::string* text = JsonString(root, "reason");
    if (error == nullptr || !error->is_boolean() || !error->get<bool>()) return false;
    *reason = text != nullptr ? ServiceReasonLine(*text) : "no reason given";
    return true;
}

bool ReasonOfAnswer(const ServiceAnswer& answer, std::string* reason, std::string*) {
    return ErrorReasonOf(json::parse(answer.body, nullptr, false), reason);
}

// A page that is not the service's JSON at all (a proxy's, a CDN's) is a failure of the service.
const ServiceStyle kStyle = {kUserAgent, {}, true, ReasonOfAnswer};

// Reads `answer`, the service's JSON for one place, as the forecast for the plan's place in the
// unit it was asked for, fetched at `now` (shown in the place's own time): false when the answer
// is no JSON, is cut short, is an error answer (the request's fault), lacks the daily values or
// has them in another form, or fails CheckForecast as of `now`.
bool Read(std::string_view answer, const SourcePlan& plan, std::time_t now, Forecast* forecast,
          SourceFailure* failure) {
    const bool celsius = plan.celsius;
    json root;
    if (!ParseServiceJson(answer, &root, failure)) return false;
    if (std::string reason; ErrorReasonOf(root, &reason)) {
        return Fail(failure, false, "%s", reason.c_str());
    }

    const json* daily = JsonMember(root, "daily");
    if (daily == nullptr || !daily->is_object()) {
        return Fail(failure, true, "the answer holds no daily forecast");
    }
    constexpr const char* kColumns[] = {"time", "weather_code", "temperature_2m_max",
                                        "temperature_2m_min", "precipitation_probability_max"};
    const json* columns[5];
    for (int i = 0; i < 5; ++i) {
        columns[i] = JsonMember(*daily, kColumns[i]);
        if (columns[i] == nullptr || !columns[i]->is_array()) {
            return Fail(failure, true, "the answer holds no daily %s", kColumns[i]);
        }
        if (columns[i]->size() != columns[0]->size()) {
            return Fail(failure, true, "the daily %s and time differ in length", kColumns[i]);
        }
    }
    std::size_t days = columns[0]->size();
    if (days == 0) {
        return Fail(failure, true, "the answer holds no days");
    }
    long offset = 0;
    if (const json* given = JsonMember(root, "utc_offset_seconds"); given != nullptr) {
        // Read as a double, so that no value, however large or signed, overflows on the way.
        double seconds = given->is_number() ? given->get<double>() : kMostOffsetSeconds + 1.0;
        if (!(seconds >= -kMostOffsetSeconds && seconds <= kMostOffsetSeconds) ||
            seconds != std::floor(seconds)) {
            return Fail(failure, true, "the answer's utc_offset_seconds is no time zone offset");
        }
        offset = static_cast<long>(seconds);
    }

    Forecast read = ForecastOfPlan(plan, kCredit, now, offset);
    // More days than a page holds are not read: a mirror may send thousands.
    constexpr std::size_t kMostDays = kPageLimit / 32;
    read.days.reserve(std::min(days, kMostDays));
    for (std::size_t d = 0; d < days && read.days.size() < kMostDays; ++d) {
        ForecastDay day;
        if (!ParseDate((*columns[0])[d], &day.date)) {
            return Fail(failure, true, "the daily time holds something other than a date");
        }
        if (!ReadDegrees((*columns[2])[d], celsius, &day.high) ||
            !ReadDegrees((*columns[3])[d], celsius, &day.low)) {
            return Fail(failure, true, "the daily temperatures hold something other than degrees");
        }
        if (!ReadPercent((*columns[4])[d], &day.chance)) {
            return Fail(failure, true,
                        "the daily precipitation_probability_max holds something other than a "
                        "percentage");
        }
        day.phrase = Describe((*columns[1])[d]);
        read.days.push_back(std::move(day));
    }
    if (!CheckForecast(read, now, failure)) return false;
    *forecast = std::move(read);
    return true;
}

bool Fetch(const SourcePlan& plan, const FetchOptions& options, Forecast* forecast,
           SourceFailure* failure) {
    std::string body;
    return AskService(kStyle, plan.url, options.limits, &body, failure) &&
           Read(body, plan, options.now, forecast, failure);
}

}  // namespace

const BuiltInSource kOpenMeteoSource = {
    kScheme,       kService,     kCredit,    kLicence, kAddress, kCovers,
    kDefaultPlace, kStandInHelp, kAloneHelp, Plan,     Fetch,    Read,
};

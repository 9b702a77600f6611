#include "web/sources/bright_sky_source.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "buffers/shared_buffers.h"
#include "platform/text/text.h"
#include "platform/zones/zone_rules.h"
#include "resources/version_info.h"
#include "web/sources/service_answer.h"
#include "web/sources/service_json.h"
#include "web/sources/weather_codes.h"

namespace {

using nlohmann::json;
using std::chrono::sys_days;

constexpr char kScheme[] = "bright-sky";
constexpr char kService[] = "Bright Sky";
// The DWD's terms ask for the data's source to be named with it.
constexpr char kCredit[] = "Ten-Day Forecast by Bright Sky (DWD)";
constexpr char kLicence[] =
    "Forecasts for the whole world also from Bright Sky (brightsky.dev), with data of the "
    "Deutscher Wetterdienst (DWD).";
constexpr char kAddress[] = "bright-sky://api.brightsky.dev/weather";
constexpr char kCovers[] = "";  // everywhere
constexpr int kDefaultPlace = 3;
constexpr char kStandInHelp[] = "Bright Sky (the DWD's forecasts, everywhere)";
constexpr char kAloneHelp[] = "";
constexpr std::size_t kMostZoneName = 64;  // the longest tz name has 32 characters
constexpr long kMostOffsetSeconds = 18 * 3600;
constexpr long kDaySeconds = 86400;

// A day's hours are enough for a fair high and low: three quarters of them with a temperature,
// some in the night or morning, where the low falls, and some in the afternoon, where the high
// does.
constexpr int kFewestHours = 18;
constexpr int kMorningEnds = 9;       // hours 0 to 8
constexpr int kAfternoonStarts = 12;  // hours 12 to 17
constexpr int kAfternoonEnds = 18;
constexpr long kHourSeconds = 3600;

// ---- The place's zone

// Whether `name` may be a tz database name: "Europe/Berlin", "America/Port-au-Prince",
// "Etc/GMT+5". The service refuses one it does not know (its 422).
bool IsZoneName(std::string_view name) {
    if (name.empty() || name.size() > kMostZoneName || name.front() == '/' || name.back() == '/' ||
        name.find("//") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '/' && c != '_' && c != '-' && c != '+') {
            return false;
        }
    }
    return true;
}

// ---- The address

bool Plan(const SourceAddress& address, SourcePlan* plan, SourceFailure* refusal) {
    // The place's own zone, which the postal code tables give; tz= in the address wins.
    std::string zone = address.query.place.zone;
    for (const SourceParameter& parameter : address.parameters) {
        if (parameter.name == "temperature_unit") {
            if (parameter.value != "celsius" && parameter.value != "fahrenheit") {
                return Fail(refusal, false,
                            "temperature_unit= is celsius or fahrenheit for Bright Sky");
            }
        } else if (parameter.name == "tz") {
            // "+" stands for itself: a zone name has no blanks.
            zone = DecodePercent(parameter.value, false);
            if (!IsZoneName(zone)) {
                return Fail(refusal, false,
                            "tz= is no time zone name (such as Europe/Berlin) for Bright Sky");
            }
        } else {
            return Fail(refusal, false, "the Bright Sky source takes no parameter %s",
                        platform::ShownText(parameter.name).c_str());
        }
    }
    if (zone.empty()) {
        return Fail(refusal, false,
                    "the Bright Sky source needs the place's time zone: give tz= (such as "
                    "tz=Europe/Berlin)");
    }
    std::string encodedZone;
    for (char c : zone) encodedZone += c == '+' ? std::string("%2B") : std::string(1, c);
    // The range of dates is the run's: the fetch adds it.
    plan->url = address.base + "?lat=" + address.query.place.latitude +
                "&lon=" + address.query.place.longitude + "&tz=" + encodedZone +
                "&max_dist=" + std::to_string(kBrightSkyMostDistance) + "&units=dwd";
    plan->title = address.query.place.title;
    plan->celsius = address.query.celsius;
    return true;
}

// The zone that the plan's request names (its tz=), as Plan wrote it; empty when it names none.
std::string ZoneOf(const SourcePlan& plan) {
    const std::size_t start = plan.url.find("&tz=");
    if (start == std::string::npos) return "";
    const std::size_t from = start + 4;
    const std::string written = plan.url.substr(from, plan.url.find('&', from) - from);
    std::string zone;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written.compare(i, 3, "%2B") == 0) {
            zone += '+';
            i += 2;
        } else {
            zone += written[i];
        }
    }
    return zone;
}

std::string IsoDate(sys_days day) {
    std::chrono::year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

// The dates asked for at `now`, read by the service as local midnights in the zone asked for:
// from the place's date today to the midnight that ends its tenth day, whose last hour's
// precipitation the record at that midnight gives. The place's date is not known before the
// answer gives its offset, so the range holds every date that may be today somewhere (UTC-12
// to UTC+14); the forecasts end 240 hours after they were made, so a longer range costs no more
// than a day of past hours.
std::string RangeOf(std::time_t now) {
    using namespace std::chrono;
    const sys_seconds at{seconds(static_cast<long long>(now))};
    const sys_days earliest = floor<days>(at - hours(12));
    const sys_days latest = floor<days>(at + hours(14));
    return "&date=" + IsoDate(earliest) + "&last_date=" + IsoDate(latest + days(kPageDays));
}

// ---- The answers

// The service's reason in an answer that is not 200: {"detail": "..."} (a 404, a 400), or
// FastAPI's list of refused parameters {"detail": [{"loc": ["query", "tz"], "msg": "..."}, ...]}
// (a 422), the first in the message and all of them beside it.
bool ReasonOf(const ServiceAnswer& answer, std::string* reason, std::string* detail) {
    json root = json::parse(answer.body, nullptr, false);
    const json* given = JsonMember(root, "detail");
    if (given == nullptr) return false;
    if (given->is_string()) {
        *reason = ServiceReasonLine(given->get_ref<const std::string&>());
        return !reason->empty();
    }
    if (!given->is_array()) return false;
    std::string all;
    for (const json& item : *given) {
        const std::string* message = JsonString(item, "msg");
        if (message == nullptr) continue;
        std::string where;
        if (const json* loc = JsonMember(item, "loc");
            loc != nullptr && loc->is_array() && !loc->empty() && loc->back().is_string()) {
            where = loc->back().get<std::string>() + ": ";
        }
        std::string line = ServiceReasonLine(where + *message);
        if (reason->empty()) *reason = line;
        all += (all.empty() ? "" : "; ") + line;
    }
    if (reason->empty()) return false;
    *detail = all;
    return true;
}

// A page that is not the service's (a front's 403 in
// HTML) is its failure, as the request is always of the same form, and so is no station near
// enough (its 404 with a reason): another source may well have the place. A parameter it refuses
// with its reason (a zone it does not know, its 422; a 400) is the request's fault.
const ServiceStyle kStyle = {kUserAgent, {"Accept: application/json"}, true, ReasonOf, true};

// A timestamp of the answer, "2027-01-03T14:00:00+01:00" ("Z" is +00:00), with the local date
// and hour that its own offset gives.
struct Stamp {
    std::time_t when = 0;
    long offsetSeconds = 0;
    sys_days date;
    int hour = 0;
    sys_days dateOfHourEnded;  // the local date one second before
};

bool ReadStamp(std::string_view text, Stamp* stamp) {
    int year, month, day, hour, minute, second;
    if (text.size() < 20 || !ReadDigits(text, 0, 4, &year) || text[4] != '-' ||
        !ReadDigits(text, 5, 2, &month) || text[7] != '-' || !ReadDigits(text, 8, 2, &day) ||
        text[10] != 'T' || !ReadDigits(text, 11, 2, &hour) || text[13] != ':' ||
        !ReadDigits(text, 14, 2, &minute) || text[16] != ':' || !ReadDigits(text, 17, 2, &second) ||
        hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    long offset = 0;
    std::string_view zone = text.substr(19);
    if (zone != "Z") {
        int hours, minutes;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') ||
            !ReadDigits(zone, 1, 2, &hours) || zone[3] != ':' ||
            !ReadDigits(zone, 4, 2, &minutes) || minutes > 59) {
            return false;
        }
        offset = (hours * 3600L + minutes * 60L) * (zone[0] == '-' ? -1 : 1);
        if (offset > kMostOffsetSeconds || offset < -kMostOffsetSeconds) return false;
    }
    std::chrono::year_month_day date{std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) return false;
    stamp->date = sys_days(date);
    const long long local = stamp->date.time_since_epoch().count() * kDaySeconds + hour * 3600LL +
                            minute * 60LL + second;
    stamp->when = static_cast<std::time_t>(local - offset);
    stamp->offsetSeconds = offset;
    stamp->hour = hour;
    stamp->dateOfHourEnded = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(local - 1)));
    return true;
}

// What an hour's icon or condition tells, from the least to the most: a day shows its most
// telling hour. What falls from the sky tells more than the sky, the rarer and the more harmful
// more than the common; of the sky, clouds more than sun, and a clear day more than a clear
// night.
struct Telling {
    char word[24];  // the service's icon or condition
    char phrase[14];
    int rank;
};
constexpr Telling kTelling[] = {
    {"clear-night", "Clear", 1},
    {"clear-day", "Sunny", 2},
    {"partly-cloudy-night", "Partly Cloudy", 3},
    {"partly-cloudy-day", "Partly Cloudy", 3},
    {"cloudy", "Cloudy", 4},
    {"wind", "Windy", 5},
    {"fog", "Fog", 6},
    {"rain", "Rain", 7},
    {"sleet", "Sleet", 8},
    {"snow", "Snow", 9},
    {"hail", "Hail", 10},
    {"thunderstorm", "T-Storms", 11},
};

const Telling* TellingOf(const json& record, const char* name) {
    const std::string* word = JsonString(record, name);
    if (word == nullptr) return nullptr;  // null: the service's best effort found none
    for (const Telling& entry : kTelling) {
        if (*word == entry.word) return &entry;
    }
    return nullptr;  // "dry", or a word of a later version
}

struct Hour {
    const std::string* text = nullptr;  // the timestamp as written
    Stamp at;
    std::optional<double> celsius;
    std::optional<double> chance;
    const Telling* telling = nullptr;
};

// A number or null member; false when it is neither, or a number outside [least, most].
bool ReadNumber(const json& record, const char* name, double least, double most,
                std::optional<double>* number) {
    number->reset();
    const json* value = JsonMember(record, name);
    if (value == nullptr || value->is_null()) return true;
    if (!value->is_number()) return false;
    double given = value->get<double>();
    if (!(given >= least && given <= most)) return false;
    *number = given;
    return true;
}

bool ReadHour(const json& record, Hour* hour, SourceFailure* failure) {
    const std::string* stamp = JsonString(record, "timestamp");
    hour->text = stamp;
    if (stamp == nullptr || !ReadStamp(*stamp, &hour->at)) {
        return Fail(failure, true, "a record's timestamp is no time");
    }
    if (!ReadNumber(record, "temperature", -kMostDegrees, kMostDegrees, &hour->celsius)) {
        return Fail(failure, true, "a record's temperature is no number of degrees");
    }
    if (!ReadNumber(record, "precipitation_probability", 0, 100, &hour->chance)) {
        return Fail(failure, true, "a record's precipitation_probability is no percentage");
    }
    const Telling* icon = TellingOf(record, "icon");
    const Telling* condition = TellingOf(record, "condition");
    hour->telling = icon == nullptr || (condition != nullptr && condition->rank > icon->rank)
                        ? condition
                        : icon;
    return true;
}

struct DayHours {
    int temperatures = 0;
    bool morning = false;
    bool afternoon = false;
    double high = 0;
    double low = 0;
    std::optional<double> chance;
    const Telling* telling = nullptr;
};

// What today's hours still ahead give: the high of those in the afternoon, the low of those in
// the night or morning, the chance and the most telling hour of them all.
struct HoursAhead {
    bool any = false;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<double> chance;
    const Telling* telling = nullptr;
};

bool IsMorning(int hour) { return hour < kMorningEnds; }
bool IsAfternoon(int hour) { return hour >= kAfternoonStarts && hour < kAfternoonEnds; }

const Telling* MoreTelling(const Telling* day, const Telling* hour) {
    return hour != nullptr && (day == nullptr || hour->rank > day->rank) ? hour : day;
}

// The place's offset from UTC at `now`: its zone's by the system's tz database, where that knows
// the zone. Otherwise (no tz database, or a zone that the service knows and it does not) the
// answer's own offsets tell it, that of the last hour begun by `now` (of the first, when all are
// to come), which is the zone's but in the hour after a change of summer time in a zone that
// changes at half past the hour.
long OffsetAt(const std::string& zone, const std::vector<Hour>& hours, std::time_t now) {
    long ruled = 0;
    platform::ZoneFailure why;
    if (!zone.empty() && platform::ZoneOffsetAt(zone, now, &ruled, &why) &&
        ruled >= -kMostOffsetSeconds && ruled <= kMostOffsetSeconds) {
        return ruled;
    }
    long offset = hours.front().at.offsetSeconds;
    for (const Hour& hour : hours) {
        if (hour.at.when > now) break;
        offset = hour.at.offsetSeconds;
    }
    return offset;
}

// What is said of the forecast's station (the first source of the forecast kind, else the first
// source) when it lies farther than kBrightSkyNamedDistance: "Bright Sky's forecast is of the
// station LEIPZIG/HALLE, 31 km away"; otherwise nothing.
struct Station {
    std::string station;
    long distanceMetres = -1;
    std::string remark;
};

void ReadStation(const json& root, Station* reading) {
    const json* sources = JsonMember(root, "sources");
    if (sources == nullptr || !sources->is_array() || sources->empty()) return;
    const json* chosen = &sources->front();
    for (const json& source : *sources) {
        const std::string* type = JsonString(source, "observation_type");
        if (type != nullptr && *type == "forecast") {
            chosen = &source;
            break;
        }
    }
    if (const std::string* name = JsonString(*chosen, "station_name"); name != nullptr) {
        reading->station = ServiceReasonLine(*name);
    }
    std::optional<double> distance;
    if (ReadNumber(*chosen, "distance", 0, 1e8, &distance) && distance.has_value()) {
        reading->distanceMetres = platform::RoundHalfAway(*distance);
    }
    if (reading->distanceMetres > kBrightSkyNamedDistance) {
        const long km =
            platform::RoundHalfAway(static_cast<double>(reading->distanceMetres) / 1000);
        reading->remark =
            reading->station.empty()
                ? "Bright Sky's forecast is of a station " + std::to_string(km) + " km away"
                : "Bright Sky's forecast is of the station " + reading->station + ", " +
                      std::to_string(km) + " km away";
    }
}

// Reads `answer`, the service's hourly records for one place, as the forecast for the plan's
// place in its unit, as of `now`. A day is the place's own, from local midnight to midnight by
// the records' own offsets (23 or 25 hours on a change of summer time); a temperature belongs to
// its timestamp's day, a chance of precipitation to the day of the hour that ended at it. The
// days run from the place's date at `now` (by its zone's offset then, which the forecast's
// "Updated" time takes too) for at most the page's ten. Today is always there, from its hours
// still ahead (the hour begun by `now` among them): its high that of those in its afternoon
// (12:00 to 18:00), its low that of those in its night or morning (before 09:00), while one of
// each is ahead, its chance the greatest of theirs, its phrase that of the most telling of
// them; "--" for what they do not give. A later day shows only when at least 18 of its hours
// have a temperature, some of them in its night or morning and some in its afternoon: its high
// and low are theirs, its chance the greatest of its hours' chances, its phrase that of its most
// telling hour. Hours given twice count once (the first), in any order. A far station is named in
// the forecast's remark. False when the answer is no JSON, is cut short, holds no records or
// records of another form, has no day covered enough (today counted with its past hours), or
// fails CheckForecast as of `now`.
bool Read(std::string_view answer, const SourcePlan& plan, std::time_t now, Forecast* forecast,
          SourceFailure* failure) {
    const bool celsius = plan.celsius;
    json root;
    if (!ParseServiceJson(answer, &root, failure)) return false;
    const json* records = JsonMember(root, "weather");
    if (records == nullptr || !records->is_array() || records->empty()) {
        return Fail(failure, true, "the answer holds no hourly records");
    }
    std::vector<Hour> hours;
    hours.reserve(records->size());
    for (const json& record : *records) {
        Hour hour;
        if (!ReadHour(record, &hour, failure)) return false;
        hours.push_back(hour);
    }
    // In the order of time, each hour once: the first of the same time is the one the service
    // put first.
    std::stable_sort(hours.begin(), hours.end(),
                     [](const Hour& a, const Hour& b) { return a.at.when < b.at.when; });
    hours.erase(std::unique(hours.begin(), hours.end(),
                            [](const Hour& a, const Hour& b) { return a.at.when == b.at.when; }),
                hours.end());

    const long offset = OffsetAt(ZoneOf(plan), hours, now);
    const sys_days today = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(static_cast<long long>(now) + offset)));
    const sys_days end = today + std::chrono::days(kPageDays);

    std::map<sys_days, DayHours> days;
    HoursAhead ahead;
    auto extreme = [](std::optional<double>* value, double given, bool most) {
        *value = value->has_value() ? (most ? std::max(**value, given) : std::min(**value, given))
                                    : given;
    };
    for (const Hour& hour : hours) {
        if (hour.at.date >= today && hour.at.date < end) {
            DayHours& day = days[hour.at.date];
            if (hour.celsius.has_value()) {
                const double degrees = *hour.celsius;
                day.high = day.temperatures == 0 ? degrees : std::max(day.high, degrees);
                day.low = day.temperatures == 0 ? degrees : std::min(day.low, degrees);
                ++day.temperatures;
                day.morning = day.morning || IsMorning(hour.at.hour);
                day.afternoon = day.afternoon || IsAfternoon(hour.at.hour);
            }
            day.telling = MoreTelling(day.telling, hour.telling);
            // Today's hour still ahead: it has not ended by `now`.
            if (hour.at.date == today && hour.at.when + kHourSeconds > now) {
                ahead.any = true;
                if (hour.celsius.has_value() && IsAfternoon(hour.at.hour)) {
                    extreme(&ahead.high, *hour.celsius, true);
                }
                if (hour.celsius.has_value() && IsMorning(hour.at.hour)) {
                    extreme(&ahead.low, *hour.celsius, false);
                }
                ahead.telling = MoreTelling(ahead.telling, hour.telling);
            }
        }
        // The chance is of the hour that ended at the timestamp.
        if (hour.chance.has_value() && hour.at.dateOfHourEnded >= today &&
            hour.at.dateOfHourEnded < end) {
            std::optional<double>& chance = days[hour.at.dateOfHourEnded].chance;
            chance = std::max(chance.value_or(0), *hour.chance);
            if (hour.at.dateOfHourEnded == today && hour.at.when > now) {
                ahead.any = true;
                extreme(&ahead.chance, *hour.chance, true);
            }
        }
    }

    Forecast read = ForecastOfPlan(plan, kCredit, now, offset);
    int most = 0;
    bool covered = false;
    auto add = [&read, celsius](sys_days date, const Telling* telling,
                                const std::optional<double>& high, const std::optional<double>& low,
                                const std::optional<double>& chance) {
        ForecastDay entry;
        entry.date = std::chrono::year_month_day(date);
        entry.phrase = telling != nullptr ? telling->phrase : kNoWeatherCode;
        long whole = 0;
        if (high.has_value() && WholeDegrees(*high, true, celsius, &whole)) entry.high = whole;
        if (low.has_value() && WholeDegrees(*low, true, celsius, &whole)) entry.low = whole;
        if (chance.has_value()) entry.chance = platform::RoundHalfAway(*chance);
        read.days.push_back(std::move(entry));
    };
    for (const auto& [date, day] : days) {
        most = std::max(most, day.temperatures);
        const bool enough = day.temperatures >= kFewestHours && day.morning && day.afternoon;
        covered = covered || enough;
        if (date == today) {
            if (ahead.any) add(date, ahead.telling, ahead.high, ahead.low, ahead.chance);
        } else if (enough) {
            add(date, day.telling, day.high, day.low, day.chance);
        }
    }
    if (!covered) {
        if (hours.back().at.date < today || hours.front().at.date >= end) {
            // A stale cache, a mirror's old copy, or hours of another year altogether.
            const bool gone = hours.back().at.date < today;
            Fail(failure, true, "the forecast is out of date");
            return FailDetail(
                failure, "its %s hour is %s", gone ? "last" : "first",
                ServiceReasonLine(*(gone ? hours.back() : hours.front()).text).c_str());
        }
        Fail(failure, true, "the answer covers no day with enough hourly temperatures");
        return FailDetail(failure, "a day needs %d of them; the answer's days have at most %d",
                          kFewestHours, most);
    }
    if (!CheckForecast(read, now, failure)) return false;
    Station station;
    ReadStation(root, &station);
    read.remark = station.remark;
    *forecast = std::move(read);
    return true;
}

bool Fetch(const SourcePlan& plan, const FetchOptions& options, Forecast* forecast,
           SourceFailure* failure) {
    std::string body;
    return AskService(kStyle, plan.url + RangeOf(options.now), options.limits, &body, failure) &&
           Read(body, plan, options.now, forecast, failure);
}

}  // namespace

const BuiltInSource kBrightSkySource = {
    kScheme,       kService,     kCredit,    kLicence, kAddress, kCovers,
    kDefaultPlace, kStandInHelp, kAloneHelp, Plan,     Fetch,    Read,
};

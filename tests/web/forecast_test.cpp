// What every source shares: degrees in the unit asked for, the one check of a forecast's days
// and temperatures, and the class and naming of a service's failures.
#include "web/forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "buffers/shared_buffers.h"
#include "tests/support/source_rows.h"
#include "web/sources/forecast_source.h"
#include "web/sources/service_answer.h"

namespace {

using std::chrono::December;
using std::chrono::year;
using std::chrono::year_month_day;

// The bound of 999 applies to the value as it was given, before the conversion. So 999 C is read
// and becomes 999 * 9 / 5 + 32 = 1830.2, thus 1830, while 999.5 F is refused although it needs no
// conversion. Rounding comes last: 33 F is 0.56 C and gives 1.
TEST(WholeDegrees, ConvertsThenRoundsHalvesAwayFromZeroWithinTheBound) {
    const struct {
        double degrees;
        bool givenInCelsius, askedInCelsius;
        bool read;
        long whole;
    } cases[] = {
        {72.4, false, false, true, 72},
        {-0.5, false, false, true, -1},
        {0.5, true, true, true, 1},
        {72, false, true, true, 22},    // 22.2
        {33, false, true, true, 1},     // 0.56
        {-40, false, true, true, -40},  // the same in both
        {22, true, false, true, 72},    // 71.6
        {999, false, false, true, 999},
        {999, true, false, true, 1830},  // beyond the bound once converted: CheckForecast's to say
        {-999, true, true, true, -999},
        {999.5, false, false, false, 0},
        {-1e300, true, false, false, 0},
        {std::numeric_limits<double>::infinity(), false, false, false, 0},
        {std::nan(""), false, true, false, 0},
    };
    for (const auto& c : cases) {
        long whole = 0;
        SCOPED_TRACE(std::to_string(c.degrees) + (c.givenInCelsius ? " C" : " F"));
        EXPECT_EQ(WholeDegrees(c.degrees, c.givenInCelsius, c.askedInCelsius, &whole), c.read);
        // A refused value promises nothing about the result, so the 0 in those rows is never
        // compared.
        if (c.read) {
            EXPECT_EQ(whole, c.whole);
        }
    }
}

// Three days from `first`, 40/30 each, in New York's winter time.
Forecast DaysFrom(year_month_day first) {
    // The base of the CheckForecast rows: a forecast that passes if its first day is near the day
    // of the download.
    Forecast forecast;
    forecast.offsetSeconds = -5 * 3600;
    for (int d = 0; d < 3; ++d) {
        ForecastDay day;
        // Counting in sys_days carries over the end of a month or a year, which adding to the day
        // field would not do.
        day.date = std::chrono::sys_days(first) + std::chrono::days(d);
        day.high = 40;
        day.low = 30;
        forecast.days.push_back(day);
    }
    return forecast;
}

TEST(CheckForecast, DaysInOrderOfTodayWithinTheBound) {
    // 2026-12-25 03:00 UTC: still the 24th in New York.
    constexpr std::time_t kNow = 1798167600;
    const year_month_day today = year{2026} / December / 24;
    auto with = [&](auto change) {
        Forecast forecast = DaysFrom(today);
        change(forecast);
        return forecast;
    };
    const struct {
        const char* name;
        Forecast forecast;
        const char* message;  // empty: passes
        const char* detail;
    } cases[] = {
        {"Today", DaysFrom(today), "", ""},
        {"TwoDaysAhead", DaysFrom(year{2026} / December / 26), "", ""},
        {"TwoDaysBehind", DaysFrom(year{2026} / December / 22), "", ""},
        {"ThreeDaysAhead", DaysFrom(year{2026} / December / 27),
         "weather.gov: the forecast is out of date",
         "its first day is 2026-12-27, the download's 2026-12-24"},
        {"TenYearsAhead", DaysFrom(year{9999} / December / 20),
         "weather.gov: the forecast is out of date",
         "its first day is 9999-12-20, the download's 2026-12-24"},
        // The place's own date counts: in UTC it is the 25th, two days before the 27th.
        {"ThePlacesOwnDate",
         [&] {
             Forecast f = DaysFrom(year{2026} / December / 27);
             f.offsetSeconds = 0;
             return f;
         }(),
         "", ""},
        {"Twice", with([](Forecast& f) { f.days[2].date = f.days[1].date; }),
         "weather.gov: the forecast's days are out of order", "its day 2026-12-25 comes twice"},
        {"Reversed", with([](Forecast& f) { std::swap(f.days[0], f.days[2]); }),
         "weather.gov: the forecast's days are out of order",
         "its day 2026-12-25 follows 2026-12-26"},
        {"HighOutOfRange", with([](Forecast& f) { f.days[1].high = 1830; }),
         "weather.gov: the answer holds a temperature out of range", "1830 degrees on 2026-12-25"},
        {"LowOutOfRange", with([](Forecast& f) { f.days[2].low = -1000; }),
         "weather.gov: the answer holds a temperature out of range", "-1000 degrees on 2026-12-26"},
        {"AtTheBound", with([](Forecast& f) { f.days[0].high = 999, f.days[0].low = -999; }), "",
         ""},
        {"NoneIsInRange", with([](Forecast& f) { f.days[0].high.reset(); }), "", ""},
        {"NoDays", with([](Forecast& f) { f.days.clear(); }),
         "weather.gov: the answer holds no days", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFailure failure;
        bool passed = CheckForecast(c.forecast, kNow, &failure);
        EXPECT_EQ(passed, c.message[0] == '\0');
        EXPECT_EQ(
            passed ? "" : SourceFailureText(testing_support::SourceRow("weather-gov"), failure),
            c.message);
        EXPECT_EQ(failure.detail, c.detail);
        EXPECT_TRUE(passed || failure.standIn);
    }
}

TEST(ServiceFailures, AreTheServicesOrTheRequestsAndNameTheService) {
    const struct {
        long status;
        bool explained, unexplainedIsTheServices;
        bool serviceFailed;  // false: the request's own fault
    } statuses[] = {
        {500, true, false, true},  {503, false, false, true},
        {429, true, false, true},  {400, true, true, false},
        {404, true, false, false}, {403, false, false, false},  // weather.gov's front
        {403, false, true, true},                               // a CDN's page before Open-Meteo
        {301, false, true, true},
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(IsFailureOfService(c.status, c.explained, c.unexplainedIsTheServices),
                  c.serviceFailed);
    }
    // A source alone names itself before its reason, and the cause after it.
    SourceFailure step{"cannot reach x", "could not resolve the name: no network?",
                       "InternetOpenUrl Error: 6 (Could not resolve host: x)", true};
    EXPECT_EQ(SourceFailureText(testing_support::SourceRow("open-meteo"), step),
              "Open-Meteo: cannot reach x (could not resolve the name: no network?)");
    EXPECT_TRUE(
        IsContentType(" Application/Problem+JSON ; charset=utf-8", "application/problem+json"));
    EXPECT_FALSE(IsContentType("application/json", "application/problem+json"));
}

TEST(CheckAddressKind, TakesTheSchemesTheProgramReadsInEitherCase) {
    // The kinds as the table gives them, each source's scheme and its "+http" form.
    std::string kinds = " is not a kind of address Cirrovan reads (http, https, file";
    for (const BuiltInSource* source : BuiltInSources()) {
        kinds += std::string(", ") + source->scheme + ", " + source->scheme + "+http";
        for (std::string scheme :
             {std::string(source->scheme), source->scheme + std::string("+HTTP")}) {
            scheme[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(scheme[0])));
            EXPECT_TRUE(CheckAddressKind((scheme + "://127.0.0.1/?zip=").c_str())) << scheme;
        }
    }
    kinds += ")";
    const struct {
        std::string address;
        std::string message;  // empty: taken
    } cases[] = {
        {"http://gateway.example/cgi-bin/html2txt?url=", ""},
        {"HTTPS://gateway.example/", ""},
        {"file:///home/me/forecasts/", ""},
        {"open-meto+http://127.0.0.1/v1/forecast?zip=", "WeatherUrl: 'open-meto+http'" + kinds},
        {"ftp://example/", "WeatherUrl: 'ftp'" + kinds},
        {"open-meteo//api.open-meteo.com/v1/forecast?zip=",
         "WeatherUrl: 'open-meteo//api.open-meteo.com/v1/foreca' has no scheme"},
        {"", "WeatherUrl: '' has no scheme"},
        {"://host/", "WeatherUrl: '://host/' has no scheme"},
        {"1http://host/", "WeatherUrl: '1http://host/' has no scheme"},
        // A long scheme is quoted as far as the whole list still fits the message.
        {std::string(60, 'x') + "://host/",
         "WeatherUrl: '" + std::string(199 - 14 - kinds.size(), 'x') + "'" + kinds},
        // What is quoted shows as one line, cut at a whole character.
        {"\x1b]0;x\x07//" + std::string(31, 'a') + "\xc3\xa9\xc3\xa9",
         "WeatherUrl: ' ]0;x //" + std::string(31, 'a') + "\xc3\xa9' has no scheme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        FormatErrorText("%s", "");
        EXPECT_EQ(CheckAddressKind(c.address.c_str()), c.message.empty());
        EXPECT_EQ(ErrorText, c.message);
    }
}

// With a source whose scheme is long, the full list would leave the quoted scheme no room: the
// message names each kind in the compact form, and the detail line lists them all in full.
TEST(CheckAddressKind, ALongSchemeInTheTableDropsNoKind) {
    BuiltInSource austria = testing_support::SourceRow("bright-sky");
    austria.scheme = "geosphere-austria";
    BuiltInSource norway = austria;
    norway.scheme = "met-norway-locationforecast";
    std::vector<const BuiltInSource*> fourth(BuiltInSources().begin(), BuiltInSources().end());
    fourth.push_back(&austria);
    std::vector<const BuiltInSource*> fifth = fourth;
    fifth.push_back(&norway);
    EXPECT_TRUE(CheckAddressKind("Geosphere-Austria+HTTP://127.0.0.1/", fourth));
    for (const auto& table : {fourth, fifth}) {
        std::string compact = "http, https, file";
        std::string full = compact;
        for (const BuiltInSource* source : table) {
            compact += std::string(", ") + source->scheme + "[+http]";
            full += std::string(", ") + source->scheme + ", " + source->scheme + "+http";
        }
        for (const std::string& mistyped :
             {std::string("geosphere-austira"), std::string(60, 'x')}) {
            SCOPED_TRACE(std::to_string(table.size()) + " rows, " + mistyped);
            FormatErrorDetail("%s", "");
            EXPECT_FALSE(CheckAddressKind((mistyped + "://host/").c_str(), table));
            const std::string text = ErrorText;
            const std::string kinds = "' is not a kind of address Cirrovan reads (" + compact + ")";
            ASSERT_TRUE(text.starts_with("WeatherUrl: '") && text.ends_with(kinds)) << text;
            // The scheme quoted as far as the room goes, at most its first 40 characters.
            const std::string quoted = text.substr(13, text.size() - 13 - kinds.size());
            EXPECT_EQ(quoted, mistyped.substr(0, std::min<std::size_t>(
                                                     40, kErrorTextSize - 1 - 13 - kinds.size())));
            EXPECT_EQ(ErrorDetail, "Cirrovan reads " + full);
        }
    }
    // The table of the program leaves the detail line alone.
    FormatErrorDetail("%s", "");
    EXPECT_FALSE(CheckAddressKind("geosphere-austria://host/"));
    EXPECT_STREQ(ErrorDetail, "");
}

}  // namespace

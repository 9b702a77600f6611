// The built-in weather.gov source: the requests an address makes, the forecast an answer gives,
// and the two requests against a stand-in for the service on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "buffers/shared_buffers.h"
#include "tests/support/source_rows.h"
#include "tests/support/test_servers.h"
#include "tests/support/weather_gov_answers.h"
#include "tests/support/weather_gov_server.h"
#include "web/source_address.h"
#include "web/sources/forecast_source.h"
#include "web/sources/weather_gov_source.h"

namespace {

using testing_support::GovForecastAnswer;
using testing_support::GovPeriod;
using testing_support::GovProblem;
using testing_support::kGovAnswerTime;
using testing_support::kGovWeek;
using testing_support::NetworkTest;
using testing_support::WeatherGovServer;

// The plan of `address`, "failed: <message>" when it is refused.
std::string PlanOf(const std::string& address, SourcePlan* plan) {
    return testing_support::PlanOf(kWeatherGovSource, address, plan);
}

TEST(WeatherGovPlan, AsksForThePointOfThePlace) {
    const struct {
        const char* name;
        const char* address;
        const char* result;  // the first request, or "failed: " and the message
        const char* title;
    } cases[] = {
        {"ZipFromTheTable", "weather-gov://api.weather.gov/?zip=12345",
         "https://api.weather.gov/points/42.8142,-73.9396", "Schenectady, NY"},
        {"NoSlashAfterTheHost", "weather-gov://api.weather.gov?zip=12345",
         "https://api.weather.gov/points/42.8142,-73.9396", "Schenectady, NY"},
        {"PlainHttpMirror", "weather-gov+http://127.0.0.1:8080/nws/?zip=12345",
         "http://127.0.0.1:8080/nws/points/42.8142,-73.9396", "Schenectady, NY"},
        {"FourDecimalsAtMostNoTrailingZeros",
         "weather-gov://h/?latitude=38.897700&longitude=-77.036553&place=White+House&zip=",
         "https://h/points/38.8977,-77.0366", "White House"},
        {"WholeDegrees", "weather-gov://h/?latitude=40.0&longitude=-75&zip=",
         "https://h/points/40,-75", "40.0, -75"},
        {"Celsius", "weather-gov://h/?temperature_unit=celsius&zip=12345",
         "https://h/points/42.8142,-73.9396", "Schenectady, NY"},
        {"NotInTheTable", "weather-gov://h/?zip=00000",
         "failed: Area code 00000 is not in the ZIP code table; give latitude= and longitude= "
         "in WeatherUrl",
         nullptr},
        {"ZipNotAtTheEnd", "weather-gov://h/?zip=&temperature_unit=celsius12345",
         "failed: WeatherUrl: the address must end in zip= (the area code is appended to it)",
         nullptr},
        {"AnotherParameter", "weather-gov://h/?units=si&zip=12345",
         "failed: WeatherUrl: the weather.gov source takes no parameter units", nullptr},
        {"FallbackNoneLeavesItAlone", "weather-gov://h/?fallback=none&zip=12345",
         "https://h/points/42.8142,-73.9396", "Schenectady, NY"},
        {"AnotherUnit", "weather-gov://h/?temperature_unit=kelvin&zip=12345",
         "failed: WeatherUrl: temperature_unit= is celsius or fahrenheit for weather.gov", nullptr},
        // Hosts and ports that no request can reach are refused before any is made.
        {"Ipv6Host", "weather-gov+http://[::1]:8080/?zip=12345",
         "http://[::1]:8080/points/42.8142,-73.9396", "Schenectady, NY"},
        {"PortOutOfRange", "weather-gov+http://127.0.0.1:99999/?zip=12345",
         "failed: WeatherUrl: the port of the address is no number from 1 to 65535", nullptr},
        {"PortZero", "weather-gov://h:0/?zip=12345",
         "failed: WeatherUrl: the port of the address is no number from 1 to 65535", nullptr},
        {"PortNotANumber", "weather-gov+http://127.0.0.1:PA:5/?zip=12345",
         "failed: WeatherUrl: the port of the address is no number from 1 to 65535", nullptr},
        {"EmptyPort", "weather-gov://h:/?zip=12345",
         "failed: WeatherUrl: the port of the address is no number from 1 to 65535", nullptr},
        {"Ipv6Unclosed", "weather-gov+http://[::1/?zip=12345",
         "failed: WeatherUrl: the address has an IPv6 address without its closing ']'", nullptr},
        {"Ipv6Malformed", "weather-gov+http://[zz]:8080/?zip=12345",
         "failed: WeatherUrl: the address is malformed (Bad IPv6 address)", nullptr},
        {"HostMalformed", "weather-gov://h<x/?zip=12345",
         "failed: WeatherUrl: the address is malformed (Bad hostname)", nullptr},
        {"EmptyHost", "weather-gov+http:///?zip=12345",
         "failed: WeatherUrl: the address names no host", nullptr},
        {"OnlyAPort", "weather-gov://:443/?zip=12345",
         "failed: WeatherUrl: the address names no host", nullptr},
        {"UserAndPassword", "weather-gov+http://u:p@127.0.0.1:8080/?zip=12345",
         "failed: WeatherUrl: the address gives a user name or password, which a built-in source "
         "does not send",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourcePlan plan;
        EXPECT_EQ(PlanOf(c.address, &plan), c.result);
        if (c.title != nullptr) {
            EXPECT_EQ(plan.title, c.title);
        }
    }
    SourcePlan plan;
    PlanOf("weather-gov://h/?temperature_unit=celsius&zip=12345", &plan);
    EXPECT_TRUE(plan.celsius);
    // The point is rounded to four decimals, without trailing zeros, as the service takes it
    // without redirecting.
    EXPECT_EQ(PlanOf("weather-gov://h/?latitude=-0.00001&longitude=42.81425&zip=", &plan),
              "https://h/points/0,42.8143");
    EXPECT_EQ(PlanOf("weather-gov://h/?latitude=42.80&longitude=-73&zip=", &plan),
              "https://h/points/42.8,-73");
}

// The days of an answer, a line each: "May 12 Sunny 72/50 0".
std::string DaysOf(const std::string& answer, bool celsius = false,
                   long long now = kGovAnswerTime) {
    Forecast forecast;
    SourceFailure failure;
    if (!kWeatherGovSource.read(answer, {"", "Schenectady, NY", celsius}, now, &forecast,
                                &failure)) {
        FormatErrorText("%s", SourceFailureText(kWeatherGovSource, failure).c_str());
        FormatErrorDetail("%s", failure.detail.c_str());
        return std::string("failed: ") + ErrorText;
    }
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto value = [](const std::optional<long>& v) {
        return v.has_value() ? std::to_string(*v) : std::string("--");
    };
    std::string text;
    for (const ForecastDay& day : forecast.days) {
        text += std::string(months[unsigned(day.date.month()) - 1]) + " " +
                std::to_string(unsigned(day.date.day())) + " " + day.phrase + " " +
                value(day.high) + "/" + value(day.low) + " " + value(day.chance) + "\n";
    }
    return text;
}

// The periods from `from` up to but not including `to`, as copies that a test may change. Week(0,
// 2) is the first day and its night, and Week(1, 14) starts with that night. The bounds are not
// checked: `from` must not exceed `to`, nor `to` the size of kGovWeek.
std::vector<GovPeriod> Week(std::size_t from, std::size_t to) {
    return {kGovWeek.begin() + from, kGovWeek.begin() + to};
}

TEST(WeatherGovPhrase, FitsTheMemoInTheOpenMeteoWords) {
    const struct {
        const char* shortForecast;
        const char* phrase;
    } cases[] = {
        {"Sunny", "Sunny"},
        {"Mostly Clear", "Mostly Clear"},
        {"Partly Cloudy", "Partly Cloudy"},
        {"Patchy Fog", "Fog"},
        {"Chance Rain Showers", "Rain Showers"},
        {"Slight Chance Showers And Thunderstorms", "T-Storms"},
        {"Chance Showers And Thunderstorms then Mostly Sunny", "T-Storms"},
        {"Mostly Sunny then Chance Showers And Thunderstorms", "Mostly Sunny"},
        {"Rain And Snow Likely", "Rain And Snow"},
        {"Light Snow Likely", "Light Snow"},
        {"Heavy Snow", "Heavy Snow"},
        {"Freezing Drizzle", "Frzg Drizzle"},
        {"Areas Of Smoke", "Smoke"},
        {"Hot", "Hot"},
        {"Shots", "Shots"},  // words are whole: no "Hot" in it
        {"Frost", "Frost"},  // short and plain: as it stands
        {"Widespread Frost", "Mixed"},
        {"Rain Rain", "Rain"},
        {"Ash Ash", "Mixed"},  // would not read back whole
        {"<b>", "Mixed"},
        {"", "--"},
        {" then Sunny", "--"},
    };
    for (const auto& c : cases) {
        std::vector<GovPeriod> day = Week(0, 2);
        day[0].shortForecast = c.shortForecast;
        EXPECT_EQ(DaysOf(GovForecastAnswer(day)), std::string("May 12 ") + c.phrase + " 72/50 0\n")
            << c.shortForecast;
    }
}

TEST(ReadWeatherGovForecast, ADayForEachDateWithItsNightAsTheLow) {
    Forecast forecast;
    SourceFailure failure;
    ASSERT_TRUE(kWeatherGovSource.read(GovForecastAnswer(kGovWeek), {"", "Schenectady, NY", false},
                                       kGovAnswerTime, &forecast, &failure));
    EXPECT_EQ(forecast.credit, "Seven-Day Forecast by weather.gov");
    EXPECT_EQ(forecast.updated, 1747028482);  // 2025-05-12T05:41:22+00:00
    EXPECT_EQ(forecast.offsetSeconds, -4 * 3600);

    const std::string week =
        "May 12 Sunny 72/50 0\nMay 13 Rain Showers 75/55 40\nMay 14 Fog 68/49 90\n"
        "May 15 Rain And Snow 41/33 70\nMay 16 Partly Sunny 58/41 0\n"
        "May 17 T-Storms 66/47 30\nMay 18 Sunny 70/52 0\n";
    std::vector<GovPeriod> overnight = kGovWeek;
    overnight.insert(overnight.begin(),
                     {"Overnight", "2025-05-12T00:00:00-04:00", "2025-05-12T06:00:00-04:00", false,
                      "48", "F", "null", "Patchy Fog"});
    std::vector<GovPeriod> afternoon = kGovWeek;
    afternoon[0].name = "This Afternoon";
    afternoon[0].start = "2025-05-12T14:00:00-04:00";
    const struct {
        const char* name;
        std::vector<GovPeriod> periods;
        long long now;
        std::string days;
    } cases[] = {
        {"Today", kGovWeek, kGovAnswerTime, week},
        {"ThisAfternoon", afternoon, kGovAnswerTime, week},
        {"OvernightIsTheEndOfLastNight", overnight, kGovAnswerTime - 3 * 3600, week},
        {"TonightIsADayWithoutItsHigh", Week(1, 14), kGovAnswerTime,
         "May 12 Mostly Clear --/50 0\n" + week.substr(week.find("May 13"))},
        {"PeriodsOverAreLeftOut", kGovWeek, kGovAnswerTime + 13 * 3600,
         "May 12 Mostly Clear --/50 0\n" + week.substr(week.find("May 13"))},
        {"ADayWithoutItsNight", Week(0, 13), kGovAnswerTime,
         week.substr(0, week.find("May 18")) + "May 18 Sunny 70/-- 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaysOf(GovForecastAnswer(c.periods), false, c.now), c.days);
    }
}

// The unit of each period and the unit asked for are separate: a value is converted only where the
// two differ.
TEST(ReadWeatherGovForecast, DegreesInTheUnitAskedFor) {
    std::vector<GovPeriod> celsius = Week(0, 2);
    celsius[0].temperature = "22";
    celsius[0].unit = "C";
    celsius[1].temperature = "-3";
    celsius[1].unit = "C";
    // Already in the unit asked for, so 22 and -3 pass unchanged.
    EXPECT_EQ(DaysOf(GovForecastAnswer(celsius), true), "May 12 Sunny 22/-3 0\n");
    // 22 °C is 71.6 °F and -3 °C is 26.6 °F. Both are rounded to the nearest degree, 72 and 27,
    // where cutting the decimals would give 71 and 26.
    EXPECT_EQ(DaysOf(GovForecastAnswer(celsius), false), "May 12 Sunny 72/27 0\n");
    // 72 °F is 22.2 °C, 50 °F 10 °C; 33 °F is 0.56 °C, and -40 is -40 in both.
    std::vector<GovPeriod> fahrenheit = Week(0, 2);
    fahrenheit[1].temperature = "33";
    EXPECT_EQ(DaysOf(GovForecastAnswer(fahrenheit), true), "May 12 Sunny 22/1 0\n");
    fahrenheit[0].temperature = "-40";
    // A temperature of null is a missing value, not an error and not 0: the day stays, and its low
    // prints as "--".
    fahrenheit[1].temperature = "null";
    EXPECT_EQ(DaysOf(GovForecastAnswer(fahrenheit), true), "May 12 Sunny -40/-- 0\n");
}

TEST(ReadWeatherGovForecast, AnswersThatAreNoForecastFail) {
    auto with = [](const std::string& from, const std::string& to) {
        std::string answer = GovForecastAnswer(Week(0, 2));
        answer.replace(answer.find(from), from.size(), to);
        return answer;
    };
    std::vector<GovPeriod> twice = Week(0, 2);
    twice.insert(twice.end(), kGovWeek.begin(), kGovWeek.begin() + 2);
    std::vector<GovPeriod> boiling = Week(0, 2);
    boiling[0].temperature = "999";
    boiling[0].unit = "C";
    const struct {
        const char* name;
        std::string answer;
        long long now;
        const char* message;
    } cases[] = {
        {"NoPeriods", with(R"("periods":[)", R"("periods":[],"x":[)"), kGovAnswerTime,
         "weather.gov: the answer holds no forecast periods"},
        {"NoProperties", R"({"type":"Feature"})", kGovAnswerTime,
         "weather.gov: the answer holds no forecast periods"},
        {"OnlyTheEndOfLastNightLeft",
         GovForecastAnswer({{"Overnight", "2025-05-12T00:00:00-04:00", "2025-05-12T06:00:00-04:00",
                             false, "48", "F", "null", "Patchy Fog"}}),
         kGovAnswerTime - 3 * 3600, "weather.gov: the forecast is out of date"},
        {"TemperatureAsAnObject", with(R"("temperature":72)", R"("temperature":{"value":72})"),
         kGovAnswerTime, "weather.gov: a period's temperature is no number of degrees F or C"},
        {"UnitUnknown", with(R"("temperatureUnit":"F")", R"("temperatureUnit":"K")"),
         kGovAnswerTime, "weather.gov: a period's temperature is no number of degrees F or C"},
        {"NoTime", with("2025-05-12T18:00:00-04:00", "2025-05-12 18:00"), kGovAnswerTime,
         "weather.gov: a period's startTime or endTime is no time"},
        {"NoCalendarDay", with("2025-05-12T06:00:00-04:00", "2025-02-30T06:00:00-04:00"),
         kGovAnswerTime, "weather.gov: a period's startTime or endTime is no time"},
        {"ChanceOver100", with(R"("value":null)", R"("value":101)"), kGovAnswerTime,
         "weather.gov: a period's probabilityOfPrecipitation is no percentage"},
        {"NoDaytime", with(R"("isDaytime":true)", R"("isDaytime":"yes")"), kGovAnswerTime,
         "weather.gov: a period's isDaytime is neither true nor false"},
        // Days that are no forecast of the run's day, in the model's words.
        {"Reversed", GovForecastAnswer({kGovWeek.rbegin(), kGovWeek.rend()}), kGovAnswerTime,
         "weather.gov: the forecast's days are out of order"},
        {"Twice", GovForecastAnswer(twice), kGovAnswerTime,
         "weather.gov: the forecast's days are out of order"},
        {"HotterThanTheBoundOnceConverted", GovForecastAnswer(boiling), kGovAnswerTime,
         "weather.gov: the answer holds a temperature out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaysOf(c.answer, false, c.now), std::string("failed: ") + c.message);
    }
    DaysOf(GovForecastAnswer(twice));
    EXPECT_STREQ(ErrorDetail, "its day 2025-05-12 comes twice");
    DaysOf(GovForecastAnswer(boiling));
    EXPECT_STREQ(ErrorDetail, "1830 degrees on 2025-05-12");
}

// The service over plain http on 127.0.0.1.
class WeatherGovFetchTest : public NetworkTest {
  protected:
    // The base class is set up first. An ASSERT that fails here keeps the test body from running,
    // so no test asks a service that did not start.
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(service_.Start());
        page_ = std::make_unique<ScopedPageText>();
    }
    // Asks the local service for `query` and gives back the fetch's result, 1 for a page and 0 for
    // a failure. The default time is one at which the week's answer is current; a test of stale
    // answers passes a later one.
    int Fetch(const std::string& query, long long now = kGovAnswerTime) {
        return FetchForecastPage(service_.Address(query).c_str(), Options(now));
    }
    // Takes PageLength bytes and does not stop at a terminator, so a stray zero byte inside the
    // page would show up in a comparison.
    std::string Page() const { return std::string(PageText, static_cast<std::size_t>(PageLength)); }
    // The answers from now on: the point's, and the forecast's, which is the week's when it has
    // neither a body nor a redirection.
    void Answer(const WeatherGovServer::Answer& points, const WeatherGovServer::Answer& forecast) {
        service_.AnswerPoints(points);
        // A forecast of {} therefore means the good week. The status is not looked at, so an error
        // status with an empty body and no location would also be replaced by the week with status
        // 200. A failure needs a body to get through.
        bool week = forecast.body.empty() && forecast.location.empty();
        service_.AnswerForecast(week ? WeatherGovServer::Answer{200, GovForecastAnswer(kGovWeek)}
                                     : forecast);
    }

    WeatherGovServer service_;
    // Declared after service_, so it is destroyed before the service.
    std::unique_ptr<ScopedPageText> page_;
};

TEST_F(WeatherGovFetchTest, AsksThePointThenTheForecastItNames) {
    ASSERT_EQ(Fetch("zip=12345"), 1) << ErrorText;
    EXPECT_TRUE(
        Page().starts_with("   [1]Home   [2]Local Forecast   [3]Maps   [4]Help\n\n"
                           "   Schenectady, NY\n   Seven-Day Forecast by weather.gov\n"
                           "   Updated May 12 1:41 AM\n\n   Day   Forecast   Hi/Lo   Precip\n"
                           "   [5]Monday\n   May 12 Sunny Sunny   72/50   0 %\n"))
        << Page();
    EXPECT_STREQ(FetchNote, "");

    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/points/42.8142,-73.9396");
    EXPECT_EQ(requests[1].path, WeatherGovServer::kForecastPath);
    EXPECT_TRUE(requests[1].params.empty());
    for (const auto& request : requests) {
        EXPECT_EQ(request.userAgent, "Cirrovan/1.01");
        EXPECT_EQ(request.accept, "application/geo+json");
        EXPECT_EQ(request.featureFlags, "");
    }

    // Celsius is asked of the forecast, which the answer's own unit then confirms.
    std::vector<GovPeriod> celsius = Week(0, 2);
    celsius[0].temperature = "22";
    celsius[0].unit = "C";
    celsius[1].temperature = "10";
    celsius[1].unit = "C";
    service_.AnswerForecast({200, GovForecastAnswer(celsius)});
    ASSERT_EQ(Fetch("temperature_unit=celsius&zip=12345"), 1) << ErrorText;
    EXPECT_NE(Page().find("   May 12 Sunny Sunny   22/10   0 %\n"), std::string::npos) << Page();
    requests = service_.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].params, (std::multimap<std::string, std::string>{{"units", "si"}}));
}

TEST_F(WeatherGovFetchTest, FailuresSayWhatTheServiceSaid) {
    const std::string point = testing_support::GovPointsAnswer(service_.Origin());
    auto elsewhere = [&point](const std::string& origin) {
        std::string answer = point;
        std::string from = "\"forecast\":\"" + point.substr(point.find("\"id\":\"") + 6);
        from = from.substr(0, from.find("/points"));
        answer.replace(answer.find(from), from.size(), "\"forecast\":\"" + origin);
        return answer;
    };
    const std::string problem = "application/problem+json";
    const struct {
        const char* name;
        WeatherGovServer::Answer points;
        WeatherGovServer::Answer forecast;
        const char* message;
        const char* detail;
        std::size_t requests;
    } cases[] = {
        {"OutsideTheUs",
         {404,
          GovProblem(404, "InvalidPoint", "Data Unavailable For Requested Point",
                     "Unable to provide data for requested point 42.8142,-73.9396"),
          problem},
         {},
         "weather.gov: Data Unavailable For Requested Point",
         "Unable to provide data for requested point 42.8142,-73.9396",
         1},
        {"GridExpired",
         {},
         {503,
          GovProblem(503, "ForecastGridExpired", "Forecast Grid Expired",
                     "The requested forecast grid was issued 2020-02-11T02:50:40+00:00 and has "
                     "expired."),
          problem},
         "weather.gov: Forecast Grid Expired",
         "The requested forecast grid was issued 2020-02-11T02:50:40+00:00 and has expired.",
         2},
        {"ProblemShownInItsOrder",
         {404,
          GovProblem(404, "InvalidPoint",
                     "Bad\xC2\x9B"
                     "31m \\u202Epoint",
                     "Unable at \xE2\x81\xA7"
                     "42.8142\xE2\x80\xAEgnp.exe"),
          problem},
         {},
         "weather.gov: Bad 31m  point",
         "Unable at  42.8142 gnp.exe",
         1},
        {"CdnAccessDenied",
         {403, "<HTML><HEAD><TITLE>Access Denied</TITLE></HEAD></HTML>", "text/html"},
         {},
         "weather.gov: HTTP 403",
         "",
         1},
        {"ProblemWithoutItsType",
         {500, GovProblem(500, "UnexpectedProblem", "Unexpected Problem", "x"), "text/plain"},
         {},
         "weather.gov: HTTP 500",
         "",
         1},
        {"PointWithoutForecast",
         {200, R"({"properties":{"gridId":"ALY"}})"},
         {},
         "weather.gov: the point's answer names no forecast address",
         "",
         1},
        {"ForecastElsewhere",
         {200, elsewhere("https://attacker.example")},
         {},
         "weather.gov: the forecast address is on another server",
         nullptr,
         1},
        {"ForecastOnAnotherPort",
         {200, elsewhere("http://127.0.0.1:1")},
         {},
         "weather.gov: the forecast address is on another server",
         nullptr,
         1},
        {"ForecastCutShort",
         {},
         {200, GovForecastAnswer(kGovWeek).substr(0, 900)},
         "weather.gov: the answer is cut short (its JSON ends early)",
         "",
         2},
        {"ForecastTooLarge",
         {},
         {200, std::string(300 * 1024, ' ') + GovForecastAnswer(kGovWeek)},
         "weather.gov: the answer is larger than 256 KiB",
         "",
         2},
    };
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.points, c.forecast);
        EXPECT_EQ(Fetch("zip=12345"), 0);
        EXPECT_STREQ(ErrorText, c.message);
        if (c.detail != nullptr) {
            EXPECT_STREQ(ErrorDetail, c.detail);
        }
        asked += c.requests;
        EXPECT_EQ(service_.requests().size(), asked);
    }
}

// The point's answer may name the forecast on the service's own server, but not as a user: the
// name and password would be sent along, so nothing is asked there.
TEST_F(WeatherGovFetchTest, AForecastAddressWithAUserNameIsNotAsked) {
    std::string point = testing_support::GovPointsAnswer(service_.Origin());
    const std::string forecast = "\"forecast\":\"" + service_.Origin();
    point.replace(point.find(forecast), forecast.size(),
                  "\"forecast\":\"http://u:p@" + service_.Origin().substr(std::strlen("http://")));
    Answer({200, point}, {});
    EXPECT_EQ(Fetch("zip=12345"), 0);
    EXPECT_STREQ(ErrorText, "weather.gov: the forecast address is on another server");
    EXPECT_EQ(service_.requests().size(), 1u);
}

// A redirection is followed on the service's own scheme, host and port only: one to another
// server (another port is another server) is a failure of the service, and nothing is asked there.
TEST_F(WeatherGovFetchTest, RedirectsAreFollowedOnTheServicesServerOnly) {
    WeatherGovServer other;
    ASSERT_TRUE(other.Start());
    const std::string otherHost = other.Origin().substr(std::strlen("http://"));
    const std::string point = "/points/42.8142,-73.9396";
    const struct {
        const char* name;
        WeatherGovServer::Answer points;
        WeatherGovServer::Answer forecast;
    } elsewhere[] = {
        {"ForecastMoved",
         {},
         {301, "", "text/html", other.Origin() + WeatherGovServer::kForecastPath}},
    };
    for (const auto& c : elsewhere) {
        SCOPED_TRACE(c.name);
        Answer(c.points, c.forecast);
        EXPECT_EQ(Fetch("zip=12345"), 0);
        EXPECT_EQ(ErrorText, "weather.gov: the service redirected to another host (" + otherHost +
                                 "), which is not followed");
        EXPECT_EQ(PageLength, 0);
    }
    EXPECT_TRUE(other.requests().empty());

    // On its own server too, an address with a user name or password would send them along.
    const std::string withUser = "http://u:p@" +
                                 service_.Origin().substr(std::string("http://").size()) +
                                 WeatherGovServer::kForecastPath;
    std::size_t before = service_.requests().size();
    Answer({}, {302, "", "text/html", withUser});
    EXPECT_EQ(Fetch("zip=12345"), 0);
    EXPECT_EQ(ErrorText, "weather.gov: the service redirected to another host (" +
                             service_.Origin().substr(std::string("http://").size()) +
                             "), which is not followed");
    EXPECT_EQ(service_.requests().size(), before + 2);  // the point, then the forecast once
    for (const auto& request : service_.requests()) {
        EXPECT_EQ(request.path.find("u:p"), std::string::npos);
    }

    // On its own server a redirection is followed, as many times as libcurl would.
    Answer({}, {});
    std::size_t asked = service_.requests().size();
    const std::string moved = "weather-gov+" + service_.Origin() + "/moved/?zip=12345";
    ASSERT_EQ(FetchForecastPage(moved.c_str(), Options(kGovAnswerTime)), 1) << ErrorText;
    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), asked + 3);
    EXPECT_EQ(requests[asked].path, "/moved" + point);
    EXPECT_EQ(requests[asked + 1].path, point);

    // A loop ends at the twentieth hop, however long the hops take on a loaded machine: the
    // forecast is asked once and after each of twenty hops, as libcurl follows them elsewhere.
    service_.AnswerForecast({301, "", "text/html", std::string(WeatherGovServer::kForecastPath)});
    FetchOptions patient = Options(kGovAnswerTime);
    patient.limits.totalMs = 30000;
    patient.limits.stallMs = 10000;
    asked = service_.requests().size();
    EXPECT_EQ(FetchForecastPage(service_.Address("zip=12345").c_str(), patient), 0);
    EXPECT_STREQ(ErrorText, "weather.gov: 127.0.0.1 redirected too many times");
    EXPECT_STREQ(ErrorDetail, "InternetOpenUrl Error: 2f (Maximum (20) redirects followed)");
    EXPECT_EQ(service_.requests().size(), asked + 1 + 21);  // the point, then the forecast
}

// The service answers just as it does for a good fetch; only the clock given to the fetch is 30
// days later.
TEST_F(WeatherGovFetchTest, AStaleAnswerIsOutOfDate) {
    EXPECT_EQ(Fetch("zip=12345", kGovAnswerTime + 30 * 86400), 0);
    EXPECT_STREQ(ErrorText, "weather.gov: the forecast is out of date");
    // The end of the last night, the one after Sunday, May 18, in the answer's own local time and
    // offset.
    EXPECT_STREQ(ErrorDetail, "its last period ended at 2025-05-19T06:00:00-04:00");
}

}  // namespace

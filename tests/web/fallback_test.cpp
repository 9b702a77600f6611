// The Open-Meteo source falling back to weather.gov, both stand-ins on 127.0.0.1: when it does
// (the service failed), when it does not (the request's own fault, no request made, none asked
// for), and what is said when both fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "buffers/shared_buffers.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/open_meteo_server.h"
#include "tests/support/source_rows.h"
#include "tests/support/test_servers.h"
#include "tests/support/weather_gov_answers.h"
#include "tests/support/weather_gov_server.h"
#include "web/sources/forecast_source.h"
#include "web/sources/open_meteo_source.h"

namespace {

using testing_support::ClosedPort;
using testing_support::GovProblem;
using testing_support::kGovAnswerTime;
using testing_support::NetworkTest;
using testing_support::OpenMeteoServer;
using testing_support::RawServer;
using testing_support::WeatherGovServer;

// The credit line of the weather.gov page. Searched for together with the title line just before
// it, it proves where the page came from, since both sources can give the same title.
constexpr char kGovCredit[] = "   Seven-Day Forecast by weather.gov\n";

// Holds both test servers for one test. GoogleTest makes a new fixture for each test, so request
// records start empty there, but within a test they add up, and an answer given to a server stays
// until the next one replaces it. The tables below count on both.
class FallbackTest : public NetworkTest {
  protected:
    // A failed ASSERT here leaves only SetUp, but GoogleTest then skips the test body, so no case
    // runs against a server that is not listening.
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(openMeteo_.Start());
        ASSERT_TRUE(weatherGov_.Start());
        page_ = std::make_unique<ScopedPageText>();
    }
    // Open-Meteo at `host` (a "HOST:PORT" of its own), falling back to the weather.gov stand-in.
    std::string AddressAt(const std::string& host, const std::string& query = "zip=12345") {
        std::string address = openMeteo_.AddressFallingBackTo(weatherGov_.FallbackAddress(), query);
        std::string::size_type start = address.find("127.0.0.1");
        return address.replace(start, address.find('/', start) - start, host);
    }
    // Gives 1 for a page and 0 for a failure. The note is emptied first, so that one left by an
    // earlier fetch cannot pass for this one's. The time given is that of the weather.gov answers,
    // because a forecast's first day is checked against the time of the download.
    int Fetch(const std::string& address) {
        FetchNote[0] = '\0';
        return FetchForecastPage(address.c_str(), Options(kGovAnswerTime));
    }
    // Read by its length and not up to the first NUL, so a stray NUL inside the page would show in
    // a comparison.
    std::string Page() const { return std::string(PageText, static_cast<std::size_t>(PageLength)); }

    OpenMeteoServer openMeteo_;
    WeatherGovServer weatherGov_;
    std::unique_ptr<ScopedPageText> page_;
};

TEST_F(FallbackTest, AServiceThatFailsGivesWayToWeatherGov) {
    RawServer stalled(RawServer::WaitForClose);
    ASSERT_TRUE(stalled.ok());
    const std::string unresolvable = testing_support::UnresolvableHost();
    const std::string own =
        openMeteo_.AddressFallingBackTo(weatherGov_.FallbackAddress(), "zip=12345");
    // A stand-in elsewhere, whose forecast must not become the memo.
    OpenMeteoServer elsewhere;
    ASSERT_TRUE(elsewhere.Start());
    std::string elsewhereUrl = elsewhere.Address("zip=12345");
    elsewhereUrl.erase(0, std::strlen("open-meteo+"));
    // The run's own day twice.
    std::string twice = TenDayAnswerFrom(NewYorkDate(kGovAnswerTime));
    twice.replace(twice.find("2025-05-13"), 10, "2025-05-12");
    const struct {
        const char* name;
        std::string address;
        int status;
        std::string body;
        const char* why;            // in the note: "Open-Meteo failed (<why>...)"
        std::string location = {};  // the answer redirects there
    } cases[] = {
        {"NoConnection", AddressAt("127.0.0.1:" + std::to_string(ClosedPort())), 200, "",
         "cannot reach 127.0.0.1, no connection could be made"},
        {"NoNameResolution", AddressAt(unresolvable), 200, "", "cannot reach xxxxxxxx"},
        {"Stalled", AddressAt("127.0.0.1:" + std::to_string(stalled.port())), 200, "",
         "127.0.0.1 did not answer in time, the server sent nothing for "},
        {"BadGateway", own, 502, "<html><body>502 Bad Gateway</body></html>", "HTTP 502"},
        {"Unavailable", own, 503, "Service Unavailable", "HTTP 503"},
        {"CdnAccessDenied", own, 403, "<HTML><HEAD><TITLE>Access Denied</TITLE></HEAD></HTML>",
         "HTTP 403"},
        {"RateLimited", own, 429, R"({"reason":"Too many concurrent requests","error":true})",
         "Too many concurrent requests"},
        {"NotJson", own, 200, "<html>Maintenance</html>", "the answer is not valid JSON"},
        {"CutShort", own, 200, kTenDayAnswer.substr(0, 200),
         "the answer is cut short (its JSON ends early)"},
        {"NoDailyForecast", own, 200, R"({"latitude":42.8})", "the answer holds no daily forecast"},
        {"DaysOutOfOrder", own, 200, twice, "the forecast's days are out of order"},
        {"OutOfDate", own, 200, TenDayAnswerFrom(std::chrono::year{2020} / 1 / 1),
         "the forecast is out of date"},
        {"RedirectedElsewhere", own, 302, "",
         "the service redirected to another host (127.0.0.1:", elsewhereUrl},
        {"TooLarge", own, 200, std::string(kOpenMeteoAnswerLimit + 1, ' '),
         "the answer is larger than 256 KiB"},
    };
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openMeteo_.Answer(c.status, c.body, c.location);
        ASSERT_EQ(Fetch(c.address), 1) << ErrorText;
        EXPECT_NE(Page().find("   Schenectady, NY\n" + std::string(kGovCredit)), std::string::npos)
            << Page();
        std::string note = FetchNote;
        EXPECT_TRUE(note.starts_with(std::string("Open-Meteo failed (") + c.why)) << note;
        EXPECT_TRUE(note.ends_with("); the forecast is from weather.gov")) << note;
        asked += 2;
        EXPECT_EQ(weatherGov_.requests().size(), asked);
    }
    EXPECT_STREQ(FetchNote,
                 "Open-Meteo failed (the answer is larger than 256 KiB); the forecast "
                 "is from weather.gov");
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(FallbackTest, TheSamePlaceAndUnitAreAskedOfTheFallback) {
    openMeteo_.Answer(502, "Bad Gateway");
    // The coordinates stand in for the area code, so zip= may stay empty, though it still has to
    // come last. The '+' in the place is a blank in a query, hence "White House" in the page.
    std::string address = openMeteo_.AddressFallingBackTo(
        weatherGov_.FallbackAddress(),
        "temperature_unit=celsius&latitude=38.8977&longitude=-77.0366&place=White+House&zip=");
    ASSERT_EQ(Fetch(address), 1) << ErrorText;
    EXPECT_NE(Page().find("   White House\n"), std::string::npos) << Page();
    auto requests = weatherGov_.requests();
    // Fatal, since the next lines index both entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/points/38.8977,-77.0366");
    // The whole map is compared, so a parameter of Open-Meteo's that leaked into the weather.gov
    // request would fail here. Celsius in the one service's terms is units=si in the other's.
    EXPECT_EQ(requests[1].params, (std::multimap<std::string, std::string>{{"units", "si"}}));
}

TEST_F(FallbackTest, NoFallbackWhereTheFaultIsTheRequestsOwnOrNoneIsWanted) {
    const std::string withFallback =
        openMeteo_.AddressFallingBackTo(weatherGov_.FallbackAddress(), "zip=12345");
    std::string withUser = withFallback;
    withUser.insert(withUser.find("127.0.0.1"), "u:p@");
    const struct {
        const char* name;
        std::string address;
        int status;
        std::string body;
        const char* message;
        std::size_t openMeteoRequests;  // so far
    } cases[] = {
        {"ErrorWithItsReason", withFallback, 400,
         R"({"error":true,"reason":"Cannot initialize WeatherVariable from invalid String value x"})",
         "Open-Meteo: Cannot initialize WeatherVariable from invalid String value x", 1},
        {"NotFoundWithItsReason", withFallback, 404, R"({"error":true,"reason":"Not Found"})",
         "Open-Meteo: Not Found", 2},
        {"FallbackNone", openMeteo_.Address("zip=12345"), 502, "Bad Gateway",
         "Open-Meteo: HTTP 502", 3},
        {"NotInTheTable",
         openMeteo_.AddressFallingBackTo(weatherGov_.FallbackAddress(), "zip=00000"), 502, "",
         "Area code 00000 is not in the ZIP code table; give latitude= and longitude= in "
         "WeatherUrl",
         3},
        {"FallbackNoSource",
         openMeteo_.AddressFallingBackTo("http://gateway.example/?url=", "zip=12345"), 502, "",
         "WeatherUrl: fallback= names no forecast source without a query, such as "
         "weather-gov://api.weather.gov/ (or none)",
         3},
        {"PortOutOfRange", AddressAt("127.0.0.1:99999"), 502, "",
         "WeatherUrl: the port of the address is no number from 1 to 65535", 3},
        {"UserAndPassword", withUser, 502, "",
         "WeatherUrl: the address gives a user name or password, which a built-in source does "
         "not send",
         3},
        {"FallbackPortOutOfRange",
         openMeteo_.AddressFallingBackTo("weather-gov+http://127.0.0.1:99999/", "zip=12345"), 502,
         "", "WeatherUrl: the port of the fallback= address is no number from 1 to 65535", 3},
        {"FallbackWithAQuery",
         openMeteo_.AddressFallingBackTo(weatherGov_.FallbackAddress() + "?zip=90210", "zip=12345"),
         502, "",
         "WeatherUrl: fallback= names no forecast source without a query, such as "
         "weather-gov://api.weather.gov/ (or none)",
         3},
    };
    std::size_t before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openMeteo_.Answer(c.status, c.body);
        FetchFailure failure{.refused = true};
        EXPECT_EQ(FetchForecastPage(c.address.c_str(), Options(kGovAnswerTime), &failure), 0);
        EXPECT_STREQ(ErrorText, c.message);
        EXPECT_STREQ(FetchNote, "");
        EXPECT_EQ(openMeteo_.requests().size(), c.openMeteoRequests);
        // Refused before any request: the entries' own fault, which no second try mends.
        EXPECT_EQ(failure.refused, c.openMeteoRequests == before);
        before = c.openMeteoRequests;
    }
    EXPECT_TRUE(weatherGov_.requests().empty());
}

TEST_F(FallbackTest, BothFailingNamesBoth) {
    const std::string address =
        openMeteo_.AddressFallingBackTo(weatherGov_.FallbackAddress(), "zip=12345");
    openMeteo_.Answer(502, "Bad Gateway");
    weatherGov_.AnswerForecast(
        {503,
         GovProblem(503, "ForecastGridExpired", "Forecast Grid Expired",
                    "The requested forecast grid was issued 2020-02-11T02:50:40+00:00 and has "
                    "expired."),
         "application/problem+json"});
    EXPECT_EQ(Fetch(address), 0);
    EXPECT_STREQ(ErrorText, "Open-Meteo: HTTP 502; weather.gov: Forecast Grid Expired");
    EXPECT_STREQ(ErrorDetail,
                 "Open-Meteo: HTTP 502; weather.gov: The requested forecast grid was issued "
                 "2020-02-11T02:50:40+00:00 and has expired.");
    EXPECT_STREQ(FetchNote, "");

    // Failed steps say so in libcurl's words, and the message still fits with both names.
    std::string closed = AddressAt("127.0.0.1:" + std::to_string(ClosedPort()));
    weatherGov_.AnswerPoints({500, std::string(400, 'x'), "text/html"});
    EXPECT_EQ(Fetch(closed), 0);
    EXPECT_STREQ(ErrorText,
                 "Open-Meteo: cannot reach 127.0.0.1 (no connection could be made); weather.gov: "
                 "HTTP 500");
    EXPECT_TRUE(std::string(ErrorDetail)
                    .starts_with("Open-Meteo: InternetOpenUrl Error: 7 (Failed to connect to "
                                 "127.0.0.1"))
        << ErrorDetail;
    EXPECT_TRUE(std::string(ErrorDetail).ends_with("; weather.gov: HTTP 500")) << ErrorDetail;
}

TEST_F(FallbackTest, AChainOfThreeGoesOnUntilOneGivesTheForecast) {
    OpenMeteoServer third(NewYorkDate(kGovAnswerTime));
    ASSERT_TRUE(third.Start());
    const std::string address = openMeteo_.AddressFallingBackTo(
        {weatherGov_.FallbackAddress(), third.StandInAddress()}, "zip=12345");
    openMeteo_.Answer(502, "Bad Gateway");
    weatherGov_.AnswerPoints({503, "Service Unavailable", "text/html"});
    ASSERT_EQ(Fetch(address), 1) << ErrorText;
    EXPECT_STREQ(FetchNote,
                 "Open-Meteo failed (HTTP 502); weather.gov failed (HTTP 503); the forecast is "
                 "from Open-Meteo");
    EXPECT_EQ(third.requests().size(), 1u);

    // All three fail: each is named with its reason, and the message keeps to its buffer.
    third.Answer(500, std::string(300, 'x'));
    openMeteo_.Answer(429, R"({"error":true,"reason":")" + std::string(150, 'r') + R"("})");
    EXPECT_EQ(Fetch(address), 0);
    const std::string text = ErrorText;
    EXPECT_TRUE(text.starts_with("Open-Meteo: rrrr")) << text;
    // The long reason gives way, so that the buffer cuts off nothing of the last source's.
    EXPECT_TRUE(text.ends_with("; weather.gov: HTTP 503; Open-Meteo: HTTP 500")) << text;
}

// With no server to reach, every source says what failed, and why once.
TEST_F(FallbackTest, SourcesThatFailAlikeSayWhyOnce) {
    const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
    const std::string address =
        "open-meteo+http://" + closed + "/v1/forecast?fallback=" + "weather-gov%2Bhttp%3A%2F%2F" +
        closed + "%2F," + "bright-sky%2Bhttp%3A%2F%2F" + closed + "%2Fweather&zip=12345";
    EXPECT_EQ(Fetch(address), 0);
    EXPECT_STREQ(ErrorText,
                 "Open-Meteo: cannot reach 127.0.0.1; weather.gov: cannot reach 127.0.0.1; "
                 "Bright Sky: cannot reach 127.0.0.1 (no connection could be made)");
    const std::string detail = ErrorDetail;
    EXPECT_TRUE(detail.starts_with("Open-Meteo: InternetOpenUrl Error: 7 (")) << detail;
    EXPECT_NE(detail.find("; Bright Sky: InternetOpenUrl Error: 7 ("), std::string::npos) << detail;
}

TEST_F(FallbackTest, EverySourceAsAStandInAsksInTheUnitOfTheChain) {
    // Open-Meteo standing in for weather.gov asks for Celsius in its own words, and reads the
    // answer as Celsius; weather.gov standing in asks units=si (the test above).
    OpenMeteoServer standIn(NewYorkDate(kGovAnswerTime));
    ASSERT_TRUE(standIn.Start());
    std::string encoded;
    for (char c : standIn.StandInAddress()) {
        encoded += (c == ':' || c == '/' || c == '+') ? "%" + std::string(c == ':'   ? "3A"
                                                                          : c == '/' ? "2F"
                                                                                     : "2B")
                                                      : std::string(1, c);
    }
    weatherGov_.AnswerPoints({502, "Bad Gateway", "text/html"});
    const std::string address =
        weatherGov_.Address("temperature_unit=celsius&fallback=" + encoded + "&zip=12345");
    ASSERT_EQ(Fetch(address), 1) << ErrorText;
    EXPECT_STREQ(FetchNote, "weather.gov failed (HTTP 502); the forecast is from Open-Meteo");
    auto requests = standIn.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params.find("temperature_unit")->second, "celsius");
    EXPECT_EQ(requests[0].params.find("latitude")->second, "42.8142");
}

TEST_F(FallbackTest, WithoutLibcurlNothingIsCheckedOrAsked) {
    platform::HttpLimits limits = testing_support::TestLimits();
    limits.libcurl = "libcurl-missing.so.4";
    FetchOptions options = Options(kGovAnswerTime);
    options.limits = limits;
    FetchFailure failure{.refused = true};
    EXPECT_EQ(FetchForecastPage(AddressAt("127.0.0.1:99999").c_str(), options, &failure), 0);
    EXPECT_STREQ(ErrorText, "InternetOpen Error: 2");
    EXPECT_TRUE(std::string(ErrorDetail).starts_with("libcurl-missing.so.4, the library that "))
        << ErrorDetail;
    EXPECT_FALSE(failure.refused);
    EXPECT_TRUE(openMeteo_.requests().empty());
}

// The schemes of an address's chain, and its first request.
std::string ChainText(const std::string& address) {
    std::vector<ChainLink> chain;
    if (!testing_support::PlanChain(address, &chain)) return std::string("refused: ") + ErrorText;
    std::string text;
    for (const ChainLink& link : chain)
        text += std::string(link.source->scheme) + " " + link.plan.url + "\n";
    return text;
}

// An address of the default chain's first source asks the rows of the default chain in their
// places, each as it asks alone, where it covers the run's country.
TEST(FallbackAddress, TheDefaultChainIsTheRowsInTheirPlaces) {
    const std::vector<const BuiltInSource*> chain = DefaultChain(BuiltInSources());
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain.front()->defaultPlace, 1);
    const struct {
        const char* country;
        const char* query;
    } places[] = {{"US", "zip=12345"},
                  {"pr", "zip=00601"},
                  {"DE", "zip=10115"},
                  {"se", "zip=11351"},
                  {"gr", "latitude=37.9838&longitude=23.7275&zip="}};  // a country of no table
    for (const auto& place : places) {
        SCOPED_TRACE(place.country);
        FetchOptions options;
        options.country = place.country;
        const std::string query = place.query;
        std::string expected;
        for (const BuiltInSource* row : chain) {
            if (row != chain.front() && !CoversCountry(*row, place.country)) continue;
            std::vector<ChainLink> alone;
            ASSERT_TRUE(testing_support::PlanChain(
                std::string(row->address) + "?fallback=none&" + query, &alone, options))
                << ErrorText;
            expected += std::string(row->scheme) + " " + alone.front().plan.url + "\n";
        }
        std::vector<ChainLink> planned;
        ASSERT_TRUE(testing_support::PlanChain(std::string(chain.front()->address) + "?" + query,
                                               &planned, options))
            << ErrorText;
        std::string text;
        for (const ChainLink& link : planned) {
            text += std::string(link.source->scheme) + " " + link.plan.url + "\n";
        }
        EXPECT_EQ(text, expected);
    }
    // Any other source stays alone.
    for (const BuiltInSource* row : BuiltInSources()) {
        if (row == chain.front()) continue;
        std::string text = ChainText(std::string(row->address) + "?zip=12345");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// The unit is the place's table's (Fahrenheit for the US table, Celsius for any other, the
// table of the entry nearest a place's coordinates), unless the run's Units or the address's own
// temperature_unit= says otherwise; every source of the chain asks in the first one's unit.
TEST(FallbackAddress, TheChainAsksInTheUnitOfThePlaceTheRunOrTheAddress) {
    const std::string meteo = "open-meteo://api.open-meteo.com/v1/forecast?";
    const struct {
        const char* name;
        const char* country;
        const char* units;
        std::string query;
        bool celsius;
    } cases[] = {
        {"UsTable", "US", "", "zip=12345", false},
        {"TerritoryInTheUsTable", "pr", "", "zip=00601", false},
        {"GermanTable", "DE", "", "zip=10115", true},
        {"SwedishTable", "se", "", "zip=11351", true},
        // Paris: its nearest entry is the US table's FPO AE, a post office abroad.
        {"CoordinatesNearAMilitaryPostOffice", "US", "",
         "latitude=48.8566&longitude=2.3522&zip=", true},
        {"CoordinatesNearestAnotherTable", "US", "", "latitude=52.52&longitude=13.4&zip=", true},
        {"CoordinatesNearestTheUsTable", "DE", "", "latitude=42.81&longitude=-73.94&zip=", false},
        // A country without a table is in Celsius wherever its coordinates lie.
        {"CountryWithoutATable", "GR", "", "latitude=42.81&longitude=-73.94&zip=", true},
        {"UnitsOverTheTable", "US", "c", "zip=12345", true},
        {"UnitsOverAnotherTable", "DE", "F", "zip=10115", false},
        {"AddressOverTheTable", "DE", "", "temperature_unit=fahrenheit&zip=10115", false},
        {"AddressOverUnits", "US", "F", "temperature_unit=celsius&zip=12345", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FetchOptions options;
        options.country = c.country;
        options.units = c.units;
        std::vector<ChainLink> chain;
        ASSERT_TRUE(testing_support::PlanChain(meteo + c.query, &chain, options)) << ErrorText;
        ASSERT_GE(chain.size(), 2u);
        for (const ChainLink& link : chain) {
            EXPECT_EQ(link.plan.celsius, c.celsius) << link.source->scheme;
        }
        const std::string asked =
            std::string("temperature_unit=") + (c.celsius ? "celsius" : "fahrenheit");
        EXPECT_NE(chain.front().plan.url.find(asked), std::string::npos) << chain.front().plan.url;
    }
}

// weather.gov covers the US table's places, the territories among them; Bright Sky and
// Open-Meteo every country.
TEST(FallbackAddress, TheRowsSayWhereTheyForecast) {
    const BuiltInSource& gov = testing_support::SourceRow("weather-gov");
    for (const char* country : {"US", "us", "PR", "gu", "VI"}) {
        EXPECT_TRUE(CoversCountry(gov, country)) << country;
    }
    for (const char* country : {"DE", "CA", "se", "GR", ""}) {
        EXPECT_FALSE(CoversCountry(gov, country)) << country;
    }
    for (const char* scheme : {"open-meteo", "bright-sky"}) {
        EXPECT_TRUE(CoversCountry(testing_support::SourceRow(scheme), "DE")) << scheme;
    }
}

// The chain is the rows' places, whichever source they give them to: with Bright Sky first and
// Open-Meteo after it, an address of Bright Sky's has Open-Meteo stand in, and one of Open-Meteo's
// stays alone; a source whose country is not the run's is left out.
TEST(FallbackAddress, NoSourceIsNamedToDecideTheChain) {
    BuiltInSource sky = testing_support::SourceRow("bright-sky");
    BuiltInSource meteo = testing_support::SourceRow("open-meteo");
    BuiltInSource gov = testing_support::SourceRow("weather-gov");
    sky.defaultPlace = 1;
    meteo.defaultPlace = 3;
    gov.defaultPlace = 2;
    meteo.covers = "DE";
    BuiltInSource apart = testing_support::SourceRow("weather-gov");
    apart.defaultPlace = 0;  // outside the default chain
    const BuiltInSource* const rows[] = {&meteo, &gov, &sky};
    const BuiltInSource* const withoutGov[] = {&meteo, &apart, &sky};
    auto schemes = [&rows](const std::string& address, const char* country,
                           SourceTable table = {}) {
        if (table.empty()) table = rows;
        FetchOptions options;
        options.country = country;
        std::vector<ChainLink> chain;
        AddressCheck check;
        if (PlanSourceChain(table, address, options, &chain, &check) != ChainAddress::kPlanned) {
            return std::string("refused: ") + ErrorText;
        }
        std::string text;
        for (const ChainLink& link : chain) text += std::string(link.source->scheme) + " ";
        return text;
    };
    EXPECT_EQ(schemes("bright-sky://api.brightsky.dev/weather?zip=12345", "US"),
              "bright-sky weather-gov ");
    EXPECT_EQ(schemes("bright-sky://api.brightsky.dev/weather?zip=10115", "DE"),
              "bright-sky open-meteo ");
    EXPECT_EQ(schemes("open-meteo://api.open-meteo.com/v1/forecast?zip=12345", "US"),
              "open-meteo ");
    // A row outside the default chain never stands in by default.
    EXPECT_EQ(schemes("bright-sky://api.brightsky.dev/weather?zip=10115", "DE", withoutGov),
              "bright-sky open-meteo ");
    EXPECT_EQ(schemes("bright-sky://api.brightsky.dev/weather?zip=12345", "US", withoutGov),
              "bright-sky ");
    // fallback= is read by the table given, and so is its example of a stand-in.
    EXPECT_EQ(schemes("bright-sky://h/w?fallback=nowhere%3A%2F%2Fh%2F&zip=12345", "US"),
              "refused: WeatherUrl: fallback= names no forecast source without a query, such as "
              "weather-gov://api.weather.gov/ (or none)");
}

TEST(FallbackAddress, FallbackIsOursNotTheServices) {
    // fallback= is ours, not the service's.
    std::string mirror = ChainText(
        "open-meteo://h/f?fallback=weather-gov%2Bhttp%3A%2F%2F127.0.0.1%3A8080%2F&zip=12345");
    EXPECT_NE(mirror.find("\nweather-gov http://127.0.0.1:8080/points/42.8142,-73.9396\n"),
              std::string::npos)
        << mirror;
    EXPECT_EQ(mirror.find("fallback"), std::string::npos);
    std::string alone = ChainText("open-meteo://h/f?fallback=none&zip=12345");
    EXPECT_EQ(std::count(alone.begin(), alone.end(), '\n'), 1) << alone;
}

// The README's and the manual page's example of another stand-in reads as it says.
TEST(FallbackAddress, ThePercentEncodedExampleNamesAMirror) {
    std::string chain = ChainText(
        "open-meteo://api.open-meteo.com/v1/forecast?fallback="
        "weather-gov%2Bhttp%3A%2F%2Fmirror.example.org%3A8080%2F&zip=12345");
    EXPECT_NE(chain.find("\nweather-gov http://mirror.example.org:8080/points/"), std::string::npos)
        << chain;
}

}  // namespace

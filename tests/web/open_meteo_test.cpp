// The built-in Open-Meteo source: the request an address makes, the page an answer gives, and
// the fetch against servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "buffers/shared_buffers.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/open_meteo_server.h"
#include "tests/support/source_rows.h"
#include "tests/support/test_servers.h"
#include "web/sources/forecast_source.h"
#include "web/sources/open_meteo_source.h"

namespace {

using testing_support::NetworkTest;
using testing_support::OpenMeteoServer;
using testing_support::RawServer;

// Expected word for word: the tests compare whole URLs, so the order of these names matters as
// much as the names.
constexpr char kDaily[] =
    "&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max";

struct PlanCase {
    const char* name;
    const char* address;
    const char* url;       // null: the plan fails with `text`
    const char* text;      // the title, or the message
    bool celsius = false;  // the place's unit: a place outside the US table's is in Celsius
};

TEST(OpenMeteoPlan, ReadsItsOwnParametersAndPassesTheRest) {
    auto defaults = [](bool celsius) {
        return std::string(kDaily) + "&temperature_unit=" + (celsius ? "celsius" : "fahrenheit") +
               "&timezone=auto&forecast_days=10";
    };
    const PlanCase cases[] = {
        {"ZipFromTheTable", "open-meteo://api.open-meteo.com/v1/forecast?zip=12345",
         "https://api.open-meteo.com/v1/forecast?latitude=42.8142&longitude=-73.9396",
         "Schenectady, NY"},
        {"LeadingZero", "open-meteo://h/v1/forecast?zip=02462",
         "https://h/v1/forecast?latitude=42.3299&longitude=-71.2562", "Newton Lower Falls, MA"},
        {"PlainHttpMirror", "open-meteo+http://127.0.0.1:8080/v1/forecast?zip=12345",
         "http://127.0.0.1:8080/v1/forecast?latitude=42.8142&longitude=-73.9396",
         "Schenectady, NY"},
        {"CoordinatesReplaceTheZip",
         "open-meteo://h/f?latitude=48.8566&longitude=2.3522&place=Paris%2C+FR&zip=00000",
         "https://h/f?latitude=48.8566&longitude=2.3522", "Paris, FR", true},
        {"CoordinatesAreTheTitleWithoutAPlace",
         "open-meteo://h/f?latitude=-33.9&longitude=151&zip=",
         "https://h/f?latitude=-33.9&longitude=151", "-33.9, 151", true},
        {"PlaceRenamesAZip", "open-meteo://h/f?place=Home&zip=12345",
         "https://h/f?latitude=42.8142&longitude=-73.9396", "Home"},
        {"ControlCharactersOfAPlaceAreBlanks", "open-meteo://h/f?place=%0AUp%0Dstate%09&zip=12345",
         "https://h/f?latitude=42.8142&longitude=-73.9396", "Up state"},
        {"WhatWouldReorderThePlaceIsBlanks",
         "open-meteo://h/f?place=Up%C2%9Bstate%E2%80%AEgnp.exe%E2%81%A6&zip=12345",
         "https://h/f?latitude=42.8142&longitude=-73.9396", "Up state gnp.exe"},
        {"NotInTheTable", "open-meteo://h/f?zip=00000", nullptr,
         "Area code 00000 is not in the ZIP code table; give latitude= and longitude= in "
         "WeatherUrl"},
        {"NoDigits", "open-meteo://h/f?zip=../..", nullptr,
         "Area code ../.. is not in the ZIP code table; give latitude= and longitude= in "
         "WeatherUrl"},
        // The area code is appended to the address: without zip= at its end, it lands elsewhere.
        {"NoQuery", "open-meteo://h/f12345", nullptr,
         "WeatherUrl: the address must end in zip= (the area code is appended to it)"},
        {"ZipNotLast", "open-meteo://h/f?zip=&place=Home12345", nullptr,
         "WeatherUrl: the address must end in zip= (the area code is appended to it)"},
        {"ZipNotLastThoughGiven", "open-meteo://h/f?zip=12345&place=Home12345", nullptr,
         "WeatherUrl: the address must end in zip= (the area code is appended to it)"},
        {"NoZip", "open-meteo://h/f?place=Home12345", nullptr,
         "WeatherUrl: the address must end in zip= (the area code is appended to it)"},
        {"OneCoordinate", "open-meteo://h/f?latitude=48.8&zip=12345", nullptr,
         "WeatherUrl gives latitude= without longitude="},
        {"CoordinateOutOfRange", "open-meteo://h/f?latitude=91&longitude=2&zip=", nullptr,
         "WeatherUrl: latitude= must be a number from -90 to 90 and longitude= one from -180 to "
         "180"},
        {"AFragmentWouldCutTheRequestShort", "open-meteo://h/f?daily=weather_code#&zip=12345",
         nullptr,
         "WeatherUrl: the parameter daily holds a blank, '#' or another character that must be "
         "percent-encoded"},
        {"BlankInTheAddress", "open-meteo://h/my forecast?zip=12345", nullptr,
         "WeatherUrl: the address holds a blank, '#' or another character that must be "
         "percent-encoded"},
        {"CoordinateThatIsNoNumber", "open-meteo://h/f?latitude=1%23&longitude=2&zip=", nullptr,
         "WeatherUrl: latitude= must be a number from -90 to 90 and longitude= one from -180 to "
         "180"},
        {"PlaceInUtf8", "open-meteo://h/f?place=Z%C3%BCrich&zip=12345",
         "https://h/f?latitude=42.8142&longitude=-73.9396", "Z\xC3\xBCrich"},
        {"PlaceNotInUtf8", "open-meteo://h/f?place=Z%FCrich&zip=12345", nullptr,
         "WeatherUrl: place= is no UTF-8 text once percent-decoded"},
        {"PlaceCutInACharacter", "open-meteo://h/f?place=%C3&zip=12345", nullptr,
         "WeatherUrl: place= is no UTF-8 text once percent-decoded"},
        // What the address gives is shown without what would command a terminal.
        {"ControlCharactersOfAParameterAreBlanks", "open-meteo://h/f?t\x1b]0;owned\x07=1&zip=12345",
         nullptr,
         "WeatherUrl: the parameter t ]0;owned  holds a blank, '#' or another character that "
         "must be percent-encoded"},
        {"ControlCharactersOfACodeAreBlanks", "open-meteo://h/f?zip=1\x1b]0;owned\x07", nullptr,
         "Area code 1 ]0;owned  is not in the ZIP code table; give latitude= and longitude= in "
         "WeatherUrl"},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        SourcePlan request;
        ErrorText[0] = '\0';
        if (c.url == nullptr) {
            EXPECT_FALSE(testing_support::PlanFirst(c.address, &request));
            EXPECT_STREQ(ErrorText, c.text);
        } else {
            ASSERT_TRUE(testing_support::PlanFirst(c.address, &request)) << ErrorText;
            EXPECT_EQ(request.url, c.url + defaults(c.celsius));
            EXPECT_EQ(request.title, c.text);
        }
    }
}

// The edges of what an address gives: the poles and the date line are places, a number with two
// points is none, and a percent-encoded character at a value's very end is decoded.
TEST(OpenMeteoPlan, TheEdgesOfTheCoordinatesAndOfTheEncoding) {
    const struct {
        const char* name;
        const char* query;
        const char* title;  // null: refused
    } cases[] = {
        {"NorthPoleOnTheDateLine", "latitude=90&longitude=180&zip=", "90, 180"},
        {"SouthPoleOnTheDateLine", "latitude=-90&longitude=-180&zip=", "-90, -180"},
        {"PastThePole", "latitude=90.0001&longitude=0&zip=", nullptr},
        {"PastTheDateLine", "latitude=0&longitude=-180.0001&zip=", nullptr},
        {"TwoPoints", "latitude=42.8.1&longitude=2&zip=", nullptr},
        {"EncodedCharacterAtTheEnd", "place=Caf%C3%A9&zip=12345", "Caf\xC3\xA9"},
        {"EncodedCharacterCutAtTheEnd", "place=Caf%C3%A&zip=12345", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourcePlan request;
        ErrorText[0] = '\0';
        const std::string address = std::string("open-meteo://h/f?") + c.query;
        if (c.title == nullptr) {
            EXPECT_FALSE(testing_support::PlanFirst(address.c_str(), &request));
        } else {
            ASSERT_TRUE(testing_support::PlanFirst(address.c_str(), &request)) << ErrorText;
            EXPECT_EQ(request.title, c.title);
        }
    }
}

TEST(OpenMeteoPlan, GivenParametersWinOverOursOfTheSameName) {
    SourcePlan request;
    ASSERT_TRUE(testing_support::PlanFirst(
        "open-meteo://h/f?temperature_unit=celsius&models=gfs_seamless&zip=12345", &request));
    EXPECT_EQ(request.url, std::string("https://h/f?latitude=42.8142&longitude=-73.9396") + kDaily +
                               "&temperature_unit=celsius&timezone=auto&forecast_days=10"
                               "&models=gfs_seamless");
    std::vector<ChainLink> chain;
    AddressCheck check;
    for (const char* page :
         {"http://html2txt.example.net/?url=open-meteo://", "file:///home/me/pages/"}) {
        EXPECT_EQ(PlanSourceChain(BuiltInSources(), page, {}, &chain, &check),
                  ChainAddress::kNoSource)
            << page;
    }
}

std::string Render(const std::string& answer, const std::string& title = "Schenectady, NY",
                   bool celsius = false, std::time_t now = kAnswerTime) {
    std::string page;
    ErrorText[0] = '\0';
    return testing_support::RenderThroughRow(testing_support::SourceRow("open-meteo"), answer,
                                             title, celsius, now, &page)
               ? page
               : "failed";
}

TEST(OpenMeteoRead, LaysTheDaysOutAsTheGatewayPageDid) {
    std::string page = Render(kTenDayAnswer);
    EXPECT_EQ(page.substr(0, page.find("   [8]")),
              "   [1]Home   [2]Local Forecast   [3]Maps   [4]Help\n"
              "\n"
              "   Schenectady, NY\n"
              "   Ten-Day Forecast by Open-Meteo.com\n"
              "   Updated Dec 22 5:40 AM\n"
              "\n"
              "   Day   Forecast   Hi/Lo   Precip\n"
              "   [5]Tuesday\n"
              "   Dec 22 Partly Cloudy Partly Cloudy   44/33   10 %\n"
              "   [6]Wednesday\n"
              "   Dec 23 Rain Rain   41/35   80 %\n"
              "   [7]Thursday\n"
              "   Dec 24 Snow Showers Snow Showers   30/21   60 %\n");
    EXPECT_NE(page.find("   [14]Thursday\n   Dec 31 Light Rain Light Rain   37/30   -- %\n"),
              std::string::npos);
    // The time in the place's own zone, and a title fit for the XML it ends in.
    std::string summer = kTenDayAnswer;
    summer.replace(summer.find("-18000"), 6, "-14400");
    EXPECT_NE(Render(summer).find("Updated Dec 22 6:40 AM\n"), std::string::npos);
    EXPECT_NE(Render(kTenDayAnswer, "A & B <C>").find("\n   A &amp; B &lt;C&gt;\n"),
              std::string::npos);
}

// Asked in Celsius, the service answers in Celsius: the degrees are shown as they stand, never
// converted once more. A chance of 100 % is a chance; the hours of noon and midnight are 12.
TEST(OpenMeteoRead, TheUnitAskedForAChanceOfAHundredAndTheTwelveOClocks) {
    std::string celsius = kTenDayAnswer;
    for (std::string::size_type at; (at = celsius.find("°F")) != std::string::npos;) {
        celsius.replace(at, 3, "°C");
    }
    celsius.replace(celsius.find("[10,80"), 6, "[100,80");
    std::string page = Render(celsius, "Schenectady, NY", true);
    EXPECT_NE(page.find("   Dec 22 Partly Cloudy Partly Cloudy   44/33   100 %\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("   Dec 29 Snow Snow   28/-3   -- %\n"), std::string::npos);

    constexpr std::time_t kFiveFortyAm = kAnswerTime;
    const struct {
        const char* name;
        std::time_t now;
        const char* updated;
    } times[] = {
        {"JustAfterMidnight", kFiveFortyAm - (5 * 60 + 35) * 60, "Updated Dec 22 12:05 AM\n"},
        {"JustBeforeNoon", kFiveFortyAm + (6 * 60 + 19) * 60, "Updated Dec 22 11:59 AM\n"},
        {"Noon", kFiveFortyAm + (6 * 60 + 20) * 60, "Updated Dec 22 12:00 PM\n"},
        {"JustBeforeMidnight", kFiveFortyAm + (18 * 60 + 19) * 60, "Updated Dec 22 11:59 PM\n"},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.name);
        EXPECT_NE(Render(kTenDayAnswer, "Schenectady, NY", false, t.now).find(t.updated),
                  std::string::npos);
    }
}

TEST(OpenMeteoRead, NullsShowAsDashesAndOnePageHoldsWhatFits) {
    std::string nulls = R"({"utc_offset_seconds":0,"daily":{"time":["2026-12-23"],)"
                        R"("weather_code":[null],"temperature_2m_max":[null],)"
                        R"("temperature_2m_min":[-0.2],"precipitation_probability_max":[null]}})";
    std::string page = Render(nulls);
    EXPECT_NE(page.find("   [5]Wednesday\n   Dec 23 -- --   --/0   -- %\n"), std::string::npos)
        << page;

    // A mirror that sends thousands of days, one after another: whole days up to the page limit,
    // never past it.
    std::string many = R"({"daily":{"time":[)";
    std::string codes, numbers;
    for (int d = 0; d < 2000; ++d) {
        many += std::string(d > 0 ? "," : "") + "\"" +
                testing_support::IsoDate(
                    std::chrono::sys_days(std::chrono::year{2026} / std::chrono::December / 22) +
                    std::chrono::days(d)) +
                "\"";
        codes += std::string(d > 0 ? "," : "") + "99";
        numbers += std::string(d > 0 ? "," : "") + "-999.0";
    }
    many += "],\"weather_code\":[" + codes + "],\"temperature_2m_max\":[" + numbers +
            "],\"temperature_2m_min\":[" + numbers + "],\"precipitation_probability_max\":[" +
            codes + "]}}";
    page = Render(many);
    ASSERT_NE(page, "failed") << ErrorText;
    EXPECT_LE(page.size(), static_cast<std::size_t>(kPageLimit));
    EXPECT_GT(page.size(), static_cast<std::size_t>(kPageLimit) - 100);
    EXPECT_TRUE(page.ends_with("-- %\n") || page.ends_with("99 %\n"));
}

TEST(OpenMeteoRead, AnswersThatAreNoForecastFail) {
    auto without = [](const char* key) {
        std::string answer = kTenDayAnswer;
        std::string::size_type at = answer.find(std::string("\"") + key + "\":[");
        answer.replace(at, answer.find(']', at) - at + 2, "");
        return answer;
    };
    auto replaced = [](const std::string& from, const std::string& to) {
        std::string answer = kTenDayAnswer;
        answer.replace(answer.find(from), from.size(), to);
        return answer;
    };
    const struct {
        const char* name;
        std::string answer;
        const char* message;
    } cases[] = {
        {"ErrorAnswer", R"({"reason":"Invalid timezone","error":true})",
         "Open-Meteo: Invalid timezone"},
        {"NoDaily", R"({"latitude":1.0})", "Open-Meteo: the answer holds no daily forecast"},
        {"NotAnObject", "[1,2]", "Open-Meteo: the answer holds no daily forecast"},
        {"MissingArray", without("temperature_2m_min"),
         "Open-Meteo: the answer holds no daily temperature_2m_min"},
        {"UnequalArrays", replaced("[2,63,", "[63,"),
         "Open-Meteo: the daily weather_code and time differ in length"},
        {"NoDays",
         R"({"daily":{"time":[],"weather_code":[],"temperature_2m_max":[],)"
         R"("temperature_2m_min":[],"precipitation_probability_max":[]}})",
         "Open-Meteo: the answer holds no days"},
        {"NoDate", replaced("2026-12-24", "2026-12-32"),
         "Open-Meteo: the daily time holds something other than a date"},
        {"TemperatureAsText", replaced("44.2", "\"44.2\""),
         "Open-Meteo: the daily temperatures hold something other than degrees"},
        {"ImplausibleTemperature", replaced("44.2", "1e300"),
         "Open-Meteo: the daily temperatures hold something other than degrees"},
        {"ChanceOver100", replaced("[10,80", "[110,80"),
         "Open-Meteo: the daily precipitation_probability_max holds something other than a "
         "percentage"},
        {"NoTimeZoneOffset", replaced("-18000", "1e9"),
         "Open-Meteo: the answer's utc_offset_seconds is no time zone offset"},
        {"OffsetThatWouldOverflow", replaced("-18000", "-9223372036854775808"),
         "Open-Meteo: the answer's utc_offset_seconds is no time zone offset"},
        {"UnsignedOffset", replaced("-18000", "9223372036854775808"),
         "Open-Meteo: the answer's utc_offset_seconds is no time zone offset"},
        {"ReasonOnOneLine", R"({"error":true,"reason":"Bad\n\u001b[31mrequest"})",
         "Open-Meteo: Bad  [31mrequest"},
        {"ReasonShownInItsOrder",
         R"({"error":true,"reason":"Bad\u009b31m \u2067request\u202egnp.exe\u2069"})",
         "Open-Meteo: Bad 31m  request gnp.exe "},
        {"NumberOutOfRange", replaced("44.2", "1e400"),
         "Open-Meteo: the answer holds a number out of range"},
        {"IntegerOutOfRange", replaced("-18000", "1" + std::string(400, '0')),
         "Open-Meteo: the answer holds a number out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(c.answer), "failed");
        EXPECT_STREQ(ErrorText, c.message);
    }
}

// The offset is whole seconds within a day and a half's bounds: a fraction of a second, or any
// value past them, is no zone's, and the answer no forecast whose time can be told.
TEST(OpenMeteoRead, AnOffsetIsWholeSecondsOfAZone) {
    const struct {
        const char* offset;
        bool read;
    } cases[] = {
        {"-18000.5", false}, {"0.25", false},    {"64801", false},
        {"-64801", false},   {"-18000.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string answer = kTenDayAnswer;
        answer.replace(answer.find("-18000"), 6, c.offset);
        if (c.read) {
            EXPECT_NE(Render(answer), "failed") << ErrorText;
        } else {
            EXPECT_EQ(Render(answer), "failed");
            EXPECT_STREQ(ErrorText,
                         "Open-Meteo: the answer's utc_offset_seconds is no time zone offset");
        }
    }
}

// The service over plain http on 127.0.0.1, answering what the test gives it: by default the
// recorded answer, fetched at the time it was recorded.
class OpenMeteoFetchTest : public NetworkTest {
  protected:
    // The base class goes first, and the server has to be listening before a test asks for its
    // address.
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(service_.Start());
        page_ = std::make_unique<ScopedPageText>();
    }
    // The string from Address lives until the end of the full expression, so the pointer stays
    // valid for the whole call. Keeping that pointer in a variable of its own would leave it
    // dangling.
    int Fetch(const std::string& query) {
        return FetchForecastPage(service_.Address(query).c_str(), Options(kAnswerTime));
    }

    // Its answer begins on New York's date at kAnswerTime, the time that Fetch gives as the
    // download's, so the forecast counts as today's on whatever day the tests run.
    OpenMeteoServer service_{NewYorkDate(kAnswerTime)};
    std::unique_ptr<ScopedPageText> page_;
};

TEST_F(OpenMeteoFetchTest, AsksForTheTenDayForecastOfTheTablesPlace) {
    ASSERT_EQ(Fetch("zip=12345"), 1) << ErrorText;
    std::string page(PageText, static_cast<std::size_t>(PageLength));
    EXPECT_TRUE(
        page.starts_with("   [1]Home   [2]Local Forecast   [3]Maps   [4]Help\n\n"
                         "   Schenectady, NY\n   Ten-Day Forecast by Open-Meteo.com\n"));
    EXPECT_EQ(PageText[PageLength], '\0');

    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 1u);
    testing_support::ExpectTheDefaultRequest(requests[0]);
}

TEST_F(OpenMeteoFetchTest, ARedirectOnTheServicesServerIsFollowed) {
    std::string moved = service_.Address("zip=12345");
    // Makes the path /moved/v1/forecast, which the server answers with a redirect to the real one
    // on the same host and port.
    moved.insert(moved.find("/v1/"), "/moved");
    ASSERT_EQ(FetchForecastPage(moved.c_str(), Options(kAnswerTime)), 1) << ErrorText;
    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The parameters have to come through the redirect complete; without them the service would be
    // asked for no place at all.
    EXPECT_EQ(requests[0].params, OpenMeteoServer::kDefaultParams);
}

TEST_F(OpenMeteoFetchTest, FailuresSayWhyAndLeaveNoPage) {
    const struct {
        const char* name;
        int status;
        std::string body;
        const char* message;
    } cases[] = {
        {"ErrorWithItsReason", 400,
         R"({"error":true,"reason":"Latitude must be in range of -90 to 90°. Given: 100.0."})",
         "Open-Meteo: Latitude must be in range of -90 to 90°. Given: 100.0."},
        {"RateLimited", 429, R"({"reason":"Too many concurrent requests","error":true})",
         "Open-Meteo: Too many concurrent requests"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service_.Answer(c.status, c.body);
        EXPECT_EQ(Fetch("zip=12345"), 0);
        EXPECT_STREQ(ErrorText, c.message);
        // Nothing of the answer stands in the page buffer for the extractor to read.
        EXPECT_EQ(PageLength, 0);
        EXPECT_EQ(std::string(PageText, 64), std::string(64, '\0'));
    }
}

// The letters of a scheme are of either case.
TEST_F(OpenMeteoFetchTest, TheSchemeIsReadInEitherCase) {
    std::string address = service_.Address("zip=12345");
    // Only what stands before "://" is replaced, so host, port and query stay as they were.
    address.replace(0, address.find("://"), "Open-Meteo+HTTP");
    ASSERT_EQ(FetchForecastPage(address.c_str(), Options(kAnswerTime)), 1) << ErrorText;
    // The request arrived at the plain http server, so the "+HTTP" was understood and not just let
    // through.
    EXPECT_EQ(service_.requests().size(), 1u);
}

TEST_F(OpenMeteoFetchTest, ACodeNotInTheTableSendsNoRequest) {
    EXPECT_EQ(Fetch("zip=00000"), 0);
    // The message has no "Open-Meteo:" in front, as the service had no part in this failure.
    EXPECT_STREQ(ErrorText,
                 "Area code 00000 is not in the ZIP code table; give latitude= and longitude= in "
                 "WeatherUrl");
    EXPECT_TRUE(service_.requests().empty());
}

TEST_F(OpenMeteoFetchTest, AStalledServerEndsAtTheStallLimit) {
    RawServer stalled(RawServer::WaitForClose);
    ASSERT_TRUE(stalled.ok());
    std::string address = "open-meteo+http://127.0.0.1:" + std::to_string(stalled.port()) +
                          "/v1/forecast?fallback=none&zip=12345";
    EXPECT_EQ(FetchForecastPage(address.c_str(), Options(kAnswerTime)), 0);
    EXPECT_STREQ(ErrorText,
                 "Open-Meteo: 127.0.0.1 did not answer in time (the server sent nothing for "
                 "300 ms)");
    EXPECT_TRUE(std::string(ErrorDetail).starts_with("InternetOpenUrl Error: 1c ("))  // the step
        << ErrorDetail;
}

}  // namespace

// cirrovan-cli on the built-in Open-Meteo source, against a service on 127.0.0.1 that answers
// with recorded-shape JSON.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/open_meteo_answers.h"
#include "tests/support/open_meteo_server.h"
#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"
#include "tests/support/weather_gov_answers.h"
#include "tests/support/weather_gov_server.h"

namespace {

using testing_support::OpenMeteoServer;
using testing_support::ProcessResult;
using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::ScopedTempDir;
using testing_support::WeatherGovServer;
using testing_support::WriteBytes;

constexpr char kSucceeded[] = "XML file 'weather.xml' successfully downloaded !\n";

// The text with the time after "Updated " (the time of the run, in the place's own zone) masked,
// so that outputs compare whatever the minute of the run.
std::string MaskUpdated(std::string text) {
    constexpr char kUpdated[] = "Updated ";
    std::string::size_type at = text.find(kUpdated);
    if (at == std::string::npos) return text;
    at += sizeof kUpdated - 1;
    std::string::size_type end = text.find("<br/>", at);
    return text.replace(at, end - at, "<time>");
}

// The sample template filled with the stand-in's forecast for `days` days from `first`, its
// time masked.
std::string ExpectedOutput(std::chrono::sys_days first, int days) {
    std::string forecast = TenDayForecastFrom(first, days, "<time>");
    std::string body = forecast.substr(forecast.find('<'));
    std::string text;
    for (char c : body) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return MaskUpdated(
        "<forecast>\r\n<icon>sun</icon>\r\n<title>Schenectady, NY</title>\r\n<body>" + text +
        "</body>\r\n<note>100%</note>\r\n</forecast>\r\n");
}

class OpenMeteoBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        std::filesystem::create_directory(dir_.File("bin"));
        program_ = dir_.File("bin/cirrovan-cli");
        std::filesystem::copy_file(CIRROVAN_CLI_PATH, program_);
        ASSERT_TRUE(service_.Start());
        WriteBytes(dir_.File("icon.txt"), "sun");
        WriteBytes(dir_.File("weather.txt"), kSampleTemplate);
        UseWeatherUrl("zip=");
    }

    void UseWeatherUrl(const std::string& query) {
        settings_ = "[Cirrovan]\r\nWeatherUrl=" + service_.Address(query) + "\r\n";
        WriteBytes(SettingsFile(), settings_);
    }
    std::string SettingsFile() const { return dir_.File("bin/Cirrovan.ini"); }
    ProcessResult Run(const std::vector<std::string>& args) {
        return RunProcess(program_, args, dir_.path());
    }
    // Runs a download that should succeed and checks the output file against the forecast of
    // `days` days.
    void ExpectDownload(const std::vector<std::string>& args, int days) {
        ProcessResult run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, kSucceeded);
        EXPECT_EQ(MaskUpdated(ReadBytes(dir_.File("weather.xml"))),
                  ExpectedOutput(service_.FirstDay(), days));
    }

    ScopedTempDir dir_;
    OpenMeteoServer service_;
    std::string program_;
    std::string settings_;
};

TEST_F(OpenMeteoBatchTest, DownloadsTheTenDayForecastOfAZipCode) {
    ExpectDownload({"--area-code", "12345", "--days", "3"}, 3);
    EXPECT_EQ(
        ReadBytes(SettingsFile()),
        settings_ + "Icon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\nDays=3\r\n");
    ExpectDownload({"--days", "10"}, 10);

    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/v1/forecast");
    EXPECT_EQ(requests[0].userAgent, "Cirrovan/1.01");
    EXPECT_EQ(requests[0].params, OpenMeteoServer::kDefaultParams);
}

TEST_F(OpenMeteoBatchTest, WhatTheAddressAsksFor) {
    const struct {
        const char* name;
        const char* query;
        const char* areaCode;
        std::multimap<std::string, std::string> params;  // those that differ from the defaults
    } cases[] = {
        {"LeadingZero", "zip=", "02462", {{"latitude", "42.3299"}, {"longitude", "-71.2562"}}},
        {"Coordinates",
         "latitude=48.8566&longitude=2.3522&place=Paris&zip=",
         "00000",
         {{"latitude", "48.8566"}, {"longitude", "2.3522"}}},
        {"Celsius",
         "temperature_unit=celsius&zip=",
         "12345",
         {{"latitude", "42.8142"}, {"longitude", "-73.9396"}, {"temperature_unit", "celsius"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseWeatherUrl(c.query);
        std::size_t before = service_.requests().size();
        ProcessResult run = Run({"--area-code", c.areaCode, "--no-save", "--show-forecast"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto requests = service_.requests();
        ASSERT_EQ(requests.size(), before + 1);
        for (const auto& [name, value] : c.params) {
            auto found = requests.back().params.find(name);
            ASSERT_NE(found, requests.back().params.end()) << name;
            EXPECT_EQ(found->second, value) << name;
        }
        EXPECT_EQ(requests.back().params.count("temperature_unit"), 1u);
        if (std::string(c.name) == "Coordinates") {
            EXPECT_NE(run.out.find("\nParis<br/>\n"), std::string::npos) << run.out;
        }
    }
}

// Nothing is written and nothing saved, whatever failed. An entry of the user's that the source
// refuses before asking anything ends with 2, which the daily timer does not try again; a failure
// of the service with 1.
TEST_F(OpenMeteoBatchTest, FailuresWriteNothingAndSaveNothing) {
    const std::string previous = "previous output";
    const std::string address = service_.Address("zip=");
    std::string blank = address;
    blank.replace(blank.find("/forecast"), 9, "/fore cast");
    std::string weatherGov = address;
    weatherGov.replace(0, weatherGov.find('+'), "weather-gov");
    std::string mistyped = address;
    mistyped.replace(0, mistyped.find('+'), "open-meto");
    std::string noScheme = address;
    noScheme.erase(noScheme.find(':'), 1);
    const std::string mustBeEncoded =
        " holds a blank, '#' or another character that must be percent-encoded";
    const struct {
        const char* name;
        std::string weatherUrl;
        const char* areaCode;
        int status;
        std::string answer;
        int exitCode;
        std::string message;
    } cases[] = {
        {"NotInTheTable", address, "00000", 200, kTenDayAnswer, 2,
         "Area code 00000 is not in the ZIP code table; give latitude= and longitude= in "
         "WeatherUrl"},
        {"BlankInTheAddress", blank, "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl: the address" + mustBeEncoded},
        {"BlankInAParameter", service_.Address("timezone=a b&zip="), "12345", 200, kTenDayAnswer,
         2, "WeatherUrl: the parameter timezone" + mustBeEncoded},
        {"OutOfRange", service_.Address("latitude=91&longitude=0&zip="), "12345", 200,
         kTenDayAnswer, 2,
         "WeatherUrl: latitude= must be a number from -90 to 90 and longitude= one from -180 to "
         "180"},
        {"OneCoordinate", service_.Address("latitude=42&zip="), "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl gives latitude= without longitude="},
        {"NoSuchFallback", service_.Address("fallback=gopher%3A%2F%2Fx%2F&zip="), "12345", 200,
         kTenDayAnswer, 2,
         "WeatherUrl: fallback= names no forecast source without a query, such as "
         "weather-gov://api.weather.gov/ (or none)"},
        {"RefusedParameter", weatherGov, "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl: the weather.gov source takes no parameter fallback"},
        {"MistypedScheme", mistyped, "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl: 'open-meto+http' is not a kind of address Cirrovan reads (http, https, "
         "file, open-meteo, open-meteo+http, weather-gov, weather-gov+http, bright-sky, "
         "bright-sky+http)"},
        {"NoScheme", noScheme, "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl: '" + noScheme.substr(0, 40) + "' has no scheme"},
        {"PortOutOfRange",
         "open-meteo+http://127.0.0.1:99999/v1/forecast?fallback=none&zip=", "12345", 200,
         kTenDayAnswer, 2, "WeatherUrl: the port of the address is no number from 1 to 65535"},
        {"ErrorAnswer", address, "12345", 400, R"({"error":true,"reason":"Invalid timezone"})", 1,
         "Open-Meteo: Invalid timezone"},
        {"BadGateway", address, "12345", 502, "<html>502 Bad Gateway</html>", 1,
         "Open-Meteo: HTTP 502"},
        {"InvalidJson", address, "12345", 200, "{\"daily\":", 1,
         "Open-Meteo: the answer is cut short (its JSON ends early)"},
        {"Oversized", address, "12345", 200, std::string(300 * 1024, ' ') + kTenDayAnswer, 1,
         "Open-Meteo: the answer is larger than 256 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_ = "[Cirrovan]\r\nWeatherUrl=" + c.weatherUrl + "\r\n";
        WriteBytes(SettingsFile(), settings_);
        WriteBytes(dir_.File("weather.xml"), previous);
        service_.Answer(c.status, c.answer);
        std::size_t before = service_.requests().size();
        ProcessResult run = Run({"--area-code", c.areaCode});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Download failed: " + c.message + "\n");
        EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), previous);
        EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
        EXPECT_EQ(service_.requests().size(), before + (c.exitCode == 2 ? 0 : 1));
    }

    // A page address that libcurl refuses as malformed: a second try would not mend it.
    settings_ = "[Cirrovan]\r\nWeatherUrl=http://127.0.0.1:99999/page?zip=\r\n";
    WriteBytes(SettingsFile(), settings_);
    ProcessResult run = Run({"--area-code", "12345"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "Download failed: InternetOpenUrl Error: 3\nthe address is malformed (Port number "
              "was not a decimal number between 0 and 65535)\n");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), previous);
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
}

// Open-Meteo down, weather.gov up: the memo is weather.gov's, the run a success, and the journal
// of a daily run says where the forecast came from.
TEST_F(OpenMeteoBatchTest, AFailedServiceGivesWayToWeatherGov) {
    WeatherGovServer weatherGov;
    ASSERT_TRUE(weatherGov.Start());
    weatherGov.AnswerForecast({200, testing_support::GovAnswerOfTheWeekOf(std::time(nullptr))});
    settings_ = "[Cirrovan]\r\nWeatherUrl=" +
                service_.AddressFallingBackTo(weatherGov.FallbackAddress(), "zip=") + "\r\n";
    WriteBytes(SettingsFile(), settings_);
    service_.Answer(502, "<html>502 Bad Gateway</html>");

    ProcessResult run = Run({"--area-code", "12345", "--days", "10"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kSucceeded);
    EXPECT_EQ(run.err, "Open-Meteo failed (HTTP 502); the forecast is from weather.gov\n");
    std::string output = ReadBytes(dir_.File("weather.xml"));
    EXPECT_TRUE(output.starts_with("<forecast>\r\n<icon>sun</icon>\r\n<title>Schenectady, NY"
                                   "</title>\r\n<body><br/>\r\nSeven-Day Forecast by "
                                   "weather.gov Updated "))
        << output;
    EXPECT_EQ(weatherGov.requests().size(), 2u);
    EXPECT_NE(ReadBytes(SettingsFile()).find("AreaCode=12345"), std::string::npos);

    // Both down: nothing written, both named.
    weatherGov.AnswerPoints({503, "<html>nginx</html>", "text/html"});
    WriteBytes(dir_.File("weather.xml"), "previous");
    run = Run({"--area-code", "12345"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "Download failed: Open-Meteo: HTTP 502; weather.gov: HTTP 503\n"
              "Open-Meteo: HTTP 502; weather.gov: HTTP 503\n");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), "previous");
}

}  // namespace

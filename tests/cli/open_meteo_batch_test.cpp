// cirrovan-cli on the built-in Open-Meteo source, against a service on 127.0.0.1 that answers
// with recorded-shape JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_program_test.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/open_meteo_server.h"
#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"
#include "tests/support/weather_gov_answers.h"
#include "tests/support/weather_gov_server.h"
#include "zipcodes/zip_codes.h"

namespace {

using testing_support::OpenMeteoServer;
using testing_support::ProcessResult;
using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::ScopedTempDir;
using testing_support::WeatherGovServer;
using testing_support::WriteBytes;

// The text with the time after "Updated " (the time of the run, in the place's own zone) masked,
// so that outputs compare whatever the minute of the run.
std::string MaskUpdated(std::string text) {
    // sizeof counts the terminating NUL, so for the eight characters of the marker it yields 9,
    // and taking one off puts `at` on the first character of the time.
    constexpr char kUpdated[] = "Updated ";
    std::string::size_type at = text.find(kUpdated);
    // Text without the marker comes back unchanged, so an unexpected output still reaches the
    // comparison and shows up whole in the failure message.
    if (at == std::string::npos) return text;
    at += sizeof kUpdated - 1;
    // Only the first time is masked, up to the next line break tag. Were there no tag, `end` would
    // be npos and replace would cut the count down to the rest of the text, so everything after
    // the marker would be masked.
    std::string::size_type end = text.find("<br/>", at);
    return text.replace(at, end - at, "<time>");
}

// The sample template filled with the stand-in's forecast for `days` days from `first`, its
// time masked.
std::string ExpectedOutput(std::chrono::sys_days first, int days) {
    std::string forecast = TenDayForecastFrom(first, days, "<time>");
    // Whatever precedes the first tag of the forecast is dropped, since the body element starts
    // with the markup. A forecast without any '<' would make substr throw.
    std::string body = forecast.substr(forecast.find('<'));
    std::string text;
    // The expected file has CRLF line ends throughout, so each bare LF is widened: "a\nb" becomes
    // "a\r\nb".
    for (char c : body) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return MaskUpdated(
        "<forecast>\r\n<icon>sun</icon>\r\n<title>Schenectady, NY</title>\r\n<body>" + text +
        "</body>\r\n<note>100%</note>\r\n</forecast>\r\n");
}

class OpenMeteoBatchTest : public CliProgramTest {
  protected:
    void SetUp() override {
        CliProgramTest::SetUp();
        place_ = "Schenectady, NY";
        ASSERT_TRUE(service_.Start());
        UseWeatherUrl("zip=");
    }

    void UseWeatherUrl(const std::string& query) {
        UseSettings("[Cirrovan]\r\nWeatherUrl=" + service_.Address(query) + "\r\n");
    }
    // Runs a download that should succeed and checks the output file against the forecast of
    // `days` days.
    void ExpectDownload(const std::vector<std::string>& args, int days) {
        ProcessResult run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, Succeeded());
        EXPECT_EQ(MaskUpdated(ReadBytes(dir_.File("weather.xml"))),
                  ExpectedOutput(service_.FirstDay(), days));
    }

    OpenMeteoServer service_;
};

TEST_F(OpenMeteoBatchTest, DownloadsTheTenDayForecastOfAZipCode) {
    ExpectDownload({"--area-code", "12345", "--days", "3"}, 3);
    EXPECT_EQ(ReadBytes(SettingsFile()),
              settings_ +
                  "Icon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\nDays=3\r\n" +
                  FoundHere());
    ExpectDownload({"--days", "10"}, 10);

    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 2u);
    testing_support::ExpectTheDefaultRequest(requests[0]);
}

TEST_F(OpenMeteoBatchTest, WhatTheAddressAsksFor) {
    // The Coordinates case uses 00000, which the failure test below shows to be missing from the
    // ZIP code table, so its success proves that coordinates in the address make the lookup
    // unnecessary. LeadingZero would go wrong if 02462 were handled as the number 2462.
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
        // The service keeps its requests across the cases, so each case counts from where the last
        // one ended.
        std::size_t before = service_.requests().size();
        ProcessResult run = Run({"--area-code", c.areaCode, "--no-save", "--show-forecast"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto requests = service_.requests();
        ASSERT_EQ(requests.size(), before + 1);
        for (const auto& [name, value] : c.params) {
            auto found = requests.back().params.find(name);
            // Must be fatal, because the next line dereferences the iterator.
            ASSERT_NE(found, requests.back().params.end()) << name;
            EXPECT_EQ(found->second, value) << name;
        }
        // The parameters are a multimap, so a repeated name would be counted twice. The celsius of
        // the address therefore has to take the place of the default unit, not join it.
        EXPECT_EQ(requests.back().params.count("temperature_unit"), 1u);
        if (std::string(c.name) == "Coordinates") {
            // The newlines on both sides make the place a line of its own, and they are bare LFs
            // here, unlike the CRLFs of the output file.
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
    // fallback= is every source's; a parameter of Open-Meteo's own is refused by weather.gov.
    std::string weatherGov = address;
    weatherGov.replace(0, weatherGov.find('+'), "weather-gov");
    weatherGov.insert(weatherGov.find('?') + 1, "models=gfs&");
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
        // Country left at the US: the next line says how to choose another.
        {"NotInTheTable", address, "00000", 200, kTenDayAnswer, 2,
         "Area code 00000 is not in the ZIP code table; give latitude= and longitude= in "
         "WeatherUrl\nThe area code is looked up as a US ZIP code: for another country's postal "
         "codes, set Country= in the settings file (such as Country=DE), or give cirrovan-cli "
         "--country"},
        {"BlankInTheAddress", blank, "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl: the address" + mustBeEncoded},
        {"BlankInAParameter", service_.Address("timezone=a b&zip="), "12345", 200, kTenDayAnswer, 2,
         "WeatherUrl: the parameter timezone" + mustBeEncoded},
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
         "WeatherUrl: the weather.gov source takes no parameter models"},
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
        // A refused entry is the settings file's to mend, which the line after it names.
        std::string mend = c.exitCode == 2
                               ? "WeatherUrl, Country and Units are set in the settings file '" +
                                     SettingsFile() + "'.\n"
                               : "";
        EXPECT_EQ(run.err, "Download failed: " + c.message + "\n" + mend);
        EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), previous);
        EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
        EXPECT_EQ(service_.requests().size(), before + (c.exitCode == 2 ? 0 : 1));
    }

    // A page address that libcurl refuses as malformed: a second try would not mend it.
    settings_ = "[Cirrovan]\r\nWeatherUrl=http://127.0.0.1:99999/page?zip=\r\n";
    WriteBytes(SettingsFile(), settings_);
    ProcessResult run = Run({"--area-code", "12345"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(
        run.err,
        "Download failed: InternetOpenUrl Error: 3\nthe address is malformed (Port number "
        "was not a decimal number between 0 and 65535)\nWeatherUrl, Country and Units are set in "
        "the settings file '" +
            SettingsFile() + "'.\n");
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
    EXPECT_EQ(run.out, Succeeded());
    EXPECT_EQ(run.err, "Open-Meteo failed (HTTP 502); the forecast is from weather.gov\n");
    std::string output = ReadBytes(dir_.File("weather.xml"));
    EXPECT_TRUE(
        output.starts_with("<forecast>\r\n<icon>sun</icon>\r\n<title>Schenectady, NY"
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

// Outside the US: the code is looked up in the table of the country that Country= names, or that
// --country names for the run (and a successful run then saves); the request asks for the
// entry's centre in the table's unit, the memo's title is the place as it is written there, and
// stdout names it.
TEST_F(OpenMeteoBatchTest, ACountrysCodeIsLookedUpInItsOwnTable) {
    const struct {
        const char* name;
        const char* country;  // in the settings file
        std::vector<std::string> args;
        const char* latitude;
        const char* longitude;
        const char* title;
        const char* saved;  // the Country= line after the run; empty: none
        const char* unit;   // asked for: the table's
        const char* code;   // the AreaCode saved
    } cases[] = {
        {"Setting",
         "de",
         {"--area-code", "80331"},
         "48.1345",
         "11.5710",
         "München, Bayern",
         "Country=DE\r\n",
         "celsius",
         "80331"},
        {"Option",
         nullptr,
         {"--country", "DE", "--area-code", "10115"},
         "52.5323",
         "13.3846",
         "Berlin",
         "Country=DE\r\n",
         "celsius",
         "10115"},
        {"OptionOverSetting",
         "DE",
         {"--country=se", "--area-code", "18600"},
         "59.5344",
         "18.0776",
         "Vallentuna, Stockholm",
         "Country=SE\r\n",
         "celsius",
         "18600"},
        // As Sweden writes it; saved as the five digits that AreaCode holds.
        {"CodeAsTheCountryWritesIt",
         "SE",
         {"--area-code", "186 00"},
         "59.5344",
         "18.0776",
         "Vallentuna, Stockholm",
         "Country=SE\r\n",
         "celsius",
         "18600"},
        {"Territory",
         nullptr,
         {"--area-code", "00601"},
         "18.1627",
         "-66.7221",
         "Adjuntas, PR",
         "",
         "fahrenheit",
         "00601"},
        {"EmptyIsTheUs",
         "",
         {"--area-code", "12345"},
         "42.8142",
         "-73.9396",
         "Schenectady, NY",
         "Country=\r\n",
         "fahrenheit",
         "12345"},
        {"EmptyOptionIsTheUs",
         "DE",
         {"--country=", "--area-code", "12345"},
         "42.8142",
         "-73.9396",
         "Schenectady, NY",
         "Country=US\r\n",
         "fahrenheit",
         "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string settings = settings_;
        if (c.country != nullptr) settings += "Country=" + std::string(c.country) + "\r\n";
        WriteBytes(SettingsFile(), settings);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--days", "3"});
        ProcessResult run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, Succeeded("weather.xml", c.title));
        auto request = service_.requests().back();
        EXPECT_EQ(request.params.find("latitude")->second, c.latitude);
        EXPECT_EQ(request.params.find("longitude")->second, c.longitude);
        EXPECT_EQ(request.params.find("temperature_unit")->second, c.unit);
        std::string output = ReadBytes(dir_.File("weather.xml"));
        EXPECT_NE(output.find("<title>" + std::string(c.title) + "</title>"), std::string::npos)
            << output;
        std::string saved = ReadBytes(SettingsFile());
        EXPECT_NE(saved.find("\r\nAreaCode=" + std::string(c.code) + "\r\n"), std::string::npos)
            << saved;
        std::string::size_type at = saved.find("Country=");
        EXPECT_EQ(at == std::string::npos ? "" : saved.substr(at, saved.find('\n', at) + 1 - at),
                  c.saved)
            << saved;
    }
}

// Units= (or --units) over the table's unit, saved in capitals when it is given and never when
// it is empty; a memo in Celsius says so in its credit line, in the memo's encoding, and one in
// Fahrenheit as it always did.
TEST_F(OpenMeteoBatchTest, TheUnitIsTheTablesUnlessUnitsSaysOtherwise) {
    WriteBytes(dir_.File("weather.txt"),
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<i>%s</i>%s%s<b>%s</b>");
    const std::string fahrenheit = "<br/>\r\nTen-Day Forecast by Open-Meteo.com Updated ";
    const std::string celsius =
        "<br/>\r\nTen-Day Forecast by Open-Meteo.com in \xB0"
        "C Updated ";
    const struct {
        const char* name;
        const char* line;  // of the settings file; null for none
        std::vector<std::string> args;
        const char* unit;   // asked for
        const char* saved;  // the Units= line after the run; empty: none
    } cases[] = {
        {"TheUsTable", nullptr, {}, "fahrenheit", ""},
        {"AnotherTable", nullptr, {"--country", "DE", "--area-code", "10115"}, "celsius", ""},
        {"SettingOverTheTable",
         "Units=f",
         {"--country", "DE", "--area-code", "10115"},
         "fahrenheit",
         "Units=F\r\n"},
        {"OptionOverTheTable", nullptr, {"--units", "c"}, "celsius", "Units=C\r\n"},
        {"OptionOverTheSetting", "Units=C", {"--units=F"}, "fahrenheit", "Units=F\r\n"},
        {"EmptyIsTheTables", "Units=", {}, "fahrenheit", "Units=\r\n"},
        // Empty for the run; what the file holds stays as it stands.
        {"EmptyOptionIsNeverWritten", "Units=C", {"--units="}, "fahrenheit", "Units=C\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string settings = settings_;
        if (c.line != nullptr) settings += std::string(c.line) + "\r\n";
        WriteBytes(SettingsFile(), settings);
        std::vector<std::string> args = c.args;
        if (std::find(args.begin(), args.end(), "--area-code") == args.end()) {
            args.insert(args.end(), {"--area-code", "12345"});
        }
        ProcessResult run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(service_.requests().back().params.find("temperature_unit")->second, c.unit);
        const std::string memo = ReadBytes(dir_.File("weather.xml"));
        const std::string& credit = std::string(c.unit) == "celsius" ? celsius : fahrenheit;
        EXPECT_NE(memo.find(credit), std::string::npos) << memo;
        std::string saved = ReadBytes(SettingsFile());
        std::string::size_type at = saved.find("Units=");
        EXPECT_EQ(at == std::string::npos ? "" : saved.substr(at, saved.find('\n', at) + 1 - at),
                  c.saved)
            << saved;
    }
}

// The place is said on a line of its own as the memo's title names it, its entities as the
// characters they stand for.
TEST_F(OpenMeteoBatchTest, ThePlaceIsSaidAsTheTitleNamesIt) {
    UseWeatherUrl("latitude=42.8142&longitude=-73.9396&place=Tom+%26+Jerry%27s+%3CFarm%3E&zip=");
    ProcessResult run = Run({"--area-code", "12345", "--no-save", "--quiet", "--show-forecast"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, Succeeded("weather.xml", "Tom & Jerry's <Farm>"));
    EXPECT_TRUE(run.out.starts_with("Tom &amp; Jerry's &lt;Farm&gt;<br/>\n")) << run.out;
}

// Letters of no country are refused before anything is asked; so is a code of a country without
// a table, for which coordinates are the way, and one that its country's table lacks; and a
// unit that is none.
TEST_F(OpenMeteoBatchTest, AnUnknownCountryIsRefusedBeforeAnyRequest) {
    const std::string option = "' is not the two letters of a country (ISO 3166)\n";
    // What the run refuses is the settings file's to mend, which the line after it names.
    const std::string mend =
        "WeatherUrl, Country and Units are set in the settings file '" + SettingsFile() + "'.\n";
    const std::string setting = " is not the two letters of a country (ISO 3166)\n" + mend;
    const std::string unit = " is not F (Fahrenheit) or C (Celsius)\n";
    const struct {
        const char* line;  // of the settings file
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {nullptr, {"--country", "XX"}, "cirrovan-cli: --country: 'XX" + option},
        {nullptr, {"--country", "deu"}, "cirrovan-cli: --country: 'deu" + option},
        {nullptr, {"--country=D1"}, "cirrovan-cli: --country: 'D1" + option},
        {"Country=XX", {}, "Download failed: Country=XX" + setting},
        {"Country=DEU", {}, "Download failed: Country=DEU" + setting},
        {"Country=1", {}, "Download failed: Country=1" + setting},
        // As the user wrote it.
        {"Country=Germany", {}, "Download failed: Country=Germany" + setting},
        {"Country=gr",
         {},
         "Download failed: Area code 12345: Cirrovan has no postal code table of GR; give "
         "latitude= and longitude= in WeatherUrl\n" +
             mend},
        {"Country=DE",
         {"--country", "EG"},
         "Download failed: Area code 12345: Cirrovan has no postal code table of EG; give "
         "latitude= and longitude= in WeatherUrl\n" +
             mend},
        {nullptr, {"--units", "K"}, "cirrovan-cli: --units: 'K'" + unit},
        {nullptr, {"--units=Fahrenheit"}, "cirrovan-cli: --units: 'Fahrenheit'" + unit},
        {"Units=Kelvin", {}, "Download failed: Units=Kelvin" + unit + mend},
        {"Country=DE",
         {"--area-code", "00000"},
         "Download failed: Area code 00000 is not in the postal code table of DE; give "
         "latitude= and longitude= in WeatherUrl\n" +
             mend},
    };
    WriteBytes(dir_.File("weather.xml"), "previous");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        std::string settings = settings_;
        if (c.line != nullptr) settings += std::string(c.line) + "\r\n";
        WriteBytes(SettingsFile(), settings);
        std::vector<std::string> args = c.args;
        if (c.args.empty() || c.args[0] != "--area-code") {
            args.insert(args.end(), {"--area-code", "12345"});
        }
        ProcessResult run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ReadBytes(SettingsFile()), settings);
    }
    EXPECT_TRUE(service_.requests().empty());
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), "previous");
}

}  // namespace

// A country without a table is asked by the address's coordinates, in the zone of its own there,
// and saved as any other.
TEST_F(OpenMeteoBatchTest, ACountryWithoutATableIsAskedByItsCoordinates) {
    UseWeatherUrl("latitude=36.4341&longitude=28.2176&place=Rodos&zip=");
    ProcessResult run = Run({"--country", "gr", "--area-code", "85100", "--days", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string output = ReadBytes(dir_.File("weather.xml"));
    EXPECT_NE(output.find("<title>Rodos</title>"), std::string::npos) << output;
    auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params.find("latitude")->second, "36.4341");
    EXPECT_EQ(requests[0].params.find("longitude")->second, "28.2176");
    const std::string saved = ReadBytes(SettingsFile());
    EXPECT_NE(saved.find("\r\nCountry=GR\r\n"), std::string::npos) << saved;
}

// The memo's texts in the template's encoding, for a place= in percent-encoded UTF-8; the
// template's own bytes as they stand. --show-forecast prints UTF-8 whatever the memo's encoding.
TEST_F(OpenMeteoBatchTest, TheMemoIsInTheTemplatesEncoding) {
    const struct {
        const char* name;
        const char* encoding;  // of the declaration; null for none
        const char* place;
        std::string title;  // the memo's bytes
        std::string shown;  // --show-forecast's first line
    } cases[] = {
        {"Czech", "ISO-8859-1", "%C4%8Celadn%C3%A1", "Celadn\xE1",
         "\xC4\x8C"
         "eladn\xC3\xA1"},
        {"Turkish", "latin1", "I%C4%9Fd%C4%B1r", "Igdir",
         "I\xC4\x9F"
         "d\xC4\xB1r"},
        {"Ukrainian", "windows-1252", "%D0%9A%D0%B8%D1%97%D0%B2", "Ki\xEDv",
         "\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2"},
        {"KoreanInUtf8", "UTF-8", "%EC%84%9C%EC%9A%B8", "\xEC\x84\x9C\xEC\x9A\xB8",
         "\xEC\x84\x9C\xEC\x9A\xB8"},
        {"KoreanWithoutDeclaration", nullptr, "%EC%84%9C%EC%9A%B8", "\xEC\x84\x9C\xEC\x9A\xB8",
         "\xEC\x84\x9C\xEC\x9A\xB8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string declaration = c.encoding == nullptr ? std::string()
                                                        : "<?xml version=\"1.0\" encoding=\"" +
                                                              std::string(c.encoding) + "\"?>\r\n";
        WriteBytes(dir_.File("weather.txt"),
                   declaration + "<i>%s</i><title>%s</title>%s<a>\xE9</a>");
        UseWeatherUrl(std::string("latitude=50&longitude=18&place=") + c.place + "&zip=");
        ProcessResult run = Run({"--area-code", "00000", "--no-save", "--show-forecast"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with(Succeeded("weather.xml", c.shown) + c.shown + "<br/>\n"))
            << run.out;
        EXPECT_EQ(ReadBytes(dir_.File("weather.xml")),
                  declaration + "<i>sun</i><title>" + c.title + "</title><a>\xE9</a>");
    }

    // An encoding the memo cannot be written in fails as an unreadable template does.
    WriteBytes(dir_.File("weather.xml"), "previous");
    WriteBytes(dir_.File("weather.txt"), "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n%s");
    ProcessResult run = Run({"--area-code", "00000", "--no-save"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "Download failed: Enable to read file 'weather.txt'\n"
              "The template declares the encoding 'KOI8-R', in which this program cannot write: "
              "the memo is written in UTF-8, ISO-8859-1 (Latin-1) or windows-1252\n");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), "previous");
}

// ICU is loaded by a run whose memo needs it, and by no other: the loader's own account of the
// libraries each run of cirrovan-cli maps.
TEST_F(OpenMeteoBatchTest, IcuIsLoadedOnlyForACharacterThatNeedsIt) {
    WriteBytes(dir_.File("weather.txt"),
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n%s<title>%s</title>%s");
    auto mapsIcu = [this](const std::string& query, const std::string& name) {
        UseWeatherUrl(query);
        std::string log = dir_.File(name);
        setenv("LD_DEBUG", "files", 1);
        setenv("LD_DEBUG_OUTPUT", log.c_str(), 1);
        ProcessResult run = Run({"--area-code", "12345", "--no-save"});
        unsetenv("LD_DEBUG");
        unsetenv("LD_DEBUG_OUTPUT");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string seen;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with(name + ".")) {
                seen += ReadBytes(entry.path().string());
            }
        }
        EXPECT_NE(seen.find("file=libc.so.6"), std::string::npos);  // the account is there
        return seen.find("file=libicu") != std::string::npos;
    };
    // A US place, and one whose name ISO-8859-1 holds whole.
    EXPECT_FALSE(mapsIcu("zip=", "ascii"));
    EXPECT_FALSE(mapsIcu("latitude=47.37&longitude=8.54&place=Z%C3%BCrich&zip=", "latin1"));
    EXPECT_TRUE(
        mapsIcu("latitude=50.45&longitude=30.52&place=%D0%9A%D0%B8%D1%97%D0%B2&zip=", "cyrillic"));
    EXPECT_NE(ReadBytes(dir_.File("weather.xml")).find("<title>Ki\xEDv</title>"),
              std::string::npos);
}

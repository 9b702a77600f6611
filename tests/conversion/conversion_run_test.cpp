#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "buffers/shared_buffers.h"
#include "settings/settings_values.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/open_meteo_server.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_servers.h"
#include "zipcodes/zip_codes.h"

namespace {

using testing_support::ClosedPort;
using testing_support::NetworkTest;
using testing_support::PageServer;
using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

constexpr char kGatewayPath[] = "/cgi-bin/html2txt";
// The time of every run here but those that say otherwise: when the recorded answer was made.
constexpr std::time_t kRunTime = kAnswerTime;

class RunConversionTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        server_.routes().Get(
            kGatewayPath, [](const httplib::Request& request, httplib::Response& response) {
                // The area code picks the page: 12345 the sample, 99999 its first 40 bytes.
                std::string url = request.get_param_value("url");
                if (url.ends_with("12345")) {
                    response.set_content(kSamplePage, "text/plain");
                } else if (url.ends_with("99999")) {
                    response.set_content(std::string(kSamplePage, 40), "text/plain");
                } else {
                    response.status = 404;
                    response.set_content("No forecast for that area", "text/plain");
                }
            });
        ASSERT_TRUE(server_.Start());
        ForecastDays = 3;
        output_ = dir_.File("weather.xml");
        SetInputs("icon.txt", "weather.txt");
    }
    void SetInputs(const std::string& icon, const std::string& templ) {
        std::snprintf(IconFileName, sizeof IconFileName, "%s", dir_.File(icon).c_str());
        std::snprintf(TemplateFileName, sizeof TemplateFileName, "%s", dir_.File(templ).c_str());
    }
    void WriteInputs() {
        ASSERT_TRUE(WriteBytes(IconFileName, "sun"));
        ASSERT_TRUE(WriteBytes(TemplateFileName, kSampleTemplate));
    }
    void SetAddress(const std::string& address) {
        std::snprintf(ForecastAddress, sizeof ForecastAddress, "%s", address.c_str());
    }
    int Run(std::time_t now = kRunTime) const {
        return RunConversion(
            ConversionInputsFromSettings(output_.c_str(), testing_support::TestLimits(), now));
    }
    std::string ForArea(const char* areaCode) {
        return server_.Address(std::string(kGatewayPath) + "?url=http://forecast.example/10day/") +
               areaCode;
    }

    ScopedTempDir dir_;
    PageServer server_;
    std::string output_;
};

TEST_F(RunConversionTest, DocumentedExampleEndToEnd) {
    WriteInputs();
    SetAddress(ForArea("12345"));
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ReadBytes(output_), kSampleOutput);
    EXPECT_STREQ(ForecastText, kSampleForecast3);
    EXPECT_EQ(PageText, nullptr);
}

struct FailureCase {
    const char* name;
    std::string address;   // "refused": a closed port; "area N": the gateway for area code N
    bool iconThere;        // the icon file exists; the template file never does
    const char* message;   // "%s" stands for the template's path
    const char* forecast;  // what ForecastText holds afterwards, when it is defined
    const char* detail = nullptr;  // the plain words beside the message, when checked
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class RunConversionFailureTest : public RunConversionTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunConversionFailureTest, StopsAtTheFirstStageThatFails) {
    const FailureCase& c = GetParam();
    // Missing input files show that a stage which must not run did not open them.
    if (c.iconThere) {
        ASSERT_TRUE(WriteBytes(IconFileName, "sun"));
    }
    ASSERT_TRUE(WriteBytes(output_, "old output"));
    std::strcpy(ForecastText, "previous forecast");
    std::string address = c.address;
    if (address == "refused") {
        address = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    } else if (address == "unresolvable") {
        address = "http://" + testing_support::UnresolvableHost() + "/cgi-bin/html2txt?url=12345";
    } else if (address.starts_with("area ")) {
        address = ForArea(address.c_str() + 5);
    }
    SetAddress(address);

    EXPECT_EQ(Run(), 0);
    char message[kErrorTextSize];
    std::snprintf(message, sizeof message, c.message, TemplateFileName);
    EXPECT_STREQ(ErrorText, message);
    EXPECT_EQ(ReadBytes(output_), "old output");
    if (c.forecast != nullptr) {
        EXPECT_STREQ(ForecastText, c.forecast);
    }
    if (c.detail != nullptr) {
        EXPECT_STREQ(ErrorDetail, c.detail);
    }
    EXPECT_EQ(PageText, nullptr);
}

constexpr char kHeaderMessage[] = "HTML weather file format unexpected (tag ']Help' not found)";

INSTANTIATE_TEST_SUITE_P(
    Cases, RunConversionFailureTest,
    ::testing::Values(FailureCase{"ConnectionRefused", "refused", false, "InternetOpenUrl Error: 7",
                                  "previous forecast"},
                      FailureCase{"UnresolvableHost", "unresolvable", false,
                                  "InternetOpenUrl Error: 6", "previous forecast"},
                      // An error page is named by its status beside the extractor's message.
                      FailureCase{"ErrorPageWithoutForecast", "area 00000", false, kHeaderMessage,
                                  nullptr, "the server answered HTTP 404: not a forecast page"},
                      FailureCase{"TemplateMissing", "area 12345", true, "Enable to read file '%s'",
                                  kSampleForecast3}),
    [](const auto& info) { return std::string(info.param.name); });

// A page address is used as it stands, a user name and password included; only one that libcurl
// refuses as malformed is refused before any request, as an entry that no second try mends.
// Letters of no country are refused in a whole sentence: a long value is cut where it would not
// leave room for the rest.
TEST_F(RunConversionTest, LettersOfNoCountryAreRefusedInAWholeSentence) {
    for (const std::string& country : {std::string("XX"), std::string(250, 'Q')}) {
        ConversionInputs inputs =
            ConversionInputsFromSettings(output_.c_str(), testing_support::TestLimits(), kRunTime);
        inputs.country = country;
        FetchFailure failure;
        EXPECT_EQ(RunConversion(inputs, &failure), 0);
        EXPECT_TRUE(failure.refused);
        const std::string ending = " is not the two letters of a country (ISO 3166)";
        const std::string error = ErrorText;
        ASSERT_GT(error.size(), ending.size());
        EXPECT_EQ(error.substr(error.size() - ending.size()), ending);
        EXPECT_EQ(error.substr(0, error.size() - ending.size()),
                  "Country=" + country.substr(0, sizeof ErrorText - 1 - ending.size() - 8));
    }
}

TEST_F(RunConversionTest, OnlyAMalformedPageAddressIsRefused) {
    WriteInputs();
    std::string withUser = ForArea("12345");
    withUser.insert(withUser.find("127.0.0.1"), "user:password@");
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    const struct {
        const char* name;
        std::string address;
        int result;
        bool refused;
    } cases[] = {
        {"UserAndPassword", withUser, 1, false},
        {"ConnectionRefused", closed, 0, false},
        {"PortOutOfRange", "http://127.0.0.1:99999/x", 0, true},
        {"Ipv6Unclosed", "http://[::1/x", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetAddress(c.address);
        FetchFailure failure{.refused = !c.refused};
        EXPECT_EQ(RunConversion(ConversionInputsFromSettings(
                                    output_.c_str(), testing_support::TestLimits(), kRunTime),
                                &failure),
                  c.result)
            << ErrorText;
        EXPECT_EQ(failure.refused, c.refused);
    }
    EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 3");
}

TEST_F(RunConversionTest, SecondRunUsesOnlyItsOwnPage) {
    WriteInputs();
    SetAddress(ForArea("12345"));
    ASSERT_EQ(Run(), 1);
    // The second page stops short of the header tag that the first page held further on.
    SetAddress(ForArea("99999"));
    EXPECT_EQ(Run(), 0);
    EXPECT_STREQ(ErrorText, kHeaderMessage);
    EXPECT_EQ(ReadBytes(output_), kSampleOutput);
}

// A built-in source's answer is read as of the run's own time, which the caller gives: the
// recorded answer is today's at the time it was made, and long gone a month later.
TEST_F(RunConversionTest, ABuiltInSourceReadsItsAnswerAsOfTheRunsTime) {
    testing_support::OpenMeteoServer service(NewYorkDate(kAnswerTime));
    ASSERT_TRUE(service.Start());
    WriteInputs();
    SetAddress(service.Address("zip=12345"));
    ASSERT_EQ(Run(kAnswerTime), 1) << ErrorText;
    EXPECT_NE(std::string(ForecastText).find("Updated Dec 22 5:40 AM"), std::string::npos)
        << ForecastText;

    ASSERT_TRUE(WriteBytes(output_, "old output"));
    EXPECT_EQ(Run(kAnswerTime + 30 * 86400), 0);
    EXPECT_STREQ(ErrorText, "Open-Meteo: the forecast is out of date");
    EXPECT_EQ(ReadBytes(output_), "old output");
}

// A Ukrainian and a Korean place, through the table, the page and the extractor, into a memo in
// windows-1252: the Latin letters people there write; into a UTF-8 one, its own. A place= text
// is the user's, spelled as before, and a page's own title has no Latin letters of an earlier
// run's.
TEST_F(RunConversionTest, APlaceInAnotherScriptIsTitledInTheMemosOwnLetters) {
    testing_support::OpenMeteoServer service(NewYorkDate(kAnswerTime));
    ASSERT_TRUE(service.Start());
    const std::string windows = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    const struct {
        const char* country;
        std::string address;
        std::string declaration;
        std::string title;
    } cases[] = {
        {"UA", service.Address("zip=79000"), windows, "Lviv, Lvivska obl."},
        {"KR", service.Address("zip=03000"), windows, "Jongno-gu, Seoul"},
        {"KR", ForArea("12345"), windows, "Anytown, NY"},  // right after a Latin title
        {"UA", service.Address("zip=79000"), "",           // Львів, Львівська обл.
         "\xD0\x9B\xD1\x8C\xD0\xB2\xD1\x96\xD0\xB2, \xD0\x9B\xD1\x8C\xD0\xB2\xD1\x96\xD0\xB2"
         "\xD1\x81\xD1\x8C\xD0\xBA\xD0\xB0 \xD0\xBE\xD0\xB1\xD0\xBB."},
        {"UA", service.Address("place=%D0%9A%D0%B8%D1%97%D0%B2&zip=01001"), windows,  // Київ
         "Ki\xEDv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.address + " " + c.declaration);
        ASSERT_TRUE(WriteBytes(IconFileName, "sun"));
        ASSERT_TRUE(WriteBytes(TemplateFileName, c.declaration + "%s<title>%s</title>%s%s"));
        SetAddress(c.address);
        ConversionInputs inputs = ConversionInputsFromSettings(
            output_.c_str(), testing_support::TestLimits(), kAnswerTime);
        inputs.country = c.country;
        ASSERT_EQ(RunConversion(inputs), 1) << ErrorText;
        EXPECT_TRUE(
            ReadBytes(output_).starts_with(c.declaration + "sun<title>" + c.title + "</title>"))
            << ReadBytes(output_);
    }
}

}  // namespace

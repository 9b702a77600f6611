// Every text of the program's that names its sources names each built-in source of the table,
// with its memo's credit line and the licence line of its data, and no source the table lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/source_rows.h"

namespace {

std::string Top() { return std::string(CIRROVAN_TEST_DATA) + "/../../"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of a document as a reader sees them: markup, escapes and line breaks aside.
std::string Words(const std::string& path) {
    std::string text = ReadFile(Top() + path);
    if (path.ends_with(".1")) {
        text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
        text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
        text = std::regex_replace(text, std::regex(R"((^|\n)\.[A-Z]+ ?)"), "$1");
    } else if (path.ends_with(".md")) {
        text = std::regex_replace(text, std::regex(R"(\[([^\]]*)\]\([^)]*\))"), "$1");
    } else if (path.ends_with(".html") || path.ends_with(".xml")) {
        text = std::regex_replace(text, std::regex("<[^>]*>"), "");
        text = std::regex_replace(text, std::regex("&amp;"), "&");
    }
    return std::regex_replace(text, std::regex(R"([ \t\r\n]+)"), " ");
}

TEST(SourceCredits, EveryTextNamesTheTablesSourcesAndNoOther) {
    const char* const texts[] = {
        "README.md",        "packaging/cirrovan.1",  "packaging/cirrovan-cli.1",
        "docs/cirrovan.html", "packaging/copyright", "packaging/net.example.Cirrovan.metainfo.xml",
    };
    for (const char* path : texts) {
        SCOPED_TRACE(path);
        const std::string words = Words(path);
        ASSERT_FALSE(words.empty());
        for (const BuiltInSource* source : BuiltInSources()) {
            EXPECT_NE(words.find(source->service), std::string::npos) << source->service;
            EXPECT_NE(words.find(std::string("\"") + source->credit + "\""), std::string::npos)
                << source->credit;
            EXPECT_NE(words.find(source->licence), std::string::npos) << source->licence;
        }
        // A memo's credit line of a source the table lacks.
        std::regex credit(R"(\"[A-Za-z-]+ Forecast by ([^"]+)\")");
        for (auto match = std::sregex_iterator(words.begin(), words.end(), credit);
             match != std::sregex_iterator(); ++match) {
            bool known = false;
            for (const BuiltInSource* source : BuiltInSources()) {
                known = known || match->str(0) == std::string("\"") + source->credit + "\"";
            }
            EXPECT_TRUE(known) << match->str(0);
        }
    }
}

TEST(SourceCredits, TheRowsCreditTheirData) {
    EXPECT_EQ(SourceLicences(),
              "Weather data by Open-Meteo.com (CC BY 4.0).\n"
              "Forecasts for the US also from the National Weather Service (weather.gov), public "
              "domain.\n"
              "Forecasts for the whole world also from Bright Sky (brightsky.dev), with data of "
              "the Deutscher Wetterdienst (DWD).\n");
}

}  // namespace

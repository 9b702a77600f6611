// Every text of the program's that names its sources names each built-in source of the table,
// with its memo's credit line and the licence line of its data, and no source the table lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/source_rows.h"
#include "web/forecast_page.h"
#include "web/sources/source_table.h"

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
        text = std::regex_replace(text, std::regex(R"(\\\(de)"), "\xC2\xB0");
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
        "README.md",          "docs/cirrovan.1",     "docs/cirrovan-cli.1",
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
        // A memo's credit line of a source the table lacks; a source's own may say its unit.
        std::regex credit(R"(\"[A-Za-z-]+ Forecast by ([^"]+)\")");
        for (auto match = std::sregex_iterator(words.begin(), words.end(), credit);
             match != std::sregex_iterator(); ++match) {
            bool known = false;
            for (const BuiltInSource* source : BuiltInSources()) {
                for (const char* unit : {"", kInCelsius}) {
                    known =
                        known || match->str(0) == std::string("\"") + source->credit + unit + "\"";
                }
            }
            EXPECT_TRUE(known) << match->str(0);
        }
    }
}

// --version's lines (SourceLicences) are the rows' own, one a line in the table's order, and each
// names its source's service.
TEST(SourceCredits, TheRowsCreditTheirData) {
    std::string lines;
    for (const BuiltInSource* source : BuiltInSources()) {
        const std::string licence = source->licence;
        EXPECT_NE(licence.find(source->service), std::string::npos) << licence;
        EXPECT_TRUE(licence.ends_with(".")) << licence;
        EXPECT_EQ(licence.find('\n'), std::string::npos) << licence;
        lines += licence + "\n";
    }
    EXPECT_EQ(SourceLicences(), lines);
}

// The words of `text`, a blank between each.
std::string Unwrapped(const std::string& text) {
    std::istringstream in(text);
    std::string words, word;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

// --help on the chain: the default chain's first source, its stand-ins in their order with where
// they forecast, their addresses, and every other source asked alone, wrapped within the lines.
TEST(SourceChainHelp, SaysWhatTheRowsSayOfTheChain) {
    BuiltInSource austria = testing_support::SourceRow("bright-sky");
    austria.scheme = "geosphere-austria";
    austria.service = "GeoSphere Austria";
    austria.address = "geosphere-austria://dataset.api.hub.geosphere.at/v1/timeseries";
    austria.standInHelp = "GeoSphere Austria (in Austria)";
    austria.aloneHelp = "Austrian places only";
    austria.defaultPlace = 4;
    BuiltInSource apart = austria;  // outside the default chain
    apart.service = "Apart";
    apart.address = "apart://apart.example/";
    apart.defaultPlace = 0;
    std::vector<const BuiltInSource*> longer(BuiltInSources().begin(), BuiltInSources().end());
    longer.insert(longer.begin() + 1, &apart);
    longer.push_back(&austria);
    const std::vector<const BuiltInSource*> tables[] = {
        {BuiltInSources().begin(), BuiltInSources().end()}, longer};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.size());
        const std::string text = SourceChainHelp(42, 90, table);
        std::istringstream lines(text);
        std::size_t column = 42;
        std::string before;  // the line before, as far as it goes on the page
        for (std::string line; std::getline(lines, line); column = 0) {
            EXPECT_LE(column + line.size(), 90u) << line;
            if (column == 0) {
                EXPECT_TRUE(line.starts_with("  ") && line[2] != ' ') << line;
                // A line ends only where its next word would not have fitted.
                const std::string word = line.substr(2, line.find(' ', 2) - 2);
                EXPECT_GT(before.size() + 1 + word.size(), 90u) << before << " | " << word;
            }
            before = std::string(column, ' ') + line;
        }
        const std::string words = Unwrapped(text);
        const std::vector<const BuiltInSource*> chain = DefaultChain(table);
        EXPECT_TRUE(words.starts_with(std::string("When ") + chain.front()->service +
                                      " fails as a service ("))
            << words;
        std::string standIns, addresses;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            standIns += (i == 1 ? "" : " and then ") + std::string(chain[i]->standInHelp);
            addresses += (i == 1                  ? ""
                          : i + 1 == chain.size() ? " and "
                                                  : ", ") +
                         std::string(chain[i]->address);
        }
        EXPECT_NE(words.find("), " + standIns + " stand in for the same place and unit"),
                  std::string::npos)
            << words;
        EXPECT_NE(words.find("than the default " + addresses + ". "), std::string::npos) << words;
        for (const BuiltInSource* source : table) {
            if (source == chain.front()) continue;
            std::string alone = std::string(source->address) + "?zip= ";
            EXPECT_NE(words.find(alone), std::string::npos) << alone;
            alone = std::string(source->service) + " alone";
            if (source->aloneHelp[0] != '\0') alone += std::string(" (") + source->aloneHelp + ")";
            EXPECT_NE(words.find(alone), std::string::npos) << alone;
        }
        EXPECT_TRUE(words.ends_with(".")) << words;
    }
    // With no stand-in, nothing is said of one.
    BuiltInSource gov = testing_support::SourceRow("weather-gov");
    gov.defaultPlace = 0;
    const BuiltInSource* const alone[] = {&testing_support::SourceRow("open-meteo"), &gov};
    EXPECT_EQ(Unwrapped(SourceChainHelp(42, 90, alone)),
              "weather-gov://api.weather.gov/?zip= asks weather.gov alone (US places only, seven "
              "days).");
}

}  // namespace

// The list of countries that have a table (zipcodes/countries.txt) is the program's: its lookup
// holds every country of the list and no other, and every text that counts or lists them says
// what the list says.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/version_info.h"
#include "tests/support/temp_dir.h"
#include "zipcodes/zip_codes.h"

namespace {

using testing_support::ReadBytes;

// A file of the source tree.
std::string Source(const std::string& path) {
    return ReadBytes(std::string(CIRROVAN_TEST_DATA) + "/../../" + path);
}

struct ListedCountry {
    std::string letters;
    std::vector<std::string> joined;  // the letters of the files that join its table
    std::size_t columns;
};

// The rows of the list as its head describes them: letters first, the joined files sixth. Read
// before the tests run, to name them: what is wrong with a row is the row's test's to say.
std::vector<ListedCountry> ListedCountries() {
    std::vector<ListedCountry> countries;
    std::istringstream lines(Source("zipcodes/countries.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::vector<std::string> cell{std::istream_iterator<std::string>(cells), {}};
        if (cell.empty()) continue;
        ListedCountry country{cell[0], {}, cell.size()};
        std::istringstream joined(cell.size() > 5 && cell[5] != "-" ? cell[5] : "");
        for (std::string letters; std::getline(joined, letters, ',');) {
            country.joined.push_back(letters);
        }
        countries.push_back(country);
    }
    return countries;
}

std::set<std::string> Letters(const std::vector<ListedCountry>& countries) {
    std::set<std::string> letters;
    for (const ListedCountry& country : countries) letters.insert(country.letters);
    return letters;
}

TEST(CountryList, TheLookupHoldsTheListsCountriesAndNoOther) {
    const std::vector<ListedCountry> countries = ListedCountries();
    ASSERT_GT(countries.size(), 1u);
    std::string list;
    for (const std::string& letters : Letters(countries)) {
        list += (list.empty() ? "" : ", ") + letters;
    }
    EXPECT_EQ(PostalCountryList(), list);
}

// What every country of the list keeps: its letters, in either case, and those of the files
// that join it name its table and no other's; the binary search needs the order, and the tool
// promises each code once, with a place, a coordinate in range and a zone.
void PrintTo(const ListedCountry& country, std::ostream* out) { *out << country.letters; }

class ListedCountryTest : public testing::TestWithParam<ListedCountry> {};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST_P(ListedCountryTest, ItsLettersNameItsTableWhole) {
    const ListedCountry& country = GetParam();
    EXPECT_EQ(country.columns, 7u);
    const auto table = PostalCodeTable(country.letters);
    ASSERT_FALSE(table.empty());
    std::vector<std::string> names = {country.letters, Lower(country.letters)};
    names.insert(names.end(), country.joined.begin(), country.joined.end());
    for (const std::string& name : names) {
        EXPECT_EQ(PostalTableCountry(name), country.letters) << name;
        EXPECT_EQ(PostalCodeTable(name).data(), table.data()) << name;
    }
    for (const ListedCountry& other : ListedCountries()) {
        if (other.letters != country.letters) {
            EXPECT_NE(PostalCodeTable(other.letters).data(), table.data()) << other.letters;
        }
    }
    for (std::size_t i = 1; i < table.size(); ++i) {
        ASSERT_LT(table[i - 1].code, table[i].code) << i;
    }
    for (const PostalCode& entry : table) {
        ASSERT_TRUE(entry.code > 0 && entry.code <= 99999) << entry.code;
        ASSERT_TRUE(entry.latitudeE4 >= -900000 && entry.latitudeE4 <= 900000) << entry.code;
        ASSERT_TRUE(entry.longitudeE4 >= -1800000 && entry.longitudeE4 <= 1800000) << entry.code;
        ASSERT_NE(std::string(entry.place()), "") << entry.code;
        ASSERT_NE(std::string(entry.zone()).find('/'), std::string::npos) << entry.code;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ListedCountryTest, testing::ValuesIn(ListedCountries()),
                         [](const testing::TestParamInfo<ListedCountry>& row) {
                             return row.param.letters;
                         });

// The words of a document: its code spans' and fonts' markup aside (`DE`, \fBDE\fR,
// <code>DE</code>), its line breaks and runs of blanks as one blank.
std::string Words(const std::string& path) {
    std::string text = std::regex_replace(Source(path), std::regex(R"(`|\\f[BIR]|</?code>)"), "");
    return std::regex_replace(text, std::regex(R"([ \t\r\n]+)"), " ");
}

// Every count of the other countries and every list of country letters in the texts is the
// list's: all of its countries (the copyright file's, those besides the US, which it names
// apart), or the files that join one's table.
TEST(CountryList, EveryTextCountsAndListsTheListsCountries) {
    const std::vector<ListedCountry> countries = ListedCountries();
    const std::set<std::string> all = Letters(countries);
    std::set<std::string> others = all;
    others.erase("US");
    std::vector<std::set<std::string>> joined;
    for (const ListedCountry& country : countries) {
        if (!country.joined.empty()) {
            joined.emplace_back(country.joined.begin(), country.joined.end());
        }
    }
    const std::string count = std::to_string(others.size());
    EXPECT_NE(std::string(kTableCredits).find("of " + count + " other countries"),
              std::string::npos)
        << kTableCredits;

    const std::regex counted(R"(\b(\d+) other countries)");
    const std::regex listed(R"(\b[A-Z]{2}(, [A-Z]{2}){3,}(,? and [A-Z]{2})?\b)");
    const std::set<std::string> none;
    const struct {
        const char* path;
        bool counts;                           // whether the text counts the other countries
        const std::set<std::string>& listing;  // the countries it lists; none when it lists none
    } texts[] = {
        {"README.md", true, all},
        {"docs/cirrovan.1", true, none},
        {"docs/cirrovan-cli.1", true, all},
        {"packaging/copyright", false, others},
        {"packaging/net.example.Cirrovan.metainfo.xml", true, none},
        {"docs/cirrovan.html", true, all},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.path);
        const std::string words = Words(text.path);
        ASSERT_FALSE(words.empty());
        int counts = 0;
        for (auto match = std::sregex_iterator(words.begin(), words.end(), counted);
             match != std::sregex_iterator(); ++match, ++counts) {
            EXPECT_EQ((*match)[1].str(), count) << match->str() << ": not the list's count";
        }
        EXPECT_EQ(counts > 0, text.counts);
        int listings = 0;
        for (auto match = std::sregex_iterator(words.begin(), words.end(), listed);
             match != std::sregex_iterator(); ++match) {
            std::set<std::string> letters;
            const std::string found = match->str();
            const std::regex pair(R"([A-Z]{2})");
            for (auto at = std::sregex_iterator(found.begin(), found.end(), pair);
                 at != std::sregex_iterator(); ++at) {
                letters.insert(at->str());
            }
            if (!text.listing.empty() && letters == text.listing) {
                ++listings;
            } else {
                EXPECT_NE(std::find(joined.begin(), joined.end(), letters), joined.end())
                    << found << " is not the list's " << PostalCountryList();
            }
        }
        EXPECT_EQ(listings > 0, !text.listing.empty());
    }
}

}  // namespace

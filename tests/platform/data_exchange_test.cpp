/*
 * Checks the helpers that parse, count and format dialog input, then the two-way exchange between
 * a MainForm and its controls. FakeControls takes the dialog's place: it answers from a map of
 * texts that the test owns, so a test presets the texts before a read and inspects them after a
 * write. The flag given to its constructor sets the direction, true from controls to form and
 * false from form to controls. Limits and failures are recorded in the fake itself, so each
 * direction gets its own object.
 */
#include "platform/data_exchange.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "resources/resource_ids.h"

namespace {

struct ByteCase {
    std::string text;
    bool ok;
    int value;
};

TEST(ParseUnsignedByte, ReadsAsTheDaysFieldDoes) {
    // A leading zero doesn't mean octal: "010" gives 10, not 8. In the padded rows at the end, 30
    // spaces leave the 7 as character 31, the last one read, while 31 spaces push it out and leave
    // only blanks.
    const ByteCase cases[] = {
        {"7", true, 7},
        {"010", true, 10},
        {" \t12\t ", true, 12},
        {"255", true, 255},
        {"0", true, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"256", false, 0},
        {"300", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"1 2", false, 0},
        {"12abc", false, 0},
        {"0x1A", false, 0},
        {"99999999999999999999", false, 0},
        // Only the first 31 characters are read: the rest may hold anything.
        {std::string(30, ' ') + "7x", true, 7},
        {std::string(31, ' ') + "7", false, 0},
    };
    for (const ByteCase& c : cases) {
        // No row expects 99, so a rejected text that still wrote to the output would show.
        unsigned char value = 99;
        EXPECT_EQ(ParseUnsignedByte(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
}

// A whole UTF-8 sequence counts once, and a continuation byte that belongs to no sequence counts
// by itself: C3 A9 A9 is one letter plus one stray byte, so 2.
TEST(CountCharacters, CountsUtf8Characters) {
    EXPECT_EQ(CountCharacters(""), 0u);
    EXPECT_EQ(CountCharacters("icon.txt"), 8u);
    EXPECT_EQ(CountCharacters("m\xC3\xA9t\xC3\xA9o"), 5u);           // météo
    EXPECT_EQ(CountCharacters("\xE2\x98\x80\xF0\x9F\x8C\xA7"), 2u);  // two symbols
    EXPECT_EQ(CountCharacters("\x80\x80\xBF"), 3u);                  // stray bytes
    EXPECT_EQ(CountCharacters("\xC3\xA9\xA9"), 2u);                  // one too many
}

TEST(FormatResourceString, PutsTheArgumentsInPlace) {
    EXPECT_EQ(FormatResourceString(AFX_IDP_PARSE_INT_RANGE, "1", "10"),
              "Please enter an integer between 1 and 10.");
    EXPECT_EQ(FormatResourceString(AFX_IDP_PARSE_STRING_SIZE, "50"),
              "Please enter no more than 50 characters.");
}

// Controls as plain texts, recording what the exchange did to them.
class FakeControls : public CDataExchange {
  public:
    // The map is held by reference: it must outlive this object, and texts changed after
    // construction are still seen.
    explicit FakeControls(bool save, std::map<int, std::string>& texts)
        : CDataExchange(save), texts_(texts) {}
    // A control without a text reads as empty, and the lookup adds it to the map.
    std::string GetControlText(int id) override { return texts_[id]; }
    void SetControlText(int id, const std::string& text) override { texts_[id] = text; }
    void LimitControlText(int id, int count) override { limits[id] = count; }
    int GetControlCheck(int id) override { return texts_[id] == "1"; }
    void SetControlCheck(int id, int checked) override {
        texts_[id].assign(1, checked ? '1' : '0');
    }
    void ReportFailure(int id, const std::string& message) override {
        failures.push_back({id, message});
    }

    std::map<int, int> limits;
    std::vector<std::pair<int, std::string>> failures;

  private:
    std::map<int, std::string>& texts_;
};

struct ExchangeCase {
    const char* name;
    std::string icon, days, templ, area;
    int failedControl;  // 0 when the exchange passes
    std::string message;
};

// Rows with several bad fields pin the order icon, days, template, area code, since just the first
// failure may be reported. Days can fail in two ways: 300 doesn't fit a byte and gets the 0 to 255
// message, while 11 parses and then misses 1 to 10.
TEST(ExchangeMainForm, ChecksInTheDialogsOrder) {
    const std::string longName(51, 'n');
    std::string accented;
    // Two bytes per letter make 100 bytes but 50 characters, so this passes only if the limit
    // counts characters.
    for (int i = 0; i < 50; ++i) accented += "\xC3\xA9";
    const ExchangeCase cases[] = {
        {"passes", "icon.txt", "10", "weather.txt", "12345", 0, ""},
        {"fifty accented letters", accented, "10", accented, "12345", 0, ""},
        {"fifty-one accented letters", accented + "\xC3\xA9", "10", "t", "", IDC_ICON_FILE,
         "Please enter no more than 50 characters."},
        {"leading zero", "icon.txt", "010", "weather.txt", "12345", 0, ""},
        {"icon too long", longName, "", "", "123456", IDC_ICON_FILE,
         "Please enter no more than 50 characters."},
        {"empty days", "i", "", longName, "", IDC_FORECAST_DAYS,
         "Please enter an integer between 0 and 255."},
        {"days 300", "i", "300", "t", "", IDC_FORECAST_DAYS,
         "Please enter an integer between 0 and 255."},
        {"days 0", "i", "0", "t", "", IDC_FORECAST_DAYS,
         "Please enter an integer between 1 and 10."},
        {"days 11", "i", "11", longName, "", IDC_FORECAST_DAYS,
         "Please enter an integer between 1 and 10."},
        {"template too long", "i", "3", longName, "123456", IDC_TEMPLATE_FILE,
         "Please enter no more than 50 characters."},
        {"area code too long", "i", "3", "t", "123456", IDC_AREA_CODE,
         "Please enter no more than 5 characters."},
    };
    for (const ExchangeCase& c : cases) {
        std::map<int, std::string> texts = {{IDC_ICON_FILE, c.icon},
                                            {IDC_FORECAST_DAYS, c.days},
                                            {IDC_TEMPLATE_FILE, c.templ},
                                            {IDC_AREA_CODE, c.area}};
        FakeControls read(true, texts);
        MainForm form;
        EXPECT_EQ(ExchangeMainForm(&read, form), c.failedControl == 0) << c.name;
        if (c.failedControl == 0) {
            EXPECT_TRUE(read.failures.empty()) << c.name;
            continue;
        }
        // Stops the test here on a mismatch, because the next lines index the first failure.
        ASSERT_EQ(read.failures.size(), 1u) << c.name;
        EXPECT_EQ(read.failures[0].first, c.failedControl) << c.name;
        EXPECT_EQ(read.failures[0].second, c.message) << c.name;
    }
}

TEST(ExchangeMainForm, WritingShowsValuesAsTheyAreAndSetsLimits) {
    std::map<int, std::string> texts = {{IDC_FORECAST_DAYS, "010"}};
    FakeControls read(true, texts);
    MainForm form;
    form.m_iconFileName = std::string(60, 'x');  // too long, yet shown whole
    texts[IDC_ICON_FILE] = "icon.txt";
    texts[IDC_TEMPLATE_FILE] = "t";
    ASSERT_TRUE(ExchangeMainForm(&read, form));
    EXPECT_EQ(form.m_forecastDays, 10);

    // Over the limit of 50, so a length check made while writing would fail the exchange.
    form.m_iconFileName = std::string(60, 'x');
    form.m_status = "status";
    FakeControls write(false, texts);
    ASSERT_TRUE(ExchangeMainForm(&write, form));
    EXPECT_EQ(texts[IDC_FORECAST_DAYS], "10");
    EXPECT_EQ(texts[IDC_ICON_FILE], std::string(60, 'x'));
    EXPECT_EQ(texts[IDC_STATUS], "status");
    // Comparing the whole map also catches a limit set on any other control, such as the days
    // field.
    EXPECT_EQ(write.limits, (std::map<int, int>{
                                {IDC_ICON_FILE, 50}, {IDC_TEMPLATE_FILE, 50}, {IDC_AREA_CODE, 5}}));
    EXPECT_TRUE(write.failures.empty());
}

}  // namespace

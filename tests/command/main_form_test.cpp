// The main form's exchange: the dialog's checks in their order, through controls held as texts.
#include "command/main_form.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "command/text_controls.h"
#include "resources/resource_ids.h"

namespace {

struct ExchangeCase {
    const char* name;
    std::string icon, days, templ, area;
    int failedControl;  // 0 when the exchange passes
    std::string message;
};

TEST(ExchangeMainForm, ChecksInTheDialogsOrder) {
    const std::string longName(51, 'n');
    std::string accented;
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
        TextControls read(true, texts);
        MainForm form;
        EXPECT_EQ(ExchangeMainForm(&read, form), c.failedControl == 0) << c.name;
        if (c.failedControl == 0) {
            EXPECT_TRUE(read.failures.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(read.failures.size(), 1u) << c.name;
        EXPECT_EQ(read.failures[0].first, c.failedControl) << c.name;
        EXPECT_EQ(read.failures[0].second, c.message) << c.name;
    }
}

TEST(ExchangeMainForm, WritingShowsValuesAsTheyAreAndSetsLimits) {
    std::map<int, std::string> texts = {{IDC_FORECAST_DAYS, "010"}};
    TextControls read(true, texts);
    MainForm form;
    form.m_iconFileName = std::string(60, 'x');  // too long, yet shown whole
    texts[IDC_ICON_FILE] = "icon.txt";
    texts[IDC_TEMPLATE_FILE] = "t";
    ASSERT_TRUE(ExchangeMainForm(&read, form));
    EXPECT_EQ(form.m_forecastDays, 10);

    form.m_iconFileName = std::string(60, 'x');
    form.m_status = "status";
    TextControls write(false, texts);
    ASSERT_TRUE(ExchangeMainForm(&write, form));
    EXPECT_EQ(texts[IDC_FORECAST_DAYS], "10");
    EXPECT_EQ(texts[IDC_ICON_FILE], std::string(60, 'x'));
    EXPECT_EQ(texts[IDC_STATUS], "status");
    EXPECT_EQ(write.limits, (std::map<int, int>{
                                {IDC_ICON_FILE, 50}, {IDC_TEMPLATE_FILE, 50}, {IDC_AREA_CODE, 5}}));
    EXPECT_TRUE(write.failures.empty());
}

}  // namespace

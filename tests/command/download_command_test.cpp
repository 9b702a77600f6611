// The Download command's own rules that need no run: the output path and its checks of a form.
#include "command/download_command.h"

#include <gtest/gtest.h>

#include <string>

#include "buffers/shared_buffers.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(OutputPathFor, ReplacesTheLastFourCharacters) {
    EXPECT_EQ(OutputPathFor("weather.txt"), "weather.xml");
    EXPECT_EQ(OutputPathFor("forecast"), "fore.xml");
    EXPECT_EQ(OutputPathFor("my.template"), "my.temp.xml");
    EXPECT_EQ(OutputPathFor("abcd"), ".xml");
    EXPECT_EQ(OutputPathFor("dir.d/weather.txt"), "dir.d/weather.xml");
    EXPECT_EQ(OutputPathFor("wetter.t\xC3\xA9t"), "wetter.xml");  // characters, not bytes
}

TEST(CheckDownloadForm, RefusesInItsOrderWithItsCaptions) {
    testing_support::ScopedTempDir dir;
    const std::string templ = dir.File("weather.txt");
    ASSERT_TRUE(testing_support::WriteBytes(templ, "%s"));
    ASSERT_TRUE(testing_support::WriteBytes(dir.File("weather.xml"), "x"));
    const std::string base(kForecastAddressSize - 1 - 5, 'u');  // just room for the area code
    const struct {
        const char* name;
        std::string icon, templ, area, weatherUrl;
        std::string message;  // empty: accepted
        const char* caption;
    } cases[] = {
        {"Accepted", "icon.txt", "weather.txt", "12345", base, "", nullptr},
        {"NoIcon", "", "weather.txt", "12345", base, "Please enter file names",
         kMissingInformation},
        {"NoTemplate", "icon.txt", "", "x", base, "Please enter file names", kMissingInformation},
        {"FourDigits", "icon.txt", "weather.txt", "1234", base, "Area Code must contain 5 digits",
         kMissingInformation},
        {"NotDigits", "icon.txt", "weather.txt", "12a45", base, "Area Code must contain 5 digits",
         kMissingInformation},
        {"ShortTemplateName", "icon.txt", "a.b", "12345", base,
         "The XML template file name must have at least 4 characters.", kInvalidInformation},
        {"TemplateIsXml", "icon.txt", "memo.XML", "12345", base,
         "The XML template file name must not end in \".xml\": the downloaded file would replace "
         "the template.",
         kInvalidInformation},
        {"OutputIsTheIcon", dir.File("weather.xml"), templ, "12345", base,
         "The downloaded file '" + dir.File("weather.xml") + "' would replace the icon file.",
         kInvalidInformation},
        {"WeatherUrlOneTooLong", "icon.txt", "weather.txt", "12345", base + "u",
         "The WeatherUrl setting is too long to take the area code (at most " +
             std::to_string(base.size()) + " characters).",
         kInvalidInformation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainForm form;
        form.m_iconFileName = c.icon;
        form.m_templateFileName = c.templ;
        form.m_areaCode = c.area;
        FormRefusal refusal;
        EXPECT_EQ(CheckDownloadForm(form, c.weatherUrl.c_str(), &refusal), c.message.empty());
        EXPECT_EQ(refusal.message, c.message);
        if (c.caption != nullptr) {
            EXPECT_EQ(refusal.caption, c.caption);
        }
    }
}

}  // namespace

// The table of cirrovan-cli's options against its manual page, whose entries tools/make-reference
// makes from it; and the table of the settings keys against the two manual pages, and against
// the lines of --help that tell them.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "settings/settings_table.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;

// The option's entry under OPTIONS, as roff writes it: .BI \-\-days " N", .B \-\-no\-save, or
// with its short form .BR \-h ", " \-\-help
std::string ManualEntry(const CliOption& option) {
    auto roff = [](std::string_view text) {
        std::string escaped;
        for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        return escaped;
    };
    std::string name = roff(option.name);
    if (!option.shortName.empty()) return ".BR " + roff(option.shortName) + " \", \" " + name;
    if (option.metavar.empty()) return ".B " + name;
    return ".BI " + name + " \" " + std::string(option.metavar) + "\"";
}

TEST(CliOptions, TheManualPageTellsEachOne) {
    const std::string manual = ReadBytes(CIRROVAN_SOURCE_DIR "/docs/cirrovan-cli.1");
    ASSERT_NE(manual, "<missing>");
    std::size_t start = manual.find("\n.SH OPTIONS\n");
    ASSERT_NE(start, std::string::npos);
    const std::string section = manual.substr(start, manual.find("\n.SH ", start + 1) - start);

    for (const CliOption& option : kCliOptions) {
        EXPECT_NE(section.find("\n.TP\n" + ManualEntry(option) + "\n"), std::string::npos)
            << option.name << " has no entry under OPTIONS in the manual page";
    }
    // And no entry for an option that is gone.
    std::size_t entries = 0;
    for (std::size_t at = section.find("\n.TP\n"); at != std::string::npos;
         at = section.find("\n.TP\n", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, std::size(kCliOptions)) << section;
}

// The usage names every option in brackets, in the table's order: those that take a value on its
// first line, the others on the second, under the first's options.
TEST(CliOptions, TheUsageNamesEachInItsOrderOnItsLine) {
    const std::string usage = UsageText();
    const std::string start = "Usage: cirrovan-cli [";
    ASSERT_EQ(usage.substr(0, start.size()), start);
    const std::size_t second = usage.find('\n') + 1;
    EXPECT_EQ(usage.substr(second, start.size()), std::string(start.size() - 1, ' ') + "[");
    EXPECT_EQ(usage.find('\n', second), usage.size() - 1);
    std::size_t at = 0;
    for (const CliOption& option : kCliOptions) {
        std::string either = option.shortName.empty() ? "" : std::string(option.shortName) + "|";
        std::size_t found = usage.find(" [" + either + OptionSynopsis(option) + "]", at);
        ASSERT_NE(found, std::string::npos) << option.name << " after " << usage.substr(at);
        EXPECT_EQ(found < second, TakesValue(option.kind)) << option.name;
        at = found + 1;
    }
}

// Whether `text` names `key` on a roff request line (.B Icon, .BR IconFoundAs " and " ...) as a
// word of its own.
bool RoffNames(const std::string& text, std::string_view key) {
    return std::regex_search(text, std::regex("(^|\n)\\.[A-Z]+ ([^\n]*[^A-Za-z])?" +
                                              std::string(key) + "($|[^A-Za-z])"));
}

// Every key in cirrovan-cli's manual page; the keys that the user sets (those with a help line),
// in the window's manual page too.
TEST(SettingsKeys, TheManualPagesTellEachOne) {
    const std::string cliPage = ReadBytes(CIRROVAN_SOURCE_DIR "/docs/cirrovan-cli.1");
    const std::string windowPage = ReadBytes(CIRROVAN_SOURCE_DIR "/docs/cirrovan.1");
    for (const SettingKey& key : kSettingKeys) {
        std::string name = key.name;
        EXPECT_TRUE(RoffNames(cliPage, name)) << name << " is not in cirrovan-cli(1)";
        if (!key.help.empty()) {
            EXPECT_TRUE(RoffNames(windowPage, name)) << name << " is not in cirrovan(1)";
        }
    }
    EXPECT_FALSE(RoffNames(".B IconFoundAs\n", "Icon")) << "a key within another is no key";
}

// --help tells each key that has a help line, with its default and the options that set it, in
// lines that keep to the help's width; the program's own keys it leaves out.
TEST(SettingsKeys, TheHelpTellsEachWithItsDefaultAndItsOptions) {
    const std::string lines = SettingsHelpLines();
    std::string words;  // the lines with each run of blanks and line ends as one blank
    std::istringstream in(lines);
    for (std::string word; in >> word;) words += word + " ";
    std::istringstream rows(lines);
    for (std::string line; std::getline(rows, line);) {
        EXPECT_LE(line.size(), 92u) << line;
    }
    for (const SettingKey& key : kSettingKeys) {
        std::string name = key.name;
        if (key.help.empty()) {
            EXPECT_EQ(lines.find("    " + name + " "), std::string::npos) << lines;
            continue;
        }
        EXPECT_NE(("\n" + lines).find("\n    " + name + " "), std::string::npos) << lines;
        std::size_t at = words.find(name + " " + std::string(key.help));
        ASSERT_NE(at, std::string::npos) << name << " in " << words;
        std::string told = words.substr(at, words.find(") ", at) + 1 - at);
        std::string_view shown = key.emptyMeans.empty() ? key.absent : key.emptyMeans;
        if (!shown.empty()) {
            EXPECT_NE(told.find("default " + std::string(shown)), std::string::npos) << told;
        }
        for (const CliOption& option : kCliOptions) {
            if (option.setting != name) continue;
            EXPECT_NE(told.find(std::string(option.name) + " sets it"), std::string::npos) << told;
        }
        // A setting's option line tells its default too.
        if (!key.option.empty() && !shown.empty()) {
            EXPECT_NE(OptionHelpLines().find(std::string(key.help) + " (default " +
                                             std::string(shown) + ")\n"),
                      std::string::npos)
                << OptionHelpLines();
        }
    }
}

}  // namespace

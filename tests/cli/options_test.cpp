// The table of cirrovan-cli's options against the two places that tell them to a user: the
// manual page and the README.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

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

TEST(CliOptions, TheManualPageAndTheReadmeTellEachOne) {
    const std::string manual = ReadBytes(CIRROVAN_SOURCE_DIR "/packaging/cirrovan-cli.1");
    const std::string readme = ReadBytes(CIRROVAN_SOURCE_DIR "/README.md");
    ASSERT_NE(manual, "<missing>");
    ASSERT_NE(readme, "<missing>");
    std::size_t start = manual.find("\n.SH OPTIONS\n");
    ASSERT_NE(start, std::string::npos);
    const std::string section = manual.substr(start, manual.find("\n.SH ", start + 1) - start);

    for (const CliOption& option : kCliOptions) {
        EXPECT_NE(section.find("\n.TP\n" + ManualEntry(option) + "\n"), std::string::npos)
            << option.name << " has no entry under OPTIONS in the manual page";
        EXPECT_NE(readme.find("`" + OptionSynopsis(option) + "`"), std::string::npos)
            << OptionSynopsis(option) << " is not in the README";
    }
    // And no entry for an option that is gone.
    std::size_t entries = 0;
    for (std::size_t at = section.find("\n.TP\n"); at != std::string::npos;
         at = section.find("\n.TP\n", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, std::size(kCliOptions)) << section;
}

}  // namespace

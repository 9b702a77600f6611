// The options of cirrovan-cli, one row each: the parser reads the command line by them, the
// usage and the option lines of --help are made from them, and the manual page and the README
// are tested against them. The options of a setting that no field of the form shows are made
// from the settings table's rows that name one (settings/settings_table.h).
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "resources/resource_ids.h"
#include "settings/settings_table.h"

// What the command line asks of this run.
struct CommandLine {
    std::map<int, std::string> fields;  // control id → text given on the command line
    bool showForecast = false;
    bool noSave = false;
    bool quiet = false;
    // The settings that an option gave, by key (an empty value: the default, as in the file).
    std::map<std::string_view, std::string> settings;
};

enum class OptionKind : unsigned char {
    kField,  // takes a value: the text of one of the form's fields
    // takes a value for a setting that no field of the form shows (the window has no control
    // for it), which the run reads and a successful run saves: a row of the settings table
    kSetting,
    kFlag,     // sets a flag of the command line
    kHelp,     // prints the help and exits; what follows is not read
    kVersion,  // prints the version and exits; what follows is not read
};

struct CliOption {
    std::string_view name;            // as typed: "--days"
    std::string_view shortName = {};  // the same option in one letter, "-h"; empty when none
    OptionKind kind;
    std::string_view metavar = {};  // kField: what the value is, as the usage and --help name it
    int control = 0;                // kField: the control whose text the value replaces
    bool CommandLine::*flag = nullptr;  // kFlag: the flag it sets
    // Its line in --help. Empty: the option is told on the line of the one above, its name
    // beside that one's.
    std::string_view help = {};
    // kField, kSetting: what a value must be, as a refusal says it ("a number from 1 to 10"), and
    // the key of the settings file that the value comes from when no option gives it (a row of
    // the settings table).
    std::string_view takes = {};
    std::string_view setting = {};
    const SettingKey* key = nullptr;  // kSetting: its row of the settings table
    // kField: the value as the field takes it, when it is not the value as typed.
    std::string (*read)(std::string_view typed) = nullptr;
};

// An area code as the field takes it: five digits with a blank after the third, as Sweden,
// Czechia and Slovakia write their codes ("111 20"), as the five digits alone; any other as typed.
std::string AreaCodeAsTyped(std::string_view typed);

// Whether an option of `kind` takes a value.
constexpr bool TakesValue(OptionKind kind) {
    return kind == OptionKind::kField || kind == OptionKind::kSetting;
}

// The options of the form's fields, then those of the settings table's rows that name one, then
// these: the order of the usage and of --help. The options that take a value come first: they
// make the usage's first line, the others its second.
inline constexpr CliOption kFieldOptions[] = {
    {.name = "--area-code",
     .kind = OptionKind::kField,
     .metavar = "CODE",
     .control = IDC_AREA_CODE,
     .help = "the area code: five digits, or as the country writes them (\"111 20\")",
     .takes = "five digits",
     .setting = "AreaCode",
     .read = AreaCodeAsTyped},
    {.name = "--days",
     .kind = OptionKind::kField,
     .metavar = "N",
     .control = IDC_FORECAST_DAYS,
     .help = "number of forecast days, 1 to 10",
     .takes = "a number from 1 to 10",
     .setting = "Days"},
    {.name = "--icon",
     .kind = OptionKind::kField,
     .metavar = "FILE",
     .control = IDC_ICON_FILE,
     .help = "icon file, put into the output unchanged",
     .takes = "at most 50 characters",
     .setting = "Icon"},
    {.name = "--template",
     .kind = OptionKind::kField,
     .metavar = "FILE",
     .control = IDC_TEMPLATE_FILE,
     .help = "XML template file",
     .takes = "at most 50 characters",
     .setting = "XmlTemplate"},
};

inline constexpr CliOption kOtherOptions[] = {
    {.name = "--show-forecast",
     .kind = OptionKind::kFlag,
     .flag = &CommandLine::showForecast,
     .help = "print the forecast text after a successful download"},
    {.name = "--no-save",
     .kind = OptionKind::kFlag,
     .flag = &CommandLine::noSave,
     .help = "do not write the settings file after a successful download"},
    {.name = "--quiet",
     .kind = OptionKind::kFlag,
     .flag = &CommandLine::quiet,
     .help = "leave stdout to --show-forecast: the result goes to stderr, with the notes"},
    {.name = "--help",
     .shortName = "-h",
     .kind = OptionKind::kHelp,
     .help = "print this text, or the version, and exit"},
    {.name = "--version", .shortName = "-V", .kind = OptionKind::kVersion},
};

// The option of each row of the settings table that names one.
constexpr std::size_t kSettingOptionCount = [] {
    std::size_t count = 0;
    for (const SettingKey& key : kSettingKeys) count += key.option.empty() ? 0 : 1;
    return count;
}();

inline constexpr auto kCliOptions = [] {
    std::array<CliOption, std::size(kFieldOptions) + kSettingOptionCount + std::size(kOtherOptions)>
        options{};
    std::size_t at = 0;
    for (const CliOption& option : kFieldOptions) options[at++] = option;
    for (const SettingKey& key : kSettingKeys) {
        if (key.option.empty()) continue;
        options[at++] = {.name = key.option,
                         .kind = OptionKind::kSetting,
                         .metavar = key.metavar,
                         .help = key.help,
                         .takes = key.takes,
                         .setting = key.name,
                         .key = &key};
    }
    for (const CliOption& option : kOtherOptions) options[at++] = option;
    return options;
}();

// The option as a user types it, with its value's name: "--days N".
std::string OptionSynopsis(const CliOption& option);

// The usage: "Usage: cirrovan-cli", then each option in brackets, on two lines.
std::string UsageText();

// The option lines of --help: each line's options, then its text in a column of their own (a
// setting's with what its empty value stands for: "(default US)").
std::string OptionHelpLines();

// The lines of --help on the keys of the settings file, one for each that has a help line: the
// key, then its text in a column of their own, with its default and the options that set it,
// wrapped to the width of the help.
std::string SettingsHelpLines();

// Where the value of `control` came from, as a refusal names it: the option when it was `typed`
// ("--area-code"), else the setting ("AreaCode in Cirrovan.ini").
std::string ValueSource(int control, bool typed);

// Why the value of `control` was refused, in the command line's words: the option and what it
// takes when the value was `typed` ("--days: a number from 1 to 10"), else the setting it came
// from ("Days in Cirrovan.ini: a number from 1 to 10").
std::string RefusedValueText(int control, bool typed);

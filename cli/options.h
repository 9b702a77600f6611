// The options of cirrovan-cli, one row each: the parser reads the command line by them, the
// usage and the option lines of --help are made from them, and the manual page and the README
// are tested against them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "resources/resource_ids.h"

// What the command line asks of this run.
struct CommandLine {
    std::map<int, std::string> fields;  // control id → text given on the command line
    bool showForecast = false;
    bool noSave = false;
    bool quiet = false;
    bool countryGiven = false;  // --country was given (an empty value: the default)
    std::string country;
};

enum class OptionKind : unsigned char {
    kField,    // takes a value: the text of one of the form's fields
    // takes a value for a setting that no field of the form shows (the window has no control
    // for it): the Country setting, which the run reads and a successful run saves
    kSetting,
    kFlag,     // sets a flag of the command line
    kHelp,     // prints the help and exits; what follows is not read
    kVersion,  // prints the version and exits; what follows is not read
};

struct CliOption {
    std::string_view name;  // as typed: "--days"
    std::string_view shortName = {};  // the same option in one letter, "-h"; empty when none
    OptionKind kind;
    std::string_view metavar = {};  // kField: what the value is, as the usage and --help name it
    int control = 0;                // kField: the control whose text the value replaces
    bool CommandLine::*flag = nullptr;  // kFlag: the flag it sets
    // Its line in --help. Empty: the option is told on the line of the one above, its name
    // beside that one's.
    std::string_view help = {};
    // kField, kSetting: what a value must be, as a refusal says it ("a number from 1 to 10"), and
    // the key of the settings file that the value comes from when no option gives it.
    std::string_view takes = {};
    std::string_view setting = {};
};

// Whether an option of `kind` takes a value.
constexpr bool TakesValue(OptionKind kind) {
    return kind == OptionKind::kField || kind == OptionKind::kSetting;
}

// In the order of the usage and of --help. The options that take a value come first: they make
// the usage's first line, the others its second.
inline constexpr CliOption kCliOptions[] = {
    {.name = "--area-code",
     .kind = OptionKind::kField,
     .metavar = "CODE",
     .control = IDC_AREA_CODE,
     .help = "the five-digit area code (digits only)",
     .takes = "five digits",
     .setting = "AreaCode"},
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
    {.name = "--country",
     .kind = OptionKind::kSetting,
     .metavar = "CC",
     .help = "the area code's country: two letters, such as DE (default US)",
     .takes = "the two letters of a country whose postal codes Cirrovan knows",
     .setting = "Country"},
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

// The option as a user types it, with its value's name: "--days N".
std::string OptionSynopsis(const CliOption& option);

// The usage: "Usage: cirrovan-cli", then each option in brackets, on two lines.
std::string UsageText();

// The option lines of --help: each line's options, then its text in a column of their own.
std::string OptionHelpLines();

// Where the value of `control` came from, as a refusal names it: the option when it was `typed`
// ("--area-code"), else the setting ("AreaCode in Cirrovan.ini").
std::string ValueSource(int control, bool typed);

// Why the value of `control` was refused, in the command line's words: the option and what it
// takes when the value was `typed` ("--days: a number from 1 to 10"), else the setting it came
// from ("Days in Cirrovan.ini: a number from 1 to 10").
std::string RefusedValueText(int control, bool typed);

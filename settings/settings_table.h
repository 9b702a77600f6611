// The keys of the settings file, one row each. The loader reads the file by them and a save
// writes them in their order; cirrovan-cli's options for a setting that no field of the form
// shows, and the lines of its --help on the settings file, are made from them.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "settings/settings_values.h"
#include "zipcodes/zip_codes.h"

// What a key's value is, and so how it is read and written.
enum class SettingKind : unsigned char {
    kText,       // a text in `text`, cut to its `size` keeping whole characters
    kDays,       // a number in `byte`: only its lowest byte counts, and at most kMaxForecastDays
    kFoundName,  // the name that `found` was found as
    // The folder that `found` was found in: an absolute path that reads back whole. Any other
    // is none, and the name read with it is dropped too: the name is looked for afresh.
    kFoundFolder,
};

// When a save writes the key.
enum class SettingSaved : unsigned char {
    kNever,   // the user's alone: a save leaves it as it stands
    kAlways,  // by every save
    // When the run names it (SaveSettings' `named`): the batch program's, by its option or by
    // the value the file gives it; the window names none and leaves them as the user wrote them.
    kWhenNamed,
    // Both keys of its `found` or neither: when there is a folder to keep, or one of the two that
    // the file holds to empty, so that a file of names found nowhere in particular stays as it is.
    kWhenFound,
};

struct SettingKey {
    const char* name;  // as the file spells it; the file's own spelling may differ in case
    SettingKind kind;
    SettingSaved saved;
    const char* absent = "";  // what a key that the file does not give reads as
    char* text = nullptr;     // kText: the settings value it fills, and that value's size
    int size = 0;
    unsigned char* byte = nullptr;  // kDays
    FoundFolder* found = nullptr;   // kFoundName, kFoundFolder
    // Its line in cirrovan-cli --help; empty for the keys that the program keeps for itself.
    std::string_view help = {};
    // What an empty value stands for, as --help says it ("default US"); empty when it is the
    // value itself.
    std::string_view emptyMeans = {};
    // The option of cirrovan-cli that sets it for one run, for a setting that no field of the
    // form shows, and the name of its value; empty when it has none.
    std::string_view option = {};
    std::string_view metavar = {};
    // With an option: what a value must be, as a refusal says it, and whether a value that is
    // not empty is one (an empty one is the default, as in the file).
    std::string_view takes = {};
    bool (*accepts)(std::string_view value) = nullptr;
    // The text a save writes of the value, when it is not the value as it stands; false: nothing
    // is written.
    bool (*written)(std::string_view value, std::string* text) = nullptr;
};

// The Country value as a save writes it: its letters in capitals, the default's when empty.
bool WrittenCountry(std::string_view value, std::string* text);

// Whether `value` is a unit of the memo's temperatures: F or C, either case.
bool IsUnits(std::string_view value);
// The Units value as a save writes it: its letter in capitals; false (nothing is written) when
// it is empty, the place's table's.
bool WrittenUnits(std::string_view value, std::string* text);

// In the order that a save writes them in and --help tells them.
inline constexpr SettingKey kSettingKeys[] = {
    {.name = "Icon",
     .kind = SettingKind::kText,
     .saved = SettingSaved::kAlways,
     .absent = "icon.txt",
     .text = IconFileName,
     .size = kFileNameSize,
     .help = "the icon file"},
    {.name = "XmlTemplate",
     .kind = SettingKind::kText,
     .saved = SettingSaved::kAlways,
     .absent = "weather.txt",
     .text = TemplateFileName,
     .size = kFileNameSize,
     .help = "the XML template file"},
    {.name = "AreaCode",
     .kind = SettingKind::kText,
     .saved = SettingSaved::kAlways,
     .text = AreaCode,
     .size = kAreaCodeSize,
     .help = "the five-digit area code"},
    {.name = "Days",
     .kind = SettingKind::kDays,
     .saved = SettingSaved::kAlways,
     .absent = "10",
     .byte = &ForecastDays,
     .help = "the number of forecast days, 1 to 10"},
    {.name = "Country",
     .kind = SettingKind::kText,
     .saved = SettingSaved::kWhenNamed,
     .text = Country,
     .size = kCountrySize,
     .help = "the country of the area code's postal code table, such as DE",
     .emptyMeans = kDefaultCountry,
     .option = "--country",
     .metavar = "CC",
     .takes = "the two letters of a country (ISO 3166)",
     .accepts = IsCountryLetters,
     .written = WrittenCountry},
    {.name = "Units",
     .kind = SettingKind::kText,
     .saved = SettingSaved::kWhenNamed,
     .text = Units,
     .size = kUnitsSize,
     .help = "the unit of the temperatures, F or C",
     .emptyMeans = "F in the US, C elsewhere",
     .option = "--units",
     .metavar = "F|C",
     .takes = "F (Fahrenheit) or C (Celsius)",
     .accepts = IsUnits,
     .written = WrittenUnits},
    {.name = "IconFoundAs",
     .kind = SettingKind::kFoundName,
     .saved = SettingSaved::kWhenFound,
     .found = &IconFound},
    {.name = "IconFoundIn",
     .kind = SettingKind::kFoundFolder,
     .saved = SettingSaved::kWhenFound,
     .found = &IconFound},
    {.name = "XmlTemplateFoundAs",
     .kind = SettingKind::kFoundName,
     .saved = SettingSaved::kWhenFound,
     .found = &TemplateFound},
    {.name = "XmlTemplateFoundIn",
     .kind = SettingKind::kFoundFolder,
     .saved = SettingSaved::kWhenFound,
     .found = &TemplateFound},
    // Last, as --help tells it: the paragraph after the keys is on its address.
    {.name = "WeatherUrl",
     .kind = SettingKind::kText,
     .saved = SettingSaved::kNever,
     .absent = kDefaultWeatherUrl,
     .text = WeatherUrl,
     .size = kWeatherUrlSize,
     .help = "the forecast address that the area code is appended to, which only the file sets"},
};

// The names of the keys that a save writes when the run names them (SettingSaved::kWhenNamed).
using NamedSettings = std::set<std::string_view>;

// The row of the key `name` (as the table spells it), or nullptr.
const SettingKey* SettingKeyNamed(std::string_view name);

// Why a value for a setting was refused: "'XX' is not the two letters of ... (AT, BE, ...)".
struct SettingRefusal {
    std::string text;
};

// Whether `value` may be given to the setting of `key` (empty always may: the default); else
// false with `*why` saying why, the value as platform::ShownText shows it.
bool AcceptsSettingValue(const SettingKey& key, std::string_view value, SettingRefusal* why);

// Puts `value` into the text setting of `key`, cut to its buffer.
void SetSettingText(const SettingKey& key, std::string_view value);

// Whether the text setting of `key` holds a value (is not empty).
bool SettingIsSet(const SettingKey& key);

#include "tools/reference/made_parts.h"

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "cli/options.h"
#include "resources/version_info.h"
#include "settings/settings_table.h"
#include "web/sources/source_table.h"
#include "zipcodes/zip_codes.h"

namespace {

std::string Capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    return out;
}

// "A, B and C"
Text Listed(const std::vector<std::string>& items, TextSpan::Face face) {
    Text text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text.Plain(i + 1 == items.size() ? " and " : ", ");
        text.Add(face, items[i]);
    }
    return text;
}

std::string_view ShownDefault(const SettingKey& key) {
    return key.emptyMeans.empty() ? std::string_view(key.absent) : key.emptyMeans;
}

std::string RoffDashes(std::string_view text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// The manual page's synopsis: the program with the options that run a download, then with those
// that print and exit (.BR \-h | \-\-help " | " \-V | \-\-version).
std::string Synopsis() {
    std::string out = ".B cirrovan-cli\n";
    std::string exits;
    for (const CliOption& option : kCliOptions) {
        const std::string name = RoffDashes(option.name);
        if (option.kind == OptionKind::kHelp || option.kind == OptionKind::kVersion) {
            exits +=
                (exits.empty() ? "" : " \" | \" ") + RoffDashes(option.shortName) + " | " + name;
        } else if (option.metavar.empty()) {
            out += ".RB [ " + name + " ]\n";
        } else {
            out += ".RB [ " + name + "\n.IR " + std::string(option.metavar) + " ]\n";
        }
    }
    return out + ".br\n.B cirrovan-cli\n.BR " + exits + "\n";
}

// Each option with what it does; an option's value names the setting it stands for.
std::vector<PageBlock> Options() {
    PageBlock list;
    for (const CliOption& option : kCliOptions) {
        Text term;
        if (!option.shortName.empty()) term.Literal(option.shortName).Plain(", ");
        term.Literal(option.name);
        if (!option.metavar.empty()) term.Plain(" ").Value(option.metavar);
        Text text;
        switch (option.kind) {
            case OptionKind::kHelp:
                text.Plain(
                    "Print a summary of the options, the settings file in use and the "
                    "exit status, and exit.");
                break;
            case OptionKind::kVersion:
                text.Plain("Print the version and the credits of the data, and exit.");
                break;
            case OptionKind::kFlag:
                text.Plain(Capitalised(option.help) + ".");
                break;
            case OptionKind::kField:
            case OptionKind::kSetting:
                text.Plain(Capitalised(option.help));
                if (option.key != nullptr && !ShownDefault(*option.key).empty()) {
                    text.Plain(" (default ").Literal(ShownDefault(*option.key)).Plain(")");
                }
                text.Plain("; in place of the settings file's ").Literal(option.setting);
                text.Plain(" for this run. It takes " + std::string(option.takes));
                text.Plain(option.key != nullptr && option.key->saved == SettingSaved::kWhenNamed
                               ? "; a successful run saves it."
                               : ".");
                break;
        }
        list.terms.emplace_back(term, text);
    }
    return {list};
}

// Each key of the settings file with what it holds, its default, the options that set it for
// one run and when the program writes it; then the keys that the program keeps for itself.
std::vector<PageBlock> SettingsKeys() {
    PageBlock told, kept;
    for (const SettingKey& key : kSettingKeys) {
        Text text;
        if (key.help.empty()) {
            // IconFoundAs: the name that the icon file (Icon's help) was found as.
            std::string name = key.name;
            std::string of = name.substr(0, name.size() - std::string_view("FoundAs").size());
            const SettingKey* file = SettingKeyNamed(of);
            std::string what = file != nullptr ? std::string(file->help) : of;
            text.Plain(key.kind == SettingKind::kFoundName
                           ? "the name that " + what + " was last found as"
                           : "the folder that " + what + " was last found in");
            text.Plain("; the program writes it beside ").Literal(of).Plain(" and reads it back");
            kept.terms.emplace_back(Text().Literal(key.name), text);
            continue;
        }
        text.Plain(std::string(key.help));
        if (!ShownDefault(key).empty()) {
            text.Plain(" (default ").Literal(ShownDefault(key)).Plain(")");
        }
        std::vector<std::string> options;
        for (const CliOption& option : kCliOptions) {
            if (option.setting == key.name) options.push_back(std::string(option.name));
        }
        if (!options.empty()) text.Plain("; ").Append(Listed(options, TextSpan::kLiteral));
        if (!options.empty()) text.Plain(" gives it for one run");
        switch (key.saved) {
            case SettingSaved::kAlways:
                text.Plain("; every successful download writes it");
                break;
            case SettingSaved::kWhenNamed:
                text.Plain("; a successful run of ").Literal("cirrovan-cli");
                text.Plain(" that names it writes it, the window never");
                break;
            case SettingSaved::kNever:
                text.Plain("; the program never writes it");
                break;
            case SettingSaved::kWhenFound:
                break;
        }
        text.Plain(".");
        told.terms.emplace_back(Text().Literal(key.name), text);
    }
    for (auto& [term, text] : kept.terms) text.Plain(".");
    std::vector<PageBlock> blocks = {told};
    if (!kept.terms.empty()) blocks.push_back(kept);
    return blocks;
}

std::string Ordinal(int place) {
    static const char* const words[] = {"", "first", "second", "third", "fourth", "fifth"};
    return place < 6 ? words[place] : std::to_string(place) + "th";
}

// Each built-in source: its addresses, where it forecasts, its place in the default chain, its
// memo's credit line and its data's licence.
std::vector<PageBlock> Sources() {
    PageBlock list;
    for (const BuiltInSource* source : BuiltInSources()) {
        Text text;
        text.Literal(std::string(source->address) + "?zip=");
        text.Plain(" (over plain http for a mirror: ")
            .Literal(std::string(source->scheme) + "+http://");
        text.Plain("); forecasts for ");
        if (source->covers[0] == '\0') {
            text.Plain("the whole world");
        } else {
            text.Plain("the places of the ").Literal(source->covers).Plain(" table only");
        }
        if (source->defaultPlace == 1) {
            text.Plain("; the first of the default chain");
        } else if (source->defaultPlace > 1) {
            text.Plain("; " + Ordinal(source->defaultPlace) +
                       " in the default chain, standing in where it forecasts");
        } else {
            text.Plain("; outside the default chain: asked where ").Literal("WeatherUrl");
            text.Plain(" or ").Literal("fallback=").Plain(" names it");
        }
        text.Plain(". The memo's second line: \"" + std::string(source->credit) + "\". ");
        text.Plain(source->licence);
        list.terms.emplace_back(Text().Plain(source->service), text);
    }
    return {list};
}

std::string Chomped(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The data's credits: each source's line, then the postal code tables'.
std::vector<PageBlock> Credits() {
    Text text;
    for (const BuiltInSource* source : BuiltInSources())
        text.Plain(std::string(source->licence) + " ");
    text.Plain(Chomped(kTableCredits));
    Text lines;
    lines.Plain("The memo's second line names the source of its forecast, as their terms ask: ");
    std::vector<std::string> credits;
    for (const BuiltInSource* source : BuiltInSources()) {
        credits.push_back("\"" + std::string(source->credit) + "\"");
    }
    lines.Append(Listed(credits, TextSpan::kPlain)).Plain("; keep it in what you pass on.");
    return {PageBlock{text, {}}, PageBlock{lines, {}}};
}

std::vector<std::string> Countries() {
    std::vector<std::string> letters;
    const std::string list = PostalCountryList();
    for (std::size_t at = 0; at < list.size(); at += 4) letters.push_back(list.substr(at, 2));
    return letters;
}

// The countries that have a table, and the letters that name another's table (a US territory's).
std::vector<PageBlock> CountryList() {
    const std::vector<std::string> countries = Countries();
    std::map<std::string, std::vector<std::string>> joined;  // a table's country, the others
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            const std::string letters{a, b};
            const std::string table = PostalTableCountry(letters);
            if (!table.empty() && table != letters) joined[table].push_back(letters);
        }
    }
    Text text;
    text.Plain("The " + std::to_string(countries.size()) +
               " countries whose postal codes Cirrovan knows: ");
    text.Append(Listed(countries, TextSpan::kLiteral)).Plain(".");
    for (const auto& [table, others] : joined) {
        text.Plain(" ").Append(Listed(others, TextSpan::kLiteral));
        text.Plain(" name the table of ").Literal(table).Plain(", which holds their codes.");
    }
    return {PageBlock{text, {}}};
}

// Each country with the title of its table's first code, as the memo writes it.
std::vector<PageBlock> CountryTitles() {
    PageBlock list;
    for (const std::string& country : Countries()) {
        const auto table = PostalCodeTable(country);
        if (table.empty()) continue;
        char code[8];
        std::snprintf(code, sizeof code, "%05d", static_cast<int>(table.front().code));
        Text text;
        text.Literal(code).Plain(": " + PostalTitle(country, table.front()));
        const std::string latin = PostalLatinTitle(country, table.front());
        if (latin != PostalTitle(country, table.front())) {
            text.Plain(" (in Latin letters: " + latin + ")");
        }
        list.terms.emplace_back(Text().Literal(country), text);
    }
    return {list};
}

struct Part {
    std::string_view name;
    std::function<std::vector<PageBlock>()> blocks;
};

const Part kParts[] = {
    {"options", Options}, {"settings-keys", SettingsKeys}, {"sources", Sources},
    {"credits", Credits}, {"countries", CountryList},      {"country-titles", CountryTitles},
};

}  // namespace

std::vector<std::string_view> MadePartNames() {
    std::vector<std::string_view> names = {"synopsis"};
    for (const Part& part : kParts) names.push_back(part.name);
    return names;
}

bool MadePart(std::string_view name, PageFormat format, std::string* text) {
    if (name == "synopsis") {
        if (format != PageFormat::kRoff) return false;
        *text = Synopsis();
        return true;
    }
    for (const Part& part : kParts) {
        if (part.name == name) {
            *text = RenderBlocks(part.blocks(), format);
            return true;
        }
    }
    return false;
}

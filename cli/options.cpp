#include "cli/options.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/text/text.h"
#include "settings/settings_values.h"

namespace {

// Each row has what its kind needs, the usage's first line is the options that take a value,
// and a row without a text of its own has one above to share.
constexpr bool RowsAreWhole() {
    bool valued = true;
    for (const CliOption& option : kCliOptions) {
        bool field = option.kind == OptionKind::kField;
        bool value = TakesValue(option.kind);
        if (value != !option.metavar.empty() || field != (option.control != 0)) return false;
        if ((option.kind == OptionKind::kFlag) != (option.flag != nullptr)) return false;
        if (value && (option.takes.empty() || option.setting.empty())) return false;
        if (option.kind != OptionKind::kSetting && option.key != nullptr) return false;
        if (!field && option.read != nullptr) return false;
        bool keyed = false;
        for (const SettingKey& key : kSettingKeys) keyed = keyed || option.setting == key.name;
        if (value != keyed) return false;
        if (value && !valued) return false;
        valued = value;
    }
    return !kCliOptions[0].help.empty();
}
static_assert(RowsAreWhole());

// The width of --help's lines.
constexpr std::size_t kHelpWidth = 92;

// What an empty value of `key` stands for, as --help names its default; empty when nothing.
std::string_view ShownDefault(const SettingKey& key) {
    return key.emptyMeans.empty() ? std::string_view(key.absent) : key.emptyMeans;
}

// The help of `option`: a setting's with its default.
std::string OptionHelp(const CliOption& option) {
    std::string help(option.help);
    if (option.key != nullptr && !ShownDefault(*option.key).empty()) {
        help.append(" (default ").append(ShownDefault(*option.key)).append(")");
    }
    return help;
}

}  // namespace

std::string AreaCodeAsTyped(std::string_view typed) {
    constexpr std::size_t kBlankAt = 3;
    std::string digits(typed);
    if (digits.size() == kAreaCodeLength + 1 && digits[kBlankAt] == ' ') {
        digits.erase(kBlankAt, 1);
        if (platform::IsAsciiDigits(digits)) return digits;
    }
    return std::string(typed);
}

std::string OptionSynopsis(const CliOption& option) {
    std::string synopsis(option.name);
    if (!option.metavar.empty()) synopsis.append(" ").append(option.metavar);
    return synopsis;
}

std::string UsageText() {
    std::string usage = "Usage: cirrovan-cli";
    const std::string indent(usage.size(), ' ');
    bool valued = true;
    for (const CliOption& option : kCliOptions) {
        if (valued && !TakesValue(option.kind)) {
            valued = false;
            usage += "\n" + indent;
        }
        std::string either = option.shortName.empty() ? "" : std::string(option.shortName) + "|";
        usage += " [" + either + OptionSynopsis(option) + "]";
    }
    return usage + "\n";
}

std::string OptionHelpLines() {
    std::vector<std::pair<std::string, std::string>> lines;  // the options, their text
    for (const CliOption& option : kCliOptions) {
        std::string synopsis = option.shortName.empty()
                                   ? OptionSynopsis(option)
                                   : std::string(option.shortName) + ", " + OptionSynopsis(option);
        if (option.help.empty() && !lines.empty()) {
            lines.back().first += ", " + synopsis;
        } else {
            lines.emplace_back(synopsis, OptionHelp(option));
        }
    }
    std::size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    std::string text;
    for (const auto& [options, help] : lines) {
        text.append("  ").append(options).append(width + 2 - options.size(), ' ');
        text.append(help).append("\n");
    }
    return text;
}

std::string SettingsHelpLines() {
    std::size_t width = 0;
    for (const SettingKey& key : kSettingKeys) {
        if (!key.help.empty()) width = std::max(width, std::string_view(key.name).size());
    }
    const std::string indent(4 + width + 2, ' ');
    std::string text;
    for (const SettingKey& key : kSettingKeys) {
        if (key.help.empty()) continue;
        std::string said(key.help);
        std::string aside;
        if (!ShownDefault(key).empty()) aside.append("default ").append(ShownDefault(key));
        for (const CliOption& option : kCliOptions) {
            if (option.setting != key.name) continue;
            aside.append(aside.empty() ? "" : "; ").append(option.name).append(" sets it");
        }
        if (!aside.empty()) said += " (" + aside + ")";
        // Words to the width, the lines after the first under the first's text.
        std::string line = "    " + std::string(key.name);
        line.append(indent.size() - line.size(), ' ');
        std::size_t start = line.size();
        for (std::size_t at = 0; at < said.size();) {
            std::size_t end = std::min(said.find(' ', at), said.size());
            std::string_view word = std::string_view(said).substr(at, end - at);
            if (line.size() > start && line.size() + 1 + word.size() > kHelpWidth) {
                text += line + "\n";
                line = indent;
            } else if (line.size() > start) {
                line += ' ';
            }
            line += word;
            at = end + 1;
        }
        text += line + "\n";
    }
    return text;
}

std::string ValueSource(int control, bool typed) {
    for (const CliOption& option : kCliOptions) {
        if (option.kind != OptionKind::kField || option.control != control) continue;
        return typed ? std::string(option.name) : std::string(option.setting) + " in Cirrovan.ini";
    }
    return "a value";  // every field the exchange checks has its row
}

std::string RefusedValueText(int control, bool typed) {
    for (const CliOption& option : kCliOptions) {
        if (option.kind != OptionKind::kField || option.control != control) continue;
        return ValueSource(control, typed) + ": " + std::string(option.takes);
    }
    return "a value is refused";
}

#include "cli/options.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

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
        if (value && !valued) return false;
        valued = value;
    }
    return !kCliOptions[0].help.empty();
}
static_assert(RowsAreWhole());

}  // namespace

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
    std::vector<std::pair<std::string, std::string_view>> lines;  // the options, their text
    for (const CliOption& option : kCliOptions) {
        std::string synopsis = option.shortName.empty() ? OptionSynopsis(option)
                                                        : std::string(option.shortName) + ", " +
                                                              OptionSynopsis(option);
        if (option.help.empty() && !lines.empty()) {
            lines.back().first += ", " + synopsis;
        } else {
            lines.emplace_back(synopsis, option.help);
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

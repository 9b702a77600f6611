#include "settings/settings_table.h"

#include <algorithm>
#include <cstring>

#include "platform/text/text.h"

namespace {

// Each row has what its kind and its option need, and the folder of a name found follows the
// name: reading the folder may drop the name read before it. (A value's address is no constant
// that a sanitizer's build compares, so a row is held to leave out what its kind does not fill.)
constexpr bool RowsAreWhole() {
    for (std::size_t i = 0; i < std::size(kSettingKeys); ++i) {
        const SettingKey& key = kSettingKeys[i];
        bool text = key.kind == SettingKind::kText;
        bool found = key.kind == SettingKind::kFoundName || key.kind == SettingKind::kFoundFolder;
        if (text != (key.size > 0) || (!text && key.text != nullptr)) return false;
        if (key.kind != SettingKind::kDays && key.byte != nullptr) return false;
        if (!found && key.found != nullptr) return false;
        if (found != (key.saved == SettingSaved::kWhenFound)) return false;
        if (key.kind == SettingKind::kFoundFolder &&
            (i == 0 || kSettingKeys[i - 1].kind != SettingKind::kFoundName)) {
            return false;
        }
        bool option = !key.option.empty();
        if (option != !key.metavar.empty() || option != !key.takes.empty() ||
            (option && (!text || key.help.empty()))) {
            return false;
        }
        if (!option && key.accepts != nullptr) return false;
    }
    return true;
}
static_assert(RowsAreWhole());

}  // namespace

bool WrittenCountry(std::string_view value, std::string* text) {
    *text = CountryOrDefault(value);
    return true;
}

bool IsUnits(std::string_view value) {
    return value == "F" || value == "f" || value == "C" || value == "c";
}

bool WrittenUnits(std::string_view value, std::string* text) {
    if (value.empty()) return false;
    *text = InCapitals(value);
    return true;
}

const SettingKey* SettingKeyNamed(std::string_view name) {
    for (const SettingKey& key : kSettingKeys) {
        if (name == key.name) return &key;
    }
    return nullptr;
}

bool AcceptsSettingValue(const SettingKey& key, std::string_view value, SettingRefusal* why) {
    if (value.empty() || key.accepts == nullptr || key.accepts(value)) return true;
    why->text = "'" + platform::ShownText(value) + "' is not " + std::string(key.takes);
    return false;
}

void SetSettingText(const SettingKey& key, std::string_view value) {
    std::size_t length = std::min(value.size(), static_cast<std::size_t>(key.size - 1));
    std::memcpy(key.text, value.data(), length);
    key.text[length] = '\0';
}

bool SettingIsSet(const SettingKey& key) { return key.text != nullptr && key.text[0] != '\0'; }

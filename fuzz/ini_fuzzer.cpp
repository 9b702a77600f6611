// Reads arbitrary INI files and writes a value into them. The input is split at its first NUL
// into the file and the value. A write of the first key of the settings table must read back as
// written, leave every other key of the table as it was, change at most one line of the old file
// (its bytes otherwise kept in order), keep every line of it (a replaced value adds none, an added
// key adds lines), and do nothing more when repeated.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/winapi/profile.h"
#include "settings/settings_table.h"

namespace {

constexpr std::string_view kSection = "Cirrovan";
constexpr std::string_view kWritten = kSettingKeys[0].name;

std::string Lookup(std::string_view file, std::string_view section, std::string_view key) {
    std::string value;
    return platform::FindProfileValue(file, section, key, &value) ? "=" + value : "<none>";
}

// CR LF, LF and a lone CR each end a line.
std::size_t LineEnds(std::string_view file) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n' || (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string_view before = input.substr(0, split);
    std::string_view value = split == input.npos ? kSettingKeys[0].absent : input.substr(split + 1);

    for (const SettingKey& key : kSettingKeys) {
        std::string number;
        if (key.kind == SettingKind::kDays &&
            platform::FindProfileValue(before, kSection, key.name, &number)) {
            platform::ParseProfileInt(number, platform::ParseProfileInt(key.absent, 0));
        }
    }

    std::string after(before);
    if (!platform::SetProfileValue(&after, kSection, kWritten, value)) {
        Check(after == before);
        return 0;
    }
    Check(Lookup(after, kSection, kWritten) == "=" + std::string(value));
    for (const SettingKey& key : kSettingKeys) {
        if (key.name == kWritten) continue;
        Check(Lookup(after, kSection, key.name) == Lookup(before, kSection, key.name));
    }
    Check(Lookup(after, "Other", kWritten) == Lookup(before, "Other", kWritten));
    if (Lookup(before, kSection, kWritten) == "<none>") {
        Check(LineEnds(after) > LineEnds(before));
    } else {
        Check(LineEnds(after) == LineEnds(before));
    }

    // What the write took out of the old file lies within one line.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    Check(removed.find_first_of("\r\n") == removed.npos);

    std::string again = after;
    Check(platform::SetProfileValue(&again, kSection, kWritten, value) && again == after);
    return 0;
}

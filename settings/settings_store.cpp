#include "settings/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/files/user_config.h"
#include "platform/text/text.h"
#include "platform/winapi/profile.h"
#include "settings/settings_values.h"

namespace {

constexpr char kSection[] = "Cirrovan";
constexpr char kFileName[] = "Cirrovan.ini";
// A folder kept with a file name: any path the system takes, and one byte to see a longer one.
constexpr int kFoundFolderSize = 4096 + 1;

}  // namespace

namespace {

// The folders that programs are installed in: this build's, and the system's own.
constexpr const char* kProgramFolders[] = {CIRROVAN_INSTALL_BINDIR,
                                           "/usr/bin",
                                           "/usr/local/bin",
                                           "/bin",
                                           "/usr/sbin",
                                           "/usr/local/sbin",
                                           "/sbin",
                                           "/usr/games",
                                           "/usr/local/games"};

bool SameFolder(const std::string& a, const char* b) {
    struct stat sa, sb;
    return stat(a.empty() ? "." : a.c_str(), &sa) == 0 && stat(b, &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether `folder` is one of the caller's own: theirs, and no folder of installed programs (which
// root owns, and whose settings file every user would share).
bool IsOwnFolder(const std::string& folder) {
    struct stat st;
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || st.st_uid != geteuid()) {
        return false;
    }
    for (const char* installed : kProgramFolders) {
        if (SameFolder(folder, installed)) return false;
    }
    return true;
}

// Whether the program in `folder` was installed: the folder above holds the program's data
// folder, as every install makes it. Such a folder, root's own too, gets no settings file.
bool IsInstalledProgramFolder(const std::string& folder) {
    struct stat st;
    std::string data = folder + "../share/" + kProgramFolderName;
    return stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsShared(const std::string& folder) {
    struct stat st;
    return stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && platform::IsSharedFolder(st);
}

// Whether the settings file at `path` may be read: false with `*error` saying why not. Another
// user's file in a folder that anyone may write would decide what the program writes and where,
// so only the caller's or root's is read there. A link that neither the caller nor the folder's
// owner made, wherever it stands, is not followed either way.
bool IsTrustedSettingsFile(const std::string& path, platform::FileError* error) {
    auto refused = [error](platform::FileProblem problem) {
        *error = {problem, 0, 0};
        return false;
    };
    if (platform::IsForeignLink(path)) return refused(platform::FileProblem::kForeignLink);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && st.st_uid != geteuid() && st.st_uid != 0 &&
        IsShared(platform::FolderOf(path))) {
        return refused(platform::FileProblem::kForeignFile);
    }
    return true;
}

}  // namespace

std::string SettingsFilePath(const std::string& programPath, std::string* passedOver) {
    std::string folder = platform::FolderOf(programPath);
    std::string portable = folder + kFileName;
    // Beside the program, for a copy in a folder of one's own (a USB stick): a file there of the
    // caller's, or a folder of the caller's own that takes a new one. Another user's file beside
    // a program in a shared folder is refused when it is read. An installed program never gets
    // a new settings file there, root's run included: each user's go to their own configuration
    // folder. One of the caller's that is already there stays in use.
    struct stat st;
    bool there = lstat(portable.c_str(), &st) == 0;
    if (there && (st.st_uid == geteuid() || IsShared(folder))) return portable;
    if (!there && platform::FolderIsWritable(folder) && IsOwnFolder(folder) &&
        !IsInstalledProgramFolder(folder)) {
        return portable;
    }
    std::string config = platform::UserConfigFolder(kProgramFolderName, passedOver);
    if (config.empty()) return portable;
    return config + "/" + kFileName;
}

namespace {

// A value read into its buffer is cut at the buffer's size; a UTF-8 character cut there would
// show as garbage, so it goes whole.
void ReadValue(const platform::ProfileReader& file, const char* key, const char* defaultValue,
               char* buffer, int size) {
    int count = file.GetString(kSection, key, defaultValue, buffer, size);
    if (count == size - 1) {
        buffer[platform::LengthOfWholeCharacters({buffer, static_cast<std::size_t>(count)})] = '\0';
    }
}

// Reads the key of `key` into its settings value.
void ReadKey(const platform::ProfileReader& file, const SettingKey& key) {
    switch (key.kind) {
        case SettingKind::kText:
            ReadValue(file, key.name, key.absent, key.text, key.size);
            break;
        case SettingKind::kDays: {
            // Only the low byte counts, as in the byte the dialog edits; 0 stays for the dialog
            // to refuse.
            int read = file.GetInt(kSection, key.name, platform::ParseProfileInt(key.absent, 0));
            auto days = static_cast<unsigned char>(read & 0xFF);
            *key.byte = days > kMaxForecastDays ? kMaxForecastDays : days;
            break;
        }
        case SettingKind::kFoundName: {
            char name[kFileNameSize];
            ReadValue(file, key.name, key.absent, name, kFileNameSize);
            key.found->name = name;
            break;
        }
        case SettingKind::kFoundFolder: {
            // A folder cut to the buffer, or one that is no absolute path (edited by hand), is
            // none, and the name is looked for afresh.
            char folder[kFoundFolderSize];
            int length = file.GetString(kSection, key.name, key.absent, folder, kFoundFolderSize);
            if (length == kFoundFolderSize - 1 || folder[0] != '/') {
                *key.found = {};
            } else {
                key.found->folder = folder;
            }
            break;
        }
    }
}

// What the file keeps of `found`: nothing of a folder that would not read back whole (a line
// end in it, a path too long for the buffer).
std::string KeptFolder(const FoundFolder& found) {
    const std::string& folder = found.folder;
    if (folder.size() >= static_cast<std::size_t>(kFoundFolderSize - 1) ||
        folder.find_first_of("\r\n") != std::string::npos) {
        return {};
    }
    return folder;
}

// The text of `key`'s value as the file keeps it.
std::string ValueText(const SettingKey& key) {
    switch (key.kind) {
        case SettingKind::kText:
            return key.text;
        case SettingKind::kDays:
            return std::to_string(static_cast<int>(*key.byte));  // 0 to 255
        case SettingKind::kFoundName:
            return key.found->name;
        case SettingKind::kFoundFolder:
            return KeptFolder(*key.found);
    }
    return {};
}

// Whether a save writes `key`, with `named` the keys that the run names and `before` the file as
// it stands.
bool Saves(const SettingKey& key, const NamedSettings& named,
           const platform::ProfileReader& before) {
    switch (key.saved) {
        case SettingSaved::kNever:
            return false;
        case SettingSaved::kAlways:
            return true;
        case SettingSaved::kWhenNamed:
            return named.count(key.name) != 0;
        case SettingSaved::kWhenFound:
            break;
    }
    if (!KeptFolder(*key.found).empty()) return true;
    for (const SettingKey& other : kSettingKeys) {
        char kept[2];
        if (other.found == key.found &&
            before.GetString(kSection, other.name, "", kept, sizeof kept) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int LoadSettings(const std::string& programPath, std::string* warning) {
    std::string passedOver;
    std::string path = SettingsFilePath(programPath, &passedOver);
    platform::FileError refusal;
    bool trusted = IsTrustedSettingsFile(path, &refusal);
    // Read once for all the keys; a refused file not at all.
    platform::ProfileReader file(trusted ? path.c_str() : "");
    for (const SettingKey& key : kSettingKeys) ReadKey(file, key);

    platform::FileError error = trusted ? file.error() : refusal;
    std::string said;
    // The user must know where the settings went, lest they miss those they had.
    if (!passedOver.empty()) {
        said = "The configuration folder '" + platform::ShownText(passedOver) +
               "' is another user's or one that others may write, and is passed over: the "
               "settings are kept in '" +
               platform::ShownText(path) + "'.";
    }
    // The defaults stand in, but the user must not take them for the settings that were lost.
    if (error.problem != platform::FileProblem::kNone &&
        error.problem != platform::FileProblem::kMissing) {
        said += (said.empty() ? "" : "\n") + std::string("The settings could not be read from '") +
                platform::ShownText(path) + "': " + platform::FileErrorText(error) +
                ". The defaults are used, and the file is left as it is.";
    }
    // Keys above any section line, or under another section's name, are not read: the file
    // must not look like settings that the program takes no notice of.
    if (trusted && file.HasContent() && !file.HasSection(kSection)) {
        said += (said.empty() ? "" : "\n") + std::string("The settings file '") +
                platform::ShownText(path) + "' has no [" + kSection +
                "] line, so nothing in it is read: the defaults are used.";
    }
    if (said.empty()) return 1;
    if (warning != nullptr) *warning = said;
    return 0;
}

int SaveSettings(const std::string& programPath, std::string* warning, const NamedSettings& named,
                 const std::function<void()>& whileWaiting) {
    std::string path = SettingsFilePath(programPath);
    const char* file = path.c_str();
    std::string folder = platform::FolderOf(path);
    platform::FileError error;
    auto failed = [&] {
        if (warning != nullptr) {
            *warning = "The settings could not be saved to '" + platform::ShownText(path) +
                       "': " + platform::FileErrorText(error);
        }
        return 0;
    };
    if (platform::IsForeignLink(path)) {
        error = {platform::FileProblem::kForeignLink, 0, 0};
        return failed();
    }
    // A folder that cannot be made says why itself: the write would only find it missing.
    if (folder.size() > 1 &&
        !platform::CreateFolders(folder.substr(0, folder.size() - 1), &error)) {
        return failed();
    }
    // One replacement of the file for all the keys: it holds the new values or the old ones,
    // never a mixture. The values in memory stay as they are whatever happens.
    platform::ProfileReader before(file);
    std::vector<std::pair<const char*, std::string>> values;
    for (const SettingKey& key : kSettingKeys) {
        if (!Saves(key, named, before)) continue;
        std::string text = ValueText(key);
        if (key.written == nullptr || key.written(text, &text)) values.emplace_back(key.name, text);
    }
    std::vector<platform::ProfileEntry> entries;
    for (const auto& [key, text] : values) entries.push_back({key, text.c_str()});
    bool written = platform::WritePrivateProfileStrings(
        kSection, entries, file, {platform::kInPlaceLockWait, whileWaiting}, &error);
    if (written) {
        return 1;
    }
    return failed();
}

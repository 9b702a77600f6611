#include "settings/settings_store.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/user_config.h"
#include "settings/settings_values.h"

namespace {

constexpr char kSection[] = "Cirrovan";
constexpr char kFileName[] = "Cirrovan.ini";
constexpr int kDefaultDays = 10;

}  // namespace

std::string SettingsFilePath(const std::string& programPath) {
    std::string folder = platform::FolderOf(programPath);
    std::string portable = folder + kFileName;
    // Beside the program is the rule. A program installed in a system folder cannot write
    // there, and would lose its settings after every download; its users' settings go to their
    // own configuration folder instead.
    struct stat st;
    if (stat(portable.c_str(), &st) == 0 || platform::FolderIsWritable(folder)) return portable;
    std::string config = platform::UserConfigFolder();
    if (config.empty()) return portable;
    return config + "/" + kProgramFolderName + "/" + kFileName;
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

}  // namespace

int LoadSettings(const std::string& programPath, std::string* warning) {
    std::string path = SettingsFilePath(programPath);
    platform::ProfileReader file(path.c_str());  // read once for all five keys
    ReadValue(file, "Icon", "icon.txt", IconFileName, kFileNameSize);
    ReadValue(file, "XmlTemplate", "weather.txt", TemplateFileName, kFileNameSize);
    ReadValue(file, "AreaCode", "", AreaCode, kAreaCodeSize);
    // Only the low byte counts, as in the byte the dialog edits; 0 stays for the dialog to refuse.
    auto days = static_cast<unsigned char>(file.GetInt(kSection, "Days", kDefaultDays) & 0xFF);
    ForecastDays = days > kMaxForecastDays ? kMaxForecastDays : days;
    ReadValue(file, "WeatherUrl", kDefaultWeatherUrl, WeatherUrl, kWeatherUrlSize);

    platform::FileProblem problem = file.error().problem;
    if (problem == platform::FileProblem::kNone || problem == platform::FileProblem::kMissing) {
        return 1;
    }
    // The defaults stand in, but the user must not take them for the settings that were lost.
    if (warning != nullptr) {
        *warning = "The settings could not be read from '" + path +
                   "': " + platform::FileErrorText(file.error()) +
                   ". The defaults are used, and the file is left as it is.";
    }
    return 0;
}

int SaveSettings(const std::string& programPath, std::string* warning) {
    std::string path = SettingsFilePath(programPath);
    const char* file = path.c_str();
    std::string folder = platform::FolderOf(path);
    platform::FileError error;
    auto failed = [&] {
        if (warning != nullptr) {
            *warning = "The settings could not be saved to '" + path +
                       "': " + platform::FileErrorText(error);
        }
        return 0;
    };
    // A folder that cannot be made says why itself: the write would only find it missing.
    if (folder.size() > 1 &&
        !platform::CreateFolders(folder.substr(0, folder.size() - 1), &error)) {
        return failed();
    }
    char days[4];  // 0 to 255
    std::snprintf(days, sizeof days, "%i", static_cast<int>(ForecastDays));
    // One replacement of the file for all four keys: it holds the new values or the old ones,
    // never a mixture. The values in memory stay as they are whatever happens.
    if (platform::WritePrivateProfileStrings(kSection,
                                             {{"Icon", IconFileName},
                                              {"XmlTemplate", TemplateFileName},
                                              {"AreaCode", AreaCode},
                                              {"Days", days}},
                                             file, &error)) {
        return 1;
    }
    return failed();
}

#include "settings/settings_store.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/module.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/user_config.h"
#include "settings/settings_values.h"

namespace {

constexpr char kSection[] = "Cirrovan";
constexpr char kFileName[] = "Cirrovan.ini";
constexpr char kUserFolder[] = "cirrovan";
constexpr int kDefaultDays = 10;
constexpr unsigned char kMostDays = 10;

}  // namespace

std::string SettingsFilePath() {
    std::string folder = platform::FolderOf(platform::ModuleFileName());
    std::string portable = folder + kFileName;
    // Beside the program is the rule. A program installed in a system folder cannot write
    // there, and would lose its settings after every download; its users' settings go to their
    // own configuration folder instead.
    struct stat st;
    if (stat(portable.c_str(), &st) == 0 || platform::FolderIsWritable(folder)) return portable;
    std::string config = platform::UserConfigFolder();
    if (config.empty()) return portable;
    return config + "/" + kUserFolder + "/" + kFileName;
}

int LoadSettings() {
    std::string path = SettingsFilePath();
    platform::ProfileReader file(path.c_str());  // read once for all five keys
    file.GetString(kSection, "Icon", "icon.txt", IconFileName, kFileNameSize);
    file.GetString(kSection, "XmlTemplate", "weather.txt", TemplateFileName, kFileNameSize);
    file.GetString(kSection, "AreaCode", "", AreaCode, kAreaCodeSize);
    // Only the low byte counts, as in the byte the dialog edits; 0 stays for the dialog to refuse.
    auto days = static_cast<unsigned char>(file.GetInt(kSection, "Days", kDefaultDays) & 0xFF);
    ForecastDays = days > kMostDays ? kMostDays : days;
    file.GetString(kSection, "WeatherUrl", kDefaultWeatherUrl, WeatherUrl, kWeatherUrlSize);
    return 1;
}

int SaveSettings() {
    std::string path = SettingsFilePath();
    const char* file = path.c_str();
    std::string folder = platform::FolderOf(path);
    if (folder.size() > 1) platform::CreateFolders(folder.substr(0, folder.size() - 1));
    char days[4];  // 0 to 255
    std::snprintf(days, sizeof days, "%i", static_cast<int>(ForecastDays));
    // One replacement of the file for all four keys: it holds the new values or the old ones,
    // never a mixture. A failure goes unreported and the values in memory stay as they are.
    platform::WritePrivateProfileStrings(kSection,
                                         {{"Icon", IconFileName},
                                          {"XmlTemplate", TemplateFileName},
                                          {"AreaCode", AreaCode},
                                          {"Days", days}},
                                         file);
    return 1;
}

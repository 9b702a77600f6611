#include "settings/settings_store.h"

#include <cstdio>

#include "platform/module.h"
#include "platform/profile.h"
#include "settings/settings_values.h"

namespace {

constexpr char kSection[] = "Cirrovan";
constexpr int kDefaultDays = 10;
constexpr unsigned char kMostDays = 10;

}  // namespace

std::string SettingsFilePath() {
    std::string path = platform::ModuleFileName();
    std::string::size_type slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    return path + "Cirrovan.ini";
}

int LoadSettings() {
    std::string path = SettingsFilePath();
    const char* file = path.c_str();
    platform::GetPrivateProfileString(kSection, "Icon", "icon.txt", IconFileName, kFileNameSize,
                                      file);
    platform::GetPrivateProfileString(kSection, "XmlTemplate", "weather.txt", TemplateFileName,
                                      kFileNameSize, file);
    platform::GetPrivateProfileString(kSection, "AreaCode", "", AreaCode, kAreaCodeSize, file);
    // Only the low byte counts, as in the byte the dialog edits; 0 stays for the dialog to refuse.
    auto days = static_cast<unsigned char>(
        platform::GetPrivateProfileInt(kSection, "Days", kDefaultDays, file) & 0xFF);
    ForecastDays = days > kMostDays ? kMostDays : days;
    platform::GetPrivateProfileString(kSection, "WeatherUrl", kDefaultWeatherUrl, WeatherUrl,
                                      kWeatherUrlSize, file);
    return 1;
}

int SaveSettings() {
    std::string path = SettingsFilePath();
    const char* file = path.c_str();
    // Failures go unreported: each write replaces the file whole or leaves it as it was, and the
    // values in memory stay as they are either way.
    platform::WritePrivateProfileString(kSection, "Icon", IconFileName, file);
    platform::WritePrivateProfileString(kSection, "XmlTemplate", TemplateFileName, file);
    platform::WritePrivateProfileString(kSection, "AreaCode", AreaCode, file);
    char days[4];  // 0 to 255
    std::snprintf(days, sizeof days, "%i", static_cast<int>(ForecastDays));
    platform::WritePrivateProfileString(kSection, "Days", days, file);
    return 1;
}

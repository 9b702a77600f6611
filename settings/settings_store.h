// Loading and saving the settings values (settings_values.h) through Cirrovan.ini.
#pragma once

#include <string>

// The forecast address without its area code, used when the file sets no "WeatherUrl": an
// HTML-to-text gateway given the forecast service's printable ten-day page. Both hosts are
// placeholders under the reserved example domains; set "WeatherUrl" in the file to a real one.
inline constexpr char kDefaultWeatherUrl[] =
    "http://html2txt.example.net"          // the gateway
    "/cgi-bin/html2txt?url=http%3A%2F%2F"  // its path and the start of the page's address
    "forecast.example.com"                 // the forecast service
    "%2Fweather%2Ftendayprint%2F";         // its pages, one per area code appended to this

// Where the settings live, looked up afresh on every call: Cirrovan.ini in the folder of the
// running executable when it is there or that folder can be written, else
// $XDG_CONFIG_HOME/cirrovan/Cirrovan.ini (~/.config/cirrovan/ by default).
std::string SettingsFilePath();

// Fills the settings values from the file, each missing one from its default; a value cut to
// its buffer keeps whole characters. Returns 1 when the file was read or there is none; 0 when
// it is there but could not be read (not a regular file, larger than kProfileSizeLimit, a
// refused link, a read error): every value is then its default and `*warning` says so.
int LoadSettings(std::string* warning = nullptr);

// Writes Icon, XmlTemplate, AreaCode and Days to the file; WeatherUrl is left as the user set it.
// The four are written together: a failed save leaves the file whole as it was. Returns 1, or 0
// with "The settings could not be saved to '%s': <reason>" in `*warning`.
int SaveSettings(std::string* warning = nullptr);

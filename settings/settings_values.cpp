#include "settings/settings_values.h"

char IconFileName[kFileNameSize];
char TemplateFileName[kFileNameSize];
char AreaCode[kAreaCodeSize];
unsigned char ForecastDays = 0;
char WeatherUrl[kWeatherUrlSize];
char Country[kCountrySize];
FoundFolder IconFound;
FoundFolder TemplateFound;

std::string CountryOrDefault() { return CountryOrDefault(Country); }

std::string CountryOrDefault(std::string_view given) {
    std::string country(given);
    if (country.empty()) return kDefaultCountry;
    for (char& c : country) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return country;
}

std::string FolderFor(const FoundFolder& found, const std::string& name) {
    return !name.empty() && name == found.name ? found.folder : std::string();
}

#include "settings/settings_values.h"

char IconFileName[kFileNameSize];
char TemplateFileName[kFileNameSize];
char AreaCode[kAreaCodeSize];
unsigned char ForecastDays = 0;
char WeatherUrl[kWeatherUrlSize];
char Country[kCountrySize];
char Units[kUnitsSize];
FoundFolder IconFound;
FoundFolder TemplateFound;

std::string CountryOrDefault() { return CountryOrDefault(Country); }

std::string CountryOrDefault(std::string_view given) {
    return given.empty() ? std::string(kDefaultCountry) : InCapitals(given);
}

std::string InCapitals(std::string_view text) {
    std::string capitals(text);
    for (char& c : capitals) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return capitals;
}

std::string FolderFor(const FoundFolder& found, const std::string& name) {
    return !name.empty() && name == found.name ? found.folder : std::string();
}

#include "web/sources/memo_phrases.h"

#include "platform/text/text.h"
#include "web/forecast_page.h"

namespace {

// Texts in place, not pointers: a table the loader need not relocate at each start.
struct PhraseRule {
    char words[20];                // found as whole words, case aside
    char phrase[kMostPhrase + 1];  // what the memo says
};

// The first rule whose words the forecast holds wins: what falls from the sky before the sky.
constexpr PhraseRule kPhrases[] = {
    {"Thunderstorms", "T-Storms"},
    {"Thunderstorm", "T-Storms"},
    {"T-storms", "T-Storms"},
    {"Freezing Rain", "Freezing Rain"},
    {"Freezing Drizzle", "Frzg Drizzle"},
    {"Sleet", "Sleet"},
    {"Ice Pellets", "Sleet"},
    {"Wintry Mix", "Wintry Mix"},
    {"Blizzard", "Blizzard"},
    {"Rain And Snow", "Rain And Snow"},
    {"Snow And Rain", "Rain And Snow"},
    {"Heavy Snow", "Heavy Snow"},
    {"Snow Showers", "Snow Showers"},
    {"Light Snow", "Light Snow"},
    {"Flurries", "Flurries"},
    {"Snow", "Snow"},
    {"Heavy Rain", "Heavy Rain"},
    {"Rain Showers", "Rain Showers"},
    {"Showers", "Rain Showers"},
    {"Light Rain", "Light Rain"},
    {"Drizzle", "Drizzle"},
    {"Rain", "Rain"},
    {"Freezing Fog", "Freezing Fog"},
    {"Fog", "Fog"},
    {"Haze", "Haze"},
    {"Smoke", "Smoke"},
    {"Dust", "Dust"},
    {"Mostly Cloudy", "Mostly Cloudy"},
    {"Partly Sunny", "Partly Sunny"},
    {"Partly Cloudy", "Partly Cloudy"},
    {"Mostly Sunny", "Mostly Sunny"},
    {"Mostly Clear", "Mostly Clear"},
    {"Cloudy", "Cloudy"},
    {"Overcast", "Cloudy"},
    {"Sunny", "Sunny"},
    {"Clear", "Clear"},
    {"Windy", "Windy"},
    {"Breezy", "Breezy"},
    {"Hot", "Hot"},
    {"Cold", "Cold"},
};
constexpr char kUnknownPhrase[] = "Mixed";
constexpr char kNoPhrase[] = "--";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HoldsWords(std::string_view text, std::string_view words) {
    for (std::size_t at = 0; at + words.size() <= text.size(); ++at) {
        if (platform::EqualsIgnoringAsciiCase(text.substr(at, words.size()), words) &&
            (at == 0 || !IsLetter(text[at - 1])) &&
            (at + words.size() == text.size() || !IsLetter(text[at + words.size()]))) {
            return true;
        }
    }
    return false;
}

// A phrase the service used as it stands, when it is short, plain and reads back whole.
bool IsPlainPhrase(std::string_view text) {
    if (text.empty() || text.size() > kMostPhrase || text.front() == ' ' || text.back() == ' ' ||
        text.find("  ") != std::string_view::npos) {
        return false;
    }
    for (char c : text) {
        if (!IsLetter(c) && c != ' ' && c != '-') return false;
    }
    return ReadsBackWhole(text);
}

}  // namespace

std::string MemoPhrase(std::string_view text) {
    std::string_view words = text;
    while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
    while (!words.empty() && words.back() == ' ') words.remove_suffix(1);
    if (words.empty()) return kNoPhrase;
    for (const PhraseRule& rule : kPhrases) {
        if (HoldsWords(words, rule.words)) return rule.phrase;
    }
    return IsPlainPhrase(words) ? std::string(words) : std::string(kUnknownPhrase);
}

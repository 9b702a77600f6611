#include "web/forecast_source.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "buffers/shared_buffers.h"
#include "platform/http/http.h"
#include "platform/text/text.h"
#include "web/bright_sky_source.h"
#include "web/built_in_source.h"
#include "web/forecast_page.h"
#include "web/open_meteo_source.h"
#include "web/page_fetcher.h"
#include "web/source_address.h"
#include "web/weather_gov_source.h"

namespace {

// The built-in sources, by scheme.
const BuiltInSource* const kSources[] = {
    &kOpenMeteoSource,
    &kWeatherGovSource,
    &kBrightSkySource,
};

// Each source's part of a message that names both, so that the second always fits.
constexpr std::size_t kMostReasonBytes = 90;

const BuiltInSource* SourceOf(std::string_view address, SourceAddress* read, bool* found) {
    *found = false;
    for (const BuiltInSource* source : kSources) {
        std::string_view rest, fetchedAs;
        if (!SplitSourceScheme(address, source->scheme, &rest, &fetchedAs)) continue;
        *found = true;
        return ReadSourceAddress(rest, fetchedAs, read) ? source : nullptr;
    }
    return nullptr;
}

// The fallback's source and its plan, for the same place and unit: true, or false with the reason
// ErrorText.
bool PlanFallback(const SourceAddress& first, const std::string& address,
                  const BuiltInSource** source, SourcePlan* plan) {
    for (const BuiltInSource* candidate : kSources) {
        std::string_view rest, fetchedAs;
        if (!SplitSourceScheme(address, candidate->scheme, &rest, &fetchedAs)) continue;
        if (rest.empty() || rest.find('?') != std::string_view::npos || !IsAddressText(rest)) {
            break;
        }
        if (!CheckSourceHost(rest, fetchedAs, "the fallback= address")) return false;
        SourceAddress read;
        read.base = std::string(fetchedAs) + std::string(rest);
        read.place = first.place;
        read.celsius = first.celsius;
        *source = candidate;
        return candidate->plan(read, plan);
    }
    FormatErrorText(
        "WeatherUrl: fallback= names no forecast source without a query, such as %s "
        "(or none)",
        kDefaultOpenMeteoFallback);
    return false;
}

// The failure in ErrorText as a part of a longer message: the service named at its start.
std::string ReasonOf(const BuiltInSource& source, const char* text) {
    return platform::WholeCharactersWithin(NamedByService(source.service, text), kMostReasonBytes);
}

void PlacePage(const Forecast& forecast) {
    std::string page = RenderForecastPage(forecast);
    std::memcpy(PageText, page.data(), page.size());
    PageLength = static_cast<int>(page.size());
    PageText[PageLength] = '\0';
}

}  // namespace

int FetchForecastPage(const char* address, const FetchOptions& options, FetchFailure* failure) {
    FetchNote[0] = '\0';
    FetchFailure unused;
    bool& addressRefused = (failure != nullptr ? *failure : unused).refused;
    addressRefused = false;
    bool found = false;
    SourceAddress read;
    const BuiltInSource* source = SourceOf(address, &read, &found);
    if (!found) {
        // A page address is used as it stands; one that libcurl refuses as malformed is refused
        // before any request, and no second try would mend it.
        addressRefused = !platform::HttpIsWellFormed(address);
        return FetchPage(address, options.limits);
    }
    // Up to the first request, a failure is the address's own.
    addressRefused = true;
    if (source == nullptr) return 0;

    SourcePlan plan;
    if (!source->plan(read, &plan)) return 0;
    // The fallback's address is checked now too: a mistake in it is no reason to ask anything.
    const BuiltInSource* fallback = nullptr;
    SourcePlan fallbackPlan;
    if (!plan.fallback.empty() && !PlanFallback(read, plan.fallback, &fallback, &fallbackPlan)) {
        return 0;
    }
    addressRefused = false;

    Forecast forecast;
    SourceFailure sourceFailure;
    if (source->fetch(plan, options, &forecast, &sourceFailure)) {
        PlacePage(forecast);
        return 1;
    }
    if (!sourceFailure.serviceFailed || fallback == nullptr) return 0;

    // The first source's failure in brief: the service's own message ("HTTP 502"), or the
    // plain words of a failed step ("Could not resolve host: ...").
    const std::string prefix = std::string(source->service) + ": ";
    std::string firstText = ReasonOf(*source, ErrorText);
    std::string firstDetail = ErrorDetail[0] != '\0' ? prefix + ErrorDetail : firstText;
    std::string why = platform::WholeCharactersWithin(
        std::string_view(ErrorText).starts_with(prefix)
            ? std::string(ErrorText + prefix.size())
            : std::string(ErrorDetail[0] != '\0' ? ErrorDetail : ErrorText),
        kMostReasonBytes);
    std::string note =
        std::string(source->service) + " failed (" + why + "); the forecast is from " +
        fallback->service;

    if (fallback->fetch(fallbackPlan, options, &forecast, nullptr)) {
        PlacePage(forecast);
        std::snprintf(FetchNote, sizeof FetchNote, "%s", note.c_str());
        return 1;
    }
    std::string secondText = ReasonOf(*fallback, ErrorText);
    std::string secondDetail = ErrorDetail[0] != '\0'
                                   ? std::string(fallback->service) + ": " + ErrorDetail
                                   : secondText;
    FormatErrorText("%s; %s", firstText.c_str(), secondText.c_str());
    FormatErrorDetail("%s; %s", firstDetail.c_str(), secondDetail.c_str());
    return 0;
}

bool CheckAddressKind(const char* weatherUrl) {
    constexpr std::size_t kQuoted = 40;  // characters of an address without a scheme
    const std::string_view address = weatherUrl;
    const std::string_view::size_type end = address.find("://");
    const std::string_view scheme =
        end == std::string_view::npos ? std::string_view() : address.substr(0, end);
    // RFC 3986: a letter, then letters, digits, "+", "-" and ".".
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    bool named = !scheme.empty() && letter(scheme[0]);
    for (char c : scheme) {
        named = named && (letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
    }
    if (!named) {
        // Its first characters, whole: a continuation byte belongs to the character before it.
        std::size_t bytes = 0, characters = 0;
        while (bytes < address.size() &&
               (characters < kQuoted || platform::IsUtf8Continuation(address[bytes]))) {
            if (!platform::IsUtf8Continuation(address[bytes])) ++characters;
            ++bytes;
        }
        FormatErrorText("WeatherUrl: '%s' has no scheme",
                        platform::ShownText(address.substr(0, bytes)).c_str());
        return false;
    }
    std::vector<std::string> kinds = {"http", "https", "file"};
    for (const BuiltInSource* source : kSources) {
        kinds.push_back(source->scheme);
        kinds.push_back(std::string(source->scheme) + "+http");
    }
    std::string list;
    for (const std::string& kind : kinds) {
        if (platform::EqualsIgnoringAsciiCase(scheme, kind)) return true;
        list += (list.empty() ? "" : ", ") + kind;
    }
    FormatErrorText("WeatherUrl: '%s' is not a kind of address Cirrovan reads (%s)",
                    platform::ShownText(platform::WholeCharactersWithin(scheme, kQuoted)).c_str(),
                    list.c_str());
    return false;
}

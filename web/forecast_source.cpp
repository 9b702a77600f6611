#include "web/forecast_source.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "buffers/shared_buffers.h"
#include "platform/http/http.h"
#include "platform/http/http_address.h"
#include "platform/text/text.h"
#include "web/forecast_page.h"
#include "web/page_fetcher.h"
#include "web/source_chain.h"
#include "web/source_table.h"

namespace {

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
    if (failure == nullptr) failure = &unused;
    bool& addressRefused = failure->refused;
    addressRefused = false;
    std::vector<ChainLink> chain;
    AddressCheck check;
    switch (PlanSourceChain(address, options, &chain, &check)) {
        case ChainAddress::kNoSource:
            // A page address is used as it stands; one that libcurl refuses as malformed is
            // refused before any request, and no second try would mend it.
            addressRefused = !platform::HttpIsWellFormed(address);
            return FetchPage(address, options.limits);
        case ChainAddress::kRefused:
            addressRefused = check.addressAtFault;
            return 0;
        case ChainAddress::kPlanned:
            break;
    }
    Forecast forecast;
    std::string note;
    if (!FetchThroughChain(chain, options, &forecast, &note)) return 0;
    PlacePage(forecast);
    std::snprintf(FetchNote, sizeof FetchNote, "%s", note.c_str());
    return 1;
}

bool CheckAddressKind(const char* weatherUrl) {
    constexpr std::size_t kQuoted = 40;  // characters of an address without a scheme
    const std::string_view address = weatherUrl;
    std::string_view scheme;
    if (!platform::AddressScheme(address, &scheme)) {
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
    for (const BuiltInSource* source : BuiltInSources()) {
        kinds.push_back(source->scheme);
        kinds.push_back(std::string(source->scheme) + "+http");
    }
    std::string list;
    for (const std::string& kind : kinds) {
        if (platform::EqualsIgnoringAsciiCase(scheme, kind)) return true;
        list += (list.empty() ? "" : ", ") + kind;
    }
    // The whole list always fits: the scheme is quoted as far as the rest leaves room.
    constexpr char kFormat[] = "WeatherUrl: '%s' is not a kind of address Cirrovan reads (%s)";
    const std::size_t room = kErrorTextSize - 1 - (sizeof kFormat - 5) - list.size();
    std::string quoted = platform::ShownText(platform::WholeCharactersWithin(scheme, kQuoted));
    FormatErrorText(kFormat, platform::WholeCharactersWithin(quoted, room).c_str(), list.c_str());
    return false;
}

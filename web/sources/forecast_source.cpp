#include "web/sources/forecast_source.h"

#include <algorithm>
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
#include "web/sources/source_table.h"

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
    switch (PlanSourceChain(BuiltInSources(), address, options, &chain, &check)) {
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
    return CheckAddressKind(weatherUrl, BuiltInSources());
}

bool CheckAddressKind(const char* weatherUrl, SourceTable table) {
    // The characters quoted of an address without a scheme, or of a scheme.
    constexpr std::size_t kQuoted = 40;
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
    // The kinds, each source's scheme with its "+http" beside it: in full ("open-meteo,
    // open-meteo+http"), and compact ("open-meteo[+http]").
    std::string list = "http, https, file", compact = list;
    long longest = 5;  // "https"
    bool known = false;
    for (const char* kind : {"http", "https", "file"}) {
        known = known || platform::EqualsIgnoringAsciiCase(scheme, kind);
    }
    for (const BuiltInSource* source : table) {
        const std::string own = source->scheme;
        known = known || platform::EqualsIgnoringAsciiCase(scheme, own) ||
                platform::EqualsIgnoringAsciiCase(scheme, own + "+http");
        list += ", " + own + ", " + own + "+http";
        compact += ", " + own + "[+http]";
        longest = std::max(longest, static_cast<long>(own.size() + 5));
    }
    if (known) return true;
    // Every kind is named, none cut: the list in full while it leaves the quoted scheme room
    // for a mistyping of the longest kind (a letter more), else in its compact form, with the
    // full list on the detail line. The scheme is quoted as far as the rest leaves room.
    constexpr char kFormat[] = "WeatherUrl: '%s' is not a kind of address Cirrovan reads (%s)";
    constexpr long kFixed =
        static_cast<long>(kErrorTextSize) - 1 - (static_cast<long>(sizeof kFormat) - 5);
    const bool full = kFixed - static_cast<long>(list.size()) > longest;
    const std::string& shown = full ? list : compact;
    const long room = std::max(0L, kFixed - static_cast<long>(shown.size()));
    std::string quoted = platform::ShownText(platform::WholeCharactersWithin(scheme, kQuoted));
    FormatErrorText(kFormat,
                    platform::WholeCharactersWithin(quoted, static_cast<std::size_t>(room)).c_str(),
                    shown.c_str());
    if (!full) FormatErrorDetail("Cirrovan reads %s", list.c_str());
    return false;
}

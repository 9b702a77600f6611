#include "web/sources/source_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "web/sources/source_list.h"

namespace {

// The build lists the sources (CIRROVAN_SOURCES, web/sources/CMakeLists.txt).
constexpr SourceTable kSources = kListedSources;

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

}  // namespace

SourceTable BuiltInSources() { return kSources; }

std::string SourceLicences() {
    std::string lines;
    for (const BuiltInSource* source : kSources) lines += std::string(source->licence) + "\n";
    return lines;
}

std::string SourceChainHelp(std::size_t column, std::size_t width, SourceTable table) {
    const std::vector<const BuiltInSource*> chain = DefaultChain(table);
    if (chain.empty()) return {};
    const BuiltInSource& first = *chain.front();
    std::vector<std::string> standIns, addresses, alone;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        standIns.emplace_back(chain[i]->standInHelp);
        addresses.emplace_back(chain[i]->address);
    }
    for (const BuiltInSource* source : table) {
        if (source == &first) continue;
        std::string asked = std::string(source->address) +
                            "?zip= " + (alone.empty() ? "asks " : "") + source->service + " alone";
        if (source->aloneHelp[0] != '\0') asked += std::string(" (") + source->aloneHelp + ")";
        alone.push_back(std::move(asked));
    }
    std::string text;
    if (!standIns.empty()) {
        std::string standIn;
        for (std::size_t i = 0; i < standIns.size(); ++i) {
            standIn += (i == 0 ? "" : " and then ") + standIns[i];
        }
        text = std::string("When ") + first.service +
               " fails as a service (no connection, a time-out, HTTP 5xx or 429, an answer that "
               "is no forecast), " +
               standIn + (standIns.size() == 1 ? " stands" : " stand") +
               " in for the same place and unit: the download succeeds and stderr says why. "
               "fallback=none in the address turns that off; fallback=ADDRESS[,ADDRESS...] (each "
               "percent-encoded) names other stand-ins than the default " +
               Listed(addresses) + ".";
    }
    for (std::size_t i = 0; i < alone.size(); ++i) {
        text += (i == 0 ? " " : ", ") + alone[i];
    }
    if (!alone.empty()) text += ".";
    // The words, a line at a time (split by hand: a string stream would bring the C++ library's
    // locales into cirrovan-cli, which links that library in, and double its code).
    std::string wrapped;
    std::size_t at = column;
    constexpr char kBlanks[] = " \t\n";
    for (std::size_t start = text.find_first_not_of(kBlanks); start != std::string::npos;) {
        const std::size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
        const std::string_view word = std::string_view(text).substr(start, end - start);
        start = text.find_first_not_of(kBlanks, end);
        if (at + 1 + word.size() > width) {
            wrapped += "\n  ";
            at = 2;
        } else {
            wrapped += ' ';
            ++at;
        }
        wrapped += word;
        at += word.size();
    }
    return wrapped;
}

#include "web/sources/source_table.h"

#include <sstream>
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
    // The words, a line at a time.
    std::istringstream words(text);
    std::string wrapped, word;
    std::size_t at = column;
    while (words >> word) {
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

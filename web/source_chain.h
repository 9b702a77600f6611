// The chain of built-in sources that one address asks: its first source, then the stand-ins that
// fallback= names (or, for the default chain's first source, the rest of the default chain, as
// the table's rows place it), each asked in its own words for the same place and unit, in turn,
// until one gives the forecast. Every message of the chain's is written here, once, from the
// sources' failures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/built_in_source.h"

struct ChainLink {
    const BuiltInSource* source = nullptr;
    SourcePlan plan;
};

// What an address is to the chain.
enum class ChainAddress {
    kNoSource,  // it names no built-in source: a page's address, used as it stands
    kRefused,   // it names one, but it or a stand-in's address is refused (ErrorText says why)
    kPlanned,   // the chain is planned
};

// The message of `source`'s failure when it is the only source that failed, as ErrorText shows it
// ("Open-Meteo: HTTP 502", "Open-Meteo: cannot reach api.open-meteo.com (could not resolve the
// name: no network?)").
std::string SourceFailureText(const BuiltInSource& source, const SourceFailure& failure);

// Reads `address` and plans its chain of sources of `table`, every stand-in's address checked
// before anything is asked. For kRefused, `*check` tells whether the address was at fault.
ChainAddress PlanSourceChain(SourceTable table, std::string_view address,
                             const FetchOptions& options, std::vector<ChainLink>* chain,
                             AddressCheck* check);

// Asks the chain's sources in turn, a stand-in only after a failure of the service before it.
// True with `*forecast` and, when a stand-in gave it, `*note` naming the sources that failed,
// with their reasons, and the one that stood in ("Open-Meteo failed (HTTP 502); the forecast is
// from weather.gov") and the forecast's remark, in whole characters within FetchNote's size: the
// failures' part is shortened ("…") before anything of the rest (the source that gave the
// forecast, the station and its distance) is lost. Else false with ErrorText (and
// ErrorDetail): the one source's message, or every failed source's reason, each named, within
// ErrorText's size.
bool FetchThroughChain(const std::vector<ChainLink>& chain, const FetchOptions& options,
                       Forecast* forecast, std::string* note);

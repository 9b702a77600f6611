// The built-in sources as their rows give them, for the tests, the fuzzers and the benchmarks:
// a row by its scheme, the plan an address makes, and an answer read through a row's `read`.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "buffers/shared_buffers.h"
#include "web/forecast_page.h"
#include "web/source_chain.h"
#include "web/sources/source_table.h"

namespace testing_support {

// The row of the built-in source whose scheme is `scheme` ("open-meteo"); every caller names one
// that is there.
inline const BuiltInSource& SourceRow(std::string_view scheme) {
    for (const BuiltInSource* source : BuiltInSources()) {
        if (scheme == source->scheme) return *source;
    }
    std::abort();
}

// The chain that `address` plans, as a download plans it: true, or false with the reason in
// ErrorText.
inline bool PlanChain(const std::string& address, std::vector<ChainLink>* chain,
                      const FetchOptions& options = {}) {
    AddressCheck check;
    if (PlanSourceChain(BuiltInSources(), address, options, chain, &check) ==
        ChainAddress::kPlanned) {
        return true;
    }
    if (chain->empty() && ErrorText[0] == '\0') FormatErrorText("no built-in source's address");
    return false;
}

// The plan of the first source of `address`'s chain: true, or false with the reason in ErrorText.
inline bool PlanFirst(const std::string& address, SourcePlan* plan) {
    std::vector<ChainLink> chain;
    ErrorText[0] = '\0';
    if (!PlanChain(address, &chain)) return false;
    *plan = chain.front().plan;
    return true;
}

// The first request of `source` for `address`, planned as a download plans it, or "failed: <its
// message>" when the address is refused; "another chain" when it plans more than `source` alone.
inline std::string PlanOf(const BuiltInSource& source, const std::string& address,
                          SourcePlan* plan) {
    std::vector<ChainLink> chain;
    ErrorText[0] = '\0';
    if (!PlanChain(address, &chain)) return std::string("failed: ") + ErrorText;
    if (chain.size() != 1 || chain.front().source != &source) return "another chain";
    *plan = chain.front().plan;
    return plan->url;
}

// Reads `answer` through `row` for the place `title` in the unit asked, at `now`, and lays it out
// as the page: true, or false with the source's message in ErrorText (and ErrorDetail).
inline bool RenderThroughRow(const BuiltInSource& row, std::string_view answer,
                             const std::string& title, bool celsius, std::time_t now,
                             std::string* page) {
    SourcePlan plan{"", title, celsius};
    Forecast forecast;
    SourceFailure failure;
    if (!row.read(answer, plan, now, &forecast, &failure)) {
        FormatErrorText("%s", SourceFailureText(row, failure).c_str());
        if (!failure.detail.empty()) FormatErrorDetail("%s", failure.detail.c_str());
        return false;
    }
    *page = RenderForecastPage(forecast);
    return true;
}

}  // namespace testing_support

#include "web/built_in_source.h"

#include <algorithm>

#include "zipcodes/zip_codes.h"

const BuiltInSource* SourceOfScheme(SourceTable table, std::string_view address,
                                    std::string_view* rest, std::string_view* fetchedAs) {
    for (const BuiltInSource* source : table) {
        if (SplitSourceScheme(address, source->scheme, rest, fetchedAs)) return source;
    }
    return nullptr;
}

std::vector<const BuiltInSource*> DefaultChain(SourceTable table) {
    std::vector<const BuiltInSource*> chain;
    for (const BuiltInSource* source : table) {
        if (source->defaultPlace > 0) chain.push_back(source);
    }
    std::stable_sort(chain.begin(), chain.end(), [](const auto* a, const auto* b) {
        return a->defaultPlace < b->defaultPlace;
    });
    return chain;
}

bool CoversCountry(const BuiltInSource& source, std::string_view country) {
    return source.covers[0] == '\0' || PostalTableCountry(country) == source.covers;
}

Forecast ForecastOfPlan(const SourcePlan& plan, const char* credit, std::time_t updated,
                        long offsetSeconds) {
    Forecast forecast;
    forecast.title = plan.title;
    forecast.credit = credit;
    forecast.celsius = plan.celsius;
    forecast.updated = updated;
    forecast.offsetSeconds = offsetSeconds;
    return forecast;
}

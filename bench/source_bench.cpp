// The built-in sources' own work against floors measured in the same run: a ZIP code lookup
// against one bsearch of an int array as long as the table, and the rendering of each source's
// answer into a page (Open-Meteo's ten days, weather.gov's week, Bright Sky's ten days of hours)
// against nlohmann-json parsing the same answer alone. Each benchmark reports its time per call
// and the median of its ratio to the floor ("x_floor").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench/same_run.h"
#include "tests/support/bright_sky_answers.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/weather_gov_answers.h"
#include "tests/support/source_rows.h"
#include "web/sources/open_meteo_source.h"
#include "zipcodes/zip_codes.h"

namespace {

// One round per iteration: `batch` calls of the subject, then `batch` of the floor.
template <typename Subject, typename Floor>
void CompareWithFloor(benchmark::State& state, int batch, Subject subject, Floor floor) {
    std::vector<double> ratios, floors;
    for (auto _ : state) {
        double perCall = bench::SecondsPerCall(batch, subject);
        double floorPerCall = bench::SecondsPerCall(batch, floor);
        state.SetIterationTime(perCall);
        floors.push_back(floorPerCall);
        ratios.push_back(perCall / floorPerCall);
    }
    state.counters["floor_us"] = bench::Median(floors) * 1e6;
    state.counters["x_floor"] = bench::Median(ratios);
}

int CompareCodes(const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

void BM_ZipLookup(benchmark::State& state) {
    auto table = PostalCodeTable("US");
    std::vector<int> codes;
    for (const PostalCode& entry : table) codes.push_back(entry.code);
    // The same codes for both, spread over the table, a third of them missing.
    std::vector<int> wanted;
    unsigned seed = 12345;
    for (int i = 0; i < 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        int code = codes[(seed >> 8) % codes.size()];
        wanted.push_back(i % 3 == 0 ? code + 1 : code);
    }
    std::size_t next = 0, nextFloor = 0;
    CompareWithFloor(
        state, 256, [&] { benchmark::DoNotOptimize(FindPostalCode("US", wanted[next++ % wanted.size()])); },
        [&] {
            int code = wanted[nextFloor++ % wanted.size()];
            benchmark::DoNotOptimize(
                std::bsearch(&code, codes.data(), codes.size(), sizeof(int), CompareCodes));
        });
}
BENCHMARK(BM_ZipLookup)->UseManualTime()->Iterations(3000)->Unit(benchmark::kNanosecond);

// One round per iteration: `render` of `answer` into a page, against parsing `answer` alone.
template <typename Render>
void CompareRenderWithParse(benchmark::State& state, std::string_view answer, Render render) {
    std::string page;
    if (!render(answer, &page)) {
        state.SkipWithError("the answer does not render");
        return;
    }
    CompareWithFloor(
        state, 16,
        [&] {
            render(answer, &page);
            benchmark::DoNotOptimize(page.data());
        },
        [&] {
            auto parsed = nlohmann::json::parse(answer, nullptr, false);
            benchmark::DoNotOptimize(parsed.is_discarded());
        });
}

void BM_RenderTenDayAnswer(benchmark::State& state) {
    CompareRenderWithParse(state, kTenDayAnswer, [](std::string_view answer, std::string* page) {
        return testing_support::RenderThroughRow(testing_support::SourceRow("open-meteo"), answer,
                                                 "Schenectady, NY", false, kAnswerTime, page);
    });
}
BENCHMARK(BM_RenderTenDayAnswer)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The week of fourteen periods, in degrees Fahrenheit as the service gives them.
void BM_RenderWeatherGovWeek(benchmark::State& state) {
    const std::string week = testing_support::GovForecastAnswer(testing_support::kGovWeek);
    CompareRenderWithParse(state, week, [](std::string_view answer, std::string* page) {
        return testing_support::RenderThroughRow(
            testing_support::SourceRow("weather-gov"), answer, "Schenectady, NY", false,
            static_cast<std::time_t>(testing_support::kGovAnswerTime), page);
    });
}
BENCHMARK(BM_RenderWeatherGovWeek)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Ten of Berlin's days of hourly records (241 records, about 107 KB), from 2026-03-24, in °C
// converted to °F, read at 10:00 of the first day: parse, each record's time and values, the
// days, the page text.
void BM_RenderBrightSkyTenDays(benchmark::State& state) {
    const std::chrono::sys_days first = std::chrono::year{2026} / std::chrono::March / 24;
    const std::time_t now = testing_support::BerlinMidnight(first) + 10 * 3600;
    const std::string answer = testing_support::SkyAnswer(testing_support::SkyDaysFrom(first, 10));
    CompareRenderWithParse(state, answer, [now](std::string_view given, std::string* page) {
        return testing_support::RenderThroughRow(testing_support::SourceRow("bright-sky"), given,
                                                 "Berlin", false, now, page);
    });
}
BENCHMARK(BM_RenderBrightSkyTenDays)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

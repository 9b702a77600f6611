// The built-in sources' own work against floors measured in the same run: a ZIP code lookup
// against one bsearch of an int array as long as the table, the rendering of each row's answer
// into a page (its sample's, tests/support/<stem>_answers.h) against nlohmann-json parsing the
// same answer alone, and the offset of Bright Sky's place by its zone's rules against reading the
// tz database's list of names alone. Each benchmark reports its time per call and the median of
// its ratio to the floor ("x_floor").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench/same_run.h"
#include "platform/files/safe_open.h"
#include "platform/zones/zone_rules.h"
#include "tests/support/source_rows.h"
#include "tests/support/source_samples.h"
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
        state, 256,
        [&] { benchmark::DoNotOptimize(FindPostalCode("US", wanted[next++ % wanted.size()])); },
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

// A row's read of its sample's answer at the instant the sample's seed answers are read at, then
// the page, against parsing the answer alone: one benchmark for each row, "BM_RenderAnswer/SCHEME".
void RenderSampleAnswer(benchmark::State& state, const testing_support::SourceSample& sample) {
    const BuiltInSource& row = testing_support::SourceRow(sample.scheme);
    const std::string answer = sample.answer(sample.seedTime);
    CompareRenderWithParse(state, answer, [&](std::string_view given, std::string* page) {
        return testing_support::RenderThroughRow(row, given, sample.title, false, sample.seedTime,
                                                 page);
    });
}

// The offset of St John's in the minute after its change to summer time in 2027, from the
// system's tz database: the list of names read and searched, the zone's file read and its table
// searched; the floor reads the list alone, through the same opener.
void BM_ZoneOffsetAt(benchmark::State& state) {
    const std::time_t when = 1805009460;
    const std::string list = std::string(platform::kZoneFolder) + "/tzdata.zi";
    long offset = 0;
    platform::ZoneFailure why;
    if (!platform::ZoneOffsetAt("America/St_Johns", when, &offset, &why)) {
        state.SkipWithError(why.sentence.c_str());
        return;
    }
    CompareWithFloor(
        state, 16,
        [&] {
            platform::ZoneOffsetAt("America/St_Johns", when, &offset, &why);
            benchmark::DoNotOptimize(offset);
        },
        [&] {
            platform::FileError error;
            std::string bytes;
            int fd = platform::OpenRegularFile(list.c_str(), 1 << 20, &error);
            platform::ReadOpenedFile(fd, 1 << 20, &bytes, &error);
            close(fd);
            benchmark::DoNotOptimize(bytes.data());
        });
}
BENCHMARK(BM_ZoneOffsetAt)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (const testing_support::SourceSample* sample : testing_support::kSourceSamples) {
        benchmark::RegisterBenchmark(
            (std::string("BM_RenderAnswer/") + sample->scheme).c_str(),
            [sample](benchmark::State& state) { RenderSampleAnswer(state, *sample); })
            ->UseManualTime()
            ->Iterations(500)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The conversion stages against a floor measured in the same run: one memchr pass over a whole
// page. Each benchmark reports its time per call, the floor's time per call and the median of
// their ratio ("x_floor"); the ratio is what to compare between machines, the times are not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/same_run.h"
#include "buffers/shared_buffers.h"
#include "conversion/forecast_extractor.h"
#include "conversion/output_writer.h"
#include "settings/settings_values.h"
#include "tests/support/sample_page.h"

namespace {

using bench::Median;
using bench::SecondsPerCall;

// The header of the documented page, up to the table heading: everything before the day list.
std::string SampleHeader() {
    std::string page = kSamplePage;
    return page.substr(0, page.find("   [5]"));
}

std::string TagLine(int day) {
    static const char* const kNames[] = {"Monday",  "Tuesday",  "Wednesday", "Thursday",
                                         "Friday",  "Saturday", "Sunday",    "Monday",
                                         "Tuesday", "Wednesday"};
    return "   [" + std::to_string(day + 4) + "]" + kNames[(day - 1) % 10] + "\n";
}

// Pads `page` with footer lines to exactly kPageLimit bytes, the last one cut to fit.
std::string FillPage(std::string page) {
    while (page.size() < static_cast<std::size_t>(kPageLimit)) {
        page += "   Data supplied by the forecast service; all times local.  [99]Top of page\n";
    }
    page.resize(kPageLimit);
    page.back() = '\n';
    return page;
}

// A full page of the usual shape: the header, ten day entries, then footer lines.
std::string TypicalPage() {
    std::string page = SampleHeader();
    for (int day = 1; day <= 10; ++day) {
        page += TagLine(day);
        page += "   Jan " + std::to_string(day) + " Partly Cloudy Partly Cloudy   45/32   10 %\n";
    }
    return FillPage(page);
}

// A day line built to make the repeat comparisons as dear as the page allows. Each space after
// the date part (whose third space sets the mark) compares the whole stretch from the mark with
// what follows it. The stretch starts as a few letters; at each of its spaces a copy of it follows,
// which the line jumps past, so it doubles for three output characters and one space counted.
// Once it has grown to nearly `length` characters, up to `tail` spaces follow, each of which
// compares the whole stretch once more and fails. The spaces stay below the wrap of the 8-bit
// space count, which would move the mark up to them.
std::string RepeatLine(int length, int maxSeed, int tail) {
    int doublings = 0;
    while ((length + 4) / (1 << doublings) - 4 > maxSeed) ++doublings;
    int seed = std::max(1, (length + 4) / (1 << doublings) - 4);
    std::string stretch(static_cast<std::size_t>(seed), 'a');
    for (int i = 0; i < doublings; ++i) {
        stretch += ' ';
        std::string copy = stretch;
        stretch += copy;
        stretch += "bb";  // the two characters dropped after a repeat
    }
    tail = std::min(tail, 255 - 3 - doublings);
    return "   Jan 1 " + stretch + std::string(static_cast<std::size_t>(tail), ' ') + "\n";
}

// A day line of nothing but spaces after the date part: every comparison runs to the end of the
// spaces, and the line doubles its stretch on its own until the spaces run out.
std::string SpaceLine(int length) {
    return "   Jan 1 " + std::string(static_cast<std::size_t>(length), ' ') + "x\n";
}

enum class WorstShape { kOneLongLine, kTenLines, kTenSpaceLines };

std::string WorstPage(WorstShape shape) {
    std::string page = SampleHeader();
    int room = kPageLimit - static_cast<int>(page.size()) - 10 * 16;  // what the tag lines leave
    for (int day = 1; day <= 10; ++day) {
        page += TagLine(day);
        switch (shape) {
            case WorstShape::kOneLongLine:
                // Most of the 1023 output characters go to the one long line.
                page += day == 1 ? RepeatLine(room - 9 * 50 - 300, 250, 255)
                                 : "   Jan 2 Fog Fog   30/21   60 %\n";
                break;
            case WorstShape::kTenLines:
                page += RepeatLine(room / 10 - 80, 24, 50);
                break;
            case WorstShape::kTenSpaceLines:
                page += SpaceLine(room / 10 - 20);
                break;
        }
    }
    if (page.size() > static_cast<std::size_t>(kPageLimit)) return std::string();
    return FillPage(page);
}

// A page in its own run buffer, as the fetch leaves it.
class ReceivedPage {
  public:
    explicit ReceivedPage(const std::string& text) {
        std::memcpy(PageText, text.data(), text.size());
        PageLength = static_cast<int>(text.size());
    }

  private:
    ScopedPageText buffer_;
};

// The floor: one pass of memchr over a page's 32000 bytes, looking for a byte that is not there.
// It scans its own copy, as the stage under measurement may write into PageText.
class Floor {
  public:
    explicit Floor(const std::string& page) : bytes_(page) { bytes_.resize(kPageLimit, ' '); }
    void operator()() const {
        benchmark::DoNotOptimize(std::memchr(bytes_.data(), '\0', kPageLimit));
        benchmark::ClobberMemory();
    }

  private:
    std::string bytes_;
};

constexpr int kFloorBatch = 64;

// One round per benchmark iteration: `batch` calls of `subject`, then kFloorBatch of the floor
// (and, when given, `batch` of a second reference), so that all of them meet the same state of
// the machine. The benchmark's time is the subject's per call; each ratio is the median over the
// rounds, which a few disturbed rounds do not move.
template <typename Subject, typename Reference>
void CompareWithFloor(benchmark::State& state, const Floor& floor, int batch, Subject subject,
                      Reference* reference = nullptr, const char* referenceName = nullptr) {
    std::vector<double> floors, ratios, referenceRatios;
    for (auto _ : state) {
        double perCall = SecondsPerCall(batch, subject);
        double floorPerCall = SecondsPerCall(kFloorBatch, floor);
        state.SetIterationTime(perCall);
        floors.push_back(floorPerCall);
        ratios.push_back(perCall / floorPerCall);
        if (reference != nullptr)
            referenceRatios.push_back(perCall / SecondsPerCall(batch, *reference));
    }
    state.counters["floor_us"] = Median(floors) * 1e6;
    state.counters["x_floor"] = Median(ratios);
    if (reference != nullptr) state.counters[referenceName] = Median(referenceRatios);
}

template <typename Subject>
void CompareWithFloor(benchmark::State& state, const Floor& floor, int batch, Subject subject) {
    CompareWithFloor(state, floor, batch, subject, static_cast<Subject*>(nullptr));
}

// Runs the extractor once to check that the page converts as intended (a benchmark of a page
// that fails early would measure nothing); returns false after reporting it.
bool ExtractsTo(benchmark::State& state, int days, std::size_t minLength) {
    if (ExtractForecast(static_cast<unsigned char>(days)) != 1 ||
        std::strlen(ForecastText) < minLength) {
        state.SkipWithError("the benchmark page does not convert as intended");
        return false;
    }
    return true;
}

void BM_ExtractTypicalPage(benchmark::State& state) {
    std::string text = TypicalPage();
    ReceivedPage page(text);
    if (!ExtractsTo(state, 10, 450)) return;
    CompareWithFloor(state, Floor(text), 64, [] { benchmark::DoNotOptimize(ExtractForecast(10)); });
}
BENCHMARK(BM_ExtractTypicalPage)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_ExtractWorstPage(benchmark::State& state) {
    std::string text = WorstPage(static_cast<WorstShape>(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("the benchmark page does not fit into the page buffer");
        return;
    }
    ReceivedPage page(text);
    if (!ExtractsTo(state, 10, 0)) return;
    state.counters["forecast_chars"] = static_cast<double>(std::strlen(ForecastText));
    CompareWithFloor(state, Floor(text), 4, [] { benchmark::DoNotOptimize(ExtractForecast(10)); });
}
BENCHMARK(BM_ExtractWorstPage)
    ->ArgName("shape")
    ->Arg(static_cast<int>(WorstShape::kOneLongLine))
    ->Arg(static_cast<int>(WorstShape::kTenLines))
    ->Arg(static_cast<int>(WorstShape::kTenSpaceLines))
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// The input files of the documented example in a scratch folder, removed afterwards.
class ExampleFiles {
  public:
    ExampleFiles() {
        const char* tmp = std::getenv("TMPDIR");
        folder_ =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/cirrovan-bench.XXXXXX";
        if (mkdtemp(folder_.data()) == nullptr) {
            folder_.clear();
            return;
        }
        std::snprintf(IconFileName, sizeof IconFileName, "%s/icon.txt", folder_.c_str());
        std::snprintf(TemplateFileName, sizeof TemplateFileName, "%s/weather.txt", folder_.c_str());
        output_ = folder_ + "/weather.xml";
        ok_ = Store(IconFileName, "sun") && Store(TemplateFileName, kSampleTemplate);
    }
    ~ExampleFiles() {
        if (folder_.empty()) return;
        for (const std::string& path : {std::string(IconFileName), std::string(TemplateFileName),
                                        output_, folder_ + "/bare.xml"}) {
            unlink(path.c_str());
        }
        rmdir(folder_.c_str());
    }
    ExampleFiles(const ExampleFiles&) = delete;
    ExampleFiles& operator=(const ExampleFiles&) = delete;

    bool ok() const { return ok_; }
    const std::string& folder() const { return folder_; }
    const char* output() const { return output_.c_str(); }

    static bool Store(const char* path, const char* text) {
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) return false;
        bool ok = std::fputs(text, file) >= 0;
        return std::fclose(file) == 0 && ok;
    }

  private:
    std::string folder_;
    std::string output_;
    bool ok_ = false;
};

// What any safe replacement of a file costs here: a temporary file written, flushed to the disk
// and renamed over the old one. The writer's own work is what it adds to this.
class BareReplacement {
  public:
    BareReplacement(const std::string& target, const char* text) : target_(target), bytes_(text) {}
    void operator()() const {
        std::string temp = target_ + ".XXXXXX";
        int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return;
        bool ok = write(fd, bytes_.data(), bytes_.size()) == static_cast<ssize_t>(bytes_.size());
        ok = fsync(fd) == 0 && ok;
        ok = close(fd) == 0 && ok;
        ok = ok && rename(temp.c_str(), target_.c_str()) == 0;
        if (!ok) unlink(temp.c_str());
        benchmark::DoNotOptimize(ok);
    }

  private:
    std::string target_;
    std::string bytes_;
};

void BM_FillExampleTemplate(benchmark::State& state) {
    std::string text = TypicalPage();
    ReceivedPage page(text);
    std::strcpy(ForecastText, kSampleForecast3);
    const char* texts[4] = {"sun", "Anytown, NY", "", std::strchr(ForecastText, '<')};
    CompareWithFloor(state, Floor(text), 64, [&texts] {
        benchmark::DoNotOptimize(FillTemplate(kSampleTemplate, texts, PageText, kPageTextSize));
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_FillExampleTemplate)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The whole writer: both input files read, the template filled, the output file replaced. Beside
// the memchr floor it reports "x_bare_replace", the ratio to a bare replacement of the same bytes.
void BM_WriteExampleOutput(benchmark::State& state) {
    ExampleFiles files;
    if (!files.ok()) {
        state.SkipWithError("cannot create the example files in the scratch folder");
        return;
    }
    std::string text = TypicalPage();
    ReceivedPage page(text);
    std::strcpy(ForecastText, kSampleForecast3);
    if (WriteOutputFile(files.output(), IconFileName, TemplateFileName) != 1) {
        state.SkipWithError(ErrorText);
        return;
    }
    BareReplacement bare(files.folder() + "/bare.xml", kSampleOutput);
    CompareWithFloor(
        state, Floor(text), 1,
        [&files] {
            benchmark::DoNotOptimize(
                WriteOutputFile(files.output(), IconFileName, TemplateFileName));
        },
        &bare, "x_bare_replace");
}
BENCHMARK(BM_WriteExampleOutput)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The main dialog's start-up, from its construction to its first paint, against the smallest Qt
// dialog with the same controls at the same places, both in the same run. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM names another. The counter "x_bare" is the median over the
// rounds of the main dialog's time over the bare dialog's; "framework_x_bare" the same for a
// plain CDialog built from the main dialog's template, which shows where a difference lies.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/main_dialog.h"
#include "bench/bare_dialog.h"
#include "platform/framework/core/dialog_units.h"
#include "platform/framework/core/resources.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace {

using bench::BareDialog;
using bench::PaintWatch;
using Clock = std::chrono::steady_clock;

// Constructs a dialog with `make`, shows it with `show` and runs the event loop until its first
// paint; returns the seconds that took, or a negative number when no paint came within 5 s.
template <typename Make, typename Show>
double SecondsToFirstPaint(Make make, Show show) {
    PaintWatch watch;
    Clock::time_point start = Clock::now();
    auto dialog = make();
    dialog->installEventFilter(&watch);
    show(*dialog);
    QDeadlineTimer deadline(5000);
    while (!watch.painted && !deadline.hasExpired()) QCoreApplication::processEvents();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    dialog.reset();
    QCoreApplication::processEvents();  // the deferred deletions of the closed window
    return watch.painted ? seconds : -1;
}

double MainDialogStartUp() {
    return SecondsToFirstPaint([] { return std::make_unique<CMainDialog>(); },
                               [](CMainDialog& dialog) { dialog.Create(); });
}

// The framework's part alone: a plain CDialog built from the same template, without the main
// dialog's own start-up (its icon, the settings load, the exchange into the controls).
double FrameworkStartUp() {
    return SecondsToFirstPaint([] { return std::make_unique<CDialog>(IDD_MAIN_DIALOG); },
                               [](CDialog& dialog) { dialog.Create(); });
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_MainDialogToFirstPaint(benchmark::State& state) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(IDD_MAIN_DIALOG);
    if (dialogTemplate == nullptr) {
        state.SkipWithError("the program has no main dialog template");
        return;
    }
    // The base units the main dialog measures from its font, for the bare dialog's places. This
    // first window also takes what any first window pays once (fonts, style).
    DialogBaseUnits units{};
    {
        CMainDialog dialog;
        if (!dialog.Create()) {
            state.SkipWithError("the main dialog cannot be built");
            return;
        }
        units = dialog.BaseUnits();
    }
    auto bare = [dialogTemplate, units] {
        return SecondsToFirstPaint(
            [dialogTemplate, units] {
                return std::make_unique<BareDialog>(*dialogTemplate, units);
            },
            [](BareDialog& dialog) { dialog.show(); });
    };
    bare();

    std::vector<double> bareTimes, ratios, frameworkRatios;
    bool mainFirst = true;
    for (auto _ : state) {
        // Taking turns at going first, so that neither always follows the other's clean-up.
        double mainTime = mainFirst ? MainDialogStartUp() : 0;
        double bareTime = bare();
        if (!mainFirst) mainTime = MainDialogStartUp();
        mainFirst = !mainFirst;
        double frameworkTime = FrameworkStartUp();
        if (mainTime < 0 || bareTime < 0 || frameworkTime < 0) {
            state.SkipWithError("a dialog was not painted within 5 s");
            return;
        }
        state.SetIterationTime(mainTime);
        bareTimes.push_back(bareTime);
        ratios.push_back(mainTime / bareTime);
        frameworkRatios.push_back(frameworkTime / bareTime);
    }
    state.counters["bare_ms"] = Median(bareTimes) * 1e3;
    state.counters["x_bare"] = Median(ratios);
    state.counters["framework_x_bare"] = Median(frameworkRatios);
}
BENCHMARK(BM_MainDialogToFirstPaint)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AfxSetResourceTables(&ProgramResources());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Timing helpers for benchmarks that measure a subject and its floor in the same run, so that
// their ratio holds across machines and across a busy machine's moods.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// The median of `values`, which a few disturbed rounds do not move; 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The seconds one of `batch` calls of `calls` takes.
template <typename Calls>
double SecondsPerCall(int batch, Calls&& calls) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) calls();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch;
}

}  // namespace bench

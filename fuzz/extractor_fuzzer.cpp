// Feeds arbitrary page bytes to the extractor: the first byte is the number of days wanted.
#include <cstdint>
#include <cstring>

#include "buffers/shared_buffers.h"
#include "conversion/forecast_extractor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ScopedPageText page;
    std::size_t length = size - 1 < kPageLimit ? size - 1 : kPageLimit;
    std::memcpy(PageText, data + 1, length);
    PageLength = static_cast<int>(length);
    int result = ExtractForecast(data[0]);
    if (result != 0 && result != 1) __builtin_trap();
    if (std::strlen(ForecastText) >= kForecastTextSize) __builtin_trap();
    return 0;
}

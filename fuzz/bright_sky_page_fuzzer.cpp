// Feeds arbitrary bytes as the Bright Sky service's hourly answer, read in both units as of
// 2026-03-28 10:00 in Berlin (so the seeds' days are current, the day after a change to summer
// time among them), then rendered: the page stays within the page limit, and the extractor on
// it gives 1, or 0 with its message; a failed reading leaves its message.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "fuzz/rendered_page.h"
#include "web/bright_sky_source.h"
#include "web/forecast_page.h"

namespace {

// 2026-03-28 09:00:00 UTC.
constexpr std::time_t kNow = 1774688400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    for (bool celsius : {false, true}) {
        Forecast forecast;
        BrightSkyReading reading;
        ErrorText[0] = '\0';
        bool read = ReadBrightSkyForecast(answer, "Berlin", celsius, kNow, &forecast, &reading);
        if (read && reading.remark.size() >= sizeof FetchNote) __builtin_trap();
        fuzz::CheckRenderedPage(read, read ? RenderForecastPage(forecast) : std::string(), 10);
    }
    return 0;
}

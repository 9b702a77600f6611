// Feeds arbitrary bytes as the weather.gov service's forecast answer, read in both units at the
// time the seed week was generated: the page it renders stays within the page limit, and the
// extractor on it gives 1, or 0 with its message; a failed rendering leaves its message.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "fuzz/rendered_page.h"
#include "web/weather_gov_source.h"

namespace {

// 2025-05-12 10:20:31 UTC: the seed week's first period is still on.
constexpr std::time_t kNow = 1747045231;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    for (bool celsius : {false, true}) {
        std::string page;
        ErrorText[0] = '\0';
        bool rendered = RenderWeatherGovPage(answer, "Schenectady, NY", celsius, kNow, &page);
        fuzz::CheckRenderedPage(rendered, page, 10);  // ten asked: the extractor takes seven
    }
    return 0;
}

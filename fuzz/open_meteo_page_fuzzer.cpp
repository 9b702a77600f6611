// Feeds arbitrary bytes as the Open-Meteo service's answer: the page it renders stays within the
// page limit, and the extractor on it gives 1, or 0 with its message.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "conversion/forecast_extractor.h"
#include "settings/settings_values.h"
#include "web/open_meteo_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    std::string page;
    ErrorText[0] = '\0';
    int rendered = RenderOpenMeteoPage(answer, "Schenectady, NY", 1797936000, &page);
    if (rendered != 1) {
        if (rendered != 0 || ErrorText[0] == '\0') __builtin_trap();
        return 0;
    }
    if (page.size() > static_cast<std::size_t>(kPageLimit)) __builtin_trap();
    ScopedPageText buffer;
    std::memcpy(PageText, page.data(), page.size());
    PageLength = static_cast<int>(page.size());
    ForecastDays = 10;
    ErrorText[0] = '\0';
    int result = ExtractForecast();
    if (result != 1 && (result != 0 || ErrorText[0] == '\0')) __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes as the Open-Meteo service's answer: the page it renders stays within the
// page limit, and the extractor on it gives 1, or 0 with its message.
#include <cstdint>
#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "fuzz/rendered_page.h"
#include "web/open_meteo_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    std::string page;
    ErrorText[0] = '\0';
    bool rendered = RenderOpenMeteoPage(answer, "Schenectady, NY", 1797936000, &page);
    fuzz::CheckRenderedPage(rendered, page, 10);
    return 0;
}

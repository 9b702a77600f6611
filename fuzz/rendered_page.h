// What the page fuzzers hold a source's rendering to: 1 with a page within the page limit, or 0
// with its message; and the extractor on that page gives 1, or 0 with its message.
#pragma once

#include <cstring>
#include <string>

#include "buffers/shared_buffers.h"
#include "conversion/forecast_extractor.h"

namespace fuzz {

// Traps unless `rendered` (a RenderXPage's result, called with ErrorText emptied) and `page`
// keep to the above; then extracts `days` days from the page.
inline void CheckRenderedPage(bool rendered, const std::string& page, unsigned char days) {
    if (!rendered) {
        if (ErrorText[0] == '\0') __builtin_trap();
        return;
    }
    if (page.size() > static_cast<std::size_t>(kPageLimit)) __builtin_trap();
    ScopedPageText buffer;
    std::memcpy(PageText, page.data(), page.size());
    PageLength = static_cast<int>(page.size());
    ErrorText[0] = '\0';
    int result = ExtractForecast(days);
    if (result != 1 && (result != 0 || ErrorText[0] == '\0')) __builtin_trap();
}

}  // namespace fuzz

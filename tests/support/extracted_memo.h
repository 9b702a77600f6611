// The extractor run on a page as the conversion run would run it, for the tests of the
// sources' pages.
#pragma once

#include <cstring>
#include <string>

#include "buffers/shared_buffers.h"
#include "conversion/forecast_extractor.h"

namespace testing_support {

// The forecast text the extractor makes of `page` for `days` days, or its message.
inline std::string ExtractedMemo(const std::string& page, int days) {
    ScopedPageText buffer;
    std::memcpy(PageText, page.data(), page.size());
    PageLength = static_cast<int>(page.size());
    if (ExtractForecast(static_cast<unsigned char>(days)) != 1) return ErrorText;
    return ForecastText;
}

}  // namespace testing_support

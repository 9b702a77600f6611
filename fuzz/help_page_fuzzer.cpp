// The help page's layout check, on any bytes: it must end, in time that grows with the page,
// without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/framework/core/help_page_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HelpPageRefusal refusal;
    HelpPageFitsLayout(std::string_view(reinterpret_cast<const char*>(data), size), &refusal);
    return 0;
}

// Fills arbitrary templates with arbitrary texts: the input is split at its first two NULs into
// template, icon text and forecast text, each cut to the size the program gives it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "buffers/shared_buffers.h"
#include "conversion/output_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = i < 2 ? input.find('\0', start) : std::string::npos;
        parts[i] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    parts[0].resize(std::min<std::size_t>(parts[0].size(), kInputTextCapacity));
    parts[1].resize(std::min<std::size_t>(parts[1].size(), kInputTextCapacity));
    parts[2].resize(std::min<std::size_t>(parts[2].size(), kForecastTextSize - 1));

    ScopedPageText page;
    int length = FillOutputText(parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), PageText,
                                kPageTextSize);
    if (length < 0 || length >= kPageTextSize || PageText[length] != '\0') __builtin_trap();
    return 0;
}

// Reads arbitrary texts as the days field does and checks the answer against a plain reading.
#include <cstdint>
#include <string>

#include "platform/framework/core/data_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    unsigned char value = 0;
    bool ok = ParseUnsignedByte(text, &value);

    // Of the first 31 characters: blanks, digits, blanks, and a value of at most 255.
    std::string head = text.substr(0, 31);
    std::size_t first = head.find_first_not_of(" \t");
    std::size_t last = head.find_last_not_of(" \t");
    bool expected = first != std::string::npos;
    unsigned long number = 0;
    for (std::size_t i = first; expected && i <= last; ++i) {
        if (head[i] < '0' || head[i] > '9') expected = false;
        if (number <= 255) number = number * 10 + static_cast<unsigned long>(head[i] - '0');
    }
    expected = expected && number <= 255;
    if (ok != expected || (ok && value != number)) __builtin_trap();
    return 0;
}

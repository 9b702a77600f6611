// Reads the encoding of arbitrary templates, and spells arbitrary page texts in each encoding the
// memo may have.
#include <algorithm>
#include <cstdint>
#include <string>

#include "buffers/shared_buffers.h"
#include "conversion/memo_text.h"
#include "platform/text/charsets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string templ = input.substr(0, kInputTextCapacity);
    platform::Charset charset = platform::Charset::kLatin1;
    TemplateEncodingFailure why;
    bool read = ReadTemplateEncoding(templ, &charset, &why);
    if (read != why.sentence.empty()) __builtin_trap();

    // A text of the page: whatever its bytes, the memo's are well formed in its encoding, and
    // no spelling adds markup.
    std::string text = input.substr(0, kForecastTextSize - 1);
    auto count = [](const std::string& s, char c) { return std::count(s.begin(), s.end(), c); };
    for (platform::Charset memo :
         {platform::Charset::kUtf8, platform::Charset::kLatin1, platform::Charset::kWindows1252}) {
        MemoSpelling spelling;
        spelling.charset = memo;
        std::string spelled = MemoText(text, &spelling);
        if (memo == platform::Charset::kUtf8 && platform::WellFormedUtf8(spelled) != spelled) {
            __builtin_trap();
        }
        if (count(spelled, '<') != count(text, '<') || count(spelled, '>') != count(text, '>')) {
            __builtin_trap();
        }
    }
    return 0;
}

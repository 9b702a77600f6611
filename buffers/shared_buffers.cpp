#include "buffers/shared_buffers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char* PageText = nullptr;
int PageLength = 0;
long PageStatus = 0;

char ForecastText[kForecastTextSize];
char ErrorText[kErrorTextSize];
char ErrorDetail[kErrorDetailSize];
char FetchNote[kErrorDetailSize];
char LatinTitle[kLatinTitleSize];
char ForecastAddress[kForecastAddressSize];
char IconText[kInputTextSize];
char TemplateText[kInputTextSize];

namespace {

// The length of the first `length` bytes of `text` without a UTF-8 character cut off at their
// end. The buffers stand below every other layer, so they keep this rule of their own.
std::size_t WholeCharacters(const char* text, std::size_t length) {
    for (std::size_t back = 1; back <= 4 && back <= length; ++back) {
        auto byte = static_cast<unsigned char>(text[length - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: the character starts before
        std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needs > back ? length - back : length;
    }
    return length;
}

// What `format` writes after its last conversion, as it stands in the format ("%%" for each
// "%"): the closing quote of "file '%s'", which a message cut short keeps.
const char* ClosingText(const char* format) {
    const char* closing = format;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        p = std::strpbrk(p + 1, "diouxXeEfFgGaAcspn");  // past flags, width, precision, length
        if (p == nullptr) break;
        closing = p + 1;
    }
    return closing;
}

// Formats into `buffer`. A text that does not fit is cut at a whole character and, when that
// takes no more than half the buffer, keeps what the format writes after its last conversion,
// so that the message keeps its form.
void FormatInto(char* buffer, std::size_t size, const char* format, va_list args) {
    int length = std::vsnprintf(buffer, size, format, args);
    if (length < 0) {
        buffer[0] = '\0';
        return;
    }
    if (static_cast<std::size_t>(length) < size) return;
    const char* closing = ClosingText(format);
    std::size_t closingLength = 0;
    for (const char* p = closing; *p != '\0'; ++p, ++closingLength) {
        if (p[0] == '%' && p[1] == '%') ++p;
    }
    if (closingLength > (size - 1) / 2) closingLength = 0;
    char* end = buffer + WholeCharacters(buffer, size - 1 - closingLength);
    for (const char* p = closing; closingLength > 0; ++p, --closingLength) {
        *end++ = *p;
        if (p[0] == '%' && p[1] == '%') ++p;
    }
    *end = '\0';
}

}  // namespace

void FormatErrorText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatInto(ErrorText, sizeof ErrorText, format, args);
    va_end(args);
    ErrorDetail[0] = '\0';
}

void FormatErrorDetail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatInto(ErrorDetail, sizeof ErrorDetail, format, args);
    va_end(args);
}

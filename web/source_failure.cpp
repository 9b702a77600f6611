#include "web/source_failure.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string Formatted(const char* format, va_list args) {
    va_list counting;
    va_copy(counting, args);
    int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

}  // namespace

bool Fail(SourceFailure* failure, bool standIn, const char* format, ...) {
    va_list args;
    va_start(args, format);
    failure->reason = Formatted(format, args);
    va_end(args);
    failure->cause.clear();
    failure->detail.clear();
    failure->standIn = standIn;
    return false;
}

bool FailDetail(SourceFailure* failure, const char* format, ...) {
    va_list args;
    va_start(args, format);
    failure->detail = Formatted(format, args);
    va_end(args);
    return false;
}

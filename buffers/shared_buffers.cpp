#include "buffers/shared_buffers.h"

#include <cstdarg>
#include <cstdio>

char* PageText = nullptr;
int PageLength = 0;
long PageStatus = 0;

char ForecastText[kForecastTextSize];
char ErrorText[kErrorTextSize];
char ErrorDetail[kErrorDetailSize];
char FetchNote[kErrorDetailSize];
char ForecastAddress[kForecastAddressSize];
char IconText[kInputTextSize];
char TemplateText[kInputTextSize];

void FormatErrorText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(ErrorText, sizeof ErrorText, format, args);
    va_end(args);
    ErrorDetail[0] = '\0';
}

void FormatErrorDetail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(ErrorDetail, sizeof ErrorDetail, format, args);
    va_end(args);
}

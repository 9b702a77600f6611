// A calendar date as the services write it, for the stand-in answers.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace testing_support {

// "YYYY-MM-DD" of `date`.
inline std::string IsoDate(std::chrono::sys_days date) {
    std::chrono::year_month_day ymd(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

}  // namespace testing_support

// What a built-in source brings of its own to the tests over every row, its fuzzer and its
// benchmark: its answers, built from the day they are to be read on, and the instant its seed
// answers are read at. Each source's answers header (tests/support/<stem>_answers.h) gives one as
// testing_support::<stem>::kSample; the build lists them all in source_samples.h.
#pragma once

#include <ctime>
#include <string>

namespace testing_support {

struct SourceSample {
    const char* scheme;  // its row's: "open-meteo"
    const char* title;   // the place its answers are of: "Schenectady, NY"
    const char* query;   // the query of its address for that place, without fallback=
    // An instant that its fuzzer's seed answers (fuzz/corpus/<stem>_page_fuzzer/) and its
    // benchmark's answer are current at.
    std::time_t seedTime;
    // Its answer for the place, current at `now`, its dates made from the day of `now`: the
    // (last) answer its row's read takes, of about the days its service gives.
    std::string (*answer)(std::time_t now);
    // The same with a day's temperature out of any weather's range.
    std::string (*tooHot)(std::time_t now);
    // What its service answers to a GET of `path` (the path alone) on the server at `origin`
    // ("http://127.0.0.1:PORT"), for a forecast current at `now`: a first answer that names a
    // second request names it on that server.
    std::string (*served)(const std::string& path, const std::string& origin, std::time_t now);
};

}  // namespace testing_support

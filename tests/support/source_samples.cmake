# Writes ${PROJECT_BINARY_DIR}/generated/tests/support/source_samples.h: every built-in source's
# sample (tests/support/source_sample.h), from CIRROVAN_SOURCES (web/sources/CMakeLists.txt), for
# the tests, the fuzzers and the benchmarks that loop over the rows. Included wherever they are
# built; written once.
include_guard(GLOBAL)

set(includes "")
set(entries "")
foreach(stem ${CIRROVAN_SOURCES})
    string(APPEND includes "#include \"tests/support/${stem}_answers.h\"\n")
    string(APPEND entries "    &testing_support::${stem}::kSample,\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/tests/support/source_samples.h
     CONTENT "// Made by the build (tests/support/source_samples.cmake) from CIRROVAN_SOURCES.
#pragma once

#include \"tests/support/source_sample.h\"
${includes}
namespace testing_support {

// Every built-in source's sample, in the order of CIRROVAN_SOURCES.
inline const SourceSample* const kSourceSamples[] = {
${entries}};

}  // namespace testing_support
" @ONLY)

// Feeds arbitrary bytes as a built-in source's answer, read through its row in both units at the
// instant its seed answers are current (its sample's): the page it renders stays within the page
// limit, and the extractor on it gives 1, or 0 with its message. One target per source
// (CIRROVAN_SOURCE_STEM, the stem of its files), each with its own corpus.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "fuzz/rendered_page.h"
#include "tests/support/source_rows.h"
#include "tests/support/source_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const testing_support::SourceSample& sample =
        testing_support::CIRROVAN_SOURCE_STEM::kSample;
    static const BuiltInSource& row = testing_support::SourceRow(sample.scheme);
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    for (bool celsius : {false, true}) {
        std::string page;
        ErrorText[0] = '\0';
        bool rendered = testing_support::RenderThroughRow(row, answer, sample.title, celsius,
                                                          sample.seedTime, &page);
        fuzz::CheckRenderedPage(rendered, page, 10);  // ten asked: a source may give fewer
    }
    return 0;
}

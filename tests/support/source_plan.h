// The plan a built-in source makes of an address, for the tests of each source.
#pragma once

#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "web/built_in_source.h"
#include "web/source_address.h"

namespace testing_support {

// The first request of `source` for `address` ("no" when the scheme is another source's), or
// "failed: <message>" when the address is refused.
inline std::string PlanOf(const BuiltInSource& source, const std::string& address,
                          SourcePlan* plan) {
    std::string_view rest, fetchedAs;
    SourceAddress read;
    ErrorText[0] = '\0';
    if (!SplitSourceScheme(address, source.scheme, &rest, &fetchedAs)) return "no";
    if (!ReadSourceAddress(rest, fetchedAs, &read) || !source.plan(read, plan)) {
        return std::string("failed: ") + ErrorText;
    }
    return plan->url;
}

}  // namespace testing_support

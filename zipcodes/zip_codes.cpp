#include "zipcodes/zip_codes.h"

#include <algorithm>

namespace {

#include "zipcodes/zip_code_table.inc"

}  // namespace

const char* ZipCode::place() const {
    // Every offset lies within the block; the guard keeps a damaged entry from reading past it.
    return placeAt < sizeof kZipPlaceNames ? kZipPlaceNames + placeAt : "";
}

std::span<const ZipCode> ZipCodeTable() { return kZipCodes; }

const ZipCode* FindZipCode(std::int32_t code) {
    const ZipCode* end = std::end(kZipCodes);
    const ZipCode* found = std::lower_bound(
        std::begin(kZipCodes), end, code,
        [](const ZipCode& entry, std::int32_t wanted) { return entry.code < wanted; });
    return found != end && found->code == code ? found : nullptr;
}

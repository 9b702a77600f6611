// Feeds arbitrary bytes as a compiled zone file, at instants before, within and after the tables
// of the seeds (the tz database's own files), and as a list of zone names: an offset within a
// day either way, or a refusal with its sentence.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/zones/zone_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::time_t when : {std::time_t{-2208988800}, std::time_t{0}, std::time_t{1805009460},
                             std::time_t{2366841600}, std::time_t{32503680000}}) {
        long offset = 0;
        platform::ZoneFailure why;
        if (platform::ZoneFileOffsetAt(bytes, when, &offset, &why)) {
            if (offset < -26 * 3600 || offset > 26 * 3600) std::abort();
        } else if (why.sentence.empty()) {
            std::abort();
        }
    }
    platform::ZoneListNames(bytes, "Europe/Berlin");
    return 0;
}

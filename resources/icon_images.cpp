#include "platform/framework/core/resources.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace {
#include "resources/icon_128_16.xpm"
#include "resources/icon_128_32.xpm"

struct IconImage {
    int id;
    int size;
    const char* const* xpm;
};

// Each icon has a large and a small image, 16 colours each.
constexpr IconImage kIconImages[] = {
    {IDR_MAINFRAME, 32, kIcon128Large},
    {IDR_MAINFRAME, 16, kIcon128Small},
};
}  // namespace

const char* const* ProgramIconImage(int id, int size) {
    for (const IconImage& image : kIconImages) {
        // Both must match exactly: icon 128 at size 24 gives null, not the nearest image.
        if (image.id == id && image.size == size) return image.xpm;
    }
    return nullptr;
}

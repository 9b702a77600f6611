// Where the minimised main dialog draws its icon.
#include "app/minimized_icon.h"

#include <gtest/gtest.h>

namespace {

TEST(MinimizedIconPosition, CentresWithTheOddPixelBeforeAndTruncatesTowardZero) {
    struct Case {
        int clientW, clientH, iconW, iconH, x, y;
    };
    const Case cases[] = {
        {36, 36, 32, 32, 2, 2},  // even leftover: equal margins
        {37, 38, 32, 32, 3, 3},  // odd leftover: the extra pixel goes before the icon
        {32, 32, 32, 32, 0, 0},
        {31, 30, 32, 32, 0, 0},    // 0 / 2 and -1 / 2: truncated, not floored
        {28, 27, 32, 32, -1, -2},  // -3 / 2 = -1 and -4 / 2 = -2
        {0, 0, 32, 16, -15, -7},   // -31 / 2 = -15, -15 / 2 = -7 (floor would give -16, -8)
    };
    for (const Case& c : cases) {
        IconPosition at = MinimizedIconPosition(c.clientW, c.clientH, c.iconW, c.iconH);
        EXPECT_EQ(at.x, c.x) << c.clientW << "x" << c.clientH;
        EXPECT_EQ(at.y, c.y) << c.clientW << "x" << c.clientH;
    }
}

}  // namespace

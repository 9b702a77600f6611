// Dialog units: a template's measures turned into pixels.
#include "platform/framework/core/dialog_units.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogUnits, BaseUnitsAreTheRoundedAverageLetterAndTheHeight) {
    struct Case {
        int lettersWidth, height, x, y;
    };
    const Case cases[] = {
        {312, 13, 6, 13},  // 6 per letter exactly
        {337, 13, 6, 13},  // 6.48 rounds down
        {338, 16, 7, 16},  // 6.5 rounds up
        {385, 14, 7, 14},  // 7.4, the offscreen desktop's default font
    };
    for (const Case& c : cases) {
        DialogBaseUnits units = BaseUnitsFromFontMetrics(c.lettersWidth, c.height);
        EXPECT_EQ(units.x, c.x) << c.lettersWidth;
        EXPECT_EQ(units.y, c.y) << c.lettersWidth;
    }
}

TEST(DialogUnits, RectanglesMapEdgeByEdgeRoundingToNearest) {
    struct Case {
        int x, y, cx, cy;
        DialogBaseUnits units;
        PixelRect expected;
    };
    const Case cases[] = {
        // The main dialog in the font it was drawn for (base units 6 x 13).
        {0, 0, 237, 162, {6, 13}, {0, 0, 356, 263}},
        // Its area code field: 151.5 and 21.125 round to 152 and 21, the right edge 198.
        {101, 13, 31, 12, {6, 13}, {152, 21, 46, 20}},
        // Two touching rectangles stay touching whatever the rounding does.
        {7, 3, 223, 45, {7, 15}, {12, 6, 391, 84}},
        {7, 48, 223, 45, {7, 15}, {12, 90, 391, 84}},
    };
    for (const Case& c : cases) {
        PixelRect r = MapDialogRect(c.x, c.y, c.cx, c.cy, c.units);
        EXPECT_EQ(r.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(r.y, c.expected.y) << c.x << "," << c.y;
        EXPECT_EQ(r.width, c.expected.width) << c.x << "," << c.y;
        EXPECT_EQ(r.height, c.expected.height) << c.x << "," << c.y;
    }
}

}  // namespace

#include "platform/framework/core/dialog_units.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    long long product = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsFromFontMetrics(int lettersWidth, int height) {
    return {(lettersWidth / 26 + 1) / 2, height};
}

PixelRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units) {
    int left = MulDiv(x, units.x, 4);
    int top = MulDiv(y, units.y, 8);
    int right = MulDiv(x + cx, units.x, 4);
    int bottom = MulDiv(y + cy, units.y, 8);
    return {left, top, right - left, bottom - top};
}

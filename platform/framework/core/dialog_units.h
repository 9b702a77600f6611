// Dialog units: a dialog template's measure, a quarter of the dialog font's average character
// width across and an eighth of its height down. No window system here: the dialog measures its
// font and hands the numbers in.
#pragma once

struct DialogBaseUnits {
    int x;  // pixels per 4 horizontal dialog units
    int y;  // pixels per 8 vertical dialog units
};

struct PixelRect {
    int x, y, width, height;
};

// The base units of a font whose 52 letters "A".."Z" "a".."z" measure `lettersWidth` pixels
// together and whose height (ascent plus descent) is `height`: the average letter width rounded
// to the nearest pixel, and the height.
DialogBaseUnits BaseUnitsFromFontMetrics(int lettersWidth, int height);

// The pixels of a rectangle given in dialog units, rounded as the window system does: each edge
// is mapped on its own, so adjacent rectangles stay adjacent.
PixelRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units);

// Where the minimised main dialog draws its icon: centred in the client area.
#pragma once

struct IconPosition {
    int x;
    int y;
};

// The top left corner of an icon of `iconWidth` x `iconHeight` centred in a client area of
// `clientWidth` x `clientHeight`; an odd leftover pixel goes to the left and top margin, and a
// client area smaller than the icon gives a negative corner, truncated toward zero.
constexpr IconPosition MinimizedIconPosition(int clientWidth, int clientHeight, int iconWidth,
                                             int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

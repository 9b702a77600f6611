// The program's icons as images in XPM form, a text that the window system reads directly.
#pragma once

// The XPM image of icon `id` at `size` x `size` pixels, or null when the icon or that size does
// not exist.
const char* const* FindIconImage(int id, int size);

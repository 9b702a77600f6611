// What of a help page the window's text layout (Qt's) can bear in bounded time and memory. Its
// costs grow far faster than the page: each table level doubles the work of what it holds, a
// word is broken in time that grows with its square, a table's grid is its rows times its widest
// row, a CSS length is laid out as given. A page is checked before it is shown, and one that
// passes any bound below is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct HelpPageBounds {
    // Each byte counts 2 to the power of the number of tables around it.
    std::size_t tableWeight = 4 * 1024 * 1024;
    std::size_t nesting = 100;  // elements open around one another
    // Characters of text without a place to break the line: no blank between them (a
    // non-breaking space is none), across inline markup. Markup that keeps lines from breaking
    // (<nobr>, nowrap, white-space: nowrap) is refused whatever it holds.
    std::size_t word = 2000;
    std::size_t tableCells = 20000;  // rows times the widest row, of all tables together
    long number = 10000;             // a size in a table's or an image's attribute, or in CSS
    long fontPixels = 48;            // a font size set in CSS, in pixels
    std::size_t images = 1000;
    long long imagePixels = 16 * 1024 * 1024;  // their widths times heights, all together
};

// Why a page was refused: the bound it passed, in words.
struct HelpPageRefusal {
    std::string bound;
};

// Whether the window can show `page` within `bounds`: true, or false with `*refusal` naming the
// bound passed. The page is read as the window reads it (tags, attributes, entities, comments
// and style sheets) in one pass, whatever its bytes.
bool HelpPageFitsLayout(std::string_view page, HelpPageRefusal* refusal,
                        const HelpPageBounds& bounds = {});

#include "platform/framework/core/help_page_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

constexpr std::size_t kPageLimit = 1024 * 1024;

// `head`, then `unit` as often as the page limit takes with `tail` after it.
std::string Filled(const std::string& head, const std::string& unit, const std::string& tail) {
    std::string page = head;
    while (page.size() + unit.size() + tail.size() <= kPageLimit) page += unit;
    return page + tail;
}

std::string Repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

std::string NestedTables(int depth, const std::string& inside) {
    return Repeated("<table><tr><td>", depth) + inside + Repeated("</td></tr></table>", depth);
}

struct PageCase {
    const char* name;
    std::string page;
    const char* bound;  // null: shown
};

// Pages within the size limit that Qt's layout takes seconds, minutes or gigabytes to show, or
// crashes on, are refused with the bound they pass; pages as large of an ordinary shape, and
// each shape just within its bound, are shown.
TEST(HelpPageFitsLayout, RefusesWhatTheLayoutCannotBear) {
    const PageCase cases[] = {
        {"TwentyNestedTables", NestedTables(20, "x"), "too much text within nested tables"},
        {"SixThousandNestedTables", NestedTables(6000, "x"), "too much text within nested tables"},
        {"AFullPageThreeTablesDeep",
         Filled(Repeated("<table><tr><td>", 3), "word ", Repeated("</td></tr></table>", 3)),
         "too much text within nested tables"},
        {"AHugeCellPadding", "<table cellpadding=1000000000><tr><td>x</td></tr></table>",
         "an attribute cellpadding too large"},
        {"ThousandsOfRowsWithWideSpans",
         Filled("<table>", "<tr><td colspan=100>x</td></tr>", "</table>"),
         "tables with too many cells"},
        {"ARowOfAHundredThousandCells", Filled("<table><tr>", "<td>x</td>", "</tr></table>"),
         "tables with too many cells"},
        {"OneWordOfAMebibyte", "<p>" + std::string(kPageLimit - 10, 'a') + "</p>",
         "a word too long to break"},
        {"AWordAcrossInlineMarkup", Filled("<p>", "a<b>b</b>", "</p>"), "a word too long to break"},
        {"AWordOfEntities", Filled("<p>", "a&nbsp;", "</p>"), "a word too long to break"},
        {"WordsThatMayNotBreak", Filled("", "<nobr>" + Repeated("ab ", 600) + "</nobr> ", ""),
         "text whose lines may not break"},
        {"WordsInANowrapCell", Filled("<table><tr><td nowrap>", "word ", "</td></tr></table>"),
         "text whose lines may not break"},
        {"WordsUnderANowrapSheet",
         Filled("<style>p { white-space: nowrap }</style><p>", "word ", "</p>"),
         "text whose lines may not break"},
        {"SixtyThousandOpenBoldTags", Filled("", "<b>", "x"), "elements nested too deep"},
        {"SixThousandNestedLists", Repeated("<ul><li>", 6000) + "x", "elements nested too deep"},
        {"AHugeFontInAStyle", "<p style=\"font-size:1000000px\">x</p>", "a style's size too large"},
        {"ALargeFontOverAFullPage", Filled("<p style=\"font-size:100px\">", "a ", "</p>"),
         "a font too large"},
        {"ALargeFontInEms", "<style>p { font: bold 7em serif }</style><p>x</p>",
         "a font too large"},
        {"AHugeMarginInTheSheet", "<style>p { margin-left: 99999999px }</style><p>x</p>",
         "a style sheet's size too large"},
        {"ThousandsOfLargeImages", Filled("", "<img src=x width=1000 height=1000>", ""),
         "images too large"},
        {"ThousandsOfImages", Filled("", "<img src=x>", ""), "too many images"},
        {"ThousandsOfSmallTables", Filled("", "<table><tr><td>x</td><td>y</td></tr></table>", ""),
         "tables with too many cells"},

        {"AFullPageOfWords", Filled("<p>", "word ", "</p>"), nullptr},
        {"AFullPageOfParagraphs", Filled("", "<p>a paragraph of words</p>", ""), nullptr},
        {"AFullPageTwoTablesDeep",
         Filled(Repeated("<table><tr><td>", 2), "word ", Repeated("</td></tr></table>", 2)),
         nullptr},
        {"AFullPageOfPreformattedText", Filled("<pre>", "word ", "</pre>"), nullptr},
        {"ManyParagraphsWithoutEndTags", Filled("", "<p>text ", ""), nullptr},
        {"ManyListItemsWithoutEndTags", Filled("<ul>", "<li>item ", "</ul>"), nullptr},
        {"TablesOfTenThousandCells",
         Repeated(
             "<table>" + Repeated("<tr>" + Repeated("<td>x</td>", 100) + "</tr>", 20) + "</table>",
             10),
         nullptr},
        {"AWordJustShortEnough", "<p>" + std::string(2000, 'a') + " b</p>", nullptr},
        {"ColoursAndNamesAreNoSizes",
         "<style>h2 { color: #123456; border-bottom: 1px solid #cccccc }</style><h2>x</h2>"
         "<a href=\"https://example.org/20250512/123456789\">x</a>",
         nullptr},
        {"NestedListsWithinTheBound", Repeated("<ul><li>", 40) + "x", nullptr},
        {"AFullPageInAFontWithinTheBound", Filled("<p style=\"font-size:40px\">", "a ", "</p>"),
         nullptr},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.page.size(), kPageLimit);
        HelpPageRefusal refusal;
        bool fits = HelpPageFitsLayout(c.page, &refusal);
        if (c.bound == nullptr) {
            EXPECT_TRUE(fits) << refusal.bound;
        } else {
            EXPECT_FALSE(fits);
            EXPECT_EQ(refusal.bound, c.bound);
        }
    }
}

TEST(HelpPageFitsLayout, TheProgramsOwnPageIsShown) {
    const std::string page =
        testing_support::ReadBytes(CIRROVAN_TEST_DATA "/../../docs/cirrovan.html");
    ASSERT_GT(page.size(), 1000u);
    HelpPageRefusal refusal;
    EXPECT_TRUE(HelpPageFitsLayout(page, &refusal)) << refusal.bound;
}

}  // namespace

// The dialog framework's arithmetic and names, and how a dialog is built from its template.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/about_dialog.h"
#include "app/minimized_icon.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/executable_names.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "tests/app/gui_test_support.h"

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

TEST(ExecutableNames, TitleAndHelpFileComeFromTheFileName) {
    struct Case {
        const char* path;
        const char* title;
        const char* help;
    };
    const Case cases[] = {
        {"/usr/bin/cirrovan", "cirrovan", "/usr/bin/cirrovan.HLP"},
        {"/opt/cirrovan/Cirrovan.exe", "Cirrovan", "/opt/cirrovan/Cirrovan.HLP"},
        // A dot in a folder's name is no extension of the file's.
        {"/home/me/v1.01/cirrovan", "cirrovan", "/home/me/v1.01/cirrovan.HLP"},
        {"/x/cirrovan.tar.bin", "cirrovan.tar", "/x/cirrovan.tar.HLP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppTitleFromPath(c.path), c.title) << c.path;
        EXPECT_EQ(HelpFilePathFromPath(c.path), c.help) << c.path;
    }
}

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

class DialogBuildTest : public ::testing::Test {
  protected:
    void SetUp() override { testing_support::EnsureQApplication(); }
};

// Every control of the About box where its template puts it, in the dialog font's units.
TEST_F(DialogBuildTest, AboutBoxFollowsItsTemplate) {
    CAboutDialog about;
    ASSERT_TRUE(about.Create());
    QFontMetrics metrics(about.font());
    DialogBaseUnits units = about.BaseUnits();
    EXPECT_EQ(units.y, metrics.height());
    EXPECT_NEAR(units.x * 52.0,
                metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                52.0);
    PixelRect client = MapDialogRect(0, 0, 221, 76, units);
    EXPECT_EQ(about.size(), QSize(client.width, client.height));
    EXPECT_EQ(about.windowTitle(), "About Cirrovan");

    auto* ok = qobject_cast<QPushButton*>(about.GetDlgItem(IDOK));
    ASSERT_NE(ok, nullptr);
    PixelRect okRect = MapDialogRect(164, 7, 50, 14, units);
    EXPECT_EQ(ok->geometry(), QRect(okRect.x, okRect.y, okRect.width, okRect.height));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), "OK");

    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            EXPECT_FALSE(label->pixmap().isNull());  // the icon
        } else {
            texts << label->text();
        }
    }
    EXPECT_TRUE(texts.contains("Cirrovan Version 1.01"));
    EXPECT_TRUE(texts.filter("2001").size() == 1 && texts.filter("(").size() == 1);
    EXPECT_TRUE(texts.filter("XML file").size() == 1);
}

}  // namespace

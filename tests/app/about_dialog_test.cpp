// How a dialog is built from its template: the About box.
#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "platform/framework/core/dialog_units.h"
#include "platform/framework/core/resources.h"
#include "tests/support/gui_test_support.h"

namespace {

class DialogBuildTest : public ::testing::Test {
  protected:
    // Qt needs the application object before any widget is constructed, so it is made sure of
    // here, ahead of every test body.
    void SetUp() override { testing_support::EnsureQApplication(); }
};

// Every control of the About box where its template puts it, in the dialog font's units.
TEST_F(DialogBuildTest, AboutBoxFollowsItsTemplate) {
    CAboutDialog about;
    ASSERT_TRUE(about.Create());
    QFontMetrics metrics(about.font());
    DialogBaseUnits units = about.BaseUnits();
    EXPECT_EQ(units.y, metrics.height());
    // The horizontal unit is a whole number standing for the average letter width, so 52 letters
    // may be off by up to one pixel each. If the alphabet measures 390 pixels, the average is 7.5,
    // and a unit of 7 or 8 gives 364 or 416, both 26 away.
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

    // A label without text must be the one with the picture; the texts of the others are gathered,
    // so the checks below don't depend on the order of the labels.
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

// The static text's line breaker: words as the window system's static control wraps them, and a
// word too long for a line broken where it must, the text itself unchanged.
#include "platform/framework/static_text.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <vector>

#include "tests/support/gui_test_support.h"

namespace {

// Lines for a width of `characters` of the font's "x" in a font where every character is as
// wide (a fixed-pitch font), so that the cases read as columns.
std::vector<QString> Break(const QString& text, int characters, bool fill) {
    testing_support::EnsureQApplication();
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    QFontMetrics metrics(font);
    // fonts-dejavu-core, which the window's packages bring, has one.
    EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    return BreakStaticTextLines(text, metrics, metrics.horizontalAdvance(u'x') * characters, fill);
}

QString Joined(const std::vector<QString>& lines) {
    QString text;
    for (const QString& line : lines) text += (text.isEmpty() ? "" : "|") + line;
    return text;
}

TEST(StaticTextLines, WrapAtBlanksAndBreakOnlyWhatMustBe) {
    const struct {
        const char* name;
        QString text;
        int width;
        bool fill;
        QString lines;
    } cases[] = {
        {"FitsOnOneLine", "Download failed", 20, false, "Download failed"},
        {"WrapsAtABlank", "Download failed: no network", 16, false, "Download failed:|no network"},
        {"KeepsItsLineEnds", "one\ntwo", 20, false, "one|two"},
        {"ALongWordGoesOnALineOfItsOwn", "see /home/ann/rex/w.xml", 20, false,
         "see|/home/ann/rex/w.xml"},
        {"AWordWiderThanALineFillsTheLineItStartsOn", "see /home/ann/rex/weather.xml", 22, false,
         "see /home/ann/rex/weat|her.xml"},
        {"WithFillAWordOverHalfALineFillsItToo", "see /home/ann/rex/w.xml", 20, true,
         "see /home/ann/rex/w.|xml"},
        {"ABreakTakesTheBlankBeforeTheWord", "abc defghijkl", 3, false, "abc|def|ghi|jkl"},
        {"NothingIsLost", "abcdefghij", 4, false, "abcd|efgh|ij"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Joined(Break(c.text, c.width, c.fill)).toStdString(), c.lines.toStdString());
    }
}

}  // namespace

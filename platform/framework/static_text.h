// A static text that wraps its words as the window system's static control does. A word too
// long for the line (a path, a name without blanks) is broken wherever it must rather than cut
// off at the right edge or pushed below the last line, so that the words after it stay in view;
// the text itself stays exactly as it was written.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <vector>

class StaticText : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The lines `text` is broken into for lines `width` pixels wide in `metrics`' font, at its line
// ends and blanks. Greedy: a word goes on the line when it fits, else on the next one. A word
// wider than a whole line, and with `fill` any word wider than half a line, is broken instead:
// it fills the line it starts on and goes on over the next ones.
std::vector<QString> BreakStaticTextLines(const QString& text, const QFontMetrics& metrics,
                                          int width, bool fill);

#include "platform/framework/static_text.h"

#include <QPainter>
#include <algorithm>

std::vector<QString> BreakStaticTextLines(const QString& text, const QFontMetrics& metrics,
                                          int width, bool fill) {
    std::vector<QString> lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            int wordWidth = metrics.horizontalAdvance(word);
            if (!line.isEmpty() && wordWidth <= (fill ? width / 2 : width)) {
                lines.push_back(line);
                line = word;
                continue;
            }
            // Character by character, from where the line stands; a break there takes the
            // blank before the word.
            QString rest = line.isEmpty() ? word : u' ' + word;
            for (int i = 0; i < rest.size();) {
                int take = rest[i].isHighSurrogate() && i + 1 < rest.size() ? 2 : 1;
                QString piece = rest.mid(i, take);
                i += take;
                if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
                    lines.push_back(line);
                    line.clear();
                    if (piece == u" ") continue;
                }
                line += piece;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

void StaticText::paintEvent(QPaintEvent* event) {
    if (!wordWrap() || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QFontMetrics metrics(font());
    // As QLabel does: a framed text stands half an "x" off its frame.
    int inset = QLabel::indent() >= 0 ? QLabel::indent()
                : frameWidth() > 0    ? metrics.horizontalAdvance(u'x') / 2
                                      : 0;
    QRect area = contentsRect().adjusted(margin() + inset, margin(), -margin() - inset, -margin());
    // Long words move to a line of their own while there is room for that; when there is
    // not, they fill the line they start on.
    std::vector<QString> lines = BreakStaticTextLines(text(), metrics, area.width(), false);
    int room = std::max(1, (area.height() - metrics.height()) / metrics.lineSpacing() + 1);
    if (static_cast<int>(lines.size()) > room) {
        lines = BreakStaticTextLines(text(), metrics, area.width(), true);
    }
    painter.setPen(palette().color(foregroundRole()));
    int flags = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                Qt::TextSingleLine;
    int y = area.top();
    for (const QString& line : lines) {
        if (y >= area.bottom()) break;
        painter.drawText(QRect(area.left(), y, area.width(), metrics.height()), flags, line);
        y += metrics.lineSpacing();
    }
}

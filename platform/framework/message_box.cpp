#include "platform/framework/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/framework/win_app.h"
#include "platform/framework/core/resources.h"

namespace {

// The width a message box takes at the least so that its title bar shows `caption` whole.
int CaptionWidth(const QWidget& box, const QString& caption) {
    QFont title = box.font();
    title.setBold(true);
    QFontMetrics metrics(title);
    return metrics.horizontalAdvance(caption) + 4 * metrics.height();
}

}  // namespace

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type) {
    QMessageBox::Icon icon =
        (type & MB_ICONMASK) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    QMessageBox::Ok, owner);
    // The texts are the program's own or a page's: never markup.
    box.setTextFormat(Qt::PlainText);
    // As wide as its caption needs, title bar and all: a short text must not leave the caption
    // cut short. The window manager's title font is not known here; a bold one of the box's
    // size, with room for the window icon and the close box on either side, errs on the wide
    // side.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(box, box.windowTitle()), 0), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    box.exec();
    return IDOK;
}

int AfxMessageBox(const std::string& text, unsigned type, QWidget* owner) {
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
    // Over the modal window, else the active one: the main window runs no modal loop of Qt's.
    if (owner == nullptr) owner = QApplication::activeModalWidget();
    if (owner == nullptr) owner = QApplication::activeWindow();
    CWinApp* app = AfxGetApp();
    return ShowMessageBox(owner, text, app != nullptr ? app->m_appName : std::string(), type);
}

int AfxMessageBox(int stringId, unsigned type) {
    const char* text = LoadResourceString(stringId);
    return AfxMessageBox(text != nullptr ? text : "", type);
}

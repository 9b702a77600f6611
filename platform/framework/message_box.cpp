#include "platform/framework/message_box.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/framework/core/resources.h"
#include "platform/framework/win_app.h"

namespace {

// Beside the caption, a normal title bar holds the window icon and three buttons (minimise,
// maximise, close), each about two title-font heights wide with its padding, and some margin.
constexpr int kTitleBarSlots = 4;
constexpr int kSlotHeights = 2;
constexpr int kMarginHeights = 1;

// The width a message box takes at the least so that its title bar shows `caption` whole: in the
// desktop's title font (Qt's, in bold, where the desktop names none), beside a window icon and
// three buttons, whatever the window manager draws of them.
int CaptionWidth(const QString& caption) {
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    QFontMetrics metrics(title);
    return metrics.horizontalAdvance(caption) +
           (kTitleBarSlots * kSlotHeights + kMarginHeights) * metrics.height();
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
    // A box can be neither minimised nor maximised, and says so, as the main window does: the
    // window manager then draws fewer buttons.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // As wide as its caption needs, title bar and all: a short text must not leave the caption
    // cut short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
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

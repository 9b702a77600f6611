#include "platform/framework/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/framework/win_app.h"
#include "platform/resources.h"

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type) {
    QMessageBox::Icon icon =
        (type & MB_ICONMASK) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    QMessageBox::Ok, owner);
    // The texts are the program's own or a page's: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

int AfxMessageBox(const std::string& text, unsigned type, QWidget* owner) {
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
    if (owner == nullptr) owner = QApplication::activeModalWidget();
    CWinApp* app = AfxGetApp();
    return ShowMessageBox(owner, text, app != nullptr ? app->m_appName : std::string(), type);
}

int AfxMessageBox(int stringId, unsigned type) {
    const char* text = LoadResourceString(stringId);
    return AfxMessageBox(text != nullptr ? text : "", type);
}

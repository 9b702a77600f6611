#include "tests/support/gui_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

#include "platform/framework/dialog.h"

// Under LeakSanitizer: fontconfig, which Qt asks for the fonts, loses track of part of its
// configuration as it loads it; on an X server, libdbus (which Qt's desktop integration starts)
// keeps a buffer it never frees. Nothing of ours is behind either.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace testing_support {

namespace {

// A test that forgets to close a modal window would wait for ever; this fails it instead.
void WatchForForgottenWindows() {
    static QTimer timer;
    static QPointer<QWidget> modal;
    static int ticks = 0;
    constexpr int kTicksAllowed = 50;  // of 100 ms
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget* now = QApplication::activeModalWidget();
        if (now != modal) {
            modal = now;
            ticks = 0;
            return;
        }
        if (now == nullptr || ++ticks < kTicksAllowed) return;
        ADD_FAILURE() << "A modal window was left open: "
                      << now->windowTitle().toLocal8Bit().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(now)) dialog->done(QDialog::Rejected);
    });
    timer.start(100);
}

}  // namespace

void EnsureQApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = nullptr;
    if (app != nullptr) return;
    app = new QApplication(argc, argv);
    WatchForForgottenWindows();
}

ScopedProgramFolder::ScopedProgramFolder() = default;

ScopedProgramFolder::~ScopedProgramFolder() = default;

ModalWatcher::ModalWatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(5);
}

ModalWatcher::~ModalWatcher() { timer_.stop(); }

std::vector<std::string> ModalWatcher::Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.text);
    return texts;
}

void ModalWatcher::Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The caption in a title font (bold, at the least), beside a window icon and two or
        // three title bar buttons.
        QFont title = box->font();
        title.setBold(true);
        QFontMetrics metrics(title);
        int needed = metrics.horizontalAdvance(box->windowTitle()) + 4 * metrics.height();
        EXPECT_GE(box->width(), needed)
            << "the box of '" << box->text().toStdString() << "' is too narrow for its caption";
        QList<QAbstractButton*> buttons = box->buttons();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        boxes.push_back({box->windowTitle().toLocal8Bit().toStdString(),
                         box->text().toLocal8Bit().toStdString(), box->icon(),
                         static_cast<int>(buttons.size()), ok != nullptr, box->parentWidget(),
                         noteWhenShown ? noteWhenShown() : std::string()});
        if (ok != nullptr) {
            ok->click();
        } else {
            box->done(QMessageBox::Cancel);
        }
        return;
    }
    // A dialog run by the code under test is handed over once; the test's own is left alone.
    if (modal != handled_ && onDialog && !modal->property("cirrovanTestOwned").toBool()) {
        handled_ = modal;
        onDialog(modal);
    }
}

int RunModal(CDialog& dialog, const std::function<void()>& script) {
    dialog.setProperty("cirrovanTestOwned", true);
    QTimer::singleShot(0, &dialog, [&dialog, &script] {
        script();
        if (dialog.isVisible()) dialog.EndDialog(kLeftOpen);
    });
    return dialog.DoModal();
}

std::vector<QString> TipLines(const QWidget& widget) {
    QTextDocument document;
    document.setHtml(widget.toolTip());
    std::vector<QString> lines;
    for (const QString& line : document.toPlainText().split(QChar::LineSeparator)) {
        for (const QString& part : line.split('\n')) lines.push_back(part);
    }
    return lines;
}

::testing::AssertionResult TipIsWrapped(const QWidget& widget, const QWidget& window,
                                        const QString& text) {
    std::vector<QString> lines = TipLines(widget);
    QFontMetrics metrics(QToolTip::font());
    QString joined;
    for (const QString& line : lines) {
        // A line wider than the window is one word (a long path) that no space can break.
        if (metrics.horizontalAdvance(line) > window.width() && line.contains(' ')) {
            return ::testing::AssertionFailure()
                   << "the line \"" << line.toStdString() << "\" is wider than the window";
        }
        joined += (joined.isEmpty() ? "" : " ") + line;
    }
    QString expected = text;
    expected.replace('\n', ' ');
    if (joined != expected) {
        return ::testing::AssertionFailure() << "the tip reads \"" << joined.toStdString()
                                             << "\", not \"" << expected.toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support

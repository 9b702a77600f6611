// Helpers for tests that open the program's windows (offscreen): the Qt application, the
// settings folder, and message boxes that close themselves after being written down.
#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

class CDialog;

namespace testing_support {

// Writes down the text of a label each time it is painted.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }
    std::vector<std::string> painted;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == label_ && event->type() == QEvent::Paint) {
            painted.push_back(label_->text().toStdString());
        }
        return false;
    }

  private:
    QLabel* label_;
};

// The one QApplication of the test program, made on first use.
void EnsureQApplication();

// A fresh folder for the program `cirrovan`: given to AfxWinInit as the executable's path, the
// settings file and the help file are looked for there.
class ScopedProgramFolder {
  public:
    ScopedProgramFolder();
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

    const ScopedTempDir& dir() const { return dir_; }
    std::string ExecutablePath() const { return dir_.File("cirrovan"); }
    std::string SettingsPath() const { return dir_.File("Cirrovan.ini"); }

  private:
    ScopedTempDir dir_;
};

struct ShownBox {
    std::string caption;
    std::string text;
    QMessageBox::Icon icon;
    int buttonCount;
    bool okButton;
    QWidget* owner;
    std::string note;  // what `noteWhenShown` said while the box was up
};

// While it lives, every message box that comes up modal is written down and closed with OK, and
// any other modal dialog is handed to `onDialog` (which must close it). A box narrower than its
// caption needs, title bar and all, fails the test.
class ModalWatcher {
  public:
    ModalWatcher();
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    std::vector<ShownBox> boxes;
    std::function<std::string()> noteWhenShown;
    std::function<void(QWidget*)> onDialog;

    // The texts of the boxes shown so far.
    std::vector<std::string> Texts() const;

  private:
    void Look();
    QTimer timer_;
    QPointer<QWidget> handled_;
};

// Runs `dialog` modally and `script` once its modal loop runs; a dialog that the script leaves
// open is ended with kLeftOpen. Returns what DoModal returned.
inline constexpr int kLeftOpen = -100;
int RunModal(CDialog& dialog, const std::function<void()>& script);

// The lines of `widget`'s tooltip as it shows them.
std::vector<QString> TipLines(const QWidget& widget);

// Whether `widget`'s tooltip is `text` with its lines broken only at spaces and none wider than
// `window` in the tooltip's font but a single word; false with a message to print otherwise.
::testing::AssertionResult TipIsWrapped(const QWidget& widget, const QWidget& window,
                                        const QString& text);

}  // namespace testing_support

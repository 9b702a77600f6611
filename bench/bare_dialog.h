// The smallest Qt dialog with the main dialog's controls, the floor of the window's start-up
// benchmarks, and a watch for a widget's first paint.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "platform/framework/core/dialog_units.h"
#include "platform/framework/core/resources.h"

namespace bench {

// Notes the paint events of the widget it watches.
class PaintWatch : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// The smallest dialog with the main dialog's controls: plain widgets of the same kinds, texts and
// places, with nothing behind them.
class BareDialog : public QDialog {
  public:
    BareDialog(const DialogTemplate& dialogTemplate, DialogBaseUnits units) {
        setWindowTitle(QString::fromLatin1(dialogTemplate.caption));
        PixelRect client = MapDialogRect(0, 0, dialogTemplate.cx, dialogTemplate.cy, units);
        setFixedSize(client.width, client.height);
        for (const DialogControl& control : dialogTemplate.controls) {
            QWidget* widget = Create(control);
            PixelRect rect = MapDialogRect(control.x, control.y, control.cx, control.cy, units);
            widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
            if (!(control.style & WS_VISIBLE)) widget->hide();
        }
    }

  private:
    QWidget* Create(const DialogControl& control) {
        QString text = QString::fromLatin1(control.text);
        switch (control.kind) {
            case ControlKind::kEdit:
                return new QLineEdit(this);
            case ControlKind::kPushButton:
                return new QPushButton(text, this);
            case ControlKind::kCheckBox:
                return new QCheckBox(text, this);
            case ControlKind::kGroupBox:
                return new QGroupBox(text, this);
            case ControlKind::kIcon: {
                auto* label = new QLabel(this);
                QPixmap icon(32, 32);
                icon.fill(Qt::darkYellow);
                label->setPixmap(icon);
                return label;
            }
            case ControlKind::kStatic:
                break;
        }
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        return label;
    }
};

}  // namespace bench

/*
 * Builds a dialog's widgets from a numbered template and carries values between them and the
 * program. DoModal and Create both build first; once the widgets stand in m_controls, OnInitDialog
 * fills them through UpdateData(false). Push buttons, F1 and Qt's accept and reject all become
 * command ids in SendCommand, which tries the dialog before the application. OK reads the widgets
 * back with UpdateData(true) and ends the dialog only when the exchange succeeds.
 */
#include "platform/framework/dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <algorithm>

#include "platform/data_exchange.h"
#include "platform/framework/win_app.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// In pixels, not dialog units, so icons do not grow with the font.
constexpr int kSystemIconSize = 32;
// The low four bits of a button's style are one number, not flags: BS_AUTOCHECKBOX (3) contains
// the bit of BS_DEFPUSHBUTTON (1), so the type must be masked out and compared whole.
constexpr unsigned kButtonTypeMask = 0x000F;
// An edit's limit when the dialog sets none, as Qt has it.
constexpr int kNoTextLimit = 32767;

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text); }
std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

// The data exchange over this dialog's widgets.
class CDialog::ControlExchange : public CDataExchange {
  public:
    // Keeps a reference to the dialog, so it must not outlive it; UpdateData makes one on the
    // stack for each exchange.
    ControlExchange(CDialog& dialog, bool saveAndValidate)
        : CDataExchange(saveAndValidate), m_dialog(dialog) {}

    std::string GetControlText(int id) override {
        QWidget* widget = Widget(id);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ToLocal(edit->text());
        if (auto* label = qobject_cast<QLabel*>(widget)) return ToLocal(label->text());
        // QAbstractButton takes in push buttons and check boxes alike. A group box matches none of
        // the three casts and reads as empty.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ToLocal(button->text());
        return {};
    }

    void SetControlText(int id, const std::string& text) override {
        Control* control = m_dialog.FindControl(id);
        if (control == nullptr) return Missing(id);
        QString value = FromLocal(text);
        if (auto* edit = qobject_cast<QLineEdit*>(control->widget)) {
            // Qt would cut the text to the limit; the limit only stops the user's typing.
            edit->setMaxLength(std::max<int>(edit->maxLength(), value.size()));
            edit->setText(value);
            // Works the limit out again from the new text. With a textLimit of 5, a text of 8
            // characters gives a limit of 8, and a later text of 3 brings it back to 5.
            m_dialog.ApplyTextLimit(*control);
        } else if (auto* label = qobject_cast<QLabel*>(control->widget)) {
            label->setText(value);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control->widget)) {
            button->setText(value);
        }
    }

    void LimitControlText(int id, int count) override {
        Control* control = m_dialog.FindControl(id);
        if (control == nullptr) return Missing(id);
        // Remembered in the record, not just set on the widget, because SetControlText raises the
        // widget's limit and needs this count to restore it.
        control->textLimit = count;
        m_dialog.ApplyTextLimit(*control);
    }

    // A missing control, or one that is no button, counts as unchecked.
    int GetControlCheck(int id) override {
        auto* box = qobject_cast<QAbstractButton*>(Widget(id));
        return box != nullptr && box->isChecked() ? 1 : 0;
    }

    void SetControlCheck(int id, int checked) override {
        if (auto* box = qobject_cast<QAbstractButton*>(Widget(id))) box->setChecked(checked != 0);
    }

    void ReportFailure(int id, const std::string& message) override {
        // The message comes first; once it is closed, the focus goes to the control at fault with
        // its text selected, ready to be typed over.
        AfxMessageBox(message, MB_ICONEXCLAMATION, &m_dialog);
        QWidget* widget = Widget(id);
        if (widget == nullptr) return;
        widget->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
    }

  private:
    QWidget* Widget(int id) {
        QWidget* widget = m_dialog.GetDlgItem(id);
        if (widget == nullptr) Missing(id);
        return widget;
    }
    // An id that the template lacks is only logged, and the exchange goes on with the other
    // controls.
    void Missing(int id) {
        qWarning("Dialog %d has no control %d to exchange with.", m_dialog.m_templateId, id);
    }

    CDialog& m_dialog;
};

// CustomizeWindowHint turns off the default title bar hints, so each one wanted is named. No
// widgets exist until DoModal or Create builds them; until then GetDlgItem finds nothing.
CDialog::CDialog(int templateId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_templateId(templateId) {}

CDialog::~CDialog() = default;

// Returns the value given to EndDialog, or -1 without showing anything when the template is
// unknown.
int CDialog::DoModal() {
    if (!BuildFromTemplate()) return -1;
    return exec();
}

// Returns while the dialog is still open, so the object must live on after the call.
bool CDialog::Create() {
    if (!BuildFromTemplate()) return false;
    show();
    return true;
}

// Calls done directly: accept and reject are overridden to send commands, so using them here would
// lead back into OnOK or OnCancel without end.
void CDialog::EndDialog(int result) { done(result); }

bool CDialog::UpdateData(bool saveAndValidate) {
    ControlExchange exchange(*this, saveAndValidate);
    return DoDataExchange(&exchange);
}

int CDialog::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    return ShowMessageBox(this, text, caption, type);
}

// When several controls share an id, the first in template order is found.
QWidget* CDialog::GetDlgItem(int id) const {
    for (const Control& control : m_controls) {
        if (control.id == id) return control.widget;
    }
    return nullptr;
}

// Returning true lets BuildFromTemplate choose the first focus; false leaves the focus as it is.
bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

bool CDialog::DoDataExchange(CDataExchange*) { return true; }

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// False means not handled here, which makes SendCommand pass the id to the application.
bool CDialog::OnCmdMsg(int id) {
    switch (id) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        default:
            return false;
    }
}

void CDialog::accept() { SendCommand(IDOK); }

// Qt calls this for Escape and for the window's close button, so both go through OnCancel like a
// Cancel button.
void CDialog::reject() { SendCommand(IDCANCEL); }

void CDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad bit is ignored, but F1 with Shift, Ctrl or Alt goes on to QDialog, as do Enter
    // and Escape.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        SendCommand(ID_HELP);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CDialog::BuildFromTemplate() {
    // A second DoModal or Create reuses the widgets with what they hold, and OnInitDialog does not
    // run again.
    if (m_built) return true;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    if (dialogTemplate == nullptr) {
        qWarning("The program has no dialog template %d.", m_templateId);
        return false;
    }
    QFontMetrics metrics(font());
    // The width of the 52 letters and the font's height set the scale from dialog units to pixels.
    // The font must therefore be final before building, since the rectangles are not mapped again.
    m_baseUnits = BaseUnitsFromFontMetrics(metrics.horizontalAdvance(QLatin1String(kLetters)),
                                           metrics.height());
    setWindowTitle(FromLocal(dialogTemplate->caption));
    PixelRect client = MapDialogRect(0, 0, dialogTemplate->cx, dialogTemplate->cy, m_baseUnits);
    setFixedSize(client.width, client.height);

    for (const DialogControl& control : dialogTemplate->controls) {
        QWidget* widget = CreateControl(control);
        PixelRect rect = MapDialogRect(control.x, control.y, control.cx, control.cy, m_baseUnits);
        widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
        if (control.kind == ControlKind::kIcon) {
            // An icon control takes the size of its icon.
            widget->resize(kSystemIconSize, kSystemIconSize);
        } else if (control.kind == ControlKind::kStatic) {
            // Needs the geometry set above, as it compares the text with the label's width and
            // height.
            FitLabel(*static_cast<QLabel*>(widget));
        }
        if (control.style & WS_TABSTOP) {
            widget->setFocusPolicy(Qt::StrongFocus);
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            // Without WS_TABSTOP a control that can take the focus leaves the Tab order but still
            // answers a click; plain labels keep having no focus at all.
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        if (!(control.style & WS_VISIBLE)) widget->hide();
        // Each control lies under the ones before it, as the template orders them.
        widget->lower();
        // The pointers are not owned: the widgets are children of the dialog, and Qt deletes them
        // with it. The 0 means no text limit.
        m_controls.push_back({control.id, widget, 0});
    }
    m_built = true;

    if (OnInitDialog()) {
        for (const Control& control : m_controls) {
            // The dialog is not shown yet, so isVisible would be false for every control; isHidden
            // tells only those hidden on purpose. ClickFocus lacks the TabFocus bit, so controls
            // without WS_TABSTOP are passed over.
            if (control.widget->focusPolicy() & Qt::TabFocus && !control.widget->isHidden() &&
                control.widget->isEnabled()) {
                control.widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    CenterWindow();
    return true;
}

QWidget* CDialog::CreateControl(const DialogControl& control) {
    QString text = FromLocal(control.text);
    switch (control.kind) {
        case ControlKind::kEdit: {
            auto* edit = new QLineEdit(this);
            edit->setFrame((control.style & WS_BORDER) != 0);
            if (control.style & ES_NUMBER) {
                // The validator belongs to the edit and goes with it. The pattern also matches an
                // empty text, so the field can be cleared.
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]*")), edit));
            }
            return edit;
        }
        case ControlKind::kPushButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault((control.style & kButtonTypeMask) == BS_DEFPUSHBUTTON);
            // Copied because the lambda runs long after the `control` reference has ended.
            int id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { SendCommand(id); });
            return button;
        }
        case ControlKind::kCheckBox:
            return new QCheckBox(text, this);
        case ControlKind::kGroupBox:
            return new QGroupBox(text, this);
        case ControlKind::kIcon: {
            auto* label = new QLabel(this);
            label->setPixmap(LoadResourceIcon(control.icon).pixmap(kSystemIconSize));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::kStatic:
            break;
    }
    auto* label = new QLabel(text, this);
    // Keeps a text with "<" in it from being taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (control.exStyle & WS_EX_CLIENTEDGE) label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    return label;
}

void CDialog::FitLabel(QLabel& label) {
    // The templates were measured in a narrower font than most desktops have, and each of their
    // one-line labels ends just before the field it names. A label that would have to wrap onto
    // a line it has no room for grows to the left instead, keeping its right edge.
    if (label.frameShape() != QFrame::NoFrame || label.text().contains('\n')) return;
    QFontMetrics metrics(label.font());
    // With room for two lines, wrapping works and the label stays as it is.
    if (label.height() >= 2 * metrics.height()) return;
    int overshoot = metrics.horizontalAdvance(label.text()) - label.width();
    if (overshoot <= 0) return;
    // Never grows past the dialog's left edge. At x 50 and width 40, a text of 60 moves the label
    // to x 30 and width 60, the right edge staying at 90; at x 10 it can gain only 10.
    int grow = std::min(overshoot, label.x());
    label.setGeometry(label.x() - grow, label.y(), label.width() + grow, label.height());
    label.setWordWrap(false);
}

void CDialog::ApplyTextLimit(Control& control) {
    auto* edit = qobject_cast<QLineEdit*>(control.widget);
    if (edit == nullptr) return;
    // A longer text from the form stays whole; the user can only shorten it.
    int limit = control.textLimit > 0 ? std::max<int>(control.textLimit, edit->text().size())
                                      : kNoTextLimit;
    if (edit->maxLength() != limit) edit->setMaxLength(limit);
}

// Gives the record itself, so that the exchange can change its textLimit. The pointer holds
// because m_controls does not grow after building.
CDialog::Control* CDialog::FindControl(int id) {
    for (Control& control : m_controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

void CDialog::CenterWindow() {
    // Over the owner when there is one, else on the screen.
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QRect area = owner != nullptr ? owner->frameGeometry() : screen()->availableGeometry();
    // Subtracts the dialog's own centre to get its corner: in an area of 1000 by 800 at 0,0, a
    // dialog of 200 by 100 goes to 499 - 99 = 400 and 399 - 49 = 350. The size must be fixed
    // before this.
    move(area.center() - rect().center());
}

void CDialog::SendCommand(int id) {
    if (OnCmdMsg(id)) return;
    // What the dialog does not handle goes on to the application, as the Help command does.
    if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(id);
}

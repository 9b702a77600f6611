#include "platform/framework/dialog.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/framework/core/data_exchange.h"
#include "platform/framework/core/resources.h"
#include "platform/framework/push_button.h"
#include "platform/framework/static_text.h"
#include "platform/framework/win_app.h"

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The low four bits of a button's style are one number, not flags: BS_AUTOCHECKBOX (3) contains
// the bit of BS_DEFPUSHBUTTON (1), so the type must be masked out and compared whole.
constexpr unsigned kButtonTypeMask = 0x000F;
// An edit's limit when the dialog sets none, as Qt has it.
constexpr int kNoTextLimit = 32767;

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text); }
std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

int CountCharacters(const QString& text) {
    int count = 0;
    for (QChar c : text) {
        if (!c.isLowSurrogate()) ++count;
    }
    return count;
}

// The name a screen reader gives a field, from the label before it: "Area code:" names the
// area code field "Area code".
QString NameFromLabel(const QString& label) {
    QString name;
    for (int i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size()) ++i;  // "&&" is one "&"; "&x" is x
        name += label[i];
    }
    name = name.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

}  // namespace

// What the user may do to an edit control, judged by what an edit adds and removes rather than
// by the whole text: text the program wrote (a long name, letters in a digits-only field, from
// the settings) stays as it is until the user changes it, yet typing and pasting never go past
// the limit nor bring in a non-digit.
class CDialog::EditRules : public QValidator {
  public:
    EditRules(QLineEdit* edit, bool digitsOnly) : QValidator(edit), m_digitsOnly(digitsOnly) {
        // The edit holds the proposed text while it asks; what it held before is kept here.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_last = text; });
    }

    void SetLimit(int limit) { m_limit = limit; }

    // The program's own writes are taken whole. Qt judges each edit against the state before
    // it, and undoes only an edit that makes an accepted text unacceptable: so a text the
    // program wrote must count as accepted, or the user's next edit would not be judged at all.
    void Write(QLineEdit* edit, const QString& text) {
        m_writing = true;
        edit->setText(text);
        m_writing = false;
    }

    State validate(QString& proposed, int& cursor) const override {
        if (m_writing) return Acceptable;
        const QString& current = m_last;
        // The edit replaced the stretch between a common beginning and a common end.
        int shorter = static_cast<int>(std::min(current.size(), proposed.size()));
        int head = 0;
        while (head < shorter && current[head] == proposed[head]) ++head;
        int tail = 0;
        while (tail < shorter - head &&
               current[current.size() - 1 - tail] == proposed[proposed.size() - 1 - tail]) {
            ++tail;
        }
        QString added = proposed.mid(head, proposed.size() - head - tail);
        if (added.isEmpty()) return Acceptable;  // only a deletion
        if (m_digitsOnly) {
            for (QChar c : added) {
                if (c < u'0' || c > u'9') return Invalid;
            }
        }
        if (m_limit <= 0) return Acceptable;
        // Of what was typed or pasted, what fits under the limit goes in.
        int room = m_limit - (CountCharacters(proposed) - CountCharacters(added));
        if (room <= 0) return Invalid;
        if (CountCharacters(added) > room) {
            int keep = 0;
            for (int taken = 0; keep < added.size() && taken < room; ++keep) {
                if (!added[keep].isLowSurrogate()) ++taken;
            }
            if (keep < added.size() && added[keep].isLowSurrogate()) ++keep;
            proposed = proposed.left(head) + added.left(keep) + proposed.right(tail);
            cursor = head + keep;
        }
        return Acceptable;
    }

  private:
    QString m_last;
    bool m_writing = false;
    bool m_digitsOnly;
    int m_limit = 0;  // 0: none
};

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
            // Whole: the limit and the digits only hold back the user's typing.
            if (control->rules != nullptr) {
                control->rules->Write(edit, value);
            } else {
                edit->setText(value);
            }
            // A name longer than the field shows its start, as an edit control does when its
            // text is set.
            edit->setCursorPosition(0);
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

int CDialog::DoModal() {
    if (!BuildFromTemplate()) return -1;
    if (parentWidget() != nullptr) return exec();
    // A dialog without an owner has no window to hold back: it runs its own loop, and the
    // window manager is not told that it is modal (it would treat the program's main window as
    // a dialog of nothing).
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    return result();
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

QWidget* CDialog::GetDlgItem(int id) const {
    const Control* control = FindControl(id);
    return control != nullptr ? control->widget : nullptr;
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
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        if (CWinApp* app = AfxGetApp()) {
            app->m_helpTopic = HelpTopic();
            app->m_helpOwner = this;
        }
        SendCommand(ID_HELP);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CDialog::BuildFromTemplate() {
    if (m_built) return true;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    if (dialogTemplate == nullptr) {
        qWarning("The program has no dialog template %d.", m_templateId);
        return false;
    }
    QFontMetrics metrics(font());
    m_baseUnits = BaseUnitsFromFontMetrics(metrics.horizontalAdvance(QLatin1String(kLetters)),
                                           metrics.height());
    if ((dialogTemplate->exStyle & WS_EX_APPWINDOW) && parentWidget() == nullptr) {
        // A dialog of its own on the taskbar: desktops leave dialog windows off it.
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    }
    setWindowTitle(FromLocal(dialogTemplate->caption));
    PixelRect client = MapDialogRect(0, 0, dialogTemplate->cx, dialogTemplate->cy, m_baseUnits);
    setFixedSize(client.width, client.height);

    QLabel* label = nullptr;  // the static text just before, which names an edit after it
    for (const DialogControl& control : dialogTemplate->controls) {
        EditRules* rules = nullptr;
        QWidget* widget = CreateControl(control, &rules);
        if (control.kind == ControlKind::kEdit && label != nullptr) {
            // Ties the label to its field, for its mnemonic and for screen readers.
            label->setBuddy(widget);
            widget->setAccessibleName(NameFromLabel(label->text()));
        }
        label = control.kind == ControlKind::kStatic && control.text[0] != '\0'
                    ? static_cast<QLabel*>(widget)
                    : nullptr;
        PixelRect rect = MapDialogRect(control.x, control.y, control.cx, control.cy, m_baseUnits);
        widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
        if (control.kind == ControlKind::kIcon) {
            // An icon control takes the size of its icon.
            widget->resize(kSystemIconSize, kSystemIconSize);
        } else if (control.kind == ControlKind::kStatic) {
            FitLabel(*static_cast<QLabel*>(widget));
        }
        if (control.style & WS_TABSTOP) {
            widget->setFocusPolicy(Qt::StrongFocus);
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        if (!(control.style & WS_VISIBLE)) widget->hide();
        // Each control lies under the ones before it, as the template orders them.
        widget->lower();
        m_controls.push_back({control.id, widget, 0, rules});
    }
    m_built = true;

    if (OnInitDialog()) {
        for (const Control& control : m_controls) {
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

QWidget* CDialog::CreateControl(const DialogControl& control, EditRules** rules) {
    QString text = FromLocal(control.text);
    switch (control.kind) {
        case ControlKind::kEdit: {
            auto* edit = new QLineEdit(this);
            edit->setFrame((control.style & WS_BORDER) != 0);
            edit->setMaxLength(kNoTextLimit);
            *rules = new EditRules(edit, (control.style & ES_NUMBER) != 0);
            edit->setValidator(*rules);
            return edit;
        }
        case ControlKind::kPushButton: {
            auto* button = new PushButton(text, this);
            button->setDefault((control.style & kButtonTypeMask) == BS_DEFPUSHBUTTON);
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
    auto* label = new StaticText(text, this);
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
    if (control.rules != nullptr) control.rules->SetLimit(control.textLimit);
}

CDialog::Control* CDialog::FindControl(int id) {
    return const_cast<Control*>(std::as_const(*this).FindControl(id));
}

const CDialog::Control* CDialog::FindControl(int id) const {
    for (const Control& control : m_controls) {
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

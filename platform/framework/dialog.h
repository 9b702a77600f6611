// Modal dialogs of the dialog framework, on Qt Widgets: a dialog is built from its dialog
// template, exchanges data with its form values through DoDataExchange and routes its commands
// (push buttons, Enter, Escape, the close box, F1) as the framework does.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/framework/core/dialog_units.h"
#include "platform/framework/message_box.h"

class CDataExchange;
class QLabel;
struct DialogControl;

// The size of the system's large icons, which icon controls and a minimised window show.
inline constexpr int kSystemIconSize = 32;

class CDialog : public QDialog {
  public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);
    ~CDialog() override;

    // Builds the window from its template, runs OnInitDialog, centres it and runs it modally
    // until EndDialog. Returns the code given to EndDialog, or -1 when the template is missing.
    int DoModal();
    // The same without the modal loop: the dialog is shown and the call returns. False when the
    // template is missing.
    bool Create();
    // Closes the dialog; DoModal returns `result`.
    void EndDialog(int result);

    // true: controls into form values, with the checks; false: form values into controls.
    // Returns false when a check failed, after its message.
    bool UpdateData(bool saveAndValidate = true);
    // A box owned by this dialog and modal to it.
    int MessageBox(const std::string& text, const std::string& caption, unsigned type = MB_OK);

    // The control with id `id`, or null.
    QWidget* GetDlgItem(int id) const;
    int TemplateId() const { return m_templateId; }
    // The topic of the help page that F1 opens over this dialog (an anchor of the page); empty
    // for the page's start.
    virtual std::string HelpTopic() const { return {}; }
    // The dialog font's base units, measured when the window was built.
    DialogBaseUnits BaseUnits() const { return m_baseUnits; }

  protected:
    // Runs once when the window has been built, before it is shown. The framework's part writes
    // the form values into the controls. Returning true lets the framework put the focus on the
    // first control in the tab order.
    virtual bool OnInitDialog();
    // The list of exchanges between the controls and the form values; false at a failed check.
    virtual bool DoDataExchange(CDataExchange* pDX);
    // IDOK: reads the form values, and ends the dialog when they pass.
    virtual void OnOK();
    // IDCANCEL, Escape and the close box: ends the dialog, with no exchange.
    virtual void OnCancel();
    // The dialog's message map: handles command `id` and returns true, or returns false. The
    // framework's part handles IDOK and IDCANCEL.
    virtual bool OnCmdMsg(int id);

    void accept() override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class ControlExchange;
    class EditRules;
    struct Control {
        int id;
        QWidget* widget;
        int textLimit;     // 0: none
        EditRules* rules;  // an edit's typing rules (owned by the edit), else null
    };

    // Builds the window from the template, runs OnInitDialog and centres the window; once.
    bool BuildFromTemplate();
    // Makes the control's widget; an edit's typing rules go to `*rules`, which stays null for
    // any other control.
    QWidget* CreateControl(const DialogControl& control, EditRules** rules);
    void FitLabel(QLabel& label);
    void ApplyTextLimit(Control& control);
    Control* FindControl(int id);
    const Control* FindControl(int id) const;
    void CenterWindow();
    void SendCommand(int id);

    int m_templateId;
    bool m_built = false;
    DialogBaseUnits m_baseUnits{};
    std::vector<Control> m_controls;
};

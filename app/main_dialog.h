// The main dialog, the program's only window: the area code, the number of days, the two input
// files, the status line, and the Download, About and Exit buttons.
#pragma once

#include <QIcon>

#include "download/main_form.h"
#include "platform/framework/dialog.h"

class CMainDialog : public CDialog {
  public:
    explicit CMainDialog(QWidget* parent = nullptr);
    ~CMainDialog() override;

    // The form values that the controls mirror through the data exchange.
    MainForm m_form;

    std::string HelpTopic() const override { return "main-dialog"; }
    // The program's path, which its settings file is found from: the application's, else the
    // running executable's.
    static std::string ProgramPath();

  protected:
    bool DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    bool OnCmdMsg(int id) override;
    void paintEvent(QPaintEvent* event) override;

    void OnDownload();
    void OnAbout();

  private:
    // The status line's tooltip: its whole text, and the reason of a failure below it.
    void ShowStatusTip();

    QIcon m_appIcon;
};

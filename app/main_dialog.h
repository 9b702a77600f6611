// The main dialog, the program's only window: the area code, the number of days, the two input
// files, the status line, and the Download, About and Exit buttons.
#pragma once

#include <QIcon>

#include "command/main_form.h"
#include "platform/framework/dialog.h"

class QFontMetrics;

// `text` broken at spaces into lines no wider than `width` pixels in `metrics`: a line end of
// the text stays one, and a word wider than `width` stands whole on a line of its own.
QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int width);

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
    // The status line's tooltip: its whole text, and the reason of a failure below it, wrapped
    // at the window's width.
    void ShowStatusTip();

    QIcon m_appIcon;
};

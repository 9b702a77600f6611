// The About box: the program's name and version, who made it and what it does.
#pragma once

#include "platform/framework/dialog.h"

class CAboutDialog : public CDialog {
  public:
    explicit CAboutDialog(QWidget* parent = nullptr);
    ~CAboutDialog() override;

    std::string HelpTopic() const override { return "about-box"; }

  protected:
    bool DoDataExchange(CDataExchange* pDX) override;
};

// The application object: starts the network layer, then runs the main dialog until it closes.
#pragma once

#include "platform/framework/win_app.h"

class CForecastApp : public CWinApp {
  public:
    CForecastApp();
    ~CForecastApp() override;

    bool InitInstance() override;
    // --help (-h) and --version (-V), on stdout; any other argument is left to Qt's start-up
    // (-platform and the like).
    bool AnswerWithoutWindow(int argc, char* argv[], int* exitCode) override;
    bool OnCmdMsg(int id) override;
};

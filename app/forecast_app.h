// The application object: starts the network layer, then runs the main dialog until it closes.
#pragma once

#include "platform/winapi/framework/win_app.h"

class CForecastApp : public CWinApp {
  public:
    CForecastApp();
    ~CForecastApp() override;

    bool InitInstance() override;
    bool OnCmdMsg(int id) override;
};

#include "app/forecast_app.h"

#include <QGuiApplication>

#include "app/main_dialog.h"
#include "platform/winapi/framework/message_box.h"
#include "platform/winapi/framework/core/resources.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/version_info.h"

// The framework finds the program's dialogs, strings and icons in its tables from the start.
CForecastApp::CForecastApp() { AfxSetResourceTables(&ProgramResources()); }

CForecastApp::~CForecastApp() = default;

bool CForecastApp::InitInstance() {
    if (!AfxSocketInit()) {
        AfxMessageBox(IDS_SOCKETS_INIT_FAILED);
        return false;
    }
    // Lets Wayland desktops match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    // The dialog's modal loop is the program's only one; when it ends, so does the program.
    CMainDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

bool CForecastApp::OnCmdMsg(int id) {
    if (id == ID_HELP) {
        OnHelp();
        return true;
    }
    return CWinApp::OnCmdMsg(id);
}

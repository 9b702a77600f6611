#include "app/forecast_app.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "app/main_dialog.h"
#include "command/download_command.h"
#include "platform/framework/core/resources.h"
#include "platform/framework/message_box.h"
#include "platform/text/text.h"
#include "platform/winapi/module.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/version_info.h"
#include "settings/settings_store.h"

namespace {

constexpr char kHelpText[] =
    "Usage: cirrovan [-h|--help] [-V|--version]\n"
    "\n"
    "Opens the Cirrovan window: type a five-digit area code, the number of forecast days (1 to\n"
    "10), an icon file and an XML template, and press Download; the forecast is written beside\n"
    "the template, its name with \".xml\" in place of its last four characters. cirrovan-cli\n"
    "does the same without a window.\n"
    "\n"
    "Settings file: %s\n"
    "  The window reads it when it opens, and only then: what is changed in it while the\n"
    "  window is open counts from the next start. A successful Download writes it.\n"
    "See man cirrovan.\n";

bool IsOption(const char* arg, const char* shortName, const char* longName) {
    return std::strcmp(arg, shortName) == 0 || std::strcmp(arg, longName) == 0;
}

}  // namespace

// The framework finds the program's dialogs, strings and icons in its tables from the start.
CForecastApp::CForecastApp() { AfxSetResourceTables(&ProgramResources()); }

CForecastApp::~CForecastApp() = default;

bool CForecastApp::AnswerWithoutWindow(int argc, char* argv[], int* exitCode) {
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "-V", "--version")) {
            std::printf("cirrovan %s\n%s", kDisplayVersion, DataCredits().c_str());
        } else if (IsOption(argv[i], "-h", "--help")) {
            std::printf(kHelpText,
                        platform::ShownText(SettingsFilePath(platform::ModuleFileName())).c_str());
        } else {
            continue;
        }
        // Output that was lost (a closed pipe, a full disk) is a failure, as the tools say.
        *exitCode = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
        return true;
    }
    return false;
}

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

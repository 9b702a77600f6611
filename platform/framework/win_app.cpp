/*
 * Keeps the one registered application object and runs the program around it. Constructing a
 * CWinApp registers it, so one must exist before AfxWinMain, which creates the QApplication, fills
 * in the name and path, calls InitInstance and then enters the event loop. OnHelp relies on that
 * path to find the help file.
 */
#include "platform/framework/win_app.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>
#include <cstdio>
#include <map>

#include "platform/framework/core/executable_names.h"
#include "platform/framework/message_box.h"
#include "platform/http.h"
#include "platform/module.h"
#include "platform/framework/core/resources.h"

namespace {

CWinApp* g_app = nullptr;

constexpr int kIconSizes[] = {32, 16};

}  // namespace

CWinApp::CWinApp(const char* appName) {
    if (appName != nullptr) m_appName = appName;
    g_app = this;
}

CWinApp::~CWinApp() {
    // With two objects, the later one holds the registration; destroying the earlier must not
    // clear it.
    if (g_app == this) g_app = nullptr;
}

bool CWinApp::InitInstance() { return true; }

bool CWinApp::OnCmdMsg(int) { return false; }

void CWinApp::OnHelp() {
    bool opened = false;
    for (const std::string& candidate : HelpFileCandidates(m_executablePath)) {
        QString path = QString::fromLocal8Bit(candidate);
        if (!QFileInfo(path).isFile()) continue;
        QUrl page = QUrl::fromLocalFile(path);
        // A browser opens a page at its topic; another viewer takes the file as a whole.
        if (path.endsWith(".html") && !m_helpTopic.empty()) {
            page.setFragment(QString::fromStdString(m_helpTopic));
        }
        opened = QDesktopServices::openUrl(page);
        // The first candidate that is a file decides: if opening it fails, the rest are not tried
        // and the message appears.
        break;
    }
    if (!opened) AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

QIcon LoadResourceIcon(int id) {
    // A resource icon is shared: its images are read once and kept for the whole run (never
    // destroyed, so that nothing of Qt's runs after the application object has gone).
    static auto* const loaded = new std::map<int, QIcon>;
    auto found = loaded->find(id);
    if (found != loaded->end()) return found->second;
    QIcon icon;
    for (int size : kIconSizes) {
        if (const char* const* xpm = FindIconImage(id, size)) icon.addPixmap(QPixmap(xpm));
    }
    // An id without images is stored too, as a null icon, so it is not looked up again.
    loaded->emplace(id, icon);
    return icon;
}

CWinApp* AfxGetApp() { return g_app; }

void AfxWinInit(CWinApp* app, const std::string& executablePath) {
    // A name given to the constructor wins over the one derived from the path.
    if (app->m_appName.empty()) app->m_appName = AppTitleFromPath(executablePath);
    app->m_executablePath = executablePath;
}

int AfxWinMain(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fputs("The program has no application object.\n", stderr);
        return 1;
    }
    AfxWinInit(app, platform::ModuleFileName());
    // An InitInstance that returns false ends the program with exit code 0, before any event loop.
    if (!app->InitInstance()) return 0;
    return QApplication::exec();
}

bool AfxSocketInit() {
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_socketStartUp != nullptr ? app->m_socketStartUp()
                                                             : platform::HttpGlobalInit();
}

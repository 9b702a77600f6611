#include "platform/framework/win_app.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <map>

#include "platform/framework/core/executable_names.h"
#include "platform/framework/core/help_page.h"
#include "platform/framework/core/help_page_layout.h"
#include "platform/framework/core/resources.h"
#include "platform/framework/help_window.h"
#include "platform/framework/message_box.h"
#include "platform/http/http.h"
#include "platform/winapi/module.h"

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

bool CWinApp::AnswerWithoutWindow(int, char*[], int*) { return false; }

bool CWinApp::OnCmdMsg(int) { return false; }

void CWinApp::OnHelp() {
    std::string page, path;
    // A page that the window's layout could not show in bounded time and memory is none.
    HelpPageRefusal refusal;
    if (!ReadHelpPage(m_executablePath, &page, &path) || !HelpPageFitsLayout(page, &refusal)) {
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
        return;
    }
    QWidget* owner = m_helpOwner.data();
    // A window of another dialog's would be held back by this one's modality: it gives way.
    if (m_helpWindow != nullptr && m_helpWindow->parentWidget() != owner) {
        m_helpWindow->close();
        delete m_helpWindow.data();
    }
    if (m_helpWindow == nullptr) {
        m_helpWindow = new CHelpWindow(owner, QString::fromStdString(m_appName + " Help"));
    }
    m_helpWindow->ShowPage(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())),
                           QString::fromStdString(m_helpTopic));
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
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fputs("The program has no application object.\n", stderr);
        return 1;
    }
    int answered = 0;
    if (app->AnswerWithoutWindow(argc, argv, &answered)) return answered;
    QApplication qtApp(argc, argv);
    AfxWinInit(app, platform::ModuleFileName());
    if (!app->InitInstance()) return 0;
    return QApplication::exec();
}

bool AfxSocketInit() {
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_socketStartUp != nullptr ? app->m_socketStartUp()
                                                             : platform::HttpGlobalInit();
}

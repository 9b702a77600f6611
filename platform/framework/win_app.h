// The application object of the dialog framework, on Qt: the program's start-up, its title, its
// icons and the Help command.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/http/http.h"

class CDialog;
class CHelpWindow;

class CWinApp {
  public:
    // `appName` null: the title comes from the executable's file name at start-up.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs once after the framework's own start-up. Returning false ends the program at once;
    // true would run the application's message loop.
    virtual bool InitInstance();
    // Answers a command line that needs no window (a request for the version or the help), before
    // the window system is started, so that it works without a display: true, with the program's
    // exit code in `*exitCode`, when it did; false lets the start-up go on.
    virtual bool AnswerWithoutWindow(int argc, char* argv[], int* exitCode);
    // The application's message map: handles command `id` and returns true, or returns false.
    virtual bool OnCmdMsg(int id);
    // The standard Help command: shows the help page (ReadHelpPage) in the program's help
    // window beside the dialog that asked, at that dialog's topic, or says that it could not.
    // There is one help window at a time, however often the command comes.
    void OnHelp();
    std::string m_appName;               // the title: the caption of the framework's message boxes
    std::string m_executablePath;        // set at start-up; the help is looked for from it
    std::string m_helpTopic;             // the anchor of the dialog that last asked for help
    QPointer<QWidget> m_helpOwner;       // the dialog that last asked for help
    QPointer<CHelpWindow> m_helpWindow;  // the help window while it is open
    // What the network layer's start-up and every request of the program keep to; a test gives
    // its own (a start-up that fails, short limits).
    bool (*m_socketStartUp)() = platform::HttpGlobalInit;
    platform::HttpLimits m_httpLimits;
    CDialog* m_pMainWnd = nullptr;
};

// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();

// The framework's start-up for `app`: its title (unless it was given one) from the executable's
// path, and the path itself, which the help is looked for from.
void AfxWinInit(CWinApp* app, const std::string& executablePath);

// The program's entry: starts Qt and the framework, then runs the application object's
// InitInstance. Returns the program's exit code.
int AfxWinMain(int argc, char* argv[]);

// Icon `id` of the program's resources with all its images; a null icon when there is none.
QIcon LoadResourceIcon(int id);

// The network layer's one-time start-up, by the application's m_socketStartUp; false when it
// failed.
bool AfxSocketInit();

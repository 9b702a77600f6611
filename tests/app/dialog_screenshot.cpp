// Draws the main dialog and the About box, as they open with no settings file, into PNG files:
// dialog_screenshot MAIN.png [ABOUT.png]. Run it with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/about_dialog.h"
#include "app/forecast_app.h"
#include "app/main_dialog.h"

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: dialog_screenshot MAIN.png [ABOUT.png]\n", stderr);
        return 2;
    }
    QApplication qtApp(argc, argv);
    // No settings file beside the program in /nonexistent, nor in a configuration folder there:
    // the dialog shows the defaults, whoever draws it.
    setenv("XDG_CONFIG_HOME", "/nonexistent/config", 1);
    CForecastApp app;
    AfxWinInit(&app, "/nonexistent/cirrovan");
    CMainDialog dialog;
    dialog.Create();
    bool ok = dialog.grab().save(QString::fromLocal8Bit(argv[1]));
    if (argc > 2) {
        CAboutDialog about(&dialog);
        about.Create();
        ok = about.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    }
    if (!ok) std::fputs("The picture could not be saved.\n", stderr);
    return ok ? 0 : 1;
}

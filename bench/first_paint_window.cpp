// The window's whole process, as the desktop starts it: the program's start-up (the application
// object, the framework, the main dialog with its settings load) up to the main dialog's first
// paint, then the exit. bench/startup.sh times it against first_paint_bare.
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include "app/forecast_app.h"
#include "app/main_dialog.h"
#include "bench/bare_dialog.h"
#include "platform/winapi/module.h"

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    CForecastApp app;
    AfxWinInit(&app, platform::ModuleFileName());
    CMainDialog dialog;
    bench::PaintWatch watch;
    dialog.installEventFilter(&watch);
    if (!dialog.Create()) return 1;
    QDeadlineTimer deadline(5000);
    while (!watch.painted && !deadline.hasExpired()) QCoreApplication::processEvents();
    return watch.painted ? 0 : 1;
}

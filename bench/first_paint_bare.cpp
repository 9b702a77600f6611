// The floor of the window's whole process: a Qt program that shows the smallest dialog with the
// main dialog's controls and exits at its first paint. It links Qt and the dialog template, and
// none of the program's logic.
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>

#include "bench/bare_dialog.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    AfxSetResourceTables(&ProgramResources());
    const DialogTemplate* dialogTemplate = FindDialogTemplate(IDD_MAIN_DIALOG);
    if (dialogTemplate == nullptr) return 1;
    QFontMetrics metrics(QApplication::font());
    DialogBaseUnits units = BaseUnitsFromFontMetrics(
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
        metrics.height());
    bench::BareDialog dialog(*dialogTemplate, units);
    bench::PaintWatch watch;
    dialog.installEventFilter(&watch);
    dialog.show();
    QDeadlineTimer deadline(5000);
    while (!watch.painted && !deadline.hasExpired()) QCoreApplication::processEvents();
    return watch.painted ? 0 : 1;
}

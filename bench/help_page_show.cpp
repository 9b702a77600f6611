// How long the help window takes to show a page, and how much memory it takes, for the pages
// that come nearest to the bounds of HelpPageFitsLayout: each one passes the check, is shown in a
// process of its own (so that its peak memory is its own) and painted once. A figure, not a
// test: run it after a change to the bounds and compare with README's "Help".
// Usage: QT_QPA_PLATFORM=offscreen help_page_show
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework/core/help_page_layout.h"
#include "platform/framework/help_window.h"

namespace {

constexpr std::size_t kPageLimit = 1024 * 1024;

std::string Times(const std::string& unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}
std::string Full(const std::string& head, const std::string& unit, const std::string& tail) {
    return head + Times(unit, (kPageLimit - head.size() - tail.size()) / unit.size()) + tail;
}

struct Shape {
    const char* name;
    std::string page;
};

std::vector<Shape> Shapes() {
    const std::string two = Times("<table><tr><td>", 2), owt = Times("</td></tr></table>", 2);
    return {
        {"words", Full("<p>", "word ", "</p>")},
        {"words two tables deep", Full(two, "word ", owt)},
        {"2000-character words two tables deep", Full(two, std::string(2000, 'a') + " ", owt)},
        {"20000 cells",
         "<table>" + Times("<tr>" + Times("<td>x</td>", 100) + "</tr>", 200) + "</table>"},
        {"one cell spanning 10000 columns, two rows",
         "<table><tr><td colspan=10000>x</td></tr><tr><td>y</td></tr></table>"},
        {"words in 49 nested lists", Full(Times("<ul><li>", 49), "word ", "")},
        {"1000 images of 128 x 128", Times("<img src=x width=128 height=128>", 1000)},
        {"words in a 48-pixel font", Full("<p style=\"font-size:48px\">", "a ", "</p>")},
        {"tables of 10000-pixel padding",
         Full("", "<table cellpadding=10000 cellspacing=10000><tr><td>x</td></tr></table>", "")},
    };
}

long PeakMiB() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    for (const Shape& shape : Shapes()) {
        HelpPageRefusal refusal;
        if (!HelpPageFitsLayout(shape.page, &refusal)) {
            std::printf("%-45s refused: %s\n", shape.name, refusal.bound.c_str());
            continue;
        }
        std::fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            QApplication app(argc, argv);
            long before = PeakMiB();
            QElapsedTimer timer;
            timer.start();
            CHelpWindow window(nullptr, "Help");
            window.ShowPage(QString::fromStdString(shape.page), "");
            QApplication::processEvents();
            window.grab();
            std::printf("%-45s %8zu bytes %6lld ms %5ld MiB (from %ld)\n", shape.name,
                        shape.page.size(), timer.elapsed(), PeakMiB(), before);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}

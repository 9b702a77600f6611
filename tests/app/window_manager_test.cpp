// What the window manager is told about the windows, which the offscreen platform cannot show:
// on an X server of the test's own (Xvfb), under openbox when it is installed, the hints are read
// back with xprop. Skipped when Xvfb or xprop is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/forecast_app.h"
#include "app/main_dialog.h"
#include "platform/framework/core/resources.h"
#include "resources/resource_ids.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/process.h"

namespace {

using testing_support::RunProcess;
using testing_support::ScopedProgramFolder;

// Bits of _MOTIF_WM_HINTS: functions come second, decorations third.
constexpr unsigned long kMotifMinimize = 0x8;   // the function
constexpr unsigned long kMotifMaximize = 0x10;  // the function
constexpr unsigned long kMotifDecorMinimize = 0x20;
constexpr unsigned long kMotifDecorMaximize = 0x40;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A program left running in the background until the object goes.
class Background {
  public:
    Background() = default;
    ~Background() { Stop(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Starts `argv[0]`; with `keepFd` >= 0 that descriptor stays open in the child.
    bool Start(const std::vector<std::string>& args, int keepFd = -1) {
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
            std::vector<char*> argv;
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

class WindowManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        xvfb_ = FindProgram("Xvfb");
        xprop_ = FindProgram("xprop");
        if (xvfb_.empty() || xprop_.empty()) GTEST_SKIP() << "Xvfb or xprop is not installed";
        // Xvfb picks a free display itself and writes its number once it listens.
        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        ASSERT_TRUE(server_.Start({xvfb_, "-displayfd", std::to_string(ready[1]), "-nolisten",
                                   "tcp", "-screen", "0", "1024x768x24"},
                                  ready[1]));
        close(ready[1]);
        pollfd wait = {ready[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) GTEST_SKIP() << "Xvfb did not start";
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        std::string openbox = FindProgram("openbox");
        // The window manager loads its theme from the system's data folders, which the tests'
        // own environment leaves out.
        const std::string dataDirs = std::getenv("XDG_DATA_DIRS");
        setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
        bool started = !openbox.empty() && manager_.Start({openbox, "--sm-disable"});
        setenv("XDG_DATA_DIRS", dataDirs.c_str(), 1);
        if (started) {
            withManager_ = WaitFor([&] {
                return Property("-root", "_NET_SUPPORTING_WM_CHECK").find("window id") !=
                       std::string::npos;
            });
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        testing_support::EnsureQApplication();
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "Qt could not open X";
        AfxWinInit(&app_, folder_.ExecutablePath());
    }

    // xprop's account of one property of window `id` ("-root" for the root window).
    std::string Property(const std::string& id, const std::string& name) const {
        std::vector<std::string> args = {"-display", display_};
        if (id == "-root") {
            args.push_back("-root");
        } else {
            args.insert(args.end(), {"-id", id});
        }
        args.push_back(name);
        return RunProcess(xprop_, args, "/").out;
    }
    static std::string IdOf(const QWidget& window) {
        return std::to_string(static_cast<unsigned long>(window.winId()));
    }
    // Waits with the event loop running, up to five seconds.
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            if (done()) return true;
            QTest::qWait(50);
        }
        return done();
    }
    // The numbers of _MOTIF_WM_HINTS: flags, functions, decorations, ...
    std::vector<unsigned long> MotifHints(const QWidget& window) const {
        std::string text = Property(IdOf(window), "_MOTIF_WM_HINTS");
        std::vector<unsigned long> values;
        std::size_t at = text.find('=');
        if (at == std::string::npos) return values;
        std::stringstream numbers(text.substr(at + 1));
        for (std::string number; std::getline(numbers, number, ',');) {
            values.push_back(std::stoul(number, nullptr, 16));
        }
        return values;
    }

    void CheckHints(CMainDialog& dialog) {
        const std::string id = IdOf(dialog);
        ASSERT_TRUE(
            WaitFor([&] { return Property(id, "WM_NAME").find("Cirrovan") != std::string::npos; }));
        if (withManager_) {
            EXPECT_TRUE(WaitFor([&] {
                return Property(id, "_NET_WM_ALLOWED_ACTIONS").find("_NET_WM_ACTION_CLOSE") !=
                       std::string::npos;
            }));
        }

        EXPECT_EQ(Property(id, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
        EXPECT_NE(Property(id, "WM_TRANSIENT_FOR").find("not found"), std::string::npos);
        EXPECT_NE(Property(id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"),
                  std::string::npos);
        std::vector<unsigned long> motif = MotifHints(dialog);
        ASSERT_GE(motif.size(), 3u);
        EXPECT_EQ(motif[1] & (kMotifMinimize | kMotifMaximize), 0u);
        EXPECT_EQ(motif[2] & (kMotifDecorMinimize | kMotifDecorMaximize), 0u);
        const std::string size =
            std::to_string(dialog.width()) + " by " + std::to_string(dialog.height());
        std::string normal = Property(id, "WM_NORMAL_HINTS");
        EXPECT_NE(normal.find("program specified minimum size: " + size), std::string::npos)
            << normal;
        EXPECT_NE(normal.find("program specified maximum size: " + size), std::string::npos)
            << normal;
        if (withManager_) {
            // What the window manager makes of it: neither maximised nor resized.
            std::string actions = Property(id, "_NET_WM_ALLOWED_ACTIONS");
            for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ",
                                       "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
                EXPECT_EQ(actions.find(action), std::string::npos) << actions;
            }
        }

        std::string aboutState, aboutOwner;
        QTimer::singleShot(0, [&] {
            QWidget* about = QApplication::activeModalWidget();
            if (about == nullptr) return;
            const std::string aboutId = IdOf(*about);
            WaitFor([&] {
                aboutState = Property(aboutId, "_NET_WM_STATE");
                return aboutState.find("_NET_WM_STATE_MODAL") != std::string::npos;
            });
            aboutOwner = Property(aboutId, "WM_TRANSIENT_FOR");
            qobject_cast<QDialog*>(about)->done(IDOK);
        });
        qobject_cast<QPushButton*>(dialog.GetDlgItem(IDC_ABOUT))->click();
        EXPECT_NE(aboutState.find("_NET_WM_STATE_MODAL"), std::string::npos) << aboutState;
        std::stringstream hex;
        hex << std::hex << static_cast<unsigned long>(dialog.winId());
        EXPECT_NE(aboutOwner.find("window id # 0x" + hex.str()), std::string::npos) << aboutOwner;
    }

    std::string xvfb_, xprop_, display_;
    Background server_;
    Background manager_;
    bool withManager_ = false;
    ScopedProgramFolder folder_;
    CForecastApp app_;
};

TEST_F(WindowManagerTest, TheMainWindowIsFixedWithACloseBoxOnlyAndTheAboutBoxModalToIt) {
    CMainDialog dialog;
    // As the program runs it: in its own modal loop.
    testing_support::RunModal(dialog, [&] { CheckHints(dialog); });
}

}  // namespace

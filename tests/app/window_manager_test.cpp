// What the window manager is told about the windows, which the offscreen platform cannot show:
// on an X server of the test's own (Xvfb), under openbox when it is installed, the hints are read
// back with xprop. Skipped when Xvfb or xprop is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/about_dialog.h"
#include "app/forecast_app.h"
#include "app/main_dialog.h"
#include "platform/framework/core/resources.h"
#include "platform/framework/help_window.h"
#include "platform/framework/message_box.h"
#include "resources/resource_ids.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_servers.h"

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
                                   "tcp", "-screen", "0", "1280x800x24"},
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
    // Waits with the event loop running, up to twenty seconds: the window manager answers late
    // on a machine that is busy with other work, and only a failure waits that long.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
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

// F1 as a user presses it, on a machine without a web browser or xdg-open: the program's own
// help window shows the help page beside the dialog, and its text names the dialog's fields.
TEST_F(WindowManagerTest, F1ShowsTheHelpPageWithoutAWebBrowser) {
    std::filesystem::copy_file(std::string(CIRROVAN_TEST_DATA) + "/../../docs/cirrovan.html",
                               folder_.dir().File("cirrovan.html"));
    testing_support::ScopedTempDir nothing;
    const std::string path = std::getenv("PATH");
    setenv("PATH", nothing.path().c_str(), 1);
    CMainDialog dialog;
    QString text;
    bool exposed = false, closed = false, apart = false;
    int scrolls = -1;
    std::string contents;
    testing_support::RunModal(dialog, [&] {
        QTest::keyClick(dialog.GetDlgItem(IDC_AREA_CODE), Qt::Key_F1);
        QPointer<CHelpWindow> help = app_.m_helpWindow;
        if (help == nullptr) return;
        // A loaded machine may take its time to map the window.
        exposed = QTest::qWaitForWindowExposed(help.data(), 15000);
        text = help->Browser()->toPlainText();
        // Beside the dialog, overlapping it nowhere, and every line of the page within its width.
        WaitFor([&] { return !help->frameGeometry().intersects(dialog.frameGeometry()); });
        apart = !help->frameGeometry().intersects(dialog.frameGeometry());
        QApplication::processEvents();
        scrolls = help->Browser()->horizontalScrollBar()->maximum();
        // Its contents list's links go to its sections inside the window.
        for (const char* section : {"sources", "daily", "messages"}) {
            emit help->Browser()->anchorClicked(QUrl(QString("#") + section));
            contents += help->Topic().toStdString() + " ";
        }
        QTest::keyClick(help->Browser(), Qt::Key_Escape);
        closed = WaitFor([&] { return help == nullptr || !help->isVisible(); });
    });
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(exposed);
    if (withManager_) {
        EXPECT_TRUE(apart) << "the help window covers the dialog";
    }
    EXPECT_EQ(scrolls, 0) << "the page is wider than its window";
    EXPECT_EQ(contents, "sources daily messages ");
    for (const char* field : {"Area code", "Forecast days", "Icon", "XML Template", "Download"}) {
        EXPECT_TRUE(text.contains(field)) << field;
    }
    EXPECT_TRUE(closed);
}

// The numbers of a CARDINAL list property ("name(CARDINAL) = 1, 2, 3, 4").
std::vector<long> Cardinals(const std::string& text) {
    std::vector<long> values;
    std::size_t at = text.find('=');
    if (at == std::string::npos) return values;
    std::stringstream numbers(text.substr(at + 1));
    for (std::string number; std::getline(numbers, number, ',');) {
        values.push_back(std::stol(number));
    }
    return values;
}

// A message box leaves room for its whole caption beside a window icon and the three buttons of
// a normal title bar, and tells the window manager it can be neither minimised nor maximised.
TEST_F(WindowManagerTest, AMessageBoxHasRoomForItsWholeCaption) {
    if (!withManager_) GTEST_SKIP() << "no window manager (openbox) to draw the title bar";
    CMainDialog dialog;
    testing_support::RunModal(dialog, [&] {
        const QString caption = "Missing information";
        std::vector<long> extents;
        std::vector<unsigned long> motif;
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            const std::string id = IdOf(*box);
            WaitFor([&] {
                extents = Cardinals(Property(id, "_NET_FRAME_EXTENTS"));
                return extents.size() == 4;
            });
            motif = MotifHints(*box);
            width = box->width();
            box->done(QMessageBox::Ok);
        });
        ShowMessageBox(&dialog, "Please enter file names", caption.toStdString(), MB_OK);
        ASSERT_EQ(extents.size(), 4u);  // left, right, top, bottom
        ASSERT_GE(motif.size(), 3u);
        EXPECT_EQ(motif[1] & (kMotifMinimize | kMotifMaximize), 0u);
        EXPECT_EQ(motif[2] & (kMotifDecorMinimize | kMotifDecorMaximize), 0u);
        // The title bar's buttons and icon are about as wide as it is high (the top extent).
        QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        title.setBold(true);
        const long captionWidth = QFontMetrics(title).horizontalAdvance(caption);
        EXPECT_GE(width + extents[0] + extents[1], captionWidth + 4 * extents[2])
            << "width " << width << ", frame " << extents[0] << "+" << extents[1] << ", title bar "
            << extents[2] << ", caption " << captionWidth;
    });
}

// Waits on another connection to the X server for the answer to a _NET_WM_PING sent to a window:
// the client sends the message back to the root window.
class Pinger {
  public:
    explicit Pinger(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~Pinger() {
        if (thread_.joinable()) thread_.join();
        xcb_disconnect(connection_);
    }
    Pinger(const Pinger&) = delete;
    Pinger& operator=(const Pinger&) = delete;

    bool ok() const { return xcb_connection_has_error(connection_) == 0; }

    // After `delay`, pings `window` and waits up to `patience` for the answer; then runs `after`.
    void PingLater(xcb_window_t window, std::chrono::milliseconds delay,
                   std::chrono::milliseconds patience, std::function<void()> after) {
        thread_ = std::thread([=, this] {
            std::this_thread::sleep_for(delay);
            xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
            // Qt sends its answer to the root window for those that select its structure.
            uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
            xcb_atom_t protocols = Atom("WM_PROTOCOLS"), ping = Atom("_NET_WM_PING");
            xcb_client_message_event_t message;
            std::memset(&message, 0, sizeof message);
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = XCB_CURRENT_TIME;
            message.data.data32[2] = window;
            xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(connection_);
            sent = true;
            auto deadline = std::chrono::steady_clock::now() + patience;
            while (std::chrono::steady_clock::now() < deadline && !answered) {
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                        auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                        if (reply->data.data32[0] == ping && reply->data.data32[2] == window) {
                            answered = true;
                        }
                    }
                    std::free(event);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            after();
        });
    }

    std::atomic<bool> sent{false};
    std::atomic<bool> answered{false};

  private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_;
    std::thread thread_;
};

// A slow service does not make a hung window: while the run waits for it, the window manager's
// ping is answered and the status line repaints with the waiting text; but no key or click
// reaches the dialog until the run has ended, and no second run begins.
TEST_F(WindowManagerTest, WhileTheServiceIsSlowThePingIsAnsweredButNoInputReachesTheDialog) {
    testing_support::RawServer stalled(testing_support::RawServer::WaitForClose);
    ASSERT_TRUE(stalled.ok());
    ASSERT_TRUE(testing_support::WriteBytes(
        folder_.SettingsPath(), "[Cirrovan]\r\nAreaCode=12345\r\nWeatherUrl=http://127.0.0.1:" +
                                    std::to_string(stalled.port()) + "/\r\n"));
    platform::HttpLimits limits;
    // Room for the ping and its answer well inside the run, on a busy machine too.
    limits.stallMs = 5000;
    limits.totalMs = 8000;
    app_.m_httpLimits = limits;
    Pinger pinger(display_);
    ASSERT_TRUE(pinger.ok());

    CMainDialog dialog;
    testing_support::RunModal(dialog, [&] {
        auto* status = qobject_cast<QLabel*>(dialog.GetDlgItem(IDC_STATUS));
        auto* area = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_AREA_CODE));
        auto* download = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDC_DOWNLOAD));
        testing_support::PaintRecorder paints(status);
        pinger.PingLater(
            static_cast<xcb_window_t>(dialog.winId()), std::chrono::milliseconds(500),
            std::chrono::milliseconds(3500), [status, area, download] {
                // From outside, while the run goes on: a repaint, a key, a click.
                QMetaObject::invokeMethod(status, "update", Qt::QueuedConnection);
                QCoreApplication::postEvent(
                    area, new QKeyEvent(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9"));
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QCoreApplication::postEvent(
                        download, new QMouseEvent(type, QPointF(5, 5), QPointF(5, 5),
                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                }
            });
        download->click();
        EXPECT_TRUE(pinger.sent);
        EXPECT_TRUE(pinger.answered);
        std::size_t waiting = std::count(paints.painted.begin(), paints.painted.end(),
                                         std::string("Download in progress, please wait ..."));
        EXPECT_GE(waiting, 2u);  // before the run, and again while it waits
        EXPECT_EQ(area->text().toStdString(), "12345");
        EXPECT_EQ(status->text().toStdString(), "Download failed: InternetOpenUrl Error: 1c");
        QTest::qWait(100);  // anything queued would be delivered now
        EXPECT_EQ(area->text().toStdString(), "12345");
        EXPECT_EQ(stalled.requests().size(), 1u);
    });
}

}  // namespace

// The help window shows the page it is given and nothing else: no file that the page names is
// read, whatever it is (an image, a FIFO that would hang the window, a device without end).
#include "platform/framework/help_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/gui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedTempDir;

// Notes every opening of the files it watches, by anyone (inotify's IN_OPEN).
class OpenWatch {
  public:
    OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool Watch(const std::string& path) {
        return inotify_add_watch(fd_, path.c_str(), IN_OPEN) >= 0;
    }
    // How many openings there were since the last call.
    int Opened() {
        int count = 0;
        alignas(struct inotify_event) char events[4096];
        for (ssize_t n; (n = read(fd_, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + n;) {
                auto* event = reinterpret_cast<struct inotify_event*>(at);
                if (event->mask & IN_OPEN) ++count;
                at += sizeof(struct inotify_event) + event->len;
            }
        }
        return count;
    }

  private:
    int fd_;
};

TEST(HelpWindow, ReadsNoFileThatThePageNames) {
#if !defined(__SANITIZE_ADDRESS__)
    // Should /dev/zero be read after all, this test alone runs out of memory, not the machine.
    struct rlimit most = {4ull << 30, 4ull << 30};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &most), 0);
#endif
    testing_support::EnsureQApplication();
    ScopedTempDir dir;
    const std::string picture = dir.File("picture.png");
    const std::string pipe = dir.File("pipe");
    const std::string style = dir.File("style.css");
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    ASSERT_TRUE(testing_support::WriteBytes(style, "body { color: red; }"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    OpenWatch watch;
    for (const std::string& file : {picture, pipe, style}) ASSERT_TRUE(watch.Watch(file));
    // Should the window open the FIFO, this writer lets its open and read end rather than hang.
    std::thread writer([&pipe] {
        int fd = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) close(fd);
    });
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());  // where relative names would be read from

    const QString folder = QString::fromStdString(dir.path());
    const QString page =
        "<html><head><link rel=\"stylesheet\" href=\"style.css\">"
        "<link rel=\"stylesheet\" href=\"" +
        folder +
        "/style.css\"></head>"
        "<body background=\"pipe\"><h2 id=\"top\">Help</h2>"
        "<p><img src=\"picture.png\"> <img src=\"" +
        folder +
        "/picture.png\" width=\"20\">"
        " <img src=\"file://" +
        folder + "/picture.png\"> <img src=\"" + folder +
        "/pipe\">"
        " <img src=\"/dev/zero\"> <img src=\"pipe\"></p>"
        "<table background=\"/dev/zero\"><tr><td background=\"picture.png\">cell</td></tr>"
        "</table></body></html>";
    {
        CHelpWindow help(nullptr, "Help");
        help.ShowPage(page, "top");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&help));
        QApplication::processEvents();
        help.grab();  // painted, images and backgrounds included
        EXPECT_TRUE(help.Browser()->toPlainText().contains("cell"));
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(watch.Opened(), 0);

    // The writer is let go, by a reader of the test's own.
    int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (reader >= 0) close(reader);
}

}  // namespace

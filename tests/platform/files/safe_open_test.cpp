#include "platform/files/safe_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::FileProblem;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

struct OpenCase {
    const char* name;
    const char* path;
    FileProblem problem;
    const char* text;
};

TEST(OpenRegularFile, OnlyARegularFileWithinItsBoundOpensAndNothingBlocks) {
    ScopedTempDir dir;
    WriteBytes(dir.File("small.ini"), "[Cirrovan]\r\n");
    WriteBytes(dir.File("large.ini"), std::string(101, 'x'));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
    std::filesystem::create_symlink("small.ini", dir.File("link"));
    std::filesystem::create_symlink("gone.ini", dir.File("dangling"));
    const OpenCase cases[] = {
        {"a file", "small.ini", FileProblem::kNone, "No error"},
        {"a link to one", "link", FileProblem::kNone, "No error"},
        {"nothing", "missing.ini", FileProblem::kMissing, "No such file or directory"},
        {"a link to nothing", "dangling", FileProblem::kDanglingLink,
         "A link to a file that does not exist"},
        {"a FIFO that nobody writes", "fifo", FileProblem::kNotRegular, "Not a regular file"},
        {"a link to an endless device", "zero", FileProblem::kNotRegular, "Not a regular file"},
        {"a folder", "folder", FileProblem::kNotRegular, "Not a regular file"},
        {"a file past the bound", "large.ini", FileProblem::kTooLarge, "Larger than 100 bytes"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FileError error;
        int fd = platform::OpenRegularFile(dir.File(c.path).c_str(), 100, &error);
        EXPECT_EQ(fd >= 0, c.problem == FileProblem::kNone);
        EXPECT_EQ(error.problem, c.problem);
        EXPECT_EQ(platform::FileErrorText(error), c.text);
        if (fd >= 0) close(fd);
    }
}

// What the kernel's own open says of a path, as a FileProblem: a folder or a FIFO, which it
// opens, is no regular file.
platform::FileError KernelOpen(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {FileProblem::kSystem, errno, 0};
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return {regular ? FileProblem::kNone : FileProblem::kNotRegular, 0, 0};
}

// The walk names by names as the kernel does: only links count toward its limit of 40, a
// trailing "/" asks for a folder, and a link of /proc to a pipe is followed to the pipe.
TEST(OpenRegularFile, TheWalkAgreesWithTheKernel) {
    ScopedTempDir dir;
    WriteBytes(dir.File("icon.txt"), "sun");
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_symlink("icon.txt", dir.File("link"));
    std::filesystem::create_symlink("icon.txt/", dir.File("slashed"));
    // link1 -> link2 -> ... -> link40 -> icon.txt, and link0 one more in front.
    for (int i = 0; i <= 40; ++i) {
        std::filesystem::create_symlink(i == 40 ? "icon.txt" : "link" + std::to_string(i + 1),
                                        dir.File("link" + std::to_string(i)));
    }
    std::string manyNames;  // 161 names and no link
    for (int i = 0; i < 80; ++i) manyNames += "sub/../";
    manyNames += "icon.txt";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string pipeEnd = std::to_string(pipeEnds[0]);

    const struct {
        const char* name;
        std::string path;
        FileProblem problem;
        const char* text;
    } cases[] = {
        {"161 names", dir.File(manyNames), FileProblem::kNone, "No error"},
        {"40 links", dir.File("link1"), FileProblem::kNone, "No error"},
        {"41 links", dir.File("link0"), FileProblem::kSystem, "Too many levels of symbolic links"},
        {"a file with a slash", dir.File("icon.txt/"), FileProblem::kSystem, "Not a directory"},
        {"a file with /.", dir.File("icon.txt/."), FileProblem::kSystem, "Not a directory"},
        {"a file with //./", dir.File("icon.txt//./"), FileProblem::kSystem, "Not a directory"},
        {"a link to a file, with a slash", dir.File("link/"), FileProblem::kSystem,
         "Not a directory"},
        {"a link with a slash in it", dir.File("slashed"), FileProblem::kSystem, "Not a directory"},
        {"a folder with a slash", dir.File("sub/"), FileProblem::kNotRegular, "Not a regular file"},
        {"a file past a folder's ..", dir.File("sub/../icon.txt"), FileProblem::kNone, "No error"},
        {"a pipe in /proc", "/proc/self/fd/" + pipeEnd, FileProblem::kNotRegular,
         "Not a regular file"},
        {"a pipe through /dev/fd", "/dev/fd/" + pipeEnd, FileProblem::kNotRegular,
         "Not a regular file"},
        {"/proc/self/mounts", "/proc/self/mounts", FileProblem::kNone, "No error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FileError kernel = KernelOpen(c.path);
        EXPECT_EQ(kernel.problem, c.problem) << platform::FileErrorText(kernel);
        platform::FileError error;
        int fd = platform::OpenRegularFile(c.path.c_str(), -1, &error);
        EXPECT_EQ(fd >= 0, c.problem == FileProblem::kNone);
        EXPECT_EQ(error.problem, c.problem);
        EXPECT_EQ(platform::FileErrorText(error), c.text);
        if (fd >= 0) close(fd);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    // A folder is opened as the kernel opens it, whatever the slashes and dots after it.
    platform::FileError error;
    for (const char* folder : {"sub", "sub/", "sub/.", "sub//./"}) {
        int fd = platform::OpenFolder(dir.File(folder), &error);
        EXPECT_GE(fd, 0) << folder;
        if (fd >= 0) close(fd);
    }
    EXPECT_EQ(platform::OpenFolder(dir.File("icon.txt/."), &error), -1);
    EXPECT_EQ(platform::FileErrorText(error), "Not a directory");
}

TEST(OpenRegularFile, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's link";
    ScopedTempDir dir;
    std::string shared = testing_support::MakeSharedFolder(dir, "shared");
    ASSERT_FALSE(shared.empty());
    WriteBytes(dir.File("secret"), "root's secret");
    chmod(dir.File("secret").c_str(), 0600);
    ASSERT_EQ(testing_support::RunAsAnotherUser(
                  [&] { return symlink("../secret", (shared + "/icon.txt").c_str()); }),
              0);
    platform::FileError error;
    EXPECT_EQ(platform::OpenRegularFile((shared + "/icon.txt").c_str(), -1, &error), -1);
    EXPECT_EQ(error.problem, FileProblem::kForeignLink);
    EXPECT_EQ(platform::FileErrorText(error),
              "A link that another user made in a folder that anyone may write");
}

// Root making a memo in a folder of another user's: the kernel follows that user's links there,
// and so root would read or write wherever they point. Only the caller's links and root's are
// followed, at the file's own name and at a folder on the way; another user follows root's.
TEST(OpenRegularFile, AnotherUsersLinkInAFolderOfTheirsIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's link";
    ScopedTempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    std::string theirs = dir.File("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0755), 0);
    ASSERT_EQ(chown(theirs.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    ASSERT_EQ(mkdir(dir.File("root").c_str(), 0755), 0);
    WriteBytes(dir.File("root/secret"), "root's secret");
    ASSERT_EQ(symlink("secret", dir.File("root/own").c_str()), 0);
    ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                  return symlink("../root/secret", (theirs + "/icon.txt").c_str()) == 0 &&
                                 symlink("../root", (theirs + "/up").c_str()) == 0
                             ? 0
                             : 1;
              }),
              0);
    for (const char* name : {"/icon.txt", "/up/secret"}) {
        SCOPED_TRACE(name);
        platform::FileError error;
        EXPECT_EQ(platform::OpenRegularFile((theirs + name).c_str(), -1, &error), -1);
        EXPECT_EQ(error.problem, FileProblem::kOthersLink);
        EXPECT_EQ(platform::FileErrorText(error),
                  "A link that another user (nobody) made, which this program does not follow");
        std::string target;
        EXPECT_FALSE(platform::FollowLinks(theirs + name, &target, true, &error));
        EXPECT_EQ(error.problem, FileProblem::kOthersLink);
    }
    EXPECT_EQ(testing_support::RunAsAnotherUser([&] {
                  platform::FileError error;
                  int fd = platform::OpenRegularFile((theirs + "/icon.txt").c_str(), -1, &error);
                  if (fd >= 0) close(fd);
                  int rootsLink =
                      platform::OpenRegularFile(dir.File("root/own").c_str(), -1, &error);
                  if (rootsLink >= 0) close(rootsLink);
                  return fd >= 0 && rootsLink >= 0 ? 0 : 1;
              }),
              0);
}

// Where the kernel lets anyone link to any file (fs.protected_hardlinks=0), a hard link in /tmp
// to root's own unreadable file would carry it into root's output: refused there for root, and
// for anyone else a file that is not theirs.
TEST(OpenRegularFile, AHardLinkInASharedFolderIsRefusedUnlessItIsTheCallersOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to link a file that is not the linker's";
    ScopedTempDir dir;
    std::string shared = testing_support::MakeSharedFolder(dir, "shared");
    ASSERT_FALSE(shared.empty());
    WriteBytes(dir.File("secret"), "root's secret");
    chmod(dir.File("secret").c_str(), 0600);
    ASSERT_EQ(link(dir.File("secret").c_str(), (shared + "/icon.txt").c_str()), 0);
    platform::FileError error;
    EXPECT_EQ(platform::OpenRegularFile((shared + "/icon.txt").c_str(), -1, &error), -1);
    EXPECT_EQ(error.problem, FileProblem::kHardLink);
    // Outside a shared folder the same file opens under both names.
    int fd = platform::OpenRegularFile(dir.File("secret").c_str(), -1, &error);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);

    // Another user meets root's file there: refused as well.
    ASSERT_EQ(chmod(dir.File("secret").c_str(), 0644), 0);
    EXPECT_EQ(testing_support::RunAsAnotherUser([&] {
                  platform::FileError theirs;
                  int opened =
                      platform::OpenRegularFile((shared + "/icon.txt").c_str(), -1, &theirs);
                  if (opened >= 0) close(opened);
                  return opened < 0 && theirs.problem == FileProblem::kHardLink ? 0 : 1;
              }),
              0);
}

// Another user swaps a folder on the way for a link of theirs to root's folder, again and again,
// while root opens a file through it: what was checked is what is opened, so root reads either
// the user's own file or nothing, never its own secret.
TEST(OpenRegularFile, AFolderSwappedForALinkOnTheWayIsNeverGoneThrough) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's link";
    ScopedTempDir dir;
    std::string shared = testing_support::MakeSharedFolder(dir, "shared");
    ASSERT_FALSE(shared.empty());
    ASSERT_EQ(mkdir(dir.File("secret").c_str(), 0700), 0);
    WriteBytes(dir.File("secret/icon.txt"), "root's secret");
    chmod(dir.File("secret/icon.txt").c_str(), 0600);
    ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                  return mkdir((shared + "/sub").c_str(), 0755) == 0 &&
                                 WriteBytes(shared + "/sub/icon.txt", "theirs") &&
                                 symlink(dir.File("secret").c_str(), (shared + "/swap").c_str()) ==
                                     0
                             ? 0
                             : 1;
              }),
              0);
    pid_t swapper =
        testing_support::StartSwappingAsAnotherUser(shared + "/sub", shared + "/swap", 1500);
    ASSERT_GE(swapper, 0);
    int read = 0, leaked = 0;
    int status = 0;
    while (waitpid(swapper, &status, WNOHANG) == 0) {
        platform::FileError error;
        int fd = platform::OpenRegularFile((shared + "/sub/icon.txt").c_str(), -1, &error);
        if (fd < 0) {
            EXPECT_TRUE(error.problem == FileProblem::kForeignLink ||
                        error.problem == FileProblem::kMissing)
                << platform::FileErrorText(error);
            continue;
        }
        char text[64] = {};
        ssize_t n = ::read(fd, text, sizeof text - 1);
        close(fd);
        ++read;
        if (n > 0 && std::string(text, static_cast<std::size_t>(n)) == "root's secret") ++leaked;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(read, 0);
    EXPECT_EQ(leaked, 0);
}

}  // namespace

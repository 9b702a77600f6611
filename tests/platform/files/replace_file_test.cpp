#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/textfile.h"
#include "platform/winapi/profile.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

bool Replace(const std::string& path, const std::string& bytes) {
    return platform::ReplaceFileContents(path.c_str(), bytes.data(), bytes.size());
}

int FilesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(ReplaceFileContents, CreatesAndReplacesLeavingNoTemporaryFile) {
    ScopedTempDir dir;
    std::string path = dir.File("out.xml");
    ASSERT_TRUE(Replace(path, "first, and longer"));
    ASSERT_TRUE(Replace(path, "second"));
    EXPECT_EQ(ReadBytes(path), "second");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

// An update that changes nothing writes nothing: the file is the same file, and no run's sync
// is spent on it; one that changes it replaces it.
TEST(UpdateFileContents, AChangeThatLeavesTheTextAsItWasWritesNothing) {
    ScopedTempDir dir;
    std::string path = dir.File("Cirrovan.ini");
    ASSERT_TRUE(WriteBytes(path, "[Cirrovan]\r\nDays=3\r\n"));
    auto inode = [&] {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode();
    platform::FileError error;
    auto same = [](std::string*, platform::FileError*) { return true; };
    ASSERT_TRUE(platform::UpdateFileContents(path.c_str(), 1 << 20, same, {}, &error));
    EXPECT_EQ(inode(), before);
    auto longer = [](std::string* bytes, platform::FileError*) {
        *bytes += "AreaCode=12345\r\n";
        return true;
    };
    ASSERT_TRUE(platform::UpdateFileContents(path.c_str(), 1 << 20, longer, {}, &error));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(ReadBytes(path), "[Cirrovan]\r\nDays=3\r\nAreaCode=12345\r\n");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(ReplaceFileContents, NewFilesFollowTheUmaskAndOldOnesKeepTheirMode) {
    ScopedTempDir dir;
    std::string path = dir.File("out.xml");
    mode_t old = umask(022);
    ASSERT_TRUE(Replace(path, "x"));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    chmod(path.c_str(), 0600);
    ASSERT_TRUE(Replace(path, "y"));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The old file's mode is kept as it was set, whatever the umask of the run that replaces it: a
// memo the user made writable for the group stays so, one kept from the others stays kept.
TEST(ReplaceFileContents, AnOldFilesModeWinsOverTheUmask) {
    const struct {
        mode_t mode;
        mode_t umask;
    } cases[] = {{0664, 022}, {0666, 077}, {0640, 077}, {0604, 002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScopedTempDir dir;
        std::string path = dir.File("out.xml");
        ASSERT_TRUE(WriteBytes(path, "old"));
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        mode_t old = umask(c.umask);
        bool replaced = Replace(path, "new");
        umask(old);
        ASSERT_TRUE(replaced);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
        EXPECT_EQ(ReadBytes(path), "new");
    }
}

TEST(ReplaceFileContents, ALinkKeepsPointingAtItsReplacedTarget) {
    ScopedTempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/target.xml"), "old");
    std::filesystem::create_symlink("real/target.xml", dir.File("link.xml"));
    ASSERT_TRUE(Replace(dir.File("link.xml"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xml")));
    EXPECT_EQ(ReadBytes(dir.File("real/target.xml")), "new");
}

TEST(ReplaceFileContents, OtherFilesAreWrittenInPlace) {
    EXPECT_TRUE(Replace("/dev/null", "discarded"));
    EXPECT_FALSE(Replace("/dev/full", "no room"));

    // A pipe that nobody reads would block the writer for ever.
    ScopedTempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    platform::FileError error;
    EXPECT_FALSE(platform::ReplaceFileContents(dir.File("pipe").c_str(), "x", 1, &error));
    EXPECT_EQ(error.problem, platform::FileProblem::kSystem);
    EXPECT_EQ(error.error, ENXIO);
}

TEST(ReplaceFileContents, FailuresLeaveTheOldFileWhole) {
    ScopedTempDir dir;
    EXPECT_FALSE(Replace(dir.path(), "a folder"));
    EXPECT_FALSE(Replace(dir.File("missing/out.xml"), "no folder"));

    // A file-size limit makes the write run out of room half-way, like a full disk.
    std::string path = dir.File("out.xml");
    WriteBytes(path, "the previous output");
    EXPECT_EQ(testing_support::RunWithFileSizeLimit(
                  4096, [&] { return Replace(path, std::string(100000, 'x')) ? 0 : 3; }),
              3);
    EXPECT_EQ(ReadBytes(path), "the previous output");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(ReplaceFileContents, AKilledWriteLeavesNoTemporaryFile) {
    ScopedTempDir dir;
    std::string path = dir.File("out.xml");
    WriteBytes(path, "the previous output");
    // The write that passes the limit kills the process between the temporary file and the
    // rename, as a power cut or a kill -9 would.
    EXPECT_EQ(testing_support::RunWithFileSizeLimit(
                  4096, [&] { return Replace(path, std::string(100000, 'x')) ? 0 : 3; }, true),
              -1);
    EXPECT_EQ(ReadBytes(path), "the previous output");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

struct PermissionCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    bool replaced;
};

// Run as another user when the tests run as root, whom no permission stops.
TEST(ReplaceFileContents, WhatTheCallerMayWriteDecides) {
    const PermissionCase cases[] = {
        {"a read-only file in a writable folder is refused", 0755, 0444, false},
        {"a read-only file in a read-only folder is refused", 0555, 0444, false},
        {"a writable file in a read-only folder is written in place", 0555, 0644, true},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        std::string path = dir.File("Cirrovan.ini");
        WriteBytes(path, "kept");
        chmod(path.c_str(), c.fileMode);
        chmod(dir.path().c_str(), c.folderMode);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir.path().c_str(), testing_support::kNobody, 0), 0);
            ASSERT_EQ(chown(path.c_str(), testing_support::kNobody, 0), 0);
        }
        EXPECT_EQ(testing_support::RunAsAnotherUser([&] {
                      errno = 0;
                      bool ok = Replace(path, "new");
                      return ok ? 0 : errno == EACCES ? 1 : 2;
                  }),
                  c.replaced ? 0 : 1);
        EXPECT_EQ(ReadBytes(path), c.replaced ? "new" : "kept");
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(FilesIn(dir.path()), 1);
    }
}

// A full disk while a writable file in a folder that takes no new file is written in place: the
// file stays old, whole, whether the room runs out at once or half-way.
TEST(ReplaceFileContents, AFullDiskDuringAWriteInPlaceLeavesTheOldFileWhole) {
    ScopedTempDir dir;
    std::string path = dir.File("Cirrovan.ini");
    const std::string before = "[Cirrovan]\r\nDays=5\r\n" + std::string(4000, ';') + "\r\n";
    WriteBytes(path, before);
    chmod(dir.path().c_str(), 0555);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), testing_support::kNobody, 0), 0);
        ASSERT_EQ(chown(path.c_str(), testing_support::kNobody, 0), 0);
    }
    // Run as another user when the tests run as root, whom no folder's permission stops.
    for (long limit : {4096L, 4200L}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(testing_support::RunAsAnotherUser([&] {
                      return testing_support::RunWithFileSizeLimit(limit, [&] {
                          return Replace(path, before + std::string(1000, 'x')) ? 0 : 3;
                      });
                  }),
                  3);
        EXPECT_EQ(ReadBytes(path), before);
    }
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

struct PlantedCase {
    const char* name;
    const char* path;
    platform::FileProblem problem;  // kNone: replaced
    const char* untouched;          // a file that must keep its contents, if any
    unsigned ownerAfter;
};

// Root runs the program in a folder that anyone may write (/tmp), where another user has been
// before: the kernel's protection of such folders, whether switched on or not, is ours too.
TEST(ReplaceFileContents, WhatAnotherUserPlantedInASharedFolder) {
    using platform::FileProblem;
    using testing_support::kNobody;
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's files";
    ScopedTempDir dir;
    std::string shared = testing_support::MakeSharedFolder(dir, "shared");  // /tmp, root's
    std::string theirs = testing_support::MakeSharedFolder(dir, "theirs");  // the same, nobody's
    ASSERT_FALSE(shared.empty() || theirs.empty());
    ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
    WriteBytes(dir.File("secret"), "root's secret");
    chmod(dir.File("secret").c_str(), 0600);
    WriteBytes(dir.File("root-target"), "root's");
    WriteBytes(dir.File("private.xml"), "nobody's, outside the shared folders");
    ASSERT_EQ(chown(dir.File("private.xml").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(symlink("../root-target", (shared + "/mine").c_str()), 0);
    ASSERT_EQ(symlink("../made-by-root", (shared + "/mine-to-nothing").c_str()), 0);
    ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                  umask(0);
                  bool ok = symlink("../secret", (shared + "/to-secret").c_str()) == 0 &&
                            symlink("../made", (shared + "/to-nothing").c_str()) == 0 &&
                            symlink("../secret", (theirs + "/to-secret").c_str()) == 0 &&
                            symlink("..", (shared + "/up").c_str()) == 0 &&
                            WriteBytes(shared + "/planted.xml", "planted") &&
                            chmod((shared + "/planted.xml").c_str(), 0666) == 0 &&
                            WriteBytes(theirs + "/own.xml", "the folder owner's");
                  return ok ? 0 : 1;
              }),
              0);

    const PlantedCase cases[] = {
        {"another user's link is not followed", "shared/to-secret", FileProblem::kForeignLink,
         "secret", 0},
        {"nor one to nothing, which would create its target", "shared/to-nothing",
         FileProblem::kForeignLink, nullptr, 0},
        {"a link to nothing is refused there even when it is ours", "shared/mine-to-nothing",
         FileProblem::kDanglingLink, nullptr, 0},
        {"nor is one to a folder on the way", "shared/up/root-target", FileProblem::kForeignLink,
         "root-target", 0},
        {"another user's file is not written", "shared/planted.xml", FileProblem::kForeignFile,
         "shared/planted.xml", 0},
        {"our own link is followed", "shared/mine", FileProblem::kNone, nullptr, 0},
        {"not one of the folder's owner either: root would write where that user chose",
         "theirs/to-secret", FileProblem::kOthersLink, "secret", 0},
        {"the folder owner's file is replaced, and stays root's", "theirs/own.xml",
         FileProblem::kNone, nullptr, 0},
        {"outside shared folders a file goes back to its owner", "private.xml", FileProblem::kNone,
         nullptr, kNobody},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = c.untouched ? ReadBytes(dir.File(c.untouched)) : "";
        platform::FileError error;
        std::string path = dir.File(c.path);
        bool ok = platform::ReplaceFileContents(path.c_str(), "root's output", 13, &error);
        EXPECT_EQ(ok, c.problem == FileProblem::kNone);
        EXPECT_EQ(error.problem, c.problem);
        if (c.untouched) {
            EXPECT_EQ(ReadBytes(dir.File(c.untouched)), before);
        }
        if (ok) {
            EXPECT_EQ(ReadBytes(path), "root's output");
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, c.ownerAfter);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("made")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("made-by-root")));
    EXPECT_TRUE(std::filesystem::is_symlink(shared + "/mine"));
}

// Another user swaps a folder on the way for a link of theirs to root's own folder, again and
// again, while root writes a file through it: the write goes where the walk went, so nothing
// ever lands in root's folder.
TEST(ReplaceFileContents, AFolderSwappedForALinkOnTheWayTakesNoWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's link";
    ScopedTempDir dir;
    std::string shared = testing_support::MakeSharedFolder(dir, "shared");
    ASSERT_FALSE(shared.empty());
    ASSERT_EQ(mkdir(dir.File("root-only").c_str(), 0700), 0);
    ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                  return mkdir((shared + "/sub").c_str(), 0777) == 0 &&
                                 symlink(dir.File("root-only").c_str(),
                                         (shared + "/swap").c_str()) == 0
                             ? 0
                             : 1;
              }),
              0);
    pid_t swapper =
        testing_support::StartSwappingAsAnotherUser(shared + "/sub", shared + "/swap", 1500);
    ASSERT_GE(swapper, 0);
    int written = 0;
    int status = 0;
    while (waitpid(swapper, &status, WNOHANG) == 0) {
        platform::FileError error;
        if (platform::ReplaceFileContents((shared + "/sub/out.xml").c_str(), "x", 1, &error)) {
            ++written;
        }
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(written, 0);
    EXPECT_EQ(FilesIn(dir.File("root-only")), 0);
}

// A folder that takes no new file from the other user who runs the writes (nobody, when the
// tests run as root), around a file of theirs that they may write: the file is written in place.
class InPlaceFolder {
  public:
    InPlaceFolder(const std::string& name, const std::string& contents) : path_(dir_.File(name)) {
        WriteBytes(path_, contents);
        if (geteuid() == 0) {
            ok_ = chown(dir_.path().c_str(), testing_support::kNobody, 0) == 0 &&
                  chown(path_.c_str(), testing_support::kNobody, 0) == 0;
        }
        ok_ = ok_ && chmod(dir_.path().c_str(), 0555) == 0;
    }
    ~InPlaceFolder() { chmod(dir_.path().c_str(), 0755); }
    bool ok() const { return ok_; }
    const std::string& file() const { return path_; }
    int files() const { return FilesIn(dir_.path()); }

  private:
    ScopedTempDir dir_;
    std::string path_;
    bool ok_ = true;
};

// Runs at once that write one file in place, as the daily timer's run and the window's Download
// may: each round leaves one of their texts, whole, and every run says it wrote.
TEST(ReplaceFileContents, RunsWritingOneFileInPlaceAtOnceLeaveOneWholeText) {
    InPlaceFolder folder("Cirrovan.ini", "[Cirrovan]\r\nDays=10\r\n");
    ASSERT_TRUE(folder.ok());
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) {
        texts.push_back("[Cirrovan]\r\n; " + std::string(static_cast<std::size_t>(i) * 700, 'x') +
                        "\r\nDays=" + std::to_string(i + 1) + "\r\n");
    }
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<int> writers;
        for (const std::string& text : texts) {
            writers.push_back(testing_support::StartAsAnotherUser([&] {
                close(go[1]);
                char none;
                (void)!read(go[0], &none, 1);  // until every writer is there
                return Replace(folder.file(), text) ? 0 : 1;
            }));
        }
        close(go[0]);
        close(go[1]);
        for (int writer : writers) EXPECT_EQ(testing_support::WaitForExit(writer), 0);
        std::string after = ReadBytes(folder.file());
        bool whole = std::find(texts.begin(), texts.end(), after) != texts.end();
        ASSERT_TRUE(whole) << after.size() << " bytes, ending in "
                           << after.substr(after.size() - std::min<std::size_t>(after.size(), 40));
    }
    EXPECT_EQ(folder.files(), 1);
}

// Another run's write in place holds the file; the wait for it is bounded, and a write that
// cannot have the file in time fails, leaving it as that run leaves it.
TEST(ReplaceFileContents, AWriteInPlaceThatCannotHaveTheFileFails) {
    InPlaceFolder folder("weather.xml", "kept");
    ASSERT_TRUE(folder.ok());
    auto write = [&] {
        return testing_support::RunAsAnotherUser([&] {
            platform::FileError error;
            bool ok = platform::ReplaceFileContents(folder.file().c_str(), "new", 3,
                                                    {std::chrono::milliseconds(50), {}}, &error);
            return ok ? 0 : error.problem == platform::FileProblem::kLocked ? 1 : 2;
        });
    };
    int holder = testing_support::OpenLocked(folder.file());
    ASSERT_GE(holder, 0);
    EXPECT_EQ(write(), 1);
    EXPECT_EQ(ReadBytes(folder.file()), "kept");
    close(holder);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(ReadBytes(folder.file()), "new");
}

struct KilledCase {
    const char* name;
    long call;  // the system call at which the run is killed
    std::string written;
    bool old;  // whether the old text is left; else the new one, maybe with blank lines after it
};

// A run killed at each step of a write in place: the file reads as the old text or as the new
// one at every step, never as a mixture of both nor with NUL bytes.
TEST(ReplaceFileContents, AWriteInPlaceKilledAtAnyStepLeavesOldOrNew) {
    const std::string before =
        "[Cirrovan]\r\nIcon=icon.txt\r\nAreaCode=12345\r\nDays=7\r\n; the user's note\r\n";
    const KilledCase cases[] = {
        {"before a longer text is written, its room reserved", SYS_write,
         before + "; " + std::string(200, 'x') + "\r\n", true},
        {"after a shorter text is written, before the file is cut to it", SYS_ftruncate,
         "[Cirrovan]\r\nDays=3\r\n", false},
    };
    for (const KilledCase& c : cases) {
        SCOPED_TRACE(c.name);
        InPlaceFolder folder("Cirrovan.ini", before);
        ASSERT_TRUE(folder.ok());
        EXPECT_EQ(testing_support::RunAsAnotherUser([&] {
                      if (!testing_support::KillAtSystemCall({c.call})) return 2;
                      return Replace(folder.file(), c.written) ? 0 : 1;
                  }),
                  -1);
        std::string after = ReadBytes(folder.file());
        if (c.old) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after.substr(0, c.written.size()), c.written);
        EXPECT_EQ(after.find_first_not_of("\r\n", c.written.size()), std::string::npos) << after;
        const char* path = folder.file().c_str();
        EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "Days", 0, path), 3);
        EXPECT_EQ(platform::GetPrivateProfileInt("Cirrovan", "AreaCode", 0, path), 0);
    }
}

// Replaces the file at `path` with "the new output" in a child process stopped at the first of
// the system calls `calls`; returns its exit code (-1 when it was stopped so).
int ReplaceStoppedAt(const std::string& path, std::initializer_list<long> calls) {
    pid_t child = fork();
    if (child == 0) {
        if (!testing_support::KillAtSystemCall(calls)) _exit(2);
        _exit(Replace(path, "the new output") ? 0 : 1);
    }
    return testing_support::WaitForExit(child);
}

// The new file is on the disk before it takes the old one's name: a run killed at that sync (the
// system's crash, as far as the file is concerned) leaves the old text whole, and nothing beside.
TEST(ReplaceFileContents, AKillAtTheNewFilesSyncLeavesTheOldText) {
    ScopedTempDir dir;
    std::string path = dir.File("weather.xml");
    WriteBytes(path, "the previous output");
    EXPECT_EQ(ReplaceStoppedAt(path, {SYS_fsync, SYS_fdatasync}), -1);
    EXPECT_EQ(ReadBytes(path), "the previous output");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

// A run killed after the new file took its name beside the old one, before the rename: the old
// file is whole, and beside it stands the new one, whole, under the name the README gives.
TEST(ReplaceFileContents, AKillBeforeTheRenameLeavesTheNewFileBeside) {
    ScopedTempDir dir;
    std::string path = dir.File("weather.xml");
    WriteBytes(path, "the previous output");
    int stopped = ReplaceStoppedAt(path, {
#ifdef SYS_rename
                                             SYS_rename,
#endif
                                             SYS_renameat, SYS_renameat2});
    EXPECT_EQ(stopped, -1);
    EXPECT_EQ(ReadBytes(path), "the previous output");
    ASSERT_EQ(FilesIn(dir.path()), 2);
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename();
        if (name == "weather.xml") continue;
        EXPECT_EQ(name.size(), std::string(".weather.xml.").size() + 6) << name;
        EXPECT_EQ(name.rfind(".weather.xml.", 0), 0u) << name;
        EXPECT_EQ(ReadBytes(entry.path()), "the new output");
    }
}

// Saves at once, as the daily timer's and the window's, each read the file, change their own key
// and write it back: whether the file is replaced beside or written in place, every save's change
// is in the file afterwards, each key once, never a mix of two texts nor one lost.
TEST(ReplaceFileContents, SavesAtOnceKeepEveryOnesChange) {
    const std::string before = "[Cirrovan]\r\n; the user's own line\r\nDays=10\r\n";
    constexpr int kWriters = 8;
    constexpr int kRounds = 6;
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced beside");
        ScopedTempDir dir;
        std::unique_ptr<InPlaceFolder> folder;
        std::string path = dir.File("Cirrovan.ini");
        if (inPlace) {
            folder = std::make_unique<InPlaceFolder>("Cirrovan.ini", before);
            ASSERT_TRUE(folder->ok());
            path = folder->file();
        } else {
            ASSERT_TRUE(WriteBytes(path, before));
            if (geteuid() == 0) {  // the writers are nobody: the folder and the file are theirs
                ASSERT_EQ(chown(dir.path().c_str(), testing_support::kNobody, 0), 0);
                ASSERT_EQ(chown(path.c_str(), testing_support::kNobody, 0), 0);
            }
        }
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<int> writers;
        for (int i = 0; i < kWriters; ++i) {
            writers.push_back(testing_support::StartAsAnotherUser([&, i] {
                close(go[1]);
                char none;
                (void)!read(go[0], &none, 1);  // until every writer is there
                const std::string key = "Writer" + std::to_string(i);
                for (int round = 1; round <= kRounds; ++round) {
                    // Each value of its own length, so that a shorter text follows a longer one.
                    const std::string value(static_cast<std::size_t>(round * 7 + i), 'v');
                    if (!platform::WritePrivateProfileString("Cirrovan", key.c_str(), value.c_str(),
                                                             path.c_str())) {
                        return 1;
                    }
                }
                return 0;
            }));
        }
        close(go[0]);
        close(go[1]);
        for (int writer : writers) EXPECT_EQ(testing_support::WaitForExit(writer), 0);
        std::string after = ReadBytes(path);
        EXPECT_EQ(after.rfind(before, 0), 0u) << after;
        for (int i = 0; i < kWriters; ++i) {
            const std::string line = "\r\nWriter" + std::to_string(i) + "=" +
                                     std::string(static_cast<std::size_t>(kRounds * 7 + i), 'v') +
                                     "\r\n";
            EXPECT_NE(after.find(line), std::string::npos) << "Writer" << i << " in " << after;
            EXPECT_EQ(after.find("Writer" + std::to_string(i) + "="),
                      after.rfind("Writer" + std::to_string(i) + "="))
                << after;
        }
    }
}

// A read of a file that a run writes in place waits for that write to end, and reads the whole
// new text; one that cannot have the file in time fails with the words of a write that cannot,
// and goes on calling its wait's hook meanwhile.
TEST(ReadLockedFile, AReadWaitsForAWriteInPlace) {
    ScopedTempDir dir;
    const std::string path = dir.File("Cirrovan.ini");
    const std::string before = "[Cirrovan]\r\nAreaCode=11111\r\n; " + std::string(80, 'o') + "\r\n";
    const std::string after = "[Cirrovan]\r\nAreaCode=22222\r\n";
    ASSERT_TRUE(WriteBytes(path, before));

    // A write in place, half done, while the reader starts.
    int writer = testing_support::OpenLocked(path);
    ASSERT_GE(writer, 0);
    const std::size_t half = after.find('2') + 1;  // "AreaCode=2", then the old "1111"
    ASSERT_EQ(pwrite(writer, after.data(), half, 0), static_cast<ssize_t>(half));
    int areaCode = 0;
    std::thread reader([&] {
        areaCode = platform::GetPrivateProfileInt("Cirrovan", "AreaCode", 0, path.c_str());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::size_t rest = after.size() - half;
    ASSERT_EQ(pwrite(writer, after.data() + half, rest, static_cast<off_t>(half)),
              static_cast<ssize_t>(rest));
    ASSERT_EQ(ftruncate(writer, static_cast<off_t>(after.size())), 0);
    close(writer);
    reader.join();
    EXPECT_EQ(areaCode, 22222);

    writer = testing_support::OpenLocked(path);
    ASSERT_GE(writer, 0);
    int calls = 0;
    platform::LockWait wait{std::chrono::milliseconds(100), [&calls] { ++calls; }};
    std::string bytes = "stale";
    platform::FileError error;
    EXPECT_FALSE(platform::ReadLockedFile(path.c_str(), 1024, &bytes, wait, &error));
    EXPECT_EQ(platform::FileErrorText(error),
              "Another program was writing it and kept it locked for more than 10 seconds");
    EXPECT_EQ(bytes, "");
    EXPECT_GT(calls, 3);
    // The same words where a save cannot have the file.
    error = {};
    EXPECT_FALSE(platform::WritePrivateProfileStrings("Cirrovan", {{"Days", "3"}}, path.c_str(),
                                                      wait, &error));
    EXPECT_EQ(error.problem, platform::FileProblem::kLocked);
    close(writer);
    EXPECT_EQ(ReadBytes(path), after);

    // Readers do not hold each other up.
    int other = testing_support::OpenLocked(path, true);
    ASSERT_GE(other, 0);
    EXPECT_TRUE(platform::ReadLockedFile(path.c_str(), 1024, &bytes, wait, &error));
    EXPECT_EQ(bytes, after);
    close(other);
}

}  // namespace

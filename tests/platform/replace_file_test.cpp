/*
 * Checks that replacing a file's contents either succeeds completely or leaves the old bytes, with
 * no stray file beside them. The tests go through Replace and then look at the disk: the bytes,
 * the mode, the link and the number of entries in the folder. Devices, folders and a write that
 * runs out of room cover the paths where a plain swap of files is impossible or fails.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/textfile.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

bool Replace(const std::string& path, const std::string& bytes) {
    return platform::ReplaceFileContents(path.c_str(), bytes.data(), bytes.size());
}

// Counts the entries directly in the folder, so a temporary file left beside the output shows as 2
// instead of 1.
int FilesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(ReplaceFileContents, CreatesAndReplacesLeavingNoTemporaryFile) {
    ScopedTempDir dir;
    std::string path = dir.File("out.xml");
    ASSERT_TRUE(Replace(path, "first, and longer"));
    // The second text is shorter, so a tail of the first would show if the old bytes were merely
    // overwritten.
    ASSERT_TRUE(Replace(path, "second"));
    EXPECT_EQ(ReadBytes(path), "second");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(ReplaceFileContents, NewFilesFollowTheUmaskAndOldOnesKeepTheirMode) {
    ScopedTempDir dir;
    std::string path = dir.File("out.xml");
    // The mask is shared by the whole process, hence the restore below. It takes the write bits of
    // group and others from 0666, which leaves 0644.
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

TEST(ReplaceFileContents, ALinkKeepsPointingAtItsReplacedTarget) {
    ScopedTempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/target.xml"), "old");
    // The link's target is relative and resolves from the link's own folder, not from the working
    // directory.
    std::filesystem::create_symlink("real/target.xml", dir.File("link.xml"));
    ASSERT_TRUE(Replace(dir.File("link.xml"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xml")));
    EXPECT_EQ(ReadBytes(dir.File("real/target.xml")), "new");
}

TEST(ReplaceFileContents, OtherFilesAreWrittenInPlace) {
    EXPECT_TRUE(Replace("/dev/null", "discarded"));
    // Linux answers writes to /dev/full with "no space left", so the failure has to come back from
    // the write itself.
    EXPECT_FALSE(Replace("/dev/full", "no room"));
}

TEST(ReplaceFileContents, FailuresLeaveTheOldFileWhole) {
    ScopedTempDir dir;
    EXPECT_FALSE(Replace(dir.path(), "a folder"));
    EXPECT_FALSE(Replace(dir.File("missing/out.xml"), "no folder"));

    // A file-size limit makes the write run out of room half-way, like a full disk.
    std::string path = dir.File("out.xml");
    WriteBytes(path, "the previous output");
    // The limit of 4096 bytes is far below the 100000 to write. 3 is what the lambda returns when
    // Replace reports failure.
    EXPECT_EQ(testing_support::RunWithFileSizeLimit(
                  4096, [&] { return Replace(path, std::string(100000, 'x')) ? 0 : 3; }),
              3);
    EXPECT_EQ(ReadBytes(path), "the previous output");
    EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(ReplaceFileContents, ReadOnlyFolderRefuses) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ScopedTempDir dir;
    WriteBytes(dir.File("out.xml"), "kept");
    // The file itself stays writable; what is missing is the right to create or rename entries in
    // its folder.
    chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(Replace(dir.File("out.xml"), "new"));
    EXPECT_EQ(ReadBytes(dir.File("out.xml")), "kept");
}

}  // namespace

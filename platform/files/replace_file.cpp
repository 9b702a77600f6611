#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/text/text.h"

namespace platform {
namespace {

// Fills `*error` with the failed call's errno, which stays as it is; false, for the caller to
// return.
bool SystemFailure(FileError* error) {
    *error = {FileProblem::kSystem, errno, 0};
    return false;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Closes `fd`; a failed close fails `ok`, and errno is the first failure's.
bool CloseAfter(int fd, bool ok) {
    int saved = errno;
    if (close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

// The whole contents of the regular file open at `fd`, read from its start; false when it could
// not be read (or is larger than what is kept in memory to put back).
bool ReadWhole(int fd, std::string* bytes) {
    constexpr std::size_t kMostKept = 64 * 1024 * 1024;
    bytes->clear();
    char chunk[8192];
    for (off_t at = 0;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes->append(chunk, static_cast<std::size_t>(n));
        if (bytes->size() > kMostKept) {
            errno = EFBIG;  // said as "File too large", not as the failure that led here
            return false;
        }
        at += n;
    }
}

// Writes `data` over the regular file at `fd`, which holds `old`, cut to its new length. The
// file reads as the old text or the new one at every step, so that a run killed anywhere leaves
// one of them: the room for a longer text is reserved beyond the old end without moving it (a
// full disk fails before a byte is written, and no NUL bytes follow the old text meanwhile),
// and a shorter one is written with line ends over the rest of the old text before the cut,
// blank lines that the settings reader passes over and that an XML reader takes for the
// whitespace after the last element. Should a write fail all the same, the old bytes are put
// back.
bool OverwriteWhole(int fd, const char* data, std::size_t size, const std::string& old) {
    if (size > old.size() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0) {
        // A file system that cannot reserve room still takes the write, and its failure below.
        if (errno != EOPNOTSUPP && errno != EINVAL && errno != ENOSYS) return false;
    }
    std::string text(data, size);
    if (size < old.size()) text.append(old.size() - size, '\n');
    if (lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0 &&
        ftruncate(fd, static_cast<off_t>(size)) == 0 && fsync(fd) == 0) {
        return true;
    }
    int failure = errno;
    if (lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old.data(), old.size())) {
        if (ftruncate(fd, static_cast<off_t>(old.size())) == 0) fsync(fd);
    }
    errno = failure;
    return false;
}

// A pipe without a reader fails at once (ENXIO) rather than waiting for one, and one whose
// reader stops reading fails (EAGAIN) rather than blocking the run. A regular file is locked
// (LockWholeFile) from before its old contents are read until it is cut to the new ones, and
// keeps its old contents whole when the new ones cannot be written whole (OverwriteWhole);
// `locked`, when not -1, is that file already open for writing and locked by the caller, who
// closes it. False when not written, with `*error` saying why (errno too for kSystem).
bool WriteInPlace(int folder, const std::string& name, const char* data, std::size_t size,
                  bool regular, const LockWait& wait, int locked, FileError* error) {
    if (locked >= 0) {
        std::string old;
        if (!ReadWhole(locked, &old) || !OverwriteWhole(locked, data, size, old)) {
            return SystemFailure(error);
        }
        return true;
    }
    // Opened without blocking in either case: a regular file that someone has since swapped for
    // a FIFO must not hang the open; it is then refused.
    int flags = (regular ? O_RDWR : O_WRONLY | O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = openat(folder, name.c_str(), flags);
    if (fd < 0) return SystemFailure(error);
    // Closes the file after the step that ended the write, `ok` when it went well, else it failed
    // with errno: a failed close fails a write that went well.
    auto closingAfter = [fd, error](bool ok) { return CloseAfter(fd, ok) || SystemFailure(error); };
    if (!regular) return closingAfter(WriteAll(fd, data, size));
    struct stat st;
    if (fstat(fd, &st) != 0) return closingAfter(false);
    if (!S_ISREG(st.st_mode)) {
        errno = ENXIO;  // as a FIFO without a reader fails
        return closingAfter(false);
    }
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return closingAfter(false);
    if (!LockWholeFile(fd, LockKind::kExclusive, wait, error)) {
        CloseAfter(fd, false);  // errno stays the lock's
        return false;
    }
    std::string old;
    if (!ReadWhole(fd, &old)) return closingAfter(false);
    return closingAfter(OverwriteWhole(fd, data, size, old));
}

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// An unnamed file in `folder` (O_TMPFILE): it takes a name only once it is whole, so a run
// killed before that leaves nothing behind. -1 where the file system has no such files.
int OpenUnnamed(int folder, mode_t mode) {
    return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// `pattern` (ending in "XXXXXX") with its last six characters made random; false when the
// system gave no random bytes.
bool RandomName(const std::string& pattern, std::string* name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
    *name = pattern;
    for (std::size_t i = 0; i < sizeof random; ++i) {
        (*name)[name->size() - sizeof random + i] = kLetters[random[i] % (sizeof kLetters - 1)];
    }
    return true;
}

// Gives the unnamed file `fd` a fresh name in `folder` made from `pattern`. Fails where /proc is
// not mounted; the caller then falls back to a named temporary file.
bool NameUnnamed(int fd, int folder, const std::string& pattern, std::string* name) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!RandomName(pattern, name)) return false;
        if (linkat(AT_FDCWD, self.c_str(), folder, name->c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// A new file in `folder` under a fresh name made from `pattern`, as mkostemp makes one.
int OpenNamedTemporary(int folder, const std::string& pattern, std::string* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!RandomName(pattern, name)) return -1;
        int fd = openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

struct Replacement {
    mode_t mode;
    bool giveBack;  // to the old file's owner
    uid_t owner;
    gid_t group;
};

bool FillTemporary(int fd, const Replacement& how, const char* data, std::size_t size) {
    if (fchmod(fd, how.mode) != 0) return false;
    // Only root can give the file back to its owner; for anyone else it is theirs anyway.
    if (how.giveBack) (void)!fchown(fd, how.owner, how.group);
    return WriteAll(fd, data, size) && fsync(fd) == 0;
}

// The rename is in the folder's own data: flushed, the new file survives a power loss.
void SyncFolder(int folder) {
    int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);  // some file systems cannot sync a folder; the file itself is synced
    close(fd);
}

// ReplaceFileContents for the file `name` in the folder open at `folder`; `locked`, when not -1,
// is that file open for writing under the caller's lock (WriteInPlace).
bool ReplaceIn(int folder, const std::string& name, const char* data, std::size_t size,
               const LockWait& wait, int locked, FileError* error) {
    auto failed = [error](FileProblem problem) {
        *error = {problem, problem == FileProblem::kSystem ? errno : 0, 0};
        return false;
    };
    auto inPlace = [&](bool regular) {
        return WriteInPlace(folder, name, data, size, regular, wait, locked, error);
    };
    auto dropping = [&failed, error, folder](const std::string& temp) {
        failed(FileProblem::kSystem);
        unlinkat(folder, temp.c_str(), 0);
        errno = error->error;
        return false;
    };
    struct stat holder;
    if (fstat(folder, &holder) != 0) return failed(FileProblem::kSystem);
    bool shared = IsSharedFolder(holder);

    struct stat st;
    bool exists = fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return failed(FileProblem::kSystem);
    if (exists) {
        if (S_ISLNK(st.st_mode)) {
            errno = ELOOP;  // put there since the links were followed
            return failed(FileProblem::kSystem);
        }
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return failed(FileProblem::kSystem);
        }
        // What fs.protected_regular refuses: in a shared folder, whoever put the file there
        // would have what we write, with its permissions.
        if (IsForeignInSharedFolder(st, holder)) return failed(FileProblem::kForeignFile);
        if (!S_ISREG(st.st_mode)) {
            return inPlace(false);
        }
        // The rename needs only the folder: a file made read-only would be replaced anyway.
        if (faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) {
            return failed(FileProblem::kSystem);
        }
    }

    // In a shared folder root keeps the file its own: giving it to the old file's owner would
    // hand that user what root wrote.
    Replacement how{exists ? static_cast<mode_t>(st.st_mode & 07777) : NewFileMode(),
                    exists && !shared && geteuid() == 0, exists ? st.st_uid : 0,
                    exists ? st.st_gid : 0};
    std::string pattern = "." + name + ".XXXXXX";
    std::string temp;

    int fd = OpenUnnamed(folder, how.mode);
    if (fd >= 0) {
        bool filled = FillTemporary(fd, how, data, size);
        bool named = filled && NameUnnamed(fd, folder, pattern, &temp);
        if (!CloseAfter(fd, filled)) return named ? dropping(temp) : failed(FileProblem::kSystem);
        if (!named) temp.clear();  // no /proc: a named one, below
    }
    if (temp.empty()) {
        fd = OpenNamedTemporary(folder, pattern, &temp);
        if (fd < 0) {
            // A folder that takes no new file, around a file that may be written: written in
            // place, the old contents kept should that fail.
            if (exists && (errno == EACCES || errno == EPERM)) return inPlace(true);
            return failed(FileProblem::kSystem);
        }
        if (!CloseAfter(fd, FillTemporary(fd, how, data, size))) return dropping(temp);
    }
    if (renameat(folder, temp.c_str(), folder, name.c_str()) != 0) return dropping(temp);
    SyncFolder(folder);
    return true;
}

// The folder of the file that `path` means, once its links are followed, open as it was walked
// to, and the file's name in it (and its whole path in `*target`): everything from here on is
// done there, so that a folder on the way swapped for a link meanwhile changes nothing of where a
// write goes. -1 with `*error` set (and errno for kSystem).
int OpenTargetFolder(const char* path, std::string* target, std::string* name, FileError* error) {
    if (!FollowLinks(path, target, true, error)) {
        if (error->problem == FileProblem::kSystem) errno = error->error;
        return -1;
    }
    std::string folderPath = FolderOf(*target);
    *name = target->substr(folderPath.size());
    int folder = OpenFolder(folderPath, error);
    if (folder < 0 && error->problem == FileProblem::kSystem) errno = error->error;
    return folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Update { kDone, kFailed, kAgain };

// One try of UpdateFileContents of `path`, whose links lead to the file `name` in the folder open
// at `folder`: kAgain when the file was replaced between its opening and its lock, and must be
// read anew.
Update UpdateIn(const char* path, int folder, const std::string& name, std::int64_t sizeLimit,
                const FileChange& change, const LockWait& wait, FileError* error) {
    auto done = [](bool ok) { return ok ? Update::kDone : Update::kFailed; };
    std::string bytes;
    // Opened by the rules of any file that is read (a link to nothing is no file to update);
    // what is written is that same file, in the folder walked to, or the try starts again.
    int reading = OpenRegularFile(path, sizeLimit, error);
    if (reading < 0) {
        // Nothing yet to hold: the new file is made whole beside it and renamed, as any other.
        if (error->problem != FileProblem::kMissing) return Update::kFailed;
        *error = {};
        return done(change(&bytes, error) &&
                    ReplaceIn(folder, name, bytes.data(), bytes.size(), wait, -1, error));
    }
    // The lock of a write is taken on an opening for writing, of that same file.
    int fd = openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat read, opened, named;
    bool same =
        fd >= 0 && fstat(reading, &read) == 0 && fstat(fd, &opened) == 0 && SameFile(read, opened);
    close(reading);
    if (fd < 0) return done(SystemFailure(error));
    if (!same) {
        close(fd);
        return Update::kAgain;
    }
    if (!LockWholeFile(fd, LockKind::kExclusive, wait, error)) {
        close(fd);
        return Update::kFailed;
    }
    // Another update may have renamed its new file over this one while this one waited.
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, opened)) {
        close(fd);
        return Update::kAgain;
    }
    std::string before;
    bool ok =
        ReadOpenedFile(fd, sizeLimit, &bytes, error) && (before = bytes, true) &&
        change(&bytes, error) &&
        // A change that leaves the text as it was writes nothing: the file is already new.
        (bytes == before || ReplaceIn(folder, name, bytes.data(), bytes.size(), wait, fd, error));
    // The lock ends with the close, once the new contents are in place.
    return done(CloseAfter(fd, ok) || (ok && SystemFailure(error)));
}

}  // namespace

bool ReplaceFileContents(const char* path, const char* data, std::size_t size, const LockWait& wait,
                         FileError* error) {
    FileError unused;
    if (error == nullptr) error = &unused;
    std::string target, name;
    int folder = OpenTargetFolder(path, &target, &name, error);
    if (folder < 0) return false;
    bool result = ReplaceIn(folder, name, data, size, wait, -1, error);
    int saved = errno;
    close(folder);
    errno = saved;
    return result;
}

bool ReplaceFileContents(const char* path, const char* data, std::size_t size, FileError* error) {
    return ReplaceFileContents(path, data, size, LockWait(), error);
}

bool UpdateFileContents(const char* path, std::int64_t sizeLimit, const FileChange& change,
                        const LockWait& wait, FileError* error) {
    // Each try but the last was overtaken by another update's rename; a hundred of them in a row
    // is no wait for a lock but a file replaced without end, and fails as a lock held too long.
    constexpr int kTries = 100;
    *error = {FileProblem::kLocked, 0, 0};
    for (int tries = 0; tries < kTries; ++tries) {
        std::string target, name;
        int folder = OpenTargetFolder(path, &target, &name, error);
        if (folder < 0) return false;
        Update update = UpdateIn(path, folder, name, sizeLimit, change, wait, error);
        int saved = errno;
        close(folder);
        errno = saved;
        if (update != Update::kAgain) return update == Update::kDone;
    }
    *error = {FileProblem::kLocked, 0, 0};
    return false;
}

}  // namespace platform

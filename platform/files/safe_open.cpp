#include "platform/files/safe_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr int kMostLinks = 40;  // the kernel's own limit

FileError SystemError(int error) { return {FileProblem::kSystem, error, 0}; }

// Why the link `link`, found in `holder`, is not followed; kNone when it may be.
FileError LinkRefusal(const struct stat& link, const struct stat& holder) {
    if (IsForeignInSharedFolder(link, holder)) return {FileProblem::kForeignLink, 0, 0};
    if (link.st_uid != geteuid() && link.st_uid != 0) {
        return {FileProblem::kOthersLink, 0, 0, static_cast<std::int64_t>(link.st_uid)};
    }
    return {};
}

std::string FolderOrWorking(const std::string& path) {
    std::string folder = FolderOf(path);
    return folder.empty() ? "." : folder;
}

// Holds the folders on the way to `path` to the same rule as its last part: a folder that is a
// link in a shared folder, made by neither the caller nor that folder's owner, is not gone
// through. Each folder is looked at through those before it, as the kernel resolves them, so
// its holder is its real parent. False with `*error` set.
bool FoldersOnTheWayAreTrusted(const std::string& path, FileError* error) {
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        struct stat link;
        if (lstat(folder.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) continue;
        struct stat holder;
        if (stat(FolderOrWorking(folder).c_str(), &holder) != 0) continue;
        FileError refusal = LinkRefusal(link, holder);
        if (refusal.problem != FileProblem::kNone) {
            *error = refusal;
            return false;
        }
    }
    return true;
}

}  // namespace

std::string FileErrorText(const FileError& error) {
    switch (error.problem) {
        case FileProblem::kNone:
            return "No error";
        case FileProblem::kMissing:
            return std::strerror(ENOENT);
        case FileProblem::kSystem:
            return std::strerror(error.error);
        case FileProblem::kForeignLink:
            return "A link that another user made in a folder that anyone may write";
        case FileProblem::kOthersLink:
            return "A link that another user (" + UserName(static_cast<std::uint32_t>(error.at)) +
                   ") made, which this program does not follow";
        case FileProblem::kDanglingLink:
            return "A link to a file that does not exist";
        case FileProblem::kForeignFile:
            return "A file of another user in a folder that anyone may write";
        case FileProblem::kNotRegular:
            return "Not a regular file";
        case FileProblem::kTooLarge:
            return "Larger than " + std::to_string(error.sizeLimit) + " bytes";
        case FileProblem::kHardLink:
            return "A file with another name elsewhere (a hard link) in a folder that anyone may "
                   "write";
        case FileProblem::kNulByte:
            return "A NUL byte at byte " + std::to_string(error.at) +
                   ", where its text would end: the file is no text of 8-bit characters (UTF-16, "
                   "say)";
        case FileProblem::kLocked:
            return "Another program was writing it and kept it locked for more than " +
                   std::to_string(kInPlaceLockWait.count() / 1000) + " seconds";
    }
    return "Unknown error";
}

std::string UserName(std::uint32_t uid) {
    struct passwd entry;
    struct passwd* found = nullptr;
    char text[4096];
    if (getpwuid_r(uid, &entry, text, sizeof text, &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

bool IsSharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

bool IsForeignInFolder(const struct stat& file, const struct stat& folder) {
    return file.st_uid != geteuid() && file.st_uid != folder.st_uid;
}

bool IsForeignInSharedFolder(const struct stat& file, const struct stat& folder) {
    return IsSharedFolder(folder) && IsForeignInFolder(file, folder);
}

bool FollowLinks(const std::string& path, std::string* target, bool forWriting, FileError* error) {
    *target = path;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        if (!FoldersOnTheWayAreTrusted(*target, error)) return false;
        struct stat link;
        if (lstat(target->c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;

        std::string folder = FolderOrWorking(*target);
        struct stat holder;
        if (stat(folder.c_str(), &holder) != 0) {
            *error = SystemError(errno);
            return false;
        }
        bool shared = IsSharedFolder(holder);
        FileError refusal = LinkRefusal(link, holder);
        if (refusal.problem != FileProblem::kNone) {
            *error = refusal;
            return false;
        }

        char text[4096];
        ssize_t n = readlink(target->c_str(), text, sizeof text - 1);
        if (n < 0) {
            *error = SystemError(errno);
            return false;
        }
        text[n] = '\0';
        *target = text[0] == '/' ? std::string(text) : FolderOf(*target) + text;

        struct stat next;
        if (shared && forWriting && lstat(target->c_str(), &next) != 0 && errno == ENOENT) {
            *error = {FileProblem::kDanglingLink, 0, 0};
            return false;
        }
    }
    *error = SystemError(ELOOP);
    return false;
}

namespace {

// The names of `path` in their order, without empty ones and ".", but for one "." at the end
// when the path ends in "/" or "/.": what stands before it must then be a folder, as the kernel
// holds it ("icon.txt/" is not a directory, and names no file "icon.txt").
std::deque<std::string> NamesOf(const std::string& path) {
    std::deque<std::string> names;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") names.push_back(name);
        start = end + 1;
    }
    std::string::size_type lastSlash = path.rfind('/');
    if (lastSlash != std::string::npos) {
        std::string last = path.substr(lastSlash + 1);
        if (last.empty() || last == ".") names.push_back(".");
    }
    return names;
}

// Whether the folder open at `folder` is in /proc, whose links to open files ("pipe:[1234]"),
// folders and programs are the kernel's own: their text names no path.
bool IsInProc(int folder) {
    struct statfs fs;
    return fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

int OpenPathFolder(const char* path) { return open(path, O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Whether `file`, held by the folder open at `folder`, is a hard link that may not be trusted.
bool IsForeignHardLink(int folder, const struct stat& file) {
    if (file.st_nlink <= 1) return false;
    struct stat st;
    if (fstat(folder, &st) != 0 || !IsSharedFolder(st)) return false;
    return file.st_uid != geteuid() || geteuid() == 0;
}

// The checks of a file just opened for reading, from `folder`: true when it may be read, else
// false with `*error` saying why not.
bool CheckOpened(int fd, int folder, std::int64_t sizeLimit, FileError* error) {
    auto refused = [error](FileError problem) {
        *error = problem;
        return false;
    };
    struct stat st;
    if (fstat(fd, &st) != 0) return refused(SystemError(errno));
    if (!S_ISREG(st.st_mode)) return refused({FileProblem::kNotRegular, 0, 0});
    if (sizeLimit >= 0 && st.st_size > sizeLimit) {
        return refused({FileProblem::kTooLarge, 0, sizeLimit});
    }
    if (IsForeignHardLink(folder, st)) return refused({FileProblem::kHardLink, 0, 0});
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        return refused(SystemError(errno));
    }
    return true;
}

}  // namespace

namespace {

// Walks `path` one name at a time, each folder held open (O_PATH, never through a link) while
// the next name is looked at in it: the folder that was checked is the one gone through,
// whatever is put in its place meanwhile. A link is followed by the rules above. Opens the
// regular file at the end for reading or, with `folderWanted`, the folder there (O_PATH).
int Walk(const char* path, bool folderWanted, std::int64_t sizeLimit, FileError* error) {
    std::string given = path;
    if (given.empty()) {
        *error = {FileProblem::kMissing, 0, 0};
        return -1;
    }
    int folder = OpenPathFolder(given[0] == '/' ? "/" : ".");
    if (folder < 0) {
        *error = SystemError(errno);
        return -1;
    }
    auto fail = [&](FileError problem) {
        close(folder);
        *error = problem;
        return -1;
    };
    std::deque<std::string> names = NamesOf(given);
    bool throughLink = false;
    int links = 0;        // links followed: the kernel's limit counts only these
    int lookedAgain = 0;  // names swapped under the walk and looked at again
    // Whether what stands before the names left must be a folder.
    auto folderNeeded = [&] { return !names.empty() || folderWanted; };
    // Puts `name` back to be looked at again, as long as swaps have not gone on for ever.
    auto lookAgain = [&](const std::string& name) {
        if (++lookedAgain > kMostLinks) return false;
        names.push_front(name);
        return true;
    };
    while (!names.empty()) {
        std::string name = names.front();
        names.pop_front();
        struct stat st;
        if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return fail(SystemError(errno));
            return fail({throughLink ? FileProblem::kDanglingLink : FileProblem::kMissing, 0, 0});
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) return fail(SystemError(ELOOP));
            struct stat holder;
            if (fstat(folder, &holder) != 0) return fail(SystemError(errno));
            FileError refusal = LinkRefusal(st, holder);
            if (refusal.problem != FileProblem::kNone) return fail(refusal);
            // A link of /proc to a pipe, a socket or a device (/dev/stdin fed by a pipe) is
            // refused for what it leads to, which the kernel alone can follow.
            struct stat target;
            if (IsInProc(folder) && fstatat(folder, name.c_str(), &target, 0) == 0 &&
                !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
                return fail(folderNeeded() ? SystemError(ENOTDIR)
                                           : FileError{FileProblem::kNotRegular, 0, 0});
            }
            char text[4096];
            ssize_t n = readlinkat(folder, name.c_str(), text, sizeof text - 1);
            if (n < 0) return fail(SystemError(errno));
            text[n] = '\0';
            std::deque<std::string> more = NamesOf(text);
            names.insert(names.begin(), more.begin(), more.end());
            if (text[0] == '/') {
                close(folder);
                folder = OpenPathFolder("/");
                if (folder < 0) {
                    *error = SystemError(errno);
                    return -1;
                }
            }
            throughLink = true;
            continue;
        }
        if (folderNeeded()) {
            if (!S_ISDIR(st.st_mode)) return fail(SystemError(ENOTDIR));
            int next = openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                // Swapped since it was looked at (for a link, or anything but a folder): looked
                // at again.
                if ((errno == ELOOP || errno == ENOTDIR) && lookAgain(name)) continue;
                return fail(SystemError(errno));
            }
            close(folder);
            folder = next;
            continue;
        }
        // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then refused.
        int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ELOOP && lookAgain(name)) continue;  // a link put in place meanwhile
            if (errno == ENOENT) {
                return fail(
                    {throughLink ? FileProblem::kDanglingLink : FileProblem::kMissing, 0, 0});
            }
            return fail(SystemError(errno));
        }
        bool usable = CheckOpened(fd, folder, sizeLimit, error);
        close(folder);
        if (usable) return fd;
        close(fd);
        return -1;
    }
    // The path names a folder ("dir/", "."): what was wanted, or no regular file.
    if (folderWanted) return folder;
    return fail({FileProblem::kNotRegular, 0, 0});
}

}  // namespace

int OpenRegularFile(const char* path, std::int64_t sizeLimit, FileError* error) {
    return Walk(path, false, sizeLimit, error);
}

bool ReadOpenedFile(int fd, std::int64_t sizeLimit, std::string* bytes, FileError* error) {
    bytes->clear();
    char chunk[16384];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = {FileProblem::kSystem, errno, 0};
            return false;
        }
        if (n == 0) return true;
        if (static_cast<std::int64_t>(bytes->size()) + n > sizeLimit) {
            *error = {FileProblem::kTooLarge, 0, sizeLimit};
            return false;
        }
        bytes->append(chunk, static_cast<std::size_t>(n));
    }
}

int OpenFolder(const std::string& path, FileError* error) {
    return Walk(path.empty() ? "." : path.c_str(), true, -1, error);
}

}  // namespace platform

#include "platform/safe_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace platform {
namespace {

constexpr int kMostLinks = 40;  // the kernel's own limit

FileError SystemError(int error) { return {FileProblem::kSystem, error, 0}; }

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
        if (IsForeignInSharedFolder(link, holder)) {
            *error = {FileProblem::kForeignLink, 0, 0};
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
    }
    return "Unknown error";
}

bool IsSharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

bool IsForeignInSharedFolder(const struct stat& file, const struct stat& folder) {
    return IsSharedFolder(folder) && file.st_uid != geteuid() && file.st_uid != folder.st_uid;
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
        if (IsForeignInSharedFolder(link, holder)) {
            *error = {FileProblem::kForeignLink, 0, 0};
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

bool IsForeignHardLink(const std::string& path, const struct stat& file) {
    if (file.st_nlink <= 1) return false;
    std::string folder = FolderOf(path);
    struct stat st;
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !IsSharedFolder(st)) return false;
    return file.st_uid != geteuid() || geteuid() == 0;
}

}  // namespace

int OpenRegularFile(const char* path, std::int64_t sizeLimit, FileError* error) {
    std::string target;
    if (!FollowLinks(path, &target, false, error)) return -1;
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then refused.
    // O_NOFOLLOW: a link put in place since the links were followed is refused, not followed.
    int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int saved = errno;
        if (saved == ENOENT) {
            *error = {target == path ? FileProblem::kMissing : FileProblem::kDanglingLink, 0, 0};
        } else {
            *error = SystemError(saved);
        }
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *error = SystemError(errno);
    } else if (!S_ISREG(st.st_mode)) {
        *error = {FileProblem::kNotRegular, 0, 0};
    } else if (sizeLimit >= 0 && st.st_size > sizeLimit) {
        *error = {FileProblem::kTooLarge, 0, sizeLimit};
    } else if (IsForeignHardLink(target, st)) {
        *error = {FileProblem::kHardLink, 0, 0};
    } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        *error = SystemError(errno);
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

}  // namespace platform

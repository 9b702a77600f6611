#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/text.h"

namespace platform {
namespace {

// Follows symbolic links (up to the kernel's own limit of 40) to the file that really receives
// the data. A dangling link gives the path the link points at, which the write then creates.
bool ResolveLinks(const char* path, std::string* target) {
    *target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[4096];
        ssize_t n = readlink(target->c_str(), link, sizeof link - 1);
        if (n < 0) return false;
        link[n] = '\0';
        if (link[0] == '/') {
            *target = link;
        } else {
            *target = FolderOf(*target) + link;
        }
    }
    errno = ELOOP;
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

bool WriteInPlace(const std::string& path, const char* data, std::size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size);
    int saved = errno;
    if (close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool ReplaceFileContents(const char* path, const char* data, std::size_t size) {
    std::string target;
    if (!ResolveLinks(path, &target)) return false;

    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(target, data, size);

    std::string folder = FolderOf(target);
    std::string name = target.substr(folder.size());
    std::string temp = folder + "." + name + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;

    bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) == 0;
    if (ok && exists && geteuid() == 0) {
        // Only root can give the file back to its owner; for anyone else it is theirs anyway.
        (void)!fchown(fd, st.st_uid, st.st_gid);
    }
    ok = ok && WriteAll(fd, data, size) && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

}  // namespace platform

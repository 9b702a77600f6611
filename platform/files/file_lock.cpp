#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

bool LockWholeFile(int fd, LockKind kind, const LockWait& wait, FileError* error) {
    constexpr std::chrono::milliseconds kPause{10};
    struct flock lock = {};
    lock.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;  // from the start, for no length: the whole file, however long
    for (std::chrono::milliseconds waited{0};; waited += kPause) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            *error = {FileProblem::kSystem, errno, 0};
            return false;
        }
        if (waited >= wait.most) {
            *error = {FileProblem::kLocked, 0, 0};
            return false;
        }
        if (wait.whileWaiting) wait.whileWaiting();
        struct timespec pause = {0, std::chrono::nanoseconds(kPause).count()};
        nanosleep(&pause, nullptr);
    }
}

bool ReadLockedFile(const char* path, std::int64_t sizeLimit, std::string* bytes,
                    const LockWait& wait, FileError* error) {
    bytes->clear();
    *error = {};
    int fd = OpenRegularFile(path, sizeLimit, error);
    if (fd < 0) return false;
    // The size was checked at the open; a file that grows meanwhile is refused all the same.
    bool read = LockWholeFile(fd, LockKind::kShared, wait, error) &&
                ReadOpenedFile(fd, sizeLimit, bytes, error);
    close(fd);  // closing a file that was only read loses nothing, and ends the lock
    if (!read) bytes->clear();
    return read;
}

}  // namespace platform

// Locks that runs writing one file in place, and runs reading it, take on the whole file, so that
// none of them sees another's write half done.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/safe_open.h"

namespace platform {

// How long a run waits for another run's lock on a file.
inline constexpr std::chrono::milliseconds kInPlaceLockWait{10000};

// The wait for a lock: at most `most`, calling `whileWaiting` (when set) between the tries, so
// that a window goes on answering meanwhile.
struct LockWait {
    std::chrono::milliseconds most = kInPlaceLockWait;
    std::function<void()> whileWaiting;
};

enum class LockKind {
    kShared,     // for a read: any number at once, none while a write holds the file
    kExclusive,  // for a write: alone
};

// Locks the whole of the file open at `fd` (which must be open for reading for kShared, for
// writing for kExclusive), held by this opening of it (an open-file-description lock) until it
// is closed: other openings wait for it, this process's own included. The lock is asked for
// again and again rather than waited for, so that the wait ends after `wait.most` without a
// signal. A file system that keeps no locks is used without one. False with `*error` set (kLocked
// when another run kept the file that long).
bool LockWholeFile(int fd, LockKind kind, const LockWait& wait, FileError* error);

// Reads the whole regular file at `path`, opened as OpenRegularFile opens it and at most
// `sizeLimit` bytes, under a shared lock (LockWholeFile), so that a run writing it in place is
// waited for rather than read half-way. False with `*error` set (kMissing when there is none);
// `*bytes` is then empty.
bool ReadLockedFile(const char* path, std::int64_t sizeLimit, std::string* bytes,
                    const LockWait& wait, FileError* error);

}  // namespace platform

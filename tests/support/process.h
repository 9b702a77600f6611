// Running a built program as a child process, for tests of whole programs.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` in folder `cwd`, standard input from /dev/null, and waits for it.
// A `fileSizeLimit` of 0 or more caps the size of every file the program writes, so that its
// writes run out of room as on a full disk. A program still running after `timeLimitSeconds`
// (when not 0) is ended, and its exit code is -1.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd, long fileSizeLimit = -1,
                         unsigned timeLimitSeconds = 0);

// Caps the size of every file this process writes from now on, so that its writes run out of
// room as on a full disk: they fail with EFBIG instead of the process being killed, unless
// `killed`, when the write that passes the limit kills the process as a power cut would.
void LimitFileSize(long bytes, bool killed = false);

// Runs `body` in a child process whose files may grow to `bytes` at the most, and returns the
// child's exit code: what `body` returned, or -1 when it did not exit normally (as when `killed`).
int RunWithFileSizeLimit(long bytes, const std::function<int()>& body, bool killed = false);

// Makes this process end, as a kill -9 or a power cut would end it, the moment it asks for any
// of the system calls `numbers` (SYS_ftruncate, ...), before the call does anything: a run
// stopped at that very step. For a child process; false when the system refused the filter.
bool KillAtSystemCall(std::initializer_list<long> numbers);

// Runs `body` in a child process that may take `bytes` more address space than it holds when it
// starts, so that memory without bound ends the child instead of the machine. Under
// AddressSanitizer, whose shadow memory needs the whole address space, there is no limit. A
// child that runs out of memory exits with kOutOfMemory.
inline constexpr int kOutOfMemory = 99;
int RunWithMemoryLimit(long bytes, const std::function<int()>& body);

// The user and group id of "nobody", whom root's tests become to act as another user.
inline constexpr unsigned kNobody = 65534;

// Runs `body` in a child process that is "nobody" when the tests run as root, and the same user
// otherwise; returns its exit code as above.
int RunAsAnotherUser(const std::function<int()>& body);

// Starts `body` in a child process as RunAsAnotherUser does, without waiting for it; returns the
// child's pid, or -1. WaitForExit gives its exit code as above.
int StartAsAnotherUser(const std::function<int()>& body);
int WaitForExit(int pid);

// Starts a child process that is "nobody" (root's tests) and swaps the entries `a` and `b` of a
// folder with each other (renameat2, RENAME_EXCHANGE) again and again for `milliseconds`, as an
// attacker racing a check would. Returns the child's pid, or -1; wait for it with waitpid.
int StartSwappingAsAnotherUser(const std::string& a, const std::string& b, int milliseconds);

}  // namespace testing_support

/*
 * Runs programs and test functions in forked children, so that limits on files, memory, system
 * calls or the user do not touch the test process itself. RunProcess executes a program and
 * collects its output, while most of the other runners call a function in the child and pass its
 * result back as the exit status. LimitFileSize and KillAtSystemCall act on the process that calls
 * them, so they belong inside such a child.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

#include "tests/support/temp_dir.h"

// Whether this build runs under AddressSanitizer: GCC says so with __SANITIZE_ADDRESS__, clang
// with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CIRROVAN_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CIRROVAN_UNDER_ASAN)
#define CIRROVAN_UNDER_ASAN 1
#endif

namespace testing_support {

// The output goes to files instead of pipes, so a child that writes a lot does not block while the
// parent waits for it to end. Exit code 127 means that the setup or the exec failed. When a signal
// ends the child, `exitCode` keeps its initial value.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd, long fileSizeLimit, unsigned timeLimitSeconds) {
    ScopedTempDir capture;
    std::string outPath = capture.File("out");
    std::string errPath = capture.File("err");
    ProcessResult result;
    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // A negative limit means none. The limit also covers the two capture files, since the
        // child writes to them itself.
        if (fileSizeLimit >= 0) LimitFileSize(fileSizeLimit);
        alarm(timeLimitSeconds);  // kept across exec: a program that hangs is ended by SIGALRM
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been collected.
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

namespace {

// Gives -1 for a child ended by a signal, which no exit status can equal: only the low eight bits
// are kept, so a body that returns -1 shows up as 255.
int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunInChild(const std::function<void()>& prepare, const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        prepare();
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // which could otherwise be written twice.
        _exit(body());
    }
    return WaitFor(child);
}

}  // namespace

void LimitFileSize(long bytes, bool killed) {
    // With the signal ignored, a write past the limit fails with EFBIG and the program can react;
    // with the default action, the process dies there.
    std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);  // kept so across exec
    struct rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

int RunWithFileSizeLimit(long bytes, const std::function<int()>& body, bool killed) {
    return RunInChild([&] { LimitFileSize(bytes, killed); }, body);
}

bool KillAtSystemCall(std::initializer_list<long> numbers) {
    // A seccomp filter: load the call's number, end the process on each of `numbers`, else
    // let the call through.
    std::vector<sock_filter> filter;
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (long number : numbers) {
        // On a match the jump skips nothing and reaches the kill; otherwise it skips one
        // instruction, to the next comparison. Two numbers give 1 + 2 * 2 + 1 = 6 instructions.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(number), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // The kernel accepts a filter from an unprivileged process only once no_new_privs is set.
    // Neither can be undone afterwards.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

int RunWithMemoryLimit(long bytes, const std::function<int()>& body) {
    return RunInChild(
        [bytes] {
            // Out of memory, the child ends there, instead of running the rest of the tests.
            std::set_new_handler([] { _exit(kOutOfMemory); });
#if defined(CIRROVAN_UNDER_ASAN)
            (void)bytes;
#else
            // The limit counts from the address space already in use, the first field of statm,
            // because the child inherits all of the parent's mappings. With 5000 pages of 4096
            // bytes and `bytes` at 1000000, it is 21480000.
            long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
                std::fclose(statm);
            }
            rlim_t most = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                          static_cast<rlim_t>(bytes);
            struct rlimit limit = {most, most};
            setrlimit(RLIMIT_AS, &limit);
#endif
        },
        body);
}

namespace {

void BecomeAnotherUser() {
    // The user id goes last, since giving up root takes away the right to change the groups. A
    // process that is not root stays as it is.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(126);
    }
}

}  // namespace

int RunAsAnotherUser(const std::function<int()>& body) {
    return RunInChild(BecomeAnotherUser, body);
}

// Returns without waiting, so the body runs alongside the caller, who collects the result by
// passing the pid to WaitForExit. A failed fork gives -1.
int StartAsAnotherUser(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        BecomeAnotherUser();
        _exit(body());
    }
    return child;
}

int WaitForExit(int pid) { return WaitFor(pid); }

int StartSwappingAsAnotherUser(const std::string& a, const std::string& b, int milliseconds) {
    pid_t child = fork();
    if (child != 0) return child;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(1);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        // The exchange is atomic, so both names exist at every moment. Which file ends up under
        // which name depends on how many swaps fit in the time.
        renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    }
    _exit(0);
}

}  // namespace testing_support

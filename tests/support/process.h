// Running a built program as a child process, for tests of whole programs.
#pragma once

#include <functional>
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
// writes run out of room as on a full disk.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd, long fileSizeLimit = -1);

// Caps the size of every file this process writes from now on, so that its writes run out of
// room as on a full disk: they fail with EFBIG instead of the process being killed.
void LimitFileSize(long bytes);

// Runs `body` in a child process whose files may grow to `bytes` at the most, and returns the
// child's exit code: what `body` returned, or -1 when it did not exit normally.
int RunWithFileSizeLimit(long bytes, const std::function<int()>& body);

}  // namespace testing_support

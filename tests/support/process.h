// Running a built program as a child process, for tests of whole programs.
#pragma once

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

}  // namespace testing_support

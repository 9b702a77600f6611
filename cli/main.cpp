#include <cstdio>
#include <cstdlib>

#include "cli/batch.h"

int main(int argc, char** argv) {
    int exitCode = RunBatch(argc, argv, stdout, stderr);
#if !defined(CIRROVAN_EXIT_THROUGH_HANDLERS)
    // Every file the run wrote is closed and synced, and its output flushed: the process leaves
    // without the libraries' exit handlers (GnuTLS's deinit, the destructors of the two dozen
    // libraries that libcurl brings), which would only free what the system takes back at once.
    // The sanitizer builds return, for the leak check that runs at exit (cli/CMakeLists.txt).
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
    return exitCode;
}

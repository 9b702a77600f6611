// cirrovan-cli: the Download command without a window, for scripts and cron.
#pragma once

#include <cstdio>
#include <string>

#include "platform/http/http.h"

// Exit codes of the batch program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDownloadFailed = 1;  // the service, the network or a file failed
// A usage error, a failed check or an entry that no second try mends (an area code not in the
// ZIP code table, a WeatherUrl refused): nothing was fetched and nothing written.
inline constexpr int kExitRefused = 2;

// What the batch program runs as: the program's path, which its settings file is found from
// (empty: the running executable's), and the limits that its requests keep to.
struct BatchEnvironment {
    std::string programPath;
    platform::HttpLimits limits;
};

// Runs the batch program with its command line; writes to `out` and `err`.
int RunBatch(int argc, char** argv, std::FILE* out, std::FILE* err,
             const BatchEnvironment& environment = {});

// cirrovan-cli: the Download command without a window, for scripts and cron.
#pragma once

#include <cstdio>

#include "platform/http.h"

// Exit codes of the batch program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDownloadFailed = 1;
inline constexpr int kExitRefused = 2;  // a usage error or a failed check; nothing was fetched

// Runs the batch program with its command line; writes to `out` and `err`. The download's
// requests keep to `limits`.
int RunBatch(int argc, char** argv, std::FILE* out, std::FILE* err,
             const platform::HttpLimits& limits = {});

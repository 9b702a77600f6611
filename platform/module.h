// The running program's own executable file.
#pragma once

#include <string>

namespace platform {

// The full path of the running executable, or the one set for tests; empty when the system
// cannot say (no /proc).
std::string ModuleFileName();

// Makes ModuleFileName give `path` from now on; null or empty goes back to the real one.
void SetModuleFileNameForTesting(const char* path);

}  // namespace platform

// The running program's own executable file.
#pragma once

#include <string>

namespace platform {

// The full path of the running executable; empty when the system cannot say (no /proc).
std::string ModuleFileName();

}  // namespace platform

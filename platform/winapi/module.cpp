#include "platform/winapi/module.h"

#include <unistd.h>

namespace platform {

std::string ModuleFileName() {
    // readlink says nothing of the link's length, so a result that fills the buffer may be cut.
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return std::string();
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        if (path.size() >= 65536) return std::string();
        path.resize(path.size() * 2);
    }
}

}  // namespace platform

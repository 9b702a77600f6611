#include "platform/user_config.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/text.h"

namespace platform {

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const struct passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    std::string folder = home;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/.config";
}

bool CreateFolders(const std::string& folder) {
    struct stat st;
    if (folder.empty()) return false;
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = FolderOf(folder);
    if (parent.size() > 1 && !CreateFolders(parent.substr(0, parent.size() - 1))) return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool FolderIsWritable(const std::string& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform

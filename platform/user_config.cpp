/*
 * Works out a user's configuration and data folders from the environment, and creates or probes
 * folders. UserFolder holds the rule that both lookups share, and its empty result means no
 * absolute path was found, which DataFolders leaves out of its list. CreateFolders goes from the
 * deepest folder up to the first that exists, then makes the missing ones on the way back.
 */
#include "platform/user_config.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/text.h"

namespace platform {

namespace {

// The folder named by `variable` when it is absolute, else `below` in the home folder (from the
// password database when HOME is unset); empty when neither is known.
std::string UserFolder(const char* variable, const char* below) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const struct passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    std::string folder = home;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + below;
}

std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string UserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", "/.config"); }

std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    std::string own = UserFolder("XDG_DATA_HOME", "/.local/share");
    if (!own.empty()) folders.push_back(WithoutTrailingSlashes(own));
    const char* given = std::getenv("XDG_DATA_DIRS");
    // A variable that is set but empty counts as unset, while a list of only relative entries does
    // not bring the defaults back.
    std::string list = given != nullptr && given[0] != '\0' ? given : "/usr/local/share:/usr/share";
    std::string::size_type start = 0;
    // For "/a:/b" the entries start at 0 and 3; the last end is the size 5, so start becomes 6 and
    // the loop ends.
    while (start <= list.size()) {
        std::string::size_type end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        // Relative entries are invalid and ignored, as the rules say.
        if (!folder.empty() && folder[0] == '/') folders.push_back(WithoutTrailingSlashes(folder));
        start = end + 1;
    }
    return folders;
}

bool CreateFolders(const std::string& folder, FileError* error) {
    FileError unused;
    FileError& failure = error != nullptr ? *error : unused;
    struct stat st;
    if (folder.empty()) {
        failure = {FileProblem::kMissing, ENOENT, 0};
        return false;
    }
    if (stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        failure = {FileProblem::kSystem, ENOTDIR, 0};
        return false;
    }
    std::string parent = FolderOf(folder);
    // The recursion stops at "/" or at a relative name without a folder part, whose parent is
    // empty.
    if (parent.size() > 1 && !CreateFolders(parent.substr(0, parent.size() - 1), &failure)) {
        return false;
    }
    // For "a/b/" the call for the parent has already made "a/b", so EEXIST here is a success.
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    failure = {FileProblem::kSystem, errno, 0};
    return false;
}

bool FolderIsWritable(const std::string& folder) {
    // Creating an entry takes search permission on the folder as well as write permission.
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform

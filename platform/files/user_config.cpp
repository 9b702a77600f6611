#include "platform/files/user_config.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/text/text.h"

namespace platform {

namespace {

constexpr int kMostLinks = 40;  // the kernel's own limit

std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// `path` when it is absolute, else empty.
std::string Absolute(const char* path) {
    return path != nullptr && path[0] == '/' ? WithoutTrailingSlashes(path) : std::string();
}

// The home folder of the caller's account, from the password database; empty when unknown.
std::string AccountHome() {
    const struct passwd* user = getpwuid(geteuid());
    return Absolute(user != nullptr ? user->pw_dir : nullptr);
}

// The folder named by `variable` when it is absolute, else `below` in the home folder (from the
// password database when HOME is unset); empty when neither is known.
std::string UserFolder(const char* variable, const char* below) {
    std::string given = Absolute(std::getenv(variable));
    if (!given.empty()) return given;
    std::string home = Absolute(std::getenv("HOME"));
    if (home.empty()) home = AccountHome();
    return home.empty() ? std::string() : WithoutTrailingSlashes(home + below);
}

// Whether every part of `path` that exists belongs to the caller or root and, unless it has the
// sticky bit (as /tmp, where the shared-folder rules hold), is a folder that others may not
// write: in one they may, another user could swap a file for a link between a check and its
// use. The path that a link leads to is looked at the same way; `*links` counts the links looked
// into, bounded as the kernel bounds them.
bool PartsAreTrusted(const std::string& path, int* links) {
    for (std::string::size_type end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        struct stat st;
        // Nothing more stands there (a file on the way, already looked at, is no folder).
        if (lstat(part.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
        if (st.st_uid != geteuid() && st.st_uid != 0) return false;
        if (S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) != 0 && (st.st_mode & S_ISVTX) == 0) {
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            char text[4096];
            ssize_t n = readlink(part.c_str(), text, sizeof text - 1);
            if (n <= 0 || ++*links > kMostLinks) return false;
            text[n] = '\0';
            std::string target = text[0] == '/' ? std::string(text) : FolderOf(part) + text;
            if (!PartsAreTrusted(target, links)) return false;
        }
        if (end == std::string::npos) return true;
    }
}

}  // namespace

bool IsTrustedFolder(const std::string& folder) {
    int links = 0;
    return !folder.empty() && folder[0] == '/' && PartsAreTrusted(folder, &links);
}

std::string UserConfigFolder(const std::string& name, std::string* passedOver) {
    std::string given = UserFolder("XDG_CONFIG_HOME", "/.config");
    if (!given.empty()) {
        given += "/" + name;
        if (IsTrustedFolder(given)) return given;
        if (passedOver != nullptr) *passedOver = given;
    }
    // The caller's own home: HOME when it is theirs, else their account's.
    for (const std::string& home : {Absolute(std::getenv("HOME")), AccountHome()}) {
        if (home.empty()) continue;
        std::string folder = WithoutTrailingSlashes(home + "/.config") + "/" + name;
        if (folder != given && IsTrustedFolder(folder)) return folder;
    }
    return {};
}

std::vector<std::string> DataFolders(const std::string& name) {
    std::vector<std::string> folders;
    auto add = [&](const std::string& folder) {
        std::string own = WithoutTrailingSlashes(folder) + "/" + name;
        if (IsTrustedFolder(own)) folders.push_back(own);
    };
    std::string home = UserFolder("XDG_DATA_HOME", "/.local/share");
    if (!home.empty()) add(home);
    const char* given = std::getenv("XDG_DATA_DIRS");
    std::string list = given != nullptr && given[0] != '\0' ? given : "/usr/local/share:/usr/share";
    std::string::size_type start = 0;
    while (start <= list.size()) {
        std::string::size_type end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        // Relative entries are invalid and ignored, as the rules say.
        if (!folder.empty() && folder[0] == '/') add(folder);
        start = end + 1;
    }
    return folders;
}

bool IsForeignLink(const std::string& path) {
    struct stat link, holder;
    std::string folder = FolderOf(path);
    return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
           stat(folder.empty() ? "." : folder.c_str(), &holder) == 0 &&
           IsForeignInFolder(link, holder);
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
    if (parent.size() > 1 && !CreateFolders(parent.substr(0, parent.size() - 1), &failure)) {
        return false;
    }
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    failure = {FileProblem::kSystem, errno, 0};
    return false;
}

bool FolderIsWritable(const std::string& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::string CurrentFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : std::string();
}

std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::string folder = CurrentFolder();
    return folder.empty() ? path : PathIn(folder, path);
}

}  // namespace platform

#include "platform/winapi/framework/core/help_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/winapi/framework/core/executable_names.h"
#include "platform/files/safe_open.h"
#include "platform/files/user_config.h"

namespace {

// The whole file behind `fd`, or false when a read failed.
bool ReadAll(int fd, std::string* text) {
    text->clear();
    char chunk[16384];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text->append(chunk, static_cast<std::size_t>(got));
        if (static_cast<long long>(text->size()) > kHelpPageLimit) return false;  // grew since
    }
}

}  // namespace

bool ReadHelpPage(const std::string& executablePath, std::string* text, std::string* path) {
    for (const std::string& candidate : HelpFileCandidates(executablePath)) {
        // A link that another user made in the folder is not followed, as in the data folders'
        // other files.
        if (platform::IsForeignLink(candidate)) continue;
        platform::FileError error;
        int fd = platform::OpenRegularFile(candidate.c_str(), kHelpPageLimit, &error);
        if (fd < 0) continue;
        struct stat file;
        // Shown as the program's own words: only a page of the caller's or of the system's.
        bool trusted = fstat(fd, &file) == 0 && (file.st_uid == geteuid() || file.st_uid == 0);
        bool read = trusted && ReadAll(fd, text);
        close(fd);
        if (read) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

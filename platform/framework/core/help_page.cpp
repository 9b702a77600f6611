#include "platform/framework/core/help_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/safe_open.h"
#include "platform/files/user_config.h"
#include "platform/framework/core/executable_names.h"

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
        bool read = trusted && platform::ReadOpenedFile(fd, kHelpPageLimit, text, &error);
        close(fd);
        if (read) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

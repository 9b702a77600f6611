#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {

ScopedTempDir::ScopedTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/cirrovan-test-XXXXXX";
    // mkdtemp writes the real name over the six X's in place, so pattern holds the path
    // afterwards.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Tests may leave read-only folders behind; give them back their write bit first.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        // is_directory follows links, so without the symlink test a link would change the mode of
        // a folder outside this one.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string MakeSharedFolder(const ScopedTempDir& dir, const std::string& name) {
    // mkdtemp makes the scratch folder 0700; unless that is opened to 0755, another user could not
    // reach the folder inside it.
    std::string folder = dir.File(name);
    // mkdir takes the umask off the mode; chmod does not.
    if (chmod(dir.path().c_str(), 0755) != 0 || mkdir(folder.c_str(), 0700) != 0 ||
        chmod(folder.c_str(), 01777) != 0) {
        return {};
    }
    return folder;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int OpenLocked(const std::string& path, bool shared) {
    int fd = open(path.c_str(), (shared ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return -1;
    struct flock lock = {};
    lock.l_type = shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;  // the whole file
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return fd;
    close(fd);
    return -1;
}

}  // namespace testing_support

// Scratch folders and small file helpers for tests that touch the file system.
#pragma once

#include <string>

namespace testing_support {

// A fresh folder under $TMPDIR, removed with everything in it when the object goes.
class ScopedTempDir {
  public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Opens `dir` for anyone to pass through and makes `name` in it a folder that is sticky and that
// anyone may write, as /tmp is. Returns its path, or an empty text when it could not be made.
std::string MakeSharedFolder(const ScopedTempDir& dir, const std::string& name);

// Writes `bytes` to `path` as they stand (no line-end conversion); false on failure.
bool WriteBytes(const std::string& path, const std::string& bytes);
// The bytes of the file at `path`, or "<missing>" when it cannot be read.
std::string ReadBytes(const std::string& path);

// The file at `path` opened and locked as another run holds it, until the descriptor returned is
// closed: for writing under an exclusive lock, or (`shared`) for reading under a shared one. -1
// when it could not be had at once.
int OpenLocked(const std::string& path, bool shared = false);

}  // namespace testing_support

#include "platform/files/textfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/replace_file.h"

namespace platform {

bool ReadTextFile(const char* path, char* buffer, int capacity, int* length, FileError* error) {
    FileError unused;
    int fd = OpenRegularFile(path, -1, error != nullptr ? error : &unused);
    if (fd < 0) return false;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        if (error != nullptr) *error = {FileProblem::kSystem, errno, 0};
        close(fd);
        return false;
    }

    int count = 0;
    std::int64_t offset = 0;  // of the byte read last, from 1
    std::int64_t nul = 0;     // of the first NUL byte, while nothing but NULs followed it
    int nuls = 0;             // NULs at the end so far, which count toward the capacity
    bool cut = false;
    while (count + nuls < capacity) {
        int c = std::getc(file);
        if (c == EOF || c == 0x1A) break;
        ++offset;
        if (c == '\0') {
            if (nul == 0) nul = offset;
            ++nuls;
            continue;
        }
        if (nul != 0) {
            cut = true;
            break;
        }
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
                ++offset;
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[count++] = static_cast<char>(c);
    }
    buffer[count] = '\0';
    if (length != nullptr) *length = count;

    bool failed = std::ferror(file) != 0;
    if (failed && error != nullptr) *error = {FileProblem::kSystem, errno, 0};
    std::fclose(file);  // closing a file that was only read loses nothing
    if (!failed && cut) {
        if (error != nullptr) *error = {FileProblem::kNulByte, 0, 0, nul};
        return false;
    }
    return !failed;
}

bool WriteTextFile(const char* path, const char* text, FileError* error) {
    return WriteTextFile(path, text, LockWait(), error);
}

bool WriteTextFile(const char* path, const char* text, const LockWait& wait, FileError* error) {
    std::string bytes;
    std::size_t length = std::strlen(text);
    bytes.reserve(length + length / 8 + 16);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') bytes.push_back('\r');
        bytes.push_back(*p);
    }
    return ReplaceFileContents(path, bytes.data(), bytes.size(), wait, error);
}

}  // namespace platform

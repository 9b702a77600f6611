// Files that the user or another user put in place are outside input: a link planted in a folder
// that anyone may write, a FIFO that blocks the open for ever, a device without end.
//
// The kernel protects such folders itself (fs.protected_symlinks, fs.protected_regular) only
// when those are switched on, and never for links that we resolve ourselves. The rules here are
// the kernel's, always on: in a sticky folder that anyone may write, a link is followed only
// when its owner is the caller or the folder's owner, and a file of anyone else is not written.
// One rule goes further than the kernel's: a link is followed only when the caller or root made
// it, wherever it stands. The kernel lets a link of a folder's owner through, and root, making a
// memo in a folder of another user's, would write wherever that user's link pointed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

enum class FileProblem {
    kNone,
    kMissing,       // nothing stands at the path
    kSystem,        // a call failed; `error` holds its errno
    kForeignLink,   // a link in a shared folder, made by neither the caller nor its owner
    kOthersLink,    // elsewhere, a link that neither the caller nor root made
    kDanglingLink,  // a link to nothing
    kForeignFile,   // another user's file in a shared folder
    kNotRegular,    // a FIFO, a device, a folder or a socket where a file must be
    kTooLarge,      // more bytes than the reader takes
    kHardLink,      // in a shared folder, a file with another name elsewhere, not the caller's
    kLocked,        // another run kept the file locked for longer than the write may wait
    kNulByte,       // a text file with a NUL byte before its end
};

struct FileError {
    FileProblem problem = FileProblem::kNone;
    int error = 0;               // the errno of kSystem
    std::int64_t sizeLimit = 0;  // the bound that kTooLarge passed
    std::int64_t at = -1;        // kOthersLink: the link's owner; kNulByte: the byte's offset
};

// Why a file could not be used, in the words the system uses for its own errors
// ("Permission denied", "Not a regular file").
std::string FileErrorText(const FileError& error);

// Whether `folder` is sticky and anyone may write into it, as /tmp is: another user may have
// put anything there.
bool IsSharedFolder(const struct stat& folder);

// The name of the user `uid`, or the number itself when the system knows no such user.
std::string UserName(std::uint32_t uid);

// Whether `file`, found in `folder`, belongs to neither the caller nor the folder's owner.
bool IsForeignInFolder(const struct stat& file, const struct stat& folder);

// The same in such a folder: the files and links that the kernel's protection does not trust.
bool IsForeignInSharedFolder(const struct stat& file, const struct stat& folder);

// Follows the symbolic links at `path` itself to the file that is really meant, into `*target`
// (the path itself when it is no link). A link in a shared folder is followed only when its owner
// is the caller or the folder's owner (else kForeignLink), and anywhere only when its owner is
// the caller or root (else kOthersLink): a folder's owner may put a link in it to what only the
// caller may write. The same holds for a folder on the way that is a link; with `forWriting`, a
// link there to nothing is refused too (kDanglingLink), since writing would create its target.
// Elsewhere a dangling link gives the path it points at, which need not exist. False with `*error`
// set.
bool FollowLinks(const std::string& path, std::string* target, bool forWriting, FileError* error);

// Opens the regular file at `path` for reading, following links by the rules above and never
// blocking on a FIFO. The path is walked one name at a time from folders held open, never
// through a link unless it was checked as one, so what is checked is what is opened, whatever
// another user swaps in meanwhile. Names mean what they mean to the kernel: only links count
// toward its limit of 40 (ELOOP), a name followed by "/" or "/." must be a folder (ENOTDIR),
// and a link of /proc to a pipe or a socket (/dev/stdin) is refused as kNotRegular. In a shared
// folder a file with more than one name (a hard link, which another user may have made to a file
// they cannot read) is refused unless it belongs to the caller; root, whose files anyone may link
// to where the kernel does not forbid it, is refused any such file there. With a `sizeLimit` of 0
// or more, a larger file is refused (kTooLarge). Returns the descriptor, or -1 with `*error` set:
// kMissing when nothing stands at the path, but kDanglingLink when a link stands there.
int OpenRegularFile(const char* path, std::int64_t sizeLimit, FileError* error);

// Reads what is left of the file open at `fd` into `*bytes`, at most `sizeLimit` bytes: the bound
// is kept while reading too, since a file may grow after it was opened. Returns true, or false
// with `*error` set (kSystem and the read's errno, or kTooLarge) and what was read so far in
// `*bytes`.
bool ReadOpenedFile(int fd, std::int64_t sizeLimit, std::string* bytes, FileError* error);

// Opens the folder at `path` (an empty one is the current folder) as a descriptor to name files
// in (O_PATH), walked as OpenRegularFile walks a path. Returns the descriptor, or -1 with
// `*error` set.
int OpenFolder(const std::string& path, FileError* error);

}  // namespace platform

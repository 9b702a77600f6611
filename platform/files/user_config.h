// The user's own configuration folder, for programs installed where they cannot write, and
// the folders that data files are looked up in, as the XDG base directory rules say.
//
// These folders come from the environment, which a user who became root without a fresh login
// (su without "-") brings along: another user's folders, where that user may have put links to
// files of root's. A folder that belongs to neither the caller nor root is therefore passed over.
#pragma once

#include <string>
#include <vector>

#include "platform/files/safe_open.h"

namespace platform {

// Whether `folder` may hold what the caller reads and writes: it, and every folder on the way to
// it, belongs to the caller or to root, and none that others may write lacks the sticky bit.
// Each part of the path that exists is looked at, and a link there both as itself and by the
// path it leads to; the parts that do not exist yet are the caller's to make. False too when a
// part cannot be looked at.
bool IsTrustedFolder(const std::string& folder);

// The program's own configuration folder: `name` in $XDG_CONFIG_HOME when that is an absolute
// path, else in $HOME/.config (the home folder from the password database when HOME is unset).
// One that is not trusted (IsTrustedFolder) is passed over, its path put in `*passedOver` (when
// given), for `name` in ~/.config of the caller's own home: $HOME when it is the caller's, else
// the home of the caller's account. No separator at the end; empty when no trusted one is known.
std::string UserConfigFolder(const std::string& name, std::string* passedOver = nullptr);

// `name` in each folder that data files are looked up in, the first one found winning:
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share, then each absolute folder
// of $XDG_DATA_DIRS, else /usr/local/share and /usr/share. Those that are not trusted
// (IsTrustedFolder, `name` included) are passed over. No separator at their ends.
std::vector<std::string> DataFolders(const std::string& name);

// Whether the entry at `path` is a link that neither the caller nor the owner of the folder
// holding it made. In the configuration and data folders such a link is not followed, as in a
// folder that anyone may write (IsForeignInSharedFolder).
bool IsForeignLink(const std::string& path);

// Creates `folder` and any missing parents (mode 0700, as the configuration folders of a user
// should be). True when it exists as a folder afterwards; else false with `*error` (when given)
// saying why: the system's error, or kNotRegular when a file stands where a folder must.
bool CreateFolders(const std::string& folder, FileError* error = nullptr);

// The current folder, absolute; empty when the system cannot say (it was removed, or its path is
// longer than the system's limit).
std::string CurrentFolder();

// `path` as an absolute path: itself when it is one, else the current folder and it.
std::string AbsolutePath(const std::string& path);

// Whether this process may create files in `folder`.
bool FolderIsWritable(const std::string& folder);

}  // namespace platform

// The user's own configuration folder, for programs installed where they cannot write, and
// the folders that data files are looked up in, as the XDG base directory rules say.
#pragma once

#include <string>
#include <vector>

#include "platform/safe_open.h"

namespace platform {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the home folder from the
// password database when HOME is unset). No separator at the end; empty when neither is known.
std::string UserConfigFolder();

// The folders that data files are looked up in, the first one found winning: $XDG_DATA_HOME
// when it is an absolute path, else $HOME/.local/share, then each absolute folder of
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share. No separator at their ends.
std::vector<std::string> DataFolders();

// Creates `folder` and any missing parents (mode 0700, as the configuration folders of a user
// should be). True when it exists as a folder afterwards; else false with `*error` (when given)
// saying why: the system's error, or kNotRegular when a file stands where a folder must.
bool CreateFolders(const std::string& folder, FileError* error = nullptr);

// Whether this process may create files in `folder`.
bool FolderIsWritable(const std::string& folder);

}  // namespace platform

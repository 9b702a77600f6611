// Names the framework derives from the executable's path.
#pragma once

#include <string>
#include <vector>

// The application's title: the executable's file name without its folder and its extension.
std::string AppTitleFromPath(const std::string& executablePath);

// Where the program's help page is looked for, in this order: "<title>.html" beside the
// executable, then "<title>/<title>.html" in each data folder (platform::DataFolders, which
// passes over another user's), where an installed copy keeps it. (A WinHelp file,
// "<title>.HLP", is not looked for: nothing here shows one.)
std::vector<std::string> HelpFileCandidates(const std::string& executablePath);

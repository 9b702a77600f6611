// Names the framework derives from the executable's path.
#pragma once

#include <string>
#include <vector>

// The application's title: the executable's file name without its folder and its extension.
std::string AppTitleFromPath(const std::string& executablePath);

// The help file: the executable's path with ".HLP" in place of its extension, or added when the
// file name has none.
std::string HelpFilePathFromPath(const std::string& executablePath);

// Where the program's help is looked for, in this order: the help file beside the executable
// (HelpFilePathFromPath), "<title>.html" beside it, then "<title>/<title>.html" in each data
// folder (platform::DataFolders, which passes over another user's), where an installed copy
// keeps it.
std::vector<std::string> HelpFileCandidates(const std::string& executablePath);

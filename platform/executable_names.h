// Names the framework derives from the executable's path.
#pragma once

#include <string>

// The application's title: the executable's file name without its folder and its extension.
std::string AppTitleFromPath(const std::string& executablePath);

// The help file: the executable's path with ".HLP" in place of its extension, or added when the
// file name has none.
std::string HelpFilePathFromPath(const std::string& executablePath);

/*
 * Derives both names from the path's text alone, without touching the disk.
 */
#include "platform/executable_names.h"

#include <filesystem>

std::string AppTitleFromPath(const std::string& executablePath) {
    // Only the last extension goes: "a.b.exe" gives "a.b".
    return std::filesystem::path(executablePath).stem().string();
}

std::string HelpFilePathFromPath(const std::string& executablePath) {
    return std::filesystem::path(executablePath).replace_extension(".HLP").string();
}

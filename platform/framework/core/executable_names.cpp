#include "platform/framework/core/executable_names.h"

#include <filesystem>

#include "platform/files/user_config.h"

std::string AppTitleFromPath(const std::string& executablePath) {
    return std::filesystem::path(executablePath).stem().string();
}

std::vector<std::string> HelpFileCandidates(const std::string& executablePath) {
    const std::string title = AppTitleFromPath(executablePath);
    const std::string page = title + ".html";
    std::vector<std::string> candidates = {
        std::filesystem::path(executablePath).replace_filename(page).string()};
    for (const std::string& folder : platform::DataFolders(title)) {
        candidates.push_back(folder + "/" + page);
    }
    return candidates;
}

// The names the framework derives from the executable's path.
#include "platform/framework/core/executable_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ExecutableNames, TheTitleComesFromTheFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"/usr/bin/cirrovan", "cirrovan"},
        {"/opt/cirrovan/Cirrovan.exe", "Cirrovan"},
        // A dot in a folder's name is no extension of the file's.
        {"/home/me/v1.01/cirrovan", "cirrovan"},
        {"/x/cirrovan.tar.bin", "cirrovan.tar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppTitleFromPath(c.path), c.title) << c.path;
    }
}

TEST(ExecutableNames, HelpIsLookedForBesideTheProgramThenInTheDataFolders) {
    const std::string home = std::getenv("XDG_DATA_HOME");
    const std::string dirs = std::getenv("XDG_DATA_DIRS");
    setenv("XDG_DATA_HOME", "/home/me/.local/share", 1);
    setenv("XDG_DATA_DIRS", "/usr/local/share/:/usr/share", 1);
    EXPECT_EQ(HelpFileCandidates("/usr/bin/cirrovan"),
              (std::vector<std::string>{
                  "/usr/bin/cirrovan.html", "/home/me/.local/share/cirrovan/cirrovan.html",
                  "/usr/local/share/cirrovan/cirrovan.html", "/usr/share/cirrovan/cirrovan.html"}));
    unsetenv("XDG_DATA_DIRS");  // the rules' default
    EXPECT_EQ(HelpFileCandidates("/opt/c/cirrovan").back(), "/usr/share/cirrovan/cirrovan.html");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
}

}  // namespace

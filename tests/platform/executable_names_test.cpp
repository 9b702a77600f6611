// The names the framework derives from the executable's path.
#include "platform/executable_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ExecutableNames, TitleAndHelpFileComeFromTheFileName) {
    struct Case {
        const char* path;
        const char* title;
        const char* help;
    };
    const Case cases[] = {
        {"/usr/bin/cirrovan", "cirrovan", "/usr/bin/cirrovan.HLP"},
        {"/opt/cirrovan/Cirrovan.exe", "Cirrovan", "/opt/cirrovan/Cirrovan.HLP"},
        // A dot in a folder's name is no extension of the file's.
        {"/home/me/v1.01/cirrovan", "cirrovan", "/home/me/v1.01/cirrovan.HLP"},
        {"/x/cirrovan.tar.bin", "cirrovan.tar", "/x/cirrovan.tar.HLP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppTitleFromPath(c.path), c.title) << c.path;
        EXPECT_EQ(HelpFilePathFromPath(c.path), c.help) << c.path;
    }
}

}  // namespace

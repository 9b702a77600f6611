// The configuration and data folders, as the environment names them and as the caller may trust
// them: another user's, which root's run meets after su without "-", are passed over.
#include "platform/files/user_config.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::kNobody;
using testing_support::ScopedTempDir;

// Sets the variables for one test and puts back what they were.
class ScopedVariables {
  public:
    explicit ScopedVariables(std::vector<std::pair<const char*, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            old_.push_back({name, old != nullptr, old != nullptr ? old : ""});
            setenv(name, value.c_str(), 1);
        }
    }
    ~ScopedVariables() {
        for (const Old& old : old_) {
            if (old.was) {
                setenv(old.name, old.value.c_str(), 1);
            } else {
                unsetenv(old.name);
            }
        }
    }

  private:
    struct Old {
        const char* name;
        bool was;
        std::string value;
    };
    std::vector<Old> old_;
};

// Folders of the caller's, of root's (nothing yet made counts as the caller's to make), and
// others with another user's folder, link or subfolder on the way.
class TrustedFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to make another user's folders";
        namespace fs = std::filesystem;
        for (const char* folder : {"mine/cirrovan", "theirs/cirrovan", "below/cirrovan", "home"}) {
            ASSERT_TRUE(fs::create_directories(dir_.File(folder))) << folder;
        }
        ASSERT_EQ(chown(dir_.File("theirs").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(dir_.File("below/cirrovan").c_str(), kNobody, kNobody), 0);
        // Another user's link to a folder of the caller's, and the caller's to another user's.
        fs::create_symlink(dir_.File("mine"), dir_.File("their-link"));
        ASSERT_EQ(lchown(dir_.File("their-link").c_str(), kNobody, kNobody), 0);
        fs::create_symlink("theirs", dir_.File("link-to-theirs"));
    }

    ScopedTempDir dir_;
};

TEST_F(TrustedFolderTest, DataFoldersOfAnotherUserArePassedOver) {
    ScopedVariables variables(
        {{"XDG_DATA_HOME", dir_.File("theirs")},
         {"XDG_DATA_DIRS", dir_.File("mine") + ":" + dir_.File("below") + ":" +
                               dir_.File("their-link") + ":" + dir_.File("link-to-theirs") + ":" +
                               dir_.File("theirs/sub") + ":" + dir_.File("not-yet") +
                               ":/usr/share"}});
    EXPECT_EQ(platform::DataFolders("cirrovan"),
              (std::vector<std::string>{dir_.File("mine/cirrovan"), dir_.File("not-yet/cirrovan"),
                                        "/usr/share/cirrovan"}));
}

TEST_F(TrustedFolderTest, AnotherUsersConfigurationFolderGivesWayToTheCallersOwn) {
    std::string home = dir_.File("home");
    struct Case {
        std::string config;  // XDG_CONFIG_HOME
        std::string home;    // HOME
        std::string passedOver;
        std::string used;
    };
    const std::string account = getpwuid(geteuid())->pw_dir;
    const Case cases[] = {
        {dir_.File("mine"), home, "", dir_.File("mine/cirrovan")},
        {dir_.File("theirs"), home, dir_.File("theirs/cirrovan"), home + "/.config/cirrovan"},
        {dir_.File("below"), home, dir_.File("below/cirrovan"), home + "/.config/cirrovan"},
        {dir_.File("their-link"), home, dir_.File("their-link/cirrovan"),
         home + "/.config/cirrovan"},
        // HOME is another user's too: the home of the caller's account.
        {dir_.File("theirs"), dir_.File("theirs"), dir_.File("theirs/cirrovan"),
         account + "/.config/cirrovan"},
        {"", dir_.File("theirs"), dir_.File("theirs/.config/cirrovan"),
         account + "/.config/cirrovan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config + " " + c.home);
        ScopedVariables variables({{"XDG_CONFIG_HOME", c.config}, {"HOME", c.home}});
        std::string passedOver;
        EXPECT_EQ(platform::UserConfigFolder("cirrovan", &passedOver), c.used);
        EXPECT_EQ(passedOver, c.passedOver);
    }
}

}  // namespace

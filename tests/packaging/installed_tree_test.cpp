// The tree that `cmake --install` made (the install_tree test, which runs first), used as a new
// user meets it: a fresh home, a settings file with only a WeatherUrl, no icon or template of the
// user's own. The installed samples make the memo; the user's own files win; F1's route finds the
// installed help page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/framework/core/executable_names.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

constexpr char kPrefix[] = CIRROVAN_INSTALL_PREFIX;
constexpr char kPages[] = CIRROVAN_SOURCE_DIR "/examples/pages/";

class InstalledTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(kPrefix) + "/bin/cirrovan-cli"))
            << "the install_tree test installs the tree first";
        ASSERT_TRUE(std::filesystem::create_directories(home_.File("config/cirrovan")));
        ASSERT_TRUE(std::filesystem::create_directories(home_.File("work")));
        // The user's own data folder is empty; the installed tree is the system's.
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home_.File("config").c_str(), 1);
        setenv("XDG_DATA_HOME", home_.File("data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (home_.File("nothing") + ":" + kPrefix + "/share").c_str(), 1);
        // A copy of the installed program in a folder it cannot write, as in /usr/bin: its
        // settings are the user's, in the configuration folder.
        ASSERT_TRUE(std::filesystem::create_directories(home_.File("bin")));
        program_ = home_.File("bin/cirrovan-cli");
        std::filesystem::copy_file(std::string(kPrefix) + "/bin/cirrovan-cli", program_);
        ASSERT_TRUE(WriteBytes(home_.File("config/cirrovan/Cirrovan.ini"),
                               std::string("[Cirrovan]\r\nWeatherUrl=file://") + kPages + "\r\n"));
        chmod(home_.File("bin").c_str(), 0555);
    }
    void TearDown() override { chmod(home_.File("bin").c_str(), 0755); }

    ScopedTempDir home_;
    std::string program_;
};

TEST_F(InstalledTreeTest, TheFirstDownloadUsesTheInstalledSamplesAndTheUsersOwnWin) {
    if (geteuid() == 0) {
        // Root writes into any folder, so the copy's settings would lie beside it.
        ASSERT_TRUE(WriteBytes(home_.File("bin/Cirrovan.ini"),
                               std::string("[Cirrovan]\r\nWeatherUrl=file://") + kPages + "\r\n"));
    }
    auto run = RunProcess(program_, {"--area-code", "12345", "--days", "3"}, home_.File("work"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "XML file 'weather.xml' successfully downloaded !\nWritten to " +
                           home_.File("work/weather.xml") +
                           "\nThe forecast is for Cirrus Falls, OR.\n");
    // The samples are said, with their paths, so that they are not taken for the user's own.
    const std::string samples = std::string(kPrefix) + "/share/cirrovan/";
    EXPECT_EQ(run.err, "There is no 'icon.txt' in '" + home_.File("work") +
                           "': the icon file used is '" + samples +
                           "icon.txt', from the data folders.\nThere is no 'weather.txt' in '" +
                           home_.File("work") + "': the XML template used is '" + samples +
                           "weather.txt', from the data folders.\n");
    std::string memo = ReadBytes(home_.File("work/weather.xml"));
    // The sample template, its icon and the saved page's place.
    EXPECT_TRUE(
        memo.starts_with("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<memo>\r\n"
                         "<icon>sun</icon>\r\n<title>Cirrus Falls, OR</title>"))
        << memo;
    EXPECT_FALSE(std::filesystem::exists(std::string(kPrefix) + "/share/cirrovan/weather.xml"));

    // An icon of the user's own in the current folder wins over the installed one.
    ASSERT_TRUE(WriteBytes(home_.File("work/icon.txt"), "mine"));
    run = RunProcess(program_, {"--no-save"}, home_.File("work"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadBytes(home_.File("work/weather.xml")).find("<icon>mine</icon>"),
              std::string::npos);
}

// The installed program where it was installed, in a prefix its caller may write (root's run of
// a `--prefix P` install, anyone's of a `--prefix ~/.local` one): no settings file is made
// beside it; the user's configuration folder keeps them. One of the caller's there stays in use.
TEST_F(InstalledTreeTest, TheInstalledProgramKeepsNoNewSettingsBesideIt) {
    const std::string installed = std::string(kPrefix) + "/bin/cirrovan-cli";
    const std::string beside = std::string(kPrefix) + "/bin/Cirrovan.ini";
    ASSERT_FALSE(std::filesystem::exists(beside));
    auto run = RunProcess(installed, {"--help"}, home_.File("work"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Nothing is fetched from where the file would not set it.
    ASSERT_NE(run.out.find("Settings file: " + home_.File("config/cirrovan/Cirrovan.ini") + "\n"),
              std::string::npos)
        << run.out;
    run = RunProcess(installed, {"--area-code", "12345", "--days", "3"}, home_.File("work"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(beside));
    EXPECT_NE(ReadBytes(home_.File("config/cirrovan/Cirrovan.ini")).find("AreaCode=12345"),
              std::string::npos);

    ASSERT_TRUE(WriteBytes(beside, std::string("[Cirrovan]\r\nWeatherUrl=file://") + kPages +
                                       "\r\nAreaCode=12345\r\n"));
    run = RunProcess(installed, {"--days", "2"}, home_.File("work"));
    std::string saved = ReadBytes(beside);
    std::filesystem::remove(beside);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(saved.find("Days=2"), std::string::npos) << saved;
}

TEST_F(InstalledTreeTest, HelpFindsTheInstalledPage) {
    const std::string page = std::string(kPrefix) + "/share/cirrovan/cirrovan.html";
    ASSERT_TRUE(std::filesystem::is_regular_file(page));
    std::string found;
    for (const std::string& candidate :
         HelpFileCandidates(std::string(kPrefix) + "/bin/cirrovan")) {
        if (std::filesystem::is_regular_file(candidate)) {
            found = candidate;
            break;
        }
    }
    EXPECT_EQ(found, page);
    // The page has the topics the dialogs open it at.
    std::string text = ReadBytes(page);
    EXPECT_NE(text.find("id=\"main-dialog\""), std::string::npos);
    EXPECT_NE(text.find("id=\"about-box\""), std::string::npos);
}

}  // namespace

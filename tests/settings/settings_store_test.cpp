#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/module.h"
#include "settings/settings_values.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

// The running executable seems to lie in a fresh folder; the values start out as leftovers.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetModuleFileNameForTesting(dir_.File("cirrovan").c_str());
        std::strcpy(IconFileName, "stale icon");
        std::strcpy(TemplateFileName, "stale template");
        std::strcpy(AreaCode, "stale");
        ForecastDays = 99;
        std::strcpy(WeatherUrl, "stale url");
    }
    void TearDown() override { platform::SetModuleFileNameForTesting(""); }

    std::string IniPath() const { return dir_.File("Cirrovan.ini"); }
    void WriteIni(const std::string& bytes) const { ASSERT_TRUE(WriteBytes(IniPath(), bytes)); }
    static void SetValues(const char* icon, const char* xml, const char* area, int days) {
        std::strcpy(IconFileName, icon);
        std::strcpy(TemplateFileName, xml);
        std::strcpy(AreaCode, area);
        ForecastDays = static_cast<unsigned char>(days);
    }

    ScopedTempDir dir_;
};

TEST_F(SettingsStoreTest, NoFileGivesTheDefaultsAndALoadCreatesNone) {
    EXPECT_EQ(SettingsFilePath(), IniPath());
    EXPECT_EQ(LoadSettings(), 1);
    EXPECT_STREQ(IconFileName, "icon.txt");
    EXPECT_STREQ(TemplateFileName, "weather.txt");
    EXPECT_STREQ(AreaCode, "");
    EXPECT_EQ(ForecastDays, 10);
    EXPECT_STREQ(WeatherUrl, kDefaultWeatherUrl);
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

// Asserted as text: no test fetches the real service.
TEST_F(SettingsStoreTest, DefaultAddressIsTheOpenMeteoSourceEndingWhereTheAreaCodeGoes) {
    EXPECT_STREQ(kDefaultWeatherUrl, "open-meteo://api.open-meteo.com/v1/forecast?zip=");
}

TEST_F(SettingsStoreTest, DaysKeepTheirLowByteUpToTen) {
    struct {
        const char* line;
        int days;
    } cases[] = {{"", 10},
                 {"Days=0\r\n", 0},
                 {"Days=7\r\n", 7},
                 {"Days=11\r\n", 10},
                 {"Days=256\r\n", 0},
                 {"Days=266\r\n", 10},
                 {"Days=-1\r\n", 10},
                 {"Days=3x\r\n", 3}};
    for (const auto& c : cases) {
        WriteIni(std::string("[Cirrovan]\r\nIcon=i\r\n") + c.line);
        ForecastDays = 99;
        LoadSettings();
        EXPECT_EQ(ForecastDays, c.days) << c.line;
    }
}

TEST_F(SettingsStoreTest, LongValuesAreCutToTheirBuffers) {
    WriteIni("[Cirrovan]\r\nIcon=" + std::string(300, 'i') +
             "\r\nXmlTemplate=" + std::string(300, 't') +
             "\r\nAreaCode=1234567\r\nWeatherUrl=" + std::string(1100, 'u') + "\r\n");
    LoadSettings();
    EXPECT_EQ(std::string(IconFileName), std::string(254, 'i'));
    EXPECT_EQ(std::string(TemplateFileName), std::string(254, 't'));
    EXPECT_STREQ(AreaCode, "12345");
    EXPECT_EQ(std::string(WeatherUrl), std::string(1023, 'u'));
}

TEST_F(SettingsStoreTest, FirstSaveWritesAFreshFileThatReadsBack) {
    SetValues("my icon.txt", "c:weather.txt", "90210", 7);
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(ReadBytes(IniPath()),
              "[Cirrovan]\r\nIcon=my icon.txt\r\nXmlTemplate=c:weather.txt\r\n"
              "AreaCode=90210\r\nDays=7\r\n");
    SetValues("", "", "", 0);
    LoadSettings();
    EXPECT_STREQ(IconFileName, "my icon.txt");
    EXPECT_STREQ(TemplateFileName, "c:weather.txt");
    EXPECT_STREQ(AreaCode, "90210");
    EXPECT_EQ(ForecastDays, 7);
    EXPECT_STREQ(WeatherUrl, kDefaultWeatherUrl);

    // Days is written as an unsigned byte, whatever reading it back makes of it.
    ForecastDays = 200;
    SaveSettings();
    EXPECT_NE(ReadBytes(IniPath()).find("\r\nDays=200\r\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, AHandSetAddressIsUsedAndSurvivesEverySave) {
    WriteIni("[Cirrovan]\r\nWeatherUrl=file:///home/me/page.txt?\r\n");
    LoadSettings();
    EXPECT_STREQ(WeatherUrl, "file:///home/me/page.txt?");
    SetValues("a", "b", "12345", 3);
    SaveSettings();
    SetValues("c", "d", "54321", 4);
    SaveSettings();
    EXPECT_EQ(ReadBytes(IniPath()),
              "[Cirrovan]\r\nWeatherUrl=file:///home/me/page.txt?\r\n"
              "Icon=c\r\nXmlTemplate=d\r\nAreaCode=54321\r\nDays=4\r\n");
    std::strcpy(WeatherUrl, "changed in memory");
    LoadSettings();
    EXPECT_STREQ(WeatherUrl, "file:///home/me/page.txt?");
}

TEST_F(SettingsStoreTest, AHandEditedFileIsReadAndOnlyItsFourValuesChange) {
    const std::string before =
        "; Cirrovan settings, kept by hand\n"
        "[Display]\n"
        "Icon=not ours\n"
        "\n"
        "[ CIRROVAN ]\n"
        "  icon = \"my icons.txt\"  \n"
        "XMLTEMPLATE\t=\tc:\\rex\\weather.txt\r\n"
        ";AreaCode=00000\n"
        "areacode = 10001\n"
        "days=5 ; five is plenty\n"
        "WeatherUrl = 'http://gateway.example.org/x?u='\n"
        "\n"
        "[Other]\n"
        "Days=1\n";
    WriteIni(before);
    LoadSettings();
    EXPECT_STREQ(IconFileName, "my icons.txt");
    EXPECT_STREQ(TemplateFileName, "c:\\rex\\weather.txt");
    EXPECT_STREQ(AreaCode, "10001");
    EXPECT_EQ(ForecastDays, 5);
    EXPECT_STREQ(WeatherUrl, "http://gateway.example.org/x?u=");

    SetValues("new.txt", "t.txt", "20002", 9);
    SaveSettings();
    EXPECT_EQ(ReadBytes(IniPath()),
              "; Cirrovan settings, kept by hand\n"
              "[Display]\n"
              "Icon=not ours\n"
              "\n"
              "[ CIRROVAN ]\n"
              "  icon = new.txt  \n"
              "XMLTEMPLATE\t=\tt.txt\r\n"
              ";AreaCode=00000\n"
              "areacode = 20002\n"
              "days=9\n"
              "WeatherUrl = 'http://gateway.example.org/x?u='\n"
              "\n"
              "[Other]\n"
              "Days=1\n");
}

TEST_F(SettingsStoreTest, TheFileLiesBesideTheExecutableWhateverItsName) {
    std::filesystem::create_directory(dir_.File("bin"));
    platform::SetModuleFileNameForTesting(dir_.File("bin/renamed-tool").c_str());
    EXPECT_EQ(SettingsFilePath(), dir_.File("bin/Cirrovan.ini"));
    SetValues("a", "b", "12345", 3);
    SaveSettings();
    EXPECT_TRUE(std::filesystem::exists(dir_.File("bin/Cirrovan.ini")));
    EXPECT_FALSE(std::filesystem::exists(IniPath()));

    platform::SetModuleFileNameForTesting("");
    std::string real = platform::ModuleFileName();
    EXPECT_EQ(real, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(SettingsFilePath(), real.substr(0, real.rfind('/') + 1) + "Cirrovan.ini");
}

TEST_F(SettingsStoreTest, AFailedSaveLeavesTheOldFileWhole) {
    // A file-size limit makes the write run out of room half-way, like a full disk.
    const std::string before = "[Cirrovan]\r\nDays=5\r\n;" + std::string(100000, 'x') + "\r\n";
    WriteIni(before);
    EXPECT_EQ(testing_support::RunWithFileSizeLimit(4096,
                                                    [] {
                                                        SetValues("a", "b", "12345", 3);
                                                        return SaveSettings() == 1 ? 0 : 3;
                                                    }),
              0);
    EXPECT_EQ(ReadBytes(IniPath()), before);
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir_.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsStoreTest, ASaveIntoAReadOnlyFolderLeavesTheOldFileWhole) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string before = "[Cirrovan]\r\nDays=5\r\n";
    WriteIni(before);
    chmod(dir_.path().c_str(), 0555);
    SetValues("a", "b", "12345", 3);
    SaveSettings();
    EXPECT_EQ(ReadBytes(IniPath()), before);
    LoadSettings();
    EXPECT_EQ(ForecastDays, 5);
}

}  // namespace

namespace {

// A program installed where it cannot write keeps its settings in the user's own folder.
class SettingsLocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldXdg_ = old != nullptr ? old : "";
        hadXdg_ = old != nullptr;
        const char* home = std::getenv("HOME");
        oldHome_ = home != nullptr ? home : "";
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    }
    void TearDown() override {
        platform::SetModuleFileNameForTesting("");
        setenv("HOME", oldHome_.c_str(), 1);
        if (hadXdg_) {
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    ScopedTempDir dir_;
    std::string oldXdg_;
    std::string oldHome_;
    bool hadXdg_ = false;
};

TEST_F(SettingsLocationTest, AnUnwritableProgramFolderSendsTheSettingsToTheUserFolder) {
    // A folder that cannot be written into, whoever runs the test.
    platform::SetModuleFileNameForTesting(dir_.File("missing/bin/cirrovan").c_str());
    std::string userFile = dir_.File("config/cirrovan/Cirrovan.ini");
    EXPECT_EQ(SettingsFilePath(), userFile);

    EXPECT_EQ(LoadSettings(), 1);
    EXPECT_FALSE(std::filesystem::exists(userFile));
    std::strcpy(AreaCode, "12345");
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(
        ReadBytes(userFile),
        "[Cirrovan]\r\nIcon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\nDays=10\r\n");
    struct stat st;
    ASSERT_EQ(stat(dir_.File("config/cirrovan").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Without XDG_CONFIG_HOME the folder is ~/.config.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", dir_.File("home").c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), dir_.File("home/.config/cirrovan/Cirrovan.ini"));
}

TEST_F(SettingsLocationTest, AFileBesideTheProgramStaysTheRule) {
    std::filesystem::create_directory(dir_.File("bin"));
    platform::SetModuleFileNameForTesting(dir_.File("bin/cirrovan").c_str());
    EXPECT_EQ(SettingsFilePath(), dir_.File("bin/Cirrovan.ini"));

    if (geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
    WriteBytes(dir_.File("bin/Cirrovan.ini"), "[Cirrovan]\r\nAreaCode=54321\r\n");
    chmod(dir_.File("bin").c_str(), 0555);
    EXPECT_EQ(SettingsFilePath(), dir_.File("bin/Cirrovan.ini"));
    chmod(dir_.File("bin").c_str(), 0755);
}

}  // namespace

#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/winapi/module.h"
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
        program_ = dir_.File("cirrovan");
        std::strcpy(IconFileName, "stale icon");
        std::strcpy(TemplateFileName, "stale template");
        std::strcpy(AreaCode, "stale");
        ForecastDays = 99;
        std::strcpy(WeatherUrl, "stale url");
    }

    std::string IniPath() const { return dir_.File("Cirrovan.ini"); }
    std::string program_;  // the running program, as its settings are looked for from it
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
    EXPECT_EQ(SettingsFilePath(program_), IniPath());
    EXPECT_EQ(LoadSettings(program_), 1);
    EXPECT_STREQ(IconFileName, "icon.txt");
    EXPECT_STREQ(TemplateFileName, "weather.txt");
    EXPECT_STREQ(AreaCode, "");
    EXPECT_EQ(ForecastDays, 10);
    EXPECT_STREQ(WeatherUrl, kDefaultWeatherUrl);
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

// Asserted as text: no test fetches the real service. A file without the key, or without the
// section, leaves the built-in source, to which the area code is appended. A file that holds
// lines but no [Cirrovan] one is read as no settings, and the warning says so; one of blank
// lines and comments alone is no settings without a word.
TEST_F(SettingsStoreTest, DefaultAddressIsTheOpenMeteoSourceEndingWhereTheAreaCodeGoes) {
    const std::string unread = "The settings file '" + IniPath() +
                               "' has no [Cirrovan] line, so nothing in it is read: the defaults "
                               "are used.";
    struct {
        const char* file;
        std::string warning;
    } cases[] = {{"[Cirrovan]\r\nAreaCode=12345\r\n", ""},
                 {"[Other]\r\nWeatherUrl=x\r\n", unread},
                 {"AreaCode=12345\r\nWeatherUrl=x\r\n", unread},
                 {"\xEF\xBB\xBF; mine\r\n\r\n", ""}};
    for (const auto& c : cases) {
        WriteIni(c.file);
        std::string warning;
        EXPECT_EQ(LoadSettings(program_, &warning), c.warning.empty() ? 1 : 0) << c.file;
        EXPECT_EQ(warning, c.warning) << c.file;
        EXPECT_STREQ(WeatherUrl, "open-meteo://api.open-meteo.com/v1/forecast?zip=") << c.file;
    }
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
        LoadSettings(program_);
        EXPECT_EQ(ForecastDays, c.days) << c.line;
    }
}

TEST_F(SettingsStoreTest, LongValuesAreCutToTheirBuffers) {
    WriteIni("[Cirrovan]\r\nIcon=" + std::string(300, 'i') +
             "\r\nXmlTemplate=" + std::string(300, 't') +
             "\r\nAreaCode=1234567\r\nWeatherUrl=" + std::string(1100, 'u') + "\r\n");
    LoadSettings(program_);
    EXPECT_EQ(std::string(IconFileName), std::string(254, 'i'));
    EXPECT_EQ(std::string(TemplateFileName), std::string(254, 't'));
    EXPECT_STREQ(AreaCode, "12345");
    EXPECT_EQ(std::string(WeatherUrl), std::string(1023, 'u'));
}

TEST_F(SettingsStoreTest, ValuesCutToTheirBuffersKeepWholeCharacters) {
    // "€" is three bytes: cut at 254 or 5 bytes it would leave one or two of them.
    WriteIni("[Cirrovan]\r\nIcon=" + std::string(252, 'i') + "\xE2\x82\xAC" +
             "\r\nXmlTemplate=" + std::string(251, 't') + "\xE2\x82\xAC.txt" +
             "\r\nAreaCode=1234\xC3\xA9\r\nWeatherUrl=" + std::string(1020, 'u') +
             "\xF0\x9F\x8C\xA7\r\n");
    EXPECT_EQ(LoadSettings(program_), 1);
    EXPECT_EQ(std::string(IconFileName), std::string(252, 'i'));
    EXPECT_EQ(std::string(TemplateFileName), std::string(251, 't') + "\xE2\x82\xAC");
    EXPECT_STREQ(AreaCode, "1234");
    EXPECT_EQ(std::string(WeatherUrl), std::string(1020, 'u'));
}

struct UnreadableCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string reason;
};

TEST_F(SettingsStoreTest, AFileThatCannotBeReadGivesTheDefaultsWithAWarningAndIsNeverReplaced) {
    const UnreadableCase cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "Not a regular file"},
        {"a FIFO, which would block the start for ever",
         [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "Not a regular file"},
        {"a link to an endless device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Not a regular file"},
        {"a link to nothing",
         [](const std::string& path) { std::filesystem::create_symlink("gone.ini", path); },
         "A link to a file that does not exist"},
        {"a file past the bound",
         [](const std::string& path) {
             WriteBytes(path, "[Cirrovan]\r\nAreaCode=12345\r\n;" + std::string(1 << 20, 'x'));
         },
         "Larger than 1048576 bytes"},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        program_ = dir.File("cirrovan");
        std::string path = dir.File("Cirrovan.ini");
        c.make(path);
        std::string warning;
        EXPECT_EQ(LoadSettings(program_, &warning), 0);
        EXPECT_EQ(warning, "The settings could not be read from '" + path + "': " + c.reason +
                               ". The defaults are used, and the file is left as it is.");
        EXPECT_STREQ(IconFileName, "icon.txt");
        EXPECT_STREQ(AreaCode, "");
        EXPECT_EQ(ForecastDays, 10);
        EXPECT_STREQ(WeatherUrl, kDefaultWeatherUrl);

        SetValues("a", "b", "12345", 3);
        EXPECT_EQ(SaveSettings(program_, &warning), 0);
        EXPECT_EQ(warning, "The settings could not be saved to '" + path + "': " + c.reason);
        EXPECT_FALSE(std::filesystem::exists(dir.File("gone.ini")));
    }
    EXPECT_EQ(ReadBytes(IniPath()), "<missing>");  // none was the fixture's own
}

// The path in a warning is shown with each character that a terminal or the window would act on
// (ESC, BEL, a bidi override) as a blank; the file is looked for under its own name.
TEST_F(SettingsStoreTest, AWarningShowsThePathWithoutCommands) {
    const std::string folder = dir_.File("bin\x1b]0;TITLE\x07\xE2\x80\xAE");
    const std::string shown = dir_.File("bin ]0;TITLE  ") + "/Cirrovan.ini";
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/Cirrovan.ini"));
    program_ = folder + "/cirrovan";
    std::string warning;
    EXPECT_EQ(LoadSettings(program_, &warning), 0);
    EXPECT_EQ(warning, "The settings could not be read from '" + shown +
                           "': Not a regular file. The defaults are used, and the file is left "
                           "as it is.");
    EXPECT_EQ(SaveSettings(program_, &warning), 0);
    EXPECT_EQ(warning, "The settings could not be saved to '" + shown + "': Not a regular file");
}

TEST_F(SettingsStoreTest, FirstSaveWritesAFreshFileThatReadsBack) {
    SetValues("my icon.txt", "c:weather.txt", "90210", 7);
    EXPECT_EQ(SaveSettings(program_), 1);
    EXPECT_EQ(ReadBytes(IniPath()),
              "[Cirrovan]\r\nIcon=my icon.txt\r\nXmlTemplate=c:weather.txt\r\n"
              "AreaCode=90210\r\nDays=7\r\n");
    SetValues("", "", "", 0);
    LoadSettings(program_);
    EXPECT_STREQ(IconFileName, "my icon.txt");
    EXPECT_STREQ(TemplateFileName, "c:weather.txt");
    EXPECT_STREQ(AreaCode, "90210");
    EXPECT_EQ(ForecastDays, 7);
    EXPECT_STREQ(WeatherUrl, kDefaultWeatherUrl);

    // Days is written as an unsigned byte, whatever reading it back makes of it.
    ForecastDays = 200;
    SaveSettings(program_);
    EXPECT_NE(ReadBytes(IniPath()).find("\r\nDays=200\r\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, AHandSetAddressIsUsedAndSurvivesEverySave) {
    WriteIni("[Cirrovan]\r\nWeatherUrl=file:///home/me/page.txt?\r\n");
    LoadSettings(program_);
    EXPECT_STREQ(WeatherUrl, "file:///home/me/page.txt?");
    SetValues("a", "b", "12345", 3);
    SaveSettings(program_);
    SetValues("c", "d", "54321", 4);
    SaveSettings(program_);
    EXPECT_EQ(ReadBytes(IniPath()),
              "[Cirrovan]\r\nWeatherUrl=file:///home/me/page.txt?\r\n"
              "Icon=c\r\nXmlTemplate=d\r\nAreaCode=54321\r\nDays=4\r\n");
    std::strcpy(WeatherUrl, "changed in memory");
    LoadSettings(program_);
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
    LoadSettings(program_);
    EXPECT_STREQ(IconFileName, "my icons.txt");
    EXPECT_STREQ(TemplateFileName, "c:\\rex\\weather.txt");
    EXPECT_STREQ(AreaCode, "10001");
    EXPECT_EQ(ForecastDays, 5);
    EXPECT_STREQ(WeatherUrl, "http://gateway.example.org/x?u=");

    SetValues("new.txt", "t.txt", "20002", 9);
    SaveSettings(program_);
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

// Every key a save writes, in the order and with the bytes it writes them: the four of the
// dialog, Country as it is written (capitals), and where each name was found; WeatherUrl stays
// where the user put it, and a found folder that would not read back is kept as none.
TEST_F(SettingsStoreTest, ASaveWritesItsKeysInTheirOrderWithTheirBytes) {
    WriteIni("[Cirrovan]\r\nWeatherUrl=file:///saved/\r\nCountry=de\r\n");
    LoadSettings(program_);
    SetValues("i.txt", "t.txt", "10115", 4);
    IconFound = {"i.txt", "/home/ann/icons"};
    TemplateFound = {"t.txt", "/home/ann/rex\nX=1"};
    EXPECT_EQ(SaveSettings(program_, nullptr, {"Country"}), 1);
    EXPECT_EQ(ReadBytes(IniPath()),
              "[Cirrovan]\r\nWeatherUrl=file:///saved/\r\nCountry=DE\r\nIcon=i.txt\r\n"
              "XmlTemplate=t.txt\r\nAreaCode=10115\r\nDays=4\r\nIconFoundAs=i.txt\r\n"
              "IconFoundIn=/home/ann/icons\r\n");

    // A folder that the file keeps is emptied, not left behind; Country stays as it is written
    // when the run does not save it.
    IconFound = {"i.txt", ""};
    std::strcpy(Country, "se");
    EXPECT_EQ(SaveSettings(program_), 1);
    EXPECT_EQ(ReadBytes(IniPath()),
              "[Cirrovan]\r\nWeatherUrl=file:///saved/\r\nCountry=DE\r\nIcon=i.txt\r\n"
              "XmlTemplate=t.txt\r\nAreaCode=10115\r\nDays=4\r\nIconFoundAs=i.txt\r\n"
              "IconFoundIn=\r\n");
    std::strcpy(Country, "");
    EXPECT_EQ(SaveSettings(program_, nullptr, {"Country"}), 1);
    EXPECT_NE(ReadBytes(IniPath()).find("\r\nCountry=US\r\n"), std::string::npos);
}

// Where a name was found is read with the name: a folder that is no absolute path (edited by
// hand), or one too long to read whole, is none, and the name with it, which is looked for afresh.
TEST_F(SettingsStoreTest, WhereANameWasFoundIsReadOnlyAsAWholeAbsoluteFolder) {
    const std::string longFolder = "/" + std::string(4095, 'f');  // as long as the buffer
    struct {
        const char* name;
        std::string lines;
        FoundFolder icon;
    } cases[] = {
        {"Absolute", "IconFoundAs=i.txt\r\nIconFoundIn=/home/ann\r\n", {"i.txt", "/home/ann"}},
        {"Relative", "IconFoundAs=i.txt\r\nIconFoundIn=home/ann\r\n", {}},
        {"FillsTheBuffer", "IconFoundAs=i.txt\r\nIconFoundIn=" + longFolder + "\r\n", {}},
        {"None", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni("[Cirrovan]\r\n" + c.lines + "XmlTemplateFoundAs=t\r\nXmlTemplateFoundIn=/t\r\n");
        IconFound = {"stale", "/stale"};
        LoadSettings(program_);
        EXPECT_EQ(IconFound.name, c.icon.name);
        EXPECT_EQ(IconFound.folder, c.icon.folder);
        EXPECT_EQ(TemplateFound.name, "t");
        EXPECT_EQ(TemplateFound.folder, "/t");
    }
    // The longest that reads whole.
    WriteIni("[Cirrovan]\r\nIconFoundAs=i.txt\r\nIconFoundIn=" + longFolder.substr(0, 4095) +
             "\r\n");
    LoadSettings(program_);
    EXPECT_EQ(IconFound.folder, longFolder.substr(0, 4095));
}

// A folder whose name holds a line end would read back as another folder (the part before it)
// and a key of its own: it is not kept, and the next run looks for the name afresh.
TEST_F(SettingsStoreTest, AFolderWithALineEndInItsNameIsNotKept) {
    for (const char* folder : {"/home/ann/rex\rIcon=x", "/home/ann/rex\r", "/home/ann/rex\n"}) {
        SCOPED_TRACE(folder);
        WriteIni("[Cirrovan]\r\n");
        LoadSettings(program_);
        SetValues("i.txt", "t.txt", "10115", 4);
        IconFound = {"i.txt", "/home/ann/icons"};
        TemplateFound = {"t.txt", folder};
        EXPECT_EQ(SaveSettings(program_), 1);
        EXPECT_EQ(ReadBytes(IniPath()).find("/home/ann/rex"), std::string::npos)
            << ReadBytes(IniPath());
        LoadSettings(program_);
        EXPECT_EQ(TemplateFound.folder, "");
        EXPECT_STREQ(IconFileName, "i.txt");
        EXPECT_EQ(IconFound.folder, "/home/ann/icons");
    }
}

TEST_F(SettingsStoreTest, TheFileLiesBesideTheExecutableWhateverItsName) {
    std::filesystem::create_directory(dir_.File("bin"));
    program_ = dir_.File("bin/renamed-tool");
    EXPECT_EQ(SettingsFilePath(program_), dir_.File("bin/Cirrovan.ini"));
    SetValues("a", "b", "12345", 3);
    SaveSettings(program_);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("bin/Cirrovan.ini")));
    EXPECT_FALSE(std::filesystem::exists(IniPath()));

    std::string real = platform::ModuleFileName();
    program_ = real;
    EXPECT_EQ(real, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(SettingsFilePath(program_), real.substr(0, real.rfind('/') + 1) + "Cirrovan.ini");
}

TEST_F(SettingsStoreTest, AFailedSaveLeavesTheOldFileWhole) {
    // A file-size limit makes the write run out of room half-way, like a full disk.
    const std::string before = "[Cirrovan]\r\nDays=5\r\n;" + std::string(100000, 'x') + "\r\n";
    WriteIni(before);
    std::string expected = "The settings could not be saved to '" + IniPath() + "': File too large";
    EXPECT_EQ(testing_support::RunWithFileSizeLimit(
                  4096,
                  [&] {
                      SetValues("a", "b", "12345", 3);
                      std::string warning;
                      return SaveSettings(program_, &warning) == 0 && warning == expected ? 0 : 3;
                  }),
              0);
    EXPECT_EQ(ReadBytes(IniPath()), before);
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir_.path())) ++files;
    EXPECT_EQ(files, 1);
}

// Run as another user when the tests run as root, whom no permission stops.
TEST_F(SettingsStoreTest, ASaveThatCannotWorkSaysWhy) {
    const std::string before = "[Cirrovan]\r\nDays=5\r\n";
    WriteIni(before);
    chmod(IniPath().c_str(), 0444);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.path().c_str(), testing_support::kNobody, 0), 0);
        ASSERT_EQ(chown(IniPath().c_str(), testing_support::kNobody, 0), 0);
    }
    std::string expected =
        "The settings could not be saved to '" + IniPath() + "': Permission denied";
    auto save = [this, &expected] {
        SetValues("a", "b", "12345", 3);
        std::string warning;
        int result = SaveSettings(program_, &warning);
        return result == 1 ? 1 : warning == expected ? 0 : 2;
    };
    EXPECT_EQ(testing_support::RunAsAnotherUser(save), 0);
    EXPECT_EQ(ReadBytes(IniPath()), before);

    // A folder that takes no new file around a file that may be written: written in place.
    chmod(IniPath().c_str(), 0644);
    chmod(dir_.path().c_str(), 0555);
    EXPECT_EQ(testing_support::RunAsAnotherUser(save), 1);
    chmod(dir_.path().c_str(), 0755);
    // Read back as its owner, the only one whose settings file beside the program it is.
    EXPECT_EQ(testing_support::RunAsAnotherUser(
                  [this] { return LoadSettings(program_) == 1 && ForecastDays == 3 ? 0 : 1; }),
              0);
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
        setenv("HOME", oldHome_.c_str(), 1);
        if (hadXdg_) {
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    ScopedTempDir dir_;
    std::string program_;
    std::string oldXdg_;
    std::string oldHome_;
    bool hadXdg_ = false;
};

TEST_F(SettingsLocationTest, AnUnwritableProgramFolderSendsTheSettingsToTheUserFolder) {
    // A folder that cannot be written into, whoever runs the test.
    program_ = dir_.File("missing/bin/cirrovan");
    std::string userFile = dir_.File("config/cirrovan/Cirrovan.ini");
    EXPECT_EQ(SettingsFilePath(program_), userFile);

    EXPECT_EQ(LoadSettings(program_), 1);
    EXPECT_FALSE(std::filesystem::exists(userFile));
    std::strcpy(AreaCode, "12345");
    EXPECT_EQ(SaveSettings(program_), 1);
    EXPECT_EQ(
        ReadBytes(userFile),
        "[Cirrovan]\r\nIcon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\nDays=10\r\n");
    struct stat st;
    ASSERT_EQ(stat(dir_.File("config/cirrovan").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Without XDG_CONFIG_HOME the folder is ~/.config.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", dir_.File("home").c_str(), 1);
    EXPECT_EQ(SettingsFilePath(program_), dir_.File("home/.config/cirrovan/Cirrovan.ini"));
}

TEST_F(SettingsLocationTest, AFileBesideTheProgramStaysTheRule) {
    std::filesystem::create_directory(dir_.File("bin"));
    program_ = dir_.File("bin/cirrovan");
    EXPECT_EQ(SettingsFilePath(program_), dir_.File("bin/Cirrovan.ini"));

    if (geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
    WriteBytes(dir_.File("bin/Cirrovan.ini"), "[Cirrovan]\r\nAreaCode=54321\r\n");
    chmod(dir_.File("bin").c_str(), 0555);
    EXPECT_EQ(SettingsFilePath(program_), dir_.File("bin/Cirrovan.ini"));
    chmod(dir_.File("bin").c_str(), 0755);
}

// A configuration folder that cannot be made: the save says why, not that the file is missing.
TEST_F(SettingsLocationTest, ASaveWhereTheFolderCannotBeMadeSaysWhy) {
    program_ = dir_.File("missing/bin/cirrovan");
    ASSERT_TRUE(WriteBytes(dir_.File("config"), "a file where the folder should be"));
    std::string warning;
    EXPECT_EQ(SaveSettings(program_, &warning), 0);
    EXPECT_EQ(warning, "The settings could not be saved to '" +
                           dir_.File("config/cirrovan/Cirrovan.ini") + "': Not a directory");
    EXPECT_EQ(ReadBytes(dir_.File("config")), "a file where the folder should be");
}

TEST_F(SettingsLocationTest, ASaveWhereTheFolderMayNotBeMadeSaysPermissionDenied) {
    program_ = dir_.File("missing/bin/cirrovan");
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir_.File("config").c_str(), 0555), 0);
    const std::string expected = "The settings could not be saved to '" +
                                 dir_.File("config/cirrovan/Cirrovan.ini") + "': Permission denied";
    // As another user when root runs the tests, whom no permission stops.
    int result = testing_support::RunAsAnotherUser([&] {
        std::string warning;
        return SaveSettings(program_, &warning) == 0 && warning == expected ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    chmod(dir_.File("config").c_str(), 0755);
}

// Whose settings file: another user's beside a program in a shared folder would decide what the
// program writes and where, so it is refused, the defaults used, and it is never replaced.
TEST_F(SettingsLocationTest, AnotherUsersSettingsFileInASharedFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's file";
    std::string shared = testing_support::MakeSharedFolder(dir_, "shared");
    ASSERT_FALSE(shared.empty());
    program_ = shared + "/cirrovan-cli";
    const std::string planted = "[Cirrovan]\r\nXmlTemplate=/etc/cron.d/planted.txt\r\n";
    ASSERT_EQ(testing_support::RunAsAnotherUser(
                  [&] { return WriteBytes(shared + "/Cirrovan.ini", planted) ? 0 : 1; }),
              0);
    std::string warning;
    EXPECT_EQ(LoadSettings(program_, &warning), 0);
    EXPECT_EQ(warning, "The settings could not be read from '" + shared +
                           "/Cirrovan.ini': A file of another user in a folder that anyone may "
                           "write. The defaults are used, and the file is left as it is.");
    EXPECT_STREQ(TemplateFileName, "weather.txt");
    EXPECT_EQ(SaveSettings(program_, &warning), 0);
    EXPECT_EQ(ReadBytes(shared + "/Cirrovan.ini"), planted);
}

// A program installed in a system folder keeps no settings beside it, root's run included: every
// user, root too, has their own. A file of another user beside a program is not the caller's.
TEST_F(SettingsLocationTest, AProgramInASystemFolderKeepsNoSettingsThere) {
    const std::string own = dir_.File("config/cirrovan/Cirrovan.ini");
    EXPECT_EQ(SettingsFilePath("/usr/bin/cirrovan-cli"), own);
    EXPECT_EQ(SettingsFilePath("/usr/local/bin/cirrovan"), own);

    // Installed under a prefix of the caller's own: the folder above the program's holds the
    // installed data. A settings file of the caller's already there stays in use.
    ASSERT_TRUE(std::filesystem::create_directories(dir_.File("prefix/bin")));
    ASSERT_TRUE(std::filesystem::create_directories(dir_.File("prefix/share/cirrovan")));
    const std::string installed = dir_.File("prefix/bin/cirrovan-cli");
    EXPECT_EQ(SettingsFilePath(installed), own);
    std::strcpy(AreaCode, "12345");
    EXPECT_EQ(SaveSettings(installed), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("prefix/bin/Cirrovan.ini")));
    ASSERT_TRUE(WriteBytes(dir_.File("prefix/bin/Cirrovan.ini"), "[Cirrovan]\r\n"));
    EXPECT_EQ(SettingsFilePath(installed), dir_.File("prefix/bin/Cirrovan.ini"));

    if (geteuid() != 0) GTEST_SKIP() << "needs root, to own another user's file";
    std::filesystem::create_directory(dir_.File("bin"));
    ASSERT_TRUE(WriteBytes(dir_.File("bin/Cirrovan.ini"), "[Cirrovan]\r\n"));
    EXPECT_EQ(SettingsFilePath(dir_.File("bin/cirrovan")), dir_.File("bin/Cirrovan.ini"));
    ASSERT_EQ(chown(dir_.File("bin/Cirrovan.ini").c_str(), testing_support::kNobody, 0), 0);
    EXPECT_EQ(SettingsFilePath(dir_.File("bin/cirrovan")), own);
}

}  // namespace

namespace {

// Root's run with the environment of another user (su without "-"): the configuration folder it
// names is that user's, where a link may lead to a file of root's. The root-only file is never
// read as settings nor replaced by them.
class ForeignConfigurationTest : public SettingsLocationTest {
  protected:
    void SetUp() override {
        SettingsLocationTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's folder";
        program_ = dir_.File("missing/bin/cirrovan");
        ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
        ASSERT_TRUE(WriteBytes(secret_, "root:secret\n"));
        ASSERT_EQ(chmod(secret_.c_str(), 0600), 0);
        setenv("HOME", dir_.File("home").c_str(), 1);
    }
    // Makes `folder`/cirrovan as another user, with Cirrovan.ini a link to the secret in it.
    void PlantLinkAsAnotherUser(const std::string& folder) {
        ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                      return mkdir((folder + "/cirrovan").c_str(), 0755) == 0 &&
                                     symlink(secret_.c_str(),
                                             (folder + "/cirrovan/Cirrovan.ini").c_str()) == 0
                                 ? 0
                                 : 1;
                  }),
                  0);
    }

    // The settings of XDG_CONFIG_HOME `folder` are passed over, said so, and kept in the caller's
    // own ~/.config; the secret is neither read nor written.
    void ExpectPassedOver(const std::string& folder) {
        const std::string own = dir_.File("home/.config/cirrovan/Cirrovan.ini");
        EXPECT_EQ(SettingsFilePath(program_), own);
        std::string warning;
        EXPECT_EQ(LoadSettings(program_, &warning), 0);
        EXPECT_EQ(warning, "The configuration folder '" + folder +
                               "/cirrovan' is another user's or one that others may write, and "
                               "is passed over: the settings are kept in '" +
                               own + "'.");
        std::strcpy(AreaCode, "12345");
        EXPECT_EQ(SaveSettings(program_, &warning), 1);
        EXPECT_NE(ReadBytes(own).find("AreaCode=12345"), std::string::npos);
        EXPECT_EQ(ReadBytes(secret_), "root:secret\n");
    }

    std::string secret_ = dir_.File("secret");
};

TEST_F(ForeignConfigurationTest, AnotherUsersFolderIsPassedOverForTheCallersOwn) {
    std::string theirs = dir_.File("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0755), 0);
    ASSERT_EQ(chown(theirs.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    PlantLinkAsAnotherUser(theirs);
    setenv("XDG_CONFIG_HOME", theirs.c_str(), 1);

    ExpectPassedOver(theirs);
}

// A folder of the caller's that anyone may write, without the sticky bit, is passed over whole:
// another user could swap a file there for a link between a check and its use.
TEST_F(ForeignConfigurationTest, AFolderThatAnyoneMayWriteIsPassedOver) {
    std::string config = dir_.File("config");
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(chmod(config.c_str(), 0777), 0);
    PlantLinkAsAnotherUser(config);
    ASSERT_EQ(chown((config + "/cirrovan").c_str(), 0, 0), 0);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ExpectPassedOver(config);
}

// A folder of the caller's that a group may write: another user of the group's link there is
// not followed, neither to read the settings nor to write them.
TEST_F(ForeignConfigurationTest, AnotherUsersLinkInTheCallersFolderIsRefused) {
    std::string config = dir_.File("config");
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(chown(config.c_str(), 0, testing_support::kNobody), 0);
    ASSERT_EQ(chmod(config.c_str(), 0770), 0);
    PlantLinkAsAnotherUser(config);
    ASSERT_EQ(chown((config + "/cirrovan").c_str(), 0, testing_support::kNobody), 0);
    ASSERT_EQ(chmod((config + "/cirrovan").c_str(), 0770), 0);

    const std::string path = config + "/cirrovan/Cirrovan.ini";
    const std::string reason = "A link that another user made in a folder that anyone may write";
    std::string warning;
    EXPECT_EQ(LoadSettings(program_, &warning), 0);
    EXPECT_EQ(warning, "The settings could not be read from '" + path + "': " + reason +
                           ". The defaults are used, and the file is left as it is.");
    EXPECT_EQ(SaveSettings(program_, &warning), 0);
    EXPECT_EQ(warning, "The settings could not be saved to '" + path + "': " + reason);
    EXPECT_EQ(ReadBytes(secret_), "root:secret\n");
}

}  // namespace

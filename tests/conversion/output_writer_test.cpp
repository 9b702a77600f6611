#include "conversion/output_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "buffers/shared_buffers.h"
#include "settings/settings_values.h"
#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

class WriteOutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        SetInputs(dir_.File("icon.txt"), dir_.File("weather.txt"));
        std::strcpy(ForecastText, kSampleForecast3);
        LatinTitle[0] = '\0';
        output_ = dir_.File("weather.xml");
    }
    void SetInputs(const std::string& icon, const std::string& templ) {
        std::snprintf(IconFileName, sizeof IconFileName, "%s", icon.c_str());
        std::snprintf(TemplateFileName, sizeof TemplateFileName, "%s", templ.c_str());
    }
    // Writes the given input files and runs the writer; returns what it wrote.
    std::string Write(const std::string& icon, const std::string& templ, int* result) {
        WriteBytes(IconFileName, icon);
        WriteBytes(TemplateFileName, templ);
        *result = WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName);
        return ReadBytes(output_);
    }

    ScopedTempDir dir_;
    ScopedPageText page_;
    std::string output_;
};

TEST_F(WriteOutputFileTest, DocumentedExample) {
    ASSERT_EQ(std::strlen(kSampleTemplate), 100u);
    int result = 0;
    std::string written = Write("sun", kSampleTemplate, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(written, kSampleOutput);
    EXPECT_EQ(written.size(), 310u);
    EXPECT_EQ(std::strlen(PageText), 299u);
    EXPECT_EQ(std::strlen(TemplateText), 94u);
    EXPECT_STREQ(IconText, "sun");
}

struct FillCase {
    const char* name;
    const char* templ;
    const char* filled;
};

// Test names say what a case shows; gtest would print the bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class FillTemplateTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTemplateTest, OnlyFourPlacesAndDoublePercentAreSpecial) {
    const char* texts[4] = {"I", "T", "", "<B%s%d>"};
    char out[256];
    int length = FillTemplate(GetParam().templ, texts, out, sizeof out);
    EXPECT_STREQ(out, GetParam().filled);
    EXPECT_EQ(length, static_cast<int>(std::strlen(GetParam().filled)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillTemplateTest,
    ::testing::Values(FillCase{"FourPlaces", "[%s|%s|%s|%s]", "[I|T||<B%s%d>]"},
                      FillCase{"TwoPlaces", "%s-%s", "I-T"},
                      FillCase{"NoPlaces", "100%% sure", "100% sure"},
                      FillCase{"FifthPlaceKept", "%s%s%s%s%s", "IT<B%s%d>%s"},
                      FillCase{"OtherConversionsKept", "%d %5s %-s %x %n %", "%d %5s %-s %x %n %"},
                      FillCase{"LonePercentAtEnd", "a%", "a%"},
                      FillCase{"PercentBeforePlace", "%%s %%%s", "%s %I"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(FillTemplate, NeverWritesPastItsBuffer) {
    const char* texts[4] = {"iconiconicon", "", "", ""};
    char out[8];
    EXPECT_EQ(FillTemplate("%s and more", texts, out, sizeof out), 7);
    EXPECT_STREQ(out, "iconico");
}

TEST_F(WriteOutputFileTest, TitleAndBodySplitAtTheFirstAngleBracket) {
    struct {
        std::string forecast;
        std::string title;
        std::string body;
    } cases[] = {
        {std::string(300, 'a') + "<b>", std::string(256, 'a'), "<b>"},
        {std::string(256, 'a') + "<b>", std::string(256, 'a'), "<b>"},
        {"<x<y", "", "<x<y"},
        {"one<two<three", "one", "<two<three"},
        {"no bracket", "no bracket", ""},
    };
    for (const auto& c : cases) {
        std::strcpy(ForecastText, c.forecast.c_str());
        int result = 0;
        EXPECT_EQ(Write("", "%s[%s][%s][%s]", &result), "[" + c.title + "][][" + c.body + "]")
            << c.forecast;
        EXPECT_EQ(result, 1);
    }
}

// The title's 256 bytes end at a whole character, and before an entity that would not fit.
TEST_F(WriteOutputFileTest, ALongTitleIsCutAtAWholeCharacterAndEntity) {
    auto times = [](int count, const std::string& text) {
        std::string all;
        for (int i = 0; i < count; ++i) all += text;
        return all;
    };
    const struct {
        const char* name;
        std::string title;
        std::string cut;
    } cases[] = {
        {"TwoByteCharacters", "a" + times(150, "\xC3\xA9"), "a" + times(127, "\xC3\xA9")},
        {"FourByteCharacters", "ab" + times(70, "\xF0\x9F\x8C\xA7"),
         "ab" + times(63, "\xF0\x9F\x8C\xA7")},
        {"Ampersands", "xy" + times(60, "&amp;"), "xy" + times(50, "&amp;")},
        {"AngleBrackets", "abc" + times(80, "&lt;"), "abc" + times(63, "&lt;")},
        {"NumberedEntity", "a" + times(50, "&#233;"), "a" + times(42, "&#233;")},
        {"EntityEndingAtTheCut", std::string(251, 'a') + "&amp;b", std::string(251, 'a') + "&amp;"},
        {"AnAmpersandThatStartsNoEntity", std::string(255, 'a') + "&b c",
         std::string(255, 'a') + "&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(ForecastText, (c.title + "<b>").c_str());
        int result = 0;
        EXPECT_EQ(Write("", "%s[%s]", &result), "[" + c.cut + "]");
        EXPECT_EQ(result, 1);
    }
}

// The memo's texts (title and body) go in the template's encoding; the template's own bytes
// and the icon's stay as they are, whatever they hold.
TEST_F(WriteOutputFileTest, TheTextsGoInTheEncodingTheTemplateDeclares) {
    const std::string title =
        "\xC4\x8C"
        "eladn\xC3\xA1";                                                      // Čeladná
    const std::string body = "<br/>\nIs\xC4\xB1 \xE2\x82\xAC \xC3\xBC<br/>";  // Isı € ü
    const struct {
        const char* name;
        std::string declaration;
        std::string memo;
    } cases[] = {
        {"None", "", title + "|" + body},
        {"Utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", title + "|" + body},
        {"Iso88591", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
         "Celadn\xE1|<br/>\r\nIsi EUR \xFC<br/>"},
        {"Latin1", "<?xml version=\"1.0\" encoding=\"latin1\"?>",
         "Celadn\xE1|<br/>\r\nIsi EUR \xFC<br/>"},
        {"Windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
         "Celadn\xE1|<br/>\r\nIsi \x80 \xFC<br/>"},
    };
    std::strcpy(ForecastText, (title + body).c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        std::string memo = c.memo;
        if (std::string(c.name) == "None" || std::string(c.name) == "Utf8") {
            memo.replace(memo.find("\n"), 1, "\r\n");
        }
        EXPECT_EQ(Write("\xC3\xA9t\xC3\xA9", c.declaration + "%s\xFF%s|%s%s", &result),
                  c.declaration + "\xC3\xA9t\xC3\xA9\xFF" + memo);
        EXPECT_EQ(result, 1);
    }
}

// A place of the postal code tables in another script goes into a memo in ISO-8859-1 or
// windows-1252 as people there write it in Latin letters (LatinTitle, which the fetch wrote),
// into a UTF-8 one as it stands; a title without them is spelled at run time as before.
TEST_F(WriteOutputFileTest, ATablesPlaceInAnotherScriptIsSpelledAsPeopleThereWriteIt) {
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string windows = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    const std::string lviv = "\xD0\x9B\xD1\x8C\xD0\xB2\xD1\x96\xD0\xB2";  // Львів
    const std::string oblast =  // Львівська обл.
        lviv + "\xD1\x81\xD1\x8C\xD0\xBA\xD0\xB0 \xD0\xBE\xD0\xB1\xD0\xBB.";
    const std::string jongno =  // 서울특별시 종로구
        "\xEC\x84\x9C\xEC\x9A\xB8\xED\x8A\xB9\xEB\xB3\x84\xEC\x8B\x9C "
        "\xEC\xA2\x85\xEB\xA1\x9C\xEA\xB5\xAC";
    const std::string kyiv = "\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2";  // Київ
    const struct {
        const char* name;
        std::string declaration;
        std::string title;
        const char* latin;
        std::string memo;
    } cases[] = {
        {"Windows1252", windows, lviv + ", " + oblast, "Lviv, Lvivska obl.", "Lviv, Lvivska obl."},
        {"Latin1", latin1, lviv + ", " + oblast, "Lviv, Lvivska obl.", "Lviv, Lvivska obl."},
        {"Korean", windows, jongno, "Jongno-gu, Seoul", "Jongno-gu, Seoul"},
        {"Utf8", "", lviv + ", " + oblast, "Lviv, Lvivska obl.", lviv + ", " + oblast},
        {"Utf8Korean", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", jongno, "Jongno-gu, Seoul",
         jongno},
        // A title that no table gave (a place= text): ICU's letters.
        {"NoLatinTitle", windows, kyiv + " (" + lviv + ")", "", "Ki\xEDv (L'v\xEDv)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(ForecastText, (c.title + "<br/>Now<br/>").c_str());
        std::strcpy(LatinTitle, c.latin);
        int result = 0;
        EXPECT_EQ(Write("", c.declaration + "%s[%s]%s%s", &result),
                  c.declaration + "[" + c.memo + "]<br/>Now<br/>");
        EXPECT_EQ(result, 1);
    }
}

TEST_F(WriteOutputFileTest, ATemplateInAnEncodingItCannotWriteIsRefused) {
    WriteBytes(output_, "previous");
    int result = 1;
    Write("sun", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n%s%s", &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + dir_.File("weather.txt") + "'");
    EXPECT_STREQ(ErrorDetail,
                 "The template declares the encoding 'Shift_JIS', in which this program cannot "
                 "write: the memo is written in UTF-8, ISO-8859-1 (Latin-1) or windows-1252");
    EXPECT_EQ(ReadBytes(output_), "previous");
}

// 256 of the memo's bytes: in ISO-8859-1 each character is one, so 256 of "é" fit that in UTF-8
// are 512; a spelling is cut where the bytes end, an entity stays whole.
TEST_F(WriteOutputFileTest, TheTitleLimitCountsTheMemosBytes) {
    auto times = [](int count, const std::string& text) {
        std::string all;
        for (int i = 0; i < count; ++i) all += text;
        return all;
    };
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const struct {
        const char* name;
        std::string declaration;
        std::string title;
        std::string cut;
    } cases[] = {
        {"Latin1Letters", latin1, times(300, "\xC3\xA9"), times(256, "\xE9")},
        {"Utf8Letters", "", times(300, "\xC3\xA9"), times(128, "\xC3\xA9")},
        {"Spelled", latin1, "a" + times(100, "\xEC\x84\x9C"), "a" + times(85, "seo")},
        {"EntityAtTheCut", latin1, times(253, "\xC3\xA9") + "&amp;", times(253, "\xE9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(ForecastText, (c.title + "<b>").c_str());
        int result = 0;
        EXPECT_EQ(Write("", c.declaration + "%s[%s]", &result), c.declaration + "[" + c.cut + "]");
        EXPECT_EQ(result, 1);
    }
}

TEST_F(WriteOutputFileTest, AMessageCutShortKeepsWholeCharactersAndItsClosingQuote) {
    std::string rain;
    for (int i = 0; i < 60; ++i) rain += "\xF0\x9F\x8C\xA7";
    SetInputs(dir_.File(rain), dir_.File("weather.txt"));
    EXPECT_EQ(WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName), 0);
    std::string message = ErrorText;
    EXPECT_LE(message.size(), 199u);
    EXPECT_GE(message.size(), 196u);
    EXPECT_TRUE(message.ends_with("\xF0\x9F\x8C\xA7'")) << message;
}

TEST_F(WriteOutputFileTest, InputFilesInTextMode) {
    int result = 0;
    // CR LF becomes LF on reading and CR LF again on writing; a lone CR stays; Ctrl-Z ends.
    EXPECT_EQ(Write("a\r\nb\rc\r\n\x1A"
                    "rest",
                    "%s", &result),
              "a\r\nb\rc\r\n");
    EXPECT_STREQ(IconText, "a\nb\rc\n");

    // An empty template gives an empty output file.
    EXPECT_EQ(Write("sun", "", &result), "");
    EXPECT_EQ(result, 1);

    // Only the first 1024 characters of the template are used.
    std::string big = std::string(1024, 'x') + "%s" + std::string(474, 'y');
    EXPECT_EQ(Write("sun", big, &result), std::string(1024, 'x'));

    // A shorter template later uses nothing of the longer one.
    Write("sun", std::string(800, 'z'), &result);
    EXPECT_EQ(Write("sun", std::string(100, 'w'), &result), std::string(100, 'w'));
    EXPECT_EQ(std::strlen(TemplateText), 100u);

    // A CR LF pair counts as one character of the 1024.
    std::string pairs;
    for (int i = 0; i < 1024; ++i) pairs += "\r\n";
    pairs += "tail";
    EXPECT_EQ(Write("", pairs, &result), pairs.substr(0, 2048));
}

TEST_F(WriteOutputFileTest, MissingInputFilesLeaveTheOutputAlone) {
    WriteBytes(output_, "previous");
    std::string missingIcon = dir_.File("missing-icon.txt");
    SetInputs(missingIcon, dir_.File("weather.txt"));
    WriteBytes(TemplateFileName, kSampleTemplate);
    std::strcpy(TemplateText, "untouched");
    EXPECT_EQ(WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName), 0);
    EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + missingIcon + "'");
    EXPECT_STREQ(TemplateText, "untouched");  // the template was not read
    EXPECT_EQ(ReadBytes(output_), "previous");

    std::string missingTemplate = dir_.File("missing.txt");
    SetInputs(dir_.File("icon.txt"), missingTemplate);
    WriteBytes(IconFileName, "moon");
    EXPECT_EQ(WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName), 0);
    EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + missingTemplate + "'");
    EXPECT_STREQ(IconText, "moon");
    EXPECT_EQ(ReadBytes(output_), "previous");
}

// A NUL byte would end the text there: a memo of less than the file holds, written as a success.
// Such a file is refused, the place of the byte on the line after; NULs at the very end are none
// of the text's.
TEST_F(WriteOutputFileTest, AnInputWithANulByteBeforeItsEndIsRefused) {
    WriteBytes(output_, "previous");
    const struct {
        const char* name;
        bool icon;
        std::string bytes;
        int at;
    } cases[] = {
        {"Utf16TemplateWithoutMark", false, std::string("<\0m\0>\0%\0s\0<\0/\0m\0>\0", 18), 2},
        {"AfterTheDeclaration", false, std::string("<?xml version=\"1.0\"?>\0<m>%s</m>", 31), 22},
        {"InTheIcon", true, std::string("s\0un", 4), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(IconFileName, c.icon ? c.bytes : "sun");
        WriteBytes(TemplateFileName, c.icon ? "%s" : c.bytes);
        EXPECT_EQ(WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName), 0);
        EXPECT_EQ(std::string(ErrorText), std::string("Enable to read file '") +
                                              (c.icon ? IconFileName : TemplateFileName) + "'");
        EXPECT_EQ(std::string(ErrorDetail),
                  "A NUL byte at byte " + std::to_string(c.at) +
                      ", where its text would end: the file is no text of 8-bit characters "
                      "(UTF-16, say)");
        EXPECT_EQ(ReadBytes(output_), "previous");
    }
    int result = 0;
    EXPECT_EQ(Write(std::string("sun\0\0", 5), std::string("<m>%s</m>\0", 10), &result),
              "<m>sun</m>");
    EXPECT_EQ(result, 1);
}

TEST_F(WriteOutputFileTest, AnInputThatIsNoRegularFileIsRefusedAtOnce) {
    // A FIFO would block the read until someone wrote into it; a device would never end.
    ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    WriteBytes(dir_.File("weather.txt"), kSampleTemplate);
    WriteBytes(dir_.File("icon.txt"), "sun");
    for (const std::string& input : {dir_.path(), dir_.File("fifo"), std::string("/dev/zero")}) {
        for (bool icon : {true, false}) {
            SetInputs(icon ? input : dir_.File("icon.txt"),
                      icon ? dir_.File("weather.txt") : input);
            EXPECT_EQ(WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName), 0);
            EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + input + "'");
            EXPECT_STREQ(ErrorDetail, "Not a regular file");
        }
    }
    EXPECT_EQ(ReadBytes(output_), "<missing>");
}

TEST_F(WriteOutputFileTest, OutputThatCannotBeWritten) {
    WriteBytes(IconFileName, "sun");
    WriteBytes(TemplateFileName, kSampleTemplate);
    // A FIFO without a reader fails at once instead of blocking until one comes.
    ASSERT_EQ(mkfifo(dir_.File("fifo.xml").c_str(), 0600), 0);
    for (std::string path :
         {dir_.File("no/such/folder/out.xml"), dir_.path(), dir_.File("fifo.xml")}) {
        EXPECT_EQ(WriteOutputFile(path.c_str(), IconFileName, TemplateFileName), 0);
        EXPECT_EQ(std::string(ErrorText), "Enable to write file '" + path + "'");
    }
    // The writer got as far as the filled text.
    EXPECT_EQ(std::strlen(PageText), 299u);
}

// Root runs the program on a template in a folder that anyone may write, where another user
// made the output name a link to a file of root's, or put an output file there for root to fill.
TEST_F(WriteOutputFileTest, WhatAnotherUserPlantedInASharedFolderIsRefusedByName) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's files";
    std::string shared = testing_support::MakeSharedFolder(dir_, "shared");
    ASSERT_FALSE(shared.empty());
    WriteBytes(dir_.File("secret"), "root's secret");
    chmod(dir_.File("secret").c_str(), 0600);
    SetInputs(shared + "/icon.txt", shared + "/weather.txt");
    ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                  return WriteBytes(shared + "/weather.txt", "%s") &&
                                 WriteBytes(shared + "/planted.xml", "planted") &&
                                 symlink("../secret", (shared + "/icon.txt").c_str()) == 0 &&
                                 symlink("../secret", (shared + "/weather.xml").c_str()) == 0
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(WriteOutputFile((shared + "/weather.xml").c_str(), IconFileName, TemplateFileName),
              0);
    EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + shared + "/icon.txt'");
    EXPECT_STREQ(ErrorDetail, "A link that another user made in a folder that anyone may write");

    SetInputs(dir_.File("icon.txt"), shared + "/weather.txt");
    WriteBytes(IconFileName, "sun");
    EXPECT_EQ(WriteOutputFile((shared + "/weather.xml").c_str(), IconFileName, TemplateFileName),
              0);
    EXPECT_EQ(std::string(ErrorText), "Enable to write file '" + shared + "/weather.xml'");
    EXPECT_STREQ(ErrorDetail, "A link that another user made in a folder that anyone may write");
    EXPECT_EQ(WriteOutputFile((shared + "/planted.xml").c_str(), IconFileName, TemplateFileName),
              0);
    EXPECT_EQ(std::string(ErrorText), "Enable to write file '" + shared + "/planted.xml'");
    EXPECT_STREQ(ErrorDetail, "A file of another user in a folder that anyone may write");
    EXPECT_EQ(ReadBytes(dir_.File("secret")), "root's secret");
    EXPECT_EQ(ReadBytes(shared + "/planted.xml"), "planted");
}

// What the writer has to say goes after what the download said: a stand-in's note and the
// note of another user's folder are both shown, in that order.
TEST_F(WriteOutputFileTest, TheWritersNoteFollowsTheDownloadsNote) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to write in another user's folder";
    const std::string theirs = dir_.File("theirs");
    ASSERT_TRUE(std::filesystem::create_directory(theirs));
    WriteBytes(theirs + "/icon.txt", "sun");
    WriteBytes(theirs + "/weather.txt", "%s");
    ASSERT_EQ(chown(theirs.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    const std::string fetched = "Open-Meteo failed (HTTP 503); the forecast is from Bright Sky";
    std::snprintf(FetchNote, sizeof FetchNote, "%s", fetched.c_str());
    ASSERT_EQ(
        WriteOutputFile("weather.xml", "icon.txt", "weather.txt", theirs.c_str(), theirs.c_str()),
        1)
        << ErrorText;
    EXPECT_EQ(std::string(FetchNote),
              fetched + "; the memo was written in " + theirs + ", a folder of nobody's");
    EXPECT_EQ(ReadBytes(theirs + "/weather.xml"), "sun");
}

TEST_F(WriteOutputFileTest, ReplacesAnExistingOutputWholly) {
    WriteBytes(output_, std::string(5000, '#'));
    chmod(output_.c_str(), 0640);
    int result = 0;
    EXPECT_EQ(Write("sun", "short", &result), "short");
    struct stat st;
    ASSERT_EQ(stat(output_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(WriteOutputFileTest, LongPathsAreCutShortInTheMessage) {
    std::string path = dir_.File(std::string(230, 'p') + ".txt");
    SetInputs(path, path);
    EXPECT_EQ(WriteOutputFile(output_.c_str(), IconFileName, TemplateFileName), 0);
    EXPECT_EQ(std::strlen(ErrorText), 199u);
    EXPECT_EQ(std::string(ErrorText).substr(0, 22), "Enable to read file '/");
}

// A relative name that the current folder lacks is looked for in the program's data folders, as
// the installed samples are: the current folder first, then $XDG_DATA_HOME/cirrovan, then each
// of $XDG_DATA_DIRS.
class DataFolderLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        for (const char* folder : {"work", "home", "home/cirrovan", "dirs1", "dirs2",
                                   "dirs2/cirrovan", "dirs2/cirrovan/sub"}) {
            ASSERT_EQ(mkdir(dir_.File(folder).c_str(), 0700), 0) << folder;
        }
        previous_ = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(dir_.File("work").c_str()), 0);
        setenv("XDG_DATA_HOME", dir_.File("home").c_str(), 1);
        setenv("XDG_DATA_DIRS", (dir_.File("dirs1") + ":relative:" + dir_.File("dirs2/")).c_str(),
               1);
    }
    void TearDown() override {
        if (previous_ != nullptr) {
            EXPECT_EQ(chdir(previous_), 0);
        }
        std::free(previous_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        setenv("XDG_DATA_DIRS", dirs_.c_str(), 1);
    }
    std::string Read(const char* name) {
        char text[kInputTextSize];
        ErrorText[0] = ErrorDetail[0] = '\0';
        return ReadInputFile(name, text, kInputTextCapacity) ? text : "failed";
    }

    ScopedTempDir dir_;
    char* previous_ = nullptr;
    std::string home_ = std::getenv("XDG_DATA_HOME");
    std::string dirs_ = std::getenv("XDG_DATA_DIRS");
};

TEST_F(DataFolderLookupTest, TheCurrentFolderThenTheDataFoldersInTheirOrder) {
    WriteBytes(dir_.File("dirs2/cirrovan/icon.txt"), "installed");
    EXPECT_EQ(Read("icon.txt"), "installed");
    WriteBytes(dir_.File("home/cirrovan/icon.txt"), "the user's own");
    EXPECT_EQ(Read("icon.txt"), "the user's own");
    WriteBytes(dir_.File("work/icon.txt"), "here");
    EXPECT_EQ(Read("icon.txt"), "here");
    EXPECT_EQ(Read("./icon.txt"), "here");

    // An absolute name is never looked for elsewhere, and nor is one that stands here but is
    // refused: that one is meant.
    EXPECT_EQ(Read(dir_.File("work/weather.txt").c_str()), "failed");
    EXPECT_STREQ(ErrorDetail, "No such file or directory");
    ASSERT_EQ(mkfifo(dir_.File("work/weather.txt").c_str(), 0600), 0);
    WriteBytes(dir_.File("dirs2/cirrovan/weather.txt"), "installed");
    EXPECT_EQ(Read("weather.txt"), "failed");
    EXPECT_STREQ(ErrorText, "Enable to read file 'weather.txt'");
    EXPECT_STREQ(ErrorDetail, "Not a regular file");
}

// Only a bare file name is looked for in the data folders: a name with a folder in it is that
// file, from the current folder, and never one outside the program's folders.
TEST_F(DataFolderLookupTest, ANameWithAFolderIsNeverLookedForElsewhere) {
    WriteBytes(dir_.File("dirs2/cirrovan/sub/weather.txt"), "in a data folder");
    WriteBytes(dir_.File("home/escaped.txt"), "outside the program's folder");
    for (const char* name : {"sub/weather.txt", "../escaped.txt", "cirrovan/../../escaped.txt"}) {
        EXPECT_EQ(Read(name), "failed") << name;
        EXPECT_EQ(std::string(ErrorText), std::string("Enable to read file '") + name + "'");
        EXPECT_STREQ(ErrorDetail, "No such file or directory");
    }
    ASSERT_EQ(mkdir(dir_.File("work/sub").c_str(), 0700), 0);
    WriteBytes(dir_.File("work/sub/weather.txt"), "here");
    EXPECT_EQ(Read("sub/weather.txt"), "here");
}

// Root's run with another user's data folders in XDG_DATA_DIRS (su without "-"), where that
// user's links lead to a file of root's: such a folder is passed over, and a link that another
// user made in a folder of root's that anyone may write is refused.
TEST_F(DataFolderLookupTest, AnotherUsersFoldersAndLinksAreNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's folder";
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    WriteBytes(dir_.File("secret"), "root:secret");
    ASSERT_EQ(chmod(dir_.File("secret").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir_.File("theirs").c_str(), 0755), 0);
    ASSERT_EQ(chown(dir_.File("theirs").c_str(), testing_support::kNobody, 0), 0);
    ASSERT_EQ(chmod(dir_.File("dirs2").c_str(), 0755), 0);
    // Root's cirrovan/ that a group may write: a link of another user of the group is not used.
    ASSERT_EQ(chown(dir_.File("dirs2/cirrovan").c_str(), 0, testing_support::kNobody), 0);
    ASSERT_EQ(chmod(dir_.File("dirs2/cirrovan").c_str(), 0770), 0);
    ASSERT_EQ(testing_support::RunAsAnotherUser([&] {
                  return mkdir(dir_.File("theirs/cirrovan").c_str(), 0755) == 0 &&
                                 symlink(dir_.File("secret").c_str(),
                                         dir_.File("theirs/cirrovan/icon.txt").c_str()) == 0 &&
                                 symlink(dir_.File("secret").c_str(),
                                         dir_.File("dirs2/cirrovan/weather.txt").c_str()) == 0
                             ? 0
                             : 1;
              }),
              0);
    setenv("XDG_DATA_DIRS", (dir_.File("theirs") + ":" + dir_.File("dirs1")).c_str(), 1);
    EXPECT_EQ(Read("icon.txt"), "failed");
    EXPECT_EQ(std::string(ErrorDetail), "No such file or directory in the current folder, " +
                                            dir_.File("home/cirrovan") + " or " +
                                            dir_.File("dirs1/cirrovan"));

    setenv("XDG_DATA_DIRS", dir_.File("dirs2").c_str(), 1);
    EXPECT_EQ(Read("weather.txt"), "failed");
    EXPECT_EQ(std::string(ErrorDetail),
              dir_.File("dirs2/cirrovan/weather.txt") +
                  ": A link that another user made in a folder that anyone may write");

    // One that anyone may write, without the sticky bit, is passed over whole.
    ASSERT_EQ(chmod(dir_.File("dirs2/cirrovan").c_str(), 0777), 0);
    EXPECT_EQ(Read("weather.txt"), "failed");
    EXPECT_EQ(std::string(ErrorDetail),
              "No such file or directory in the current folder or " + dir_.File("home/cirrovan"));
}

TEST_F(DataFolderLookupTest, WhereItLookedWhenFoundNowhere) {
    EXPECT_EQ(Read("icon.txt"), "failed");
    EXPECT_STREQ(ErrorText, "Enable to read file 'icon.txt'");
    EXPECT_EQ(std::string(ErrorDetail),
              "No such file or directory in the current folder, " + dir_.File("home/cirrovan") +
                  ", " + dir_.File("dirs1/cirrovan") + " or " + dir_.File("dirs2/cirrovan"));

    // A file found in a data folder but refused says which it was.
    ASSERT_EQ(mkfifo(dir_.File("dirs2/cirrovan/icon.txt").c_str(), 0600), 0);
    EXPECT_EQ(Read("icon.txt"), "failed");
    EXPECT_STREQ(ErrorText, "Enable to read file 'icon.txt'");
    EXPECT_EQ(std::string(ErrorDetail),
              dir_.File("dirs2/cirrovan/icon.txt") + ": Not a regular file");
}

// Where a name was looked for is shown with each character that a terminal or the window would
// act on (ESC, BEL, a bidi override) as a blank, the data folder's as much as the file's.
TEST_F(DataFolderLookupTest, WhereItLookedShowsNoCommands) {
    const std::string commands = "\x1b]0;TITLE\x07\xE2\x80\xAE";
    const std::string shown = " ]0;TITLE  ";
    ASSERT_TRUE(std::filesystem::create_directories(dir_.File("data" + commands + "/cirrovan")));
    setenv("XDG_DATA_HOME", dir_.File("data" + commands).c_str(), 1);
    setenv("XDG_DATA_DIRS", dir_.File("dirs1").c_str(), 1);
    const std::string name = commands + "icon.txt";
    EXPECT_EQ(Read(name.c_str()), "failed");
    EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + shown + "icon.txt'");
    EXPECT_EQ(std::string(ErrorDetail), "No such file or directory in the current folder, " +
                                            dir_.File("data" + shown + "/cirrovan") + " or " +
                                            dir_.File("dirs1/cirrovan"));

    ASSERT_EQ(mkfifo(dir_.File("data" + commands + "/cirrovan/" + name).c_str(), 0600), 0);
    EXPECT_EQ(Read(name.c_str()), "failed");
    EXPECT_EQ(std::string(ErrorText), "Enable to read file '" + shown + "icon.txt'");
    EXPECT_EQ(
        std::string(ErrorDetail),
        dir_.File("data" + shown + "/cirrovan/" + shown + "icon.txt") + ": Not a regular file");
}

}  // namespace

// cirrovan-cli as a user runs it: a copy of the program in its own folder, beside its settings
// file, against a forecast server on 127.0.0.1.
#include "cli/batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "cli/options.h"
#include "resources/version_info.h"
#include "tests/cli/cli_program_test.h"
#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_servers.h"
#include "web/sources/source_table.h"

namespace {

using testing_support::PageServer;
using testing_support::ProcessResult;
using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::ScopedTempDir;
using testing_support::WriteBytes;

// libcurl says how long a connection took; that is no part of what a test can expect.
std::string WithoutTimings(const std::string& text) {
    // Turns " after 12 ms" into " after N ms", the form the expected texts are written in. Text
    // without such a timing comes back unchanged, so the same comparison serves the messages that
    // carry none.
    return std::regex_replace(text, std::regex(" after [0-9]+ ms"), " after N ms");
}

// What the server notes of a request as it arrives. A test checks with it both what a successful
// run sent and that a refused run sent nothing.
struct SeenRequest {
    std::string method;
    std::string target;
    std::string userAgent;
};

class BatchTest : public CliProgramTest {
  protected:
    void SetUp() override {
        CliProgramTest::SetUp();
        Serve("/tendayprint/12345", kSamplePage);
        server_.routes().Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(
                    {request.method, request.target, request.get_header_value("User-Agent")});
                auto page = pages_.find(request.path);
                response.status = page == pages_.end() ? 404 : page->second.first;
                response.set_content(page == pages_.end() ? "" : page->second.second, "text/plain");
            });
        ASSERT_TRUE(server_.Start());
        UseSettings("[Cirrovan]\r\nWeatherUrl=" + server_.Address("/tendayprint/") + "\r\n");
    }

    // Sets the answer for a path, replacing an earlier one. The key is the path as the server sees
    // it, beginning with a slash and including the area code, as in "/tendayprint/54321".
    void Serve(const std::string& path, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[path] = {status, body};
    }
    // Returns a copy made under the lock, so the caller can go through it while the server is
    // still running.
    std::vector<SeenRequest> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    PageServer server_;
    // Guards pages_ and requests_, which the server's handler and the test's thread both use. The
    // strings above it are touched by the test's thread alone and need no lock.
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> pages_;
    std::vector<SeenRequest> requests_;
};

TEST_F(BatchTest, DownloadsTheDocumentedExample) {
    ProcessResult run = Run({"--area-code", "12345", "--days", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Succeeded());
    EXPECT_EQ(run.err, "");  // the progress line is for terminals only
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), kSampleOutput);
    EXPECT_EQ(ReadBytes(SettingsFile()),
              settings_ +
                  "Icon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\nDays=3\r\n" +
                  FoundHere());

    std::vector<SeenRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/tendayprint/12345");
    EXPECT_EQ(requests[0].userAgent, "PagepullApp");

    // The saved settings are the next run's form; --show-forecast prints the forecast.
    run = Run({"--show-forecast", "--no-save", "--days", "07"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Succeeded() + std::string(kSampleForecast3) +
                           "\nThursday  Jan 3  - Rain : 41/35   80 %<br/>\n\n");
    EXPECT_EQ(ReadBytes(SettingsFile()),
              settings_ +
                  "Icon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\nDays=3\r\n" +
                  FoundHere());
}

// The forecast is the page's text, and a gateway or a saved page can hold what a terminal takes
// as commands (here: set the window's title; DEL; U+009B, which starts an escape sequence).
// --show-forecast prints each as a blank; the output file keeps the bytes.
TEST_F(BatchTest, TheForecastPrintsNoTerminalCommands) {
    const std::string command = "\x1b]0;owned\x07";
    std::string page = kSamplePage;
    const std::string day = "Jan 1 Snow Showers Snow Showers";
    page.replace(
        page.find(day), day.size(),
        "Jan 1 Snow" + command + " Showers\x7f\xc2\x9b Snow" + command + " Showers\x7f\xc2\x9b");
    std::filesystem::create_directory(dir_.File("pages"));
    WriteBytes(dir_.File("pages/12345"), page);
    WriteBytes(SettingsFile(), "[Cirrovan]\r\nWeatherUrl=file://" + dir_.File("pages/") + "\r\n");

    ProcessResult run = Run({"--area-code", "12345", "--days", "3", "--show-forecast"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string shown = kSampleForecast3;
    const std::string showers = "Snow Showers";
    shown.replace(shown.find(showers), showers.size(), "Snow ]0;owned  Showers  ");
    EXPECT_EQ(run.out, Succeeded() + shown + "\n");
    std::string written = kSampleOutput;
    written.replace(written.find(showers), showers.size(),
                    "Snow" + command + " Showers\x7f\xc2\x9b");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), written);
}

// Exit code 2 stands for entries refused before any download, while 1 stands for a download that
// was tried and failed. The cases share one fixture without a reset, so the checks after the loop
// hold for all of them together.
TEST_F(BatchTest, RefusedEntriesFetchWriteAndSaveNothing) {
    // One character more than the 50 allowed.
    const std::string longName(51, 'n');
    // The cases with two faults fix the order of the checks. Days 11 with an empty icon name
    // reports the days, so the limits of single options come before the form as a whole. Area code
    // 123 with an empty icon name reports the file names, so these come before the number of
    // digits.
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--icon", longName}, "--icon: at most 50 characters"},
        {{"--days", ""}, "--days: a number from 1 to 10"},
        {{"--days", "300"}, "--days: a number from 1 to 10"},
        {{"--days", "-1"}, "--days: a number from 1 to 10"},
        {{"--days", "0"}, "--days: a number from 1 to 10"},
        {{"--days", "11", "--icon", ""}, "--days: a number from 1 to 10"},
        {{"--template", longName}, "--template: at most 50 characters"},
        {{"--area-code", "123456"}, "--area-code: five digits"},
        {{"--area-code", "12345", "--icon", ""}, "Please enter file names"},
        {{"--area-code", "123", "--icon", ""}, "Please enter file names"},
        {{"--area-code", "12345", "--template", ""}, "Please enter file names"},
        {{"--area-code", "1234"}, "Area Code must contain 5 digits"},
        {{}, "Area Code must contain 5 digits"},
        {{"--area-code", "12345", "--template", "abc"},
         "The XML template file name must have at least 4 characters."},
        {{"--area-code", "12345", "--template", "weather.XmL"},
         "The XML template file name must not end in \".xml\": the downloaded file would replace "
         "the template."},
        {{"--area-code", "12345", "--icon", "weather.xml"},
         "The downloaded file 'weather.xml' would replace the icon file."},
        {{"--area-code", "12345", "--template", "link.txt", "--icon", "icon.txt"},
         "The downloaded file 'link.xml' would replace the XML template file."},
    };
    // Two different files on a file system that tells case apart. The template named weather.XmL
    // is refused all the same, because its ending is compared without regard to case.
    WriteBytes(dir_.File("weather.XmL"), "template");
    WriteBytes(dir_.File("weather.xml"), "the icon");
    WriteBytes(dir_.File("link.xml"), "%s");
    // The template link.txt and its output link.xml have different names but are one file, reached
    // through the link. Comparing names would miss that and the download would overwrite its own
    // template, so this case needs a check of the files themselves.
    std::filesystem::create_symlink("link.xml", dir_.File("link.txt"));
    for (const auto& c : cases) {
        ProcessResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), "the icon");
    EXPECT_EQ(ReadBytes(dir_.File("weather.XmL")), "template");
    EXPECT_EQ(ReadBytes(dir_.File("link.xml")), "%s");
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
}

// A value that the settings file gave, with no option typed over it, is named by its key; an
// option typed over it is named instead, and the check is then of the typed value.
TEST_F(BatchTest, ARefusedValueFromTheSettingsFileNamesItsSetting) {
    const struct {
        const char* line;
        std::vector<std::string> args;
        const char* message;
        int exitCode;
    } cases[] = {
        {"Days=0", {"--area-code", "12345"}, "Days in Cirrovan.ini: a number from 1 to 10", 2},
        {"Days=0", {"--area-code", "12345", "--days", "3"}, "", 0},
        {"Icon="
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         {"--area-code", "12345"},
         "Icon in Cirrovan.ini: at most 50 characters",
         2},
        {"XmlTemplate="
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         {"--area-code", "12345"},
         "XmlTemplate in Cirrovan.ini: at most 50 characters",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteBytes(SettingsFile(), settings_ + c.line + "\r\n");
        ProcessResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 2) {
            EXPECT_EQ(run.err, std::string(c.message) + "\n");
        }
    }
}

TEST_F(BatchTest, UsageErrors) {
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--frobnicate"}, {"--days"}}) {
        ProcessResult run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find("cirrovan-cli"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(Requests().empty());

    ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find(SettingsFile()), std::string::npos) << help.out;
    EXPECT_NE(help.out.find(SettingsHelpLines()), std::string::npos) << help.out;
    // The chain's sentences are the table's, however they are wrapped.
    auto words = [](const std::string& text) {
        return std::regex_replace(text, std::regex("\\s+"), " ");
    };
    EXPECT_NE(words(help.out).find(words(SourceChainHelp(0, 1000))), std::string::npos) << help.out;
    ProcessResult version = Run({"--version"});
    // The sources' lines are the table's (SourceLicences, held to the rows in tests/web), then
    // the tables' (held to the list of countries in tests/zipcodes).
    EXPECT_EQ(version.out, "cirrovan-cli 1.01\n" + SourceLicences() + std::string(kTableCredits));
}

TEST_F(BatchTest, HowTheCommandLineIsRead) {
    const std::string usage = UsageText();  // held to the option table in options_test
    struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"--no-save=yes"}, "cirrovan-cli: unknown option '--no-save=yes'\n" + usage},
        {{"--help=1"}, "cirrovan-cli: unknown option '--help=1'\n" + usage},
        {{"--area-code", "12345", "12345"}, "cirrovan-cli: unexpected argument '12345'\n" + usage},
        {{"--area-code=12345", "--icon"}, "cirrovan-cli: --icon needs a value\n" + usage},
        // The area code: one message for each cause, the seed's for too few digits.
        {{"--area-code=1234x"}, "--area-code: digits only\n"},
        {{"--area-code", "123456"}, "--area-code: five digits\n"},
        {{"--area-code", "1234"}, "Area Code must contain 5 digits\n"},
        // A blank only where Sweden, Czechia and Slovakia write theirs ("111 20" is read).
        {{"--area-code", "11 120"}, "--area-code: five digits\n"},
        {{"--area-code", "111 2"}, "--area-code: digits only\n"},
    };
    for (const auto& c : refused) {
        ProcessResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[0];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // --help and --version, and their short forms, end the command line: what follows is not
    // read.
    for (const char* first : {"--help", "--version", "-h", "-V"}) {
        ProcessResult run = Run({first, "--frobnicate"});
        EXPECT_EQ(run.exitCode, 0) << first;
        EXPECT_EQ(run.err, "") << first;
    }
    EXPECT_TRUE(Requests().empty());

    // A value after an equals sign, even one that looks like an option after a space.
    WriteBytes(dir_.File("--help"), "sun");
    ProcessResult run = Run({"--area-code=12345", "--days=3", "--icon", "--help",
                             "--template=weather.txt", "--no-save"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), kSampleOutput);
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
}

TEST_F(BatchTest, AWeatherUrlWithNoRoomForTheAreaCodeIsRefused) {
    WriteBytes(SettingsFile(),
               "[Cirrovan]\r\nWeatherUrl=http://x/" + std::string(1012, 'u') + "\r\n");
    ProcessResult run = Run({"--area-code", "12345"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "The WeatherUrl setting is too long to take the area code (at most 1018 "
              "characters).\n");
}

TEST_F(BatchTest, AFailedRunLeavesSettingsAndOutputAlone) {
    WriteBytes(dir_.File("weather.xml"), "previous output");
    // The error body is searched for the forecast like any page, which gives the first line of the
    // message. The status 500 appears in the second line as the likely reason.
    Serve("/tendayprint/54321", "gateway error: no such page", 500);
    ProcessResult run = Run({"--area-code", "54321"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Download failed: HTML weather file format unexpected (tag ']Help' not found)\n"
              "the server answered HTTP 500: not a forecast page\n");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), "previous output");
    // The area code 54321 must not turn up here: entries are saved after a successful download,
    // not when they are accepted.
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
}

// The message keeps its old form; the line after it says in plain words what went wrong.
TEST_F(BatchTest, AFailedRunSaysWhyOnASecondLine) {
    const std::string port = std::to_string(testing_support::ClosedPort());
    const std::string unresolvable = testing_support::UnresolvableHost();
    Serve("/tendayprint/00000", "<html>Not here</html>", 200);
    Serve("/tendayprint/99999", "", 200);
    struct {
        const char* name;
        std::string weatherUrl;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"refused",
         "http://127.0.0.1:" + port + "/",
         {"--area-code", "12345"},
         "Download failed: InternetOpenUrl Error: 7\n"
         "Failed to connect to 127.0.0.1 port " +
             port + " after N ms: Couldn't connect to server\n"},
        {"unresolvable",
         "http://" + unresolvable + "/",
         {"--area-code", "12345"},
         "Download failed: InternetOpenUrl Error: 6\nCould not resolve host: " + unresolvable +
             "\n"},
        {"not found",
         server_.Address("/tendayprint/"),
         {"--area-code", "40404"},
         "Download failed: HTML weather file format unexpected (tag ']Help' not found)\n"
         "the server answered HTTP 404: not a forecast page\n"},
        {"another page",
         server_.Address("/tendayprint/"),
         {"--area-code", "00000"},
         "Download failed: HTML weather file format unexpected (tag ']Help' not found)\n"
         "the page (21 bytes) is not a forecast page in the layout this program reads\n"},
        {"empty page",
         server_.Address("/tendayprint/"),
         {"--area-code", "99999"},
         "Download failed: HTML weather file format unexpected (tag ']Help' not found)\n"
         "the page was empty\n"},
        {"missing file",
         "file://" + dir_.File("pages/"),
         {"--area-code", "12345"},
         "Download failed: InternetOpenUrl Error: 25\n"
         "Couldn't open file " +
             dir_.File("pages/12345") + ": No such file or directory\n"},
        {"missing icon",
         server_.Address("/tendayprint/"),
         {"--area-code", "12345", "--icon", "none.txt"},
         // Found nowhere: the line says where it was looked for.
         "Download failed: Enable to read file 'none.txt'\nNo such file or directory in the "
         "current folder, " +
             std::string(std::getenv("XDG_DATA_HOME")) + "/cirrovan or " +
             std::getenv("XDG_DATA_DIRS") + "/cirrovan\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile(), "[Cirrovan]\r\nWeatherUrl=" + c.weatherUrl + "\r\n");
        ProcessResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(WithoutTimings(run.err), c.err) << c.name;
    }
}

TEST_F(BatchTest, AFullDiskLosesNeitherTheOutputNorTheSettings) {
    // The output (310 bytes) does not fit: the previous output and the settings stay whole.
    std::string previous = "previous output";
    WriteBytes(dir_.File("weather.xml"), previous);
    ProcessResult run = Run({"--area-code", "12345", "--days", "3"}, 200);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Download failed: Enable to write file 'weather.xml'\nFile too large\n");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), previous);
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              4);  // bin, icon.txt, weather.txt, weather.xml: no temporary file left behind

    // A small output fits, the saved settings do not: the download succeeds, says so, and says
    // that the entries were not kept; the old settings file stays whole.
    WriteBytes(dir_.File("weather.txt"), "%s");
    // Long enough that the limit leaves room for what the program says on stderr.
    settings_ += ";" + std::string(2000, '-') + "\r\n";
    WriteBytes(SettingsFile(), settings_);
    run = Run({"--area-code", "12345"}, static_cast<long>(settings_.size()) + 10);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Succeeded());
    EXPECT_EQ(run.err,
              "The settings could not be saved to '" + SettingsFile() + "': File too large\n");
    EXPECT_EQ(ReadBytes(dir_.File("weather.xml")), "sun");
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);

    // A disk that is full: the output goes to /dev/full, which refuses every byte.
    std::filesystem::create_symlink("/dev/full", dir_.File("full.xml"));
    WriteBytes(dir_.File("full.txt"), "%s");
    run = Run({"--area-code", "12345", "--template", "full.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "Download failed: Enable to write file 'full.xml'\nNo space left on device\n");
    EXPECT_EQ(ReadBytes(SettingsFile()), settings_);
}

// In this process, where the network limits can be short: a server that never answers.
class BatchInProcessTest : public testing_support::NetworkTest {
  protected:
    // Overriding SetUp hides the one of the base class, so it has to be called here, before
    // anything of this class's own.
    void SetUp() override {
        NetworkTest::SetUp();
        // The folder alone is enough: no program is copied, because RunBatch is told a program
        // path and finds the settings beside it.
        std::filesystem::create_directory(dir_.File("bin"));
    }

    // Runs the batch program with `args` under `limits`; its standard error is returned in
    // `err`.
    int Run(std::vector<std::string> args, std::string* err,
            const platform::HttpLimits& limits = testing_support::TestLimits()) {
        // RunBatch wants the argv of a main function: writable pointers, ended by a null pointer
        // that the count leaves out. The pointers lead into args, which is passed by value and so
        // stays alive and unmoved until the call returns.
        std::vector<char*> argv = {const_cast<char*>("cirrovan-cli")};
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::FILE* out = std::tmpfile();
        std::FILE* errors = std::tmpfile();
        int code = RunBatch(static_cast<int>(argv.size() - 1), argv.data(), out, errors,
                            {dir_.File("bin/cirrovan-cli"), limits});
        err->clear();
        // The stream was last written to, so it must be repositioned before it can be read. What
        // went to the other stream is not looked at.
        std::rewind(errors);
        // An int, so that EOF stays distinct from the byte 0xFF.
        for (int c; (c = std::fgetc(errors)) != EOF;) err->push_back(static_cast<char>(c));
        std::fclose(out);
        std::fclose(errors);
        return code;
    }

    ScopedTempDir dir_;
};

TEST_F(BatchInProcessTest, ATimeOutSaysHowLongTheServerKeptSilent) {
    // Accepts the connection, sends nothing and holds it open until it is closed, so the run can
    // end only through its own limits.
    testing_support::RawServer silent([](int socket, const std::atomic<bool>& stopping) {
        testing_support::RawServer::WaitForClose(socket, stopping);
    });
    ASSERT_TRUE(silent.ok());
    WriteBytes(dir_.File("bin/Cirrovan.ini"),
               "[Cirrovan]\r\nWeatherUrl=" + silent.Address("/") + "\r\n");
    WriteBytes(dir_.File("icon.txt"), "sun");
    WriteBytes(dir_.File("weather.txt"), "%s");
    std::string err;
    // The icon and the template are given with their full paths, because this run shares the
    // working folder of the test process and not dir_.
    EXPECT_EQ(Run({"--area-code", "12345", "--icon", dir_.File("icon.txt"), "--template",
                   dir_.File("weather.txt")},
                  &err),
              kExitDownloadFailed);
    // 1c is hexadecimal for 28, libcurl's code for a time-out. The 300 ms come from TestLimits, so
    // changing that limit changes this text too.
    EXPECT_EQ(err,
              "Download failed: InternetOpenUrl Error: 1c\nthe server sent nothing for 300 ms\n");
}

TEST_F(BatchInProcessTest, ALibcurlThatCannotBeLoadedFailsTheDownloadAndSaysWhy) {
    WriteBytes(dir_.File("bin/Cirrovan.ini"), "[Cirrovan]\r\nWeatherUrl=http://127.0.0.1:9/\r\n");
    WriteBytes(dir_.File("icon.txt"), "sun");
    WriteBytes(dir_.File("weather.txt"), "%s");
    platform::HttpLimits limits = testing_support::TestLimits();
    // The name of the library to load at run time. One that does not exist makes the download fail
    // before a connection is tried, so the address in the settings is never contacted, and the
    // message says "InternetOpen" where the other failures say "InternetOpenUrl".
    limits.libcurl = "libcurl-missing.so.4";
    std::string err;
    EXPECT_EQ(Run({"--area-code", "12345", "--icon", dir_.File("icon.txt"), "--template",
                   dir_.File("weather.txt")},
                  &err, limits),
              kExitDownloadFailed);
    EXPECT_EQ(err,
              "Download failed: InternetOpen Error: 2\n"
              "libcurl-missing.so.4, the library that downloads go through, could not be loaded: "
              "libcurl-missing.so.4: cannot open shared object file: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("weather.xml")));
}

enum class Special { kFifo, kLinkToZero, kFolder };

// Nothing may exist at the path yet: none of the three calls replaces what is there, and creating
// the link would throw. The caller removes the old entry first.
void MakeSpecial(Special kind, const std::string& path) {
    switch (kind) {
        case Special::kFifo:
            mkfifo(path.c_str(), 0600);
            break;
        case Special::kLinkToZero:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Special::kFolder:
            std::filesystem::create_directory(path);
            break;
    }
}

struct SpecialCase {
    const char* name;
    const char* file;  // which file is the special one, in the program's working folder
    std::vector<std::string> args;
    std::string settings;  // "" for the fixture's
    int exitCode;
    std::string err;  // what the program says on stderr
};

// A FIFO would block the run for ever (the window would never open), a device never end. Each
// run ends within two seconds, with a message that names the file.
TEST_F(BatchTest, SpecialFilesEndTheRunAtOnce) {
    std::filesystem::create_directory(dir_.File("pages"));
    const std::string pages = "[Cirrovan]\r\nWeatherUrl=file://" + dir_.File("pages") + "/\r\n";
    // Settings that cannot be read do not end the run by themselves. It goes on with the defaults,
    // which hold no area code, and so this case ends with exit code 2 and a second message.
    const std::string settingsWarning =
        "The settings could not be read from '" + SettingsFile() +
        "': Not a regular file. The defaults are used, and the file is left as it is.\n";
    // The expected text is compared as a beginning of what the program says, so the cases for the
    // output and the saved page stop where the system's own reason would follow.
    const SpecialCase cases[] = {
        {"settings",
         "bin/Cirrovan.ini",
         {},
         "",
         2,
         settingsWarning + "Area Code must contain 5 digits\n"},
        {"icon",
         "special.txt",
         {"--area-code", "12345", "--icon", "special.txt"},
         "",
         1,
         "Download failed: Enable to read file 'special.txt'\nNot a regular file\n"},
        {"template",
         "special.txt",
         {"--area-code", "12345", "--template", "special.txt"},
         "",
         1,
         "Download failed: Enable to read file 'special.txt'\nNot a regular file\n"},
        {"output",
         "weather.xml",
         {"--area-code", "12345"},
         "",
         1,
         "Download failed: Enable to write file 'weather.xml'\n"},
        {"saved page",
         "pages/12345",
         {"--area-code", "12345"},
         pages,
         1,
         "Download failed: InternetOpenUrl Error: 25\n"},
    };
    const std::pair<Special, const char*> kinds[] = {{Special::kFifo, "a FIFO"},
                                                     {Special::kLinkToZero, "a link to /dev/zero"},
                                                     {Special::kFolder, "a folder"}};
    for (const auto& [kind, kindName] : kinds) {
        for (const SpecialCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " as " + kindName);
            // Must come before the special file is made. In the first case that file is the
            // settings file itself, and writing to it afterwards would go into the FIFO or the
            // device instead of preparing the run.
            WriteBytes(SettingsFile(), c.settings.empty() ? settings_ : c.settings);
            std::string special = dir_.File(c.file);
            // Clears the way for MakeSpecial. It is no error if there was nothing to remove.
            std::filesystem::remove(special);
            MakeSpecial(kind, special);
            // The limit of two seconds is the point of the test: a run stuck in opening a FIFO or
            // reading /dev/zero is ended by it and fails the comparison of the exit code.
            ProcessResult run = Run(c.args, -1, 2);
            // A device takes what is written to it, as /dev/null does.
            bool written = kind == Special::kLinkToZero && std::string(c.name) == "output";
            EXPECT_EQ(run.exitCode, written ? 0 : c.exitCode);
            if (!written) {
                // The message and, where it is ours, the reason; the system's reason may vary.
                EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
            }
            // Left in place, the entry would spoil the next case: a special weather.xml would be
            // its output, and a special settings file would be what the next WriteBytes opens.
            std::filesystem::remove(special);
        }
    }
}

TEST_F(BatchTest, AnAreaCodeFromTheSettingsMustBeFiveDigits) {
    // The settings key is named as for the other values; the file's longer value is cut to five
    // characters when it is read (123456 is 12345), so that only the digits and the count remain.
    struct {
        const char* areaCode;
        const char* err;
    } cases[] = {{"../..", "AreaCode in Cirrovan.ini: digits only\n"},
                 {"12a45", "AreaCode in Cirrovan.ini: digits only\n"},
                 {"1234\xC3", "Area Code must contain 5 digits\n"},  // cut to whole characters
                 {"1234", "Area Code must contain 5 digits\n"}};
    for (const auto& c : cases) {
        WriteBytes(SettingsFile(), settings_ + "AreaCode=" + c.areaCode + "\r\n");
        ProcessResult run = Run({});
        EXPECT_EQ(run.exitCode, 2) << c.areaCode;
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(BatchTest, LostStandardOutputIsAFailure) {
    for (const char* args : {"--version", "--area-code 12345"}) {
        // The shell is there for the redirection. The program's path is passed as $0, which keeps
        // it out of the command text, and the options are left unquoted so that the shell splits
        // them into words.
        ProcessResult run = RunProcess(
            "/bin/sh", {"-c", "exec \"$0\" " + std::string(args) + " >/dev/full", program_},
            dir_.path());
        // The second command line is a download that works, yet its message cannot be written, and
        // this alone makes the exit code 1.
        EXPECT_EQ(run.exitCode, 1) << args;
        EXPECT_EQ(run.err,
                  "cirrovan-cli: write error on standard output: No space left on device\n");
    }
}

TEST_F(BatchTest, TheOutputFollowsTheTemplateName) {
    WriteBytes(dir_.File("forecast"), "%s|%s");
    ProcessResult run = Run({"--area-code", "12345", "--template", "forecast"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Succeeded("fore.xml"));
    EXPECT_EQ(ReadBytes(dir_.File("fore.xml")), "sun|Anytown, NY");
}

// A name keeps the folder it was found in: a later run started elsewhere (the daily timer in the
// home folder) reads the files there and writes the memo there; a file gone from there fails, and
// nothing of the same name elsewhere stands in. A name typed anew, or one that an older copy of
// the program saved without a folder, is looked for from the current folder.
TEST_F(BatchTest, ANameIsTakenFromTheFolderItWasFoundIn) {
    const std::string rex = dir_.File("rex");
    ASSERT_TRUE(std::filesystem::create_directory(rex));
    WriteBytes(rex + "/icon.txt", "rex");
    WriteBytes(rex + "/weather.txt", kSampleTemplate);
    ProcessResult run = RunProcess(program_, {"--area-code", "12345", "--days", "3"}, rex);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(SettingsFile()),
              settings_ +
                  "Icon=icon.txt\r\nXmlTemplate=weather.txt\r\nAreaCode=12345\r\n"
                  "Days=3\r\nIconFoundAs=icon.txt\r\nIconFoundIn=" +
                  rex + "\r\nXmlTemplateFoundAs=weather.txt\r\nXmlTemplateFoundIn=" + rex + "\r\n");
    std::filesystem::remove(rex + "/weather.xml");

    // From the test's folder, which holds an icon.txt and a weather.txt of its own.
    run = Run({"--no-save"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "XML file 'weather.xml' successfully downloaded !\nWritten to " + rex +
                           "/weather.xml\nThe forecast is for Anytown, NY.\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadBytes(rex + "/weather.xml").find("<icon>rex</icon>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("weather.xml")));

    run = Run({"--no-save", "--icon", "icon.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadBytes(rex + "/weather.xml").find("<icon>sun</icon>"), std::string::npos);

    std::filesystem::remove(rex + "/weather.txt");
    run = Run({"--no-save"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "Download failed: Enable to read file 'weather.txt'\nNo such file or "
              "directory in " +
                  rex + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("weather.xml")));

    // As an older copy saves another name: the folder kept is the old name's, not this one's.
    std::string saved = ReadBytes(SettingsFile());
    saved.replace(saved.find("XmlTemplate=weather.txt"), 23, "XmlTemplate=mine.txt");
    WriteBytes(SettingsFile(), saved);
    WriteBytes(dir_.File("mine.txt"), kSampleTemplate);
    run = Run({"--no-save"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Succeeded("mine.xml"));
}

// Root once made a memo in a folder of another user's, which the settings keep. That user then
// puts links there, to a file of root's to be written over and to one to be read into the memo:
// every later run of root's refuses them, writes nothing and says so. Without them, a run says
// beside its success whose folder the memo went to.
TEST_F(BatchTest, AnotherUsersLinksInAKeptFolderOfTheirsAreRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's folder";
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    const std::string theirs = dir_.File("theirs");
    ASSERT_TRUE(std::filesystem::create_directory(theirs));
    WriteBytes(theirs + "/icon.txt", "theirs");
    WriteBytes(theirs + "/weather.txt", kSampleTemplate);
    ASSERT_EQ(chown(theirs.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    ProcessResult run = RunProcess(program_, {"--area-code", "12345", "--days", "3"}, theirs);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "XML file 'weather.xml' successfully downloaded !\nWritten to " + theirs +
                           "/weather.xml\nThe forecast is for Anytown, NY.\n");

    run = Run({"--no-save"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "XML file 'weather.xml' successfully downloaded !\nWritten to " + theirs +
                           "/weather.xml\nThe forecast is for Anytown, NY.\n");
    EXPECT_EQ(run.err, "the memo was written in " + theirs + ", a folder of nobody's\n");

    const std::string roots = dir_.File("roots.conf");
    WriteBytes(roots, "root's own");
    ASSERT_EQ(chmod(roots.c_str(), 0600), 0);
    auto plant = [&](const std::string& name, const std::string& target) {
        std::filesystem::remove(theirs + "/" + name);
        ASSERT_EQ(symlink(target.c_str(), (theirs + "/" + name).c_str()), 0);
        ASSERT_EQ(lchown((theirs + "/" + name).c_str(), testing_support::kNobody,
                         testing_support::kNobody),
                  0);
    };
    const std::string refusal =
        "A link that another user (nobody) made, which this program does "
        "not follow\n";
    plant("weather.xml", roots);
    std::string settings = ReadBytes(SettingsFile());
    run = Run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Download failed: Enable to write file 'weather.xml'\n" + theirs +
                           "/weather.xml: " + refusal);
    plant("new.xml", dir_.File("made-by-root"));
    std::filesystem::remove(theirs + "/weather.xml");
    plant("weather.xml", "new.xml");
    run = Run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Download failed: Enable to write file 'weather.xml'\n" + theirs +
                           "/weather.xml: " + refusal);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("made-by-root")));

    plant("weather.txt", roots);
    run = Run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Download failed: Enable to read file 'weather.txt'\n" + theirs +
                           "/weather.txt: " + refusal);
    EXPECT_EQ(ReadBytes(roots), "root's own");
    EXPECT_EQ(ReadBytes(SettingsFile()), settings);
}

// --quiet leaves stdout to the forecast; the result goes to stderr with the notes.
TEST_F(BatchTest, QuietLeavesStdoutToTheForecast) {
    ProcessResult run = Run({"--area-code", "12345", "--days", "3", "--quiet", "--no-save"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Succeeded());
    run = Run({"--area-code", "12345", "--days", "3", "--quiet", "--show-forecast", "--no-save"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kSampleForecast3) + "\n");
    EXPECT_EQ(run.err, Succeeded());
}

// A path is read as the kernel reads it: a file with "/" after it is not a folder, and names no
// file of the name before it; /dev/stdin fed by a pipe is a pipe.
TEST_F(BatchTest, APathNamesWhatTheKernelFindsThere) {
    for (const char* name : {"weather.txt/", "weather.txt/."}) {
        ProcessResult run = Run({"--area-code", "12345", "--template", name});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(run.err, "Download failed: Enable to read file '" + std::string(name) +
                               "'\nNot a directory\n");
    }
    // The name the output would have had: "weather.txt/" without its last four characters is
    // "weather.", and ".xml" after it gives two dots.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("weather..xml")));

    // The shell's standard input is the pipe from echo, and exec hands it on to the program. The
    // icon is refused although "sun" could be read from it, because it is not a regular file.
    ProcessResult run = RunProcess(
        "/bin/sh", {"-c", "echo sun | exec \"$0\" --area-code 12345 --icon /dev/stdin", program_},
        dir_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Download failed: Enable to read file '/dev/stdin'\nNot a regular file\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("weather.xml")));
}

// A file name can hold what a terminal takes as commands (here: set the window's title, clear
// the screen, then show what follows right to left). Wherever a name is shown, on stdout, on
// stderr and so in the journal, each of those characters is a blank; the files keep their names.
TEST_F(BatchTest, FileNamesPrintNoTerminalCommands) {
    const std::string commands = "\x1b]0;TITLE\x07\x1b[2J\xE2\x80\xAE";
    const std::string shown = " ]0;TITLE  [2J ";
    WriteBytes(dir_.File(commands + "weather.txt"), kSampleTemplate);
    WriteBytes(dir_.File(commands + "weather.xml"), "the icon");
    std::filesystem::create_directory(dir_.File(commands + "folder.xml"));
    WriteBytes(dir_.File(commands + "folder.txt"), kSampleTemplate);
    // The address decodes no control character: the folder's name turns the text around.
    const std::string pages =
        "[Cirrovan]\r\nWeatherUrl=file://" + dir_.File("pages%E2%80%AE/") + "\r\n";
    const std::string missingIcon = std::string(std::getenv("XDG_DATA_HOME")) + "/cirrovan or " +
                                    std::getenv("XDG_DATA_DIRS") + "/cirrovan\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string settings;  // "" for the fixture's
        int exitCode;
        std::string out, err;
    } cases[] = {
        {"an absolute icon name",
         {"--area-code", "12345", "--icon", "/" + commands + "icon.txt"},
         "",
         1,
         "",
         "Download failed: Enable to read file '/" + shown +
             "icon.txt'\nNo such file or directory\n"},
        {"Icon= in the settings",
         {"--area-code", "12345"},
         settings_ + "Icon=" + commands + "icon.txt\r\n",
         1,
         "",
         "Download failed: Enable to read file '" + shown +
             "icon.txt'\nNo such file or directory in the current folder, " + missingIcon},
        {"a template",
         {"--area-code", "12345", "--template", commands + "weather.txt", "--no-save"},
         "",
         0,
         "XML file '" + shown + "weather.xml' successfully downloaded !\nWritten to " +
             dir_.File(shown + "weather.xml") + "\nThe forecast is for Anytown, NY.\n",
         ""},
        {"an output that is a folder",
         {"--area-code", "12345", "--template", commands + "folder.txt"},
         "",
         1,
         "",
         "Download failed: Enable to write file '" + shown + "folder.xml'\n"},
        {"an output that is the icon",
         {"--area-code", "12345", "--template", commands + "weather.txt", "--icon",
          commands + "weather.xml"},
         "",
         2,
         "",
         "The downloaded file '" + shown + "weather.xml' would replace the icon file.\n"},
        {"a saved page",
         {"--area-code", "12345"},
         pages,
         1,
         "",
         "Download failed: InternetOpenUrl Error: 25\nCouldn't open file " +
             dir_.File("pages /12345") + ": No such file or directory\n"},
        {"an argument",
         {commands},
         "",
         2,
         "",
         "cirrovan-cli: unexpected argument '" + shown + "'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(SettingsFile(), c.settings.empty() ? settings_ : c.settings);
        WriteBytes(dir_.File(commands + "weather.xml"), "the icon");
        ProcessResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        // The message and, where it is ours, the reason; the system's reason may vary.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ((run.out + run.err).find_first_of("\x1b\x07"), std::string::npos);
        EXPECT_EQ((run.out + run.err).find("\xE2\x80\xAE"), std::string::npos);
    }
    // The output is written under the template's own name.
    WriteBytes(SettingsFile(), settings_);
    ProcessResult run =
        Run({"--area-code", "12345", "--days", "3", "--template", commands + "weather.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_.File(commands + "weather.xml")), kSampleOutput);

    // The settings file is named too: in the help, and when it cannot be read.
    const std::string folder = dir_.File("bin" + commands);
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(program_, folder + "/cirrovan-cli");
    std::filesystem::create_directory(folder + "/Cirrovan.ini");
    run = RunProcess(folder + "/cirrovan-cli", {"--help"}, dir_.path());
    EXPECT_NE(run.out.find("Settings file: " + dir_.File("bin" + shown) + "/Cirrovan.ini\n"),
              std::string::npos);
    // Without an area code, the run ends before anything is fetched.
    run = RunProcess(folder + "/cirrovan-cli", {}, dir_.path());
    EXPECT_EQ(run.err, "The settings could not be read from '" + dir_.File("bin" + shown) +
                           "/Cirrovan.ini': Not a regular file. The defaults are used, and the "
                           "file is left as it is.\nArea Code must contain 5 digits\n");
}

}  // namespace

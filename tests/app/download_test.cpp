// Download in the main dialog, end to end: typed into the fields, run with Enter against a
// forecast server on 127.0.0.1, seen in the status line, the output file and the settings file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "app/forecast_app.h"
#include "app/main_dialog.h"
#include "platform/framework/help_window.h"
#include "platform/winapi/profile.h"
#include "resources/resource_ids.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/open_meteo_answers.h"
#include "tests/support/open_meteo_server.h"
#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/test_servers.h"
#include "tests/support/weather_gov_answers.h"
#include "tests/support/weather_gov_server.h"

namespace {

using testing_support::ClosedPort;
using testing_support::ModalWatcher;
using testing_support::PageServer;
using testing_support::PaintRecorder;
using testing_support::ReadBytes;
using testing_support::ScopedProgramFolder;
using testing_support::ShownBox;
using testing_support::WriteBytes;

constexpr char kInProgress[] = "Download in progress, please wait ...";

// The program runs from a fresh folder that is also the working folder, so the dialog's file
// names are the plain names a user types; the server answers /tendayprint/<area code>.
class DialogDownloadTest : public testing_support::NetworkTest {
  protected:
    // The order matters: the program's path is set before any dialog opens, the route is
    // registered before the server starts, and the settings come last because they hold the
    // running server's address.
    void SetUp() override {
        NetworkTest::SetUp();
        testing_support::EnsureQApplication();
        AfxWinInit(&app_, folder_.ExecutablePath());
        app_.m_httpLimits = testing_support::TestLimits();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.dir().path());

        Serve("12345", kSamplePage);
        // The pattern also matches an empty area code, so a request sent without one is recorded
        // too. The handler runs on a thread of the server, hence the lock around the two
        // containers.
        server_.routes().Get("/tendayprint/(\\d*)", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex_);
            requested_.push_back(request.matches[1]);
            // An area code that no test has served gets a 404 with an empty body.
            auto page = pages_.find(request.matches[1]);
            response.status = page == pages_.end() ? 404 : 200;
            response.set_content(page == pages_.end() ? "" : page->second, "text/plain");
        });
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(WriteBytes("icon.txt", "sun"));
        ASSERT_TRUE(WriteBytes("weather.txt", kSampleTemplate));
        WriteSettings(server_.Address("/tendayprint/"));
    }
    // The dialog goes first, while the application and the server it uses still exist. The working
    // folder is put back before folder_ is destroyed, so the process doesn't stay in a folder that
    // belongs to the fixture.
    void TearDown() override {
        dialog_.reset();
        std::filesystem::current_path(previous_);
        NetworkTest::TearDown();
    }

    void Serve(const std::string& areaCode, const std::string& page) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[areaCode] = page;
    }
    std::vector<std::string> Requested() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requested_;
    }
    // Call it before Open, so that the dialog starts from these values. Icon, XmlTemplate and
    // AreaCode are left out, and LoadSettings supplies their defaults. The exact bytes stay in
    // settings_ for SettingsUntouched to compare with.
    void WriteSettings(const std::string& weatherUrl) {
        settings_ = "[Cirrovan]\r\nDays=3\r\nWeatherUrl=" + weatherUrl + "\r\n";
        ASSERT_TRUE(WriteBytes(folder_.SettingsPath(), settings_));
    }
    std::string Setting(const char* key) {
        std::string value = "<missing>";
        platform::FindProfileValue(ReadBytes(folder_.SettingsPath()), "Cirrovan", key, &value);
        return value;
    }
    // Compares bytes, not values, so a save that only added a missing key counts as a change as
    // well.
    bool SettingsUntouched() { return ReadBytes(folder_.SettingsPath()) == settings_; }

    CMainDialog& Open() {
        dialog_ = std::make_unique<CMainDialog>();
        EXPECT_TRUE(dialog_->Create());
        return *dialog_;
    }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dialog_->GetDlgItem(id)); }
    void Type(int id, const char* text) {
        Edit(id)->clear();
        QTest::keyClicks(Edit(id), text);
    }
    std::string Shown(int id) const { return Edit(id)->text().toStdString(); }
    QLabel* StatusLine() const { return qobject_cast<QLabel*>(dialog_->GetDlgItem(IDC_STATUS)); }
    std::string Status() const { return StatusLine()->text().toStdString(); }
    // The status line after a success: the result, where the output went, and the place that
    // the memo's title names.
    std::string Succeeded(const std::string& output = "weather.xml",
                          const std::string& place = "Anytown, NY") const {
        return "XML file '" + output + "' successfully downloaded !\nWritten to " +
               folder_.dir().File(output) + "\nThe forecast is for " + place + ".";
    }
    void PressEnter() { QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_Return); }

    ScopedProgramFolder folder_;
    CForecastApp app_;
    PageServer server_;
    std::filesystem::path previous_;
    std::string settings_;
    // Guards pages_ and requested_, which the test's thread and the server's handler both use.
    std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    // Every area code asked for, in order of arrival, including those answered with 404.
    std::vector<std::string> requested_;
    std::unique_ptr<CMainDialog> dialog_;
};

TEST_F(DialogDownloadTest, ATypedAreaCodeAndEnterWriteTheFileAndSaveTheFourValues) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    PaintRecorder paints(StatusLine());
    ModalWatcher boxes;
    Type(IDC_AREA_CODE, "12345");
    PressEnter();

    EXPECT_EQ(Requested(), std::vector<std::string>{"12345"});
    EXPECT_EQ(ReadBytes("weather.xml"), kSampleOutput);
    EXPECT_EQ(Status(), Succeeded());
    // The run blocks the event loop: the status line was painted before it, not only after.
    EXPECT_NE(std::find(paints.painted.begin(), paints.painted.end(), kInProgress),
              paints.painted.end());
    // The check box is hidden and cleared: no box follows the run.
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Setting("Icon"), "icon.txt");
    EXPECT_EQ(Setting("XmlTemplate"), "weather.txt");
    EXPECT_EQ(Setting("AreaCode"), "12345");
    EXPECT_EQ(Setting("Days"), "3");
    EXPECT_EQ(Setting("WeatherUrl"), server_.Address("/tendayprint/"));
}

// A screen reader reads the status line as it shows (the label's own name, which Qt announces as
// a name change when the text changes); the reason of a failure is its description.
TEST_F(DialogDownloadTest, TheStatusLineIsReadAloudAsItShows) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(StatusLine());
    ASSERT_NE(status, nullptr);
    ModalWatcher boxes;
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_EQ(status->text(QAccessible::Name).toStdString(), Succeeded());

    Type(IDC_AREA_CODE, "40404");  // no such page: 404
    PressEnter();
    const std::string failed =
        "Download failed: HTML weather file format unexpected (tag ']Help' not found)";
    EXPECT_EQ(status->text(QAccessible::Name).toStdString(), failed);
    EXPECT_EQ(status->text(QAccessible::Description).toStdString(),
              failed + "\nthe server answered HTTP 404: not a forecast page");
    EXPECT_TRUE(boxes.boxes.empty());
}

// One way for a run to fail after the form has been accepted, with the texts the user then finds.
struct FailureCase {
    const char* name;
    const char* areaCode;
    bool serverDown;
    bool templateMissing;
    std::string status;
    std::string reason;  // the second line of the status line's tooltip
};

// The cases share one server and one folder, so each pass sets up its own fault and puts things
// right for the next.
TEST_F(DialogDownloadTest, AFailedRunSaysWhyInTheStatusLineAndSavesNothing) {
    // The first line has 15 bytes and the second 20, newlines included: the 35 bytes that the
    // expected reason names. A change to this text must change that number too.
    Serve("22222", "   Anytown, NY\n   Ten-Day Forecast\n");
    const FailureCase cases[] = {
        {"no server", "12345", true, false, "Download failed: InternetOpenUrl Error: 7",
         "Failed to connect to 127.0.0.1 port "},
        {"no header tag", "22222", false, false,
         "Download failed: HTML weather file format unexpected (tag ']Help' not found)",
         "the page (35 bytes) is not a forecast page in the layout this program reads"},
        {"no template file", "12345", false, true,
         "Download failed: Enable to read file 'weather.txt'", "No such file or directory"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing listens on the closed port, so the connection is refused. The settings are
        // rewritten in every pass, which also renews the bytes that SettingsUntouched compares
        // with.
        WriteSettings(c.serverDown ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"
                                   : server_.Address("/tendayprint/"));
        if (c.templateMissing) std::filesystem::remove("weather.txt");
        ModalWatcher boxes;
        // A fresh dialog for each case, so that no status of the previous one can pass for this
        // one's.
        Open();
        Type(IDC_AREA_CODE, c.areaCode);
        PressEnter();
        EXPECT_EQ(Status(), c.status);
        // The tooltip: the status, then why (libcurl's words name the port, and the time).
        QString tip = StatusLine()->accessibleDescription();
        // Only the beginning is compared, as the rest varies from run to run. The 1 is for the
        // newline: with the template missing, 50 characters of status, the newline and 25 of
        // reason make 76. Byte counts serve as character counts here because the expected texts
        // are plain ASCII.
        EXPECT_EQ(tip.left(static_cast<int>(c.status.size() + 1 + c.reason.size())).toStdString(),
                  c.status + "\n" + c.reason);
        EXPECT_TRUE(testing_support::TipIsWrapped(*StatusLine(), *StatusLine()->window(), tip));
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_FALSE(std::filesystem::exists("weather.xml"));
        EXPECT_TRUE(SettingsUntouched());
        // Leaving is a second occasion on which settings might be written, so the file is compared
        // again after it.
        QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_Escape);  // Exit saves nothing either
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_TRUE(SettingsUntouched());
        // Puts back the template that a case may have removed.
        ASSERT_TRUE(WriteBytes("weather.txt", kSampleTemplate));
    }
}

// A link at the memo's name that another user made: refused, the status line saying why, and
// neither the file it points at nor the settings touched.
TEST_F(DialogDownloadTest, AnotherUsersLinkAtTheMemosNameIsRefusedInTheStatusLine) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's link";
    ASSERT_TRUE(WriteBytes("roots.conf", "root's own"));
    ASSERT_EQ(symlink("roots.conf", "weather.xml"), 0);
    ASSERT_EQ(lchown("weather.xml", testing_support::kNobody, testing_support::kNobody), 0);
    ModalWatcher boxes;
    Open();
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_EQ(Status(), "Download failed: Enable to write file 'weather.xml'");
    EXPECT_EQ(StatusLine()->accessibleDescription().toStdString(),
              "Download failed: Enable to write file 'weather.xml'\nA link that another user "
              "(nobody) made, which this program does not follow");
    EXPECT_EQ(ReadBytes("roots.conf"), "root's own");
    EXPECT_TRUE(SettingsUntouched());
    EXPECT_TRUE(boxes.boxes.empty());
}

// A form that is refused before any download starts, with the one box that says so.
struct StopCase {
    const char* name;
    const char* icon;
    const char* days;
    const char* areaCode;
    std::string box;
    std::string caption;  // "" for the framework's own box, captioned with the title
    // What the days field must hold after the stop: the text as it was typed, not the number read
    // from it.
    const char* daysShownAfter;
};

// A file name from the settings can hold what would act rather than show (ESC, BEL, a bidi
// override that turns the rest of the line around): the status line and its tooltip show each
// as a blank, and the output is written under the template's own name.
TEST_F(DialogDownloadTest, TheStatusLineShowsFileNamesWithoutCommands) {
    const std::string commands = "\x1b]0;TITLE\x07\xE2\x80\xAE";
    const std::string shown = " ]0;TITLE  ";
    ASSERT_TRUE(WriteBytes(commands + "weather.txt", kSampleTemplate));
    ASSERT_TRUE(WriteBytes(folder_.SettingsPath(),
                           settings_ + "XmlTemplate=" + commands + "weather.txt\r\n"));
    ModalWatcher boxes;
    Open();
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_EQ(Status(),
              "XML file '" + shown + "weather.xml' successfully downloaded !\nWritten to " +
                  folder_.dir().File(shown + "weather.xml") + "\nThe forecast is for Anytown, NY.");
    EXPECT_EQ(ReadBytes(commands + "weather.xml"), kSampleOutput);

    ASSERT_EQ(mkfifo((commands + "icon.txt").c_str(), 0600), 0);
    Edit(IDC_ICON_FILE)->setText(QString::fromStdString(commands + "icon.txt"));
    PressEnter();
    EXPECT_EQ(Status(), "Download failed: Enable to read file '" + shown + "icon.txt'");
    EXPECT_EQ(StatusLine()->accessibleDescription().toStdString(),
              "Download failed: Enable to read file '" + shown + "icon.txt'\nNot a regular file");
    const QStringList described = StatusLine()->accessibleDescription().split('\n');
    EXPECT_EQ(testing_support::TipLines(*StatusLine()),
              std::vector<QString>(described.begin(), described.end()));
    EXPECT_TRUE(boxes.boxes.empty());
}

// Several cases break more than one rule to prove the order. With zero days, no icon and a short
// area code, only the range of days is reported; with valid days, the missing file name comes
// before the area code. "07" reads as 7 and passes the range check, so that run stops at the area
// code with the field still showing "07".
TEST_F(DialogDownloadTest, TheExchangeChecksComeFirstThenTheCommandsOwnInTheirOrder) {
    const StopCase cases[] = {
        {"no icon and a short area code", "", "3", "123", "Please enter file names",
         "Missing information", "3"},
        {"zero days and no icon", "", "0", "123", "Please enter an integer between 1 and 10.", "",
         "0"},
        {"eleven days", "icon.txt", "11", "12345", "Please enter an integer between 1 and 10.", "",
         "11"},
        {"a leading zero kept after a stop", "icon.txt", "07", "123",
         "Area Code must contain 5 digits", "Missing information", "07"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Type(IDC_ICON_FILE, c.icon);
        Type(IDC_FORECAST_DAYS, c.days);
        Type(IDC_AREA_CODE, c.areaCode);
        ModalWatcher boxes;
        PressEnter();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const ShownBox& box = boxes.boxes[0];
        EXPECT_EQ(box.text, c.box);
        // An empty caption in the table marks the framework's own box, and the icon expected below
        // follows from the same mark.
        EXPECT_EQ(box.caption, c.caption.empty() ? "cirrovan" : c.caption);
        // The command's boxes have no icon; the framework's have its exclamation mark.
        EXPECT_EQ(box.icon, c.caption.empty() ? QMessageBox::Warning : QMessageBox::NoIcon);
        EXPECT_EQ(box.buttonCount, 1);
        EXPECT_EQ(box.owner, dialog_.get());
        EXPECT_EQ(Shown(IDC_FORECAST_DAYS), c.daysShownAfter);
        // The run was stopped before the text in progress could be set.
        EXPECT_EQ(Status(), "");
        // requested_ is not cleared between the cases, so a request sent by an earlier one would
        // show here too.
        EXPECT_TRUE(Requested().empty());
        EXPECT_TRUE(SettingsUntouched());
    }
}

TEST_F(DialogDownloadTest, DisplayXmlShowsTheForecastBeforeTheSaveAndTheSuccessText) {
    Open();
    dialog_->m_form.m_displayXml = 1;
    dialog_->UpdateData(false);
    Type(IDC_FORECAST_DAYS, "03");
    Type(IDC_AREA_CODE, "12345");
    ModalWatcher boxes;
    boxes.noteWhenShown = [this] {
        return Status() + "|" + Shown(IDC_FORECAST_DAYS) + "|" +
               (SettingsUntouched() ? "unsaved" : "saved");
    };
    PressEnter();

    ASSERT_EQ(boxes.boxes.size(), 1u);
    const ShownBox& box = boxes.boxes[0];
    EXPECT_EQ(box.caption, "Weather Info Downloaded");
    EXPECT_EQ(box.text, kSampleForecast3);
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.owner, dialog_.get());
    // Shown while the run's status still stands, the days already rewritten, nothing saved.
    EXPECT_EQ(box.note, std::string(kInProgress) + "|3|unsaved");
    EXPECT_EQ(Status(), Succeeded());
    EXPECT_EQ(Setting("AreaCode"), "12345");
}

TEST_F(DialogDownloadTest, ASaveThatFailsIsSaidAfterTheStatusLineShowsTheSuccess) {
    // Room for the output (310 bytes) but not for the settings file, as on a full disk.
    settings_ += ";" + std::string(2000, '-') + "\r\n";
    ASSERT_TRUE(WriteBytes(folder_.SettingsPath(), settings_));
    Open();
    Type(IDC_AREA_CODE, "12345");
    ModalWatcher boxes;
    boxes.noteWhenShown = [this] { return Status(); };
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = {1000, old.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    PressEnter();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(ReadBytes("weather.xml"), kSampleOutput);
    EXPECT_TRUE(SettingsUntouched());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const ShownBox& box = boxes.boxes[0];
    EXPECT_EQ(box.text, "The settings could not be saved to '" + folder_.SettingsPath() +
                            "': File too large");
    EXPECT_EQ(box.caption, "cirrovan");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.owner, dialog_.get());
    EXPECT_EQ(box.note, Succeeded());
    EXPECT_EQ(Status(), Succeeded());
}

TEST_F(DialogDownloadTest, TwoDownloadsInARowTheSecondPageShorter) {
    std::string shorter = kSamplePage;
    shorter.replace(shorter.find("Anytown"), 7, "Rye");
    shorter.resize(shorter.find("   [8]Thursday"));
    Serve("54321", shorter);
    std::string expected = kSampleOutput;
    expected.replace(expected.find("Anytown"), 7, "Rye");

    Open();
    ModalWatcher boxes;
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_EQ(ReadBytes("weather.xml"), kSampleOutput);
    Type(IDC_AREA_CODE, "54321");
    PressEnter();
    EXPECT_EQ(ReadBytes("weather.xml"), expected);
    EXPECT_EQ(Status(), Succeeded("weather.xml", "Rye, NY"));
    EXPECT_EQ(Requested(), (std::vector<std::string>{"12345", "54321"}));
    EXPECT_EQ(Setting("AreaCode"), "54321");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DialogDownloadTest, TheOutputFollowsTheTemplateNameInTheForm) {
    ASSERT_TRUE(WriteBytes("other.tpl", "[%s|%s|%s]\r\n%s\r\n"));
    Open();
    ModalWatcher boxes;
    Type(IDC_TEMPLATE_FILE, "other.tpl");
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_EQ(Status(), Succeeded("other.xml"));
    std::string output = ReadBytes("other.xml");
    EXPECT_EQ(output.rfind("[sun|Anytown, NY|]\r\n<br/>\r\nTen-Day Forecast", 0), 0u) << output;
    EXPECT_FALSE(std::filesystem::exists("weather.xml"));
    EXPECT_EQ(Setting("XmlTemplate"), "other.tpl");
    EXPECT_TRUE(boxes.boxes.empty());
}

// The built-in source through the window: a typed ZIP code, Enter, the memo written.
TEST_F(DialogDownloadTest, TheOpenMeteoSourceWritesTheMemoOfATypedZipCode) {
    testing_support::OpenMeteoServer service;
    ASSERT_TRUE(service.Start());
    std::string weatherUrl = service.Address("zip=");
    WriteSettings(weatherUrl);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    ModalWatcher boxes;
    Type(IDC_AREA_CODE, "12345");
    PressEnter();

    EXPECT_EQ(Status(), Succeeded("weather.xml", "Schenectady, NY"));
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].userAgent, "Cirrovan/1.01");
    EXPECT_EQ(requests[0].params, testing_support::OpenMeteoServer::kDefaultParams);
    std::string memo = ReadBytes("weather.xml");
    EXPECT_TRUE(
        memo.starts_with("<forecast>\r\n<icon>sun</icon>\r\n<title>Schenectady, NY</title>"
                         "\r\n<body><br/>\r\nTen-Day Forecast by Open-Meteo.com Updated "))
        << memo;
    std::string days = TenDayForecastFrom(service.FirstDay(), 3, "");
    days = days.substr(days.find("Now"));
    std::string expected;
    for (char c : days) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_NE(memo.find(expected + "</body>"), std::string::npos) << memo;
    EXPECT_EQ(Setting("AreaCode"), "12345");
    EXPECT_EQ(Setting("WeatherUrl"), weatherUrl);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Country=DE in the settings file, which only the user writes: a Berlin code is looked up in the
// German table, its centre asked for in Celsius and its place in the memo's title; the save
// after the success leaves the country as the user wrote it.
TEST_F(DialogDownloadTest, AGermanCodeWithCountryDeInTheSettings) {
    testing_support::OpenMeteoServer service;
    ASSERT_TRUE(service.Start());
    WriteSettings(service.Address("zip="));
    settings_ += "Country=de\r\n";
    ASSERT_TRUE(WriteBytes(folder_.SettingsPath(), settings_));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    ModalWatcher boxes;
    Type(IDC_AREA_CODE, "10115");
    PressEnter();

    EXPECT_EQ(Status(), Succeeded("weather.xml", "Berlin"));
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params.find("latitude")->second, "52.5323");
    EXPECT_EQ(requests[0].params.find("longitude")->second, "13.3846");
    // A place outside the US table is in Celsius, and its memo says so.
    EXPECT_EQ(requests[0].params.find("temperature_unit")->second, "celsius");
    std::string memo = ReadBytes("weather.xml");
    EXPECT_TRUE(
        memo.starts_with("<forecast>\r\n<icon>sun</icon>\r\n<title>Berlin</title>"
                         "\r\n<body><br/>\r\nTen-Day Forecast by Open-Meteo.com in "
                         "\xC2\xB0"
                         "C Updated "))
        << memo;
    EXPECT_EQ(Setting("AreaCode"), "10115");
    EXPECT_EQ(Setting("Country"), "de");
    EXPECT_TRUE(boxes.boxes.empty());
}

// Open-Meteo down: the usual success, and the status line says where the forecast came from.
TEST_F(DialogDownloadTest, TheFallbacksForecastIsSaidInTheStatusLine) {
    testing_support::OpenMeteoServer service;
    testing_support::WeatherGovServer weatherGov;
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(weatherGov.Start());
    service.Answer(503, "Service Unavailable");
    weatherGov.AnswerForecast({200, testing_support::GovAnswerOfTheWeekOf(std::time(nullptr))});
    WriteSettings(service.AddressFallingBackTo(weatherGov.FallbackAddress(), "zip="));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    ModalWatcher boxes;
    Type(IDC_AREA_CODE, "12345");
    PressEnter();

    const std::string said = Succeeded("weather.xml", "Schenectady, NY") +
                             "\nOpen-Meteo failed (HTTP 503); the forecast is from weather.gov";
    EXPECT_EQ(Status(), said);
    EXPECT_TRUE(testing_support::TipIsWrapped(*StatusLine(), *StatusLine()->window(),
                                              QString::fromStdString(said)));
    EXPECT_NE(ReadBytes("weather.xml").find("Seven-Day Forecast by weather.gov"),
              std::string::npos);

    // The next download in the same window, from the first source: nothing of the first's note.
    service.Answer(200, TenDayAnswerFrom(service.FirstDay()));
    PressEnter();
    EXPECT_EQ(Status(), Succeeded("weather.xml", "Schenectady, NY"));
    EXPECT_EQ(StatusLine()->accessibleDescription().toStdString(),
              Succeeded("weather.xml", "Schenectady, NY"));
    EXPECT_NE(ReadBytes("weather.xml").find("Ten-Day Forecast by Open-Meteo.com"),
              std::string::npos);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Another run writes the settings in place and holds them locked past the download's end: the
// save waits for it with the window answering (the other run's end comes through the event loop
// here), then reads what that run wrote and adds its own, losing neither.
TEST_F(DialogDownloadTest, ASaveWaitsForAnotherRunsWriteWithTheWindowAnswering) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    ModalWatcher boxes;
    int other = testing_support::OpenLocked(folder_.SettingsPath());
    ASSERT_GE(other, 0);
    const std::string theirs = settings_ + "Other=1\r\n";
    bool ended = false;
    QTimer::singleShot(300, [&] {
        ended =
            pwrite(other, theirs.data(), theirs.size(), 0) == static_cast<ssize_t>(theirs.size());
        close(other);
    });
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Status(), Succeeded());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Setting("AreaCode"), "12345");
    EXPECT_EQ(Setting("Other"), "1");
}

// While a download waits for its server, the help window is no part of the dialog: it scrolls
// and closes. F1 in the dialog, like the dialog's other keys, does nothing during the run, but
// is not lost: the help window opens once the run has ended.
TEST_F(DialogDownloadTest, TheHelpWindowAnswersDuringADownloadAndF1WaitsForItsEnd) {
    std::string page = "<html><body><h2 id=\"main-dialog\">The main dialog</h2>";
    for (int i = 0; i < 300; ++i) page += "<p>Paragraph " + std::to_string(i) + ".</p>";
    ASSERT_TRUE(WriteBytes(folder_.dir().File("cirrovan.html"), page + "</body></html>"));
    testing_support::RawServer stalled(testing_support::RawServer::WaitForClose);
    ASSERT_TRUE(stalled.ok());
    WriteSettings("http://127.0.0.1:" + std::to_string(stalled.port()) + "/");
    app_.m_httpLimits.stallMs = 1000;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Open()));
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    QPointer<CHelpWindow> help = app_.m_helpWindow;
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.data()));
    QScrollBar* scroll = help->Browser()->verticalScrollBar();
    scroll->setValue(0);

    int scrolled = -1;
    bool closed = false;
    std::string typed;
    QTimer::singleShot(100, [&] {
        QTest::keyClick(help->Browser(), Qt::Key_PageDown);
        scrolled = scroll->value();
        closed = help->close();
        QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_9);
        QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
        typed = Shown(IDC_AREA_CODE);
    });
    Type(IDC_AREA_CODE, "12345");
    PressEnter();
    EXPECT_EQ(Status(), "Download failed: InternetOpenUrl Error: 1c");
    EXPECT_GT(scrolled, 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(typed, "12345");
    EXPECT_TRUE(help == nullptr || !help->isVisible());
    QApplication::processEvents();
    ASSERT_NE(app_.m_helpWindow, nullptr);
    EXPECT_TRUE(app_.m_helpWindow->isVisible());
    EXPECT_EQ(app_.m_helpWindow->Topic(), "main-dialog");
}

}  // namespace

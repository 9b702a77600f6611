// The main dialog as the user meets it: what it shows when it opens, how its fields take input
// and are checked, and how its keys and buttons end it, open the About box and ask for help.
#include "app/main_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/forecast_app.h"
#include "platform/framework/core/resources.h"
#include "platform/framework/help_window.h"
#include "resources/resource_ids.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ModalWatcher;
using testing_support::ReadBytes;
using testing_support::ScopedProgramFolder;
using testing_support::ShownBox;
using testing_support::WriteBytes;

constexpr char kRangeMessage[] = "Please enter an integer between 1 and 10.";
constexpr char kByteMessage[] = "Please enter an integer between 0 and 255.";
constexpr char kLengthMessage[] = "Please enter no more than 50 characters.";

// The program seems to run from a fresh folder as "cirrovan"; the dialog opens without its
// modal loop, for the test to drive.
class MainDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::EnsureQApplication();
        AfxWinInit(&app_, folder_.ExecutablePath());
    }

    void WriteSettings(const std::string& lines) {
        ASSERT_TRUE(WriteBytes(folder_.SettingsPath(), "[Cirrovan]\r\n" + lines));
    }
    CMainDialog& Open() {
        dialog_ = std::make_unique<CMainDialog>();
        EXPECT_TRUE(dialog_->Create());
        return *dialog_;
    }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dialog_->GetDlgItem(id)); }
    QString Text(int id) const { return Edit(id)->text(); }
    QString Status() const {
        return qobject_cast<QLabel*>(dialog_->GetDlgItem(IDC_STATUS))->text();
    }
    QPushButton* Button(int id) const {
        return qobject_cast<QPushButton*>(dialog_->GetDlgItem(id));
    }
    int IdOf(QWidget* widget) const {
        for (int id : {IDC_AREA_CODE, IDC_FORECAST_DAYS, IDC_ICON_FILE, IDC_TEMPLATE_FILE,
                       IDC_DOWNLOAD, IDC_ABOUT, IDC_DISPLAY_XML, IDCANCEL}) {
            if (widget != nullptr && dialog_->GetDlgItem(id) == widget) return id;
        }
        return 0;
    }
    // One failed check: its box, then the field at fault focused with its whole text selected.
    void ExpectRefusal(const ModalWatcher& boxes, const std::string& message, int field) {
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const ShownBox& box = boxes.boxes[0];
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.caption, "cirrovan");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttonCount, 1);
        EXPECT_TRUE(box.okButton);
        EXPECT_EQ(box.owner, dialog_.get());
        EXPECT_EQ(IdOf(dialog_->focusWidget()), field);
        EXPECT_EQ(Edit(field)->selectedText(), Text(field));
    }

    ScopedProgramFolder folder_;
    CForecastApp app_;
    std::unique_ptr<CMainDialog> dialog_;
};

TEST_F(MainDialogTest, OpensWithTheDefaultsWhenThereIsNoSettingsFile) {
    ModalWatcher boxes;
    CMainDialog& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), "Cirrovan for REX 6000");
    // A window of its own, for a taskbar button; the title bar's buttons are those of a dialog.
    EXPECT_EQ(dialog.windowType(), Qt::Window);
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Text(IDC_AREA_CODE), "");
    EXPECT_EQ(Text(IDC_FORECAST_DAYS), "10");
    EXPECT_EQ(Text(IDC_ICON_FILE), "icon.txt");
    EXPECT_EQ(Text(IDC_TEMPLATE_FILE), "weather.txt");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(IdOf(dialog.focusWidget()), IDC_AREA_CODE);
    EXPECT_TRUE(boxes.boxes.empty());

    // The program's icon is the window's own, its small image the one drawn for 16 x 16.
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_SetWindowIcon));
    QImage small = QPixmap(FindIconImage(IDR_MAINFRAME, 16)).toImage();
    EXPECT_EQ(dialog.windowIcon().pixmap(16).toImage().convertToFormat(small.format()), small);
    EXPECT_FALSE(std::filesystem::exists(folder_.SettingsPath()));
}

TEST_F(MainDialogTest, ASettingsFileThatCannotBeReadIsSaidOverTheOpenedDialog) {
    // A FIFO would keep the window from ever opening; a folder stands for every other reason.
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        std::filesystem::remove(folder_.SettingsPath());
        if (fifo) {
            ASSERT_EQ(mkfifo(folder_.SettingsPath().c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(folder_.SettingsPath());
        }
        ModalWatcher boxes;
        Open();
        for (int i = 0; i < 200 && boxes.boxes.empty(); ++i) QTest::qWait(5);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const ShownBox& box = boxes.boxes[0];
        EXPECT_EQ(box.text, "The settings could not be read from '" + folder_.SettingsPath() +
                                "': Not a regular file. The defaults are used, and the file is "
                                "left as it is.");
        EXPECT_EQ(box.caption, "cirrovan");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.owner, dialog_.get());
        EXPECT_EQ(Text(IDC_ICON_FILE), "icon.txt");
        EXPECT_EQ(Text(IDC_FORECAST_DAYS), "10");
    }
}

struct ExchangeCase {
    const char* name;
    int field;
    const char* typed;
    const char* message;  // empty: the exchange passes
    const char* shownAfter;
};

TEST_F(MainDialogTest, ExchangeChecksTheDaysFieldAndStopsAtTheField) {
    const ExchangeCase cases[] = {
        {"empty days", IDC_FORECAST_DAYS, "", kByteMessage, ""},
        {"above a byte", IDC_FORECAST_DAYS, "300", kByteMessage, "300"},
        {"zero days", IDC_FORECAST_DAYS, "0", kRangeMessage, "0"},
        {"eleven days", IDC_FORECAST_DAYS, "11", kRangeMessage, "11"},
        {"ten days", IDC_FORECAST_DAYS, "10", "", "10"},
        {"a leading zero", IDC_FORECAST_DAYS, "010", "", "10"},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Edit(c.field)->setText(c.typed);
        ModalWatcher boxes;
        bool passed = dialog_->UpdateData(true);
        EXPECT_EQ(passed, *c.message == '\0');
        if (passed) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(Text(c.field), c.typed);  // rewritten only at the next write
            dialog_->UpdateData(false);
        } else {
            ExpectRefusal(boxes, c.message, c.field);
        }
        EXPECT_EQ(Text(c.field), c.shownAfter);
    }
}

struct SettingsCase {
    const char* name;
    std::string lines;
    int field;
    std::string shown;
    const char* message;
};

TEST_F(MainDialogTest, OutOfRangeSettingsAreShownAsTheyAreAndRefusedAtTheNextExchange) {
    const std::string longName = std::string(55, 'n') + ".txt";  // 59 characters
    const SettingsCase cases[] = {
        {"long icon file name", "Icon=" + longName + "\r\n", IDC_ICON_FILE, longName,
         kLengthMessage},
        {"long template file name", "XmlTemplate=" + longName + "\r\n", IDC_TEMPLATE_FILE, longName,
         kLengthMessage},
        {"no days", "Days=0\r\n", IDC_FORECAST_DAYS, "0", kRangeMessage},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.lines);
        ModalWatcher boxes;
        Open();
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(Text(c.field).toStdString(), c.shown);
        EXPECT_FALSE(dialog_->UpdateData(true));
        ExpectRefusal(boxes, c.message, c.field);
    }

    // The user cannot make a long name longer, only shorter; typed over, it obeys the limit.
    WriteSettings("XmlTemplate=" + longName + "\r\n");
    Open();
    QLineEdit* templ = Edit(IDC_TEMPLATE_FILE);
    templ->end(false);
    QTest::keyClicks(templ, "x");
    EXPECT_EQ(templ->text().toStdString(), longName);
    QTest::keyClick(templ, Qt::Key_Backspace);
    QTest::keyClicks(templ, "yz");
    EXPECT_EQ(templ->text().toStdString(), longName.substr(0, 58));
    templ->selectAll();
    QTest::keyClicks(templ, QString(60, 'w'));
    EXPECT_EQ(templ->text(), QString(50, 'w'));

    // Letters from the settings stay in a digits-only field; the user can add only digits.
    WriteSettings("AreaCode=ab\r\n");
    Open();
    Edit(IDC_AREA_CODE)->end(false);
    QTest::keyClicks(Edit(IDC_AREA_CODE), "z5q");
    EXPECT_EQ(Text(IDC_AREA_CODE), "ab5");
}

TEST_F(MainDialogTest, FieldsTakeNoMoreThanTheirLimitAndTheNumberFieldsDigitsOnly) {
    Open();
    QLineEdit* area = Edit(IDC_AREA_CODE);
    QTest::keyClicks(area, "12a3-45 678");
    EXPECT_EQ(area->text(), "12345");

    QClipboard* clipboard = QApplication::clipboard();
    area->clear();
    clipboard->setText("98x76");
    area->paste();
    EXPECT_EQ(area->text(), "");
    clipboard->setText("987654321");
    area->paste();
    EXPECT_EQ(area->text(), "98765");

    QLineEdit* days = Edit(IDC_FORECAST_DAYS);
    days->clear();
    QTest::keyClicks(days, "0x7.");
    EXPECT_EQ(days->text(), "07");

    QLineEdit* icon = Edit(IDC_ICON_FILE);
    icon->setText(QString(48, 'i'));
    QTest::keyClicks(icon, "abcd");
    EXPECT_EQ(icon->text(), QString(48, 'i') + "ab");
}

TEST_F(MainDialogTest, ButtonsHaveTheirMnemonics) {
    Open();
    EXPECT_EQ(Button(IDC_DOWNLOAD)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
    EXPECT_EQ(Button(IDC_ABOUT)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
    EXPECT_EQ(Button(IDCANCEL)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
}

TEST_F(MainDialogTest, EnterPressesDownload) {
    Open();
    QSignalSpy pressed(Button(IDC_DOWNLOAD), &QPushButton::clicked);
    EXPECT_TRUE(Button(IDC_DOWNLOAD)->isDefault());
    ModalWatcher boxes;
    QTest::keyClick(Edit(IDC_TEMPLATE_FILE), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    // Download ran: the area code of the defaults is empty.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Area Code must contain 5 digits"});
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(MainDialogTest, EscapeExitAndTheCloseBoxEndTheDialogWithoutAnExchangeOrASave) {
    const std::string settings = "Icon=mine.txt\r\nDays=4\r\n";
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [this] { QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_Escape); }},
        {"Exit", [this] { Button(IDCANCEL)->click(); }},
        {"close box", [this] { dialog_->close(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        WriteSettings(settings);
        Open();
        // A value no exchange would let pass: a check would show its box.
        Edit(IDC_FORECAST_DAYS)->setText("0");
        Edit(IDC_AREA_CODE)->setText("12345");
        ModalWatcher boxes;
        close();
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(dialog_->result(), IDCANCEL);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(ReadBytes(folder_.SettingsPath()), "[Cirrovan]\r\n" + settings);
    }
}

TEST_F(MainDialogTest, KeysAndClicksReachTheFieldsInTemplateOrderButNeverTheHiddenBox) {
    CMainDialog& dialog = Open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<int> order;
    for (int i = 0; i < 8; ++i) {
        order.push_back(IdOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              (std::vector<int>{IDC_AREA_CODE, IDC_FORECAST_DAYS, IDC_ICON_FILE, IDC_TEMPLATE_FILE,
                                IDC_DOWNLOAD, IDC_ABOUT, IDCANCEL, IDC_AREA_CODE}));

    // A click on a field reaches the field, not a group box drawn around it.
    for (int id : {IDC_AREA_CODE, IDC_FORECAST_DAYS, IDC_ICON_FILE, IDC_TEMPLATE_FILE}) {
        EXPECT_EQ(IdOf(dialog.childAt(dialog.GetDlgItem(id)->geometry().center())), id);
    }
    // The hidden box cannot be reached by the mouse either: a click there lands on the dialog.
    QWidget* box = dialog.GetDlgItem(IDC_DISPLAY_XML);
    EXPECT_FALSE(box->isVisible());
    QPoint where = box->geometry().center();
    EXPECT_NE(dialog.childAt(where), box);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, where);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_form.m_displayXml, 0);
}

TEST_F(MainDialogTest, AboutOpensModallyOverTheMainDialog) {
    Open();
    ModalWatcher watcher;
    int seen = 0;
    watcher.onDialog = [&](QWidget* modal) {
        ++seen;
        auto* about = dynamic_cast<CDialog*>(modal);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->TemplateId(), IDD_ABOUTBOX);
        EXPECT_EQ(about->windowTitle(), "About Cirrovan");
        EXPECT_EQ(about->parentWidget(), dialog_.get());
        EXPECT_TRUE(about->isModal());
        EXPECT_EQ(about->windowType(), Qt::Dialog);
        qobject_cast<QPushButton*>(about->GetDlgItem(IDOK))->click();
    };
    Button(IDC_ABOUT)->click();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(MainDialogTest, TheFocusOnTheDefaultButtonCanBeSeen) {
    CMainDialog& dialog = Open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QPushButton* download = Button(IDC_DOWNLOAD);
    // By the keyboard, as a user reaches it: from the template field, then back.
    Edit(IDC_TEMPLATE_FILE)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), download);
    QImage focused = download->grab().toImage();
    QTest::keyClick(download, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Edit(IDC_TEMPLATE_FILE));
    EXPECT_TRUE(download->isDefault());
    EXPECT_NE(download->grab().toImage(), focused);
}

TEST_F(MainDialogTest, ALongNameLeavesTheLastWordsOfTheStatusInView) {
    CMainDialog& dialog = Open();
    auto* status = qobject_cast<QLabel*>(dialog.GetDlgItem(IDC_STATUS));
    // 50 characters and no break point, as in "successfully downloaded !".
    const std::string name = "MyForecastTemplateForTheRexOrganiserVersion001.xml";
    const std::string start = "XML file '" + name + "'";
    auto draw = [&](const std::string& text) {
        dialog.m_form.m_status = text;
        dialog.UpdateData(false);
        return status->grab().toImage();
    };
    QImage without = draw(start);
    QImage with = draw(start + " successfully downloaded !");
    // The words kept exactly, whole in the tooltip too.
    EXPECT_EQ(status->text().toStdString(), dialog.m_form.m_status);
    EXPECT_TRUE(testing_support::TipIsWrapped(*status, dialog,
                                              QString::fromStdString(dialog.m_form.m_status)));

    // The last words change the picture, and they are drawn whole: what they change ends
    // above the edge where the text area cuts its lines off.
    ASSERT_EQ(with.size(), without.size());
    int bottom = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) bottom = y;
        }
    }
    ASSERT_GE(bottom, 0) << "the last words are not drawn";
    EXPECT_LT(bottom, status->contentsRect().bottom());

    // After a failure the tooltip also says why.
    dialog.m_form.m_status = "Download failed: InternetOpenUrl Error: 7";
    dialog.m_form.m_statusDetail = "Failed to connect to 127.0.0.1 port 8080";
    dialog.UpdateData(false);
    EXPECT_EQ(testing_support::TipLines(*status),
              (std::vector<QString>{"Download failed: InternetOpenUrl Error: 7",
                                    "Failed to connect to 127.0.0.1 port 8080"}));
}

// The tooltip of a long status and reason is broken at spaces to the window's width, not shown as
// a line twice as wide as the window; a word longer than that stands whole on its own line.
TEST_F(MainDialogTest, TheStatusTipIsWrappedAtTheWindowsWidth) {
    CMainDialog& dialog = Open();
    QWidget* status = dialog.GetDlgItem(IDC_STATUS);
    dialog.m_form.m_status = "XML file 'weather.xml' successfully downloaded !";
    dialog.m_form.m_statusDetail =
        "Open-Meteo failed (Failed to connect to api.open-meteo.com port 443 after 2 ms: Could "
        "not connect to server); the forecast is from weather.gov";
    dialog.UpdateData(false);
    const QString tip =
        QString::fromStdString(dialog.m_form.m_status + "\n" + dialog.m_form.m_statusDetail);
    EXPECT_GT(testing_support::TipLines(*status).size(), 2u);
    EXPECT_TRUE(testing_support::TipIsWrapped(*status, dialog, tip));
    EXPECT_EQ(status->accessibleDescription(), tip);  // read aloud as one text

    QFontMetrics metrics(dialog.font());
    const QString word(60, 'w');
    EXPECT_EQ(WrapAtSpaces("a b " + word + " c d", metrics, metrics.horizontalAdvance("a b")),
              "a b\n" + word + "\nc d");
    EXPECT_EQ(WrapAtSpaces("one\ntwo", metrics, 1000), "one\ntwo");
}

// The tip's lines are broken at spaces only: a hyphen in a service's or a host's name is no place
// for the tip's own layout to break a line, however narrow it is laid out.
TEST_F(MainDialogTest, TheStatusTipBreaksAtSpacesOnly) {
    CMainDialog& dialog = Open();
    QWidget* status = dialog.GetDlgItem(IDC_STATUS);
    dialog.m_form.m_status =
        "Download failed: Open-Meteo: cannot reach api.open-meteo.com (could not resolve the "
        "name: no network?)";
    dialog.m_form.m_statusDetail = "";
    dialog.UpdateData(false);
    const std::size_t lines = testing_support::TipLines(*status).size();
    QTextDocument layout;
    layout.setHtml(status->toolTip());
    layout.setTextWidth(QFontMetrics(QToolTip::font()).horizontalAdvance("api.open-"));
    layout.size();  // lays it out
    int shown = 0;
    for (QTextBlock block = layout.begin(); block.isValid(); block = block.next()) {
        shown += block.layout()->lineCount();
    }
    EXPECT_EQ(static_cast<std::size_t>(shown), lines) << status->toolTip().toStdString();
}

TEST_F(MainDialogTest, ANameLongerThanItsFieldShowsItsStart) {
    const std::string name = "start-" + std::string(44, 'n');
    WriteSettings("Icon=" + name + "\r\n");
    CMainDialog& dialog = Open();
    QLineEdit* icon = Edit(IDC_ICON_FILE);
    ASSERT_GT(icon->fontMetrics().horizontalAdvance(icon->text()), icon->width());
    auto startInView = [&] {
        icon->grab();  // the field scrolls as it paints
        return icon->cursorPosition() == 0 &&
               icon->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < icon->width() / 4;
    };
    EXPECT_TRUE(startInView());
    // Written again, as after a download.
    icon->end(false);
    icon->grab();
    dialog.UpdateData(false);
    EXPECT_TRUE(startInView());
}

TEST_F(MainDialogTest, ScreenReadersNameEveryFieldAfterItsLabel) {
    Open();
    auto name = [&](int id) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(dialog_->GetDlgItem(id));
        return accessible != nullptr ? accessible->text(QAccessible::Name) : QString("<none>");
    };
    const std::pair<int, const char*> names[] = {
        {IDC_AREA_CODE, "Area code"},
        {IDC_FORECAST_DAYS, "Forecast days (1..10)"},
        {IDC_ICON_FILE, "Icon Filename"},
        {IDC_TEMPLATE_FILE, "XML Template Filename"},
        {IDC_STATUS, ""},  // what it shows (nothing yet); the group box around it says "Status"
        {IDC_DOWNLOAD, "Download"},
        {IDC_ABOUT, "About"},
        {IDCANCEL, "Exit"},
    };
    for (const auto& [id, expected] : names) EXPECT_EQ(name(id), expected) << id;
}

// A help page with the topics of both dialogs.
constexpr char kHelpPage[] =
    "<html><body><h2 id=\"main-dialog\">The main dialog</h2><p>Area code: five digits.</p>"
    "<p><a href=\"#about-box\">About</a> <a href=\"https://open-meteo.com/\">Open-Meteo</a></p>"
    "<h2 id=\"about-box\">The About box</h2><p>The version.</p></body></html>";

// Stands in for the desktop's web browser.
class Browser : public QObject {
    Q_OBJECT
  public:
    std::vector<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(MainDialogTest, F1ShowsTheHelpPageBesideTheDialogOrSaysItCannot) {
    Open();
    ModalWatcher boxes;

    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);                     // no help page yet
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1, Qt::ShiftModifier);  // not the Help key
    // A WinHelp file is no page that anything here shows: it is not tried.
    ASSERT_TRUE(WriteBytes(folder_.dir().File("cirrovan.HLP"), "help"));
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Failed to launch help.");
    EXPECT_EQ(boxes.boxes[0].caption, "cirrovan");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(app_.m_helpWindow, nullptr);

    ASSERT_TRUE(WriteBytes(folder_.dir().File("cirrovan.html"), kHelpPage));
    QTest::keyClick(Button(IDC_ABOUT), Qt::Key_F1);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    QPointer<CHelpWindow> help = app_.m_helpWindow;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowType(), Qt::Window);
    EXPECT_EQ(help->parentWidget(), dialog_.get());
    EXPECT_EQ(help->windowTitle(), "cirrovan Help");
    EXPECT_EQ(help->Topic(), "main-dialog");
    EXPECT_TRUE(help->Browser()->toPlainText().contains("Area code: five digits."));
    // Read by a screen reader: the page's text is the browser's.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(help->Browser());
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->textInterface(), nullptr);
    EXPECT_TRUE(reader->textInterface()
                    ->text(0, reader->textInterface()->characterCount())
                    .contains("Area code"));

    // One window however often F1 comes; the page's own links are followed inside it.
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    EXPECT_EQ(app_.m_helpWindow, help);
    emit help->Browser()->anchorClicked(QUrl("#about-box"));
    EXPECT_EQ(help->Topic(), "about-box");
    EXPECT_EQ(help->LinkNote(), "");

    // A web address goes to the browser only when followed; where none can open it, the window
    // gives the address to copy.
    Browser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    emit help->Browser()->anchorClicked(QUrl("https://open-meteo.com/"));
    EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl("https://open-meteo.com/")});
    EXPECT_EQ(help->LinkNote(), "Opened in your web browser: https://open-meteo.com/");
    QDesktopServices::unsetUrlHandler("https");
    emit help->Browser()->anchorClicked(QUrl("https://open-meteo.com/"));
    EXPECT_EQ(help->LinkNote(),
              "No web browser could be started to open this link. Its address, "
              "to copy into one: https://open-meteo.com/");
    // Nothing else is followed, and the note says so.
    for (const char* other : {"file:///etc/passwd", "mailto:someone@example.net", "other.html"}) {
        emit help->Browser()->anchorClicked(QUrl(other));
        EXPECT_EQ(help->LinkNote().toStdString(),
                  std::string("This link is not followed from the help window: ") + other);
    }
    EXPECT_EQ(browser.opened.size(), 1u);

    // Escape closes it.
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(help == nullptr || !help->isVisible());
    EXPECT_TRUE(dialog_->isVisible());
}

// The About box is modal; its help window is its own, usable beside it, at its topic, and gone
// with it. The main dialog's window gives way: one help window at a time.
TEST_F(MainDialogTest, F1InTheAboutBoxShowsItsTopicBesideIt) {
    ASSERT_TRUE(WriteBytes(folder_.dir().File("cirrovan.html"), kHelpPage));
    Open();
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    QPointer<CHelpWindow> mainHelp = app_.m_helpWindow;
    ASSERT_NE(mainHelp, nullptr);

    ModalWatcher boxes;
    QPointer<CHelpWindow> aboutHelp;
    bool shown = false, clickedShut = false;
    boxes.onDialog = [&](QWidget* about) {
        QTest::keyClick(about, Qt::Key_F1);
        aboutHelp = app_.m_helpWindow;
        shown = aboutHelp != nullptr && aboutHelp->isVisible() &&
                aboutHelp->parentWidget() == about && aboutHelp->Topic() == "about-box" &&
                QApplication::activeModalWidget() == about;
        if (shown) {
            // A click as the window system delivers it, which a window blocked by the modal
            // About box would not get.
            QPushButton* close =
                aboutHelp->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
            QTest::mouseClick(aboutHelp->windowHandle(), Qt::LeftButton, {},
                              close->mapTo(aboutHelp.data(), close->rect().center()));
            QApplication::processEvents();
            clickedShut = aboutHelp == nullptr || !aboutHelp->isVisible();
            QTest::keyClick(about, Qt::Key_F1);  // again, to see it go with the box
        }
        about->close();
    };
    Button(IDC_ABOUT)->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(clickedShut);
    EXPECT_TRUE(mainHelp == nullptr || !mainHelp->isVisible());
    EXPECT_TRUE(aboutHelp == nullptr || !aboutHelp->isVisible());
    EXPECT_TRUE(boxes.boxes.empty());
}

// An installed copy keeps its help page with its data: found there; a page beside the program
// comes first.
// A page that Qt's layout could not show in bounded time (a thousand nested tables, which
// would crash it) is no help page: F1 says so, and the window stays as it was.
TEST_F(MainDialogTest, F1RefusesAHelpPageTheLayoutCannotBear) {
    Open();
    ModalWatcher boxes;
    std::string page;
    for (int i = 0; i < 1000; ++i) page += "<table><tr><td>";
    ASSERT_TRUE(WriteBytes(folder_.dir().File("cirrovan.html"), page + "x"));
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Failed to launch help.");
    EXPECT_EQ(app_.m_helpWindow, nullptr);
}

TEST_F(MainDialogTest, F1ShowsTheInstalledHelpPageUnlessOneStandsBesideTheProgram) {
    testing_support::ScopedTempDir data;
    ASSERT_TRUE(std::filesystem::create_directories(data.File("share/cirrovan")));
    ASSERT_TRUE(WriteBytes(data.File("share/cirrovan/cirrovan.html"), "<p>Installed page</p>"));
    const std::string dirs = std::getenv("XDG_DATA_DIRS");
    setenv("XDG_DATA_DIRS", (data.File("elsewhere") + ":" + data.File("share")).c_str(), 1);
    Open();
    ModalWatcher boxes;

    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    ASSERT_NE(app_.m_helpWindow, nullptr);
    EXPECT_EQ(app_.m_helpWindow->Browser()->toPlainText(), "Installed page");
    ASSERT_TRUE(WriteBytes(folder_.dir().File("cirrovan.html"), "<p>Page beside it</p>"));
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    EXPECT_EQ(app_.m_helpWindow->Browser()->toPlainText(), "Page beside it");
    EXPECT_TRUE(boxes.boxes.empty());
    setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
}

// A copy of the program in a folder that anyone may write: what another user put beside it is
// not shown as its help, least of all a file of root's that such a link points at.
TEST_F(MainDialogTest, F1PassesOverAHelpPageAnotherUserPlantedBesideTheProgram) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string secret = folder_.dir().File("secret");
    ASSERT_TRUE(WriteBytes(secret, "root's secret"));
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(chmod(folder_.dir().path().c_str(), 01777), 0);
    const std::string page = folder_.dir().File("cirrovan.html");
    Open();
    ModalWatcher boxes;

    ASSERT_EQ(symlink(secret.c_str(), page.c_str()), 0);
    ASSERT_EQ(lchown(page.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    ASSERT_EQ(unlink(page.c_str()), 0);
    ASSERT_TRUE(WriteBytes(page, "<p>planted</p>"));
    ASSERT_EQ(chown(page.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    QTest::keyClick(Edit(IDC_AREA_CODE), Qt::Key_F1);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Failed to launch help.", "Failed to launch help."}));
    EXPECT_EQ(app_.m_helpWindow, nullptr);
    ASSERT_EQ(chmod(folder_.dir().path().c_str(), 0700), 0);
}

TEST_F(MainDialogTest, StartUpRunsTheMainDialogAndEndsWhenItCloses) {
    ModalWatcher watcher;
    bool wasMainWindow = false;
    // The main window runs its own loop without being modal to anything: it has no owner.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* main = app_.m_pMainWnd;
        if (main == nullptr || !main->isVisible()) return;
        wasMainWindow = main->windowTitle() == "Cirrovan for REX 6000" && !main->isModal() &&
                        QApplication::activeModalWidget() == nullptr;
        QTest::keyClick(main, Qt::Key_Escape);
    });
    poll.start(5);
    EXPECT_FALSE(app_.InitInstance());
    EXPECT_TRUE(wasMainWindow);
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    EXPECT_TRUE(watcher.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.SettingsPath()));
}

TEST_F(MainDialogTest, AFailedStartOfTheNetworkLayerSaysSoAndOpensNoDialog) {
    WriteSettings("AreaCode=12345\r\n");
    std::string settings = ReadBytes(folder_.SettingsPath());
    app_.m_socketStartUp = [] { return false; };
    ModalWatcher watcher;
    bool dialogOpened = false;
    watcher.onDialog = [&](QWidget* modal) {
        dialogOpened = true;
        modal->close();
    };
    EXPECT_FALSE(app_.InitInstance());
    app_.m_socketStartUp = platform::HttpGlobalInit;
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, "Windows sockets initialization failed.");
    EXPECT_EQ(watcher.boxes[0].caption, "cirrovan");
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(watcher.boxes[0].buttonCount, 1);
    EXPECT_EQ(watcher.boxes[0].owner, nullptr);
    EXPECT_EQ(ReadBytes(folder_.SettingsPath()), settings);
}

}  // namespace

#include "main_dialog_test.moc"

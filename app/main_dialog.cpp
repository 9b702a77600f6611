#include "app/main_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <memory>

#include "app/about_dialog.h"
#include "app/minimized_icon.h"
#include "command/download_command.h"
#include "platform/framework/core/data_exchange.h"
#include "platform/framework/message_box.h"
#include "platform/framework/win_app.h"
#include "platform/winapi/module.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

namespace {

// While a download runs the dialog does not respond, as it always did: keys, clicks and requests
// to close are dropped. The event loop still runs between the waits for the server (and for
// another run's lock on a file), so the window answers its window manager's pings and repaints
// itself, and does not look hung. The program's other windows (the help window) are not the
// dialog: they can still be scrolled and closed. F1 in the dialog is kept for when the run ends.
class DroppedInput : public QObject {
  public:
    DroppedInput(QWidget& dialog, bool& helpAsked) : m_dialog(dialog), m_helpAsked(helpAsked) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DroppedInput() override { QCoreApplication::instance()->removeEventFilter(this); }
    DroppedInput(const DroppedInput&) = delete;
    DroppedInput& operator=(const DroppedInput&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!ForTheDialog(receiver)) return false;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
                m_helpAsked = true;
            }
        }
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TabletMove:
            case QEvent::ContextMenu:
            case QEvent::InputMethod:
            case QEvent::Close:
                return true;
            default:
                return false;
        }
    }

  private:
    // Input reaches a widget through its window's QWindow first, then the widget itself.
    bool ForTheDialog(QObject* receiver) const {
        if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window() == &m_dialog;
        if (auto* window = qobject_cast<QWindow*>(receiver)) {
            return window == m_dialog.windowHandle();
        }
        return false;
    }

    QWidget& m_dialog;
    bool& m_helpAsked;
};

// The busy cursor over the program's windows while a download runs, as the framework's wait
// cursor shows it for a long command; the cursor of before comes back when it ends.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The Download command's view of the dialog.
class DialogDownloadHost : public DownloadHost {
  public:
    explicit DialogDownloadHost(CDialog& dialog) : m_dialog(dialog) {}

    bool UpdateData(bool saveAndValidate) override { return m_dialog.UpdateData(saveAndValidate); }
    void MessageBox(const std::string& text, const std::string& caption) override {
        m_dialog.MessageBox(text, caption, MB_OK);
    }
    // The run that follows keeps the event loop to itself: paint the status line now, and from
    // here on take no input until the run has ended.
    void RunStarting() override {
        if (QWidget* status = m_dialog.GetDlgItem(IDC_STATUS)) status->repaint();
        m_dropped = std::make_unique<DroppedInput>(m_dialog, m_helpAsked);
        m_busy = std::make_unique<BusyCursor>();
    }
    void RunEnded() override {
        m_busy.reset();
        m_dropped.reset();
    }
    // Whether F1 was pressed in the dialog while its input was held back.
    bool HelpAsked() const { return m_helpAsked; }
    void Warn(const std::string& text) override { AfxMessageBox(text, MB_OK, &m_dialog); }
    platform::HttpLimits HttpLimits() const override {
        CWinApp* app = AfxGetApp();
        platform::HttpLimits limits = app != nullptr ? app->m_httpLimits : platform::HttpLimits();
        limits.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
        return limits;
    }
    std::string ProgramPath() const override { return CMainDialog::ProgramPath(); }

  private:
    CDialog& m_dialog;
    std::unique_ptr<DroppedInput> m_dropped;  // while the run goes on
    bool m_helpAsked = false;
    std::unique_ptr<BusyCursor> m_busy;  // likewise
};

}  // namespace

CMainDialog::CMainDialog(QWidget* parent)
    : CDialog(IDD_MAIN_DIALOG, parent), m_appIcon(LoadResourceIcon(IDR_MAINFRAME)) {}

CMainDialog::~CMainDialog() = default;

bool CMainDialog::DoDataExchange(CDataExchange* pDX) {
    bool passed = ExchangeMainForm(pDX, m_form);
    if (!pDX->m_bSaveAndValidate) ShowStatusTip();
    return passed;
}

std::string CMainDialog::ProgramPath() {
    CWinApp* app = AfxGetApp();
    return app != nullptr && !app->m_executablePath.empty() ? app->m_executablePath
                                                            : platform::ModuleFileName();
}

bool CMainDialog::OnInitDialog() {
    std::string warning;
    if (!LoadSettings(ProgramPath(), &warning)) {
        // Over the dialog once it shows, so that the user sees which window it is about.
        QTimer::singleShot(0, this, [this, warning] { AfxMessageBox(warning, MB_OK, this); });
    }
    LoadFormFromSettings(m_form);
    // The status line's accessible name is what it shows (a label's own), so that a screen
    // reader reads the result, and hears it change; the group box around it says "Status".
    CDialog::OnInitDialog();
    setWindowIcon(m_appIcon);
    return true;
}

bool CMainDialog::OnCmdMsg(int id) {
    switch (id) {
        case IDC_DOWNLOAD:
            OnDownload();
            return true;
        case IDC_ABOUT:
            OnAbout();
            return true;
        default:
            return CDialog::OnCmdMsg(id);
    }
}

void CMainDialog::paintEvent(QPaintEvent* event) {
    if (!isMinimized()) {
        CDialog::paintEvent(event);
        return;
    }
    // Minimised: the icon alone, centred on the erased client area.
    QPainter painter(this);
    painter.eraseRect(rect());
    IconPosition at = MinimizedIconPosition(width(), height(), kSystemIconSize, kSystemIconSize);
    painter.drawPixmap(at.x, at.y, m_appIcon.pixmap(kSystemIconSize));
}

QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QString line;
        for (const QString& word : paragraph.split(' ')) {
            QString longer = line.isEmpty() ? word : line + ' ' + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.append(line);
    }
    return lines.join('\n');
}

void CMainDialog::ShowStatusTip() {
    QWidget* status = GetDlgItem(IDC_STATUS);
    if (status == nullptr) return;
    QString tip = QString::fromLocal8Bit(m_form.m_status);
    if (!m_form.m_statusDetail.empty()) tip += "\n" + QString::fromLocal8Bit(m_form.m_statusDetail);
    // A name or a page may hold what looks like markup: the tip is plain text, its lines kept
    // within the window's width (less the tip's own margins), broken at spaces and nowhere else
    // (the tip's own layout would break "Open-Meteo" and "api.open-meteo.com" at a hyphen).
    constexpr int kTipMargins = 16;
    QString wrapped = WrapAtSpaces(tip, QFontMetrics(QToolTip::font()), width() - kTipMargins);
    status->setToolTip(tip.isEmpty() ? QString()
                                     : "<p style=\"white-space:pre\">" +
                                           wrapped.toHtmlEscaped().replace('\n', "<br>") + "</p>");
    status->setAccessibleDescription(tip);
}

void CMainDialog::OnDownload() {
    DialogDownloadHost host(*this);
    RunDownloadCommand(m_form, host);
    // The help asked for during the run, now that the dialog answers again.
    if (host.HelpAsked()) {
        QCoreApplication::postEvent(this,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    }
}

void CMainDialog::OnAbout() {
    CAboutDialog about(this);
    about.DoModal();
}

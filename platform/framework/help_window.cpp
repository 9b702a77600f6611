#include "platform/framework/help_window.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A browser that reads nothing by name: the page was read once, from a file checked as it was
// opened; an image or a style sheet it names is not fetched. Every resource is answered, never
// left empty: for an empty answer Qt reads the named file itself (a FIFO hangs the window,
// /dev/zero fills the memory), and an image that is no image it loads again by its name. An image
// is one transparent pixel, drawn at the size the page gives it; a style sheet is empty.
class PageBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl&) override {
        if (type == QTextDocument::ImageResource) {
            static const QImage blank = [] {
                QImage image(1, 1, QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                return image;
            }();
            return blank;
        }
        return QString("");
    }
};

constexpr int kWidth = 560;
constexpr int kHeight = 480;
constexpr int kNarrowest = 320;  // a window narrower than this is no help beside its owner
constexpr int kGap = 8;          // between the window and its owner

// Where the window goes beside `owner` on its screen's free area: to its right when there is
// room, else to its left, as wide as the room allows (up to kWidth); over it only when neither
// side has room for kNarrowest.
QRect PlaceBeside(const QRect& owner, const QRect& screen, QSize size) {
    const int right = screen.right() - (owner.right() + kGap);
    const int left = (owner.left() - kGap) - screen.left();
    size.setHeight(std::min(size.height(), screen.height()));
    const int top = std::clamp(owner.top(), screen.top(), screen.bottom() - size.height() + 1);
    if (right >= kNarrowest || left >= kNarrowest) {
        const bool toTheRight = right >= std::min(size.width(), kNarrowest * 2) || right >= left;
        const int width = std::min(size.width(), toTheRight ? right : left);
        const int x = toTheRight ? owner.right() + kGap + 1 : owner.left() - kGap - width;
        return QRect(x, top, width, size.height());
    }
    return QRect(
        QPoint(std::clamp(owner.left(), screen.left(), screen.right() - size.width()), top), size);
}

}  // namespace

CHelpWindow::CHelpWindow(QWidget* owner, const QString& title)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    // Not modal to anything, and the owner's modality does not hold it back: it is its child.
    setWindowModality(Qt::NonModal);

    m_browser = new PageBrowser(this);
    m_browser->setOpenLinks(false);
    m_browser->setAccessibleName(title);
    m_browser->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpWindow::FollowLink);

    m_linkNote = new QLabel(this);
    m_linkNote->setWordWrap(true);
    m_linkNote->setTextFormat(Qt::PlainText);
    m_linkNote->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_linkNote->setAccessibleName("Link");
    m_linkNote->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(m_linkNote);
    layout->addWidget(buttons);
    resize(kWidth, kHeight);

    // Closed with the dialog it belongs to, whether that dialog is hidden or goes.
    if (owner != nullptr) owner->installEventFilter(this);
}

void CHelpWindow::ShowPage(const QString& html, const QString& topic) {
    m_topic = topic;
    m_browser->setHtml(html);
    // Every line wraps at the window's width, preformatted ones too (a long address in a <pre>
    // would need a horizontal scroll bar), a word without blanks wherever it must.
    m_browser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextCursor cursor(m_browser->document());
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().nonBreakableLines()) continue;
        QTextBlockFormat format = block.blockFormat();
        format.setNonBreakableLines(false);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    m_browser->document()->setModified(false);
    m_linkNote->clear();
    m_linkNote->hide();
    // Beside the dialog that asked, the first time it is shown; where the user moves it after.
    if (!isVisible() && !m_placed && parentWidget() != nullptr) {
        const QWidget* owner = parentWidget()->window();
        const QScreen* screen = owner->screen();
        if (screen != nullptr) {
            setGeometry(PlaceBeside(owner->frameGeometry(), screen->availableGeometry(),
                                    QSize(kWidth, kHeight)));
        }
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    // The anchor is found once the page is laid out in the window.
    QTimer::singleShot(0, this, [this] {
        if (m_topic.isEmpty()) {
            m_browser->moveCursor(QTextCursor::Start);
        } else {
            m_browser->scrollToAnchor(m_topic);
        }
    });
    m_browser->setFocus();
}

QString CHelpWindow::LinkNote() const { return m_linkNote->isVisible() ? m_linkNote->text() : ""; }

bool CHelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // Not when the owner is only minimised: that hide comes from the window system.
    if (watched == parent() && !event->spontaneous() &&
        (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        close();
    }
    return QDialog::eventFilter(watched, event);
}

void CHelpWindow::FollowLink(const QUrl& link) {
    if (link.isRelative() && link.path().isEmpty()) {
        m_topic = link.fragment();
        m_browser->scrollToAnchor(m_topic);
        return;
    }
    const QString scheme = link.scheme().toLower();
    const QString address = link.toString(QUrl::FullyEncoded);
    if (scheme != "http" && scheme != "https") {
        // Nothing but the page and the web is opened from here: not a mail, a file or another page.
        m_linkNote->setText("This link is not followed from the help window: " + address);
        m_linkNote->show();
        return;
    }
    if (QDesktopServices::openUrl(link)) {
        m_linkNote->setText("Opened in your web browser: " + address);
    } else {
        m_linkNote->setText(
            "No web browser could be started to open this link. Its address, to "
            "copy into one: " +
            address);
    }
    m_linkNote->show();
}

// The program's own help viewer, in place of the desktop's: the help page in a window of its own
// beside the dialog that asked, usable while that dialog is modal.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QTextBrowser;

class CHelpWindow : public QDialog {
    Q_OBJECT
  public:
    // A window of `owner`'s (a child window, so that the owner's modality does not block it, and
    // closed when the owner is), titled `title`.
    CHelpWindow(QWidget* owner, const QString& title);

    // Shows `html` (the page's whole text) at the anchor `topic` (none: its top).
    void ShowPage(const QString& html, const QString& topic);

    QTextBrowser* Browser() const { return m_browser; }
    // What the window last said of an outside link; empty when it said nothing.
    QString LinkNote() const;
    // The anchor the page was last shown at.
    QString Topic() const { return m_topic; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A link of the page: one into the page is followed here; a web address goes to the desktop's
    // browser, and where none can open it the window shows the address to copy; any other link
    // (mail, a file, another page) is not followed, and the note says so.
    void FollowLink(const QUrl& link);

    QTextBrowser* m_browser;
    QLabel* m_linkNote;
    QString m_topic;
    bool m_placed = false;  // placed beside its owner once
};

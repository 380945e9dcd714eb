#pragma once
// The help window: one modeless window with a page browser and Back, Forward and Contents buttons. Links
// between help pages open in the window itself; links to anything else go to Links::Open.

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* owner = nullptr);

    // Shows `page` (a page of the program's help) and brings the window to the front.
    void ShowPage(const QUrl& page);
    QUrl CurrentPage() const;

    // Makes the window a child window of `owner` (no owner: a window of its own), so that it stays usable
    // while `owner` is modal and stays in front of it. Keeps the pages and the history.
    void SetOwner(QWidget* owner);

private:
    void buildControls();
    void anchorClicked(const QUrl& link);
    void updateButtons();
    void placeOnFirstShow();

    QTextBrowser* browser = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* forwardButton = nullptr;
    QPushButton* contentsButton = nullptr;
    bool placed = false;
};

#include "HelpViewer.h"

#include "Help.h"
#include "Links.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
} // namespace

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, kWindowFlags)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Kestrava Configuration Help"));
    // The help window never keeps the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
    // About 130 characters wide and 36 lines high: the topics' tables fit without scrolling sideways.
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.averageCharWidth() * 130, metrics.lineSpacing() * 36);
}

void HelpViewer::buildControls()
{
    backButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"), this);
    backButton->setObjectName(QStringLiteral("backButton"));
    forwardButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"), this);
    forwardButton->setObjectName(QStringLiteral("forwardButton"));
    contentsButton =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), tr("&Contents"), this);
    contentsButton->setObjectName(QStringLiteral("contentsButton"));
    for (QPushButton* button : {backButton, forwardButton, contentsButton})
        button->setAutoDefault(false);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setAccessibleName(windowTitle());
    browser->setOpenLinks(false);
    browser->setSearchPaths({QStringLiteral(":/help")});
    // The pages are documents with their own colours (one style sheet): they keep a light page in a dark
    // theme too, as a web page would.
    QPalette page = browser->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, QColor(0x1d, 0x1d, 0x1f));
    page.setColor(QPalette::Link, QColor(0x0b, 0x5c, 0xad));
    browser->setPalette(page);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addWidget(forwardButton);
    buttons->addWidget(contentsButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser, 1);

    connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(forwardButton, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(contentsButton, &QPushButton::clicked, this, [this] { ShowPage(Help::ContentsUrl()); });
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpViewer::anchorClicked);
    connect(browser, &QTextBrowser::historyChanged, this, &HelpViewer::updateButtons);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, browser, &QTextBrowser::backward);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, browser,
            &QTextBrowser::forward);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    updateButtons();
}

void HelpViewer::ShowPage(const QUrl& page)
{
    if (page != browser->source())
        browser->setSource(page);
    placeOnFirstShow();
    show();
    raise();
    activateWindow();
}

QUrl HelpViewer::CurrentPage() const
{
    return browser->source();
}

void HelpViewer::SetOwner(QWidget* owner)
{
    if (parentWidget() == owner)
        return;
    const QPoint position = pos();
    setParent(owner, kWindowFlags);
    if (placed)
        move(position);
}

// A link to another help page (or a place on this one) opens here; a web address or a document outside
// the help goes to the system, through the same rules as every other address the program opens.
void HelpViewer::anchorClicked(const QUrl& link)
{
    const QUrl target = browser->source().resolved(link);
    if (target.scheme() == QLatin1String("qrc"))
        browser->setSource(target);
    else
        Links::Open(target, this);
}

void HelpViewer::updateButtons()
{
    backButton->setEnabled(browser->isBackwardAvailable());
    forwardButton->setEnabled(browser->isForwardAvailable());
}

// The first time, the window opens centred on its owner (or on the screen); afterwards it stays where the
// user put it.
void HelpViewer::placeOnFirstShow()
{
    if (placed)
        return;
    placed = true;
    QRect available;
    if (const QWidget* owner = parentWidget())
        available = owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    if (available.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        move(frame.topLeft());
    }
}

// The help: a topic for every context number the pages and the error dialog use, the fallback to the main
// window's topic, the nearest help context of a widget, and the one help window with its history, its
// links and its place in front of a modal dialog.

#include "Help.h"
#include "HelpViewer.h"
#include "Links.h"
#include "TErrorForm.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>
#include <tuple>

// Readable failure messages for addresses.
static void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << url.toString().toStdString();
}

namespace {

// The numbers the pages, the search dialogs, the main window and the error dialog open.
const int kContextsInUse[] = {5,  20, 22, 23, 31, 32, 33,  34,  35,  36,  37,  41, 43, 44,
                              45, 46, 49, 50, 51, 52, 53,  71,  72,  73,  74,  81, 82, 83,
                              84, 91, 92, 93, 94, 95, 110, 111, 112, 113, 120, 121};

QString pageText(const QUrl& url)
{
    QFile file(QLatin1Char(':') + url.path());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString titleOf(const QString& html)
{
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
    return title.match(html).captured(1).trimmed();
}

// The help window, wherever it is: nullptr when there is none, or more than one.
HelpViewer* theViewer()
{
    QList<HelpViewer*> viewers;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<HelpViewer*>(window))
            viewers << viewer;
    }
    return viewers.size() == 1 ? viewers.front() : nullptr;
}

QTextBrowser* browserOf(HelpViewer* viewer)
{
    return viewer->findChild<QTextBrowser*>(QStringLiteral("browser"));
}

void press(HelpViewer* viewer, const char* button)
{
    viewer->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

TEST(HelpTopics, EveryContextInUseHasItsOwnTitledPage)
{
    QSet<QUrl> pages;
    for (int context : kContextsInUse) {
        SCOPED_TRACE(context);
        EXPECT_TRUE(Help::HasTopic(context));
        const QUrl url = Help::TopicUrl(context);
        const QString html = pageText(url);
        ASSERT_FALSE(html.isEmpty()) << url.toString().toStdString();
        EXPECT_FALSE(titleOf(html).isEmpty());
        EXPECT_TRUE(html.contains(QLatin1String("href=\"style.css\"")));
        pages.insert(url);
    }
    EXPECT_EQ(pages.size(), std::size(kContextsInUse)) << "two numbers share a page";
    EXPECT_EQ(Help::Contexts().size(), std::size(kContextsInUse))
        << "a topic nobody opens, or one missing above";
}

TEST(HelpTopics, NumbersWithoutTopicFallBackToTheMainWindow)
{
    for (int context : {0, -1, 42, 48, 999}) {
        SCOPED_TRACE(context);
        EXPECT_FALSE(Help::HasTopic(context));
        EXPECT_EQ(Help::TopicUrl(context), Help::TopicUrl(Help::kMainWindowContext));
    }
}

// A number that several pages (or the search dialog) use opens at the section of the one in front.
TEST(HelpTopics, SharedNumbersOpenAtTheSectionOfThePageInFront)
{
    const QString before = Help::CurrentPage();
    const std::tuple<const char*, int, const char*> cases[] = {
        {"con_epTab", 51, "con_epTab"},
        {"notificationTab", 51, "notificationTab"},
        {"hcmTab", 51, "hcmTab"},
        {"notificationTab", 94, "notificationTab"},
        {"TinqFormv4_0", 44, "TinqFormv4_0"},
        {"con_epTab", 5, "con_epTab"},
        {"generalTab", 51, ""},
        {"serialTab", 94, ""},
    };
    for (const auto& [page, context, section] : cases) {
        SCOPED_TRACE(std::string(page) + " " + std::to_string(context));
        Help::SetCurrentPage(QString::fromLatin1(page));
        EXPECT_EQ(Help::TopicUrl(context).fragment(), QString::fromLatin1(section));
    }
    Help::SetCurrentPage(before);
}

TEST(HelpTopics, ObserverReceivesTheNumbersAndNothingIsShown)
{
    QWidget owner;
    QList<int> seen;
    Help::SetTopicObserver([&seen](int context) { seen << context; });
    Help::ShowTopic(120, &owner);
    Help::ShowTopic(41, &owner);
    Help::SetTopicObserver(nullptr);
    EXPECT_EQ(seen, (QList<int>{120, 41}));
    EXPECT_EQ(theViewer(), nullptr);
}

// Every page is reachable from the contents, and every link names a page that exists, and a place on it
// that exists.
TEST(HelpTopics, AllPagesAreLinkedAndEveryLinkResolves)
{
    static const QRegularExpression hrefs(QStringLiteral("href=\"([^\"]+)\""));
    static const QRegularExpression anchors(QStringLiteral("<a name=\"([^\"]+)\""));
    QSet<QString> reached;
    QList<QUrl> queue{Help::ContentsUrl()};
    while (!queue.isEmpty()) {
        const QUrl page = queue.takeFirst();
        if (reached.contains(page.path()))
            continue;
        reached.insert(page.path());
        const QString html = pageText(page);
        for (const QRegularExpressionMatch& match : hrefs.globalMatch(html)) {
            const QUrl target = page.resolved(QUrl(match.captured(1)));
            SCOPED_TRACE((page.fileName() + QStringLiteral(" -> ") + match.captured(1)).toStdString());
            if (target.scheme() != QLatin1String("qrc")) {
                EXPECT_TRUE(Links::IsAllowed(target));
                continue;
            }
            const QString targetHtml = pageText(target);
            ASSERT_FALSE(targetHtml.isEmpty());
            if (target.hasFragment()) {
                QSet<QString> names;
                for (const QRegularExpressionMatch& anchor : anchors.globalMatch(targetHtml))
                    names.insert(anchor.captured(1));
                EXPECT_TRUE(names.contains(target.fragment()));
            }
            if (target.fileName().endsWith(QLatin1String(".html")))
                queue << target.adjusted(QUrl::RemoveFragment);
        }
    }
    QDirIterator files(QStringLiteral(":/help"), {QStringLiteral("*.html")});
    while (files.hasNext()) {
        const QString path = files.next().mid(1);
        EXPECT_TRUE(reached.contains(path)) << path.toStdString() << " is not linked from the contents";
    }
    EXPECT_TRUE(reached.contains(Links::ProtocolDocument(3).path()));
    EXPECT_TRUE(reached.contains(Links::ProtocolDocument(4).path()));
}

// A page at 31 with a group at 37 holding an edit, a label on the page, a frame that says 0 ("none here")
// holding an edit, a window with its number as text, and a widget on its own.
TEST(HelpContext, NearestAncestorWithANumberWins)
{
    QWidget page;
    page.setProperty("helpContext", 31);
    auto* group = new QGroupBox(&page);
    group->setProperty("helpContext", 37);
    auto* value = new QLineEdit(group);
    auto* label = new QLabel(&page);
    auto* frame = new QWidget(&page);
    frame->setProperty("helpContext", 0);
    auto* inner = new QLineEdit(frame);
    QWidget keyword;
    keyword.setProperty("helpContext", QStringLiteral("5"));
    QWidget alone;

    const std::pair<const QWidget*, int> cases[] = {
        {&page, 31}, {group, 37},   {value, 37},  {label, 31},
        {inner, 31}, {&keyword, 5}, {&alone, 77}, {nullptr, 77},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Help::ContextFor(cases[i].first, 77), cases[i].second);
    }
}

TEST(HelpViewerWindow, OneWindowWithHistoryAndContents)
{
    QWidget owner;
    owner.show();
    Help::ShowTopic(31, &owner);
    HelpViewer* viewer = theViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Kestrava Configuration Help"));
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(31));
    EXPECT_EQ(browserOf(viewer)->documentTitle(), QStringLiteral("Serial port settings"));

    Help::ShowTopic(32, &owner);
    ASSERT_EQ(theViewer(), viewer) << "a second window was opened";
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(32));

    press(viewer, "backButton");
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(31));
    press(viewer, "forwardButton");
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(32));
    press(viewer, "contentsButton");
    EXPECT_EQ(viewer->CurrentPage(), Help::ContentsUrl());

    viewer->close();
    Help::ShowTopic(999, &owner);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(Help::kMainWindowContext));
}

// A link to another topic opens in the window; a web address goes to the system, through the same rules.
TEST(HelpViewerWindow, LinksOpenTopicsHereAndWebAddressesOutside)
{
    QWidget owner;
    QList<QUrl> opened;
    Links::SetOpenObserver([&opened](const QUrl& url) { opened << url; });
    Help::ShowTopic(31, &owner);
    HelpViewer* viewer = theViewer();
    ASSERT_NE(viewer, nullptr);
    QTextBrowser* browser = browserOf(viewer);

    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("baud-rate.html")));
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(32));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://www.example.org/kestrava")));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("ftp://www.example.org/kestrava")));
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(32));
    Links::SetOpenObserver(nullptr);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/kestrava"))}));
}

// The error dialog is modal: a help window outside it could not be used until the dialog closed. It opens
// in front of the dialog, and goes back to the main window afterwards with its history.
TEST(HelpViewerWindow, UsableFromTheModalErrorDialog)
{
    QWidget mainWindow;
    mainWindow.show();
    TErrorForm errorForm(&mainWindow);
    errorForm.Category = QStringLiteral("communication");
    errorForm.ErrorCode = 0x0114;
    errorForm.setWindowModality(Qt::ApplicationModal);
    errorForm.show();
    errorForm.findChild<QPushButton*>(QStringLiteral("HelpButton"))->click();

    HelpViewer* viewer = theViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CurrentPage(), Help::TopicUrl(120));
    ASSERT_TRUE(viewer->isVisible());
    // A click that comes through the window system, as the user's would: blocked windows never get it.
    auto* contents = viewer->findChild<QPushButton*>(QStringLiteral("contentsButton"));
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {},
                      contents->mapTo(viewer, contents->rect().center()));
    EXPECT_EQ(viewer->CurrentPage(), Help::ContentsUrl());

    errorForm.close();
    Help::ShowTopic(31, &mainWindow);
    EXPECT_EQ(viewer->parentWidget(), &mainWindow);
    press(viewer, "backButton");
    EXPECT_EQ(viewer->CurrentPage(), Help::ContentsUrl()) << "the history was lost";
}

} // namespace

// The addresses the program opens: defaults in one place, settings that override them, and only the
// allowed kinds of address ever opened.

#include "Help.h"
#include "HelpViewer.h"
#include "Links.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

// Readable failure messages for addresses.
static void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << url.toString().toStdString();
}

namespace {

// The program's settings in a folder of the test's own, and the opened addresses recorded.
class LinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // QSettings objects made earlier keep their old path, so this comes before a test reads or
        // writes a setting. The folder is new for each test, so overrides don't carry over.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        Links::SetOpenObserver([this](const QUrl& url) { opened << url; });
    }
    void TearDown() override { Links::SetOpenObserver(nullptr); }

    // Writes under the same organization and application names that the tests use to remove a key.
    // The QSettings object ends with the function, which stores the value before the next address
    // is asked for.
    static void setSetting(const char* key, const QString& value)
    {
        QSettings settings(QStringLiteral("Kestrava"), QStringLiteral("kestrava-config"));
        settings.setValue(QLatin1String(key), value);
    }

    QTemporaryDir folder;
    QList<QUrl> opened;
};

TEST_F(LinksTest, DefaultsAreThePlaceholderSiteAndOurOwnReferencePages)
{
    EXPECT_EQ(Links::WebSite(), QUrl(QStringLiteral("https://www.kestrava.example/")));
    EXPECT_EQ(Links::ProtocolDocument(3), QUrl(QStringLiteral("qrc:/help/protocol-gen3.html")));
    EXPECT_EQ(Links::ProtocolDocument(4), QUrl(QStringLiteral("qrc:/help/protocol-gen4.html")));
    // A generation of 0 falls back to the page of generation 3.
    EXPECT_EQ(Links::ProtocolDocument(0), Links::ProtocolDocument(3));
}

// The shipped reference pages open in the help window, not in the system's browser.
TEST_F(LinksTest, ReferencePagesOpenInTheHelpWindow)
{
    // SetUp's recorder is taken off here so that Open really shows the window. TearDown clears it
    // a second time, which changes nothing.
    Links::SetOpenObserver(nullptr);
    QWidget owner;
    for (int generation : {3, 4}) {
        SCOPED_TRACE(generation);
        ASSERT_TRUE(Links::Open(Links::ProtocolDocument(generation), &owner));
        // The viewer is looked up below the owner, so it is destroyed together with it when the
        // test ends.
        auto* viewer = owner.findChild<HelpViewer*>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->findChild<QTextBrowser*>()->documentTitle(),
                  QStringLiteral("Command reference, protocol generation %1").arg(generation));
    }
}

struct SettingCase
{
    const char* key;
    const char* value;
    const char* expected; // nullptr: the default stays
};

// Keys other than the website and protocol4 end up at generation 3, so a new key in the table
// below needs a branch of its own here.
QUrl addressOf(const std::string& key)
{
    if (key == "links/website")
        return Links::WebSite();
    return Links::ProtocolDocument(key == "links/protocol4" ? 4 : 3);
}

TEST_F(LinksTest, SettingsOverrideTheDefaultsUnlessTheyCannotBeOpened)
{
    const SettingCase cases[] = {
        {"links/website", "https://support.example.org/kestrava", "https://support.example.org/kestrava"},
        {"links/website", "  www.example.org  ", "http://www.example.org"},
        {"links/protocol4", "/opt/kestrava/protocol-4.pdf", "file:///opt/kestrava/protocol-4.pdf"},
        {"links/protocol3", "file:///srv/docs/gen3.html", "file:///srv/docs/gen3.html"},
        {"links/website", "javascript:alert(1)", nullptr},
        {"links/protocol3", "ftp://ftp.example.org/kestrava", nullptr},
        {"links/protocol4", "", nullptr},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // The default is read before the setting is written, because a refused value must lead
        // back to exactly this address.
        const QUrl defaultAddress = addressOf(c.key);
        setSetting(c.key, QString::fromLatin1(c.value));
        EXPECT_EQ(addressOf(c.key), c.expected ? QUrl(QString::fromLatin1(c.expected)) : defaultAddress);
        QSettings(QStringLiteral("Kestrava"), QStringLiteral("kestrava-config")).remove(QLatin1String(c.key));
    }
}

TEST_F(LinksTest, OnlyWebFileAndHelpAddressesAreOpened)
{
    // A permitted scheme is not enough by itself: the https address without a host is refused, and
    // so are a relative and an empty one.
    const std::pair<const char*, bool> cases[] = {
        {"http://www.example.org/", true},
        {"https://www.example.org/doc.pdf", true},
        {"file:///opt/kestrava/protocol-4.pdf", true},
        {"qrc:/help/protocol-gen3.html", true},
        {"ftp://ftp.example.org/doc.pdf", false},
        {"javascript:alert(1)", false},
        {"mailto:support@example.org", false},
        {"data:text/html,<b>x</b>", false},
        {"smb://server/share/doc.pdf", false},
        {"relative/page.html", false},
        {"https:///no-host", false},
        {"", false},
    };
    for (const auto& [text, allowed] : cases) {
        SCOPED_TRACE(text);
        // Emptied for every case, so an address recorded by an earlier one can't count for this
        // one.
        opened.clear();
        const QUrl url(QString::fromLatin1(text));
        EXPECT_EQ(Links::Open(url, nullptr), allowed);
        // The return value and the record must agree: a refused address may not reach the observer
        // at all.
        EXPECT_EQ(opened, allowed ? QList<QUrl>{url} : QList<QUrl>{});
    }
}

} // namespace

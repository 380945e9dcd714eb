// The about box: its texts and picture, the web address that opens the maker's site, and that OK and the
// close box both return to the main window.

#include "Links.h"
#include "ScriptedPrompts.h"
#include "TaboutForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the about box through ShowModal and checks what it shows, what it opens and how it ends.
// SetUp points the user's settings at a temporary folder, records opened addresses in a list and
// shows a main window to act as parent. ShowModal doesn't return until the box has ended, so each
// test hands its action to prompts.onDialog first; that action looks at the open box or clicks in
// it. The address list belongs to the fixture, so it can be checked inside the action or after the
// call.
class AboutBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test goes on without a settings
        // folder of its own.
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        Links::SetOpenObserver([this](const QUrl& url) { opened << url; });
        mainWindow.resize(900, 700);
        mainWindow.show();
    }
    // The observer holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { Links::SetOpenObserver(nullptr); }

    static QString text(QDialog& box, const char* label)
    {
        return box.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    QTemporaryDir folder;
    QList<QUrl> opened;
    QWidget mainWindow;
    ScriptedPrompts prompts;
};

TEST_F(AboutBox, ShowsItsTextsPictureAndWebAddressCentredAndFixed)
{
    TaboutForm box(&mainWindow);
    prompts.onDialog(QStringLiteral("TaboutForm"), [this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Kestrava Configuration software"));
        EXPECT_EQ(text(dialog, "ProductName"), QStringLiteral("Kestrava Configuration software"));
        EXPECT_EQ(text(dialog, "Version"), QStringLiteral("Version 4.03.00"));
        EXPECT_TRUE(text(dialog, "Copyright").contains(QLatin1String("Kestrava")));
        EXPECT_EQ(text(dialog, "Comments"), QStringLiteral("https://www.kestrava.example/"));
        auto* comments = dialog.findChild<QLabel*>(QStringLiteral("Comments"));
        EXPECT_EQ(comments->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->isDefault());

        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        // The three hints are masked together, so a single one of them being set fails the check.
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint));
        // Equal minimum and maximum sizes are what keeps the user from resizing the box.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        const QPoint offset = dialog.frameGeometry().center() - mainWindow.frameGeometry().center();
        // Halving odd sizes can shift a centre by a pixel: one off in both x and y gives 1 + 1 = 2
        // and still passes.
        EXPECT_LE(offset.manhattanLength(), 2);

        // The address has to be clicked before OK, which ends the box.
        QTest::mouseClick(comments, Qt::LeftButton);
        EXPECT_EQ(opened, QList<QUrl>{Links::WebSite()});
        ScriptedPrompts::click(dialog, QStringLiteral("OKButton"));
    });
    EXPECT_EQ(box.ShowModal(), QDialog::Accepted);
}

TEST_F(AboutBox, OkAndTheCloseBoxBothReturnToTheMainWindow)
{
    TaboutForm box(&mainWindow);
    // The same box runs three times, so the last case shows that a Rejected result doesn't stick
    // to the next run.
    const std::pair<ScriptedPrompts::DialogAction, int> cases[] = {
        {[](QDialog& d) { ScriptedPrompts::click(d, QStringLiteral("OKButton")); }, QDialog::Accepted},
        {&ScriptedPrompts::closeBox, QDialog::Rejected},
        {[](QDialog& d) { ScriptedPrompts::click(d, QStringLiteral("OKButton")); }, QDialog::Accepted},
    };
    for (const auto& [action, result] : cases) {
        prompts.onDialog(QStringLiteral("TaboutForm"), action);
        EXPECT_EQ(box.ShowModal(), result);
        EXPECT_FALSE(box.isVisible());
        EXPECT_TRUE(mainWindow.isVisible());
    }
    EXPECT_TRUE(prompts.allUsed());
    EXPECT_TRUE(prompts.unexpected.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// The address is a setting: the box shows, and opens, the one the maker set.
TEST_F(AboutBox, ShowsAndOpensTheWebSiteOfTheSetting)
{
    // The temporary QSettings is destroyed at the end of this statement, so the address is stored
    // before the box is built.
    QSettings(QStringLiteral("Kestrava"), QStringLiteral("kestrava-config"))
        .setValue(QStringLiteral("links/website"), QStringLiteral("https://support.example.org/modules"));
    TaboutForm box(&mainWindow);
    prompts.onDialog(QStringLiteral("TaboutForm"), [](QDialog& dialog) {
        auto* comments = dialog.findChild<QLabel*>(QStringLiteral("Comments"));
        EXPECT_EQ(comments->text(), QStringLiteral("https://support.example.org/modules"));
        QTest::mouseClick(comments, Qt::LeftButton);
    });
    box.ShowModal();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://support.example.org/modules"))});
}

} // namespace

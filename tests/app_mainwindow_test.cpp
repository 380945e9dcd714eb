// The main window end to end against the simulator: the first read of every built-in module, the advanced
// pages, closing, the whole write, failures, and settings files.

#include "GenSetHandler.h"
#include "Help.h"
#include "Links.h"
#include "MainWindow.h"
#include "MainWindowFixture.h"
#include "ScriptedPrompts.h"
#include "SerSetHandler.h"
#include "SimOnPty.h"
#include "TErrorForm.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

using MainWindow = MainWindowFixture;

// Tab captions in tab order for the modules whose profiles carry software 2.x and 3.x, as shown
// after a first read with the advanced pages hidden. The tests compare whole lists, so a missing,
// extra or moved tab fails.
const QStringList kGen3Pages{QStringLiteral("General"), QStringLiteral("Serial port"),
                             QStringLiteral("Endpoint"), QStringLiteral("Connecting")};
// One Connection page stands here in place of the Endpoint and Connecting pair. The advanced gate
// test compares against this list again after a No and after hiding.
const QStringList kGen4Pages{QStringLiteral("General"), QStringLiteral("Serial port"),
                             QStringLiteral("Connection")};

// One row of the first-read test: a simulator profile and what the window must show once that
// module has been read.
struct ProfileCase
{
    const char* profile;
    QStringList pages;
    // Written out rather than taken from the profile name, because the two can differ: "p5-4.00"
    // reports the model QZ100.
    const char* model;
    // The text may be longer than the version in the profile name: "qz345-4.01" shows "4.01.12".
    const char* software;
    // Whether the menu action for the advanced pages is usable; among the rows below it is false
    // for "qz100-2.09" alone.
    bool advancedMenu;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ProfileCase. Without it a failing row would be printed as raw bytes instead of its profile
// name.
void PrintTo(const ProfileCase& c, std::ostream* out)
{
    *out << c.profile;
}

// Joins the window fixture with GoogleTest's parameter interface, so that one test body can use
// both readFirst and GetParam.
class FirstRead : public MainWindow, public ::testing::WithParamInterface<ProfileCase>
{
};

// Runs once per profile. The model and version are compared with the row, while the device name is
// compared with what the simulator itself holds, so a changed name in a profile needs no change
// here.
TEST_P(FirstRead, ShowsThePagesAndValuesOfTheModule)
{
    const ProfileCase& c = GetParam();
    readFirst(c.profile);
    EXPECT_EQ(shownPages(), c.pages);
    EXPECT_EQ(control<QLabel>("prodID")->text(), QString::fromLatin1(c.model));
    EXPECT_EQ(control<QLabel>("swVer")->text(), QString::fromLatin1(c.software));
    // The simulator is read inside with(), and the bytes are copied into a QByteArray before the
    // local vector goes away, so the result stays valid outside the lambda.
    const QByteArray name = sim->with([](ModuleSimulator& m) {
        const SimBytes data = m.Setting(0x1C);
        return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    });
    // The module's name ends at its first null byte, and what follows is no part of the text. Each
    // byte before it becomes one Latin-1 character.
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(),
              QString::fromLatin1(name.left(name.indexOf('\0'))));
    EXPECT_EQ(MainForm->findChild<QAction*>(QStringLiteral("menuShowAdvanced"))->isEnabled(), c.advancedMenu);
    // Filling the edits from the module must not count as a change by the user; otherwise closing
    // right after a read would ask about unwritten changes.
    EXPECT_FALSE(MainForm->AnyPageModified());
}

// Registers the five profiles as separate tests, each with a fixture of its own, so a failure in
// one does not stop the others.
INSTANTIATE_TEST_SUITE_P(
    BuiltInProfiles, FirstRead,
    ::testing::Values(ProfileCase{"qz100-2.09", kGen3Pages, "QZ100", "2.09", false},
                      ProfileCase{"qz310-3.01", kGen3Pages, "QZ310", "3.01", true},
                      ProfileCase{"qz345-3.02", kGen3Pages, "QZ345", "3.02", true},
                      ProfileCase{"qz345-4.01", kGen4Pages, "QZ345", "4.01.12", true},
                      ProfileCase{"p5-4.00", kGen4Pages, "QZ100", "4.00", true}),
    [](const ::testing::TestParamInfo<ProfileCase>& row) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "qz345-3.02"
        // becomes "qz345_3_02". The results must also stay distinct from each other.
        return QString::fromLatin1(row.param.profile).replace(u'-', u'_').replace(u'.', u'_').toStdString();
    });

// Takes the gate through No, Yes and hiding in one window, so each step starts from the state the
// step before left. Answers are queued before the trigger because the question is asked while the
// action runs.
TEST_F(MainWindow, AdvancedGateShowsAfterYesHidesWithoutAskingAndKeepsEverythingOnNo)
{
    readFirst("qz345-4.01");
    auto* gate = control<QAction>("menuShowAdvanced");

    prompts.answer(false);
    gate->trigger();
    EXPECT_EQ(shownPages(), kGen4Pages);
    // A checkable action flips its own mark when triggered, so after a No the window has to take
    // the mark back.
    EXPECT_FALSE(gate->isChecked());
    EXPECT_FALSE(MainForm->Configuration().AdvancedShown());

    prompts.answer(true);
    gate->trigger();
    EXPECT_EQ(
        shownPages(),
        (QStringList{QStringLiteral("General"), QStringLiteral("Serial port"), QStringLiteral("Connection"),
                     QStringLiteral("Notification"), QStringLiteral("Scan and Output power"),
                     QStringLiteral("Power mode"), QStringLiteral("Synchronous connection"),
                     QStringLiteral("HCM"), QStringLiteral("Other")}));
    EXPECT_TRUE(gate->isChecked());
    // The Serial page's handler holds its own copy of the state as 0 or 1, and it must follow the
    // gate in both directions.
    EXPECT_EQ(MainForm->serSetHandler->AdvancedShown, 1);

    gate->trigger(); // hiding asks nothing
    EXPECT_EQ(shownPages(), kGen4Pages);
    EXPECT_FALSE(gate->isChecked());
    EXPECT_EQ(MainForm->serSetHandler->AdvancedShown, 0);
    // Three triggers but two questions: the No, the Yes, and nothing for hiding. An unwanted
    // question would raise the count.
    EXPECT_EQ(prompts.asked.size(), 2);
    // The frames of the first read are not in this list, so it being empty means that switching
    // the pages talks to the module at no point.
    EXPECT_TRUE(sim->requests().empty());
}

// The set of advanced pages depends on the module: here "Power save" and "Audio settings" appear,
// and the Notification, Power mode, Synchronous connection and HCM pages of the 4.01 module do
// not.
TEST_F(MainWindow, AdvancedGateOnAnAudioModuleOfGeneration3)
{
    readFirst("qz345-3.02");
    prompts.answer(true);
    control<QAction>("menuShowAdvanced")->trigger();
    EXPECT_EQ(shownPages(),
              (QStringList{QStringLiteral("General"), QStringLiteral("Serial port"),
                           QStringLiteral("Endpoint"), QStringLiteral("Connecting"),
                           QStringLiteral("Scan and Output power"), QStringLiteral("Power save"),
                           QStringLiteral("Audio settings"), QStringLiteral("Other")}));
    // A read with the advanced pages shown keeps the audio page.
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    EXPECT_TRUE(shownPages().contains(QStringLiteral("Audio settings")));
}

// close() returns whether the window accepted the close. A refusal must leave the session running,
// so no frame may go out before the user agrees.
TEST_F(MainWindow, ClosingWithUnwrittenChangesAsksAndCancelKeepsTheWindow)
{
    readFirst("qz345-3.02");
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Changed"));
    ASSERT_TRUE(MainForm->AnyPageModified());

    prompts.answer(false);
    EXPECT_FALSE(MainForm->close());
    EXPECT_TRUE(sim->requests().empty());

    prompts.answer(true);
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(prompts.asked, (QStringList{kUnwrittenChanges, kUnwrittenChanges}));
    // A frame is an opcode, a length and that many bytes. The accepted close sends exactly one,
    // 0x50 with length 0, and writes none of the changed values.
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x50, 0x00}}));
}

// Even a cancelled read sends the one frame 0x01, but no command that fetches a setting may follow
// it, and the typed name must survive.
TEST_F(MainWindow, ReadOverUnwrittenChangesCancelledSendsOnlyPing)
{
    readFirst("qz345-3.02");
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Changed"));
    prompts.answer(false);
    EXPECT_EQ(MainForm->FullRead(), Outcome::Cancelled);
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Changed"));
    EXPECT_EQ(opcodesSent(), (std::vector<std::uint8_t>{0x01}));
    // A cancelled read has to leave the button usable, or the user could not try again.
    EXPECT_TRUE(control<QPushButton>("readConfig")->isEnabled());
}

// The advanced pages are hidden throughout, yet their values are written too: visibility of a tab
// does not decide what the whole write sends.
TEST_F(MainWindow, WholeWriteSendsThePagesInOrder)
{
    readFirst("qz345-4.01");
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Line 7"));
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    // The order is not that of the tabs: Scan and Output power and Other go before Connection. The
    // exact comparison also catches a command sent twice or left out.
    EXPECT_EQ(opcodesSent(),
              (std::vector<std::uint8_t>{0x1D, 0x1F, 0x15, 0xD9,                      // General, Serial port
                                         0xC5, 0xC7, 0xD5, 0xD3,                      // Scan and Output power
                                         0xC1, 0xCD, 0xD7, 0xC3, 0xDB,                // Other
                                         0x13, 0x27, 0x17, 0x65, 0x63,                // Connection
                                         0xDF, 0x23, 0x25, 0x03, 0xF1, 0xF4, 0xF7})); // Power mode ... Sync
    EXPECT_EQ(sim->requests().front(), (Frame{0x1D, 7, 'L', 'i', 'n', 'e', ' ', '7', 0}));
    // A completed write makes the module and the pages agree, so the modified marks must be gone.
    EXPECT_FALSE(MainForm->AnyPageModified());
    EXPECT_TRUE(control<QPushButton>("writeConf")->isEnabled());
}

// The write of "qz345-4.01" sends 0xD9 after 0x15; here the Endpoint page's 0x13 comes next
// instead. The exact list also shows that no hidden advanced page adds a command for this module.
TEST_F(MainWindow, WholeWriteOfAModuleWithUnknownSoftwareSkipsTheUserBaudRate)
{
    readFirst("qz100-2.09");
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    // General and Serial port, then the Endpoint page of this endpoint accepting all units.
    EXPECT_EQ(opcodesSent(), (std::vector<std::uint8_t>{0x1D, 0x1F, 0x15, 0x13, 0x19, 0x67}));
}

// All input is checked before the first frame goes out, so one bad field cannot leave the module
// half written.
TEST_F(MainWindow, InvalidInputBringsItsPageToFrontAndSendsNothing)
{
    readFirst("qz345-4.01");
    // The General page is in front after the read, so another page is chosen first; otherwise the
    // check of the current page would pass without any switch.
    control<QTabWidget>("PageControl1")->setCurrentWidget(MainForm->Tab(SerialPage));
    control<QLineEdit>("genDeviceName")->clear();
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(errorCaption, QStringLiteral("Error - Invalid input value"));
    EXPECT_EQ(currentPage(), QStringLiteral("generalTab"));
    EXPECT_TRUE(sim->requests().empty());
}

// The fault is set on 0x15, which belongs to the Serial page, so that page must come to the front
// although General was showing.
TEST_F(MainWindow, FailedWriteShowsTheCodeAndBringsItsPageToFront)
{
    readFirst("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x15, SimFault::status(253)); });
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::CommunicationError);
    // The low byte of the code is the opcode that failed, 0x15, and the high byte goes with the
    // reason: 0x02 for a status error here, 0x01 for the timeout in the next test.
    EXPECT_EQ(errorCaption, QStringLiteral("Error - communication (0x0215)"));
    EXPECT_EQ(errorLines,
              (QStringList{QStringLiteral("A communication error occured when writing information to "
                                          "the device."),
                           QStringLiteral("The reason was: Status error - Command invalid parameter")}));
    EXPECT_EQ(currentPage(), QStringLiteral("serialTab"));
    // The write stops at the command that failed: 0x1D and 0x1F were accepted before it, and
    // nothing of the later pages follows.
    EXPECT_EQ(opcodesSent(), (std::vector<std::uint8_t>{0x1D, 0x1F, 0x15}));
    EXPECT_FALSE(ProgForm->isVisible());
}

// The module is connected but not yet read, so the fault can be set in between and strikes during
// the first read.
TEST_F(MainWindow, ModuleThatStopsAnsweringInAReadEndsTheProgram)
{
    connectTo("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x1C, SimFault::noAnswer()); });
    expectErrorDialog();
    // Clicking the button runs the window's whole reaction to the failed read, including the close
    // that the last check looks for.
    control<QPushButton>("readConfig")->click();
    EXPECT_EQ(errorCaption, QStringLiteral("Error - communication (0x011c)"));
    EXPECT_EQ(errorLines.last(), QStringLiteral("The reason was: Communication timeout"));
    // The main window closed, which ends the program: the session was ended.
    EXPECT_EQ(sim->requests().back(), (Frame{0x50, 0x00}));
}

// Saves, changes two values in different ways, loads the file again and expects the same bytes as
// before the changes.
TEST_F(MainWindow, SaveThenLoadRoundTripsEveryValue)
{
    readFirst("qz345-3.02");
    QTemporaryDir dir;
    prompts.chooseFile(dir.filePath(QStringLiteral("copy")));
    control<QAction>("menuSaveSettings")->trigger();
    // The name chosen was "copy"; the file is looked for with the extension that the save adds.
    QFile saved(dir.filePath(QStringLiteral("copy.bcf")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(
        bytes.startsWith("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n"
                         "# Name and information parameters\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n# Serial port settings\r\n"));
    // The file on disk and the bytes made in memory must be identical, which lets the other tests
    // compare SettingsFileBytes without writing a file.
    EXPECT_EQ(bytes, MainForm->SettingsFileBytes());

    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Other name"));
    // Set directly in the handler and not through the page, so the load is checked on a held value
    // as well as on an edited field.
    MainForm->serSetHandler->Parity = 2;
    // Without a difference at this point the equality after loading would prove nothing.
    ASSERT_NE(MainForm->SettingsFileBytes(), bytes);
    prompts.chooseFile(saved.fileName());
    control<QAction>("menuLoadSettings")->trigger();
    EXPECT_EQ(MainForm->SettingsFileBytes(), bytes);
    EXPECT_TRUE(sim->requests().empty()); // settings files never talk to the module
}

// The extension ".bcf" is added unless the name already ends in exactly that, in lower case:
// "config.BCF" is stored as "config.BCF.bcf". The question about replacing must name the stored
// file, not the name typed.
TEST_F(MainWindow, SaveNamesGetTheExtensionByTheRuleAndReplacingAsksAboutTheNameWritten)
{
    readFirst("qz345-3.02");
    QTemporaryDir dir;
    struct Case
    {
        // The name picked in the file dialog, before the extension rule.
        const char* chosen;
        // The name expected on disk afterwards.
        const char* stored;
        bool asked;  // the name stored existed, so replacing it was asked
        bool accept; // the answer
    };
    // The rows share one folder and build on each other, so their order matters: the first creates
    // "config.bcf", which the second, fourth and fifth then find. The third makes a new file
    // beside it.
    const Case cases[] = {
        {"config", "config.bcf", false, false},         {"config.bcf", "config.bcf", true, true},
        {"config.BCF", "config.BCF.bcf", false, false}, {"config", "config.bcf", true, true},
        {"config", "config.bcf", true, false},
    };
    for (const Case& c : cases) {
        const QString stored = dir.filePath(QString::fromLatin1(c.stored));
        const bool existed = QFile::exists(stored);
        if (existed) { // a mark that tells whether the file was replaced
            QFile mark(stored);
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
            mark.write("mark");
        }
        // The count of questions below is per row, so what earlier rows asked is dropped.
        prompts.asked.clear();
        prompts.chooseFile(dir.filePath(QString::fromLatin1(c.chosen)));
        if (c.asked)
            prompts.answer(c.accept);
        control<QAction>("menuSaveSettings")->trigger();

        // Checks the table against the folder: a row may expect a question exactly when its stored
        // file was there before the save.
        ASSERT_EQ(existed, c.asked) << c.chosen;
        if (c.asked) {
            // The file dialog itself is recorded as the first entry and the question about
            // replacing as the second.
            ASSERT_EQ(prompts.asked.size(), 2) << c.chosen;
            EXPECT_TRUE(prompts.asked[1].contains(QDir::toNativeSeparators(stored) +
                                                  QStringLiteral(" already exists")))
                << prompts.asked[1].toStdString();
        }
        QFile written(stored);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.stored;
        // The mark survives in one case, when replacing was asked and refused. In the last row
        // true && !false gives true; in every other row the file must hold saved settings.
        EXPECT_EQ(written.readAll() == "mark", c.asked && !c.accept) << c.chosen;
    }
}

// Each attempt records two entries, the file dialog and the warning, so the warnings stand at 1
// and 3. The failed load must leave the held values as they were.
TEST_F(MainWindow, SaveAndLoadFailuresAreToldAndChangeNothing)
{
    readFirst("qz345-3.02");
    const QByteArray before = MainForm->SettingsFileBytes();
    prompts.chooseFile(QStringLiteral("/nonexistent-folder/config.bcf"));
    prompts.acknowledge();
    control<QAction>("menuSaveSettings")->trigger();
    prompts.chooseFile(QStringLiteral("/nonexistent-folder/config.bcf"));
    prompts.acknowledge();
    control<QAction>("menuLoadSettings")->trigger();
    ASSERT_EQ(prompts.asked.size(), 4);
    EXPECT_TRUE(prompts.asked[1].startsWith(QStringLiteral("warning Save settings: ")));
    EXPECT_TRUE(prompts.asked[1].contains(QStringLiteral("could not be saved")));
    EXPECT_TRUE(prompts.asked[3].contains(QStringLiteral("could not be opened")));
    EXPECT_EQ(MainForm->SettingsFileBytes(), before);
}

// The window's pages saved through File > Save settings into `path`, with the warning of a refused save
// acknowledged.
class RefusedSave : public MainWindow
{
protected:
    // Both answers are queued before the trigger, in the order they are needed: the file dialog,
    // then the warning.
    void saveRefusedInto(const QString& path)
    {
        prompts.chooseFile(path);
        prompts.acknowledge();
        control<QAction>("menuSaveSettings")->trigger();
    }
};

// A module's name with a line feed would add a line (a passkey) to the file: the save is refused, naming the
// setting, and no file is left.
TEST_F(RefusedSave, ASaveOfANameNoFileCanHoldIsRefusedNamingTheSetting)
{
    // The name has to come from the module, so it is stored in the simulator between the connect
    // and the read.
    connectTo("qz345-3.02");
    sim->with([](ModuleSimulator& m) {
        // The length is given because the text includes its ending null: 5 characters, the line
        // feed, 13 of "Passkey: 1234" and the null make 20. Without the length the array would
        // stop before the null.
        const QByteArray name("Ev\"il\nPasskey: 1234\0", 20);
        m.SetSetting(0x1C, SimBytes(name.begin(), name.end()));
    });
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    QTemporaryDir dir;
    saveRefusedInto(dir.filePath(QStringLiteral("copy.bcf")));
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(prompts.asked[1].startsWith(QStringLiteral("warning Save settings: ")));
    EXPECT_TRUE(prompts.asked[1].contains(QStringLiteral(
        "\"Bluetooth Device Name\" holds control characters (\\x0A) that a settings file cannot hold")))
        << prompts.asked[1].toStdString();
    // A refusal must not leave an empty or partial file that could be loaded later.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("copy.bcf"))));
    // What compares and reports see is one line, the line feed written as \x0A.
    EXPECT_TRUE(
        MainForm->SettingsFileBytes().contains("\r\nBluetooth Device Name: Ev\"il\\x0APasskey: 1234\r\n"));
}

// A typed character that has no byte ("€") would be saved as "?", another text than the page shows: the
// save is refused, naming the setting and the character, and no file is left.
TEST_F(RefusedSave, ASaveOfATypedCharacterWithoutAByteIsRefusedNamingIt)
{
    readFirst("qz345-3.02");
    // The text exists only in the page and was never written to the module, so the save has to
    // check what was typed.
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Line 12\u20ac4"));
    QTemporaryDir dir;
    saveRefusedInto(dir.filePath(QStringLiteral("copy.bcf")));
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(prompts.asked[1].startsWith(QStringLiteral("warning Save settings: ")));
    EXPECT_TRUE(prompts.asked[1].contains(
        QStringLiteral("\"Bluetooth Device Name\" holds \"\u20ac\", which a settings file cannot hold")))
        << prompts.asked[1].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("copy.bcf"))));
}

TEST_F(MainWindow, F1OpensTheTopicOfTheFocusedControlOrOfThePage)
{
    readFirst("qz345-3.02");
    QList<int> opened;
    // The observer records the topic numbers, so the test can compare which topics were asked for.
    Help::SetTopicObserver([&opened](int topic) { opened << topic; });
    auto* pages = control<QTabWidget>("PageControl1");

    // With a control focused, its own topic would be opened; dropping the focus makes the page's
    // topic the answer.
    if (QWidget* focused = MainForm->focusWidget())
        focused->clearFocus();
    MainForm->ShowContextHelp(); // nothing focused on the General page
    pages->setCurrentWidget(MainForm->Tab(SerialPage));
    MainForm->ShowContextHelp();
    // The observer holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    Help::SetTopicObserver(nullptr);
    // 5 is the General page's topic and 31 the Serial page's.
    EXPECT_EQ(opened, (QList<int>{5, 31}));

    EXPECT_EQ(MainForm->ContextHelpTopic(control<QComboBox>("ParityBox")), 33);
    // A control of a page that is not in front does not count.
    EXPECT_EQ(MainForm->ContextHelpTopic(control<QLineEdit>("genDeviceName")), 31);
}

TEST_F(MainWindow, DatasheetOpensTheDocumentOfTheModulesGeneration)
{
    QList<QUrl> opened;
    Links::SetOpenObserver([&opened](const QUrl& url) { opened << url; });
    for (const char* profile : {"qz345-3.02", "qz345-4.01"}) {
        readFirst(profile);
        control<QAction>("menuDatasheet")->trigger();
        control<QAction>("menuWebsite")->trigger();
        DestroyForms();
    }
    CreateForms(); // for TearDown
    Links::SetOpenObserver(nullptr);
    // Per module the document comes first and then the web site, as the actions are triggered;
    // only the document changes with the generation.
    EXPECT_EQ(opened, (QList<QUrl>{Links::ProtocolDocument(3), Links::WebSite(), Links::ProtocolDocument(4),
                                   Links::WebSite()}));
    // If both generations gave the same address, the list above would match without showing any
    // choice.
    EXPECT_NE(Links::ProtocolDocument(3), Links::ProtocolDocument(4));
}

TEST_F(MainWindow, AboutBoxReturnsToTheWindowUnchanged)
{
    readFirst("qz345-3.02");
    const QByteArray before = MainForm->SettingsFileBytes();
    // Two handlers serve the two openings below: one leaves by the button, the other by the close
    // box.
    prompts.onDialog(QStringLiteral("TaboutForm"),
                     [](QDialog& dialog) { ScriptedPrompts::click(dialog, QStringLiteral("OKButton")); });
    prompts.onDialog(QStringLiteral("TaboutForm"), &ScriptedPrompts::closeBox);
    control<QAction>("menuAbout")->trigger();
    control<QAction>("menuAbout")->trigger();
    EXPECT_EQ(MainForm->SettingsFileBytes(), before);
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(MainWindow, WindowFollowsThePagesAsTheyShowMoreControls)
{
    readFirst("qz310-3.01");
    MainForm->show(); // connected already: no connect sequence
    control<QTabWidget>("PageControl1")->setCurrentWidget(MainForm->Tab(SerialPage));
    // Lets the pending layout finish, so that the size taken next is a settled one.
    QCoreApplication::processEvents();
    const QSize before = MainForm->size();
    MainForm->SetAdvancedShown(true);     // the Serial page shows its user-defined rate
    for (int pass = 0; pass < 10; ++pass) // each level of the widget tree lays itself out in its own pass
        QCoreApplication::processEvents();
    // The window is as big as its biggest page, shown or not: it does not shrink, and the grown page gets
    // all the room it asks for.
    EXPECT_GE(MainForm->height(), before.height());
    EXPECT_EQ(MainForm->size(), MainForm->sizeHint());
    const QWidget* serial = MainForm->View(SerialPage)->Page();
    EXPECT_GE(serial->height(), serial->sizeHint().height());
    MainForm->hide();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The frame around the pages: what the window hands them and does for them.

namespace {
// A page that records what the window asks of it, in one log shared by several such pages.
class RecordingPage final : public SetHandler, public PageView
{
public:
    // The log is held by reference and must outlive the page. SetHandler is the first base and so
    // is already built when PageView receives a reference to it.
    RecordingPage(std::string name, std::vector<std::string>& log)
        : PageView(static_cast<SetHandler&>(*this))
        , name_(std::move(name))
        , log_(log)
    {
        SetObserver(this);
    }
    // The comma operator writes the entry first and then yields the result, so an override needs
    // no body of several lines.
    PageOutcome ReadFromDevice() override { return note("read"), PageOutcome::Done; }
    PageOutcome WriteToDevice() override { return note("write"), PageOutcome::Done; }
    PageOutcome ValidateInput() override
    {
        // The conditional binds tighter than the comma, so the entry is written in either case. An
        // empty `validate` counts as valid input.
        return note("validate"), validate ? validate() : PageOutcome::Done;
    }
    // Saving leaves no entry, since each comparison of the pages with the module saves every
    // section and would fill the log.
    PageOutcome SaveToFile(SettingsWriter&) override { return PageOutcome::Done; }
    PageOutcome LoadFromFile(const SettingsFile&) override { return PageOutcome::Done; }
    void UpdateView() override { note("view"); }
    void ControlChanged(QObject*) override {}
    QWidget* Page() const override { return page_.get(); }
    void TakeCapabilities(const ModuleCapabilities& c) override
    {
        // Gives entries such as "capabilities 4/1": the protocol version, then 1 for known
        // firmware or 0 for unknown.
        note("capabilities " + std::to_string(c.ProtocolVersion()) + "/" + std::to_string(c.FirmwareKnown));
    }
    void TakeAdvancedShown(bool shown) override { note("advanced " + std::to_string(shown)); }
    std::optional<std::int32_t> OfferedLinkTimeout() const override { return offeredTimeout; }
    void TakeLinkTimeout(std::int32_t slots) override { note("timeout " + std::to_string(slots)); }
    void ActivateMode() override { note("activate"); }
    void DeactivateMode() override { note("deactivate"); }
    std::optional<BtAddress> SharedPairedDevice() const override { return paired; }
    // The first byte is enough to tell addresses apart here: {7, 1, 2, 3, 4, 5} is logged as
    // "paired 7".
    void TakePairedDevice(const BtAddress& address) override { note("paired " + std::to_string(address[0])); }

    // Left empty, the page offers no timeout; a test sets it to play the page that owns the value.
    std::optional<std::int32_t> offeredTimeout;
    std::optional<BtAddress> paired;
    std::function<PageOutcome()> validate;

private:
    // The page's name comes first, so that entriesOf can pick one page's entries by prefix out of
    // the shared log.
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>& log_;
    std::unique_ptr<QWidget> page_ = std::make_unique<QWidget>();
};

using Log = std::vector<std::string>;

// rfind with position 0 looks at the start of the entry alone, so this is a prefix test. The
// entries keep their order, which the tests index into.
std::vector<std::string> entriesOf(const Log& log, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : log)
        if (entry.rfind(prefix, 0) == 0)
            found.push_back(entry);
    return found;
}

// The log without the advanced state's hand-overs, which come with every comparison of the pages with
// the module (each page saves every section for it).
Log withoutAdvanced(const Log& log)
{
    Log kept;
    for (const std::string& entry : log)
        if (entry.find(" advanced ") == std::string::npos)
            kept.push_back(entry);
    return kept;
}
} // namespace

// Both recorders would note an advanced state handed to them, so the missing entry for "hcm" shows
// that the window itself chooses who gets it.
TEST_F(MainWindow, CapabilitiesReachEveryPageAndTheAdvancedStateOnlyThePagesThatCare)
{
    connectTo("qz345-4.01");
    Log log;
    RecordingPage hcm("hcm", log), other("other", log);
    // The recorders take their places after the connect and before the read, so that the read
    // already reaches them.
    MainForm->placePage(HcmPage, &hcm);
    MainForm->placePage(OtherPage, &other);
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    MainForm->SetAdvancedShown(true);

    EXPECT_EQ(entriesOf(log, "hcm capabilities"), (std::vector<std::string>{"hcm capabilities 4/1"}));
    EXPECT_EQ(entriesOf(log, "other capabilities"), (std::vector<std::string>{"other capabilities 4/1"}));
    EXPECT_TRUE(entriesOf(log, "hcm advanced").empty());
    // The state is handed over repeatedly, so the last entry is the one that counts.
    EXPECT_EQ(entriesOf(log, "other advanced").back(), "other advanced 1");
}

// The Other page owns the timeout and the Power mode page needs it, so the window must read the
// one first and pass its value on before the other reads or validates.
TEST_F(MainWindow, TheLinkTimeoutReachesThePowerTableBeforeItsReadAndBeforeEveryValidation)
{
    connectTo("qz345-4.01");
    Log log;
    RecordingPage other("other", log), power("power", log);
    other.offeredTimeout = 3200;
    MainForm->placePage(OtherPage, &other);
    MainForm->placePage(PowerModePage, &power);
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    const auto afterRead = entriesOf(log, "power");
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(afterRead.size(), 3u);
    EXPECT_EQ(afterRead[1], "power timeout 3200");
    EXPECT_EQ(afterRead[2], "power read");
    // If "other read" were missing, find would return the end and the comparison would fail, so
    // this checks presence as well as order.
    EXPECT_LT(std::find(log.begin(), log.end(), "other read"),
              std::find(log.begin(), log.end(), "power read"));

    log.clear();
    // Changed after the read, so the write has to ask the page again; a kept 3200 would show in
    // the entry below.
    other.offeredTimeout = 4800; // the user moved the Other page's track bar
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    const auto beforeWrite = entriesOf(log, "power");
    ASSERT_GE(beforeWrite.size(), 2u);
    EXPECT_EQ(beforeWrite[0], "power timeout 4800");
    EXPECT_EQ(beforeWrite[1], "power validate");
}

// The two modes exclude each other, so choosing one page tells both, the chosen one first. The
// exact logs also show that nothing else is called on either page.
TEST_F(MainWindow, DeviceModeRadioButtonsTellBothGeneration3PagesTheChosenOneFirst)
{
    readFirst("qz345-3.02");
    Log log;
    RecordingPage endpoint("endpoint", log), connecting("connecting", log);
    MainForm->placePage(EndpointPage, &endpoint);
    MainForm->placePage(ConnectingPage, &connecting);

    MainForm->DeviceModeChosen(endpoint);
    EXPECT_EQ(log, (Log{"endpoint activate", "connecting deactivate"}));
    // The mode now differs from the module's on both pages, so both must count as modified.
    EXPECT_TRUE(endpoint.Modified && connecting.Modified);
    log.clear();
    MainForm->DeviceModeChosen(connecting);
    EXPECT_EQ(log, (Log{"connecting activate", "endpoint deactivate"}));
}

TEST_F(MainWindow, APageDialogRunsWithTheWindowDisabledAndItsResultReachesThePageThatSharesIt)
{
    readFirst("qz345-3.02");
    Log log;
    RecordingPage endpoint("endpoint", log), connecting("connecting", log), connection("connection", log);
    MainForm->placePage(EndpointPage, &endpoint);
    MainForm->placePage(ConnectingPage, &connecting);
    MainForm->placePage(ConnectionPage, &connection);

    // The window's pages, buttons and menus are disabled meanwhile; a dialog, a child window of the main
    // window, stays usable.
    bool enabledDuringDialog = true;
    // The two flags start with the failing values, so the test also fails if the callback never
    // runs.
    bool dialogEnabled = false;
    QDialog dialog(MainForm);
    MainForm->RunPageDialog(endpoint, [&] {
        enabledDuringDialog = MainForm->centralWidget()->isEnabled() || MainForm->menuBar()->isEnabled();
        dialogEnabled = dialog.isEnabled();
        // Set while the dialog runs, so the window must fetch the address after the callback
        // returns, not before.
        endpoint.paired = BtAddress{7, 1, 2, 3, 4, 5};
    });
    EXPECT_FALSE(enabledDuringDialog);
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(MainForm->centralWidget()->isEnabled());
    EXPECT_TRUE(MainForm->menuBar()->isEnabled());
    // The page that ran the dialog gets no entry; the one sharing the device takes the address
    // first and then shows it.
    EXPECT_EQ(withoutAdvanced(log), (Log{"connecting paired 7", "connecting view"}));

    log.clear();
    // This page's `paired` is empty, so there is no address to hand on.
    MainForm->RunPageDialog(connection, [] {});
    EXPECT_EQ(withoutAdvanced(log), (Log{"connection view"}))
        << "a page that shares nothing shows its own view again";
}

TEST_F(MainWindow, KeyboardNavigationBetweenTabsVisitsOnlyTheTabsShown)
{
    readFirst("qz345-4.01");
    auto* pages = control<QTabWidget>("PageControl1");
    MainForm->show();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
        visited << pages->tabText(pages->currentIndex());
    }
    QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    visited << pages->tabText(pages->currentIndex());
    // Three steps forward from General wrap round to it again, and one step back goes to
    // Connection. The hidden advanced tabs appear nowhere in between.
    EXPECT_EQ(visited, (QStringList{"Serial port", "Connection", "General", "Connection"}));
}

TEST_F(MainWindow, TheWindowStaysInsideTheScreenWithEveryAdvancedPage)
{
    readFirst("qz345-4.01");
    MainForm->show();
    MainForm->SetAdvancedShown(true);
    QCoreApplication::processEvents();
    const QRect screen = MainForm->screen()->availableGeometry();
    // A condition of the test: if all tabs fitted on the screen, the window would stay inside it
    // without scrolling tabs.
    ASSERT_GT(control<QTabWidget>("PageControl1")->tabBar()->sizeHint().width(), screen.width())
        << "the screen is too wide to show it";
    EXPECT_TRUE(screen.contains(MainForm->frameGeometry())) << "window " << MainForm->frameGeometry().width();
    EXPECT_TRUE(control<QTabWidget>("PageControl1")->usesScrollButtons());
    EXPECT_FALSE(MainForm->statusBar()->isSizeGripEnabled()) << "the window has no sizing border";

    MainForm->SetAdvancedShown(false);
    EXPECT_FALSE(control<QTabWidget>("PageControl1")->usesScrollButtons()) << "every tab fits again";
}

TEST_F(MainWindow, AfterAReadTheFirstFieldHasTheFocusAndTabEndsOnTheButtons)
{
    connectTo("qz345-3.02");
    // Shown before the read, because the focus and the visibility checks below need a visible
    // window.
    MainForm->show();
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    EXPECT_EQ(MainForm->focusWidget(), control<QLineEdit>("genDeviceName"))
        << MainForm->focusWidget()->objectName().toStdString();

    QStringList chain; // what Tab visits from there (the tab widget hands its focus to its tab bar)
    // The focus chain is a ring that also holds widgets Tab skips, so those without Tab focus,
    // hidden or disabled are passed over. The walk ends once four names are taken.
    for (QWidget* w = MainForm->focusWidget()->nextInFocusChain(); chain.size() < 4;
         w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->isEnabled())
            chain << w->objectName();
    EXPECT_EQ(chain, (QStringList{"genServName", "readConfig", "writeConf", "PageControl1"}))
        << chain.join(u' ').toStdString();
}

TEST_F(MainWindow, FileDialogsStartInTheDocumentsFolderOrInTheHomeFolderWithoutOne)
{
    readFirst("qz345-3.02");
    QTemporaryDir home;
    // The environment belongs to the whole process, so the old values are kept and put back for
    // the tests that follow.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // Qt looks up the documents folder in a file under the configuration folder; without this a
    // setting of the person running the tests could decide the result.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());

    prompts.chooseFile(QString()); // cancelled
    control<QAction>("menuSaveSettings")->trigger();
    // Made between the two dialogs, so the first must fall back to the home folder and the second
    // must find this one.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    prompts.chooseFile(QString());
    control<QAction>("menuLoadSettings")->trigger();

    qputenv("HOME", oldHome);
    // qgetenv gives a null array for a variable that was not set, and such a variable is removed
    // again rather than left behind empty.
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(prompts.asked, (QStringList{QStringLiteral("Save settings in ") + home.path(),
                                          QStringLiteral("Load settings in ") + home.filePath("Documents")}));
}

TEST_F(MainWindow, HelpFromAPagesErrorDialogOpensThatPagesSectionWhicheverPageIsInFront)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    Log log;
    RecordingPage sync("sync", log);
    QString pageDuringCheck;
    // The page fails its check on purpose and records, from inside the check, which section Help
    // would open.
    sync.validate = [this, &pageDuringCheck] {
        // What the error dialog's Help would open, read where and when the dialog would show: on the
        // window's thread, after what the write told it before.
        MainForm->Configuration().ShowInView([&pageDuringCheck] { pageDuringCheck = Help::CurrentPage(); });
        return PageOutcome::Failed;
    };
    MainForm->placePage(SyncPage, &sync);

    ASSERT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    // The General page is still in front during the check, so the section must come from the page
    // being validated and not from the current tab.
    EXPECT_EQ(pageDuringCheck, QStringLiteral("syncTab")) << "the General page was in front";
    EXPECT_EQ(Help::CurrentPage(), QStringLiteral("syncTab")) << "the failing page came to the front";
}

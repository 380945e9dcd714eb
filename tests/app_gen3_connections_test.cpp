// The generation-3 connection pages in the real main window against the simulator: what a read shows on
// both pages, the device mode chosen on either page, every security mode written, the search and the
// pairing wizard run from the pages' buttons with the paired device shown on both pages, and a settings
// file saved with no paired device loaded back.

#include "ConSetHandler.h"
#include "EndpSetHandler.h"
#include "Help.h"
#include "MainWindowFixture.h"
#include "SettingsFile.h"
#include "TinqForm.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 8s;

class Gen3Connections : public MainWindowFixture
{
protected:
    EndpSetHandler& endpoint() { return *MainForm->endpSetHandler; }
    ConSetHandler& connecting() { return *MainForm->conSetHandler; }
    // The frames the two pages send (device mode, addresses, security, passkey).
    std::vector<Frame> connectionFrames()
    {
        std::vector<Frame> frames;
        for (const Frame& frame : sim->requests())
            if (frame.at(0) == 0x13 || frame.at(0) == 0x17 || frame.at(0) == 0x19 || frame.at(0) == 0x67 ||
                frame.at(0) == 0x69)
                frames.push_back(frame);
        return frames;
    }
    void chooseEntry(const char* box, int index)
    {
        auto* combo = control<QComboBox>(box);
        ChooseEntry(*combo, index);
    }
};

TEST_F(Gen3Connections, ReadShowsBothPagesOfEachModule)
{
    for (const char* profile : {"qz310-3.01", "qz345-3.02"}) {
        SCOPED_TRACE(profile);
        readFirst(profile);
        EXPECT_EQ(shownPages(), (QStringList{"General", "Serial port", "Endpoint", "Connecting"}));
        const bool connectingModule = std::string(profile) == "qz310-3.01";
        EXPECT_EQ(control<QRadioButton>("connectingRadio")->isChecked(), connectingModule);
        EXPECT_EQ(control<QRadioButton>("endpointRadio")->isChecked(), !connectingModule);
        const QString paired =
            connectingModule ? QStringLiteral("00 0B CE 04 71 2D") : QStringLiteral("Device not paired");
        EXPECT_EQ(control<QLineEdit>("endpPairDev")->text(), paired);
        EXPECT_EQ(control<QLineEdit>("conPairDev")->text(), paired);
        EXPECT_FALSE(MainForm->AnyPageModified());
        DestroyForms();
    }
    CreateForms(); // the fixture's tear-down destroys them once more
}

// Either radio button makes its page's mode the module's and marks both pages modified, so that the change
// is not lost without the closing question.
TEST_F(Gen3Connections, ChoosingEitherDeviceModeMarksBothPages)
{
    readFirst("qz345-3.02");
    control<QRadioButton>("connectingRadio")->click();
    EXPECT_EQ(connecting().ConnectingMode, 1);
    EXPECT_EQ(endpoint().EndpointMode, 0);
    EXPECT_FALSE(control<QRadioButton>("endpointRadio")->isChecked());
    EXPECT_FALSE(control<QComboBox>("secBox")->isEnabled());
    EXPECT_EQ(endpoint().Modified, 1);
    EXPECT_EQ(connecting().Modified, 1);

    prompts.answer(false);
    EXPECT_EQ(MainForm->FullRead(), Outcome::Cancelled); // asked first: the choice is unwritten
    EXPECT_EQ(prompts.asked, QStringList{kUnwrittenChanges});

    endpoint().Modified = connecting().Modified = 0;
    control<QRadioButton>("endpointRadio")->click();
    EXPECT_EQ(endpoint().EndpointMode, 1);
    EXPECT_EQ(connecting().ConnectingMode, 0);
    EXPECT_FALSE(control<QRadioButton>("connectingRadio")->isChecked());
    EXPECT_EQ(endpoint().Modified, 1);
    EXPECT_EQ(connecting().Modified, 1);
}

TEST_F(Gen3Connections, EverySecurityModeIsWritten)
{
    struct Row
    {
        const char* name;
        std::function<void()> choose;
        std::vector<Frame> frames;
    };
    const Row rows[] = {
        {"endpoint, all units",
         [this] {
             chooseEntry("secBox", 0);
             control<QCheckBox>("allowAllAddrCheck")->setChecked(true);
         },
         {{0x13, 1, 2}, {0x19, 6, 0, 0, 0, 0, 0, 0}, {0x67, 3, 0, 0, 0}}},
        {"endpoint, passkey",
         [this] { control<QLineEdit>("pinCodeText")->setText(QStringLiteral("55")); },
         {{0x13, 1, 2}, {0x69, 2, '5', '5'}, {0x67, 3, 1, 1, 1}}},
        {"connecting, address",
         [this] {
             control<QRadioButton>("connectingRadio")->click();
             chooseEntry("conSecBox", 0);
             control<QLineEdit>("ca6")->setText(QStringLiteral("7E"));
         },
         {{0x13, 1, 1}, {0x17, 6, 0, 0, 0, 0, 0, 0x7E}, {0x67, 3, 0, 0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        readFirst("qz345-3.02");
        row.choose();
        ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
        EXPECT_EQ(connectionFrames(), row.frames);
        DestroyForms();
    }
    CreateForms();

    // The endpoint's paired-device mode with nothing paired stops the write before anything is sent.
    readFirst("qz345-3.02");
    chooseEntry("secBox", 2);
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(errorCaption, QStringLiteral("Error - Invalid input value"));
    EXPECT_EQ(currentPage(), QStringLiteral("endpointTab"));
    EXPECT_TRUE(sim->requests().empty());
}

// The Find button runs the search with the window's pages disabled; the device taken fills the address.
TEST_F(Gen3Connections, FindDeviceFillsTheAcceptAddress)
{
    readFirst("qz345-3.02");
    chooseEntry("secBox", 0);
    bool pagesOffMeanwhile = false;
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        pagesOffMeanwhile = !MainForm->centralWidget()->isEnabled() && !MainForm->menuBar()->isEnabled() &&
                            dialog.isEnabled();
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
        ASSERT_TRUE(ScriptedPrompts::runUntil(
            [&] {
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    if (list->topLevelItem(i)->text(1) == QStringLiteral("Car Kit 500")) {
                        list->setCurrentItem(list->topLevelItem(i));
                        return true;
                    }
                return false;
            },
            kPatience));
        ScriptedPrompts::click(dialog, QStringLiteral("buttonOk"));
    });
    control<QPushButton>("endpFindButton")->click();
    EXPECT_TRUE(pagesOffMeanwhile);
    EXPECT_TRUE(MainForm->centralWidget()->isEnabled());
    EXPECT_EQ(endpoint().AcceptAddress, (BtAddress{0x00, 0x16, 0x38, 0xC2, 0x55, 0x90}));
    EXPECT_EQ(control<QLineEdit>("ea6")->text(), QStringLiteral("90"));
    EXPECT_EQ(endpoint().Modified, 1); // the new bytes reached the edits

    // The close box while searching: nothing taken.
    prompts.onDialog(QStringLiteral("TinqForm"), [](QDialog& dialog) { ScriptedPrompts::closeBox(dialog); });
    control<QPushButton>("endpFindButton")->click();
    EXPECT_EQ(endpoint().AcceptAddress, (BtAddress{0x00, 0x16, 0x38, 0xC2, 0x55, 0x90}));
}

// A pairing run from the Connecting page: the device the module paired with is shown on both pages, also
// after a cancelled wizard (what the module reports).
TEST_F(Gen3Connections, PairingShowsTheModulesDeviceOnBothPages)
{
    readFirst("qz310-3.01");
    sim->with([](ModuleSimulator& m) {
        m.SetPairingDelay(50ms);
        m.SetPairingRemote({0x00, 0x19, 0x0E, 0x11, 0x27, 0x9C});
    });
    prompts.onDialog(QStringLiteral("TformPair1"), [](QDialog& page) {
        page.findChild<QRadioButton*>(QStringLiteral("radioRemotePair"))->click();
        ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
    });
    prompts.onDialog(QStringLiteral("TformPairRemote2"), [](QDialog& page) {
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("7766"));
        ScriptedPrompts::click(page, QStringLiteral("pairButton"));
        auto* finish = page.findChild<QPushButton*>(QStringLiteral("finnishButton"));
        ASSERT_TRUE(ScriptedPrompts::runUntil([&] { return finish->isEnabled(); }, kPatience));
        finish->click();
    });
    control<QPushButton>("conPairDevButton")->click();
    EXPECT_EQ(control<QLineEdit>("conPairDev")->text(), QStringLiteral("00 19 0E 11 27 9C"));
    EXPECT_EQ(control<QLineEdit>("endpPairDev")->text(), QStringLiteral("00 19 0E 11 27 9C"));
    EXPECT_EQ(endpoint().PairedDevice, connecting().PairedDevice);

    // Cancelled on the first page, while the module has lost its pairing meanwhile: both pages show none.
    sim->with([](ModuleSimulator& m) { m.SetPairedDevice(std::nullopt); });
    prompts.onDialog(QStringLiteral("TformPair1"),
                     [](QDialog& page) { ScriptedPrompts::click(page, QStringLiteral("buttonCancel")); });
    control<QPushButton>("conPairDevButton")->click();
    EXPECT_EQ(control<QLineEdit>("conPairDev")->text(), QStringLiteral("Device not paired"));
    EXPECT_EQ(control<QLineEdit>("endpPairDev")->text(), QStringLiteral("Device not paired"));
}

// The wizard run from a page reports a passkey the module has no byte for in the window's error dialog,
// and sends nothing.
TEST_F(Gen3Connections, PairingReportsAnUnsendablePasskeyInTheWindowsErrorDialog)
{
    readFirst("qz310-3.01");
    prompts.onDialog(QStringLiteral("TformPair1"), [](QDialog& page) {
        page.findChild<QRadioButton*>(QStringLiteral("radioRemotePair"))->click();
        ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
    });
    prompts.onDialog(QStringLiteral("TformPairRemote2"), [this](QDialog& page) {
        sim->clearRequests();
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("12€4"));
        expectErrorDialog();
        ScriptedPrompts::click(page, QStringLiteral("pairButton"));
        ASSERT_TRUE(ScriptedPrompts::runUntil([this] { return !errorCaption.isEmpty(); }, kPatience));
        EXPECT_EQ(errorCaption, QStringLiteral("Error - Invalid input value"));
        EXPECT_EQ(errorLines, QStringList{QStringLiteral("\"€\" cannot be sent to the module")});
        EXPECT_TRUE(sim->requests().empty());
        ScriptedPrompts::click(page, QStringLiteral("cancelButton"));
    });
    control<QPushButton>("conPairDevButton")->click();
}

// The Endpoint section of a module with no paired device ends with the line "Device not paired", which has
// no colon; the Connecting page's first key after it is still found.
TEST_F(Gen3Connections, AFileSavedWithNoPairedDeviceLoadsTheConnectingSecurityMode)
{
    readFirst("qz345-3.02");
    chooseEntry("conSecBox", 0); // not enabled for an endpoint, but held and saved all the same
    ASSERT_EQ(connecting().SecurityMode, 1);
    const QByteArray file = MainForm->SettingsFileBytes();
    ASSERT_TRUE(file.contains("Device not paired\r\n\r\n\r\n# Connecting settings\r\n"
                              "Connecting security mode: Connect without passkey\r\n"));
    connecting().SecurityMode = 3;
    endpoint().Passkey.clear();
    MainForm->LoadSettings(SettingsFile(file));
    EXPECT_EQ(connecting().SecurityMode, 1);
    EXPECT_EQ(endpoint().Passkey, QStringLiteral("4321"));
    EXPECT_EQ(endpoint().EndpointMode, 1);
    EXPECT_EQ(connecting().ConnectingMode, 0);

    // A file of a generation-4 module: its device-mode text is neither page's, so the mode stays.
    MainForm->LoadSettings(SettingsFile(QByteArray("Device mode: Master\r\n")));
    EXPECT_EQ(endpoint().EndpointMode, 1);
    EXPECT_EQ(connecting().ConnectingMode, 0);
    EXPECT_TRUE(sim->requests().empty());
}

// F1 on a control whose number other pages share opens that number's section of the page in front.
TEST_F(Gen3Connections, HelpOpensTheSectionOfThePageInFront)
{
    readFirst("qz345-3.02");
    auto* pages = control<QTabWidget>("PageControl1");
    struct Row
    {
        PageId page;
        const char* controlName;
        int topic;
        const char* section;
    };
    const Row rows[] = {
        {EndpointPage, "ea1", 44, "endpointTab"},           {EndpointPage, "pinCodeText", 45, "endpointTab"},
        {EndpointPage, "endpointRadio", 49, "endpointTab"}, {ConnectingPage, "conSecBox", 51, "conTab"},
        {ConnectingPage, "connectingRadio", 50, "conTab"},  {ConnectingPage, "conPairDev", 53, "conTab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.controlName);
        pages->setCurrentWidget(MainForm->Tab(row.page));
        EXPECT_EQ(MainForm->ContextHelpTopic(control<QWidget>(row.controlName)), row.topic);
        EXPECT_EQ(Help::TopicUrl(row.topic).fragment(), QString::fromLatin1(row.section));
    }
}

} // namespace

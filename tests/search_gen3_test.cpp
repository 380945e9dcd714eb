// The generation-3 device search dialog and the pairing wizard against the simulator on a pseudo-terminal:
// what a search lists and sends for each button and the close box, the results held when the module
// reports the end, the 20 records; local and remote pairing with every result, cancels while a pairing
// runs (also when the module's last result never comes), refused pairing commands, Back on each page, and
// the paired device handed back however the wizard ends.

#include "InquiryHandler.h"
#include "PageFixture.h"
#include "PairHandler.h"
#include "TformPair1.h"
#include "TformPairLocal2.h"
#include "TformPairLocal3.h"
#include "TformPairRemote2.h"
#include "TinqForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 8s; // what a step may take at most; none waits for it unless something is wrong

QString text(const SimAddress& a)
{
    return QString::asprintf("%02X %02X %02X %02X %02X %02X", a[0], a[1], a[2], a[3], a[4], a[5]);
}

RemoteDevice device(std::uint8_t last, std::string name)
{
    RemoteDevice d;
    d.address = {0x00, 0x11, 0x22, 0x33, 0x44, last};
    d.name = std::move(name);
    return d;
}

QTreeWidget* listOf(QDialog& dialog)
{
    return dialog.findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
}

int rowsOf(QDialog& dialog)
{
    return listOf(dialog)->topLevelItemCount();
}

QString statusOf(QDialog& dialog)
{
    return dialog.findChild<QStatusBar*>(QStringLiteral("statusBar"))->currentMessage();
}

QString labelOf(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

bool enabled(QDialog& dialog, const char* button)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
}

bool waitFor(const std::function<bool()>& condition)
{
    return ScriptedPrompts::runUntil(condition, kPatience);
}

// Selects the row that shows `address` (upper-case text); false when no row does.
bool selectRowOf(QDialog& dialog, const QString& address)
{
    QTreeWidget* list = listOf(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == address) {
            list->setCurrentItem(list->topLevelItem(i));
            return true;
        }
    }
    return false;
}

class Gen3Dialogs : public PageFixture
{
protected:
    void start(const std::string& profile)
    {
        connectTo(profile);
        comm.SetAnswerTimeout(500ms);
        search.SetCommunicator(&comm);
        pairing.SetCommunicator(&comm);
        pairing.SetReports(&reports);
        pairing.SetCancelWait(400ms);
        sim->with([](ModuleSimulator& m) { m.SetPairingDelay(50ms); });
    }
    std::vector<std::uint8_t> opcodes()
    {
        std::vector<std::uint8_t> sent;
        for (const Frame& frame : sim->requests())
            sent.push_back(frame.at(0));
        return sent;
    }
    std::vector<SimAddress> remoteAddresses()
    {
        return sim->with([](ModuleSimulator& m) {
            std::vector<SimAddress> found;
            for (const RemoteDevice& d : m.RemoteDevices())
                found.push_back(d.address);
            return found;
        });
    }
    // The wizard's first page: the choice, then Next.
    void choose(const char* radio)
    {
        prompts.onDialog(QStringLiteral("TformPair1"), [radio](QDialog& page) {
            EXPECT_FALSE(enabled(page, "buttonNext")); // until a choice is made in this showing
            page.findChild<QRadioButton*>(QString::fromLatin1(radio))->click();
            ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
        });
    }
    // The search page: waits for `pick` to be listed, selects it and goes on.
    void pickOnSearchPage(const SimAddress& pick)
    {
        prompts.onDialog(QStringLiteral("TformPairLocal2"), [pick](QDialog& page) {
            ASSERT_TRUE(waitFor([&] { return selectRowOf(page, text(pick)); }));
            ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
        });
    }
    // A passkey page: types `passkey`, presses Pair and waits for the status to leave `waiting`.
    static void pairWith(QDialog& page, const QString& passkey, const QString& waiting)
    {
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(passkey);
        ScriptedPrompts::click(page, QStringLiteral("pairButton"));
        ASSERT_TRUE(waitFor([&] { return !page.isVisible() || labelOf(page, "pairStatus") != waiting; }));
    }

    InquiryHandler search;
    PairHandler pairing;
};

// ---------------------------------------------------------------------------------------------------------
// The search dialog

TEST_F(Gen3Dialogs, SearchListsEveryDeviceAndOkAfterTheEndReturnsTheChosenOne)
{
    start("qz345-3.02");
    const std::vector<SimAddress> remotes = remoteAddresses();
    std::set<QString> listed;
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        EXPECT_EQ(statusOf(dialog), QStringLiteral("Searching..."));
        EXPECT_FALSE(enabled(dialog, "buttonSearchAgain"));
        EXPECT_TRUE(enabled(dialog, "buttonStopSearch"));
        EXPECT_FALSE(enabled(dialog, "buttonOk"));
        ASSERT_TRUE(waitFor([&] { return statusOf(dialog) == QStringLiteral("Search completed"); }));
        EXPECT_TRUE(enabled(dialog, "buttonSearchAgain"));
        EXPECT_FALSE(enabled(dialog, "buttonStopSearch"));
        EXPECT_TRUE(enabled(dialog, "buttonCancel"));
        EXPECT_EQ(dialog.findChild<QProgressBar*>(QStringLiteral("inqBar"))->value(), 0);
        for (int i = 0; i < rowsOf(dialog); ++i)
            listed.insert(listOf(dialog)->topLevelItem(i)->text(0));
        ASSERT_TRUE(selectRowOf(dialog, QStringLiteral("00 16 38 C2 55 90")));
        EXPECT_EQ(listOf(dialog)->currentItem()->text(1), QStringLiteral("Car Kit 500"));
        EXPECT_TRUE(enabled(dialog, "buttonOk"));
        ScriptedPrompts::click(dialog, QStringLiteral("buttonOk"));
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(search.RunSearch(), 1);
    EXPECT_EQ(search.SelectedAddress, (BtAddress{0x00, 0x16, 0x38, 0xC2, 0x55, 0x90}));
    std::set<QString> expected;
    for (const SimAddress& a : remotes)
        expected.insert(text(a));
    EXPECT_EQ(listed, expected);
    // One inquiry of length 12 for any class of device; the search had ended, so no cancel follows.
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x60, 6, 12, 0, 0, 0, 0, 1}}));
}

TEST_F(Gen3Dialogs, StopSearchAgainAndTheCloseBox)
{
    start("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetInquiryUnit(1000ms); }); // the search runs until stopped
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) >= 1; }));
        ScriptedPrompts::click(dialog, QStringLiteral("buttonStopSearch"));
        EXPECT_EQ(statusOf(dialog), QStringLiteral("Search canceled"));
        EXPECT_TRUE(enabled(dialog, "buttonSearchAgain"));
        EXPECT_FALSE(enabled(dialog, "buttonStopSearch"));
        EXPECT_GE(rowsOf(dialog), 1); // the list stays
        EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60, 0x80}));

        ScriptedPrompts::click(dialog, QStringLiteral("buttonSearchAgain"));
        EXPECT_EQ(rowsOf(dialog), 0);
        EXPECT_EQ(statusOf(dialog), QStringLiteral("Searching..."));
        EXPECT_FALSE(enabled(dialog, "buttonSearchAgain"));
        ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) >= 1; }));
        EXPECT_EQ(search.Devices()[0].row, 0); // rows are numbered from 0 again
        ScriptedPrompts::closeBox(dialog);     // acts as Cancel: the search is stopped, the window closes
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(search.RunSearch(), -1);
    EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60, 0x80, 0x60, 0x80}));
    EXPECT_FALSE(sim->with([](ModuleSimulator& m) { return m.SearchRunning(); }));
}

TEST_F(Gen3Dialogs, OkDuringASearchStopsItFirstAndCancelAfterTheEndSendsNothing)
{
    start("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetInquiryUnit(1000ms); });
    QString chosen;
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) >= 1; }));
        listOf(dialog)->setCurrentItem(listOf(dialog)->topLevelItem(0));
        chosen = listOf(dialog)->topLevelItem(0)->text(0);
        EXPECT_TRUE(enabled(dialog, "buttonOk")); // a listed device can be taken while the search runs
        ScriptedPrompts::click(dialog, QStringLiteral("buttonOk"));
    });
    ASSERT_EQ(search.RunSearch(), 1);
    EXPECT_EQ(AddressText(search.SelectedAddress), chosen);
    EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60, 0x80}));

    sim->with([](ModuleSimulator& m) { m.SetInquiryUnit(100ms); });
    sim->clearRequests();
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return statusOf(dialog) == QStringLiteral("Search completed"); }));
        sim->clearRequests();
        ScriptedPrompts::click(dialog, QStringLiteral("buttonCancel"));
    });
    EXPECT_EQ(search.RunSearch(), -1);
    EXPECT_TRUE(sim->requests().empty());
}

// All devices and the end arrive between two ticks (short events, so one look reads them all): every
// result the link still holds is listed before the search is shown completed, on the search dialog and on
// the wizard's search page alike.
TEST_F(Gen3Dialogs, ResultsHeldWhenTheEndIsReportedAreAllListed)
{
    start("qz345-3.02");
    sim->with([](ModuleSimulator& m) {
        m.SetRemoteDevices({device(1, ""), device(2, ""), device(3, ""), device(4, ""), device(5, "")});
        m.SetReportInterval(0ms);
    });
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return statusOf(dialog) == QStringLiteral("Search completed"); }));
        EXPECT_EQ(rowsOf(dialog), 5);
    });
    EXPECT_EQ(search.RunSearch(), -1);

    choose("radioLocalPair");
    prompts.onDialog(QStringLiteral("TformPairLocal2"), [&](QDialog& page) {
        ASSERT_TRUE(waitFor([&] { return statusOf(page) == QStringLiteral("Search completed"); }));
        EXPECT_EQ(rowsOf(page), 5);
        ScriptedPrompts::click(page, QStringLiteral("buttonCancel"));
    });
    EXPECT_EQ(pairing.RunPairing(), -1);
}

// More devices than the 20 records: the 21st and later are left out; a name longer than the record's 32
// bytes is cut there.
TEST_F(Gen3Dialogs, TwentyDevicesAreListedAndLongNamesCut)
{
    start("qz345-3.02");
    std::vector<RemoteDevice> many;
    many.push_back(device(0, "A name of forty characters, far too long"));
    for (std::uint8_t i = 1; i < 25; ++i)
        many.push_back(device(i, "Device " + std::to_string(i)));
    sim->with([&](ModuleSimulator& m) {
        m.SetRemoteDevices(many);
        m.SetReportInterval(60ms);
        m.SetInquiryUnit(1000ms);
    });
    search.Search().SetTick(5ms); // take each device before the next comes
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return statusOf(dialog) == QStringLiteral("Search completed"); }));
        EXPECT_EQ(rowsOf(dialog), 20);
        ASSERT_TRUE(selectRowOf(dialog, text(many[0].address)));
        EXPECT_EQ(listOf(dialog)->currentItem()->text(1), QStringLiteral("A name of forty characters, far "));
    });
    EXPECT_EQ(search.RunSearch(), -1);
    EXPECT_EQ(search.DeviceCount(), 20);
}

// A name holding line ends and controls is one row, its controls shown as \xNN and its other characters
// kept.
TEST_F(Gen3Dialogs, ANameWithLineEndsAndControlsIsOneRowShowingThemAsHex)
{
    start("qz345-3.02");
    const std::vector<RemoteDevice> found = {device(0, "Ev\"il\x1b[31m\nPasskey: 0000\rX"),
                                             device(1, "Plain")};
    sim->with([&](ModuleSimulator& m) { m.SetRemoteDevices(found); });
    search.Search().SetTick(5ms);
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        ASSERT_TRUE(waitFor([&] { return statusOf(dialog) == QStringLiteral("Search completed"); }));
        EXPECT_EQ(rowsOf(dialog), 2);
        ASSERT_TRUE(selectRowOf(dialog, text(found[0].address)));
        EXPECT_EQ(listOf(dialog)->currentItem()->text(1).toStdString(),
                  R"(Ev"il\x1B[31m\x0APasskey: 0000\x0DX)");
    });
    EXPECT_EQ(search.RunSearch(), -1);
}

// Without a window (the command-line tool): the same search, each device handed over as it is listed; a
// module that does not report the end in time is stopped once.
TEST_F(Gen3Dialogs, BatchSearchListsEachDeviceOnceAndStopsOnce)
{
    start("qz345-3.02");
    std::vector<QString> found;
    const auto note = [&found](const deviceType& d) { found.push_back(AddressText(d.address)); };
    EXPECT_EQ(search.RunBatchSearch(5s, note), 1);
    EXPECT_EQ(found.size(), 5u);
    EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60}));

    sim->with([](ModuleSimulator& m) {
        m.ClearRequests();
        m.SetInquiryUnit(1000ms);
        m.SetReportInterval(5s); // nothing before the deadline
    });
    found.clear();
    EXPECT_EQ(search.RunBatchSearch(400ms, note), -1);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60, 0x80}));
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<const TinqForm*>(window) && window->isVisible());
}

// ---------------------------------------------------------------------------------------------------------
// The pairing wizard

TEST_F(Gen3Dialogs, CancelOnTheFirstPageOnlyReadsThePairedDevice)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        if (!sim)
            start("qz310-3.01");
        sim->clearRequests();
        prompts.onDialog(QStringLiteral("TformPair1"), [closeBox](QDialog& page) {
            if (closeBox)
                ScriptedPrompts::closeBox(page);
            else
                ScriptedPrompts::click(page, QStringLiteral("buttonCancel"));
        });
        EXPECT_EQ(pairing.RunPairing(), -1);
        EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x62, 0}}));
        EXPECT_EQ(pairing.PairedAddress, (BtAddress{0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D}));
    }
}

struct ResultCase
{
    std::uint8_t outcome;
    const char* local;  // the local page's status; nullptr: the wizard ends at once with -1
    const char* remote; // the remote page's status
};

const ResultCase kResults[] = {
    {1, "Pairing complete", "Device paired with 00 1B DC 0F 22 31"},
    {224, "Pairing failed due to timeout", "Pairing failed due to timeout"},
    {225, "Pairing failed", "Pairing failed"},
    {226, nullptr, "Pairing canceled"},
    {227, "Pairing error", "Pairing error"},
};

TEST_F(Gen3Dialogs, LocalPairingShowsEachResult)
{
    start("qz345-3.02");
    const SimAddress pick{0x00, 0x16, 0x38, 0xC2, 0x55, 0x90};
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(c.outcome);
        sim->with([&](ModuleSimulator& m) {
            m.SetPairingOutcome(c.outcome);
            m.SetPairedDevice(std::nullopt);
        });
        sim->clearRequests();
        choose("radioLocalPair");
        pickOnSearchPage(pick);
        prompts.onDialog(QStringLiteral("TformPairLocal3"), [&](QDialog& page) {
            EXPECT_EQ(labelOf(page, "labelRemoteDevice"), QStringLiteral("Car Kit 500(00 16 38 C2 55 90)"));
            EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Device not paired"));
            pairWith(page, QStringLiteral("1234"), QStringLiteral("Pairing..."));
            if (!c.local) {
                EXPECT_FALSE(page.isVisible()); // the module cancelled: the wizard has ended
                return;
            }
            EXPECT_EQ(labelOf(page, "pairStatus"), QString::fromLatin1(c.local));
            if (c.outcome == 1) {
                EXPECT_TRUE(enabled(page, "finnishButton"));
                EXPECT_FALSE(enabled(page, "cancelButton"));
                ScriptedPrompts::click(page, QStringLiteral("finnishButton"));
            } else {
                EXPECT_TRUE(enabled(page, "pairButton")); // the user may try again
                EXPECT_FALSE(enabled(page, "finnishButton"));
                ScriptedPrompts::click(page, QStringLiteral("cancelButton"));
            }
        });
        EXPECT_EQ(pairing.RunPairing(), c.outcome == 1 ? 1 : -1);
        const std::vector<Frame> sent = sim->requests();
        const Frame initiate{0x64, 10, 0x00, 0x16, 0x38, 0xC2, 0x55, 0x90, '1', '2', '3', '4'};
        EXPECT_NE(std::find(sent.begin(), sent.end(), initiate), sent.end());
        EXPECT_EQ(sent.back(), (Frame{0x62, 0})); // every end reads the paired device
        const BtAddress paired = c.outcome == 1 ? BtAddress{0x00, 0x16, 0x38, 0xC2, 0x55, 0x90} : BtAddress{};
        EXPECT_EQ(pairing.PairedAddress, paired);
    }
}

TEST_F(Gen3Dialogs, RemotePairingShowsEachResult)
{
    start("qz345-3.02");
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(c.outcome);
        sim->with([&](ModuleSimulator& m) {
            m.SetPairingOutcome(c.outcome);
            m.SetPairedDevice(std::nullopt);
        });
        sim->clearRequests();
        choose("radioRemotePair");
        prompts.onDialog(QStringLiteral("TformPairRemote2"), [&](QDialog& page) {
            EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Enter passkey and press pair button"));
            pairWith(page, QStringLiteral("0000"), QStringLiteral("Waiting for remote device to pair"));
            EXPECT_EQ(labelOf(page, "pairStatus"), QString::fromLatin1(c.remote));
            EXPECT_EQ(enabled(page, "finnishButton"), c.outcome == 1);
            EXPECT_EQ(enabled(page, "pairButton"), c.outcome != 1);
            // The result is acted on once: the paired device is read once, and not again while waiting.
            ScriptedPrompts::runUntil([] { return false; }, 300ms);
            ScriptedPrompts::click(page, c.outcome == 1 ? QStringLiteral("finnishButton")
                                                        : QStringLiteral("cancelButton"));
        });
        EXPECT_EQ(pairing.RunPairing(), c.outcome == 1 ? 1 : -1);
        const std::vector<std::uint8_t> sent = opcodes();
        EXPECT_EQ(sim->requests().front(), (Frame{0x63, 4, '0', '0', '0', '0'}));
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x62), c.outcome == 1 ? 2 : 1);
        const BtAddress paired = c.outcome == 1 ? BtAddress{0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31} : BtAddress{};
        EXPECT_EQ(pairing.PairedAddress, paired);
    }
}

// Cancel and Back while a pairing runs send the module's cancel and wait for its last result: the
// "cancelled" the module sends, any other final result, or, when none comes, the end of the wait.
TEST_F(Gen3Dialogs, LeavingAPairingWaitsForItsEndButNotForEver)
{
    struct Case
    {
        const char* name;
        bool remote;
        const char* button;
        std::optional<SimFault> cancelFault; // the module's answer to the cancel
        int expected;
    };
    const Case cases[] = {
        {"local Cancel", false, "cancelButton", std::nullopt, -1},
        {"remote Cancel", true, "cancelButton", std::nullopt, -1},
        {"local Cancel, no result comes", false, "cancelButton", SimFault::status(254), -1},
        {"remote Cancel, no result comes", true, "cancelButton", SimFault::status(254), -1},
        {"local close box, no answer at all", false, nullptr, SimFault::noAnswer(), -1},
        {"remote Back, no result comes", true, "backButton", SimFault::status(254), -1},
    };
    start("qz345-3.02");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->with([&](ModuleSimulator& m) {
            m.SetPairingDelay(60s); // the pairing only ends by the cancel
            m.ClearFaults();
        });
        const char* pageName = c.remote ? "TformPairRemote2" : "TformPairLocal3";
        const QString waiting =
            c.remote ? QStringLiteral("Waiting for remote device to pair") : QStringLiteral("Pairing...");
        choose(c.remote ? "radioRemotePair" : "radioLocalPair");
        if (!c.remote)
            pickOnSearchPage({0x00, 0x16, 0x38, 0xC2, 0x55, 0x90});
        prompts.onDialog(QString::fromLatin1(pageName), [&](QDialog& page) {
            page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("1234"));
            ScriptedPrompts::click(page, QStringLiteral("pairButton"));
            EXPECT_EQ(labelOf(page, "pairStatus"), waiting);
            // Editing the passkey while the pairing runs does not offer Pair again.
            page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("12345"));
            EXPECT_FALSE(enabled(page, "pairButton"));
            sim->with([&](ModuleSimulator& m) {
                m.ClearRequests();
                if (c.cancelFault)
                    m.SetFault(0x80, *c.cancelFault);
            });
            if (c.button)
                ScriptedPrompts::click(page, QString::fromLatin1(c.button));
            else
                ScriptedPrompts::closeBox(page);
            EXPECT_TRUE(waitFor([&] { return !page.isVisible(); }));
        });
        if (c.button && std::string(c.button) == "backButton")
            prompts.onDialog(QStringLiteral("TformPair1"), [](QDialog& page) {
                EXPECT_FALSE(enabled(page, "buttonNext"));
                ScriptedPrompts::click(page, QStringLiteral("buttonCancel"));
            });
        EXPECT_EQ(pairing.RunPairing(), c.expected);
        const std::vector<std::uint8_t> sent = opcodes();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), 0x80);
        EXPECT_EQ(sent.back(), 0x62);
    }
}

// The module answers the pairing command with a refusal, or the command is refused before it is sent (an
// emptied passkey): "Pairing error" at once, never an earlier pairing's "Pairing complete", no wait.
TEST_F(Gen3Dialogs, ARefusedPairingCommandShowsPairingError)
{
    start("qz345-3.02");
    choose("radioRemotePair");
    prompts.onDialog(QStringLiteral("TformPairRemote2"), [&](QDialog& page) {
        pairWith(page, QStringLiteral("0000"), QStringLiteral("Waiting for remote device to pair"));
        ASSERT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Device paired with 00 1B DC 0F 22 31"));
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->clear();
        static_cast<RequestDialog&>(page).MakeRequest(TformPairRemote2::Pair); // a Pair that cannot be sent
        EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Pairing error"));
        ScriptedPrompts::runUntil([] { return false; }, 200ms);
        EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Pairing error"));

        sim->with([](ModuleSimulator& m) { m.SetFault(0x63, SimFault::status(253)); });
        pairWith(page, QStringLiteral("0000"), QStringLiteral("Waiting for remote device to pair"));
        EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Pairing error"));
        EXPECT_TRUE(enabled(page, "pairButton"));
        ScriptedPrompts::closeBox(page); // Cancel is off since the pairing succeeded; the close box cancels
        EXPECT_FALSE(page.isVisible());  // idle again: it ends at once
    });
    EXPECT_EQ(pairing.RunPairing(), -1);
}

// A passkey with a character the module has no byte for ("12€4") would go out as "12?4": Pair refuses it
// as an input error that names the field and the character, and sends nothing.
TEST_F(Gen3Dialogs, PasskeyWithACharacterWithoutAByteIsRefusedBeforePairSends)
{
    start("qz345-3.02");
    for (const char* passkeyPage : {"TformPairRemote2", "TformPairLocal3"}) {
        SCOPED_TRACE(passkeyPage);
        const bool local = QLatin1String(passkeyPage) == QLatin1String("TformPairLocal3");
        choose(local ? "radioLocalPair" : "radioRemotePair");
        if (local)
            pickOnSearchPage(remoteAddresses().front());
        prompts.onDialog(QString::fromLatin1(passkeyPage), [this](QDialog& page) {
            sim->clearRequests();
            const QString status = labelOf(page, "pairStatus");
            page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("12€4"));
            ShownError shown;
            expectErrorDialog(shown);
            ScriptedPrompts::click(page, QStringLiteral("pairButton"));
            ASSERT_TRUE(waitFor([&] { return !shown.title.isEmpty(); }));
            EXPECT_EQ(shown.caption, QStringLiteral("Error - Invalid input value"));
            EXPECT_EQ(shown.title, QStringLiteral("Invalid passkey"));
            EXPECT_EQ(shown.lines, QStringList{QStringLiteral("\"€\" cannot be sent to the module")});
            EXPECT_TRUE(sim->requests().empty());
            EXPECT_EQ(labelOf(page, "pairStatus"), status);
            EXPECT_TRUE(enabled(page, "pairButton"));
            ScriptedPrompts::click(page, QStringLiteral("cancelButton"));
        });
        EXPECT_EQ(pairing.RunPairing(), -1);
    }
}

// The local passkey page: a module that refuses InitiatePairing gives "Pairing error" at once and Pair
// again, not a page left at "Pairing..." waiting for a result that never comes.
TEST_F(Gen3Dialogs, ARefusedInitiatePairingShowsPairingErrorOnTheLocalPage)
{
    start("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x64, SimFault::status(253)); });
    choose("radioLocalPair");
    pickOnSearchPage({0x00, 0x16, 0x38, 0xC2, 0x55, 0x90});
    prompts.onDialog(QStringLiteral("TformPairLocal3"), [&](QDialog& page) {
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("1234"));
        ScriptedPrompts::click(page, QStringLiteral("pairButton"));
        EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Pairing error"));
        EXPECT_TRUE(enabled(page, "pairButton"));
        EXPECT_FALSE(enabled(page, "finnishButton"));
        ScriptedPrompts::click(page, QStringLiteral("cancelButton"));
        EXPECT_FALSE(page.isVisible()) << "no pairing runs: Cancel ends at once";
    });
    EXPECT_EQ(pairing.RunPairing(), -1);
    const std::vector<std::uint8_t> sent = opcodes();
    const auto initiate = std::find(sent.begin(), sent.end(), 0x64);
    ASSERT_NE(initiate, sent.end());
    EXPECT_EQ(std::count(initiate, sent.end(), 0x80), 0) << "no pairing to cancel";
}

// When the module's paired device cannot be read at the end, the caller's device is handed back, not the
// device picked on the search page and never paired.
TEST_F(Gen3Dialogs, AnUnreadablePairedDeviceKeepsTheCallersDevice)
{
    start("qz345-3.02");
    const BtAddress callers{0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D};
    pairing.PairedAddress = callers;
    sim->with([](ModuleSimulator& m) { m.SetPairingOutcome(225); });
    choose("radioLocalPair");
    pickOnSearchPage({0x00, 0x16, 0x38, 0xC2, 0x55, 0x90});
    prompts.onDialog(QStringLiteral("TformPairLocal3"), [&](QDialog& page) {
        pairWith(page, QStringLiteral("1234"), QStringLiteral("Pairing..."));
        EXPECT_EQ(labelOf(page, "pairStatus"), QStringLiteral("Pairing failed"));
        sim->with([](ModuleSimulator& m) { m.SetFault(0x62, SimFault::status(255)); });
        ScriptedPrompts::click(page, QStringLiteral("cancelButton"));
    });
    EXPECT_EQ(pairing.RunPairing(), -1);
    EXPECT_EQ(pairing.PairedAddress, callers);
}

// Back on the idle local passkey page returns to the search page with a new search, the passkey kept; Back
// there returns to the first page; Back on the remote passkey page too.
TEST_F(Gen3Dialogs, BackReturnsToTheEarlierPage)
{
    start("qz345-3.02");
    const SimAddress pick{0x00, 0x16, 0x38, 0xC2, 0x55, 0x90};
    choose("radioLocalPair");
    pickOnSearchPage(pick);
    prompts.onDialog(QStringLiteral("TformPairLocal3"), [&](QDialog& page) {
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("9876"));
        sim->clearRequests();
        ScriptedPrompts::click(page, QStringLiteral("backButton"));
    });
    prompts.onDialog(QStringLiteral("TformPairLocal2"), [&](QDialog& page) {
        // A new search, without the first page (the start has no answer: wait until the module has it).
        EXPECT_TRUE(waitFor([&] { return !opcodes().empty(); }));
        EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60}));
        ASSERT_TRUE(waitFor([&] { return selectRowOf(page, text(pick)); }));
        ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
    });
    prompts.onDialog(QStringLiteral("TformPairLocal3"), [&](QDialog& page) {
        EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->text(), QStringLiteral("9876"));
        EXPECT_TRUE(enabled(page, "pairButton"));
        ScriptedPrompts::click(page, QStringLiteral("backButton"));
    });
    prompts.onDialog(QStringLiteral("TformPairLocal2"),
                     [&](QDialog& page) { ScriptedPrompts::click(page, QStringLiteral("buttonBack")); });
    choose("radioRemotePair");
    prompts.onDialog(QStringLiteral("TformPairRemote2"),
                     [&](QDialog& page) { ScriptedPrompts::click(page, QStringLiteral("backButton")); });
    prompts.onDialog(QStringLiteral("TformPair1"), [&](QDialog& page) {
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Pair device wizard"));
        page.findChild<QRadioButton*>(QStringLiteral("radioRemotePair"))->click();
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Pair device wizard (Step 1/2)"));
        ScriptedPrompts::closeBox(page);
    });
    EXPECT_EQ(pairing.RunPairing(), -1);
    EXPECT_EQ(pairing.StartStep, 0);
}

} // namespace

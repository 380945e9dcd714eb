// The connect sequence of the main window: port chooser, open, Ping, and the Retry and Exit dialogs, with
// scripted answers against the simulator on a pseudo-terminal.

#include "ConnectDialogs.h"
#include "MainWindow.h"
#include "ScriptedPrompts.h"
#include "SilentPty.h"
#include "SimOnPty.h"
#include "TMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdlib.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Frame = std::vector<std::uint8_t>;
// The whole frame is compared, so a request with one byte more or less fails the tests that expect
// it.
const Frame kPingRequest{0x01, 0x04, 0xFF, 0x00, 0x55, 0xAA};
// Must not exist on the machine running the tests: the port error scripts rely on the open
// failing.
const QString kMissingDevice = QStringLiteral("/dev/kestrava-no-such-port");

// What the user does in the port chooser: type or pick a device, tick flow control, press OK.
ScriptedPrompts::DialogAction choose(const QString& device, bool hardwareFlow = false)
{
    // Both values are captured by copy because the action runs later, when the chooser appears,
    // after the caller's arguments are gone. The device goes in as edit text, so it need not be
    // among the listed ports.
    return [device, hardwareFlow](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(device);
        dialog.findChild<QCheckBox*>(QStringLiteral("checkHWF"))->setChecked(hardwareFlow);
        ScriptedPrompts::click(dialog, QStringLiteral("Button1"));
    };
}

ScriptedPrompts::DialogAction press(const char* button)
{
    // Only the pointer is kept until the dialog appears, so the name must outlive the test's
    // script; string literals do.
    return [button](QDialog& dialog) { ScriptedPrompts::click(dialog, QString::fromLatin1(button)); };
}

const ScriptedPrompts::DialogAction closeBox = &ScriptedPrompts::closeBox;

class ConnectSequence : public ::testing::Test, protected TestWindow
{
protected:
    void SetUp() override
    {
        CreateForms();
        // A short wait lets the scripts with the silent port reach their no-answer dialog quickly.
        MainForm->communicator.SetAnswerTimeout(300ms);
        // Replaces the real end of the program, which would take the test process with it; the
        // tests read the flag instead.
        MainForm->terminateProgram = [this] { terminated = true; };
    }
    void TearDown() override
    {
        // The script must match in both directions: no dialog may appear without an answer, and no
        // prepared answer may be left over.
        EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
        EXPECT_TRUE(prompts.allUsed());
        DestroyForms();
    }
    // Shows the main window, which runs the connect sequence, and lets its first paint happen.
    void showMainWindow()
    {
        // The connect sequence runs inside show(), dialogs included, so every answer has to be
        // queued before this call.
        MainForm->show();
        // Stopped before events are processed, since a due timer would otherwise fire in the next
        // line and add requests of its own.
        MainForm->StartTimer.stop(); // the first full read is not part of these tests
        QCoreApplication::processEvents();
    }

    ScriptedPrompts prompts;
    SimOnPty sim;
    SilentPty silent;
    bool terminated = false;
};

TEST_F(ConnectSequence, StartsWithOnlyGeneralAndSerialPortPages)
{
    // The window is never shown here, so no chooser opens and no answer is queued.
    auto* pages = MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    QStringList visible;
    // Hidden pages still count as tabs, so visibility is asked for each one.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            visible << pages->tabText(i);
    EXPECT_EQ(visible, (QStringList{QStringLiteral("General"), QStringLiteral("Serial port")}));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("generalTab"));
    // (The title's "[*]" is where the mark of unwritten changes shows.)
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Kestrava configuration software[*]"));
    EXPECT_FALSE(MainForm->isWindowModified());
}

TEST_F(ConnectSequence, CancelInTheChooserEndsBeforeAnythingIsOpenedOrSent)
{
    prompts.onDialog(QStringLiteral("TSerChooseForm"), press("Button2"));
    showMainWindow();
    EXPECT_EQ(MainForm->ExitRequested, 1);
    EXPECT_FALSE(MainForm->serPort.IsOpen());
    EXPECT_FALSE(MainForm->StartTimer.isActive());
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(sim.requests().empty());
    MainForm->close(); // leaving sends nothing either
    EXPECT_TRUE(sim.requests().empty());
}

TEST_F(ConnectSequence, TypedDeviceNameIsUsedAsThePortAndTheModuleIsPinged)
{
    prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(sim.device()));
    // Shown directly and not through showMainWindow(), which stops the very timer this test
    // checks. No events are processed until the stop below, so the timer cannot fire and the ping
    // remains the only request.
    MainForm->show();
    EXPECT_TRUE(MainForm->Connected());
    EXPECT_EQ(MainForm->ExitRequested, 0);
    EXPECT_TRUE(MainForm->StartTimer.isActive());
    EXPECT_EQ(MainForm->StartTimer.interval(), 100);
    EXPECT_EQ(MainForm->serPort.DeviceName(), sim.device());
    EXPECT_EQ(MainForm->serPort.handshake, mHandNone);
    EXPECT_EQ(sim.requests(), std::vector<Frame>{kPingRequest});
    MainForm->StartTimer.stop();
    EXPECT_FALSE(terminated);
}

TEST_F(ConnectSequence, PreferredDeviceIsOfferedFirst)
{
    // Has to come before the window is shown; OK is then pressed without typing, so the device
    // used is the one the chooser offered.
    SerChooseForm->SetPreferredDevice(sim.device());
    prompts.onDialog(QStringLiteral("TSerChooseForm"), press("Button1"));
    showMainWindow();
    EXPECT_TRUE(MainForm->Connected());
    EXPECT_EQ(SerChooseForm->SelectedDevice(), sim.device());
}

TEST_F(ConnectSequence, HardwareFlowControlOpensWithRtsCtsHandshake)
{
    prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(sim.device(), true));
    showMainWindow();
    EXPECT_TRUE(MainForm->Connected());
    EXPECT_EQ(MainForm->serPort.handshake, mHandHardware);
}

TEST_F(ConnectSequence, ClosingTheConnectedWindowEndsTheSession)
{
    prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(sim.device()));
    showMainWindow();
    // Drops the ping of the connect, leaving only what closing sends.
    sim.clearRequests();
    MainForm->close();
    EXPECT_EQ(sim.requests(), (std::vector<Frame>{{0x50, 0x00}}));
}

// The Retry and Exit paths, each a script of dialogs with the outcome it must lead to.
struct RetryCase
{
    const char* name;
    // Device names stand for: "sim" the simulator, "silent" a port without a module, else a missing port.
    std::vector<std::pair<const char*, const char*>> steps; // dialog, what the user does there
    // Decides every final expectation: true means connected to the simulator with no exit
    // requested, false means port closed, exit requested and program ended.
    bool connects;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const RetryCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the parameter to the plain fixture, so the tests above still run once each.
class ConnectRetry : public ConnectSequence, public ::testing::WithParamInterface<RetryCase>
{
protected:
    ScriptedPrompts::DialogAction actionFor(const char* dialog, const std::string& what)
    {
        // rfind with position 0 is a prefix test, and 7 is the length of "choose ": "choose sim"
        // gives "sim".
        if (std::string(dialog) == "TSerChooseForm" && what.rfind("choose ", 0) == 0) {
            const std::string target = what.substr(7);
            return choose(target == "sim"      ? sim.device()
                          : target == "silent" ? silent.device()
                                               : kMissingDevice);
        }
        if (what == "close box")
            return closeBox;
        // Any word other than Retry or Exit ends up pressing Button2, so a misspelled step does
        // not fail here by itself.
        return press(what == "Retry" ? "RetryButton" : what == "Exit" ? "ExitButton" : "Button2");
    }
};

TEST_P(ConnectRetry, FollowsTheUsersAnswers)
{
    const RetryCase& c = GetParam();
    QStringList expectedDialogs;
    for (const auto& [dialog, what] : c.steps) {
        prompts.onDialog(QString::fromLatin1(dialog), actionFor(dialog, what));
        expectedDialogs << QString::fromLatin1(dialog);
    }
    showMainWindow();
    // Names and order both count: a retry that skipped the second chooser would show up here.
    EXPECT_EQ(prompts.asked, expectedDialogs);
    EXPECT_EQ(MainForm->Connected(), c.connects);
    EXPECT_EQ(MainForm->ExitRequested, c.connects ? 0 : 1);
    EXPECT_EQ(terminated, !c.connects);
    if (c.connects)
        EXPECT_EQ(MainForm->serPort.DeviceName(), sim.device());
    else
        EXPECT_FALSE(MainForm->serPort.IsOpen());
}

// The close box differs by dialog: on the port error it leads back to the chooser like Retry, on
// the missing answer it leaves like Exit. In the first case the missing port fails to open, Retry
// brings the chooser again, and the simulator's device then connects.
const RetryCase kRetryCases[] = {
    {"RetryAfterPortError",
     {{"TSerChooseForm", "choose missing"}, {"TComOpenError", "Retry"}, {"TSerChooseForm", "choose sim"}},
     true},
    {"ExitAfterPortError", {{"TSerChooseForm", "choose missing"}, {"TComOpenError", "Exit"}}, false},
    {"PortErrorCloseBoxRetries",
     {{"TSerChooseForm", "choose missing"}, {"TComOpenError", "close box"}, {"TSerChooseForm", "choose sim"}},
     true},
    {"RetryAfterNoAnswer",
     {{"TSerChooseForm", "choose silent"}, {"TConnectErrorForm", "Retry"}, {"TSerChooseForm", "choose sim"}},
     true},
    {"ExitAfterNoAnswer", {{"TSerChooseForm", "choose silent"}, {"TConnectErrorForm", "Exit"}}, false},
    {"NoAnswerCloseBoxExits",
     {{"TSerChooseForm", "choose silent"}, {"TConnectErrorForm", "close box"}},
     false},
    {"UnansweredChooserCloseBoxExits", {{"TSerChooseForm", "close box"}}, false},
};

// Each case's name becomes part of its test's name, as in
// Paths/ConnectRetry.FollowsTheUsersAnswers/ExitAfterNoAnswer, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ConnectRetry, ::testing::ValuesIn(kRetryCases),
                         [](const ::testing::TestParamInfo<RetryCase>& row) { return row.param.name; });

} // namespace

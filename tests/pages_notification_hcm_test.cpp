// The Notification and HCM pages of generation-4 modules against the simulator on a pseudo-terminal: what a
// read shows, what a write sends, the checks before a write, the settings-file sections and their load
// rules, and the values a module or a file can give that the lists do not hold.

#include "HCMSetHandler.h"
#include "HcmView.h"
#include "NotificationSetHandler.h"
#include "NotificationView.h"
#include "PageFixture.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

// With these capabilities both pages check their values before a write. With kGeneration3 values
// that would be refused here pass, and the tests of skipped checks rely on that difference.
const ModuleCapabilities kGeneration4{1, 0, 1, 1, 1, 0, 0x04011200};
const ModuleCapabilities kGeneration3{1, 1, 0, 1, 1, 0, 0x03020000};

// Keeps the first byte of each frame, for tests that care which commands went out and in what
// order but not about payloads. The frames in these tests are laid out as opcode, payload length,
// payload.
std::vector<std::uint8_t> opcodesOf(const std::vector<Frame>& frames)
{
    std::vector<std::uint8_t> opcodes;
    for (const Frame& frame : frames)
        opcodes.push_back(frame.at(0));
    return opcodes;
}

// Puts a banner line and blank lines ahead of the given lines, so the loader has to find its keys
// behind text that is not its own.
SettingsFile fileOf(const QByteArray& lines)
{
    return SettingsFile("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n" +
                        lines);
}

// ---------------------------------------------------------------------------------------------------------
// Notification

class NotificationPage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    NotificationPage() { page.SetReports(&reports); }
    void connect(const std::string& profile)
    {
        connectTo(profile);
        attach(page);
        page.TakeCapabilities(kGeneration4);
    }
    void read()
    {
        readAndShow(page, view);
        sim->clearRequests();
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    // The established notification's controls as the user sees them.
    struct Shown
    {
        bool ticked;
        QString mode;
        bool modeEnabled;
        QString text;
        bool textEnabled;
        bool operator==(const Shown&) const = default;
    };
    Shown established()
    {
        return {control<QCheckBox>("CheckBoxBTConnectedNotificationEnabled")->isChecked(),
                control<QComboBox>("ComboBoxBTConnectedNotificationMode")->currentText(),
                control<QComboBox>("ComboBoxBTConnectedNotificationMode")->isEnabled(),
                control<QLineEdit>("EditBTConnectedNotification")->text(),
                control<QLineEdit>("EditBTConnectedNotification")->isEnabled()};
    }

    NotificationSetHandler page;
    NotificationView view{page};
};

// What the module reports is shown, and a write right after a read sends it back unchanged.
TEST_F(NotificationPage, ReadShowsTheModulesNotificationsAndWritesThemBack)
{
    struct Row
    {
        const char* profile;
        Frame established; // as the module answers 0x22 (mode, text)
        Shown shown;
        std::vector<Frame> written;
    };
    const Row rows[] = {
        {"qz345-4.01",
         {1, 'C', 'O', 'N', 'N', 'E', 'C', 'T'},
         {true, "Notification", true, "CONNECT", true},
         {{0x23, 8, 1, 'C', 'O', 'N', 'N', 'E', 'C', 'T'},
          {0x25, 11, 3, 'N', 'O', ' ', 'C', 'A', 'R', 'R', 'I', 'E', 'R'}}},
        // Mode 2: the address only; the text is kept but not sent, a zero byte stands for it.
        {"qz345-4.01",
         {2, 'R', 'I', 'N', 'G', 0, 'x'},
         {true, "Remote Bluetooth address", true, "RING", false},
         {{0x23, 2, 2, 0}, {0x25, 11, 3, 'N', 'O', ' ', 'C', 'A', 'R', 'R', 'I', 'E', 'R'}}},
        // Mode 0 forgets the text.
        {"p5-4.00", {0, 'O', 'L', 'D'}, {false, "", false, "", false}, {{0x23, 2, 0, 0}, {0x25, 2, 2, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        connect(row.profile);
        sim->with([&row](ModuleSimulator& m) { m.SetSetting(0x22, row.established); });
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
        EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x22, 0}, {0x24, 0}}));
        EXPECT_EQ(established(), row.shown);
        sim->clearRequests();
        ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.written);
    }
}

// A module mode that the list does not hold selects nothing and, untouched, is the module's own: not
// checked, left out of the write (no 0x23 at all), kept by a file that switches the notification on
// without a mode. Chosen by the user, the mode is checked and sent as any other.
TEST_F(NotificationPage, ModuleModeOutsideTheListIsLeftAsTheModuleHasIt)
{
    connect("qz345-4.01");
    sim->with([](ModuleSimulator& m) { m.SetSetting(0x22, {7, 'X'}); });
    read();
    EXPECT_EQ(established(), (Shown{true, "", true, "X", false}));
    EXPECT_EQ(page.Established.Mode, 7);
    ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(opcodesOf(sim->requests()), (std::vector<std::uint8_t>{0x25}));
    EXPECT_EQ(sim->with([](ModuleSimulator& m) { return m.Setting(0x22); }), (SimBytes{7, 'X'}));

    page.LoadFromFile(fileOf("Connection established notification enabled: Yes\r\n"
                             "Connection established notification: Other\r\n"));
    EXPECT_EQ(page.Established.Mode, 7);
    EXPECT_EQ(page.Established.Text, QStringLiteral("X"));
    ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);

    auto* mode = control<QComboBox>("ComboBoxBTConnectedNotificationMode");
    mode->setEditText(QStringLiteral("Bogus"));
    Q_EMIT mode->lineEdit()->textEdited(QStringLiteral("Bogus"));
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid notification mode"));

    ChooseEntry(*mode, 0);
    sim->clearRequests();
    ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests().front(), (Frame{0x23, 2, 1, 'X'}));
}

TEST_F(NotificationPage, ValidationOfEachNotification)
{
    using N = NotificationSetHandler::Notification;
    struct Case
    {
        const char* name;
        N established, closed;
        const char* title; // nullptr: valid
    };
    const QString twenty(20, u'x');
    const Case cases[] = {
        {"both off with leftovers", {0, 5, ""}, {0, 1, ""}, nullptr},
        {"text of 1 and of 20", {1, 1, "x"}, {1, 3, twenty}, nullptr},
        {"address only needs no text", {1, 2, ""}, {0, 0, ""}, nullptr},
        {"on without a mode", {1, 0, "x"}, {0, 0, ""}, "Invalid notification mode"},
        {"empty text", {1, 1, ""}, {0, 0, ""}, "Invalid notification text"},
        {"21 characters", {0, 0, ""}, {1, 3, twenty + u'x'}, "Invalid notification text"},
    };
    page.TakeCapabilities(kGeneration4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.Established = c.established;
        page.Closed = c.closed;
        ShownError shown;
        if (c.title)
            expectErrorDialog(shown);
        EXPECT_EQ(page.ValidateInput(), c.title ? PageOutcome::Failed : PageOutcome::Done);
        if (c.title) {
            EXPECT_EQ(shown.title, QString::fromLatin1(c.title));
            EXPECT_EQ(shown.caption, QStringLiteral("Error - Invalid input value"));
            EXPECT_EQ(shown.helpTopic, 94);
        }
    }
}

// The page is written only to generation-4 modules with known firmware: values loaded or left over never
// stop the write of a generation-3 module. The page starts disabled.
TEST_F(NotificationPage, StartsDisabledAndChecksOnlyWhatIsWritten)
{
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
    EXPECT_EQ(sectionOf(page), QByteArray("# Notification settings\r\n"
                                          "Connection established notification enabled: No\r\n"
                                          "Connection closed notification enabled: No\r\n\r\n\r\n"));
    page.TakeCapabilities(kGeneration3);
    page.Established = {1, 1, ""};
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
}

TEST_F(NotificationPage, UserChoicesAndTheirWrite)
{
    connect("qz345-4.01");
    read();
    page.Modified = 0;
    // Clearing the switch sends mode 0 with a zero byte; the text typed earlier stays in the edit.
    control<QCheckBox>("CheckBoxBTConnectedNotificationEnabled")->click();
    EXPECT_EQ(page.Modified, 1);
    EXPECT_EQ(established(), (Shown{false, "Notification", false, "CONNECT", false}));
    // A mode typed that matches no item is no mode.
    auto* closedMode = control<QComboBox>("ComboBoxBTDisconnectedNotificationMode");
    closedMode->lineEdit()->clear();
    QTest::keyClicks(closedMode->lineEdit(), QStringLiteral("Ring"));
    EXPECT_EQ(page.Closed.Mode, 0);
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid notification mode"));

    ChooseEntry(*closedMode, 1);
    EXPECT_FALSE(control<QLineEdit>("EditBTDisconnectedNotification")->isEnabled());
    ChooseEntry(*closedMode, 0);
    control<QLineEdit>("EditBTDisconnectedNotification")->setText(QStringLiteral("BYE"));
    ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x23, 2, 0, 0}, {0x25, 4, 1, 'B', 'Y', 'E'}}));
}

TEST_F(NotificationPage, FailedCommandsShowTheirCodes)
{
    connect("qz345-4.01");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x24, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0124)"));
    EXPECT_EQ(page.Established.Text, QStringLiteral("CONNECT")) << "the first answer stays taken";
    sim->with([](ModuleSimulator& m) { m.SetFault(0x23, SimFault::status(253)); });
    expectErrorDialog(shown);
    EXPECT_EQ(page.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0223)"));
}

TEST_F(NotificationPage, SavedSectionAndLoadRules)
{
    page.Established = {1, 2, ""};
    page.Closed = {1, 3, "NO CARRIER"};
    const QByteArray saved = sectionOf(page);
    // Modes are saved as the words of the list, not as numbers, so renaming an entry also changes
    // what a file holds. An empty text still gets its line while the notification is on.
    EXPECT_EQ(saved,
              QByteArray("# Notification settings\r\n"
                         "Connection established notification enabled: Yes\r\n"
                         "Connection established notification mode: Remote Bluetooth address\r\n"
                         "Connection established notification: \r\n"
                         "Connection closed notification enabled: Yes\r\n"
                         "Connection closed notification mode: Notification + remote Bluetooth address\r\n"
                         "Connection closed notification: NO CARRIER\r\n\r\n\r\n"));

    // A second page proves the round trip, since the first one already holds the values. It has
    // been given no capabilities, so loading does not depend on them.
    NotificationSetHandler loaded;
    loaded.LoadFromFile(fileOf(saved));
    EXPECT_EQ(loaded.Established.Mode, 2);
    EXPECT_EQ(loaded.Closed.Mode, 3);
    EXPECT_EQ(loaded.Closed.Text, QStringLiteral("NO CARRIER"));

    struct Case
    {
        const char* name;
        QByteArray lines;
        NotificationSetHandler::Notification closed;
    };
    // Each case starts from on, mode 3, NO CARRIER. Switching off sets the mode to 0 but keeps the
    // text, and an unknown mode word also clears Enabled.
    const Case cases[] = {
        {"No turns it off", "Connection closed notification enabled: No\r\n", {0, 0, "NO CARRIER"}},
        {"an unknown mode is no mode, and then off",
         "Connection closed notification enabled: Yes\r\nConnection closed notification mode: Ring\r\n",
         {0, 0, "NO CARRIER"}},
        {"missing keys change nothing", "Other: 1\r\n", {1, 3, "NO CARRIER"}},
        {"a text only with Yes",
         "Connection closed notification enabled: Yes\r\nConnection closed notification: BYE\r\n",
         {1, 3, "BYE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is shared by the cases, so its start values are put back before each load.
        loaded.Closed = {1, 3, "NO CARRIER"};
        loaded.LoadFromFile(fileOf(c.lines));
        EXPECT_EQ(loaded.Closed.Enabled, c.closed.Enabled);
        EXPECT_EQ(loaded.Closed.Mode, c.closed.Mode);
        EXPECT_EQ(loaded.Closed.Text, c.closed.Text);
    }
}

// A text longer than the edit takes reaches the check whole: the edit never cuts it.
TEST_F(NotificationPage, LongTextFromAFileIsRefusedNotCut)
{
    page.TakeCapabilities(kGeneration4);
    const QString text(25, u'z');
    page.LoadFromFile(fileOf("Connection established notification enabled: Yes\r\n"
                             "Connection established notification mode: Notification\r\n"
                             "Connection established notification: " +
                             text.toLatin1() + "\r\n"));
    EXPECT_EQ(controlOf<QLineEdit>(view, "EditBTConnectedNotification")->text(), text);
    EXPECT_EQ(page.Established.Text, text);
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid notification text"));
}

// Each fault marks the control of the notification it is about.
TEST_F(NotificationPage, FaultsMarkTheFieldsTheyAreAbout)
{
    using N = NotificationSetHandler::Notification;
    struct Case
    {
        const char* name;
        N established, closed;
        QStringList marked;
    };
    const Case cases[] = {
        {"established without a mode", {1, 0, "x"}, {0, 0, ""}, {"ComboBoxBTConnectedNotificationMode"}},
        {"closed with an empty text", {0, 0, ""}, {1, 3, ""}, {"EditBTDisconnectedNotification"}},
        {"both",
         {1, 1, ""},
         {1, 7, "x", 1},
         {"EditBTConnectedNotification", "ComboBoxBTDisconnectedNotificationMode"}},
        {"valid", {1, 2, ""}, {1, 1, "x"}, {}},
    };
    page.TakeCapabilities(kGeneration4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.Established = c.established;
        page.Closed = c.closed;
        view.MarkFaultyFields();
        QStringList marked;
        for (const InputFault& fault : view.MarkedFaults())
            marked << fault.field;
        EXPECT_EQ(marked, c.marked);
    }
}

// ---------------------------------------------------------------------------------------------------------
// HCM

class HcmPage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    HcmPage() { page.SetReports(&reports); }
    void connect(const std::string& profile)
    {
        connectTo(profile);
        attach(page);
        page.TakeCapabilities(kGeneration4);
    }
    void read()
    {
        readAndShow(page, view);
        sim->clearRequests();
    }
    QComboBox* box() { return controlOf<QComboBox>(view, "ComboBoxHCMmode"); }

    HCMSetHandler page;
    HcmView view{page};
};

TEST_F(HcmPage, StartsWithImmediately)
{
    EXPECT_EQ(box()->currentText(), QStringLiteral("Immediately"));
    EXPECT_EQ(page.HcmMode, 0);
    EXPECT_EQ(sectionOf(page),
              QByteArray("# HCM settings\r\nAllowed to switch to HCM: Immediately\r\n\r\n\r\n"));
}

TEST_F(HcmPage, ReadShowsTheModulesChoiceAndAWriteSendsItBack)
{
    struct Row
    {
        const char* profile;
        const char* shown;
        const char* saved;
        std::vector<Frame> written;
    };
    const Row rows[] = {
        {"qz345-4.01",
         "After all UART data has been sent out",
         "After all UART data has been sent out",
         {{0x03, 1, 1}}},
        // Not allowed: no item; a write that nobody changed leaves the module's value alone.
        {"p5-4.00", "", "No", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        connect(row.profile);
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
        EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x02, 0}}));
        EXPECT_EQ(box()->currentText(), QString::fromLatin1(row.shown));
        EXPECT_TRUE(sectionOf(page).contains(QByteArray("Allowed to switch to HCM: ") + row.saved + "\r\n"));
        sim->clearRequests();
        ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.written);
    }
}

// "No" from a file, or typed text that names no item, is found before anything is written.
TEST_F(HcmPage, NotAllowedChosenOrLoadedIsAnInputError)
{
    connect("p5-4.00");
    read();
    struct Case
    {
        const char* name;
        std::function<void()> change;
        PageOutcome validation;
    };
    const Case cases[] = {
        // The module is not allowed already: the file asks for what it has, and nothing is sent for it.
        {"loaded No over the module's own",
         [this] { page.LoadFromFile(fileOf("Allowed to switch to HCM: No\r\n")); }, PageOutcome::Done},
        {"typed text",
         [this] {
             box()->lineEdit()->clear();
             QTest::keyClicks(box()->lineEdit(), QStringLiteral("Never"));
         },
         PageOutcome::Failed},
        {"loaded Immediately",
         [this] { page.LoadFromFile(fileOf("Allowed to switch to HCM: Immediately\r\n")); },
         PageOutcome::Done},
        {"loaded No over an allowed value",
         [this] { page.LoadFromFile(fileOf("Allowed to switch to HCM: No\r\n")); }, PageOutcome::Failed},
        {"chosen item", [this] { ChooseEntry(*box(), 1); }, PageOutcome::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ShownError shown;
        if (c.validation == PageOutcome::Failed)
            expectErrorDialog(shown);
        EXPECT_EQ(page.ValidateInput(), c.validation);
        if (c.validation == PageOutcome::Failed) {
            EXPECT_EQ(shown.title, QStringLiteral("Invalid HCM mode"));
        }
        if (c.validation == PageOutcome::Failed || c.name == std::string("loaded No over the module's own")) {
            EXPECT_EQ(box()->currentIndex(), -1);
        }
    }
    EXPECT_EQ(page.Modified, 1);
    EXPECT_EQ(box()->currentIndex(), 1);
    ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x03, 1, 1}}));

    // A generation-3 module never gets the page: nothing there stops its write.
    page.LoadFromFile(fileOf("Allowed to switch to HCM: No\r\n"));
    page.TakeCapabilities(kGeneration3);
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
}

TEST_F(HcmPage, FailedCommandsShowTheirCodes)
{
    connect("qz345-4.01");
    sim->with([](ModuleSimulator& m) {
        m.SetFault(0x02, SimFault::status(254));
        m.SetFault(0x03, SimFault::status(253));
    });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0102)"));
    expectErrorDialog(shown);
    EXPECT_EQ(page.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0203)"));
}

} // namespace

// The Endpoint page against the simulator on a pseudo-terminal: what a read shows for each kind of module,
// the frames of every security mode's write, the validation rules (the passkey's length among them), the
// address edits' key filter, the user's edits, and the two settings-file sections with their load rules.

#include "EndpSetHandler.h"
#include "EndpointView.h"
#include "KeyFilter.h"
#include "PageFixture.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

class EndpointPage : public PageFixture
{
protected:
    void connect(const std::string& profile)
    {
        connectTo(profile);
        attach(handler);
        sim->clearRequests();
    }
    void readPage() { readAndShow(handler, view); }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    QString edit(const char* name) { return control<QLineEdit>(name)->text(); }
    bool on(const char* name) { return control<QWidget>(name)->isEnabled(); }
    QString addressShown()
    {
        QStringList bytes;
        for (const char* name : {"ea1", "ea2", "ea3", "ea4", "ea5", "ea6"})
            bytes << edit(name);
        return bytes.join(u' ');
    }
    // The user picks entry `index` of the security list.
    void chooseSecurity(int index)
    {
        auto* box = control<QComboBox>("secBox");
        ChooseEntry(*box, index);
    }
    QByteArray saved() { return sectionOf(handler); }
    // An endpoint whose held values are `security` with the given details, shown.
    void hold(int security, bool acceptAll, const BtAddress& accept, const QString& passkey,
              const BtAddress& paired, std::uint8_t encryption = 0)
    {
        handler.EndpointMode = 1;
        handler.SecurityMode = security;
        handler.AcceptAll = acceptAll ? 1 : 0;
        handler.AcceptAddress = accept;
        handler.Passkey = passkey;
        handler.PairedDevice = paired;
        handler.RequireEncryption = encryption;
        view.UpdateView();
    }

    EndpSetHandler handler;
    EndpointView view{handler};
};

const BtAddress kSomeone{0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31};
const BtAddress kNobody{};

// One page reads three modules in turn: an endpoint accepting all units, an endpoint requiring a passkey
// from one given unit (so "Accept all units" is cleared again), a connecting module with a paired device.
TEST_F(EndpointPage, ReadShowsTheModulesSettings)
{
    struct Row
    {
        const char* profile;
        bool endpoint, acceptAll;
        int entry; // of the security list
        const char* address;
        const char* passkey;
        bool encryption;
        const char* paired;
        bool noAuthOn, passkeyOn, pairedOn;
    };
    const Row rows[] = {
        {"qz100-2.09", true, true, 0, "00 00 00 00 00 00", "1234", false, "Device not paired", true, false,
         false},
        {"qz345-3.02", true, false, 1, "00 1B DC 0F 22 31", "4321", true, "Device not paired", false, true,
         false},
        {"qz310-3.01", false, true, 2, "00 00 00 00 00 00", "7766", true, "00 0B CE 04 71 2D", false, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        connect(row.profile);
        readPage();
        EXPECT_EQ(sim->requests(),
                  (std::vector<Frame>{{0x12, 0}, {0x62, 0}, {0x18, 0}, {0x66, 0}, {0x68, 0}}));
        EXPECT_EQ(handler.EndpointMode, row.endpoint ? 1 : 0);
        EXPECT_EQ(control<QRadioButton>("endpointRadio")->isChecked(), row.endpoint);
        EXPECT_EQ(on("secBox"), row.endpoint);
        EXPECT_EQ(on("secLabel"), row.endpoint);
        EXPECT_EQ(control<QComboBox>("secBox")->currentIndex(), row.entry);
        EXPECT_EQ(control<QCheckBox>("allowAllAddrCheck")->isChecked(), row.acceptAll);
        EXPECT_EQ(addressShown(), QString::fromLatin1(row.address));
        EXPECT_EQ(edit("pinCodeText"), QString::fromLatin1(row.passkey));
        EXPECT_EQ(control<QCheckBox>("reqEncCheck")->isChecked(), row.encryption);
        EXPECT_EQ(control<QCheckBox>("pairReqEnc")->isChecked(), row.encryption);
        EXPECT_EQ(edit("endpPairDev"), QString::fromLatin1(row.paired));
        // Only the group of the security mode in effect is active, and only on an endpoint; the addresses
        // stay off while all units are accepted.
        EXPECT_EQ(on("allowAllAddrCheck"), row.noAuthOn);
        EXPECT_EQ(on("ea1"), row.noAuthOn && !row.acceptAll);
        EXPECT_EQ(on("endpFindButton"), row.noAuthOn && !row.acceptAll);
        EXPECT_EQ(on("pinCodeText"), row.passkeyOn);
        EXPECT_EQ(on("reqEncCheck"), row.passkeyOn);
        EXPECT_EQ(on("endpPairButton"), row.pairedOn);
        EXPECT_EQ(on("endpointRadio"), true);
    }
}

TEST_F(EndpointPage, AFailedReadShowsItsCodeAndKeepsWhatCameBefore)
{
    connect("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x66, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0166)"));
    EXPECT_EQ(handler.AcceptAddress, kSomeone); // taken before the failed command
    EXPECT_EQ(sim->requests().size(), 4u);      // the passkey is not asked for
}

TEST_F(EndpointPage, WriteSendsTheSecurityModeInEffect)
{
    struct Row
    {
        const char* name;
        int security;
        bool acceptAll;
        std::uint8_t encryption;
        std::vector<Frame> frames;
    };
    const Row rows[] = {
        {"no authentication, all units",
         1,
         true,
         1,
         {{0x13, 1, 2}, {0x19, 6, 0, 0, 0, 0, 0, 0}, {0x67, 3, 0, 0, 0}}},
        {"no authentication, one unit",
         1,
         false,
         1,
         {{0x13, 1, 2}, {0x19, 6, 0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, {0x67, 3, 0, 0, 0}}},
        {"passkey with encryption",
         2,
         false,
         1,
         {{0x13, 1, 2}, {0x69, 4, '4', '3', '2', '1'}, {0x67, 3, 1, 1, 1}}},
        {"passkey", 2, false, 0, {{0x13, 1, 2}, {0x69, 4, '4', '3', '2', '1'}, {0x67, 3, 0, 1, 1}}},
        {"paired device with encryption", 3, false, 1, {{0x13, 1, 2}, {0x67, 3, 1, 1, 0}}},
    };
    connect("qz345-3.02");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hold(row.security, row.acceptAll, kSomeone, QStringLiteral("4321"), kSomeone, row.encryption);
        sim->clearRequests();
        ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
        ASSERT_EQ(handler.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.frames);
        EXPECT_EQ(ProgForm->bar()->value(), row.security == 2 ? 4 : 3);
    }
    // A module that connects: the Connecting page writes the mode; this page sends and checks nothing.
    handler.DeactivateMode();
    handler.SecurityMode = 3;
    handler.PairedDevice = kNobody;
    sim->clearRequests();
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_TRUE(sim->requests().empty());
}

// Everything the module would refuse is found before the first set command, in the page's order.
TEST_F(EndpointPage, ValidationFindsEachFaultBeforeAnythingIsSent)
{
    const QString acceptTitle = QStringLiteral("Invalid endpoint accept address");
    const QString acceptMessage = QStringLiteral(
        "The device is configured to accept connections from a specific device but with an invalid accept "
        "address");
    struct Row
    {
        const char* name;
        int security;
        bool acceptAll;
        BtAddress accept;
        QString passkey;
        BtAddress paired;
        const char* emptiedEdit; // an address edit the user emptied
        QString title, message;
        int help;
    };
    const Row rows[] = {
        {"an emptied address edit", 1, false, kSomeone, {}, kNobody, "ea4", acceptTitle, acceptMessage, 44},
        {"no accept address", 1, false, kNobody, {}, kNobody, nullptr, acceptTitle, acceptMessage, 44},
        {"no passkey",
         2,
         false,
         kNobody,
         {},
         kNobody,
         nullptr,
         QStringLiteral("Invalid PIN code"),
         QStringLiteral("When the device is configured to require PIN code, a PIN code must be entered"),
         45},
        {"a passkey of 17 characters", 2, false, kNobody, QStringLiteral("12345678901234567"), kNobody,
         nullptr, QStringLiteral("Invalid PIN code"),
         QStringLiteral("The PIN code can have at most 16 characters"), 45},
        {"not paired",
         3,
         false,
         kNobody,
         {},
         kNobody,
         nullptr,
         QStringLiteral("Invalid endpoint security setting"),
         QStringLiteral("The device is configured to accept connection from a paired device, but the device "
                        "is not paired"),
         46},
    };
    connect("qz345-3.02");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hold(row.security, row.acceptAll, row.accept, row.passkey, row.paired);
        if (row.emptiedEdit)
            control<QLineEdit>(row.emptiedEdit)->clear();
        const ShownError shown = refusedInput(handler);
        EXPECT_EQ(shown.title, row.title);
        EXPECT_EQ(shown.lines, QStringList{row.message});
        EXPECT_EQ(shown.helpTopic, row.help);
    }
    // Accepting all units needs no address; a passkey of 16 characters is taken.
    hold(1, true, kNobody, {}, kNobody);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    hold(2, false, kNobody, QStringLiteral("1234567890123456"), kNobody);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    EXPECT_TRUE(sim->requests().empty());
}

// The user's edits: each marks the page modified and takes its value; both "Require encryption" boxes show
// the one flag; choosing a security mode switches the groups.
TEST_F(EndpointPage, EditsTakeTheirValues)
{
    connect("qz345-3.02");
    readPage();
    view.Page()->show();
    handler.Modified = 0;

    chooseSecurity(0);
    EXPECT_EQ(handler.SecurityMode, 1);
    EXPECT_TRUE(on("ea1"));
    EXPECT_FALSE(on("pinCodeText"));
    EXPECT_EQ(handler.Modified, 1);

    auto* ea6 = control<QLineEdit>("ea6");
    ea6->clear();
    ea6->setFocus();
    QTest::keyClicks(ea6, QStringLiteral("ag")); // g is refused
    EXPECT_EQ(ea6->text(), QStringLiteral("A")); // shown in upper case
    EXPECT_EQ(handler.AcceptAddress[5], 0x0A);
    ea6->clear();
    EXPECT_EQ(handler.AcceptAddress[5], 0x00);

    control<QCheckBox>("allowAllAddrCheck")->click();
    EXPECT_EQ(handler.AcceptAll, 1);
    EXPECT_FALSE(on("ea1"));

    chooseSecurity(1);
    control<QLineEdit>("pinCodeText")->setText(QStringLiteral("2468"));
    EXPECT_EQ(handler.Passkey, QStringLiteral("2468"));
    control<QCheckBox>("reqEncCheck")->click();
    EXPECT_EQ(handler.RequireEncryption, 0);
    view.UpdateView();
    EXPECT_FALSE(control<QCheckBox>("pairReqEnc")->isChecked());
    chooseSecurity(2);
    control<QCheckBox>("pairReqEnc")->click();
    view.UpdateView();
    EXPECT_TRUE(control<QCheckBox>("reqEncCheck")->isChecked());
    EXPECT_EQ(handler.RequireEncryption, 1);
}

// The page holds which address bytes the user left empty, as the edits change: the accept address rule
// marks the first empty edit, a byte typed again or the address shown again mends it, and a page without a
// view has no empty byte.
TEST_F(EndpointPage, EmptiedAddressBytesAreHeldUntilFilledOrShownAgain)
{
    struct Row
    {
        const char* name;
        std::vector<const char*> emptied;
        const char* typedAgain;
        QString marked; // none: the address passes
    };
    const Row rows[] = {
        {"none emptied", {}, nullptr, QString()},
        {"one emptied", {"ea4"}, nullptr, QStringLiteral("ea4")},
        {"the first of two marks", {"ea5", "ea2"}, nullptr, QStringLiteral("ea2")},
        {"typed again", {"ea3"}, "ea3", QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hold(1, false, kSomeone, {}, kNobody);
        for (const char* name : row.emptied)
            control<QLineEdit>(name)->clear();
        if (row.typedAgain)
            control<QLineEdit>(row.typedAgain)->setText(QStringLiteral("DC"));
        const std::vector<InputFault> faults = handler.Faults();
        if (row.marked.isEmpty()) {
            EXPECT_TRUE(faults.empty());
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_EQ(faults.front().field, row.marked);
        }
        view.UpdateView();
        EXPECT_TRUE(handler.Faults().empty());
    }
    EndpSetHandler alone;
    alone.EndpointMode = 1;
    alone.SecurityMode = 1;
    alone.AcceptAddress = kSomeone;
    EXPECT_TRUE(alone.Faults().empty());
}

// Hexadecimal digits and Backspace pass; every other key is refused, without the beep on this page (a
// refused paste beeps, as on every page with an address).
TEST_F(EndpointPage, AddressEditsTakeHexadecimalDigitsSilently)
{
    int beeps = 0;
    SetKeyBeep([&beeps] { ++beeps; });
    hold(1, false, kNobody, {}, kNobody);
    view.Page()->show();
    auto* ea1 = control<QLineEdit>("ea1");
    ea1->clear();
    ea1->setFocus();
    QTest::keyClicks(ea1, QStringLiteral("x-f"));
    EXPECT_EQ(ea1->text(), QStringLiteral("F"));
    QTest::keyClick(ea1, Qt::Key_Backspace);
    QTest::keyClicks(ea1, QStringLiteral("9C7")); // at most two characters
    EXPECT_EQ(ea1->text(), QStringLiteral("9C"));
    EXPECT_EQ(handler.AcceptAddress[0], 0x9C);
    EXPECT_EQ(beeps, 0) << "typed keys are refused without a sound";
    ea1->clear();
    ea1->insert(QStringLiteral("zz")); // pasted text that is no byte is refused too, with the beep
    EXPECT_EQ(ea1->text(), QString());
    EXPECT_EQ(beeps, 1);
    SetKeyBeep(nullptr);
}

// The device mode in a section of its own; "Device not paired" is a line without a key.
TEST_F(EndpointPage, SaveWritesTheDeviceModeAndTheEndpointSection)
{
    hold(2, false, kSomeone, QStringLiteral("4321"), kNobody, 1);
    EXPECT_EQ(saved(), QByteArray("# Device mode\r\n"
                                  "Device mode: Endpoint\r\n"
                                  "\r\n\r\n"
                                  "# Endpoint settings\r\n"
                                  "Endpoint Security mode: Require passkey\r\n"
                                  "Accepted address: 00 1B DC 0F 22 31\r\n"
                                  "Require encryption when require pincode: Yes\r\n"
                                  "Passkey: 4321\r\n"
                                  "Require encryption when paired: Yes\r\n"
                                  "Device not paired\r\n"
                                  "\r\n\r\n"));
    hold(1, true, kSomeone, QString(), BtAddress{0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D});
    handler.DeactivateMode();
    const QByteArray file = saved();
    EXPECT_TRUE(file.contains("Device mode: Connecting\r\n"));
    EXPECT_TRUE(file.contains("Endpoint Security mode: No authentication\r\n"));
    EXPECT_TRUE(file.contains("Accepted address: Allow all\r\n"));
    EXPECT_TRUE(file.contains("Require encryption when require pincode: No\r\n"));
    EXPECT_TRUE(file.contains("Passkey: \r\n"));
    EXPECT_TRUE(file.contains("Device paired with: 00 0B CE 04 71 2D\r\n\r\n\r\n"));
    // A page never read selects no security mode: it writes no line for it.
    EndpSetHandler fresh;
    SettingsWriter freshFile;
    fresh.SaveToFile(freshFile);
    EXPECT_FALSE(freshFile.Bytes().contains("Endpoint Security mode"));
}

TEST_F(EndpointPage, LoadTakesWhatItRecognisesAndKeepsTheRest)
{
    struct Row
    {
        const char* name;
        const char* lines;
        std::uint8_t mode;
        int security;
        std::uint8_t acceptAll;
        BtAddress accept;
        std::uint8_t encryption;
    };
    const BtAddress held{0x00, 0x07, 0x80, 0x1A, 0x2B, 0x3C};
    const Row rows[] = {
        {"every key",
         "Device mode: Connecting\r\nEndpoint Security mode: Require paired device\r\n"
         "Accepted address: 00 1b DC 0F 22 31\r\nRequire encryption when require pincode: Yes\r\n",
         0, 3, 0, kSomeone, 1},
        {"all units", "Accepted address: Allow all\r\n", 1, 2, 1, held, 0},
        {"texts of another kind of module",
         "Device mode: Master\r\nEndpoint Security mode: Link\r\n"
         "Accepted address: 00 1B DC\r\n"
         "Require encryption when require pincode: yes\r\n",
         1, 2, 0, held, 0},
        {"an address that is no address", "Accepted address: 00 1B DC 0F 22 3X\r\n", 1, 2, 0, held, 0},
        {"no keys", "# Endpoint settings\r\n", 1, 2, 0, held, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hold(2, false, held, QStringLiteral("4321"), kNobody);
        EXPECT_EQ(handler.LoadFromFile(SettingsFile(QByteArray(row.lines))), PageOutcome::Done);
        EXPECT_EQ(handler.EndpointMode, row.mode);
        EXPECT_EQ(handler.SecurityMode, row.security);
        EXPECT_EQ(handler.AcceptAll, row.acceptAll);
        EXPECT_EQ(handler.AcceptAddress, row.accept);
        EXPECT_EQ(handler.RequireEncryption, row.encryption);
        EXPECT_EQ(handler.Passkey, QStringLiteral("4321"));
        EXPECT_EQ(control<QComboBox>("secBox")->currentIndex(), row.security - 1); // shown
    }
}

// A passkey longer than the edit takes is shown whole, kept whole, and refused by validation, so that the
// module is sent nothing.
TEST_F(EndpointPage, ALongPasskeyFromAFileReachesValidationWhole)
{
    connect("qz345-3.02");
    hold(2, false, kNobody, QStringLiteral("1234"), kNobody);
    const QString longer = QStringLiteral("123456789012345678901");
    handler.LoadFromFile(SettingsFile(QByteArray("Passkey: ") + longer.toLatin1() + "\r\n"));
    EXPECT_EQ(handler.Passkey, longer);
    EXPECT_EQ(control<QLineEdit>("pinCodeText")->text(), longer);
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid PIN code"));
    EXPECT_TRUE(sim->requests().empty());
}

} // namespace

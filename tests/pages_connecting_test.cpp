// The Connecting page against the simulator on a pseudo-terminal: what a read shows, the frames of each
// security mode's write, the validation rules, the address edits' key filter with its beep, and the
// settings-file section with its load rules.

#include "ConSetHandler.h"
#include "ConnectingView.h"
#include "KeyFilter.h"
#include "PageFixture.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

// The same address that the qz310-3.01 profile reports in the read test below.
const BtAddress kDock{0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D};
// Six zero bytes. As the address to connect to, the check refuses it; as the paired device, it
// means that the module is not paired.
const BtAddress kNobody{};

// Works the handler and the view without the main window. The reports object is set in the
// constructor, so that a read or a load can refresh the page itself; the tests below rely on that
// and do not call UpdateView after either.
class ConnectingPage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    ConnectingPage() { handler.SetReports(&reports); }
    void connect(const std::string& profile)
    {
        connectTo(profile);
        attach(handler);
        sim->clearRequests();
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    // Qt reports a widget as disabled when its parent is, so this also sees an edit that is off
    // because its whole group is.
    bool on(const char* name) { return control<QWidget>(name)->isEnabled(); }
    QString addressShown()
    {
        QStringList bytes;
        // Follows the order of the address bytes, so the result can be compared with one string
        // such as "00 0B CE 04 71 2D".
        for (const char* name : {"ca1", "ca2", "ca3", "ca4", "ca5", "ca6"})
            bytes << control<QLineEdit>(name)->text();
        return bytes.join(u' ');
    }
    // Sets up a module in connecting mode with the given values. The closing UpdateView also
    // refills all address edits, which undoes any edit that an earlier step emptied.
    void hold(int security, const BtAddress& address, const BtAddress& paired, std::uint8_t encryption = 0)
    {
        handler.ConnectingMode = 1;
        handler.SecurityMode = security;
        handler.ConnectAddress = address;
        handler.PairedDevice = paired;
        handler.RequireEncryption = encryption;
        view.UpdateView();
    }

    // Must be declared before the view, which refers to it from construction to destruction.
    ConSetHandler handler;
    ConnectingView view{handler};
};

TEST_F(ConnectingPage, ReadShowsTheModulesSettings)
{
    struct Row
    {
        const char* profile;
        bool connecting;
        int entry;
        const char* address;
        bool encryption;
        const char* paired;
    };
    // Only the first module is in connecting mode. The other two show their values too, but with
    // the controls for them disabled.
    const Row rows[] = {
        {"qz310-3.01", true, 1, "00 0B CE 04 71 2D", true, "00 0B CE 04 71 2D"},
        {"qz345-3.02", false, 1, "00 00 00 00 00 00", true, "Device not paired"},
        {"qz100-2.09", false, 0, "00 00 00 00 00 00", false, "Device not paired"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        connect(row.profile);
        ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done); // shows what it read
        EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x12, 0}, {0x62, 0}, {0x16, 0}, {0x66, 0}}));
        EXPECT_EQ(control<QRadioButton>("connectingRadio")->isChecked(), row.connecting);
        EXPECT_EQ(control<QComboBox>("conSecBox")->currentIndex(), row.entry);
        EXPECT_EQ(on("conSecBox"), row.connecting);
        EXPECT_EQ(addressShown(), QString::fromLatin1(row.address));
        EXPECT_EQ(control<QCheckBox>("conReqEncCheck")->isChecked(), row.encryption);
        EXPECT_EQ(control<QLineEdit>("conPairDev")->text(), QString::fromLatin1(row.paired));
        // The address edits need connecting mode and entry 0, connect without passkey, whereas the
        // pairing button needs entry 1. The first row has entry 1, so its edits are off and its
        // button on; in the other two rows both are off.
        EXPECT_EQ(on("ca1"), row.connecting && row.entry == 0);
        EXPECT_EQ(on("conPairDevButton"), row.connecting && row.entry == 1);
        EXPECT_EQ(on("connectingRadio"), true);
        // The page is never shown in this test, so isVisible would be false for any control.
        // isVisibleTo asks whether the group would appear if the page did.
        EXPECT_FALSE(control<QGroupBox>("groupConRFCServCH")->isVisibleTo(view.Page()));
    }
}

TEST_F(ConnectingPage, WriteSendsTheSecurityModeInEffect)
{
    connect("qz310-3.01");
    // Security mode 1 connects to a given address, so the check wants a good address and does not
    // mind that nothing is paired.
    hold(1, kDock, kNobody, 1);
    ASSERT_EQ(handler.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    // The address goes out with 0x17, and 0x67 carries only zeros although encryption is held as
    // 1: that setting takes effect only when connecting to a paired device.
    EXPECT_EQ(sim->requests(),
              (std::vector<Frame>{
                  {0x13, 1, 1}, {0x17, 6, 0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D}, {0x67, 3, 0, 0, 0}}));

    sim->clearRequests();
    // Mode 3 is the reverse: the address may be all zero because it is neither checked nor sent,
    // and 0x67 now carries the settings.
    hold(3, kNobody, kDock, 1);
    ASSERT_EQ(handler.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x13, 1, 1}, {0x67, 3, 1, 1, 0}}));

    // An endpoint: the Endpoint page writes the mode; this page sends and checks nothing.
    sim->clearRequests();
    hold(3, kNobody, kNobody);
    // The values held here would fail the check, since mode 3 without a paired device is refused.
    // Done therefore shows that the check was left out.
    handler.DeactivateMode();
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(ConnectingPage, ValidationFindsEachFault)
{
    struct Row
    {
        const char* name;
        int security;
        BtAddress address, paired;
        bool emptyEdit;
        QString title, message;
        int help;
    };
    const QString addressTitle = QStringLiteral("Invalid connecting address");
    // Each row has one fault only. The first holds a good address and fails solely because of the
    // emptied edit, so the check looks at the edits as well as the held bytes.
    const Row rows[] = {
        {"an emptied address edit", 1, kDock, kNobody, true, addressTitle,
         QStringLiteral("The device is configured to connect without passkey but one or more of the address "
                        "fields is empty"),
         52},
        {"all six 00", 1, kNobody, kNobody, false, addressTitle,
         QStringLiteral("The device is configured to connect without passkey but one or more of the address "
                        "value is invalid"),
         52},
        {"not paired", 3, kDock, kNobody, false, QStringLiteral("Invalid connecting security setting"),
         QStringLiteral("The device is configured to connect to paired device, but the device is not paired"),
         53},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Refills the edits, so the byte cleared in the first row is no longer empty in the
        // second.
        hold(row.security, row.address, row.paired);
        if (row.emptyEdit)
            control<QLineEdit>("ca3")->clear();
        const ShownError shown = refusedInput(handler);
        EXPECT_EQ(shown.title, row.title);
        EXPECT_EQ(shown.lines, QStringList{row.message});
        EXPECT_EQ(shown.helpTopic, row.help);
    }
}

// The page holds which address bytes the user left empty, as the edits change: both address rules mark
// the first empty edit, a byte typed again takes its mark away, and showing the address again mends all.
TEST_F(ConnectingPage, EmptiedAddressBytesAreHeldUntilFilledOrShownAgain)
{
    // Asks for the faults directly and not through ValidateInput, so no error dialog comes up.
    const auto markedFields = [this] {
        QStringList fields;
        for (const InputFault& fault : handler.Faults())
            fields << fault.field;
        return fields;
    };
    hold(1, kNobody, kNobody);
    // The later edit is emptied first, to show that the position of the edit counts and not the
    // order of clearing.
    control<QLineEdit>("ca5")->clear();
    control<QLineEdit>("ca2")->clear();
    // Two faults are found, the empty edit and the all-zero address, and both mark ca2 as the
    // first empty edit.
    EXPECT_EQ(markedFields(), (QStringList{"ca2", "ca2"}));
    control<QLineEdit>("ca2")->setText(QStringLiteral("1B"));
    // With 1B typed, the address is no longer all zero, so that fault is gone. The empty ca5 is
    // the one left.
    EXPECT_EQ(markedFields(), QStringList{"ca5"});
    view.UpdateView();
    // Showing the address writes 00 back into ca5. The address is now 00 1B 00 00 00 00, which is
    // complete and not all zero, so no rule objects.
    EXPECT_EQ(markedFields(), QStringList());
}

// Hexadecimal digits and Backspace pass; every other key is refused with the beep; the security list
// switches the groups; the user's edits mark the page modified.
TEST_F(ConnectingPage, EditsAndTheirKeyFilter)
{
    int beeps = 0;
    // The beep function is shared by the whole program and captures a local counter. It has to be
    // taken out again at the end of the test, or a later beep would write to a variable that no
    // longer exists.
    SetKeyBeep([&beeps] { ++beeps; });
    hold(1, kDock, kNobody);
    // Typed keys go through real key events and focus, so the page is shown first.
    view.Page()->show();
    handler.Modified = 0;
    auto* ca2 = control<QLineEdit>("ca2");
    ca2->clear();
    ca2->setFocus();
    // The q is refused and beeps once; 1 and b pass, and the b appears as B. The second edit
    // therefore sets index 1 of the address to 0x1B.
    QTest::keyClicks(ca2, QStringLiteral("q1b"));
    EXPECT_EQ(ca2->text(), QStringLiteral("1B"));
    EXPECT_EQ(handler.ConnectAddress[1], 0x1B);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(handler.Modified, 1);

    auto* box = control<QComboBox>("conSecBox");
    ChooseEntry(*box, 1);
    // Entry 1 stands for security mode 3 and entry 0 for mode 1, so the list index and the value
    // sent to the module are not the same number.
    EXPECT_EQ(handler.SecurityMode, 3);
    EXPECT_FALSE(on("ca1"));
    EXPECT_TRUE(on("conReqEncCheck"));
    control<QCheckBox>("conReqEncCheck")->click();
    EXPECT_EQ(handler.RequireEncryption, 1);
    SetKeyBeep(nullptr);
}

TEST_F(ConnectingPage, SaveAndLoad)
{
    hold(1, kDock, kNobody, 1);
    SettingsWriter file;
    handler.SaveToFile(file);
    // All three settings are saved even when the security mode does not use them, as with
    // encryption here. The device mode is not in this section, though the load below does act on a
    // "Device mode" line.
    EXPECT_EQ(file.Bytes(), QByteArray("# Connecting settings\r\n"
                                       "Connecting security mode: Connect without passkey\r\n"
                                       "Connect to address: 00 0B CE 04 71 2D\r\n"
                                       "Require encryption when connecting paired: Yes\r\n"
                                       "\r\n\r\n"));

    struct Row
    {
        const char* name;
        const char* lines;
        std::uint8_t mode;
        int security;
        BtAddress address;
        std::uint8_t encryption;
    };
    const BtAddress other{0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31};
    // The second row changes nothing: "Slave" and "Service" are not texts of this page, the
    // address lacks its spaces, and "no" differs from "No" in case. An unknown text here keeps the
    // held value, unlike the audio page, where it counts as off.
    const Row rows[] = {
        {"every key",
         "Device mode: Endpoint\r\nConnecting security mode: Connect to paired device\r\n"
         "Connect to address: 00 1B DC 0F 22 31\r\nRequire encryption when connecting paired: No\r\n",
         0, 3, other, 0},
        {"texts of another kind of module",
         "Device mode: Slave\r\nConnecting security mode: Service\r\n"
         "Connect to address: 001BDC0F2231\r\n"
         "Require encryption when connecting paired: no\r\n",
         1, 1, kDock, 1},
        {"connecting", "Device mode: Connecting\r\n", 1, 1, kDock, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Gives each row the same start, so that 1, kDock and 1 in the expected values mean "left
        // alone".
        hold(1, kDock, kNobody, 1);
        handler.LoadFromFile(SettingsFile(QByteArray(row.lines)));
        EXPECT_EQ(handler.ConnectingMode, row.mode);
        EXPECT_EQ(handler.SecurityMode, row.security);
        EXPECT_EQ(handler.ConnectAddress, row.address);
        EXPECT_EQ(handler.RequireEncryption, row.encryption);
        // Nothing refreshes the view between the load and this line, so the load must do it. In
        // the first row the button was checked by hold() and has to change.
        EXPECT_EQ(control<QRadioButton>("connectingRadio")->isChecked(), row.mode == 1);
    }
}

} // namespace

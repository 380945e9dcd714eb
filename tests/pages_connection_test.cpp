// The Connection page of generation-4 modules against the simulator on a pseudo-terminal: what a read
// shows as master and as slave, the frames of a write for every device, security and encryption mode,
// the checks before a write, the address edits and their keys, and the settings-file section with the
// files of both generations.

#include "ConEpSetHandler.h"
#include "ConnectionView.h"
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

#include <gtest/gtest.h>
#include <vector>

namespace {

// Puts the head line and two blank lines of a saved file before the given settings, so the loads
// here find their keys after a file head and not at the very start.
SettingsFile fileOf(const QByteArray& lines)
{
    return SettingsFile("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n" +
                        lines);
}

// The held settings a test sets up.
struct Held
{
    // The rows below fill this by position, so the order of the fields matters. {1, 2, 1, 0, 1,
    // "3", "2468"} is a master with security Service, encryption point to point, not accepting
    // all, channel 3 enabled and passkey 2468. Security runs from 0 (off) through 1 (non secure)
    // and 2 (service) to 3 (link), encryption from 0 (off) to 2 (point to point and broadcast).
    std::uint8_t master;
    int security, encryption;
    std::uint8_t acceptAll, rfcomm;
    const char* channel;
    const char* passkey;
};

// Used as the address a master connects to, and the next one as the address a slave accepts.
// Keeping them different shows which of the two the page displays or sends.
const BtAddress kRemote{0x00, 0x1E, 0x3D, 0x58, 0xA0, 0x07};
const BtAddress kOther{0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};

// Drives the handler, named page here, and its view without the main window. The page has one row
// of address edits for two held addresses, so many of the tests below check that the device mode
// picks the right one.
class ConnectionPage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    ConnectionPage() { page.SetReports(&reports); }
    void connect(const std::string& profile)
    {
        connectTo(profile);
        attach(page);
    }
    void read()
    {
        readAndShow(page, view);
        // Drops the frames of the read, so that a test which then writes sees only its write
        // commands.
        sim->clearRequests();
    }
    // Both addresses are set to good values each time. A case that needs a bad address or an
    // emptied edit must change it after this call, since the refresh at the end fills the edits
    // again.
    void setHeld(const Held& h)
    {
        page.Master = h.master;
        page.SecurityMode = h.security;
        page.EncryptionMode = h.encryption;
        page.AcceptAll = h.acceptAll;
        page.RfcommEnabled = h.rfcomm;
        page.RfcommChannel = QString::fromLatin1(h.channel);
        page.Passkey = QString::fromLatin1(h.passkey);
        page.ConnectAddress = kRemote;
        page.AcceptAddress = kOther;
        view.UpdateView();
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    QString shownAddress()
    {
        QStringList bytes;
        // The edits are named ConEpca1 to ConEpca6. The temporary Latin-1 text lives until the end
        // of the whole expression, so the pointer to it stays valid during the lookup.
        for (int i = 1; i <= 6; ++i)
            bytes << control<QLineEdit>(QStringLiteral("ConEpca%1").arg(i).toLatin1().constData())->text();
        return bytes.join(u' ');
    }
    QByteArray saved() { return sectionOf(page); }

    // Declared before the view that refers to it, and so destroyed after it.
    ConEpSetHandler page;
    ConnectionView view{page};
};

TEST_F(ConnectionPage, ReadShowsMasterAndSlave)
{
    struct Row
    {
        const char* profile;
        bool master;
        const char* address;
        const char* security;
        const char* encryption;
        const char* passkey;
        const char* paired;
        bool rfcomm;
        const char* channel;
    };
    const Row rows[] = {
        {"qz345-4.01", true, "00 1E 3D 58 A0 07", "Service", "Encryption point to point", "2468",
         "00 1E 3D 58 A0 07", true, "3"},
        {"p5-4.00", false, "00 1A 7D DA 71 13", "Non secure", "Encryption off", "", "Device not paired",
         false, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        connect(row.profile);
        page.TakeAdvancedShown(1);
        // A read adds to the progress and does not reset it, so the second row starts where the
        // first one ended. Only the difference is compared: seven steps for seven commands.
        const int before = ProgForm->bar()->value();
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        EXPECT_EQ(ProgForm->bar()->value() - before, 7);
        // The connect address (0x16) and the accept address (0x18) are both read whichever mode
        // the module is in, so the page can show the other one when the user switches.
        EXPECT_EQ(sim->requests(),
                  (std::vector<Frame>{
                      {0x12, 0}, {0x66, 0}, {0x16, 0}, {0x62, 0}, {0x26, 0}, {0x18, 0}, {0x64, 0}}));
        EXPECT_EQ(control<QRadioButton>("ConEpMaster")->isChecked(), row.master);
        EXPECT_EQ(control<QRadioButton>("ConEpSlave")->isChecked(), !row.master);
        // isHidden looks at the widget's own setting, so it works although the page itself is
        // never shown.
        EXPECT_EQ(control<QCheckBox>("ConEpAccAll")->isHidden(), row.master);
        // The master's module has an all-zero accept address: "Accept all units", shown as slave only.
        EXPECT_EQ(control<QCheckBox>("ConEpAccAll")->isChecked(), row.master);
        EXPECT_EQ(shownAddress(), QString::fromLatin1(row.address));
        EXPECT_TRUE(control<QLineEdit>("ConEpca1")->isEnabled());
        EXPECT_EQ(control<QComboBox>("ConEpSecBox")->currentText(), QString::fromLatin1(row.security));
        EXPECT_EQ(control<QComboBox>("ConEpEncBox")->currentText(), QString::fromLatin1(row.encryption));
        EXPECT_EQ(control<QLineEdit>("ConEpPinCodeText")->text(), QString::fromLatin1(row.passkey));
        EXPECT_EQ(control<QLineEdit>("ConEpPairDev")->text(), QString::fromLatin1(row.paired));
        EXPECT_EQ(control<QCheckBox>("ConEpCheckBoxRFCServerCHenable")->isChecked(), row.rfcomm);
        EXPECT_EQ(control<QCheckBox>("ConEpCheckBoxRFCServerCHenable")->isEnabled(), row.master);
        EXPECT_EQ(control<QLineEdit>("ConEpTextRFCServerCH")->text(), QString::fromLatin1(row.channel));
        // The channel edit needs two things, master mode and the channel switched on. The check
        // box above it needs only master mode.
        EXPECT_EQ(control<QLineEdit>("ConEpTextRFCServerCH")->isEnabled(), row.master && row.rfcomm);
    }
}

// A slave with an all-zero accept address accepts all units: the address row is off, and a write sends
// the zero address.
TEST_F(ConnectionPage, SlaveAcceptingAllUnits)
{
    connect("p5-4.00");
    // Changes the module after connecting and before the read, so the read is the first to see the
    // zero address.
    sim->with([](ModuleSimulator& m) { m.SetSetting(0x18, {0, 0, 0, 0, 0, 0}); });
    read();
    EXPECT_TRUE(control<QCheckBox>("ConEpAccAll")->isChecked());
    EXPECT_FALSE(control<QLineEdit>("ConEpca3")->isEnabled());
    // The search button goes off with the edits, as there is no single unit to choose.
    EXPECT_FALSE(control<QPushButton>("ConEpFindDeviceButton")->isEnabled());
    ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
    // A slave sends neither the channel (0x27) nor the connect address (0x17). Security 1, non
    // secure, needs no passkey, so 0x65 is missing as well.
    EXPECT_EQ(sim->requests(),
              (std::vector<Frame>{{0x13, 1, 2}, {0x19, 6, 0, 0, 0, 0, 0, 0}, {0x63, 2, 1, 0}}));
}

TEST_F(ConnectionPage, WriteFramesForEveryModeAndSecurity)
{
    // The module's numbers differ from the held flag: master is 1 in both, but slave is held as 0
    // and sent as 2.
    const Frame master{0x13, 1, 1};
    const Frame slave{0x13, 1, 2};
    const Frame connectTo{0x17, 6, 0x00, 0x1E, 0x3D, 0x58, 0xA0, 0x07};
    const Frame acceptFrom{0x19, 6, 0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};
    const Frame acceptAll{0x19, 6, 0, 0, 0, 0, 0, 0};
    // The length byte is the number of characters, and the passkey goes out as character codes
    // without an end mark.
    const Frame passkey{0x65, 4, '2', '4', '6', '8'};
    struct Row
    {
        const char* name;
        Held held;
        std::vector<Frame> frames;
    };
    // The order is fixed: mode, channel for a master only, address, passkey for service and link
    // only, then security with encryption. Values that are not in effect do not leak out: in the
    // second row channel "9" is sent as 0, 0 because the channel is off, and passkey 2468 is not
    // sent because security is off. 255 is the highest channel and fits the one byte.
    const Row rows[] = {
        {"master, service, point to point, channel 3",
         {1, 2, 1, 0, 1, "3", "2468"},
         {master, {0x27, 2, 1, 3}, connectTo, passkey, {0x63, 2, 2, 1}}},
        {"master, security off, channel off",
         {1, 0, 0, 0, 0, "9", "2468"},
         {master, {0x27, 2, 0, 0}, connectTo, {0x63, 2, 0, 0}}},
        {"master, non secure: no passkey",
         {1, 1, 0, 0, 1, "255", ""},
         {master, {0x27, 2, 1, 255}, connectTo, {0x63, 2, 1, 0}}},
        {"master, link, broadcast",
         {1, 3, 2, 0, 0, "", "2468"},
         {master, {0x27, 2, 0, 0}, connectTo, passkey, {0x63, 2, 3, 2}}},
        {"slave accepting all", {0, 0, 0, 1, 1, "3", ""}, {slave, acceptAll, {0x63, 2, 0, 0}}},
        {"slave, one unit, link",
         {0, 3, 1, 0, 0, "3", "2468"},
         {slave, acceptFrom, passkey, {0x63, 2, 3, 1}}},
        {"slave, service, point to point and broadcast",
         {0, 2, 2, 0, 0, "", "2468"},
         {slave, acceptFrom, passkey, {0x63, 2, 2, 2}}},
    };
    connect("qz345-4.01");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setHeld(row.held);
        // The log grows with each write, so it is emptied before the row's own frames are made.
        sim->clearRequests();
        ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
        ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.frames);
        // Here each command sent is one step of progress, so a slave's write with three frames
        // ends at 3.
        EXPECT_EQ(ProgForm->bar()->value(), static_cast<int>(row.frames.size()));
    }
}

// Everything a write would refuse is found before anything is sent; the passkey is checked whenever it is
// sent, as master too.
TEST_F(ConnectionPage, ValidationStopsTheWriteBeforeAnythingIsSent)
{
    struct Case
    {
        const char* name;
        Held held;
        std::function<void()> change;
        const char* title; // nullptr: valid
        int help;
        const char* message;
    };
    // Empties the edit only after setHeld has filled it. The address stays good, so the fault lies
    // in the empty edit alone.
    const auto clearEdit = [this] { control<QLineEdit>("ConEpca4")->clear(); };
    // Sets the held address without refreshing the view. The edits still show the old bytes, so
    // the fault can come only from the held value.
    const auto zeroConnect = [this] { page.ConnectAddress = {}; };
    const auto zeroAccept = [this] { page.AcceptAddress = {}; };
    const auto none = [] {};
    const char* kChannel = "Invalid remote RFCOMM server channel";
    const char* kPin = "Invalid PIN code";
    // For a master the address is checked in any case, and the channel only while it is enabled,
    // so 300 passes when it is off. The passkey is needed for service and link and may have 1 to
    // 16 characters, which 17 exceeds by one. For a slave the address matters only when it accepts
    // a single unit with security off or non secure. Where the message is nullptr but a title is
    // given, just the title and help number are compared.
    const Case cases[] = {
        {"master with an empty address field",
         {1, 0, 0, 0, 0, "", ""},
         clearEdit,
         "Invalid connecting address",
         52,
         "The device is configured to connect without passkey but one or more of the address fields is "
         "empty"},
        {"master with the zero address",
         {1, 0, 0, 0, 0, "", ""},
         zeroConnect,
         "Invalid connecting address",
         52,
         "The device is configured to connect without passkey but one or more of the address value is "
         "invalid"},
        {"channel empty",
         {1, 0, 0, 0, 1, "", ""},
         none,
         kChannel,
         94,
         "The field \"Server channel\" must have a value between 0 - 255 when remote RFCOMM server channel "
         "mode is "
         "enabled"},
        {"channel 300", {1, 0, 0, 0, 1, "300", ""}, none, kChannel, 94, nullptr},
        {"channel not a number", {1, 0, 0, 0, 1, "x1", ""}, none, kChannel, 94, nullptr},
        {"channel 300 while off", {1, 0, 0, 0, 0, "300", ""}, none, nullptr, 0, nullptr},
        {"master, service, no passkey",
         {1, 2, 0, 0, 0, "", ""},
         none,
         kPin,
         45,
         "When the device is configured to require PIN code, a PIN code must be entered"},
        {"master, link, 17 characters",
         {1, 3, 0, 0, 0, "", "12345678901234567"},
         none,
         kPin,
         45,
         "The field \"Passkey\" must be a string with 1-16 characters"},
        {"master, non secure, no passkey", {1, 1, 0, 0, 0, "", ""}, none, nullptr, 0, nullptr},
        {"slave, service, no passkey", {0, 2, 0, 0, 0, "", ""}, none, kPin, 45, nullptr},
        {"slave, one unit, zero address",
         {0, 0, 0, 0, 0, "", ""},
         zeroAccept,
         "Invalid endpoint accept address",
         44,
         "The device is configured to accept connections from a specific device but with an invalid accept "
         "address"},
        {"slave, one unit, empty field",
         {0, 1, 0, 0, 0, "", ""},
         clearEdit,
         "Invalid endpoint accept address",
         44,
         nullptr},
        {"slave accepting all, zero address", {0, 0, 0, 1, 0, "", ""}, zeroAccept, nullptr, 0, nullptr},
        {"slave, service: the address is not checked",
         {0, 2, 0, 0, 0, "", "1"},
         zeroAccept,
         nullptr,
         0,
         nullptr},
    };
    connect("qz345-4.01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHeld(c.held);
        // Must follow setHeld, which would otherwise overwrite the change.
        c.change();
        ShownError shown;
        // A dialog is expected only for the cases that should fail. It is announced before the
        // check because it comes up during the call.
        if (c.title)
            expectErrorDialog(shown);
        EXPECT_EQ(page.ValidateInput(), c.title ? PageOutcome::Failed : PageOutcome::Done);
        if (!c.title)
            continue;
        EXPECT_EQ(shown.title, QString::fromLatin1(c.title));
        EXPECT_EQ(shown.helpTopic, c.help);
        if (c.message) {
            EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(c.message)});
        }
    }
    // Covers all cases together: neither a refused nor an accepted check sends anything to the
    // module.
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(ConnectionPage, SwitchingModesShowsTheOtherAddress)
{
    connect("qz345-4.01");
    read();
    // The accept address read from this module is all zero, which means accepting all units. Both
    // values are set by hand so that the slave has a single unit to show.
    page.AcceptAddress = kOther;
    page.AcceptAll = 0;
    control<QRadioButton>("ConEpSlave")->click();
    EXPECT_EQ(page.Master, 0);
    EXPECT_FALSE(control<QCheckBox>("ConEpAccAll")->isHidden());
    EXPECT_EQ(shownAddress(), QStringLiteral("00 1A 7D DA 71 13"));
    // Refilling the edits changes their text, just as typing does. If the page took that for an
    // edit while still treating the connect address as the current one, the accept address would
    // overwrite it.
    EXPECT_EQ(page.ConnectAddress, kRemote) << "showing the accept address changed the connect address";
    control<QCheckBox>("ConEpAccAll")->click();
    EXPECT_FALSE(control<QLineEdit>("ConEpca1")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("ConEpCheckBoxRFCServerCHenable")->isEnabled());
    control<QRadioButton>("ConEpMaster")->click();
    EXPECT_TRUE(control<QCheckBox>("ConEpAccAll")->isHidden());
    // Accept all is still on from the click above, but it applies to a slave only, so the edits
    // come back for the master.
    EXPECT_TRUE(control<QLineEdit>("ConEpca1")->isEnabled());
    EXPECT_EQ(shownAddress(), QStringLiteral("00 1E 3D 58 A0 07"));

    // Security off disables encryption and passkey; Non secure enables the passkey edit.
    auto* security = control<QComboBox>("ConEpSecBox");
    ChooseEntry(*security, 0);
    EXPECT_EQ(page.SecurityMode, 0);
    EXPECT_FALSE(control<QComboBox>("ConEpEncBox")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("ConEpPinCodeText")->isEnabled());
    ChooseEntry(*security, 1);
    // The passkey can be edited in non secure mode although the write does not send it there, as
    // the row "master, non secure: no passkey" shows.
    EXPECT_TRUE(control<QLineEdit>("ConEpPinCodeText")->isEnabled());
}

// Address edits take hexadecimal digits only, shown in upper case; each edit is one byte of the address
// being edited. Typing the server channel is an edit of the page.
TEST_F(ConnectionPage, TypingAddressBytesAndTheServerChannel)
{
    connect("qz345-4.01");
    read();
    // The read may have touched the flag, so it is cleared to make the 1 below come from the
    // typing alone.
    page.Modified = 0;
    auto* byte = control<QLineEdit>("ConEpca6");
    byte->clear();
    // The g and the hyphen are refused, b and 3 pass. The sixth edit is the last byte, index 5,
    // and becomes 0xB3.
    QTest::keyClicks(byte, QStringLiteral("g-b3"));
    EXPECT_EQ(byte->text(), QStringLiteral("B3"));
    EXPECT_EQ(page.ConnectAddress[5], 0xB3);
    EXPECT_EQ(page.Modified, 1);

    page.Modified = 0;
    auto* channel = control<QLineEdit>("ConEpTextRFCServerCH");
    channel->clear();
    QTest::keyClicks(channel, QStringLiteral("12"));
    EXPECT_EQ(page.Modified, 1);
    EXPECT_EQ(page.RfcommChannel, QStringLiteral("12"));
    sim->clearRequests();
    ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
    // Index 0 is the device mode, so a master's channel comes second and the address third. The
    // typed text "12" goes out as the number 12. With at(), a list that is too short raises an
    // exception and is not read past its end.
    EXPECT_EQ(sim->requests().at(1), (Frame{0x27, 2, 1, 12}));
    EXPECT_EQ(sim->requests().at(2), (Frame{0x17, 6, 0x00, 0x1E, 0x3D, 0x58, 0xA0, 0xB3}));
}

// A module value outside a list selects nothing and reads past nothing.
TEST_F(ConnectionPage, ModuleModesOutsideTheListsSelectNothing)
{
    connect("qz345-4.01");
    // The lists have four security and three encryption entries, so 9 and 200 lie beyond both.
    sim->with([](ModuleSimulator& m) { m.SetSetting(0x62, {9, 200}); });
    read();
    EXPECT_EQ(control<QComboBox>("ConEpSecBox")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("ConEpEncBox")->currentIndex(), -1);
    // The handler keeps the number exactly as the module reported it; only the list has no entry
    // for it.
    EXPECT_EQ(page.SecurityMode, 9);
    // For the file, a number beyond the list gets the text of the last entry, so 9 is saved as
    // "Link" and 200 as the broadcast text.
    EXPECT_TRUE(
        saved().contains("Connecting security mode: Link\r\nEncryption mode: Encryption point to point "
                         "and broadcast\r\n"));
}

TEST_F(ConnectionPage, FailedCommandsShowTheirCodes)
{
    connect("qz345-4.01");
    // 0x62 is the fourth of the seven read commands, so three answers have been taken before the
    // failure.
    sim->with([](ModuleSimulator& m) { m.SetFault(0x62, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ReadFromDevice(), PageOutcome::Failed);
    // The lower half of the code is the command, 0x62 here and 0x65 below. The upper half comes
    // from the status: 254 gives 1 and 253 gives 2.
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0162)"));
    EXPECT_EQ(page.ConnectAddress, kRemote) << "what came before stays taken";
    EXPECT_EQ(page.Master, 1);

    sim->with([](ModuleSimulator& m) {
        // The first fault has to go, or the read below would fail at 0x62 again and the write
        // would never be tested.
        m.ClearFaults();
        m.SetFault(0x65, SimFault::status(253));
    });
    // Gives the page the module's security, Service, and its passkey. Without these the write
    // would not send 0x65, and the fault set on it would never show.
    read();
    expectErrorDialog(shown);
    EXPECT_EQ(page.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0265)"));
}

TEST_F(ConnectionPage, SavedSectionsAndTheirLoad)
{
    struct Row
    {
        const char* name;
        Held held;
        QByteArray section;
    };
    const QByteArray head = "# Connection settings\r\n";
    // The last setting depends on the mode: a master saves the unit it connects to, a slave either
    // "Accept all units: Yes" or the one unit it accepts. The channel is saved for a slave too,
    // although it is not sent then. An empty passkey keeps its line, with the space after the
    // colon.
    const Row rows[] = {
        {"master",
         {1, 2, 1, 0, 1, "3", "2468"},
         head + "Device mode: Connecting (master)\r\nConnecting security mode: Service\r\n"
                "Encryption mode: Encryption point to point\r\nRemote RFCOMM server channel enabled: Yes\r\n"
                "Remote RFCOMM server channel: 3\r\nRequire passkey: 2468\r\n"
                "Select connect unit: 00 1E 3D 58 A0 07\r\n\r\n\r\n"},
        {"slave accepting all",
         {0, 0, 0, 1, 0, "0", ""},
         head + "Device mode: Endpoint (slave)\r\nConnecting security mode: Security off\r\n"
                "Encryption mode: Encryption off\r\nRemote RFCOMM server channel enabled: No\r\n"
                "Remote RFCOMM server channel: 0\r\nRequire passkey: \r\nAccept all units: Yes\r\n\r\n\r\n"},
        {"slave, one unit",
         {0, 3, 2, 0, 0, "0", "1234"},
         head + "Device mode: Endpoint (slave)\r\nConnecting security mode: Link\r\n"
                "Encryption mode: Encryption point to point and broadcast\r\n"
                "Remote RFCOMM server channel enabled: No\r\nRemote RFCOMM server channel: 0\r\n"
                "Require passkey: 1234\r\nSelect accepted unit: 00 1A 7D DA 71 13\r\n\r\n\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setHeld(row.held);
        EXPECT_EQ(saved(), row.section);
        // A new handler holds nothing from this fixture, so the section saved again can come only
        // from what was loaded. If a setting were written but not read back, or read under another
        // text, the two sections would differ.
        ConEpSetHandler loaded;
        loaded.LoadFromFile(fileOf(row.section));
        SettingsWriter again;
        loaded.SaveToFile(again);
        EXPECT_EQ(again.Bytes(), row.section);
    }
}

TEST_F(ConnectionPage, LoadRulesForOddAndGeneration3Files)
{
    setHeld({1, 2, 1, 0, 1, "3", "2468"});
    // A generation-3 file: its device mode makes an endpoint, its security texts are not ours.
    page.LoadFromFile(fileOf("# Device mode\r\nDevice mode: Endpoint\r\n# Endpoint settings\r\n"
                             "Connecting security mode: Connect without passkey\r\n"
                             "Accept all units: Yes\r\n"));
    // "Endpoint" is understood although this page writes "Endpoint (slave)". The unknown security
    // text leaves the held 2, and "Accept all units" is read as usual.
    EXPECT_EQ(page.Master, 0);
    EXPECT_EQ(page.SecurityMode, 2);
    EXPECT_EQ(page.AcceptAll, 1);

    // Text that is no channel or no address leaves the value; a passkey longer than the edit is kept whole.
    const QByteArray longPasskey = "ABCDEFGHIJKLMNOPQRST";
    // The channel is a word and the address has only five bytes, so both leave the held values.
    // The passkey has 20 characters, four more than the check allows.
    page.LoadFromFile(fileOf("Device mode: Connecting (master)\r\nRemote RFCOMM server channel: three\r\n"
                             "Select connect unit: 00 1E 3D 58 A0\r\nRequire passkey: " +
                             longPasskey + "\r\n"));
    EXPECT_EQ(page.Master, 1);
    EXPECT_EQ(page.RfcommChannel, QStringLiteral("3"));
    EXPECT_EQ(page.ConnectAddress, kRemote);
    // If the edit cut the text at 16 characters, the check would accept a passkey that is not the
    // one in the file.
    EXPECT_EQ(control<QLineEdit>("ConEpPinCodeText")->text(), QString::fromLatin1(longPasskey));
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid PIN code"));

    // A channel number out of range is kept as it is, for the check to refuse.
    page.LoadFromFile(fileOf("Remote RFCOMM server channel: 300\r\nRequire passkey: 1\r\n"));
    // The channel is still enabled from setHeld at the start, so the check looks at it. Passkey
    // "1" is long enough, which leaves the channel as the only fault.
    EXPECT_EQ(page.RfcommChannel, QStringLiteral("300"));
    expectErrorDialog(shown);
    EXPECT_EQ(page.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid remote RFCOMM server channel"));
}

// The channel group is advanced; its values are read, written and saved all the same.
TEST_F(ConnectionPage, ServerChannelGroupOnlyWithTheAdvancedSettings)
{
    connect("qz345-4.01");
    read();
    EXPECT_TRUE(control<QGroupBox>("groupConEpRFCServCH")->isHidden());
    EXPECT_TRUE(saved().contains("Remote RFCOMM server channel: 3\r\n"));
    // Only stores the choice; the group appears with the refresh on the next line.
    page.TakeAdvancedShown(1);
    view.UpdateView();
    EXPECT_FALSE(control<QGroupBox>("groupConEpRFCServCH")->isHidden());
}

// The page's checks name the fields they fault: each fault marks the control it is about, an address fault
// the first empty address edit (else the first). An address edit left empty stays so until the address is
// shown anew, as switching the device mode does.
TEST_F(ConnectionPage, FaultsMarkTheFieldsTheyAreAbout)
{
    struct Case
    {
        const char* name;
        Held held;
        std::function<void()> change;
        QStringList marked;
    };
    // Empties the fifth edit before the third, so that marking ConEpca3 proves the choice by
    // position and not by time.
    const auto clearEdits = [this] {
        control<QLineEdit>("ConEpca5")->clear();
        control<QLineEdit>("ConEpca3")->clear();
    };
    // Ends in the same mode as it began. Each switch writes an address into all six edits, which
    // fills the emptied one again.
    const auto clearThenSwitch = [this] {
        control<QLineEdit>("ConEpca3")->clear();
        control<QRadioButton>("ConEpSlave")->click();
        control<QRadioButton>("ConEpMaster")->click();
    };
    // An address fault on a row of filled edits marks the first one, as with the zero address.
    // Faults are gathered and not cut short at the first, so channel and passkey are both marked,
    // in that order. A slave with security link has its address left unchecked, so the emptied
    // edits add no mark there.
    const Case cases[] = {
        {"master, empty address edits", {1, 0, 0, 0, 0, "", ""}, clearEdits, {"ConEpca3"}},
        {"master, zero address", {1, 0, 0, 0, 0, "", ""}, [this] { page.ConnectAddress = {}; }, {"ConEpca1"}},
        {"master, channel and passkey",
         {1, 2, 0, 0, 1, "300", ""},
         [] {},
         {"ConEpTextRFCServerCH", "ConEpPinCodeText"}},
        {"slave, passkey and empty address edit", {0, 3, 0, 0, 0, "", ""}, clearEdits, {"ConEpPinCodeText"}},
        {"slave, empty address edit", {0, 1, 0, 0, 0, "", ""}, clearEdits, {"ConEpca3"}},
        {"an empty edit is filled when the address is shown anew",
         {1, 0, 0, 0, 0, "", ""},
         clearThenSwitch,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHeld(c.held);
        c.change();
        // Marks the fields without going through ValidateInput, so no error dialog has to be
        // expected here.
        view.MarkFaultyFields();
        QStringList marked;
        for (const InputFault& fault : view.MarkedFaults())
            marked << fault.field;
        // Compares names and order, so a missing, doubled or extra mark fails the case.
        EXPECT_EQ(marked, c.marked);
    }
}

} // namespace

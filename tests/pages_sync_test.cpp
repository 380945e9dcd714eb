// The Synchronous connection page against the simulator on a pseudo-terminal: what a read shows, the
// rules that tie bandwidths, latency and effort to the packet type and "don't care", the frames of a
// write and when it sends nothing, the input checks, the key filter, the settings file's section and load
// rules; and through the main window, a read, an edit and the whole write.

#include "Help.h"
#include "MainWindowFixture.h"
#include "PageFixture.h"
#include "SyncView.h"
#include "SynchronousConnectionSetHandler.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Sync = SynchronousConnectionSetHandler;

// The connection record of 0xF0 and 0xF1, as the module sends it.
SimBytes record(std::uint8_t enabled, std::uint32_t tx, std::uint32_t rx, std::uint16_t latency,
                std::uint16_t voice, std::uint8_t effort, std::uint16_t type)
{
    // Most significant byte first, as the shift runs 24, 16, 8, 0: 8000 is 0x1F40 and goes out as
    // 00 00 1F 40.
    auto be32 = [](SimBytes& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    // The fields add up to 1 + 4 + 4 + 2 + 2 + 1 + 2 = 16 bytes, which is the length that setFrame
    // puts in its header. A field added or widened here has to change that number too.
    SimBytes bytes{enabled};
    be32(bytes, tx);
    be32(bytes, rx);
    bytes.push_back(static_cast<std::uint8_t>(latency >> 8));
    bytes.push_back(static_cast<std::uint8_t>(latency));
    bytes.push_back(static_cast<std::uint8_t>(voice >> 8));
    bytes.push_back(static_cast<std::uint8_t>(voice));
    bytes.push_back(effort);
    bytes.push_back(static_cast<std::uint8_t>(type >> 8));
    bytes.push_back(static_cast<std::uint8_t>(type));
    return bytes;
}

// Builds the expected write frame: command 0xF1, the length 16, then the payload. The length is
// fixed and not taken from `data`, so callers must pass exactly 16 bytes, from record() or as
// SimBytes(16, 0).
Frame setFrame(const SimBytes& data)
{
    Frame frame{0xF1, 16};
    // Room made first: without it GCC 12 at -O2 warns of a copy out of bounds in the insert, which
    // it is not (a false -Warray-bounds on growing a two-byte vector).
    frame.reserve(frame.size() + data.size());
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

// Public, so that the rows of a table can work the page.
class SyncPage : public PageFixture
{
public:
    // Connects the simulator, then sets the two capabilities by hand after attach(), so the values
    // given here are the ones the test runs with. The request log is emptied last, so that a test
    // compares only the frames it causes itself.
    void connect(const std::string& profile = "qz345-4.01", std::uint8_t syncCapable = 1)
    {
        connectTo(profile);
        attach(handler);
        handler.FamilyQZ300 = 1;
        handler.SyncCapable = syncCapable;
        sim->clearRequests();
    }
    // Brings handler and view to the simulator's values and then drops the read's frames. A test
    // that checks the read frames has to call ReadFromDevice itself, as
    // ReadShowsTheConnectionAndGains does.
    void readPage()
    {
        readAndShow(handler, view);
        sim->clearRequests();
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    QString text(const char* edit) { return control<QLineEdit>(edit)->text(); }
    // Picks a list entry by its index through ChooseEntry. The handler has to follow the choice at
    // once, as the packet type test reads its fields straight afterwards.
    void choose(const char* box, int entry)
    {
        auto* combo = control<QComboBox>(box);
        ChooseEntry(*combo, entry);
    }
    QByteArray savedSection() { return sectionOf(handler); }

    // The handler must be declared before the view: members are built in this order and destroyed
    // in reverse, so the view's handler exists for as long as the view does.
    Sync handler;
    SyncView view{handler};
};

TEST_F(SyncPage, ReadShowsTheConnectionAndGains)
{
    connect();
    // Not readPage(), which would clear the five requests compared below.
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    view.UpdateView();
    // Each read command goes out with a length of 0, in this fixed order, and each moves the
    // progress bar by one step, hence the 5.
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0xF0, 0}, {0xF2, 0}, {0xF3, 0}, {0xF5, 0}, {0xF6, 0}}));
    EXPECT_EQ(ProgForm->bar()->value(), 5);
    EXPECT_TRUE(control<QCheckBox>("CheckBoxSyncConnection")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("CheckBoxDontCare")->isChecked());
    EXPECT_EQ(text("EditTxB"), QStringLiteral("8000"));
    EXPECT_EQ(text("EditRxB"), QStringLiteral("8000"));
    EXPECT_EQ(text("EditMaxLatency"), QStringLiteral("10"));
    EXPECT_TRUE(control<QLineEdit>("EditTxB")->isEnabled());
    EXPECT_EQ(control<QComboBox>("ComboBoxVoiceSetting")->currentText(), QStringLiteral("CVSD"));
    EXPECT_EQ(control<QComboBox>("ComboBoxRetEffort")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>("ComboBoxPacketType")->currentText(), QStringLiteral("ALL eSCO"));
    EXPECT_EQ(control<QSlider>("TrackBarInputGain")->value(), 8);
    EXPECT_EQ(control<QLabel>("labelSyncOutputGainValue")->text(), QStringLiteral("Output gain: 9"));
    EXPECT_EQ(control<QLabel>("labelSyncInputGainMax")->text(), QStringLiteral("15"));
}

// Both bandwidths at 0xFFFFFFFF are enough for "don't care": the record still carries latency 10
// and effort 1, yet the page shows all four parameters as open.
TEST_F(SyncPage, ModuleLeavingTheSettingsOpenShowsDontCare)
{
    connect();
    sim->with(
        [](ModuleSimulator& m) { m.SetSetting(0xF0, record(1, 0xFFFFFFFF, 0xFFFFFFFF, 10, 2, 1, 0x0038)); });
    readPage();
    EXPECT_EQ(handler.DontCare, 1);
    EXPECT_TRUE(control<QCheckBox>("CheckBoxDontCare")->isChecked());
    for (const char* edit : {"EditTxB", "EditRxB", "EditMaxLatency"}) {
        EXPECT_EQ(text(edit), QStringLiteral("Don't care")) << edit;
        EXPECT_FALSE(control<QLineEdit>(edit)->isEnabled()) << edit;
    }
    EXPECT_EQ(control<QComboBox>("ComboBoxRetEffort")->currentText(), QStringLiteral("Don't care"));
    EXPECT_FALSE(control<QComboBox>("ComboBoxRetEffort")->isEnabled());
    // What goes out is what "don't care" stands for.
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    // The latency 10 and effort 1 that were read have become 0xFFFF and 0xFF, while voice setting
    // 2 and type 0x0038 go back unchanged. Only the first frame is compared, as the gain frames
    // follow it.
    EXPECT_EQ(sim->requests().front(), setFrame(record(1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 2, 0xFF, 0x0038)));
}

// Switching the connection off or choosing an SCO packet type fixes the parameters; an eSCO type while on
// leaves them to the user.
TEST_F(SyncPage, PacketTypeAndSwitchDecideTheParameters)
{
    // One state of the page: a packet type, the switch, and what the handler and the edits must
    // then hold.
    struct Row
    {
        const char* name;
        // An index in the list, not the packet type's bit value.
        int packetEntry; // chosen in the list first
        bool switchOff;
        std::int32_t effort;
        std::int64_t bandwidth, latency;
        // Kept apart from `bandwidth` because the two can differ: the handler holds 0xFFFFFFFF
        // where the edit shows "-1".
        const char* bandwidthText;
        bool editsEnabled;
    };
    // The packet type picks the fixed values. With an SCO type they are effort 0 and bandwidth
    // 8000; with an eSCO type and the connection off they are effort 0xFF and bandwidth
    // 0xFFFFFFFF. The latency is 65535 in both cases. The last row keeps what was read: 8000, 10
    // and effort 1.
    const Row rows[] = {
        {"off with HV3", 2, true, 0, 8000, 65535, "8000", false},
        {"off with EV3", 4, true, 0xFF, 0xFFFFFFFF, 65535, "-1", false},
        {"on with ALL SCO", 3, false, 0, 8000, 65535, "8000", false},
        {"on with 2-EV5", 10, false, 1, 8000, 10, "8000", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Connecting and reading again for each row undoes the packet type and the switch of the
        // row before.
        connect();
        readPage();
        // The type is chosen before the click, because the packet type list is disabled once the
        // connection is off. After the read the box is checked, so one click switches it off.
        choose("ComboBoxPacketType", row.packetEntry);
        if (row.switchOff)
            control<QCheckBox>("CheckBoxSyncConnection")->click();
        EXPECT_EQ(handler.RetransmissionEffort, row.effort);
        EXPECT_EQ(handler.TransmitBandwidth, row.bandwidth);
        EXPECT_EQ(handler.ReceiveBandwidth, row.bandwidth);
        EXPECT_EQ(handler.MaxLatency, row.latency);
        EXPECT_EQ(text("EditRxB"), QString::fromLatin1(row.bandwidthText));
        EXPECT_EQ(text("EditMaxLatency"), QString::number(row.latency));
        EXPECT_EQ(control<QLineEdit>("EditTxB")->isEnabled(), row.editsEnabled);
        EXPECT_EQ(control<QComboBox>("ComboBoxRetEffort")->isEnabled(), row.editsEnabled);
        // The gain slider and the packet type list depend on the switch alone, unlike the edits:
        // with ALL SCO and the connection on, the edits are locked but these two stay usable.
        EXPECT_EQ(control<QSlider>("TrackBarInputGain")->isEnabled(), !row.switchOff);
        EXPECT_EQ(control<QComboBox>("ComboBoxPacketType")->isEnabled(), !row.switchOff);
    }
}

TEST_F(SyncPage, WriteSendsTheRecordAndTheGains)
{
    connect();
    readPage();
    // Starts the bar again at 0, since the read has already moved it. The value checked after the
    // write then counts the write's steps only.
    ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    // A gain frame is the command, the length 2 and the gain in the second data byte: output gain
    // 9 goes with 0xF4, input gain 8 with 0xF7. The connection record goes first.
    EXPECT_EQ(sim->requests(),
              (std::vector<Frame>{
                  setFrame(record(1, 8000, 8000, 10, 0, 1, 0x0038)), {0xF4, 2, 0, 9}, {0xF7, 2, 0, 8}}));
    EXPECT_EQ(ProgForm->bar()->value(), 3);

    // Off: sixteen zero bytes. No adjustable output gain: no 0xF4, still three steps.
    control<QCheckBox>("CheckBoxSyncConnection")->click();
    // A maximum of 0 is how the handler knows that the output gain cannot be adjusted.
    handler.Output.Max = 0;
    sim->clearRequests();
    ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    // The record is zero in every field, although the handler still holds a packet type and a
    // latency of 65535 after the switch.
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{setFrame(SimBytes(16, 0)), {0xF7, 2, 0, 8}}));
    EXPECT_EQ(ProgForm->bar()->value(), 3);
}

// Product 5 is read, but has no synchronous connections: nothing is written or checked.
TEST_F(SyncPage, ReadButNeverWrittenOutsideTheQz300Family)
{
    connect("p5-4.00", 0);
    handler.FamilyQZ300 = 0;
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests().size(), 5u);
    // Within the family these values would not pass: with the connection on, a latency of 0 is
    // below the least allowed, 4. ValidateInput returning Done therefore shows that the check was
    // skipped.
    handler.Enabled = 1;
    handler.MaxLatency = 0;
    handler.Input = {9, 0};
    ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    // The log was not cleared after the read, so 5 still means the read's own requests and nothing
    // from the write. The bar stays at 0 too, unlike for a skipped output gain, which still counts
    // as a step.
    EXPECT_EQ(sim->requests().size(), 5u);
    EXPECT_EQ(ProgForm->bar()->value(), 0);
}

TEST_F(SyncPage, FailedCommandsShowTheirCodes)
{
    connect();
    expectEachRefusalShowsItsCode({0xF0, 0xF2, 0xF3, 0xF5, 0xF6}, true,
                                  [this] { return handler.ReadFromDevice(); });
    // The refusals set up for the read commands have to go before readPage() can succeed. The
    // write needs that read: without a maximum for the output gain no 0xF4 would be sent, and its
    // refusal could not be seen.
    sim->with([](ModuleSimulator& m) { m.ClearFaults(); });
    readPage();
    expectEachRefusalShowsItsCode({0xF1, 0xF4, 0xF7}, false, [this] { return handler.WriteToDevice(); });
}

TEST_F(SyncPage, ValidationRules)
{
    struct Row
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the page as an argument instead.
        void (*edit)(SyncPage&);
        const char* title; // nullptr: passes
        const char* message;
        // The help topic the error dialog must offer; rows that pass leave it at 0, which is not
        // compared.
        int help;
    };
    // The rows sit at the edges of the ranges: latency 3 fails and 65535 passes, with 4 as the
    // least; bandwidth 4294967295 passes and 4294967296 fails. That last number also has ten
    // digits, so a limit on the length of the text would not catch it.
    const Row rows[] = {
        {"as read", [](SyncPage&) {}, nullptr, nullptr, 0},
        {"latency 3", [](SyncPage& t) { t.control<QLineEdit>("EditMaxLatency")->setText("3"); },
         "Invalid maximum latency", "The field \"Maximum latency\" must be an integer between 4 - 65535", 94},
        {"latency 3 while off",
         [](SyncPage& t) {
             // The switch is set in the handler and not by a click, which would replace the
             // latency with 65535. The 3 is therefore still there, and the row passes because the
             // check skips it while the connection is off.
             t.control<QLineEdit>("EditMaxLatency")->setText("3");
             t.handler.Enabled = 0;
         },
         nullptr, nullptr, 0},
        {"latency 65535", [](SyncPage& t) { t.control<QLineEdit>("EditMaxLatency")->setText("65535"); },
         nullptr, nullptr, 0},
        {"typed voice setting that names no entry",
         [](SyncPage& t) {
             auto* box = t.control<QComboBox>("ComboBoxVoiceSetting");
             box->lineEdit()->setText("mu-law");
             // QLineEdit emits textEdited only for a user's edits and not for setText, so the
             // signal is sent by hand to make this count as typing.
             Q_EMIT box->lineEdit()->textEdited("mu-law");
         },
         "Invalid maximum latency", "The field \"Voice setting\" must be selected", 94},
        {"no voice setting ever chosen",
         [](SyncPage& t) {
             // The field and the list are both emptied before UpdateView, so that neither can
             // bring the voice setting that was read back into the other.
             t.handler.VoiceSetting = -1;
             t.control<QComboBox>("ComboBoxVoiceSetting")->setCurrentIndex(-1);
             t.view.UpdateView();
         },
         "Invalid maximum latency", "The field \"Voice setting\" must be selected", 94},
        {"transmit bandwidth of ten digits beyond 32 bits",
         [](SyncPage& t) { t.control<QLineEdit>("EditTxB")->setText("4294967296"); },
         "Invalid transmit bandwidth",
         "The field \"Transmit bandwidth\" must be an integer between 0 - 4294967295", 94},
        {"receive bandwidth 9999999999",
         [](SyncPage& t) { t.control<QLineEdit>("EditRxB")->setText("9999999999"); },
         "Invalid receive bandwidth",
         "The field \"Receive bandwidth\" must be an integer between 0 - 4294967295", 94},
        {"bandwidth 4294967295", [](SyncPage& t) { t.control<QLineEdit>("EditTxB")->setText("4294967295"); },
         nullptr, nullptr, 0},
        {"input gain above the maximum, connection off",
         [](SyncPage& t) {
             // The gains are checked even while the connection is off, unlike the latency. 16 is
             // one more than the maximum of 15 that the module reported.
             t.handler.Enabled = 0;
             t.handler.Input.Gain = 16;
         },
         "Invalid input gain",
         "The field \"Input gain\" must have a value between 0 - 15 (the maximum the device reports)", 113},
    };
    connect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim->with([](ModuleSimulator& m) { m.SetSetting(0xF0, record(1, 8000, 8000, 10, 0, 1, 0x0038)); });
        // Reads the record set above back into the handler, which undoes the edits of the row
        // before, such as Enabled = 0 or a gain of 16.
        readPage();
        row.edit(*this);
        if (!row.title) {
            EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
            continue;
        }
        const ShownError shown = refusedInput(handler);
        EXPECT_EQ(shown.title, QString::fromLatin1(row.title));
        // Compares the whole list, so exactly one message may be shown per refused row.
        EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(row.message)});
        EXPECT_EQ(shown.helpTopic, row.help);
    }
    // readPage() empties the log in each row, so this covers the check made in the last row:
    // validating sends nothing to the module.
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(SyncPage, EditsTakeDigitsOnly)
{
    // The filter is asked directly, before any connection: its verdict depends on the edit and the
    // key, not on values read from a module.
    for (const char* name : {"EditTxB", "EditRxB", "EditMaxLatency"}) {
        auto* edit = control<QLineEdit>(name);
        edit->setText(QStringLiteral("12"));
        // Backspace reaches the filter as a character as well. It has to be accepted, or typed
        // digits could not be deleted.
        for (QChar key : {QChar(u'0'), QChar(u'9'), QChar(u'\b')})
            EXPECT_EQ(view.FilterKey(*edit, key), KeyVerdict::Accept) << name;
        for (QChar key : {QChar(u'-'), QChar(u'a'), QChar(u' '), QChar(u'+')})
            EXPECT_EQ(view.FilterKey(*edit, key), KeyVerdict::Refuse) << name;
    }
    // The latency takes five digits by typing; what is selected is replaced.
    auto* latency = control<QLineEdit>("EditMaxLatency");
    latency->setText(QStringLiteral("65535"));
    // A sixth digit is refused, but backspace still passes in a full field. With all five digits
    // selected the key would replace them, leaving one, so it is accepted.
    EXPECT_EQ(view.FilterKey(*latency, u'1'), KeyVerdict::Refuse);
    EXPECT_EQ(view.FilterKey(*latency, u'\b'), KeyVerdict::Accept);
    latency->selectAll();
    EXPECT_EQ(view.FilterKey(*latency, u'1'), KeyVerdict::Accept);

    // The read leaves the connection on with an eSCO type, the state in which the latency can be
    // edited. The page is shown before setFocus, since a hidden widget does not take the focus.
    connect();
    readPage();
    view.Page()->show();
    latency->clear();
    latency->setFocus();
    // The x and the minus are dropped, which leaves the digits 1200000. The first five make 12000
    // and the last two are refused.
    QTest::keyClicks(latency, QStringLiteral("1x2-00000"));
    EXPECT_EQ(latency->text(), QStringLiteral("12000")); // at most five characters
    EXPECT_EQ(handler.MaxLatency, 12000);
    latency->clear();
    EXPECT_EQ(handler.MaxLatency, 12000) << "text without a number leaves the value";
}

TEST_F(SyncPage, SectionOfTheSettingsFile)
{
    connect();
    readPage();
    EXPECT_EQ(savedSection(), QByteArray("# Synchronous connection settings\r\n"
                                         "Synchronous connection enabled: Yes\r\n"
                                         "Synchronous connection don't care: No\r\n"
                                         "Synchronous connection transmit bandwidth: 8000\r\n"
                                         "Synchronous connection receive bandwidth: 8000\r\n"
                                         "Synchronous connection max latency: 10\r\n"
                                         "Synchronous connection voice setting: CVSD\r\n"
                                         "Synchronous connection retransmission effort: At least one "
                                         "retransmission, optimize for power consumption\r\n"
                                         "Synchronous connection packet type: ALL eSCO\r\n"
                                         "Coded gain settings - Input gain: 8\r\n"
                                         "Coded gain settings - Output gain: 9\r\n"
                                         "Coded gain settings - Max input gain: 15\r\n"
                                         "Coded gain settings - Max output gain: 15\r\n"
                                         "\r\n\r\n"));
    // Set in the handler because the list has no entry for this value; that is what makes the
    // section say "Unknown" below.
    handler.PacketType = 0x0005;
    control<QCheckBox>("CheckBoxDontCare")->click();
    const QByteArray openSection = savedSection();
    // An open bandwidth, held as 0xFFFFFFFF, is saved as -1, and LoadRules shows -1 being read
    // back as 0xFFFFFFFF. The open latency is saved as the plain number 65535.
    EXPECT_TRUE(openSection.contains("don't care: Yes\r\nSynchronous connection transmit bandwidth: -1\r\n"
                                     "Synchronous connection receive bandwidth: -1\r\n"
                                     "Synchronous connection max latency: 65535\r\n"));
    EXPECT_TRUE(openSection.contains("retransmission effort: Don't care\r\n"));
    EXPECT_TRUE(openSection.contains("packet type: Unknown\r\n"));

    control<QCheckBox>("CheckBoxSyncConnection")->click();
    // While the connection is off its parameters are left out of the section altogether; only the
    // switch and the gains are saved.
    EXPECT_EQ(savedSection(), QByteArray("# Synchronous connection settings\r\n"
                                         "Synchronous connection enabled: No\r\n"
                                         "Coded gain settings - Input gain: 8\r\n"
                                         "Coded gain settings - Output gain: 9\r\n"
                                         "Coded gain settings - Max input gain: 15\r\n"
                                         "Coded gain settings - Max output gain: 15\r\n"
                                         "\r\n\r\n"));
}

TEST_F(SyncPage, LoadRules)
{
    // The handler's values after a load. The bandwidths and the latency need 64 bits, because a
    // number past 32 bits, such as 4294967296, must be kept as it is until the check refuses it.
    struct Expected
    {
        std::uint8_t enabled, dontCare;
        std::int64_t tx, rx, latency;
        std::int32_t voice, effort, type, inputGain, maxInput;
    };
    struct Row
    {
        const char* name;
        QByteArray file;
        Expected expected;
    };
    // What readPage() leaves in the handler. A key missing from the file keeps its value from
    // here, so the empty file changes nothing.
    const Expected asRead{1, 0, 8000, 8000, 10, 0, 1, 0x0038, 8, 15};
    // Switched off, the file's A-law is ignored and the eSCO type 0x0038 gives the open values, as
    // with EV3 in the packet type test. A text not in its list gives a fallback: voice 3, effort
    // 0xFF, type 0x03FF; the lower-case "cvsd" shows that case matters. A number that cannot be
    // read, "many", gives 0, and -1 gives 0xFFFFFFFF. With HV2 the fixed latency 65535 beats the
    // file's 20. The maximum of 31 in the file is ignored and stays 15.
    const Row rows[] = {
        {"empty file", "", asRead},
        {"off leaves the connection's values",
         "Synchronous connection enabled: No\r\nSynchronous connection voice setting: A-law\r\n",
         {0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 65535, 0, 0xFF, 0x0038, 8, 15}},
        {"whole section",
         "Synchronous connection enabled: Yes\r\nSynchronous connection don't care: No\r\n"
         "Synchronous connection transmit bandwidth: 16000\r\nSynchronous connection receive bandwidth: "
         "-1\r\n"
         "Synchronous connection max latency: 200\r\nSynchronous connection voice setting: u-law\r\n"
         "Synchronous connection retransmission effort: At least one retransmission, optimize for link "
         "quality\r\nSynchronous connection packet type: 2-EV5 (EDR eSCO)\r\n"
         "Coded gain settings - Input gain: 3\r\nCoded gain settings - Max input gain: 31\r\n",
         {1, 0, 16000, 0xFFFFFFFF, 200, 1, 2, 0x0100, 3, 15}},
        {"texts that are not in the lists",
         "Synchronous connection enabled: Yes\nSynchronous connection voice setting: cvsd\n"
         "Synchronous connection retransmission effort: none\nSynchronous connection packet type: Unknown\n"
         "Synchronous connection max latency: -1\nSynchronous connection transmit bandwidth: many\n",
         {1, 0, 0, 8000, 0xFFFFFFFF, 3, 0xFF, 0x03FF, 8, 15}},
        {"bandwidth beyond 32 bits is held for the check",
         "Synchronous connection enabled: Yes\r\nSynchronous connection receive bandwidth: 4294967296\r\n",
         {1, 0, 8000, 4294967296, 10, 0, 1, 0x0038, 8, 15}},
        {"an SCO type fixes the parameters",
         "Synchronous connection enabled: Yes\r\nSynchronous connection packet type: HV2 (SCO)\r\n"
         "Synchronous connection max latency: 20\r\n",
         {1, 0, 8000, 8000, 65535, 0, 0, 0x0002, 8, 15}},
        {"gain not a number gives 0",
         "Coded gain settings - Input gain: loud\r\n",
         {1, 0, 8000, 8000, 10, 0, 1, 0x0038, 0, 15}},
    };
    connect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the handler back to `asRead`, so no row sees what an earlier file loaded.
        readPage();
        EXPECT_EQ(handler.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        // Filled by position, so the order here must stay that of the members of Expected.
        const Expected got{
            handler.Enabled,    handler.DontCare,     handler.TransmitBandwidth,    handler.ReceiveBandwidth,
            handler.MaxLatency, handler.VoiceSetting, handler.RetransmissionEffort, handler.PacketType,
            handler.Input.Gain, handler.Input.Max};
        // Compared member by member, so that a failure names the value that is wrong.
        EXPECT_EQ(got.enabled, row.expected.enabled);
        EXPECT_EQ(got.dontCare, row.expected.dontCare);
        EXPECT_EQ(got.tx, row.expected.tx);
        EXPECT_EQ(got.rx, row.expected.rx);
        EXPECT_EQ(got.latency, row.expected.latency);
        EXPECT_EQ(got.voice, row.expected.voice);
        EXPECT_EQ(got.effort, row.expected.effort);
        EXPECT_EQ(got.type, row.expected.type);
        EXPECT_EQ(got.inputGain, row.expected.inputGain);
        EXPECT_EQ(got.maxInput, row.expected.maxInput) << "the maxima come from the module only";
    }
}

// Held values start defined: a connection that is off, and a write of a module that was never read
// sends that.
TEST_F(SyncPage, StartsSwitchedOff)
{
    // Checked before connect(), so these are the values handler and view are built with. Modified
    // is still 0: setting up the view does not count as an edit.
    EXPECT_EQ(handler.Enabled, 0);
    EXPECT_EQ(handler.VoiceSetting, -1);
    EXPECT_FALSE(control<QCheckBox>("CheckBoxSyncConnection")->isChecked());
    EXPECT_EQ(control<QComboBox>("ComboBoxVoiceSetting")->currentIndex(), -1);
    EXPECT_EQ(handler.Modified, 0);
    connect();
    // Passes although no voice setting is chosen, because that is required only of a connection
    // that is on.
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    // One frame only: after a read the gains would follow, but here neither 0xF4 nor 0xF7 is sent.
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{setFrame(SimBytes(16, 0))}));

    // Switched on, a voice setting must be chosen first.
    control<QCheckBox>("CheckBoxSyncConnection")->click();
    EXPECT_EQ(handler.PacketType, Sync::AllPacketTypes);
    ShownError shown;
    // Has to be set up before ValidateInput, as the dialog that fills `shown` comes up during that
    // call.
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.lines, QStringList{QStringLiteral("The field \"Voice setting\" must be selected")});
}

// A model without a view knows by itself which lists show an entry: one holding a value the list has,
// once taken, so that the check of a connection that is on needs no widget.
TEST(SyncModel, ListsShowTheValuesTakenWithoutAView)
{
    struct Row
    {
        const char* name;
        QByteArray file;
        // The names of the controls the model must report as faulty, in the order Faults() gives
        // them.
        QStringList faulted;
    };
    const Row rows[] = {
        {"switched on, no voice setting",
         "Synchronous connection enabled: Yes\r\n",
         {QStringLiteral("ComboBoxVoiceSetting")}},
        {"switched on with a voice setting",
         "Synchronous connection enabled: Yes\r\nSynchronous connection voice setting: A-law\r\n",
         {}},
        {"switched off", "Synchronous connection enabled: No\r\n", {}},
    };
    // The model has to be told that it has synchronous connections: outside the family the check
    // is skipped and no row would report a fault.
    ModuleCapabilities capabilities;
    capabilities.FamilyQZ300 = 1;
    capabilities.SyncCapable = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new model for each row, so that the A-law loaded in the second row cannot hide a fault
        // in another. It starts with voice setting -1, which the first file leaves in place.
        Sync model;
        model.TakeCapabilities(capabilities);
        EXPECT_EQ(model.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        QStringList faulted;
        for (const InputFault& fault : model.Faults())
            faulted.append(fault.field);
        EXPECT_EQ(faulted, row.faulted);
    }
}

class SyncWindow : public MainWindowFixture
{
};

TEST_F(SyncWindow, ReadEditAndWholeWrite)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    ASSERT_TRUE(shownPages().contains(QStringLiteral("Synchronous connection")));
    control<QLineEdit>("EditMaxLatency")->setText(QStringLiteral("40"));
    control<QSlider>("TrackBarOutputGain")->setValue(15); // the top
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    std::vector<Frame> sync;
    // The whole write also sends the frames of the other pages. This page's commands start at
    // 0xF0, so the filter keeps just those, in the order they were sent.
    for (const Frame& frame : sim->requests())
        if (frame.at(0) >= 0xF0)
            sync.push_back(frame);
    // The edited latency 40 and output gain 15 go out together with the values that were not
    // touched, such as input gain 8: the page is written whole, not just what changed.
    EXPECT_EQ(sync,
              (std::vector<Frame>{
                  setFrame(record(1, 8000, 8000, 40, 0, 1, 0x0038)), {0xF4, 2, 0, 15}, {0xF7, 2, 0, 8}}));
    // The simulator now holds the 16 bytes of the record, without the command and length bytes of
    // the frame.
    EXPECT_EQ(sim->with([](ModuleSimulator& m) { return m.Setting(0xF0); }),
              record(1, 8000, 8000, 40, 0, 1, 0x0038));
}

// Without synchronous connections the page stays hidden and its write sends nothing.
TEST_F(SyncWindow, ProductFiveIsReadAndNotWritten)
{
    readFirst("p5-4.00");
    MainForm->SetAdvancedShown(true);
    EXPECT_FALSE(shownPages().contains(QStringLiteral("Synchronous connection")));
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    // No command from 0xF0 upwards may appear, which rules out the connection record and both
    // gains at once.
    for (const Frame& frame : sim->requests())
        EXPECT_LT(frame.at(0), 0xF0);
    // Emptied so that a 0xF0 found below can come only from the full read that follows. One is
    // enough to show that the hidden page is still read.
    sim->clearRequests();
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    bool read = false;
    for (const Frame& frame : sim->requests())
        read = read || frame.at(0) == 0xF0;
    EXPECT_TRUE(read);
}

// F1 on a control whose number both audio pages share opens that number's section for this page.
TEST_F(SyncWindow, HelpOpensTheSectionOfThisPage)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    auto* pages = control<QTabWidget>("PageControl1");
    // The page has to be the current one first, since the topic number alone does not tell which
    // of the two audio pages is meant.
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("syncTab")));
    const int topic = MainForm->ContextHelpTopic(control<QComboBox>("ComboBoxPacketType"));
    EXPECT_EQ(topic, 112);
    EXPECT_EQ(Help::TopicUrl(topic).fragment(), QStringLiteral("syncTab"));
    // A second number, asked for without a control, also leads to this page's section while its
    // tab is current.
    EXPECT_EQ(Help::TopicUrl(110).fragment(), QStringLiteral("syncTab"));
}

} // namespace

// The Other page against the simulator on a pseudo-terminal: the class-of-device lists and the hexadecimal
// field (what is shown, what a choice or typing holds), the link supervision timeout on its track bar, the
// capabilities that show serial handshake emulation and quality of service, the commands of read and write,
// validation, key filters, and the settings file's section and load rules.

#include "GenSetHandler.h"
#include "OtherSetHandler.h"
#include "OtherView.h"
#include "PageFixture.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class OtherPage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    OtherPage()
    {
        general.SetReports(&reports);
        handler.SetReports(&reports);
    }
    // Connects to a simulated module and hands this page the capabilities the General page derives.
    void connect(const std::string& profile)
    {
        connectWithCapabilities(profile, general, handler);
        handler.AdvancedShown = 1;
        sim->clearRequests();
    }
    void readPage() { readAndShow(handler, view); }
    // Shows `cod` as a read would have held it.
    void showClassOfDevice(std::uint32_t cod)
    {
        sim->with([cod](ModuleSimulator& m) {
            m.SetSetting(0xCC, {static_cast<std::uint8_t>(cod >> 24), static_cast<std::uint8_t>(cod >> 16),
                                static_cast<std::uint8_t>(cod >> 8), static_cast<std::uint8_t>(cod)});
        });
        readPage();
    }
    // The user picks entry `index` of a combo box; the main window then shows the page again.
    void choose(const char* box, int index)
    {
        auto* combo = control<QComboBox>(box);
        ChooseEntry(*combo, index);
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    QString shown(const char* box) { return control<QComboBox>(box)->currentText(); }
    int entry(const char* box) { return control<QComboBox>(box)->currentIndex(); }
    QByteArray savedSection() { return sectionOf(handler); }
    Frame sentFrame(std::uint8_t opcode)
    {
        for (const Frame& frame : sim->requests())
            if (frame.at(0) == opcode)
                return frame;
        return {};
    }

    GenSetHandler general;
    OtherSetHandler handler;
    OtherView view{handler};
};

// Every major class, minor entries found by their ranges, several service bits: the lists show the value as
// near as they can and the held value stays exactly as read ("-1" stands for "Unknown", no entry).
TEST_F(OtherPage, ClassOfDeviceIsShownAndKeptExactly)
{
    struct Row
    {
        std::uint32_t cod;
        int service, major, minor;
        const char* minorText;
        bool minorEnabled;
    };
    const Row rows[] = {
        {0x00240404, -1, 4, 1, "Device conforms to Headset profile", true}, // two services
        {0x00001F00, 0, 7, 0, "-", false},
        {0x00000000, 0, 0, 0, "-", false},
        {0x00000104, 0, 1, 1, "Desktop workstation", true},
        {0x00000124, 0, 1, -1, "", true}, // Computer, minor 9
        {0x0000020C, 0, 2, 3, "Smart phone", true},
        {0x00000348, 0, 3, 2, "17 - 33% utilized", true}, // LAN minor 18: entry 18 / 8
        {0x00000544, 0, 5, 0, "Keyboard", true},          // sub-type bits kept
        {0x00000580, 0, 5, 1, "Pointing device", true},
        {0x00000504, 0, 5, -1, "", true},
        {0x00000614, 0, 6, 0, "Display", true},
        {0x00000620, 0, 6, 1, "Camera", true},
        {0x00000640, 0, 6, 2, "Scanner", true},
        {0x00000680, 0, 6, 3, "Printer", true},
        {0x00000630, 0, 6, -1, "", true}, // Imaging minor 12: no entry
        {0x00400448, 7, 4, 16, "Gaming/Toy", true},
        {0x0001040C, 1, 4, -1, "", true}, // Audio/Video minor 3
        {0x00000414, 0, 4, 4, "Loudspeaker", true},
        {0x00802700, 8, -1, -1, "", false}, // major 7: no entry; bit 13 is not shown
        {0x7F5A020C, -1, 2, 3, "Smart phone", true},
    };
    connect("qz345-3.02");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.cod);
        showClassOfDevice(row.cod);
        EXPECT_EQ(handler.ClassOfDevice, row.cod);
        EXPECT_EQ(control<QLineEdit>("codValueBox")->text(), QString::asprintf("%08x", row.cod));
        EXPECT_EQ(entry("codMajorService"), row.service);
        EXPECT_EQ(entry("codMajorDev"), row.major);
        EXPECT_EQ(entry("codMinorDev"), row.minor);
        if (row.minor >= 0) {
            EXPECT_EQ(shown("codMinorDev"), QString::fromLatin1(row.minorText));
        }
        EXPECT_EQ(control<QComboBox>("codMinorDev")->isEnabled(), row.minorEnabled);
        EXPECT_EQ(control<QLabel>("codMinorLabel")->isEnabled(), row.minorEnabled);
        if (row.service == -1) {
            EXPECT_EQ(control<QComboBox>("codMajorService")->placeholderText(), QStringLiteral("Unknown"));
        }
    }
    // A read followed by a write sends what was read; bits 24 to 31 never go out.
    view.UpdateView();
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xCD), (Frame{0xCD, 4, 0x00, 0x5A, 0x02, 0x0C}));
    EXPECT_TRUE(savedSection().contains("Class of device: 2136605196\r\n"));
}

// A choice in a list re-encodes the class of device; the hexadecimal field follows.
TEST_F(OtherPage, ChoicesInTheListsEncodeTheClassOfDevice)
{
    struct Row
    {
        const char* name;
        std::uint32_t start;
        const char* box;
        int entry;
        std::uint32_t expected;
    };
    // A service choice keeps bits 0 to 12 and sets one bit: 0x7F5A2F0C with entry 1 leaves 0x0F0C
    // and adds 0x10000. A new major usually brings its first useful minor, so Peripheral gives
    // 0x500 + 0x40. For the LAN minor, entry 7 stands for 7 * 8 = 56, and 56 << 2 is 0xE0. Entry
    // 16 of Audio/Video turns back into minor 18, 0x48.
    const Row rows[] = {
        {"one service", 0x00000000, "codMajorService", 6, 0x00200000},
        {"service clears bit 13 and bits 24-31", 0x7F5A2F0C, "codMajorService", 1, 0x00010F0C},
        {"Miscellaneous service clears bit 13", 0x00002000, "codMajorService", 0, 0x00000000},
        {"Peripheral after Computer/Laptop: Keyboard", 0x0000010C, "codMajorDev", 5, 0x00000540},
        {"Miscellaneous major: minor 0", 0x0024040E, "codMajorDev", 0, 0x00240000},
        {"Uncategorized keeps the minor bits", 0x00240406, "codMajorDev", 7, 0x00241F06},
        {"Phone: Cellular", 0x00000104, "codMajorDev", 2, 0x00000204},
        {"Audio/Video: headset", 0x7F000104, "codMajorDev", 4, 0x00000404},
        {"LAN: fully available", 0x00000104, "codMajorDev", 3, 0x00000300},
        {"Imaging: Display", 0x00000104, "codMajorDev", 6, 0x00000610},
        {"minor Gaming/Toy", 0x00000400, "codMinorDev", 16, 0x00000448},
        {"minor Printer after no entry", 0x00000630, "codMinorDev", 3, 0x00000680},
        {"minor of LAN", 0x00000300, "codMinorDev", 7, 0x000003E0},
        {"minor of Peripheral drops the format bits", 0x00000543, "codMinorDev", 2, 0x000005C0},
    };
    connect("qz345-3.02");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The start value goes in through a read, so the lists and the held value agree before the
        // choice is made.
        showClassOfDevice(row.start);
        // Reset for each row, so the 1 below is due to this choice.
        handler.Modified = 0;
        choose(row.box, row.entry);
        EXPECT_EQ(handler.ClassOfDevice, row.expected) << std::hex << handler.ClassOfDevice;
        EXPECT_EQ(handler.Modified, 1);
        EXPECT_EQ(control<QLineEdit>("codValueBox")->text(), QString::asprintf("%08x", row.expected));
        // Encoding and showing again must land on the entry the user picked; otherwise the list
        // would jump after the choice.
        EXPECT_EQ(entry(row.box), row.entry);
    }
}

// Typing in the hexadecimal field takes the typed value exactly; the lists show it as near as they can.
TEST_F(OtherPage, TypedClassOfDeviceIsWhatAWriteSends)
{
    connect("qz345-3.02");
    readPage();
    view.Page()->show();
    control<QCheckBox>("checkManCod")->click();
    EXPECT_EQ(handler.ManualCod, 1);
    auto* hex = control<QLineEdit>("codValueBox");
    EXPECT_TRUE(hex->isEnabled());
    EXPECT_FALSE(control<QComboBox>("codMajorDev")->isEnabled());
    EXPECT_FALSE(control<QComboBox>("codMinorDev")->isEnabled());

    hex->clear();
    EXPECT_EQ(handler.ClassOfDevice, 0u);
    hex->setFocus();
    QTest::keyClicks(hex, QStringLiteral("0x0g0-00124z")); // only hexadecimal digits pass
    EXPECT_EQ(hex->text(), QStringLiteral("00000124"));
    EXPECT_EQ(handler.ClassOfDevice, 0x124u);
    EXPECT_EQ(shown("codMajorDev"), QStringLiteral("Computer"));
    EXPECT_EQ(entry("codMinorDev"), -1);
    QTest::keyClick(hex, Qt::Key_Backspace);
    EXPECT_EQ(handler.ClassOfDevice, 0x12u);
    EXPECT_EQ(hex->text(), QStringLiteral("0000012")); // the field is not rewritten while typing
    QTest::keyClick(hex, Qt::Key_4);

    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xCD), (Frame{0xCD, 4, 0x00, 0x00, 0x01, 0x24}));

    control<QCheckBox>("checkManCod")->click();
    EXPECT_FALSE(hex->isEnabled());
    EXPECT_TRUE(control<QComboBox>("codMajorDev")->isEnabled());
    EXPECT_TRUE(control<QComboBox>("codMinorDev")->isEnabled());
}

// The bar shows whole seconds; what was read is kept exactly. Only the user's move sets position x 1600.
TEST_F(OtherPage, LinkTimeoutIsShownRoundedAndKeptExactly)
{
    struct Row
    {
        std::uint16_t slots;
        int bar;
        const char* label;
    };
    const Row rows[] = {{1000, 1, "1 sec"},    {5000, 3, "3 sec"},   {12345, 8, "8 sec"},
                        {799, 0, "0 sec"},     {800, 1, "1 sec"},    {64000, 40, "40 sec"},
                        {65535, 40, "41 sec"}, {32000, 20, "20 sec"}};
    connect("qz345-4.01");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slots);
        sim->with([&row](ModuleSimulator& m) {
            m.SetSetting(0xC2,
                         {static_cast<std::uint8_t>(row.slots >> 8), static_cast<std::uint8_t>(row.slots)});
        });
        readPage();
        EXPECT_EQ(control<QSlider>("lstBar")->value(), row.bar);
        EXPECT_EQ(control<QLabel>("lstValue")->text(), QString::fromLatin1(row.label));
        EXPECT_EQ(handler.LinkTimeout, row.slots);
        EXPECT_EQ(handler.LinkTimeoutValue(), row.slots);
        sim->clearRequests();
        ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sentFrame(0xC3), (Frame{0xC3, 2, static_cast<std::uint8_t>(row.slots >> 8),
                                          static_cast<std::uint8_t>(row.slots)}));
    }

    auto* bar = control<QSlider>("lstBar");
    bar->setValue(25);
    EXPECT_EQ(handler.LinkTimeout, 40000);
    EXPECT_EQ(control<QLabel>("lstValue")->text(), QStringLiteral("25 sec"));
    bar->setValue(0); // not allowed: the bar goes back to 1
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(handler.LinkTimeout, 1600);
    EXPECT_EQ(control<QLabel>("lstValue")->text(), QStringLiteral("1 sec"));
}

TEST_F(OtherPage, DisabledLinkTimeoutSendsZeroAndOffersZero)
{
    connect("p5-4.00"); // the module has it off
    readPage();
    EXPECT_FALSE(control<QCheckBox>("linkTimeoutEnabled")->isChecked());
    EXPECT_FALSE(control<QSlider>("lstBar")->isEnabled());
    EXPECT_EQ(handler.LinkTimeout, 32000); // held from before, for when it is switched on
    EXPECT_EQ(handler.LinkTimeoutValue(), 0);
    EXPECT_EQ(handler.OfferedLinkTimeout(), 0);

    control<QCheckBox>("linkTimeoutEnabled")->click();
    EXPECT_EQ(handler.LinkTimeoutValue(), 32000);
    EXPECT_TRUE(control<QSlider>("lstBar")->isEnabled());
    control<QCheckBox>("linkTimeoutEnabled")->click();
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xC3), (Frame{0xC3, 2, 0, 0}));
    EXPECT_EQ(handler.LinkTimeout, 0);
}

// A write with the timeout off leaves 0 held, which is the module's "off": ticking the box again takes the
// bar's first position, so an enabled timeout never goes out as 0.
TEST_F(OtherPage, LinkTimeoutSwitchedOnAgainAfterAWriteWithItOffIsOneSecond)
{
    connect("qz345-4.01"); // 3200 slots, on
    readPage();
    auto* enabled = control<QCheckBox>("linkTimeoutEnabled");
    enabled->click();
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xC3), (Frame{0xC3, 2, 0, 0}));
    sim->clearRequests();

    enabled->click();
    EXPECT_EQ(handler.LinkTimeoutValue(), 1600);
    EXPECT_EQ(control<QSlider>("lstBar")->value(), 1);
    EXPECT_EQ(control<QLabel>("lstValue")->text(), QStringLiteral("1 sec"));
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xC3), (Frame{0xC3, 2, 0x06, 0x40}));
}

// An enabled timeout from a file that would go out as "off" (0) or does not fit the command's 16 bits is
// refused by validation, before anything is sent.
TEST_F(OtherPage, EnabledLinkTimeoutFromAFileMustFitTheCommand)
{
    struct Row
    {
        const char* file;
        bool refused;
    };
    const Row rows[] = {
        {"Link timeout enabled: Yes\r\nLink timeout value: 0\r\n", true},
        {"Link timeout enabled: Yes\r\nLink timeout value: 65536\r\n", true},
        {"Link timeout enabled: Yes\r\nLink timeout value: -5\r\n", true},
        {"Link timeout enabled: Yes\r\nLink timeout value: 1\r\n", false},
        {"Link timeout enabled: Yes\r\nLink timeout value: 65535\r\n", false},
        {"Link timeout enabled: No\r\nLink timeout value: 0\r\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        OtherSetHandler page;
        page.SetReports(&reports);
        page.LoadFromFile(SettingsFile(row.file));
        if (!row.refused) {
            EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
            continue;
        }
        const ShownError shown = refusedInput(page);
        EXPECT_EQ(shown.title, QStringLiteral("Invalid link supervision timeout"));
        EXPECT_EQ(shown.lines,
                  QStringList{QStringLiteral("The field \"Link timeout value\" must be between 1 - "
                                             "65535 when link timeout is enabled")});
    }
}

// What each module reads and shows, and that a write with no edit sends it back.
TEST_F(OtherPage, ReadAndWriteOnEachKindOfModule)
{
    struct Row
    {
        const char* profile;
        std::vector<std::uint8_t> reads;
        bool emulationShown, qosShown;
        std::vector<Frame> writes;
    };
    const Row rows[] = {
        {"qz345-3.02",
         {0xC0, 0xCC, 0xD6, 0xC2, 0xDA},
         true,
         true,
         {{0xC1, 1, 1},
          {0xCD, 4, 0x00, 0x24, 0x04, 0x04},
          {0xD7, 1, 2},
          {0xC3, 2, 0x7D, 0x00},
          {0xDB, 5, 1, 0x00, 0x00, 0x27, 0x10}}},
        {"qz310-3.01",
         {0xC0, 0xCC, 0xD6, 0xC2},
         true,
         false,
         {{0xC1, 1, 2}, {0xCD, 4, 0x00, 0x00, 0x05, 0x40}, {0xD7, 1, 1}, {0xC3, 2, 0x1F, 0x40}}},
        {"qz345-4.01",
         {0xC0, 0xCC, 0xD6, 0xC2, 0xDA},
         true,
         true,
         {{0xC1, 1, 1},
          {0xCD, 4, 0x00, 0x00, 0x1F, 0x00},
          {0xD7, 1, 0},
          {0xC3, 2, 0x0C, 0x80},
          {0xDB, 5, 2, 0x00, 0x00, 0x61, 0xA8}}},
        {"p5-4.00",
         {0xC0, 0xCC, 0xC2, 0xDA},
         false,
         true,
         {{0xC1, 1, 1}, {0xCD, 4, 0x00, 0x00, 0x05, 0x00}, {0xC3, 2, 0, 0}, {0xDB, 5, 0, 0, 0, 0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        OtherSetHandler page;
        OtherView pageView{page};
        page.SetReports(&reports);
        connect(row.profile);
        attach(page);
        page.TakeCapabilities(general.Capabilities());
        ProgForm->Prepare(QStringLiteral("Reading settings"), QStringLiteral("Please wait"), 15);
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        pageView.UpdateView();
        std::vector<std::uint8_t> reads;
        for (const Frame& frame : sim->requests())
            reads.push_back(frame.at(0));
        EXPECT_EQ(reads, row.reads);
        EXPECT_EQ(ProgForm->bar()->value(), static_cast<int>(row.reads.size()));
        auto find = [&pageView](const char* name) {
            return pageView.Page()->findChild<QWidget*>(QString::fromLatin1(name));
        };
        EXPECT_EQ(!find("groupEmuSerialHand")->isHidden(), row.emulationShown);
        EXPECT_EQ(!find("comboQoS")->isHidden(), row.qosShown);
        EXPECT_EQ(!find("textQoSLatency")->isHidden(), row.qosShown);

        sim->clearRequests();
        ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.writes);
    }
}

// Without a view the model holds what the list and the latency field would show: a read or a load sets them
// as the page would show them, so the model alone checks and saves as the page does.
TEST_F(OtherPage, ModelWithoutAViewHoldsWhatItsControlsWouldShow)
{
    struct Row
    {
        const char* name;
        const char* file;
        const char* refusal; // nullptr: passes
    };
    const Row rows[] = {
        {"latency loaded", "Quality of service mode: Best effort\r\nQuality of service latency: 300\r\n",
         nullptr},
        {"disabled: no latency needed", "Quality of service mode: Disabled\r\n", nullptr},
        {"no latency given", "Quality of service mode: Guaranteed\r\n",
         "The field \"Latency\" does not contain a valid integer value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OtherSetHandler page;
        page.SetReports(&reports);
        page.Version302 = 1;
        page.LoadFromFile(SettingsFile(row.file));
        if (!row.refusal) {
            EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
            continue;
        }
        EXPECT_EQ(refusedInput(page).lines, QStringList{QString::fromLatin1(row.refusal)});
    }

    // No type chosen: the list's first entry counts, and after a read of DCE that entry.
    OtherSetHandler page;
    page.AdvancedShown = 1;
    page.LoadFromFile(SettingsFile("Emulate serial handshake: Yes\r\n"));
    EXPECT_TRUE(sectionOf(page).contains("Emulate serial handshake: Yes\r\nEmulate serial type: DTE\r\n"));
    connect("qz345-3.02"); // emulation DCE
    attach(page);
    page.TakeCapabilities(general.Capabilities());
    ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
    page.SerialEmulationType = 0;
    EXPECT_TRUE(sectionOf(page).contains("Emulate serial handshake: Yes\r\nEmulate serial type: DCE\r\n"));
}

// Without QoS the Performance group is shorter: it holds only the optimisation.
TEST_F(OtherPage, PerformanceGroupFollowsTheQosControls)
{
    handler.Version302 = 1;
    view.UpdateView();
    auto* group = control<QGroupBox>("groupPerformance");
    const int withQos = group->sizeHint().height();
    handler.Version302 = 0;
    view.UpdateView();
    EXPECT_LT(group->sizeHint().height(), withQos);
    EXPECT_TRUE(control<QComboBox>("comboQoS")->isHidden());
    EXPECT_TRUE(control<QLabel>("labelQosLatency")->isHidden());
}

TEST_F(OtherPage, QosLatencyValidation)
{
    struct Row
    {
        std::uint8_t version302;
        int modeEntry;
        const char* text;
        const char* message; // nullptr: passes
    };
    const char* notANumber = "The field \"Latency\" does not contain a valid integer value";
    const char* outOfRange = "The field \"Latency\" must be an integer between 1 - 1000000";
    const Row rows[] = {
        {1, 1, "", notANumber}, {1, 1, "0", outOfRange},    {1, 2, "1000001", outOfRange},
        {1, 1, "1", nullptr},   {1, 2, "1000000", nullptr}, {1, 0, "", nullptr},
        {0, 1, "", nullptr}, // without quality of service nothing is checked
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int{row.version302} << '/' << row.modeEntry << '/' << row.text);
        OtherSetHandler page;
        OtherView pageView{page};
        page.SetReports(&reports);
        page.Version302 = 1;
        pageView.UpdateView();
        auto* mode = pageView.Page()->findChild<QComboBox*>(QStringLiteral("comboQoS"));
        ChooseEntry(*mode, row.modeEntry);
        pageView.Page()
            ->findChild<QLineEdit*>(QStringLiteral("textQoSLatency"))
            ->setText(QString::fromLatin1(row.text));
        page.Version302 = row.version302;
        if (!row.message) {
            EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
            continue;
        }
        const ShownError shown = refusedInput(page);
        EXPECT_EQ(shown.title, QStringLiteral("Invalid Quality of service latency"));
        EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(row.message)});
        EXPECT_EQ(shown.helpTopic, 22);
    }
}

TEST_F(OtherPage, LatencyTakesSevenDigitsByTyping)
{
    handler.Version302 = 1;
    handler.QosMode = 1;
    view.UpdateView();
    view.Page()->show();
    auto* latency = control<QLineEdit>("textQoSLatency");
    latency->clear();
    latency->setFocus();
    QTest::keyClicks(latency, QStringLiteral("12a-345 678")); // the eighth digit is refused with a beep
    EXPECT_EQ(latency->text(), QStringLiteral("1234567"));
    EXPECT_EQ(handler.QosLatency, 1234567);
    QTest::keyClick(latency, Qt::Key_Backspace);
    EXPECT_EQ(handler.QosLatency, 123456);
}

// Handshake emulation: the list's entry counts while no type was chosen, in the write and in the file.
TEST_F(OtherPage, SerialEmulationTypeChosenOrTakenFromTheList)
{
    connect("qz345-4.01"); // emulation off
    readPage();
    handler.SerialEmulationType = 0;
    control<QCheckBox>("emuSerEnabled")->click();
    EXPECT_TRUE(control<QComboBox>("emuSerChoose")->isEnabled());
    choose("emuSerChoose", 1);
    EXPECT_EQ(handler.SerialEmulationType, 2);
    handler.SerialEmulationType = 0;
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xD7), (Frame{0xD7, 1, 2}));
    EXPECT_TRUE(savedSection().contains("Emulate serial handshake: Yes\r\nEmulate serial type: DCE\r\n"));

    // A type the module reported outside DTE and DCE would be refused by the command: validation says so.
    handler.SerialEmulationType = 3;
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid serial handshake emulation"));
    EXPECT_EQ(shown.helpTopic, 94);
}

TEST_F(OtherPage, FailedReadShowsItsCodeAndKeepsWhatCameBefore)
{
    connect("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0xC2, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x01c2)"));
    EXPECT_EQ(handler.ClassOfDevice, 0x240404u);
    EXPECT_EQ(handler.SerialEmulationType, 2);
    EXPECT_EQ(handler.QosMode, 0);
    EXPECT_EQ(sim->requests().size(), 4u);

    sim->with([](ModuleSimulator& m) {
        m.ClearFaults();
        m.SetFault(0xCD, SimFault::status(254));
    });
    expectErrorDialog(shown);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x02cd)"));
}

TEST_F(OtherPage, SectionOfTheSettingsFile)
{
    connect("qz345-3.02");
    readPage();
    // The class of device is saved in decimal: 0x240404 is 2360324. The key "Performance
    // optimazation" has the same spelling here and in the load rules, and has to stay equal on
    // both sides.
    EXPECT_EQ(savedSection(), QByteArray("# Other settings\r\n"
                                         "Class of device: 2360324\r\n"
                                         "Emulate serial handshake: Yes\r\n"
                                         "Emulate serial type: DCE\r\n"
                                         "Link timeout enabled: Yes\r\n"
                                         "Link timeout value: 32000\r\n"
                                         "Performance optimazation: Throughput\r\n"
                                         "Quality of service mode: Best effort\r\n"
                                         "Quality of service latency: 10000\r\n"
                                         "\r\n\r\n"));
    // Without quality of service, no QoS lines; the emulation lines stand whatever the module.
    handler.Version302 = 0;
    handler.FamilyQZ300 = 0;
    // Switched off, the timeout keeps its enabled line and loses the value line.
    handler.LinkTimeoutEnabled = 0;
    handler.PerformanceMode = 0;
    EXPECT_EQ(savedSection(), QByteArray("# Other settings\r\n"
                                         "Class of device: 2360324\r\n"
                                         "Emulate serial handshake: Yes\r\n"
                                         "Emulate serial type: DCE\r\n"
                                         "Link timeout enabled: No\r\n"
                                         "Performance optimazation: Latency\r\n"
                                         "\r\n\r\n"));
    handler.AdvancedShown = 0;
    EXPECT_TRUE(savedSection().isEmpty());
}

TEST_F(OtherPage, LoadRules)
{
    struct Held
    {
        std::uint32_t cod;
        int emuEnabled, emuType, perf, ltEnabled, lt, qosMode, qosLatency;
        bool operator==(const Held&) const = default;
    };
    struct Row
    {
        const char* name;
        QByteArray file;
        Held expected;
    };
    const Held start{0x240404, 0, 1, 1, 1, 5000, 1, 300};
    const Row rows[] = {
        {"whole section",
         "Class of device: 2136605196\r\nEmulate serial handshake: Yes\r\nEmulate serial type: DCE\r\n"
         "Link timeout enabled: Yes\r\nLink timeout value: 1000\r\nPerformance optimazation: Latency\r\n"
         "Quality of service mode: Guaranteed\r\nQuality of service latency: 25000\r\n",
         {0x7F5A020C, 1, 2, 0, 1, 1000, 2, 25000}},
        {"empty file", "", start},
        {"emulation type in lower case is DCE",
         "Emulate serial type: dte\r\n",
         {0x240404, 0, 2, 1, 1, 5000, 1, 300}},
        {"performance in lower case", "Performance optimazation: latency\r\n", start},
        {"handshake other text is off", "Emulate serial handshake: yes\r\n", start},
        {"link timeout other text is off",
         "Link timeout enabled: on\r\n",
         {0x240404, 0, 1, 1, 0, 5000, 1, 300}},
        // Held as given: validation refuses what the command cannot carry.
        {"link timeout too big for 16 bits",
         "Link timeout value: 65536\r\n",
         {0x240404, 0, 1, 1, 1, 65536, 1, 300}},
        {"link timeout negative", "Link timeout value: -5\r\n", {0x240404, 0, 1, 1, 1, -5, 1, 300}},
        {"link timeout 65535", "Link timeout value: 65535\r\n", {0x240404, 0, 1, 1, 1, 65535, 1, 300}},
        {"class of device not a number", "Class of device: 0x1F00\r\n", start},
        {"class of device -1", "Class of device: -1\r\n", start},
        {"QoS disabled clears the latency",
         "Quality of service mode: Disabled\r\nQuality of service latency: 7\r\n",
         {0x240404, 0, 1, 1, 1, 5000, 0, 0}},
        {"QoS latency not a number",
         "Quality of service mode: Best effort\r\nQuality of service latency: x\r\n", start},
        {"QoS mode other text", "Quality of service mode: best effort\r\nQuality of service latency: 9\r\n",
         start},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OtherSetHandler page;
        OtherView pageView{page};
        page.SetReports(&reports);
        page.ClassOfDevice = start.cod;
        page.SerialEmulationEnabled = static_cast<std::uint8_t>(start.emuEnabled);
        page.SerialEmulationType = start.emuType;
        page.PerformanceMode = static_cast<std::uint8_t>(start.perf);
        page.LinkTimeoutEnabled = static_cast<std::uint8_t>(start.ltEnabled);
        page.LinkTimeout = start.lt;
        page.QosMode = start.qosMode;
        page.QosLatency = start.qosLatency;
        pageView.UpdateView();
        EXPECT_EQ(page.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        const Held got{page.ClassOfDevice,
                       page.SerialEmulationEnabled,
                       page.SerialEmulationType,
                       page.PerformanceMode,
                       page.LinkTimeoutEnabled,
                       page.LinkTimeout,
                       page.QosMode,
                       page.QosLatency};
        EXPECT_TRUE(got == row.expected);
        EXPECT_EQ(pageView.Page()->findChild<QLineEdit*>(QStringLiteral("codValueBox"))->text(),
                  QString::asprintf("%08x", got.cod));
    }
}

// A loaded link timeout that is not a whole number of seconds is saved and written as loaded.
TEST_F(OtherPage, LoadedLinkTimeoutIsKeptExactly)
{
    connect("qz345-4.01");
    readPage();
    handler.LoadFromFile(SettingsFile("Link timeout enabled: Yes\r\nLink timeout value: 1000\r\n"));
    EXPECT_EQ(control<QSlider>("lstBar")->value(), 1);
    EXPECT_EQ(handler.LinkTimeoutValue(), 1000);
    EXPECT_TRUE(savedSection().contains("Link timeout value: 1000\r\n"));
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sentFrame(0xC3), (Frame{0xC3, 2, 0x03, 0xE8}));
}

// Every caption and value fits at the page's own size; with KESTRAVA_PAGE_SCREENSHOTS naming a folder, the
// page is also saved there as a picture.
TEST_F(OtherPage, CaptionsFitThePage)
{
    connect("qz345-3.02");
    readPage();
    expectControlsFit(
        view.Page(),
        [](const QWidget* w) {
            return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
                   qobject_cast<const QRadioButton*>(w);
        },
        QStringLiteral("pages-other.png"));
}

} // namespace

// The Serial port page against the simulator on a pseudo-terminal: what a read shows for each kind of
// module, the growth of the baud list, the user-defined rate and its value edit, the commands of read and
// write with their failures, and the settings file's section and load rules.

#include "GenSetHandler.h"
#include "KeyFilter.h"
#include "PageFixture.h"
#include "SerSetHandler.h"
#include "SerialView.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The held settings of the page, compared as one.
struct Held
{
    int baud, parity, dataBits, stopBits, flow, userEnabled;
    std::uint32_t userValue;
    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h)
{
    return out << "{baud " << h.baud << ", parity " << h.parity << ", data " << h.dataBits << ", stop "
               << h.stopBits << ", flow " << h.flow << ", user " << h.userEnabled << '/' << h.userValue
               << '}';
}

void setHeldOn(SerSetHandler& page, const Held& h)
{
    page.BaudIndex = h.baud;
    page.Parity = h.parity;
    page.DataBits = h.dataBits;
    page.StopBits = h.stopBits;
    page.FlowControl = h.flow;
    page.UserBaudEnabled = h.userEnabled;
    page.UserBaudValue = h.userValue;
}

QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

const QStringList kStandardRates{"2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const QStringList kHigherRates{"230400", "460800", "921600", "1382400"};

class SerialPage : public PageFixture
{
protected:
    // Connects to a simulated module and reads it as the main window does: the General page first, its
    // capabilities handed over, then this page, then the view.
    void connect(const std::string& profile, bool advancedShown = true)
    {
        connectTo(profile);
        attach(handler);
        attach(general);
        ASSERT_EQ(general.ReadFromDevice(), PageOutcome::Done);
        handler.FirmwareKnown = general.FirmwareKnown;
        handler.FamilyQZ300 = general.FamilyQZ300;
        handler.ProductId5 = general.ProductId5;
        handler.AdvancedShown = advancedShown ? 1 : 0;
        sim->clearRequests();
    }
    void readPage() { readAndShow(handler, view); }
    // The user picks entry `index` of a combo box.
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
    Held held() const
    {
        return {handler.BaudIndex,   handler.Parity,          handler.DataBits,     handler.StopBits,
                handler.FlowControl, handler.UserBaudEnabled, handler.UserBaudValue};
    }
    void setHeld(const Held& h) { setHeldOn(handler, h); }
    QByteArray savedSection() { return sectionOf(handler); }

    GenSetHandler general;
    SerSetHandler handler;
    SerialView view{handler};
};

TEST_F(SerialPage, ReadShowsTheModulesSettings)
{
    struct Row
    {
        const char* profile;
        std::vector<Frame> requests;
        QStringList rates; // the baud list without "User defined"
        const char* baud;  // the entry shown
        const char* parity;
        const char* stopBits;
        const char* flow;
        bool flowEnabled;
        bool userGroupShown;
        bool userEnabled;
        const char* value;
        const char* rate;
    };
    const Frame get{0x14, 0x00};
    const Frame getUser{0xD8, 0x00};
    const Row rows[] = {
        {"qz100-2.09", {get}, kStandardRates, "9600", "None", "1", "Off", true, false, false, "", "N/A"},
        {"qz310-3.01",
         {get, getUser},
         kStandardRates + kHigherRates,
         "115200",
         "None",
         "1",
         "On",
         false,
         true,
         false,
         "225",
         "  54931.64"},
        {"qz345-4.01",
         {get, getUser},
         kStandardRates + kHigherRates,
         "User defined",
         "None",
         "1",
         "On",
         false,
         true,
         true,
         "2400",
         " 585937.50"},
        {"p5-4.00",
         {get, getUser},
         kStandardRates + QStringList{"230400"},
         "57600",
         "Even",
         "2",
         "Off",
         true,
         true,
         false,
         "",
         "N/A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SerSetHandler page;
        SerialView pageView{page};
        page.SetReports(&reports);
        connect(row.profile);
        page.SetCommunicator(&comm);
        page.FirmwareKnown = general.FirmwareKnown;
        page.FamilyQZ300 = general.FamilyQZ300;
        page.ProductId5 = general.ProductId5;
        page.AdvancedShown = 1;
        const int stepsBefore = ProgForm->bar()->value();
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        pageView.UpdateView();
        EXPECT_EQ(sim->requests(), row.requests);
        EXPECT_EQ(ProgForm->bar()->value() - stepsBefore, general.FirmwareKnown ? 1 : 0);

        auto find = [&pageView](const char* name) {
            return pageView.Page()->findChild<QWidget*>(QString::fromLatin1(name));
        };
        auto* baud = static_cast<QComboBox*>(find("BaudrateBox"));
        QStringList shownEntries = row.rates;
        if (row.userEnabled)
            shownEntries << QStringLiteral("User defined");
        EXPECT_EQ(entries(baud), shownEntries);
        EXPECT_EQ(baud->currentText(), QString::fromLatin1(row.baud));
        EXPECT_EQ(static_cast<QComboBox*>(find("ParityBox"))->currentText(), QString::fromLatin1(row.parity));
        EXPECT_EQ(static_cast<QComboBox*>(find("dataBitsBox"))->currentText(), QStringLiteral("8"));
        EXPECT_EQ(static_cast<QComboBox*>(find("stopBitsBox"))->currentText(),
                  QString::fromLatin1(row.stopBits));
        auto* flow = static_cast<QComboBox*>(find("flowBox"));
        EXPECT_EQ(flow->currentText(), QString::fromLatin1(row.flow));
        EXPECT_EQ(flow->isEnabled(), row.flowEnabled);
        EXPECT_EQ(!find("groupUserDefinedBaud")->isHidden(), row.userGroupShown);
        EXPECT_EQ(static_cast<QCheckBox*>(find("udbEnabled"))->isChecked(), row.userEnabled);
        EXPECT_EQ(find("baudCap")->isEnabled(), row.userEnabled);
        EXPECT_EQ(find("udbLabel1")->isEnabled(), row.userEnabled);
        EXPECT_EQ(static_cast<QLineEdit*>(find("baudvalue"))->text(), QString::fromLatin1(row.value));
        EXPECT_EQ(static_cast<QLabel*>(find("baudCap"))->text(), QString::fromLatin1(row.rate));
    }
}

// The QZ300 family has flow control on whatever the module reports, and saves it so.
TEST_F(SerialPage, FamilyQz300HasFlowControlOn)
{
    connect("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetSetting(0x14, {5, 0, 0, 8, 1}); });
    readPage();
    EXPECT_EQ(handler.FlowControl, 1);
    EXPECT_TRUE(savedSection().contains("Serial flow control: On\r\n"));
}

// Without a view (as the command-line tool runs the page), a read or a load on a QZ300-family module holds
// flow control on all the same, and the section it saves says so.
TEST_F(SerialPage, FamilyQz300HoldsFlowControlOnWithoutAView)
{
    connect("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetSetting(0x14, {5, 0, 0, 8, 1}); });
    SerSetHandler alone;
    attach(alone);
    alone.TakeCapabilities(general.Capabilities());
    ASSERT_EQ(alone.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(alone.FlowControl, 1);
    EXPECT_EQ(alone.LoadFromFile(SettingsFile("Serial flow control: Off\r\n")), PageOutcome::Done);
    EXPECT_EQ(alone.FlowControl, 1);
    EXPECT_TRUE(sectionOf(alone).contains("Serial flow control: On\r\n"));
}

TEST_F(SerialPage, AdvancedSettingsShowTheUserDefinedRate)
{
    connect("qz345-3.02", false);
    readPage();
    EXPECT_TRUE(control<QGroupBox>("groupUserDefinedBaud")->isHidden());
    handler.AdvancedShown = 1;
    view.UpdateView();
    EXPECT_FALSE(control<QGroupBox>("groupUserDefinedBaud")->isHidden());
}

TEST_F(SerialPage, BaudListGrowsOnceWithTheCapabilities)
{
    struct Row
    {
        const char* name;
        std::uint8_t family300, product5;
        int userEnabledBefore; // the user-defined rate was on before the capabilities were known
        QStringList rates;
    };
    const Row rows[] = {
        {"other", 0, 0, 0, kStandardRates},
        {"QZ300 family", 1, 0, 0, kStandardRates + kHigherRates},
        {"product 5", 0, 1, 0, kStandardRates + QStringList{"230400"}},
        {"QZ300 family after User defined", 1, 0, 1,
         kStandardRates + kHigherRates + QStringList{"User defined"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SerSetHandler page;
        SerialView pageView{page};
        auto* baud = pageView.Page()->findChild<QComboBox*>(QStringLiteral("BaudrateBox"));
        page.UserBaudEnabled = row.userEnabledBefore;
        page.UserBaudValue = 225;
        pageView.UpdateView();
        page.FamilyQZ300 = row.family300;
        page.ProductId5 = row.product5;
        page.BaudIndex = 8;
        pageView.UpdateView();
        pageView.UpdateView();
        EXPECT_EQ(entries(baud), row.rates);
        if (row.userEnabledBefore) {
            EXPECT_EQ(pageView.UserBaudEntry, 11);
            EXPECT_EQ(baud->currentText(), QStringLiteral("User defined"));
        } else {
            // Index 8 is 230400 where the list has it, else nothing is selected.
            EXPECT_EQ(baud->currentText(), row.rates.size() > 7 ? QStringLiteral("230400") : QString());
        }
    }
}

TEST_F(SerialPage, UserDefinedRateTakesAnEntryOfItsOwn)
{
    connect("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetSetting(0xD8, {1, 0x00, 0xE1}); }); // on, 225
    readPage();
    auto* baud = control<QComboBox>("BaudrateBox");
    EXPECT_EQ(view.UserBaudEntry, 11);
    EXPECT_EQ(baud->count(), 12);
    EXPECT_EQ(baud->currentIndex(), 11);
    EXPECT_EQ(baud->currentText(), QStringLiteral("User defined"));
    EXPECT_EQ(control<QLabel>("baudCap")->text(), QStringLiteral("  54931.64"));
    EXPECT_TRUE(control<QLineEdit>("baudvalue")->isEnabled());

    // Choosing "User defined" itself changes nothing.
    choose("BaudrateBox", 11);
    EXPECT_EQ(handler.BaudIndex, 5);
    EXPECT_EQ(handler.UserBaudEnabled, 1);

    // Choosing a rate switches the user-defined rate off and takes its entry away.
    handler.Modified = 0;
    choose("BaudrateBox", 5);
    EXPECT_EQ(handler.BaudIndex, 6);
    EXPECT_EQ(handler.UserBaudEnabled, 0);
    EXPECT_EQ(view.UserBaudEntry, -1);
    EXPECT_EQ(handler.Modified, 1);
    EXPECT_FALSE(control<QCheckBox>("udbEnabled")->isChecked());
    EXPECT_EQ(entries(baud), kStandardRates + kHigherRates);
    EXPECT_EQ(baud->currentText(), QStringLiteral("57600"));
    EXPECT_FALSE(control<QLineEdit>("baudvalue")->isEnabled());
    EXPECT_FALSE(control<QLabel>("ubdLabel4")->isEnabled());

    // Switched on with an empty value: no rate to show, and the check refuses it.
    control<QLineEdit>("baudvalue")->clear();
    control<QCheckBox>("udbEnabled")->click();
    EXPECT_EQ(handler.UserBaudEnabled, 1);
    EXPECT_EQ(handler.UserBaudValue, 0u);
    EXPECT_EQ(control<QLabel>("baudCap")->text(), QStringLiteral("N/A"));
    EXPECT_EQ(baud->currentText(), QStringLiteral("User defined"));
    ShownError shown = refusedInput(handler);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid user defined baudrate"));
    EXPECT_EQ(shown.lines,
              QStringList{QStringLiteral(
                  "The field \"Value\" must have a value between 1 - 6144 when user defined baudrate "
                  "is enabled")});
    EXPECT_EQ(shown.helpTopic, 94);

    for (std::uint32_t value : {1u, 6144u}) {
        handler.UserBaudValue = value;
        EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    }
    handler.UserBaudValue = 6145;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
}

// Digits and backspace only, four digits at most by typing; the rate follows what is typed.
TEST_F(SerialPage, ValueEditTakesFourDigits)
{
    connect("qz345-3.02");
    readPage();
    view.Page()->show();
    control<QCheckBox>("udbEnabled")->click();
    auto* value = control<QLineEdit>("baudvalue");
    value->clear();
    value->setFocus();

    QTest::keyClicks(value, QStringLiteral("2x2-5"));
    EXPECT_EQ(value->text(), QStringLiteral("225"));
    EXPECT_EQ(handler.UserBaudValue, 225u);
    EXPECT_EQ(control<QLabel>("baudCap")->text(), QStringLiteral("  54931.64"));

    QTest::keyClicks(value, QStringLiteral("19")); // the fifth digit is refused (with a beep)
    EXPECT_EQ(value->text(), QStringLiteral("2251"));
    QTest::keyClick(value, Qt::Key_A);
    EXPECT_EQ(value->text(), QStringLiteral("2251"));
    QTest::keyClick(value, Qt::Key_Backspace);
    QTest::keyClick(value, Qt::Key_7);
    EXPECT_EQ(value->text(), QStringLiteral("2257"));
    EXPECT_EQ(handler.UserBaudValue, 2257u);
}

TEST_F(SerialPage, FailedReadShowsItsCodeAndKeepsWhatCameBefore)
{
    connect("qz345-3.02");
    handler.UserBaudValue = 77;
    sim->with([](ModuleSimulator& m) { m.SetFault(0xD8, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x01d8)"));
    EXPECT_EQ(handler.BaudIndex, 5);
    EXPECT_EQ(handler.UserBaudValue, 77u);

    sim->with([](ModuleSimulator& m) { m.SetFault(0x14, SimFault::status(254)); });
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0114)"));
    EXPECT_EQ(sim->requests().size(), 3u);
}

TEST_F(SerialPage, WriteSendsTheHeldSettings)
{
    struct Row
    {
        const char* profile;
        int userEnabled;
        std::uint32_t userValue;
        std::vector<Frame> frames;
    };
    const Row rows[] = {
        {"qz345-3.02", 0, 225, {{0x15, 0x05, 6, 1, 2, 7, 2}, {0xD9, 0x03, 0, 0x00, 0x00}}},
        {"qz345-3.02", 1, 225, {{0x15, 0x05, 6, 1, 2, 7, 2}, {0xD9, 0x03, 1, 0x00, 0xE1}}},
        {"qz100-2.09", 1, 225, {{0x15, 0x05, 6, 1, 2, 7, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile + std::to_string(row.userEnabled));
        connect(row.profile);
        setHeld({6, 2, 7, 2, 1, row.userEnabled, row.userValue});
        ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
        ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.frames);
        EXPECT_EQ(ProgForm->bar()->value(), static_cast<int>(row.frames.size()));
    }
}

// Values the command cannot take are refused before anything is sent, also those too big for a byte.
TEST_F(SerialPage, WriteOfValuesOutOfRangeFailsWithBadParameter)
{
    connect("qz345-3.02");
    for (const Held& h : {Held{5, 0, 9, 1, 1, 0, 0}, Held{5, 0, 8 + 256, 1, 1, 0, 0},
                          Held{5, 0, 8, 257, 1, 0, 0}, Held{0, 0, 8, 1, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << h);
        setHeld(h);
        ShownError shown;
        expectErrorDialog(shown);
        EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
        EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0215)"));
        EXPECT_EQ(shown.lines.value(1), QStringLiteral("The reason was: Bad parameter"));
    }
    // A divisor too big for the command's 16 bits is not sent cut down to them.
    setHeld({5, 0, 8, 1, 1, 1, 65536 + 225});
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x02d9)"));
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0x15, 0x05, 5, 1, 0, 8, 1}}));
}

TEST_F(SerialPage, SectionOfTheSettingsFile)
{
    EXPECT_EQ(savedSection(), QByteArray("# Serial port settings\r\n\r\n\r\n")); // before any read

    connect("qz345-4.01");
    readPage();
    EXPECT_EQ(savedSection(), QByteArray("# Serial port settings\r\n"
                                         "Serial baudrate: 230400\r\n"
                                         "Serial parity: None\r\n"
                                         "Serial databits: 8\r\n"
                                         "Serial stopbits: 1\r\n"
                                         "Serial flow control: On\r\n"
                                         "User defined baudrate: Yes\r\n"
                                         "Value user define baudrate: 2400\r\n"
                                         "\r\n\r\n"));

    // Without known software there are no user-defined lines; a value without a text writes no line.
    handler.FirmwareKnown = 0;
    setHeld({11, 1, 9, 2, 0, 1, 2400});
    EXPECT_EQ(savedSection(), QByteArray("# Serial port settings\r\n"
                                         "Serial baudrate: 1382400\r\n"
                                         "Serial parity: Odd\r\n"
                                         "Serial stopbits: 2\r\n"
                                         "Serial flow control: Off\r\n"
                                         "\r\n\r\n"));
}

TEST_F(SerialPage, LoadRules)
{
    struct Row
    {
        const char* name;
        QByteArray file;
        Held expected;
    };
    const Held start{5, 0, 8, 1, 0, 0, 100};
    const Row rows[] = {
        {"whole section, CR LF",
         "# Serial port settings\r\nSerial baudrate: 115200\r\nSerial parity: Even\r\nSerial databits: 7\r\n"
         "Serial stopbits: 2\r\nSerial flow control: On\r\nUser defined baudrate: Yes\r\n"
         "Value user define baudrate: 300\r\n",
         {7, 2, 7, 2, 1, 1, 300}},
        {"whole section, LF",
         "Serial baudrate: 115200\nSerial parity: Even\nSerial databits: 7\nSerial stopbits: 2\n"
         "Serial flow control: On\nUser defined baudrate: Yes\nValue user define baudrate: 300\n",
         {7, 2, 7, 2, 1, 1, 300}},
        {"empty file", "", start},
        {"highest rate", "Serial baudrate: 1382400\r\n", {11, 0, 8, 1, 0, 0, 100}},
        {"unknown rate", "Serial baudrate: 1234\r\n", start},
        {"rate with a trailing space", "Serial baudrate: 9600 \r\n", start},
        {"parity in lower case", "Serial parity: odd\r\n", start},
        {"data bits 9", "Serial databits: 9\r\n", {5, 0, 9, 1, 0, 0, 100}},
        {"data bits not a number", "Serial databits: eight\r\nSerial stopbits: -1\r\n", start},
        {"flow control other text", "Serial flow control: Maybe\r\n", {5, 0, 8, 1, 1, 0, 100}},
        {"flow control empty", "Serial flow control:\r\n", {5, 0, 8, 1, 1, 0, 100}},
        {"user-defined rate other text", "User defined baudrate: yes\r\nValue user define baudrate: x\r\n",
         start},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SerSetHandler page;
        SerialView pageView{page};
        page.FirmwareKnown = 1;
        setHeldOn(page, start);
        pageView.UpdateView();
        EXPECT_EQ(page.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        const Held got{page.BaudIndex,   page.Parity,          page.DataBits,     page.StopBits,
                       page.FlowControl, page.UserBaudEnabled, page.UserBaudValue};
        EXPECT_EQ(got, row.expected);
    }
}

// Data bits of 9 from a file stay held: no entry shows them and the section leaves them out.
TEST_F(SerialPage, LoadedDataBitsOutOfRangeSelectNothing)
{
    view.UpdateView();
    handler.LoadFromFile(SettingsFile("Serial databits: 9\r\nSerial baudrate: 57600\r\n"));
    EXPECT_EQ(handler.DataBits, 9);
    EXPECT_EQ(control<QComboBox>("dataBitsBox")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(control<QComboBox>("BaudrateBox")->currentText(), QStringLiteral("57600"));
    EXPECT_FALSE(savedSection().contains("databits"));
}

// Every caption and value fits at the page's own size, at the font in use; with KESTRAVA_PAGE_SCREENSHOTS
// naming a folder, the page is also saved there as a picture.
TEST_F(SerialPage, CaptionsFitThePage)
{
    connect("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetSetting(0xD8, {1, 0x00, 0xE1}); });
    readPage();
    expectControlsFit(
        view.Page(),
        [](const QWidget* w) {
            return qobject_cast<const QLabel*>(w) || qobject_cast<const QComboBox*>(w) ||
                   qobject_cast<const QCheckBox*>(w);
        },
        QStringLiteral("pages-serial.png"));
}

// ---------------------------------------------------------------------------------------------------------
// As a user works the page: a choice in each drop-down list marks the page modified and changes that one
// setting, a list that is disabled takes no choice, and the value edit beeps only for a digit beyond the
// fourth.

class SerialChoices : public PageFixture
{
protected:
    // A module whose lists are all open to the user (flow control is not fixed), read as the main window
    // reads it.
    void SetUp() override
    {
        PageFixture::SetUp();
        connectWithCapabilities("p5-4.00", general, handler);
        handler.AdvancedShown = 1;
        ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
        handler.Modified = 0;
    }
    Held held() const
    {
        return {handler.BaudIndex,   handler.Parity,          handler.DataBits,     handler.StopBits,
                handler.FlowControl, handler.UserBaudEnabled, handler.UserBaudValue};
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }

    GenSetHandler general;
    SerSetHandler handler;
    SerialView view{handler};
};

TEST_F(SerialChoices, EachListChangesItsOwnSettingAlone)
{
    struct Row
    {
        const char* box;
        Qt::Key key;
        const char* shown; // the entry shown afterwards
        int Held::*setting;
        int value; // the setting afterwards
    };
    // The module holds 57600, even parity, 8 data bits, 2 stop bits, flow control off.
    const Row rows[] = {
        {"BaudrateBox", Qt::Key_Down, "115200", &Held::baud, 7},
        {"BaudrateBox", Qt::Key_End, "230400", &Held::baud, 8},
        {"BaudrateBox", Qt::Key_Home, "2400", &Held::baud, 1},
        {"ParityBox", Qt::Key_Up, "Odd", &Held::parity, 1},
        {"ParityBox", Qt::Key_Home, "None", &Held::parity, 0},
        {"stopBitsBox", Qt::Key_Up, "1", &Held::stopBits, 1},
        {"flowBox", Qt::Key_Down, "On", &Held::flow, 1},
    };
    const Held read = held();
    ASSERT_EQ(read, (Held{6, 2, 8, 2, 0, 0, 0}));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.shown);
        auto* box = control<QComboBox>(row.box);
        QTest::keyClick(box, row.key); // as the user picks the entry from the keyboard
        EXPECT_EQ(box->currentText(), QString::fromLatin1(row.shown));
        EXPECT_EQ(handler.Modified, 1);
        Held expected = read;
        expected.*row.setting = row.value;
        EXPECT_EQ(held(), expected);

        // Back to what was read, for the next row.
        handler.BaudIndex = read.baud;
        handler.Parity = read.parity;
        handler.StopBits = read.stopBits;
        handler.FlowControl = read.flow;
        view.UpdateView();
        handler.Modified = 0;
    }
}

// The data bits are not configurable: the list is disabled and a key there changes nothing.
TEST_F(SerialChoices, TheDisabledListTakesNoChoice)
{
    auto* dataBits = control<QComboBox>("dataBitsBox");
    ASSERT_FALSE(dataBits->isEnabled());
    const Held before = held();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home})
        QTest::keyClick(dataBits, key);
    EXPECT_EQ(dataBits->currentText(), QStringLiteral("8"));
    EXPECT_EQ(handler.Modified, 0);
    EXPECT_EQ(held(), before);
}

TEST_F(SerialChoices, ValueEditBeepsOnlyBeyondTheFourthDigit)
{
    view.Page()->show();
    control<QCheckBox>("udbEnabled")->click();
    auto* value = control<QLineEdit>("baudvalue");
    value->clear();
    int beeps = 0;
    const KeyBeep previous = SetKeyBeep([&beeps] { ++beeps; });

    QTest::keyClicks(value, QStringLiteral("2x2-"));
    EXPECT_EQ(beeps, 0); // a letter or sign among fewer than four characters is refused silently
    QTest::keyClicks(value, QStringLiteral("51"));
    EXPECT_EQ(value->text(), QStringLiteral("2251"));
    EXPECT_EQ(beeps, 0);
    QTest::keyClicks(value, QStringLiteral("9x"));
    EXPECT_EQ(value->text(), QStringLiteral("2251"));
    EXPECT_EQ(beeps, 2); // beyond the fourth, every key beeps
    QTest::keyClick(value, Qt::Key_Backspace);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(handler.UserBaudValue, 225u);
    SetKeyBeep(previous);
}

} // namespace

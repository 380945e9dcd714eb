// The Scan and Output power page against the simulator on a pseudo-terminal: what a read shows, the frames
// of a write and the powers the module applied, the input checks with their help topics, the key filter,
// the settings file's section and load rules; and through the main window, the applied powers shown
// after a whole write.

#include "MainWindowFixture.h"
#include "PageFixture.h"
#include "ScanOutputView.h"
#include "SopSetHandler.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The held values of the page, compared as one.
struct Held
{
    // The order of these members is a contract: the tables below fill Held by position, as in {1,
    // 2048, 18, 0, 2048, 18, 10, 0}. Since they share one type, two swapped members would still
    // compile and quietly change what each row means.
    int inqOn, inqInterval, inqWindow, pageOn, pageInterval, pageWindow, maxPower, defaultPower;
    // Compares member by member, so a new member joins the comparison by itself. The printing
    // operator, heldOf and setHeldOn list the members by hand and have to be extended with it.
    bool operator==(const Held&) const = default;
};

// GoogleTest finds this operator through the namespace of Held and uses it to print both sides of
// a failed comparison as readable values.
std::ostream& operator<<(std::ostream& out, const Held& h)
{
    return out << "{inquiry " << h.inqOn << ' ' << h.inqInterval << '/' << h.inqWindow << ", page "
               << h.pageOn << ' ' << h.pageInterval << '/' << h.pageWindow << ", max " << h.maxPower
               << ", default " << h.defaultPower << '}';
}

Held heldOf(const SopSetHandler& page)
{
    // Filled by position, in the order in which Held declares its members. The two scan flags
    // widen to int here, which a braced list allows without a cast.
    return {page.InquiryScanEnabled, page.InquiryScanInterval, page.InquiryScanWindow, page.PageScanEnabled,
            page.PageScanInterval,   page.PageScanWindow,      page.MaxTxPower,        page.DefaultTxPower};
}

void setHeldOn(SopSetHandler& page, const Held& h)
{
    // The braced rows hold int, while the page keeps its flags in eight bits, hence the cast; the
    // tables use 0 and 1. Assigning the page's members directly bypasses the edit fields and the
    // key filter, which is how a row can hold 99999 or a power of 21.
    page.InquiryScanEnabled = static_cast<std::uint8_t>(h.inqOn);
    page.InquiryScanInterval = h.inqInterval;
    page.InquiryScanWindow = h.inqWindow;
    page.PageScanEnabled = static_cast<std::uint8_t>(h.pageOn);
    page.PageScanInterval = h.pageInterval;
    page.PageScanWindow = h.pageWindow;
    page.MaxTxPower = h.maxPower;
    page.DefaultTxPower = h.defaultPower;
}

class ScanOutputPage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    ScanOutputPage() { handler.SetReports(&reports); }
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
    QString text(const char* edit) { return control<QLineEdit>(edit)->text(); }
    void setHeld(const Held& h)
    {
        setHeldOn(handler, h);
        view.UpdateView();
    }
    QByteArray savedSection() { return sectionOf(handler); }

    SopSetHandler handler;
    ScanOutputView view{handler};
};

TEST_F(ScanOutputPage, ReadShowsTheScansAndPowers)
{
    struct Row
    {
        const char* profile;
        Held held;
        const char* inqInterval;
        const char* pageInterval;
        const char* maxPower;
        const char* defaultPower;
    };
    const Row rows[] = {
        {"qz345-3.02", {1, 2048, 18, 1, 2048, 18, 17, 4}, "2048", "2048", "17", "4"},
        // Page scan 0 / 0 is off: the fields are empty and the held values stay.
        {"qz345-4.01", {1, 2048, 18, 0, 2048, 18, 10, 0}, "2048", "", "10", "0"},
        {"p5-4.00", {1, 2048, 18, 1, 2048, 18, 4, -6}, "2048", "2048", "4", "-6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SopSetHandler page;
        ScanOutputView pageView{page};
        page.SetReports(&reports);
        connect(row.profile);
        page.SetCommunicator(&comm);
        const int stepsBefore = ProgForm->bar()->value();
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        pageView.UpdateView();
        EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0xC4, 0}, {0xC6, 0}, {0xD2, 0}, {0xD4, 0}}));
        EXPECT_EQ(ProgForm->bar()->value() - stepsBefore, 4);
        EXPECT_EQ(heldOf(page), row.held);
        auto find = [&pageView](const char* name) {
            return pageView.Page()->findChild<QWidget*>(QString::fromLatin1(name));
        };
        EXPECT_EQ(static_cast<QLineEdit*>(find("inqScanInt"))->text(), QString::fromLatin1(row.inqInterval));
        EXPECT_EQ(static_cast<QLineEdit*>(find("pageScanInt"))->text(),
                  QString::fromLatin1(row.pageInterval));
        const bool pageOn = row.held.pageOn != 0;
        EXPECT_EQ(static_cast<QCheckBox*>(find("pageScanBox"))->isChecked(), pageOn);
        for (const char* name : {"pageScanInt", "pageScanWind", "pageScanLabel1", "pageScanLabel2"})
            EXPECT_EQ(find(name)->isEnabled(), pageOn) << name;
        EXPECT_EQ(static_cast<QLineEdit*>(find("maxTxPower"))->text(), QString::fromLatin1(row.maxPower));
        EXPECT_EQ(static_cast<QLineEdit*>(find("defaultTxPowerText"))->text(),
                  QString::fromLatin1(row.defaultPower));
    }
}

// A scan switched off empties its fields and keeps its values; switched on again it shows them, and
// emptying the fields of a scan that is off changes nothing held.
TEST_F(ScanOutputPage, ScanOffKeepsItsValues)
{
    setHeld({1, 400, 40, 1, 2048, 18, 0, 0});
    auto* box = control<QCheckBox>("inqScanEnabled");
    // click() runs the connected slots before it returns, so the result can be checked on the next
    // line. The first click empties the fields while 400 stays held; the second one fills them
    // again from the held 400 and 40.
    box->click();
    EXPECT_EQ(handler.InquiryScanEnabled, 0);
    EXPECT_EQ(text("inqScanInt"), QString());
    EXPECT_FALSE(control<QLineEdit>("inqScanWind")->isEnabled());
    EXPECT_EQ(handler.InquiryScanInterval, 400);
    box->click();
    EXPECT_EQ(text("inqScanInt"), QStringLiteral("400"));
    EXPECT_EQ(text("inqScanWind"), QStringLiteral("40"));

    // Setting the text from code also reaches the held value, with no redraw or focus change in
    // between, and marks the page as modified.
    control<QLineEdit>("inqScanWind")->setText(QStringLiteral("90"));
    EXPECT_EQ(handler.InquiryScanWindow, 90);
    EXPECT_EQ(handler.Modified, 1);
}

TEST_F(ScanOutputPage, WriteSendsTheScansAndTakesTheAppliedPowers)
{
    struct Row
    {
        const char* profile;
        Held held;
        std::vector<Frame> frames;
        int appliedMax, appliedDefault;
    };
    const Row rows[] = {
        {"qz345-3.02",
         {1, 4096, 18, 0, 1000, 500, 17, -3},
         {{0xC5, 4, 0x10, 0x00, 0x00, 0x12},
          {0xC7, 4, 0, 0, 0, 0},
          {0xD5, 2, 0x00, 0x11},
          {0xD3, 2, 0xFF, 0xFD}},
         17,
         -3},
        // This radio applies -30 to 8 dBm, the default power not above the maximum.
        {"p5-4.00",
         {0, 0, 0, 1, 18, 18, 20, 12},
         {{0xC5, 4, 0, 0, 0, 0},
          {0xC7, 4, 0x00, 0x12, 0x00, 0x12},
          {0xD5, 2, 0x00, 0x14},
          {0xD3, 2, 0x00, 0x0C}},
         8,
         8},
        {"p5-4.00",
         {0, 0, 0, 0, 0, 0, -90, -90},
         {{0xC5, 4, 0, 0, 0, 0}, {0xC7, 4, 0, 0, 0, 0}, {0xD5, 2, 0xFF, 0xA6}, {0xD3, 2, 0xFF, 0xA6}},
         -30,
         -30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        connect(row.profile);
        setHeld(row.held);
        ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
        ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.frames);
        EXPECT_EQ(ProgForm->bar()->value(), 4);
        EXPECT_EQ(handler.MaxTxPower, row.appliedMax);
        EXPECT_EQ(handler.DefaultTxPower, row.appliedDefault);
        view.UpdateView();
        EXPECT_EQ(text("maxTxPower"), QString::number(row.appliedMax));
        EXPECT_EQ(text("defaultTxPowerText"), QString::number(row.appliedDefault));
    }
}

TEST_F(ScanOutputPage, FailedCommandsShowTheirCodes)
{
    connect("qz345-3.02");
    expectEachRefusalShowsItsCode({0xC4, 0xC6, 0xD2, 0xD4}, true,
                                  [this] { return handler.ReadFromDevice(); });
    setHeld({1, 2048, 18, 1, 2048, 18, 4, 4});
    for (std::uint8_t opcode : {0xC5, 0xC7, 0xD5, 0xD3}) {
        SCOPED_TRACE(opcode);
        sim->with([opcode](ModuleSimulator& m) {
            m.ClearFaults();
            m.SetFault(opcode, SimFault::status(253));
        });
        ShownError shown;
        expectErrorDialog(shown);
        EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
        EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x02%1)").arg(int{opcode}, 2, 16));
        EXPECT_EQ(shown.helpTopic, 121);
    }
}

// The checks in their order, each with the help topic of its group; `edits` overrides a field's text
// after the held values are shown.
TEST_F(ScanOutputPage, ValidationRules)
{
    struct Row
    {
        const char* name;
        Held held;
        std::vector<std::pair<const char*, const char*>> edits;
        const char* title; // nullptr: passes
        const char* message;
        int help;
    };
    const Held ok{1, 18, 18, 1, 4096, 4096, 20, -90};
    const char* inquiry = "Invalid inquiry scan parameter";
    const char* pageTitle = "Invalid page scan parameter";
    const char* power = "Invalid power settings parameter";
    const Row rows[] = {
        {"all at their limits", ok, {}, nullptr, nullptr, 0},
        {"scans off with bad values", {0, 1, 99999, 0, -4, 0, 0, 0}, {}, nullptr, nullptr, 0},
        {"inquiry interval empty",
         ok,
         {{"inqScanInt", ""}},
         inquiry,
         "The field \"Scan interval\" must have a value when inquiry scan is enabled",
         72},
        {"inquiry window empty, a value held",
         ok,
         {{"inqScanWind", ""}},
         inquiry,
         "The field \"Scan window\" must have a value when inquiry scan is enabled",
         72},
        {"inquiry interval 17",
         {1, 17, 17, 0, 0, 0, 0, 0},
         {},
         inquiry,
         "The field \"Scan interval\" must have a value between 18-4096 when inquiry scan is enabled",
         72},
        {"inquiry window 4097",
         {1, 4096, 4097, 0, 0, 0, 0, 0},
         {},
         inquiry,
         "The field \"Scan window\" must have a value between 18-4096 when inquiry scan is enabled",
         72},
        {"inquiry window above interval",
         {1, 18, 19, 0, 0, 0, 0, 0},
         {},
         inquiry,
         "The field \"Scan window\" must have a value equal or less that \"Scan interval\" when inquiry "
         "scan is enabled",
         72},
        {"page window above interval",
         {0, 0, 0, 1, 100, 101, 0, 0},
         {},
         pageTitle,
         "The field \"Scan window\" must have a value equal or less that \"Scan interval\" when page scan "
         "is enabled",
         73},
        {"page interval empty",
         {0, 0, 0, 1, 100, 100, 0, 0},
         {{"pageScanInt", ""}},
         pageTitle,
         "The field \"Scan interval\" must have a value when page scan is enabled",
         73},
        {"max power empty",
         ok,
         {{"maxTxPower", ""}},
         power,
         "The field \"Max TX Power\" must have a value",
         74},
        {"max power only a minus sign",
         ok,
         {{"maxTxPower", "-"}},
         power,
         "The field \"Max TX Power\" has an invalid value",
         74},
        {"default power empty",
         ok,
         {{"defaultTxPowerText", ""}},
         power,
         "The field \"Default TX Power\" must have a value",
         74},
        {"default power not a number",
         ok,
         {{"defaultTxPowerText", "1-"}},
         power,
         "The field \"Defualt TX Power\" has an invalid value",
         74},
        {"max power -91",
         ok,
         {{"maxTxPower", "-91"}},
         power,
         "The field \"Max TX Power\" must have a value between -90 and 20",
         74},
        {"default power 21 from a file",
         {0, 0, 0, 0, 0, 0, 0, 21},
         {},
         power,
         "The field \"Default TX Power\" must have a value between -90 and 20",
         74},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setHeld(row.held);
        for (const auto& [edit, value] : row.edits)
            control<QLineEdit>(edit)->setText(QString::fromLatin1(value));
        if (!row.title) {
            EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
            continue;
        }
        const ShownError shown = refusedInput(handler);
        EXPECT_EQ(shown.title, QString::fromLatin1(row.title));
        EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(row.message)});
        EXPECT_EQ(shown.helpTopic, row.help);
    }
}

// The rules see what the edits hold now: a field emptied by the user fails until the page shows a value in
// it again, and a page without a view checks its held numbers alone.
TEST_F(ScanOutputPage, RulesFollowTheEditsAsTheyAreShown)
{
    setHeld({1, 18, 18, 1, 4096, 4096, 20, -90});
    control<QLineEdit>("inqScanWind")->setText(QString());
    control<QLineEdit>("maxTxPower")->setText(QStringLiteral("-"));
    EXPECT_EQ(refusedInput(handler).lines,
              QStringList{QStringLiteral(
                  "The field \"Scan window\" must have a value when inquiry scan is enabled")});
    EXPECT_EQ(handler.LoadFromFile(SettingsFile("Inquiry scan window: 18\r\nMax TX Power: 5\r\n")),
              PageOutcome::Done);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);

    SopSetHandler alone;
    alone.SetReports(&reports);
    setHeldOn(alone, {1, 18, 18, 1, 4096, 4096, 20, -90});
    EXPECT_EQ(alone.ValidateInput(), PageOutcome::Done);
    alone.MaxTxPower = 21;
    EXPECT_EQ(refusedInput(alone).lines,
              QStringList{QStringLiteral("The field \"Max TX Power\" must have a value between -90 and 20")});
}

TEST_F(ScanOutputPage, KeyFilter)
{
    struct Row
    {
        const char* edit;
        const char* before;
        QChar key;
        KeyVerdict verdict;
    };
    const Row rows[] = {
        {"maxTxPower", "", u'-', KeyVerdict::Accept},
        {"maxTxPower", "-9", u'0', KeyVerdict::Accept},
        {"maxTxPower", "-90", u'1', KeyVerdict::RefuseWithBeep},
        {"maxTxPower", "-90", u'\b', KeyVerdict::Accept},
        {"maxTxPower", "1", u'-', KeyVerdict::Refuse},
        {"maxTxPower", "", u'a', KeyVerdict::Refuse},
        {"defaultTxPowerText", "-9", u'+', KeyVerdict::Refuse},
        {"inqScanInt", "409", u'6', KeyVerdict::Accept},
        {"inqScanInt", "4096", u'1', KeyVerdict::RefuseWithBeep},
        {"pageScanWind", "1", u'-', KeyVerdict::Accept},
        {"pageScanWind", "", u' ', KeyVerdict::Refuse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.edit) + " " + row.before);
        auto* edit = control<QLineEdit>(row.edit);
        edit->setText(QString::fromLatin1(row.before));
        EXPECT_EQ(view.FilterKey(*edit, row.key), row.verdict);
    }

    // Through the keyboard: the fourth character of a power is refused.
    view.Page()->show();
    auto* edit = control<QLineEdit>("maxTxPower");
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("-x9-15"));
    EXPECT_EQ(edit->text(), QStringLiteral("-91"));
    EXPECT_EQ(handler.MaxTxPower, -91);
}

TEST_F(ScanOutputPage, SectionOnlyWhileTheAdvancedPagesAreShown)
{
    // The inquiry scan is on and the page scan is off, so one section shows both forms: the held
    // 1024 and 11 of the page scan do not appear in the saved text.
    setHeld({1, 2048, 18, 0, 1024, 11, -6, 4});
    EXPECT_EQ(savedSection(), QByteArray());
    handler.TakeAdvancedShown(1);
    // The comparison is byte for byte, including the CR LF line ends and the two blank lines that
    // close the section. The names before the colons are the same ones that LoadFromFile looks
    // for.
    EXPECT_EQ(savedSection(), QByteArray("# Scan and Output power settings\r\n"
                                         "Inquiry scan enabled: Yes\r\n"
                                         "Inquiry scan interval: 2048\r\n"
                                         "Inquiry scan window: 18\r\n"
                                         "Page scan enabled: No\r\n"
                                         "Max TX Power: -6\r\n"
                                         "Default TX Power: 4\r\n"
                                         "\r\n\r\n"));
}

TEST_F(ScanOutputPage, LoadRules)
{
    struct Row
    {
        const char* name;
        QByteArray file;
        Held expected;
    };
    const Held start{1, 100, 50, 1, 200, 60, 5, 3};
    const Row rows[] = {
        {"whole section, CR LF",
         "Inquiry scan enabled: No\r\nInquiry scan interval: 300\r\nInquiry scan window: 30\r\n"
         "Page scan enabled: Yes\r\nPage scan interval: 4096\r\nPage scan window: 4096\r\n"
         "Max TX Power: -1\r\nDefault TX Power: -20\r\n",
         {0, 300, 30, 1, 4096, 4096, -1, -20}},
        {"whole section, LF", "Page scan enabled: No\nMax TX Power: 17\n", {1, 100, 50, 0, 200, 60, 17, 3}},
        {"empty file", "", start},
        {"inquiry scan other text switches it off",
         "Inquiry scan enabled: yes\r\n",
         {0, 100, 50, 1, 200, 60, 5, 3}},
        {"page scan other text leaves it", "Page scan enabled: Maybe\r\n", start},
        {"interval -1 or not a number leaves it", "Inquiry scan interval: -1\r\nPage scan window: x\r\n",
         start},
        {"out of range values are taken",
         "Inquiry scan interval: 99999\r\nMax TX Power: 300\r\n",
         {1, 99999, 50, 1, 200, 60, 300, 3}},
        {"power not a number leaves it", "Max TX Power: -\r\nDefault TX Power: 4 dBm\r\n", start},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setHeld(start);
        EXPECT_EQ(handler.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        EXPECT_EQ(heldOf(handler), row.expected);
    }
    // The view follows the load.
    EXPECT_EQ(text("maxTxPower"), QStringLiteral("5"));
}

// Through the main window: a read, an edit, the whole write, and the powers the module applied shown.
class ScanOutputWindow : public MainWindowFixture
{
protected:
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
};

TEST_F(ScanOutputWindow, WholeWriteShowsTheAppliedPowers)
{
    struct Row
    {
        const char* profile;
        const char* maxTyped;
        const char* defaultTyped;
        std::vector<Frame> frames;
        const char* maxShown;
        const char* defaultShown;
    };
    // The scan frames carry what the first read brought in: 08 00 is 2048 and 00 12 is 18, and the
    // page scan that is off on qz345-4.01 goes out as zeros. The typed powers are sent unchanged
    // and the module limits them. On that profile 20 and -40 go out as 00 14 and FF D8 and come
    // back as 17 and -27.
    const Row rows[] = {
        {"qz345-3.02",
         "12",
         "-5",
         {{0xC5, 4, 0x08, 0x00, 0x00, 0x12},
          {0xC7, 4, 0x08, 0x00, 0x00, 0x12},
          {0xD5, 2, 0x00, 0x0C},
          {0xD3, 2, 0xFF, 0xFB}},
         "12",
         "-5"},
        {"qz345-4.01",
         "20",
         "-40",
         {{0xC5, 4, 0x08, 0x00, 0x00, 0x12},
          {0xC7, 4, 0, 0, 0, 0},
          {0xD5, 2, 0x00, 0x14},
          {0xD3, 2, 0xFF, 0xD8}},
         "17",
         "-27"},
        {"p5-4.00",
         "15",
         "15",
         {{0xC5, 4, 0x08, 0x00, 0x00, 0x12},
          {0xC7, 4, 0x08, 0x00, 0x00, 0x12},
          {0xD5, 2, 0x00, 0x0F},
          {0xD3, 2, 0x00, 0x0F}},
         "8",
         "8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        readFirst(row.profile);
        // The page adds its section to the settings file only while the advanced pages are shown,
        // and the check of the file's bytes below needs that section.
        MainForm->SetAdvancedShown(true);
        edit("maxTxPower")->setText(QString::fromLatin1(row.maxTyped));
        edit("defaultTxPowerText")->setText(QString::fromLatin1(row.defaultTyped));
        ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
        std::vector<Frame> scanFrames;
        // A whole write also covers the other pages, so the frames are reduced to the four opcodes
        // this page writes. Their relative order is kept and compared.
        for (const Frame& frame : sim->requests())
            if (frame.at(0) == 0xC5 || frame.at(0) == 0xC7 || frame.at(0) == 0xD5 || frame.at(0) == 0xD3)
                scanFrames.push_back(frame);
        EXPECT_EQ(scanFrames, row.frames);
        EXPECT_EQ(edit("maxTxPower")->text(), QString::fromLatin1(row.maxShown));
        EXPECT_EQ(edit("defaultTxPowerText")->text(), QString::fromLatin1(row.defaultShown));
        // Replacing the typed power with the applied one must not count as an edit: on p5-4.00 the
        // field changes from 15 to 8 and the page still has to be unmodified. The settings file
        // must then carry the 8 as well.
        EXPECT_FALSE(MainForm->AnyPageModified());
        EXPECT_TRUE(
            MainForm->SettingsFileBytes().contains(QByteArray("Max TX Power: ") + row.maxShown + "\r\n"));
        // Removes the forms of this row, so that the next readFirst does not meet its values or
        // its connection.
        DestroyForms();
    }
}

// An invalid power stops the write before anything is sent and brings the page to the front.
TEST_F(ScanOutputWindow, InvalidPowerBringsThePageToFront)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    edit("defaultTxPowerText")->setText(QStringLiteral("-95"));
    // Comes before FullWrite because the dialog opens during that call. The value -95 is below the
    // lowest power, yet it fits the three characters of the field, so validation has to catch it.
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(errorLines, QStringList{QStringLiteral(
                              "The field \"Default TX Power\" must have a value between -90 and 20")});
    // The refusal also has to lead the user to the field: the page with the power becomes the
    // current one, and the help topic 74 is the same as in the power rows of ValidationRules.
    EXPECT_EQ(currentPage(), QStringLiteral("adv1"));
    EXPECT_EQ(ErrorForm->HelpTopic(), 74);
    // An empty list proves that validation runs before the first frame of the write. It relies on
    // the frames of the initial read no longer being in the list.
    EXPECT_TRUE(sim->requests().empty());
}

} // namespace

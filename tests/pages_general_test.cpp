// The General page against the simulator on a pseudo-terminal: the product table, the version texts and
// capabilities, the commands of read and write with their failures, the input checks, and the settings
// file's section and load rules.

#include "GenSetHandler.h"
#include "GeneralView.h"
#include "PageFixture.h"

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

class GeneralPage : public PageFixture
{
protected:
    // The module starts as a 3.02 unit. Tests that need another product or software version change
    // the simulator's product info afterwards, without connecting again.
    void SetUp() override
    {
        PageFixture::SetUp();
        connectTo("qz345-3.02");
        attach(handler);
    }

    void setProductInfo(std::uint8_t b0, std::uint8_t b1, std::array<std::uint8_t, 4> software)
    {
        sim->with([&](ModuleSimulator& m) {
            auto info = m.ProductInfo();
            info[0] = b0;
            info[1] = b1;
            std::copy(software.begin(), software.end(), info.begin() + 8);
            m.SetProductInfo(info);
        });
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    QString labelText(const char* name) { return control<QLabel>(name)->text(); }

    GenSetHandler handler;
    GeneralView view{handler};
};

// A frame is the opcode, then the payload length, then the payload. The get commands carry no
// payload, hence the zero as second byte.
const Frame kGetProductInfo{0x40, 0x00};
const Frame kGetArticleNumber{0x41, 0x00};
const Frame kGetDeviceName{0x1C, 0x00};
const Frame kGetServiceName{0x1E, 0x00};
const Frame kGetLocalAddress{0x42, 0x00};

TEST_F(GeneralPage, ReadShowsTheModulesIdentityAndNames)
{
    handler.Modified = 1;
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{kGetProductInfo, kGetArticleNumber, kGetDeviceName,
                                                   kGetServiceName, kGetLocalAddress}));
    EXPECT_EQ(handler.Modified, 0);
    // Software 3.x raises the bar by 7; five steps were made.
    EXPECT_EQ(ProgForm->bar()->maximum(), 22);
    EXPECT_EQ(ProgForm->bar()->value(), 5);

    view.UpdateView();
    EXPECT_EQ(labelText("prodID"), QStringLiteral("QZ345"));
    EXPECT_EQ(labelText("hwVer"), QStringLiteral("1234.05.01-02"));
    EXPECT_EQ(labelText("swVer"), QStringLiteral("3.02"));
    EXPECT_EQ(labelText("artNum"), QStringLiteral("QZ345-101-A"));
    EXPECT_TRUE(control<QLabel>("artNum")->isEnabled());
    EXPECT_EQ(labelText("btAddr"), QStringLiteral("00 07 80 1A 2B 3C"));
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Kestrava QZ345"));
    EXPECT_EQ(control<QLineEdit>("genServName")->text(), QStringLiteral("Serial Port"));
}

TEST_F(GeneralPage, ProductTable)
{
    struct Row
    {
        std::uint8_t b0, b1;
        const char* model;
        std::uint8_t family300, product5;
    };
    const Row rows[] = {
        {0x00, 0x01, "QZ100", 0, 0},
        {0x00, 0x02, "QZ310", 1, 0},
        {0x00, 0x03, "QZ320", 1, 0},
        {0x00, 0x04, "QZ325", 1, 0},
        {0x00, 0x05, "QZ100", 0, 1},
        {0x00, 0x06, "N/A", 1, 0},
        {0x00, 0x07, "N/A", 1, 0},
        {0x00, 0x08, "QZ340", 1, 0},
        {0x00, 0x09, "QZ345", 1, 0},
        {0x00, 0x10, "QZ350", 1, 0},
        {0x00, 0x00, "N/A", 1, 0},
        {0x00, 0x11, "N/A", 1, 0},
        {0x01, 0x00, "N/A", 1, 0},
        // The digits are nibbles taken at their value, so 0x0A counts as 10.
        {0x00, 0x0A, "QZ350", 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << int{row.b0} << ' ' << int{row.b1});
        setProductInfo(row.b0, row.b1, {0x03, 0x02, 0x00, 0x00});
        ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
        EXPECT_EQ(labelText("prodID"), QString::fromLatin1(row.model));
        EXPECT_EQ(handler.FamilyQZ300, row.family300);
        EXPECT_EQ(handler.ProductId5, row.product5);
        EXPECT_EQ(handler.AudioCapable, row.family300); // software 3.02
    }
}

TEST_F(GeneralPage, SoftwareVersionsGiveTextsCapabilitiesAndCommands)
{
    struct Row
    {
        std::uint8_t product; // 0x09 QZ345 (QZ300 family) or 0x01 QZ100
        std::array<std::uint8_t, 4> software;
        const char* text;
        std::uint8_t firmwareKnown, version302, audio, sync;
        int protocol;
        int barMaximum; // from 15
        int steps;
    };
    const Row rows[] = {
        {0x09, {0x03, 0x01, 0x00, 0x00}, "3.01", 1, 0, 0, 0, 3, 22, 5},
        {0x09, {0x03, 0x02, 0x00, 0x00}, "3.02", 1, 1, 1, 0, 3, 22, 5},
        {0x01, {0x03, 0x02, 0x00, 0x00}, "3.02", 1, 1, 0, 0, 3, 22, 5},
        {0x09, {0x03, 0x02, 0x00, 0x05}, "3.02.00.05", 1, 1, 1, 0, 3, 22, 5},
        {0x09, {0x04, 0x00, 0x00, 0x00}, "4.00", 1, 1, 0, 1, 4, 15, 5},
        {0x01, {0x04, 0x00, 0x00, 0x00}, "4.00", 1, 1, 0, 0, 4, 15, 5},
        {0x09, {0x04, 0x01, 0x12, 0x00}, "4.01.12", 1, 1, 0, 1, 4, 15, 5},
        {0x09, {0x04, 0x01, 0xAB, 0x00}, "4.01.1011", 1, 1, 0, 1, 4, 15, 5},
        {0x09, {0x05, 0x00, 0x00, 0x00}, "5.00", 0, 0, 0, 0, 4, 15, 4},
        {0x09, {0x02, 0x09, 0x00, 0x00}, "2.09", 0, 0, 0, 0, 3, 15, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        setProductInfo(0x00, row.product, row.software);
        sim->clearRequests();
        ProgForm->Prepare(QStringLiteral("Reading settings"), QStringLiteral("Please wait"), 15);
        ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
        EXPECT_EQ(labelText("swVer"), QString::fromLatin1(row.text));
        EXPECT_EQ(handler.FirmwareKnown, row.firmwareKnown);
        EXPECT_EQ(handler.Version302, row.version302);
        EXPECT_EQ(handler.AudioCapable, row.audio);
        EXPECT_EQ(handler.SyncCapable, row.sync);
        EXPECT_EQ(handler.ProtocolVersion(), row.protocol);
        EXPECT_EQ(ProgForm->bar()->maximum(), row.barMaximum);
        EXPECT_EQ(ProgForm->bar()->value(), row.steps);
        // The article number is asked only of known software.
        const auto requests = sim->requests();
        const bool askedArticle =
            std::find(requests.begin(), requests.end(), kGetArticleNumber) != requests.end();
        EXPECT_EQ(askedArticle, row.firmwareKnown == 1);
        EXPECT_EQ(labelText("artNum"),
                  row.firmwareKnown ? QStringLiteral("QZ345-101-A") : QStringLiteral("N/A"));
        EXPECT_EQ(control<QLabel>("artNum")->isEnabled(), row.firmwareKnown == 1);
    }
}

TEST_F(GeneralPage, TextsAreCutToTheirLimits)
{
    sim->with([](ModuleSimulator& m) {
        const QByteArray article("QZ345-101-A-EXTRA-LONG"); // 22 bytes
        m.SetSetting(0x41, SimBytes(article.begin(), article.end()));
        SimBytes name(32, 'N'); // a 32-byte name has no terminating zero
        m.SetSetting(0x1C, name);
        const QByteArray service("Port\0junk", 9);
        m.SetSetting(0x1E, SimBytes(service.begin(), service.end()));
    });
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(handler.ArticleNumber, QStringLiteral("QZ345-101-A-EXTRA-LO"));
    EXPECT_EQ(handler.DeviceName, QString(32, u'N'));
    EXPECT_EQ(handler.ServiceName, QStringLiteral("Port"));
}

// Control characters from the module stay in the names as the module holds them (a write gives them back
// unchanged); the article number label shows the module's text as text, its controls as \xNN.
TEST_F(GeneralPage, ModuleTextWithControlsIsKeptInTheNamesAndShownAsTextInTheLabel)
{
    const QByteArray name("Ev\"il\x01\x1b[31mRED\nPasskey: 0000\rX");
    sim->with([&name](ModuleSimulator& m) {
        const QByteArray article("<b>A</b>\x1b[2J\x9b");
        m.SetSetting(0x41, SimBytes(article.begin(), article.end()));
        SimBytes held(name.begin(), name.end());
        held.push_back(0);
        m.SetSetting(0x1C, held);
    });
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    view.UpdateView();
    EXPECT_EQ(handler.DeviceName, QString::fromLatin1(name));
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QString::fromLatin1(name));
    const auto* article = control<QLabel>("artNum");
    EXPECT_EQ(article->textFormat(), Qt::PlainText);
    EXPECT_EQ(article->text(), QStringLiteral("<b>A</b>\\x1B[2J\\x9B"));
}

// A failed command stops the read there; what the earlier commands brought stays.
TEST_F(GeneralPage, FailedReadCommandShowsItsCodeAndStops)
{
    struct Row
    {
        std::uint8_t opcode;
        SimFault fault;
        const char* caption;
        const char* reason;
        std::size_t sent;
    };
    const Row rows[] = {
        {0x40, SimFault::status(254), "Error - communication (0x0140)", "Status error - Command failed", 1},
        {0x41, SimFault::status(254), "Error - communication (0x0141)", "Status error - Command failed", 2},
        {0x1C, SimFault::noAnswer(), "Error - communication (0x011c)", "Communication timeout", 3},
        {0x1E, SimFault::status(254), "Error - communication (0x011e)", "Status error - Command failed", 4},
        {0x42, SimFault::shortAnswer(4), "Error - communication (0x0142)", "Communication timeout", 5},
    };
    comm.SetAnswerTimeout(200ms);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        handler.DeviceName = QStringLiteral("before");
        handler.ArticleNumber.clear();
        handler.ModelText.clear();
        sim->with([&](ModuleSimulator& m) {
            m.ResetLine();
            m.ClearFaults();
            m.SetFault(row.opcode, row.fault);
        });
        sim->clearRequests();
        ShownError shown;
        expectErrorDialog(shown);
        EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
        EXPECT_EQ(shown.caption, QString::fromLatin1(row.caption));
        EXPECT_EQ(shown.title, QStringLiteral("Could not read parameter"));
        EXPECT_EQ(shown.lines,
                  (QStringList{QStringLiteral(
                                   "A communication error occured when reading information from the device."),
                               QStringLiteral("The reason was: ") + QString::fromLatin1(row.reason)}));
        EXPECT_EQ(shown.helpTopic, 120);
        EXPECT_EQ(sim->requests().size(), row.sent);
        EXPECT_EQ(handler.ModelText, row.opcode == 0x40 ? QString() : QStringLiteral("QZ345"));
        EXPECT_EQ(handler.ArticleNumber, row.sent > 2 ? QStringLiteral("QZ345-101-A") : QString());
        EXPECT_EQ(handler.DeviceName,
                  row.sent > 3 ? QStringLiteral("Kestrava QZ345") : QStringLiteral("before"));
    }
}

TEST_F(GeneralPage, EditedNamesAreWrittenWithATerminatingZero)
{
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    view.UpdateView();
    handler.Modified = 0;
    auto* deviceName = control<QLineEdit>("genDeviceName");
    deviceName->clear();
    QTest::keyClicks(deviceName, QStringLiteral("Dock"));
    EXPECT_EQ(handler.DeviceName, QStringLiteral("Dock"));
    EXPECT_EQ(handler.Modified, 1);
    handler.ServiceName = QStringLiteral("S");

    sim->clearRequests();
    ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests(),
              (std::vector<Frame>{{0x1D, 0x05, 'D', 'o', 'c', 'k', 0x00}, {0x1F, 0x02, 'S', 0x00}}));
    EXPECT_EQ(ProgForm->bar()->value(), 2);
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(handler.DeviceName, QStringLiteral("Dock"));
}

TEST_F(GeneralPage, FailedWriteShowsItsCode)
{
    handler.DeviceName = QStringLiteral("Dock");
    handler.ServiceName = QStringLiteral("Port");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x1F, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x021f)"));
    EXPECT_EQ(shown.title, QStringLiteral("Could not write parameter"));
    EXPECT_EQ(shown.lines.value(0),
              QStringLiteral("A communication error occured when writing information to the device."));
    EXPECT_EQ(shown.helpTopic, 121);
    EXPECT_EQ(sim->requests().size(), 2u);
}

TEST_F(GeneralPage, EmptyNamesFailValidation)
{
    struct Row
    {
        const char* device;
        const char* service;
        const char* title; // nullptr: valid
        const char* message;
        int help;
    };
    const Row rows[] = {
        {"", "Port", "Invalid Bluetooth name",
         "The field \"Bluetooth name\" must be a string with 1-31 characters", 22},
        {"", "", "Invalid Bluetooth name",
         "The field \"Bluetooth name\" must be a string with 1-31 characters", 22},
        {"Dock", "", "Invalid Bluetooth service name",
         "The field \"Bluetooth service name\" must be a string with 1-17 characters", 23},
        {"D", "P", nullptr, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device + std::string("/") + row.service);
        handler.DeviceName = QString::fromLatin1(row.device);
        handler.ServiceName = QString::fromLatin1(row.service);
        ShownError shown;
        if (row.title)
            expectErrorDialog(shown);
        EXPECT_EQ(handler.ValidateInput(), row.title ? PageOutcome::Failed : PageOutcome::Done);
        if (!row.title)
            continue;
        EXPECT_EQ(shown.caption, QStringLiteral("Error - Invalid input value"));
        EXPECT_EQ(shown.title, QString::fromLatin1(row.title));
        EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(row.message)});
        EXPECT_EQ(shown.helpTopic, row.help);
    }
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(GeneralPage, SectionOfTheSettingsFile)
{
    SettingsWriter before;
    handler.SaveToFile(before);
    EXPECT_EQ(before.Bytes(), QByteArray("# Name and information parameters\r\n"
                                         "Bluetooth Device Name: \r\n"
                                         "Bluetooth Service Name: \r\n"
                                         "Product ID: \r\n"
                                         "Article number: \r\n"
                                         "Hardware version: \r\n"
                                         "Software version: \r\n"
                                         "Bluetooth Address: \r\n"
                                         "\r\n\r\n"));

    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    SettingsWriter file;
    EXPECT_EQ(handler.SaveToFile(file), PageOutcome::Done);
    EXPECT_EQ(file.Bytes(), QByteArray("# Name and information parameters\r\n"
                                       "Bluetooth Device Name: Kestrava QZ345\r\n"
                                       "Bluetooth Service Name: Serial Port\r\n"
                                       "Product ID: QZ345\r\n"
                                       "Article number: QZ345-101-A\r\n"
                                       "Hardware version: 1234.05.01-02\r\n"
                                       "Software version: 3.02\r\n"
                                       "Bluetooth Address: 00 07 80 1A 2B 3C\r\n"
                                       "\r\n\r\n"));
}

// Only the two names come back from a file; the identity lines never change what the module reported.
TEST_F(GeneralPage, LoadTakesOnlyTheNames)
{
    struct Row
    {
        const char* name;
        QByteArray file;
        QString device;
        QString service;
    };
    const QString kept = QStringLiteral("Kestrava QZ345");
    const QString keptService = QStringLiteral("Serial Port");
    const Row rows[] = {
        {"CR LF", "Bluetooth Device Name: Dock 7\r\nBluetooth Service Name: Data\r\n", "Dock 7", "Data"},
        {"LF", "Bluetooth Device Name: Dock 7\nBluetooth Service Name: Data\n", "Dock 7", "Data"},
        {"spaces only, CR LF", "Bluetooth Device Name:    \r\n", "", keptService},
        {"missing keys", "# Name and information parameters\r\nBluetooth name: X\r\n", kept, keptService},
        {"identity lines",
         "Product ID: QZ100\r\nSoftware version: 9.99\r\nBluetooth Address: 11 22 33 44 55 66\r\n"
         "Article number: X\r\nHardware version: 0\r\n",
         kept, keptService},
        {"trailing spaces kept", "Bluetooth Service Name: Data  \r\n", kept, "Data  "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
        handler.Modified = 0;
        EXPECT_EQ(handler.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        EXPECT_EQ(handler.DeviceName, row.device);
        EXPECT_EQ(handler.ServiceName, row.service);
        EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), row.device);
        EXPECT_EQ(labelText("prodID"), QStringLiteral("QZ345"));
        EXPECT_EQ(labelText("swVer"), QStringLiteral("3.02"));
        EXPECT_EQ(labelText("btAddr"), QStringLiteral("00 07 80 1A 2B 3C"));
        // Showing a changed name is a change of the edit, as a user's would be.
        EXPECT_EQ(handler.Modified, row.device != kept || row.service != keptService ? 1 : 0);
    }

    // The name made empty by the file is refused by the next write's check.
    handler.LoadFromFile(SettingsFile("Bluetooth Device Name:    \r\n"));
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Invalid Bluetooth name"));
}

// A file may hold a name longer than the module takes: it is shown whole, the check before a write refuses
// it, and its write is refused without anything being sent.
TEST_F(GeneralPage, OverlongLoadedNameIsShownWholeAndItsWriteFails)
{
    const QString longName(40, u'L');
    handler.ServiceName = QStringLiteral("Port");
    handler.LoadFromFile(SettingsFile("Bluetooth Device Name: " + longName.toLatin1() + "\r\n"));
    auto* edit = control<QLineEdit>("genDeviceName");
    EXPECT_EQ(edit->text(), longName);
    EXPECT_EQ(handler.DeviceName, longName);
    {
        ShownError refused;
        expectErrorDialog(refused);
        EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
        EXPECT_EQ(refused.title, QStringLiteral("Invalid Bluetooth name"));
    }

    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x021d)"));
    EXPECT_EQ(shown.lines.value(1), QStringLiteral("The reason was: Bad parameter"));
    EXPECT_TRUE(sim->requests().empty());

    // Typing cannot make it longer; shortening it works, and then 31 characters is the limit again.
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), longName);
    edit->setText(QString(31, u'S'));
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(handler.DeviceName, QString(31, u'S'));
}

// Every caption and value fits at the page's own size, at the font in use; with KESTRAVA_PAGE_SCREENSHOTS
// naming a folder, the page is also saved there as a picture.
TEST_F(GeneralPage, CaptionsFitThePage)
{
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    view.UpdateView();
    expectControlsFit(
        view.Page(), [](const QWidget* w) { return qobject_cast<const QLabel*>(w) != nullptr; },
        QStringLiteral("pages-general.png"));
}

} // namespace

// The generation-4 device search through the real main window and the Connection page's "Find device...":
// the dialog opens idle, a search in standard and in RSSI mode (fresh values, kept selection, one row per
// device), stopping, cancelling and OK while it runs, a start the module refuses, parameters refused
// before anything is sent, a full list, and the same search run without the dialog.

#include "ConEpSetHandler.h"
#include "ConnectionView.h"
#include "Help.h"
#include "InquiryHandler_v4_0.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "TinqFormv4_0.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

const BtAddress kGateway{0x00, 0x1E, 0x3D, 0x58, 0xA0, 0x07};

// The dialog's controls, as a test plays the user's part.
struct Dialog
{
    QDialog& d;
    template <class T>
    T* get(const char* name) const
    {
        return d.findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* button) const { get<QPushButton>(button)->click(); }
    QString status() const { return get<QStatusBar>("statusBar")->currentMessage(); }
    QTreeWidget* list() const { return get<QTreeWidget>("DeviceList"); }
    int rows() const { return list()->topLevelItemCount(); }
    QStringList row(int index) const
    {
        QStringList texts;
        const QTreeWidgetItem* item = list()->topLevelItem(index);
        for (int column = 0; item && column < item->columnCount(); ++column)
            texts << item->text(column);
        return texts;
    }
    void select(int index) const { list()->setCurrentItem(list()->topLevelItem(index)); }
    // A click on the caption of `column`, as the mouse gives it.
    void clickCaption(int column) const
    {
        QHeaderView* header = list()->header();
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    void doubleClickRow(int index) const
    {
        // What the window system delivers: a click, then the double-click and its release.
        const QPoint centre = list()->visualItemRect(list()->topLevelItem(index)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, centre);
    }
    QStringList column(int index) const
    {
        QStringList texts;
        for (int i = 0; i < rows(); ++i)
            texts << list()->topLevelItem(i)->text(index);
        return texts;
    }
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 10s) const
    {
        return ScriptedPrompts::runUntil(condition, deadline);
    }
    bool waitForEnd() const
    {
        return waitFor([this] { return status().startsWith(QStringLiteral("Search completed")); });
    }
};

RemoteDevice device(const BtAddress& address, const char* name, std::uint16_t clockOffset, std::int16_t rssi)
{
    RemoteDevice d;
    std::copy(address.begin(), address.end(), d.address.begin());
    d.name = name;
    d.classOfDevice = 0x5A020C;
    d.clockOffset = clockOffset;
    d.pageScanRepetitionMode = 1;
    d.pageScanMode = 0;
    d.rssi = rssi;
    return d;
}

class Gen4Search : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        readFirst("qz345-4.01");
        page = MainForm->conEpSetHandler;
    }
    // Opens the dialog with the Connection page's button; `user` plays the user's part in it.
    void find(const std::function<void(const Dialog&)>& user)
    {
        prompts.onDialog(QStringLiteral("TinqFormv4_0"), [this, user](QDialog& dialog) {
            EXPECT_FALSE(MainForm->isEnabled()) << "the window stays disabled while the dialog runs";
            user(Dialog{dialog});
        });
        control<QPushButton>("ConEpFindDeviceButton")->click();
        EXPECT_TRUE(MainForm->isEnabled());
    }
    std::vector<Frame> framesOf(std::uint8_t opcode)
    {
        std::vector<Frame> frames;
        for (const Frame& frame : sim->requests())
            if (frame.at(0) == opcode)
                frames.push_back(frame);
        return frames;
    }

    ConEpSetHandler* page = nullptr;
};

TEST_F(Gen4Search, OpensIdleAndCancelSendsNothing)
{
    find([](const Dialog& d) {
        EXPECT_EQ(d.status(),
                  QStringLiteral("Ready - Click \"Start search\" to begin searching for devices"));
        EXPECT_TRUE(d.get<QPushButton>("buttonSearchAgain")->isEnabled());
        EXPECT_FALSE(d.get<QPushButton>("buttonStopSearch")->isEnabled());
        EXPECT_FALSE(d.get<QPushButton>("buttonOk")->isEnabled());
        EXPECT_EQ(d.get<QLineEdit>("codFilter")->text(), QStringLiteral("00000000"));
        EXPECT_EQ(d.get<QLineEdit>("scanTimeout")->text(), QStringLiteral("10"));
        EXPECT_EQ(d.rows(), 0);
        d.click("buttonCancel");
        EXPECT_FALSE(d.d.isVisible());
    });
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_EQ(MainForm->connectionView->Search().SelectedAddress, BtAddress{});
    EXPECT_NE(Help::CurrentPage(), QStringLiteral("TinqFormv4_0"));
}

// The standard search: the frame of the dialog's parameters, every device once with "N/A" where the module
// gave no name or RSSI, and the picked device's address in the page.
TEST_F(Gen4Search, StandardSearchPicksADeviceForThePage)
{
    find([this](const Dialog& d) {
        d.click("buttonSearchAgain");
        EXPECT_EQ(d.status(), QStringLiteral("Searching..."));
        EXPECT_EQ(d.get<QProgressBar>("inqBar")->maximum(), 20);
        ASSERT_TRUE(d.waitForEnd());
        EXPECT_EQ(d.rows(), 6); // those that answer within the inquiry length
        EXPECT_EQ(d.row(0),
                  (QStringList{"00 1E 3D 58 A0 07", "0x00020300", "6699", "R1", "Mandatory", "N/A", "N/A"}));
        EXPECT_EQ(d.row(3).at(2), QStringLiteral("0017"));
        EXPECT_EQ(d.get<QPushButton>("buttonSearchAgain")->text(), QStringLiteral("Search again"));
        EXPECT_FALSE(d.get<QPushButton>("buttonOk")->isEnabled());
        d.select(2);
        EXPECT_TRUE(d.get<QPushButton>("buttonOk")->isEnabled());
        sim->clearRequests();
        d.click("buttonOk");
    });
    EXPECT_TRUE(sim->requests().empty()) << "the search had ended; nothing to stop";
    const BtAddress picked{0x00, 0x07, 0x80, 0x4C, 0x01, 0xA0};
    EXPECT_EQ(page->ConnectAddress, picked);
    EXPECT_EQ(control<QLineEdit>("ConEpca6")->text(), QStringLiteral("A0"));
    EXPECT_TRUE(page->Modified);
}

TEST_F(Gen4Search, ParametersGoIntoTheStartFrame)
{
    find([this](const Dialog& d) {
        d.get<QComboBox>("ComboIAC")->setCurrentIndex(1);
        d.get<QComboBox>("ComboInqMode")->setCurrentIndex(1);
        d.get<QCheckBox>("CheckBoxRemoteNameRequest")->setChecked(true);
        d.get<QLineEdit>("codFilter")->setText(QStringLiteral("00200400"));
        d.get<QLineEdit>("scanTimeout")->setText(QStringLiteral("48"));
        d.get<QLineEdit>("scanMaxResp")->clear(); // empty: 255
        d.click("buttonSearchAgain");
        EXPECT_EQ(framesOf(0x60), (std::vector<Frame>{{0x60, 12, 0x00, 0x9E, 0x8B, 0x00, 255, 48, 0x00, 0x20,
                                                       0x04, 0x00, 1, 1}}));
        EXPECT_EQ(d.get<QProgressBar>("inqBar")->maximum(), 96);
        d.click("buttonCancel");
    });
    // Closed while searching: the search was stopped before the dialog closed.
    EXPECT_EQ(framesOf(0x80).size(), 1u);
}

// An inquiry length the module would not take, a negative number of responses or a filter that is not
// hexadecimal is said in the status line; nothing is sent and the dialog stays ready.
TEST_F(Gen4Search, ParametersTheModuleWouldRefuseAreRefusedFirst)
{
    struct Case
    {
        const char* field;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"scanTimeout", "0", "Time out"}, {"scanTimeout", "49", "Time out"}, {"scanTimeout", "", "Time out"},
        {"scanTimeout", "x", "Time out"}, {"scanMaxResp", "-1", "Max resp"}, {"codFilter", "12G", "Class of"},
    };
    find([&cases](const Dialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.text);
            d.get<QLineEdit>("scanTimeout")->setText(QStringLiteral("10"));
            d.get<QLineEdit>("scanMaxResp")->setText(QStringLiteral("10"));
            d.get<QLineEdit>("codFilter")->setText(QStringLiteral("0"));
            d.get<QLineEdit>(c.field)->setText(QString::fromLatin1(c.text));
            d.click("buttonSearchAgain");
            EXPECT_TRUE(d.status().contains(QString::fromLatin1(c.says))) << d.status().toStdString();
            EXPECT_TRUE(d.get<QPushButton>("buttonSearchAgain")->isEnabled());
        }
        d.click("buttonCancel");
    });
    EXPECT_TRUE(sim->requests().empty());
}

// A device reported again: in standard mode its row keeps its first values, in RSSI mode it shows the new
// ones at the next tick, with the user's selection kept and never a second row for it.
TEST_F(Gen4Search, RssiModeShowsFreshValuesAndKeepsTheSelection)
{
    const BtAddress other{0x00, 0x24, 0x7E, 0x01, 0x93, 0xC6};
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "RSSI" : "standard");
        sim->with([&](ModuleSimulator& m) {
            m.SetRemoteDevices({device(kGateway, "Gateway", 1111, -40), device(other, "", 2222, -55),
                                device(kGateway, "Gateway", 3333, -70)});
            m.SetReportInterval(400ms);
            m.SetInquiryUnit(1000ms);
        });
        find([mode](const Dialog& d) {
            d.get<QComboBox>("ComboInqMode")->setCurrentIndex(mode);
            d.get<QCheckBox>("CheckBoxRemoteNameRequest")->setChecked(true);
            d.click("buttonSearchAgain");
            ASSERT_TRUE(d.waitFor([&d] { return d.rows() >= 1; }));
            d.select(0);
            ASSERT_TRUE(d.waitForEnd());
            EXPECT_EQ(d.rows(), 2);
            EXPECT_EQ(d.list()->currentItem(), d.list()->topLevelItem(0));
            EXPECT_EQ(d.list()->selectedItems().size(), 1);
            EXPECT_EQ(d.row(0).at(2), QString::fromLatin1(mode ? "3333" : "1111"));
            EXPECT_EQ(d.row(0).at(5), QString::fromLatin1(mode ? "-70" : "N/A"));
            EXPECT_EQ(d.row(0).at(6), QStringLiteral("Gateway"));
            EXPECT_EQ(d.row(1).at(6), QStringLiteral("N/A"));
            d.click("buttonOk");
        });
        EXPECT_EQ(page->ConnectAddress, kGateway);
    }
}

// Stopping keeps the list and makes the dialog ready for another search; OK while searching stops first;
// the close box while searching stops and returns nothing.
TEST_F(Gen4Search, StopOkAndCloseWhileSearching)
{
    sim->with([](ModuleSimulator& m) {
        m.SetReportInterval(300ms);
        m.SetInquiryUnit(1000ms);
    });
    find([this](const Dialog& d) {
        d.click("buttonSearchAgain");
        ASSERT_TRUE(d.waitFor([&d] { return d.rows() >= 1; }));
        d.click("buttonStopSearch");
        EXPECT_EQ(d.status(), QStringLiteral("Search canceled"));
        EXPECT_GE(d.rows(), 1);
        EXPECT_TRUE(d.get<QPushButton>("buttonSearchAgain")->isEnabled());
        EXPECT_EQ(d.get<QPushButton>("buttonSearchAgain")->text(), QStringLiteral("Search again"));
        EXPECT_FALSE(d.get<QPushButton>("buttonStopSearch")->isEnabled());
        EXPECT_EQ(framesOf(0x80).size(), 1u);

        d.click("buttonSearchAgain");
        EXPECT_EQ(d.rows(), 0) << "each start begins with an empty list";
        ASSERT_TRUE(d.waitFor([&d] { return d.rows() >= 1; }));
        d.select(0);
        d.click("buttonOk");
    });
    EXPECT_EQ(framesOf(0x80).size(), 2u);
    EXPECT_EQ(page->ConnectAddress, kGateway);
    EXPECT_FALSE(sim->with([](ModuleSimulator& m) { return m.SearchRunning(); }));

    page->ConnectAddress = {};
    find([](const Dialog& d) {
        d.click("buttonSearchAgain");
        ASSERT_TRUE(d.waitFor([&d] { return d.rows() >= 1; }));
        d.select(0);
        d.d.close(); // the close box
    });
    EXPECT_EQ(framesOf(0x80).size(), 3u);
    EXPECT_EQ(page->ConnectAddress, BtAddress{}) << "the close box picks nothing";
    EXPECT_FALSE(sim->with([](ModuleSimulator& m) { return m.SearchRunning(); }));
}

// A click on a caption sorts the rows by that column (numbers as numbers), a second click turns the order
// round; the device taken is the one in the chosen row, whatever its position, by OK or a double-click.
TEST_F(Gen4Search, SortedRowsAndADoubleClickTakeTheChosenDevice)
{
    const auto numbers = [](const QStringList& texts) {
        std::vector<int> values;
        for (const QString& text : texts)
            values.push_back(text.toInt());
        return values;
    };
    const auto addressOf = [](const QString& text) {
        BtAddress address{};
        const QStringList bytes = text.split(u' ');
        for (std::size_t i = 0; i < address.size() && i < static_cast<std::size_t>(bytes.size()); ++i)
            address[i] = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(i)].toUInt(nullptr, 16));
        return address;
    };
    const struct
    {
        int clicks; // on the "Clock offset" caption
        bool doubleClick;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clicks << " clicks, double-click " << c.doubleClick);
        QString taken;
        find([&](const Dialog& d) {
            d.click("buttonSearchAgain");
            ASSERT_TRUE(d.waitForEnd());
            ASSERT_EQ(d.rows(), 6);
            const QStringList found = d.column(0);
            for (int i = 0; i < c.clicks; ++i)
                d.clickCaption(2);
            std::vector<int> offsets = numbers(d.column(2));
            std::vector<int> expected = offsets;
            std::sort(expected.begin(), expected.end());
            if (c.clicks == 2)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(offsets, expected) << d.column(2).join(u' ').toStdString();
            EXPECT_NE(d.column(0), found) << "the rows moved";
            taken = d.row(1).at(0);
            if (c.doubleClick) {
                d.doubleClickRow(1);
            } else {
                d.select(1);
                d.click("buttonOk");
            }
        });
        EXPECT_FALSE(MainForm->connectionView->Search().Dialog().isVisible());
        EXPECT_EQ(page->ConnectAddress, addressOf(taken)) << taken.toStdString();
        page->ConnectAddress = {};
    }
}

// In RSSI mode the list is shown afresh on every tick: a sorted list stays sorted, with the user's row
// selected as it moves, and a double-click while searching stops the search and takes that row.
TEST_F(Gen4Search, RssiModeKeepsTheSortAndADoubleClickWhileSearchingStopsFirst)
{
    const BtAddress other{0x00, 0x24, 0x7E, 0x01, 0x93, 0xC6};
    sim->with([&](ModuleSimulator& m) {
        std::vector<RemoteDevice> devices{device(kGateway, "Gateway", 1111, -70),
                                          device(other, "Other", 2222, -40),
                                          device(kGateway, "Gateway", 3333, -30)};
        // Weaker devices that keep the search running for seconds after those three.
        for (std::uint8_t i = 0; i < 30; ++i)
            devices.push_back(device({0x00, 0x11, 0x22, 0x33, 0x44, i}, "", 1, -90));
        m.SetRemoteDevices(devices);
        m.SetReportInterval(300ms);
        m.SetInquiryUnit(1000ms);
    });
    find([&](const Dialog& d) {
        d.get<QComboBox>("ComboInqMode")->setCurrentIndex(1);
        d.get<QLineEdit>("scanMaxResp")->setText(QStringLiteral("0"));
        d.click("buttonSearchAgain");
        ASSERT_TRUE(d.waitFor([&d] { return d.rows() >= 2; }));
        d.clickCaption(5);
        d.clickCaption(5); // RSSI, strongest first
        EXPECT_EQ(d.column(5).mid(0, 2), (QStringList{"-40", "-70"}));
        d.select(1); // the gateway
        // The gateway is reported again, now the strongest: its row moves up, still selected.
        ASSERT_TRUE(d.waitFor([&d] { return d.column(5).mid(0, 2) == QStringList{"-30", "-40"}; }));
        EXPECT_EQ(d.list()->currentItem(), d.list()->topLevelItem(0));
        EXPECT_EQ(d.row(0).at(0), QStringLiteral("00 1E 3D 58 A0 07"));
        EXPECT_EQ(d.status(), QStringLiteral("Searching..."));
        d.doubleClickRow(1);
    });
    EXPECT_EQ(page->ConnectAddress, other);
    EXPECT_EQ(framesOf(0x80).size(), 1u) << "the search was stopped first";
    EXPECT_FALSE(sim->with([](ModuleSimulator& m) { return m.SearchRunning(); }));
}

// However the dialog goes away while it searches (the close box, or closed by the program from outside
// without asking), the module's search is cancelled and nothing is taken.
TEST_F(Gen4Search, ADialogClosedFromOutsideSendsItsCancel)
{
    sim->with([](ModuleSimulator& m) {
        m.SetReportInterval(300ms);
        m.SetInquiryUnit(1000ms);
    });
    const struct
    {
        const char* how;
        std::function<void(QDialog&)> close;
    } cases[] = {
        {"done", [](QDialog& d) { d.done(QDialog::Rejected); }},
        {"hide", [](QDialog& d) { d.hide(); }},
    };
    const BtAddress before = page->ConnectAddress;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        sim->clearRequests();
        find([&](const Dialog& d) {
            d.click("buttonSearchAgain");
            ASSERT_TRUE(d.waitFor([&d] { return d.rows() >= 1; }));
            d.select(0);
            c.close(d.d);
        });
        EXPECT_EQ(framesOf(0x80).size(), 1u);
        EXPECT_FALSE(sim->with([](ModuleSimulator& m) { return m.SearchRunning(); }));
        EXPECT_EQ(page->ConnectAddress, before) << "nothing was taken";
    }
}

// A start the module refuses is said as such, the list of the search before is gone, and another start
// works.
TEST_F(Gen4Search, RefusedStartSaysSoAndStaysReady)
{
    find([this](const Dialog& d) {
        d.click("buttonSearchAgain");
        ASSERT_TRUE(d.waitForEnd());
        ASSERT_EQ(d.rows(), 6);
        sim->with([](ModuleSimulator& m) { m.SetFault(0x60, SimFault::status(253, 1)); });
        d.click("buttonSearchAgain");
        EXPECT_EQ(d.status(),
                  QStringLiteral("The module refused the search. Check the settings and start again"));
        EXPECT_EQ(d.rows(), 0);
        EXPECT_TRUE(d.get<QPushButton>("buttonSearchAgain")->isEnabled());
        EXPECT_FALSE(d.get<QPushButton>("buttonStopSearch")->isEnabled());
        EXPECT_EQ(MainForm->communicator.InquiryRecordCount4(), 0);
        d.click("buttonSearchAgain");
        ASSERT_TRUE(d.waitForEnd());
        EXPECT_EQ(d.rows(), 6); // those that answer within the inquiry length
        d.click("buttonCancel");
    });
}

// The link keeps 100 devices; the dialog says that its list is full.
TEST_F(Gen4Search, FullListIsSaid)
{
    sim->with([](ModuleSimulator& m) {
        std::vector<RemoteDevice> many;
        for (int i = 0; i < 105; ++i)
            many.push_back(device({0x00, 0x11, 0x22, 0x33, 0x44, static_cast<std::uint8_t>(i)}, "", 1, -50));
        m.SetRemoteDevices(many);
        m.SetReportInterval(1ms);
    });
    find([](const Dialog& d) {
        d.get<QLineEdit>("scanMaxResp")->setText(QStringLiteral("0"));
        d.click("buttonSearchAgain");
        ASSERT_TRUE(d.waitForEnd());
        EXPECT_EQ(d.rows(), 100);
        EXPECT_TRUE(d.status().contains(QStringLiteral("the list is full"))) << d.status().toStdString();
        d.click("buttonCancel");
    });
}

// Without the dialog being shown (the command-line tool): the same search, its records and their RSSI.
TEST_F(Gen4Search, BatchSearchWithoutTheDialog)
{
    InquiryHandler_v4_0 search;
    search.SetCommunicator(&MainForm->communicator);
    InquiryParameters4 parameters;
    parameters.inquiryMode = 1;
    ASSERT_EQ(search.RunBatch(parameters, 5s), InquiryHandler_v4_0::BatchOutcome::Completed);
    ASSERT_EQ(search.ShownCount(), 6);
    EXPECT_EQ(search.Records()[0].address, kGateway);
    EXPECT_EQ(static_cast<std::int16_t>(search.Records()[0].rssi), -40);
    EXPECT_FALSE(search.Dialog().isVisible());

    sim->with([](ModuleSimulator& m) { m.SetFault(0x60, SimFault::status(253, 1)); });
    EXPECT_EQ(search.RunBatch(parameters, 5s), InquiryHandler_v4_0::BatchOutcome::Refused);
    // A module that never reports the end: the search is stopped after the inquiry length and the margin.
    sim->with([](ModuleSimulator& m) { m.SetFault(0x80, SimFault::noAnswer()); });
    sim->with([](ModuleSimulator& m) { m.SetInquiryUnit(60s); });
    parameters.inquiryLength = 1;
    sim->clearRequests();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(search.RunBatch(parameters, 0ms), InquiryHandler_v4_0::BatchOutcome::NotEnded);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_EQ(framesOf(0x80).size(), 1u);
}

} // namespace

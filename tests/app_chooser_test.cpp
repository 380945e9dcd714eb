// The port chooser from a fake list of ports: each port's details in its item and tooltip, the list
// following ports that come and go while the chooser is open, and the last chosen port preselected.

#include "ConnectDialogs.h"
#include "ProgramSettings.h"
#include "QtPrinters.h"
#include "mSerial.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

SerialPortEntry port(const QString& device, const QString& description = {}, const QString& manufacturer = {},
                     std::optional<std::pair<std::uint16_t, std::uint16_t>> ids = {},
                     const QString& serialNumber = {})
{
    SerialPortEntry entry;
    entry.device = device;
    entry.description = description;
    entry.manufacturer = manufacturer;
    entry.serialNumber = serialNumber;
    if (ids) {
        entry.hasUsbIds = true;
        entry.vendorId = ids->first;
        entry.productId = ids->second;
    }
    return entry;
}

const SerialPortEntry kUsbAdapter =
    port(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"),
         std::pair{0x0403, 0x6001}, QStringLiteral("A10K3XYZ"));
const SerialPortEntry kOnboard = port(QStringLiteral("/dev/ttyS0"));
const SerialPortEntry kCdc = port(QStringLiteral("/dev/ttyACM0"), QStringLiteral("Kestrava dongle"),
                                  QStringLiteral("Kestrava dongle"), std::pair{0x1a2b, 0x00c3});

class Chooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Kestrava"), QStringLiteral("kestrava-config")).clear();
        mSerial::SetPortListForTesting([this] { return ports; });
    }
    void TearDown() override { mSerial::SetPortListForTesting({}); }

    static QComboBox& box(TSerChooseForm& form)
    {
        return *form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    }
    static QStringList devices(TSerChooseForm& form)
    {
        QStringList list;
        for (int i = 0; i < box(form).count(); ++i)
            list << box(form).itemData(i).toString();
        return list;
    }
    static QString current(TSerChooseForm& form) { return box(form).currentData().toString(); }
    static void pressOk(TSerChooseForm& form)
    {
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }

    QList<SerialPortEntry> ports{kOnboard, kUsbAdapter};
};

TEST_F(Chooser, ItemsShowEachPortsDetailsInTheirTextAndTooltip)
{
    struct Case
    {
        SerialPortEntry port;
        const char* text;
        const char* toolTip;
    };
    const Case cases[] = {
        {kUsbAdapter, "/dev/ttyUSB0  (FT232R USB UART, FTDI, 0403:6001, S/N A10K3XYZ)",
         "Device: /dev/ttyUSB0\nDescription: FT232R USB UART\nManufacturer: FTDI\n"
         "USB vendor:product id: 0403:6001\nSerial number: A10K3XYZ"},
        {kOnboard, "/dev/ttyS0", "Device: /dev/ttyS0"},
        // A maker that repeats the description is not shown twice in the item.
        {kCdc, "/dev/ttyACM0  (Kestrava dongle, 1a2b:00c3)",
         "Device: /dev/ttyACM0\nDescription: Kestrava dongle\nManufacturer: Kestrava dongle\n"
         "USB vendor:product id: 1a2b:00c3"},
    };
    ports.clear();
    for (const Case& c : cases)
        ports << c.port;
    TSerChooseForm form;
    ASSERT_EQ(box(form).count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < box(form).count(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(box(form).itemText(i), QString::fromUtf8(cases[i].text));
        EXPECT_EQ(box(form).itemData(i, Qt::ToolTipRole).toString(), QString::fromUtf8(cases[i].toolTip));
    }
    box(form).setCurrentIndex(0);
    EXPECT_EQ(box(form).toolTip(), QString::fromUtf8(cases[0].toolTip)); // the box shows its item's details
}

TEST_F(Chooser, ListFollowsPortsThatComeAndGoKeepingTheChoiceAndATypedName)
{
    TSerChooseForm form;
    form.show();
    ASSERT_TRUE(form.RefreshTimer.isActive());
    box(form).setCurrentIndex(1);
    ASSERT_EQ(current(form), kUsbAdapter.device);

    EXPECT_FALSE(form.RefreshPortList()); // nothing changed: the list is left alone

    ports.prepend(kCdc); // a port comes
    EXPECT_TRUE(form.RefreshPortList());
    EXPECT_EQ(devices(form), (QStringList{kCdc.device, kOnboard.device, kUsbAdapter.device}));
    EXPECT_EQ(current(form), kUsbAdapter.device);

    ports.removeAll(kUsbAdapter); // the chosen one goes: it stays offered, by its name alone
    EXPECT_TRUE(form.RefreshPortList());
    EXPECT_EQ(devices(form), (QStringList{kUsbAdapter.device, kCdc.device, kOnboard.device}));
    EXPECT_EQ(box(form).currentText(), kUsbAdapter.device);

    box(form).setEditText(QStringLiteral("/tmp/my-pty")); // a name being typed survives a change
    ports.removeAll(kCdc);
    EXPECT_TRUE(form.RefreshPortList());
    EXPECT_EQ(box(form).currentText(), QStringLiteral("/tmp/my-pty"));

    // The timer does the same on its own while the chooser is open, and stops when it closes.
    ports.append(kCdc);
    QTRY_COMPARE_WITH_TIMEOUT(box(form).findData(kCdc.device) >= 0, true, 5000);
    EXPECT_EQ(box(form).currentText(), QStringLiteral("/tmp/my-pty"));
    form.hide();
    EXPECT_FALSE(form.RefreshTimer.isActive());
}

// The window lists the ports on a thread while it makes its pages; its chooser shows that list as a chooser
// that asks itself does, the last chosen port preselected.
TEST_F(Chooser, AChooserGivenAListingStartedBeforeShowsWhatItFound)
{
    ProgramSettings().setValue(QStringLiteral("Connection/LastPort"), kUsbAdapter.device);
    PortListing listing;
    TSerChooseForm form(listing);
    EXPECT_EQ(devices(form), (QStringList{kOnboard.device, kUsbAdapter.device}));
    EXPECT_EQ(current(form), kUsbAdapter.device);
    EXPECT_FALSE(form.RefreshPortList()); // the list taken counts as the last listing
}

// A typed name that begins another port's name is the port typed: the box does not complete it to the
// listed one.
TEST_F(Chooser, ATypedNameThatBeginsAListedOneIsTakenAsTyped)
{
    ports = {port(QStringLiteral("/dev/ttyS10")), port(QStringLiteral("COM10"))};
    for (const QString& typed : {QStringLiteral("/dev/ttyS1"), QStringLiteral("COM1")}) {
        SCOPED_TRACE(typed.toStdString());
        TSerChooseForm form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QLineEdit* edit = box(form).lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        EXPECT_EQ(box(form).currentText(), typed);
        pressOk(form);
        EXPECT_EQ(form.SelectedDevice(), typed);
    }
}

TEST_F(Chooser, LastChosenPortIsPreselectedInTheNextRunWhileItIsReported)
{
    {
        TSerChooseForm form;
        ASSERT_EQ(current(form), kOnboard.device); // nothing chosen before: the first port
        box(form).setCurrentIndex(1);
        pressOk(form);
        EXPECT_EQ(form.SelectedDevice(), kUsbAdapter.device);
    }
    {
        TSerChooseForm nextRun;
        EXPECT_EQ(current(nextRun), kUsbAdapter.device);
    }
    {
        TSerChooseForm typed; // a typed device is remembered as well
        box(typed).setEditText(QStringLiteral("/dev/ttyACM7"));
        pressOk(typed);
        EXPECT_EQ(typed.SelectedDevice(), QStringLiteral("/dev/ttyACM7"));
    }
    ports << port(QStringLiteral("/dev/ttyACM7"));
    {
        TSerChooseForm nextRun;
        EXPECT_EQ(current(nextRun), QStringLiteral("/dev/ttyACM7"));
    }
    ports.removeLast(); // no longer there: not offered, the first port is
    {
        TSerChooseForm nextRun;
        EXPECT_EQ(devices(nextRun), (QStringList{kOnboard.device, kUsbAdapter.device}));
        EXPECT_EQ(current(nextRun), kOnboard.device);
    }
    {
        TSerChooseForm withPreferred; // --port wins over the remembered port
        withPreferred.SetPreferredDevice(kUsbAdapter.device);
        EXPECT_EQ(current(withPreferred), kUsbAdapter.device);
    }
}

} // namespace

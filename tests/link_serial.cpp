// mSerial over real pseudo-terminals: the failure table, the line settings it applies, port probing,
// non-blocking and timed reads, and a line that fails while open.

#include "Communicator.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The settings the main window gives its port.
void ConfigureAsMainPort(mSerial& serial, const QString& device)
{
    serial.device = device;
    serial.baudrate = mBaud38400;
    serial.databits = mData8;
    serial.parity = mParNone;
    serial.stopbits = mStop1;
    serial.WriteTimeout = 1000;
}

const std::uint8_t kPingFrame[] = {0x01, 0x04, 0xFF, 0x00, 0x55, 0xAA};

class SerialTest : public ::testing::Test
{
protected:
    SimOnPty sim{"qz345-3.02"};
    mSerial serial;
};

TEST_F(SerialTest, OpenFailuresKeepTheirReasonThroughTheConnectSequence)
{
    const struct
    {
        QString device;
        std::int32_t code;
        QString text;
    } cases[] = {
        {QStringLiteral("/nonexistent/ttyKestrava"), 1,
         QStringLiteral("Failed to open /nonexistent/ttyKestrava")},
        // A device that opens but has no line configuration to read.
        {QStringLiteral("/dev/null"), 2, QStringLiteral("Could not read port configuration")},
    };
    for (const auto& c : cases) {
        serial.device = c.device;
        EXPECT_EQ(serial.Open(), -1);
        EXPECT_FALSE(serial.IsOpen());
        // What the connect sequence does after any open: discard pending input, and close a port that
        // did not open. Both are refused, and the open's own reason stays.
        std::uint8_t junk[100];
        EXPECT_EQ(serial.ReadBuffer(junk, sizeof junk), -1);
        EXPECT_EQ(serial.Close(), -1);
        EXPECT_EQ(serial.LastErrorCode, c.code) << c.device.toStdString();
        EXPECT_EQ(serial.LastErrorText, c.text);
    }

    // The component is reusable after failures.
    ConfigureAsMainPort(serial, sim.device());
    EXPECT_EQ(serial.Open(), 0);
    EXPECT_TRUE(serial.IsOpen());
}

TEST_F(SerialTest, PortHeldByAnotherComponentCannotBeOpened)
{
    ConfigureAsMainPort(serial, sim.device());
    ASSERT_EQ(serial.Open(), 0);
    mSerial other;
    ConfigureAsMainPort(other, sim.device());
    EXPECT_EQ(other.Open(), -1);
    EXPECT_EQ(other.LastErrorCode, 1);
    EXPECT_EQ(other.LastErrorText, QStringLiteral("Failed to open ") + sim.device());

    // Once it is released, it opens.
    ASSERT_EQ(serial.Close(), 0);
    EXPECT_EQ(other.Open(), 0);
}

// A symbolic link and its target are one device: whichever name opens it first, the other is refused
// (also for root, whom the terminal's exclusive mode does not stop).
TEST_F(SerialTest, ASymbolicLinkAndItsTargetAreOnePort)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("module"));
    ASSERT_TRUE(QFile::link(sim.device(), link));
    mSerial viaLink;
    ConfigureAsMainPort(viaLink, link);
    ConfigureAsMainPort(serial, sim.device());

    ASSERT_EQ(viaLink.Open(), 0);
    EXPECT_EQ(serial.Open(), -1);
    EXPECT_EQ(serial.LastErrorText, QStringLiteral("Failed to open ") + sim.device());
    ASSERT_EQ(viaLink.Close(), 0);

    ASSERT_EQ(serial.Open(), 0);
    EXPECT_EQ(viaLink.Open(), -1);
    EXPECT_EQ(viaLink.LastErrorText, QStringLiteral("Failed to open ") + link) << "the name the user gave";
    EXPECT_EQ(viaLink.DeviceName(), link);
}

TEST_F(SerialTest, SecondOpenFailsAndLeavesTheConnectionWorking)
{
    ConfigureAsMainPort(serial, sim.device());
    ASSERT_EQ(serial.Open(), 0);
    serial.LastErrorCode = 42;
    EXPECT_EQ(serial.Open(), -1);
    EXPECT_EQ(serial.LastErrorCode, 42); // nothing recorded
    EXPECT_TRUE(serial.IsOpen());

    Communicator comm;
    comm.SetSerial(&serial);
    comm.SetAnswerTimeout(2s);
    EXPECT_EQ(comm.Ping(), CommResult::Echoed);
}

TEST_F(SerialTest, ClosedPortRefusesCloseReadAndWrite)
{
    ConfigureAsMainPort(serial, sim.device());
    ASSERT_EQ(serial.Open(), 0);
    EXPECT_EQ(serial.Close(), 0);
    EXPECT_EQ(serial.Close(), -1);
    EXPECT_EQ(serial.LastErrorCode, 1);
    EXPECT_EQ(serial.LastErrorText, QStringLiteral("Close command when already closed"));

    std::uint8_t buffer[8];
    EXPECT_EQ(serial.ReadBuffer(buffer, sizeof buffer), -1);
    EXPECT_EQ(serial.LastErrorCode, 1);
    EXPECT_EQ(serial.LastErrorText, QStringLiteral("Tried to read closed port"));
    EXPECT_EQ(serial.WriteBuffer(kPingFrame, sizeof kPingFrame), -1);
    EXPECT_FALSE(serial.WaitForReadable(1000));
}

TEST_F(SerialTest, AppliesTheLineSettingsAndFlowControlChoice)
{
    for (const Ehandshake handshake : {mHandNone, mHandHardware}) {
        SCOPED_TRACE(handshake);
        // A descriptor of our own on the same line shows the settings the driver was given.
        const int observer = ::open(sim.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(observer, 0);
        ConfigureAsMainPort(serial, sim.device());
        serial.handshake = handshake;
        ASSERT_EQ(serial.Open(), 0);

        termios tio{};
        ASSERT_EQ(::tcgetattr(observer, &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B38400));
        EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B38400));
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, handshake == mHandHardware);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);

        Communicator comm;
        comm.SetSerial(&serial);
        comm.SetAnswerTimeout(2s);
        EXPECT_EQ(comm.Ping(), CommResult::Echoed);
        ASSERT_EQ(serial.Close(), 0);
        ::close(observer);
    }
}

// 7 data bits, even parity, two stop bits at 115200 bit/s: applied when the line takes them; a line that
// refuses them (recent kernels give pseudo-terminals 8 data bits only) fails with code 3 and stays closed.
TEST_F(SerialTest, OtherLineSettingsAreAppliedOrRefusedWithCodeThree)
{
    const int observer = ::open(sim.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(observer, 0);
    serial.device = sim.device();
    serial.iSetBaudrate(mBaud115200);
    EXPECT_EQ(serial.iGetBaudrate(), mBaud115200);
    serial.databits = mData7;
    serial.parity = mParEven;
    serial.stopbits = mStop2;
    if (serial.Open() == 0) {
        termios tio{};
        ASSERT_EQ(::tcgetattr(observer, &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B115200));
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(PARENB | CSTOPB));
    } else {
        EXPECT_EQ(serial.LastErrorCode, 3);
        EXPECT_TRUE(serial.LastErrorText.startsWith(QStringLiteral("SetCommState failed with error ")));
        EXPECT_TRUE(serial.LastErrorText.endsWith(QStringLiteral(".\n")));
        EXPECT_FALSE(serial.IsOpen());
        // The device was released: the same component opens it with settings the line takes.
        ConfigureAsMainPort(serial, sim.device());
        EXPECT_EQ(serial.Open(), 0);
    }
    ::close(observer);
}

TEST_F(SerialTest, ReadsReturnAtOnceOrWaitTheirTimeOut)
{
    ConfigureAsMainPort(serial, sim.device());
    ASSERT_EQ(serial.Open(), 0);
    std::uint8_t buffer[64];

    auto start = Clock::now();
    EXPECT_EQ(serial.ReadBuffer(buffer, sizeof buffer), 0);
    EXPECT_LT(Clock::now() - start, 100ms);

    serial.ReadTimeout = 60;
    start = Clock::now();
    EXPECT_EQ(serial.ReadBuffer(buffer, sizeof buffer), 0);
    EXPECT_GE(Clock::now() - start, 55ms);

    // With a time-out, a read returns what arrived once the bytes stop coming.
    ASSERT_EQ(serial.WriteBuffer(kPingFrame, sizeof kPingFrame), static_cast<int>(sizeof kPingFrame));
    serial.ReadTimeout = 2000;
    int got = 0;
    while (got < 3) {
        const int n = serial.ReadBuffer(buffer + got, static_cast<int>(sizeof buffer) - got);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(buffer[0], 0x01);

    // The bounded wait comes back when its time is up.
    start = Clock::now();
    EXPECT_FALSE(serial.WaitForReadable(50));
    EXPECT_GE(Clock::now() - start, 45ms);
}

// On a line paced at 38400 bit/s the bytes of an answer arrive one by one; bounded waits and reads without
// waiting collect them all.
TEST(SerialPacedTest, WaitsAndReadsCollectAnAnswerThatArrivesByteByByte)
{
    SimOnPty paced("qz345-3.02", true);
    mSerial serial;
    ConfigureAsMainPort(serial, paced.device());
    ASSERT_EQ(serial.Open(), 0);
    std::uint8_t buffer[8];
    ASSERT_EQ(serial.WriteBuffer(kPingFrame, sizeof kPingFrame), static_cast<int>(sizeof kPingFrame));
    int got = 0;
    while (got < 3 && serial.WaitForReadable(2000)) {
        const int n = serial.ReadBuffer(buffer + got, static_cast<int>(sizeof buffer) - got);
        ASSERT_GE(n, 0);
        got += n;
    }
    EXPECT_EQ(got, 3);
    EXPECT_EQ(buffer[0], 0x01);
}

// What the waits for the rest of an answer are based on: the time bytes take with the line settings.
TEST(SerialLineTime, FollowsTheLineSettings)
{
    mSerial serial;
    serial.baudrate = mBaud38400;
    serial.databits = mData8;
    EXPECT_EQ(serial.LineTime(10).count(), 2604); // 10 bits a byte: start, 8 data, stop
    serial.parity = mParEven;
    serial.stopbits = mStop2;
    EXPECT_EQ(serial.LineTime(10).count(), 3125); // 12 bits a byte
    serial.baudrate = mBaud115200;
    serial.parity = mParNone;
    serial.stopbits = mStop1;
    EXPECT_EQ(serial.LineTime(0).count(), 0);
    EXPECT_EQ(serial.LineTime(1152).count(), 100000);
}

TEST_F(SerialTest, GetValidComPortsMarksThePortsThatOpen)
{
    SimOnPty fourth{"qz345-3.02"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::link(sim.device(), dir.filePath(QStringLiteral("port1"))));
    ASSERT_TRUE(QFile::link(fourth.device(), dir.filePath(QStringLiteral("port4"))));
    serial.SetPortNamePatternForTesting(dir.filePath(QStringLiteral("port%1")));

    bool flags[21] = {};
    EXPECT_EQ(serial.GetValidComPorts(flags, 20), 2);
    for (int n = 0; n <= 20; ++n) {
        EXPECT_EQ(flags[n], n == 1 || n == 4) << "port " << n;
    }
    // Probing leaves the ports free.
    serial.port = 4;
    EXPECT_EQ(serial.DeviceName(), dir.filePath(QStringLiteral("port4")));
    EXPECT_EQ(serial.Open(), 0);
}

TEST_F(SerialTest, NumberedPortNames)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(mSerial::PortDeviceName(3), QStringLiteral("COM3"));
#else
    EXPECT_EQ(mSerial::PortDeviceName(1), QStringLiteral("/dev/ttyS0"));
#endif
    serial.port = 3;
    EXPECT_EQ(serial.DeviceName(), mSerial::PortDeviceName(3));
    serial.device = QStringLiteral("/dev/ttyUSB0");
    EXPECT_EQ(serial.DeviceName(), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(SerialTest, LineThatHangsUpFailsReadsAndWaitsAtOnce)
{
    ConfigureAsMainPort(serial, sim.device());
    ASSERT_EQ(serial.Open(), 0);
    sim.hangUp();
    const auto start = Clock::now();
    EXPECT_FALSE(serial.WaitForReadable(3000));
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(serial.LineFailed());
    std::uint8_t buffer[8];
    EXPECT_EQ(serial.ReadBuffer(buffer, sizeof buffer), -1);
    EXPECT_FALSE(serial.WaitForReadable(3000));
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(serial.Close(), 0);
}

} // namespace

// The traffic log: every frame of a session against the simulator, a line each; the ring's bound; passkeys
// masked in both directions and never kept; nothing called while no log is attached.

#include "Communicator.h"
#include "SimOnPty.h"
#include "TrafficLog.h"
#include "mSerial.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

class TrafficLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serial.device = sim.device();
        serial.baudrate = mBaud38400;
        serial.databits = mData8;
        ASSERT_EQ(serial.Open(), 0);
        link.SetSerial(&serial);
        link.SetAnswerTimeout(std::chrono::milliseconds(500));
    }

    SimOnPty sim;
    mSerial serial;
    Communicator link;
};

TEST_F(TrafficLogTest, EachFrameSentAndReceivedIsALineWithTimeDirectionOpcodeAndBytes)
{
    TrafficLog log;
    log.Attach(link);
    ASSERT_EQ(link.Ping(), 1);
    ModuleText<32> name;
    ASSERT_EQ(link.GetDeviceName(name), COMM_OK);
    ASSERT_EQ(log.Size(), 4);
    const QRegularExpression line(QStringLiteral(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  (sent|recv)  0x[0-9a-f]{2} \S+  [0-9a-f ]+$)"));
    for (const QString& text : log.Lines())
        EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(log.Line(0).endsWith(QStringLiteral("  sent  0x01 Ping  01 04 ff 00 55 aa")));
    EXPECT_TRUE(log.Line(2).endsWith(QStringLiteral("  sent  0x1c GetDeviceName  1c 00")));
    EXPECT_TRUE(log.Line(3).contains(QStringLiteral("  recv  0x1c GetDeviceName  1c ")));

    // Detached, the Communicator has no observer and the log sees nothing more.
    log.Detach();
    EXPECT_FALSE(link.HasFrameObserver());
    ASSERT_EQ(link.Ping(), 1);
    EXPECT_EQ(log.Size(), 4);

    // The saved file holds the same lines.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("traffic.txt"));
    ASSERT_TRUE(log.SaveTo(path, nullptr));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), log.Lines().join(u'\n') + u'\n');
}

TEST(TrafficLog, RingKeepsTheLastFramesUpToItsCapacity)
{
    TrafficLog log;
    EXPECT_EQ(log.Capacity(), 10000);
    for (int i = 0; i < 10005; ++i) {
        const std::uint8_t frame[] = {0x1D, 0x02, static_cast<std::uint8_t>(i >> 8),
                                      static_cast<std::uint8_t>(i)};
        log.Record(FrameDirection::Sent, frame);
    }
    ASSERT_EQ(log.Size(), 10000);
    EXPECT_TRUE(log.Line(0).endsWith(QStringLiteral("1d 02 00 05"))); // frames 0..4 went first
    EXPECT_TRUE(log.Line(9999).endsWith(QStringLiteral("1d 02 27 14")));
}

TEST(TrafficLog, PasskeysAreMaskedInRequestsAndAnswersAndNeverKept)
{
    struct Case
    {
        const char* name;
        FrameDirection direction;
        Bytes frame;
        const char* shown;
    };
    const Case cases[] = {
        {"SetPasskey3",
         FrameDirection::Sent,
         {0x69, 0x04, '1', '2', '3', '4'},
         "0x69 SetPasskey3  69 04 ** ** ** **"},
        {"SetPasskey4", FrameDirection::Sent, {0x65, 0x02, '9', '9'}, "0x65 SetPasskey4  65 02 ** **"},
        {"AcceptPairing",
         FrameDirection::Sent,
         {0x63, 0x02, '0', '0'},
         "0x63 AcceptPairing/SetSecurityMode  63 02 ** **"},
        {"InitiatePairing keeps the address",
         FrameDirection::Sent,
         {0x64, 0x08, 1, 2, 3, 4, 5, 6, '4', '2'},
         "0x64 InitiatePairing/GetPasskey4  64 08 01 02 03 04 05 06 ** **"},
        {"GetPasskey3 answer keeps the status",
         FrameDirection::Received,
         {0x68, 0x04, 0x01, 'a', 'b', 'c'},
         "0x68 GetPasskey3  68 04 01 ** ** **"},
        {"GetPasskey4 answer",
         FrameDirection::Received,
         {0x64, 0x03, 0x01, 'x', 'y'},
         "0x64 InitiatePairing/GetPasskey4  64 03 01 ** **"},
        {"incomplete answer",
         FrameDirection::Incomplete,
         {0x68, 0x04, 0x01, 'a'},
         "0x68 GetPasskey3  68 04 01 **"},
        {"request without a passkey", FrameDirection::Sent, {0x68, 0x00}, "0x68 GetPasskey3  68 00"},
        {"other commands are shown whole",
         FrameDirection::Sent,
         {0x1D, 0x02, 'A', 'B'},
         "0x1d SetDeviceName  1d 02 41 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficLog log;
        QString sunk;
        log.lineSink = [&sunk](const QString& line) { sunk = line; };
        log.Record(c.direction, c.frame);
        EXPECT_TRUE(log.Line(0).endsWith(QString::fromLatin1(c.shown))) << log.Line(0).toStdString();
        EXPECT_EQ(sunk, log.Line(0));
        // What the log holds carries none of the passkey's bytes.
        const TrafficEntry& held = log.At(0);
        if (QString::fromLatin1(c.shown).contains(QStringLiteral("**"))) {
            ASSERT_GE(held.maskedFrom, 2);
            EXPECT_EQ(held.bytes.mid(held.maskedFrom).count('\0'), held.bytes.size() - held.maskedFrom);
        } else {
            EXPECT_EQ(held.maskedFrom, -1);
        }
    }
}

} // namespace

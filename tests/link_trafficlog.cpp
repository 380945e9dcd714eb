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

// Gives a test its own simulator on a pseudo-terminal, a serial line opened on it and a
// Communicator that uses that line through a pointer. Members are destroyed in reverse order, so
// the link goes before the line it points to, and the line before the simulator whose device it
// has open. Keep them declared in this order.
class TrafficLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serial.device = sim.device();
        serial.baudrate = mBaud38400;
        serial.databits = mData8;
        // A fatal failure in SetUp keeps the test body from running, so no test talks through a
        // line that did not open.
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
    ASSERT_EQ(link.Ping(), CommResult::Echoed);
    ModuleText<32> name;
    ASSERT_EQ(link.GetDeviceName(name), CommResult::Ok);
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
    ASSERT_EQ(link.Ping(), CommResult::Echoed);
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
        // The counter goes into the data high byte first, so a line tells which frame it came
        // from: 10004 is 0x2714 and shows as 27 14.
        const std::uint8_t frame[] = {0x1D, 0x02, static_cast<std::uint8_t>(i >> 8),
                                      static_cast<std::uint8_t>(i)};
        log.Record(FrameDirection::Sent, frame);
    }
    // Index 0 is the oldest frame still held. After 10005 records into 10000 places, index 0 is i
    // = 5 and index 9999 is i = 10004.
    ASSERT_EQ(log.Size(), 10000);
    EXPECT_TRUE(log.Line(0).endsWith(QStringLiteral("1d 02 00 05"))); // frames 0..4 went first
    EXPECT_TRUE(log.Line(9999).endsWith(QStringLiteral("1d 02 27 14")));
}

// Each frame is masked by the command it belongs to in the module's generation (0: not known yet, when
// whatever either generation's passkey commands carry is masked). `before` are the frames recorded first.
TEST(TrafficLog, PasskeysAreMaskedByGenerationAndByTheCommandAnAnswerBelongsTo)
{
    struct Case
    {
        const char* name;
        int generation;
        std::vector<Bytes> before; // recorded first: two-byte frames as requests, longer ones as answers
        FrameDirection direction;
        Bytes frame;
        // The end of the expected line from the opcode on, since the time before it varies. A **
        // in it also selects which of the checks on the held entry applies.
        const char* shown;
    };
    const FrameDirection sent = FrameDirection::Sent, recv = FrameDirection::Received;
    // Offsets count from the opcode. Setting a passkey masks from 2, just after the length; a
    // passkey answer keeps its status and masks from 3; InitiatePairing keeps six address bytes
    // and masks from 8. An answer is judged by the request still open, not by its own opcode
    // alone: 0x1c is masked after a 0x68 request but shown whole after a 0x1c request.
    const Case cases[] = {
        {"SetPasskey3", 3, {}, sent, {0x69, 0x04, '1', '2', '3', '4'}, "0x69 SetPasskey3  69 04 ** ** ** **"},
        {"SetPasskey4", 4, {}, sent, {0x65, 0x02, '9', '9'}, "0x65 SetPasskey4  65 02 ** **"},
        {"AcceptPairing",
         3,
         {},
         sent,
         {0x63, 0x02, '0', '0'},
         "0x63 AcceptPairing/SetSecurityMode  63 02 ** **"},
        {"SetSecurityMode carries modes",
         4,
         {},
         sent,
         {0x63, 0x02, 0x02, 0x01},
         "0x63 AcceptPairing/SetSecurityMode  63 02 02 01"},
        {"before the generation is known",
         0,
         {},
         sent,
         {0x63, 0x02, 0x02, 0x01},
         "0x63 AcceptPairing/SetSecurityMode  63 02 ** **"},
        {"InitiatePairing keeps the address",
         3,
         {},
         sent,
         {0x64, 0x08, 1, 2, 3, 4, 5, 6, '4', '2'},
         "0x64 InitiatePairing/GetPasskey4  64 08 01 02 03 04 05 06 ** **"},
        {"GetPasskey4 request in generation 4",
         4,
         {},
         sent,
         {0x64, 0x00},
         "0x64 InitiatePairing/GetPasskey4  64 00"},
        {"GetPasskey3 answer keeps the status",
         3,
         {{0x68, 0x00}},
         recv,
         {0x68, 0x04, 0x01, 'a', 'b', 'c'},
         "0x68 GetPasskey3  68 04 01 ** ** **"},
        {"GetPasskey4 answer",
         4,
         {{0x64, 0x00}},
         recv,
         {0x64, 0x03, 0x01, 'x', 'y'},
         "0x64 InitiatePairing/GetPasskey4  64 03 01 ** **"},
        {"GetPasskey3 answered with another opcode",
         3,
         {{0x68, 0x00}},
         recv,
         {0x1C, 0x04, 0x01, 'a', 'b', 'c'},
         "0x1c GetDeviceName  1c 04 01 ** ** **"},
        {"GetPasskey3 answered with an event's opcode",
         3,
         {{0x68, 0x00}},
         recv,
         {0x65, 0x03, 0x01, 'a', 'b'},
         "0x65 SetPasskey4  65 03 01 ** **"},
        {"incomplete answer",
         3,
         {{0x68, 0x00}},
         FrameDirection::Incomplete,
         {0x68, 0x04, 0x01, 'a'},
         "0x68 GetPasskey3  68 04 01 **"},
        {"an answer that matches no command",
         4,
         {{0x1C, 0x00}, {0x1C, 0x03, 0x01, 'A', 0}},
         recv,
         {0x64, 0x03, 0x01, 'x', 'y'},
         "0x64 InitiatePairing/GetPasskey4  64 03 01 ** **"},
        {"an answer to another command",
         4,
         {{0x62, 0x00}},
         recv,
         {0x1C, 0x03, 0x01, 'x', 'y'},
         "0x1c GetDeviceName  1c 03 01 ** **"},
        {"a search's event is shown whole",
         4,
         {{0x60, 0x0C}},
         recv,
         {0x61, 0x03, 0x01, 'x', 'y'},
         "0x61 ?  61 03 01 78 79"},
        {"an event before the cancel's echo",
         3,
         {{0x80, 0x00}},
         recv,
         {0x60, 0x03, 0x01, 'x', 'y'},
         "0x60 StartInquiry3/StartInquiry4  60 03 01 78 79"},
        {"the answer after that event",
         3,
         {{0x80, 0x00}, {0x60, 0x01, 0x01}},
         recv,
         {0x80, 0x01, 0x01},
         "0x80 CancelInquiry3/CancelInquiry4  80 01 01"},
        {"other commands are shown whole",
         3,
         {},
         sent,
         {0x1D, 0x02, 'A', 'B'},
         "0x1d SetDeviceName  1d 02 41 42"},
        {"and their answers",
         3,
         {{0x1C, 0x00}},
         recv,
         {0x1C, 0x03, 0x01, 'A', 0},
         "0x1c GetDeviceName  1c 03 01 41 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each row, because the requests already recorded decide how a later answer
        // is masked.
        TrafficLog log;
        log.SetGeneration(c.generation);
        // Size alone decides the direction, so a request that carries data cannot be put into
        // `before`.
        for (const Bytes& frame : c.before)
            log.Record(frame.size() == 2 ? sent : recv, frame);
        QString sunk;
        // Attached after the earlier frames, so `sunk` stays empty unless the frame under test
        // itself reaches the sink.
        log.lineSink = [&sunk](const QString& line) { sunk = line; };
        log.Record(c.direction, c.frame);
        const QString line = log.Line(log.Size() - 1);
        EXPECT_TRUE(line.endsWith(QString::fromLatin1(c.shown))) << line.toStdString();
        EXPECT_EQ(sunk, line);
        // What the log holds carries none of the masked bytes.
        const TrafficEntry& held = log.At(log.Size() - 1);
        if (QString::fromLatin1(c.shown).contains(QStringLiteral("**"))) {
            // Opcode and length stay readable, so masking starts at index 2 at the earliest. The
            // check is fatal because the next line uses the value as an offset.
            ASSERT_GE(held.maskedFrom, 2);
            // The zeros from maskedFrom on must equal the number of bytes left: 65 02 and two
            // masked bytes give 4 - 2 = 2. No masked byte in the rows is zero to begin with, so an
            // unmasked one would lower the count.
            EXPECT_EQ(held.bytes.mid(held.maskedFrom).count('\0'), held.bytes.size() - held.maskedFrom);
        } else {
            EXPECT_EQ(held.maskedFrom, -1);
        }
    }
}

// Attached, the log masks by the generation its Communicator was told; a module that answers the passkey
// request with another opcode does not show its passkey.
TEST_F(TrafficLogTest, AnAttachedLogMasksByTheLinksGenerationAndTheCommandAsked)
{
    sim.with([](ModuleSimulator& m) { m.SetFault(0x68, SimFault::opcode(0x1C)); });
    TrafficLog log;
    log.Attach(link);
    link.SetProtocolGeneration(3);
    ModuleText<16> passkey;
    EXPECT_EQ(link.GetPasskey3(passkey), CommResult::BadResponse);
    ASSERT_EQ(log.Size(), 2);
    EXPECT_TRUE(log.Line(1).contains(QStringLiteral("recv  0x1c GetDeviceName  1c ")))
        << log.Line(1).toStdString();
    EXPECT_EQ(log.At(1).maskedFrom, 3);
    EXPECT_EQ(log.At(1).bytes.mid(3).count('\0'), log.At(1).bytes.size() - 3);

    link.SetProtocolGeneration(4);
    ASSERT_EQ(link.SetSecurityMode(2, 1), CommResult::Ok);
    EXPECT_TRUE(log.Line(2).endsWith(QStringLiteral("sent  0x63 AcceptPairing/SetSecurityMode  63 02 02 01")))
        << log.Line(2).toStdString();
}

} // namespace

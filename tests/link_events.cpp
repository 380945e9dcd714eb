// The event readers and the search and pairing state machines, byte-exact: the module's output is
// scripted chunk by chunk on an in-test line, so that each read of the port returns exactly one chunk.

#include "Communicator.h"
#include "mSerial.h"

#include <QByteArray>
#include <QIODevice>

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A line whose reads return the queued chunks one at a time; nothing further ever arrives, so a wait
// with nothing queued ends at once.
class ScriptedLine : public QIODevice
{
public:
    // Unbuffered matters: with QIODevice's own read buffer, bytes could be fetched ahead of the
    // caller, and bytesAvailable below, which counts only the front chunk, would miss them.
    ScriptedLine() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    // A chunk should hold at least one byte: an empty one at the front makes bytesAvailable report
    // 0 and hides the chunks behind it until a read drops it.
    void queue(const QByteArray& chunk) { chunks_.push_back(chunk); }
    QByteArray written;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return chunks_.empty() ? 0 : chunks_.front().size(); }
    // Answers from the queue without sleeping, so a reader's timeouts do not slow the tests;
    // whatever a call is to receive must be queued before that call.
    bool waitForReadyRead(int) override { return bytesAvailable() > 0; }

protected:
    // A read takes bytes from the front chunk only. If max is smaller than the chunk, the
    // remainder stays at the front for the next read, so a read can split a chunk but cannot join
    // two. An empty queue gives 0, which for a sequential device means no data now, not an error.
    qint64 readData(char* data, qint64 max) override
    {
        if (chunks_.empty()) {
            return 0;
        }
        QByteArray& front = chunks_.front();
        const qint64 n = std::min<qint64>(max, front.size());
        std::copy_n(front.constData(), n, data);
        front.remove(0, n);
        if (front.isEmpty()) {
            chunks_.pop_front();
        }
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        written.append(data, size);
        return size;
    }

private:
    std::deque<QByteArray> chunks_;
};

// Takes int so that values such as 0xFE can be listed without a narrowing error; each is cut to
// its low byte.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values) {
        bytes.append(static_cast<char>(v));
    }
    return bytes;
}

// Only the last byte varies, so two devices differ in address exactly when the low bytes of their
// arguments differ.
QByteArray Address(int last)
{
    return Bytes({0x00, 0x07, 0x80, 0x11, 0x22, last});
}

// Generation 3: a device found, [0x60][L][status][address][name], L = 8 without a name.
QByteArray Device3(int last, const QByteArray& name = {})
{
    // A device without a name still carries one zero byte, which is what brings L to 8.
    const QByteArray tail = name.isEmpty() ? Bytes({0x00}) : name;
    // The 7 counts the status and the six address bytes. "Headset" gives L = 7 + 7 = 14 and an
    // event of 16 bytes, since L leaves out the code and itself. The name can have at most 248
    // bytes before L overflows its byte.
    return Bytes({0x60, 7 + static_cast<int>(tail.size()), 0x01}) + Address(last) + tail;
}

const QByteArray kSearchEnd3 = Bytes({0x60, 0x00});

// Generation 4: a device found, [0x61][L][1][address][class 4][clock 2][psrm][psm][rssi 2][name].
QByteArray Device4(int last, const QByteArray& name, int rssi = 0xFFC4, int clock = 0x1234)
{
    // The length starts as 0 and is filled in once the name is attached. Clock and rssi go high
    // byte first: 0x1234 becomes 0x12, 0x34.
    QByteArray event = Bytes({0x61, 0, 0x01}) + Address(last) + Bytes({0x00, 0x5A, 0x02, 0x0C}) +
                       Bytes({clock >> 8, clock & 0xFF, 0x01, 0x00, rssi >> 8, rssi & 0xFF});
    event += name.isEmpty() ? Bytes({0x00}) : name;
    // The part before the name is 19 bytes, so a 41-byte name makes an event of 60 bytes with L =
    // 58.
    event[1] = static_cast<char>(event.size() - 2);
    return event;
}

const QByteArray kSearchStarted4 = Bytes({0x60, 0x01, 0x01});
// Has the same code as a device event; only the length tells them apart, 1 here against at least
// 18 for a device.
const QByteArray kSearchEnd4 = Bytes({0x61, 0x01, 0x01});

// Copies the first size bytes for comparison; size must not exceed the buffer, as nothing here
// checks it.
QByteArray Delivered(const std::vector<std::uint8_t>& buffer, int size)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), size);
}

// Joins a Communicator to the scripted line through a real mSerial, so tests queue module output
// on line, call comm, and inspect what was written.
class EventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scripted device has to be in place before Open. A failed ASSERT here also keeps the
        // test body from running on an unopened port.
        serial.UseDeviceForTesting(&line);
        ASSERT_EQ(serial.Open(), 0);
        comm.SetSerial(&serial);
        // With a window of zero, a reader does not linger for more input, so a call returns once
        // the queued chunks give it nothing further.
        comm.SetEventWindow(0ms);
    }

    std::string TakeName3()
    {
        BtAddress address{};
        std::array<char, 32> name{};
        if (comm.TakeInquiryResult3(address, name) < 0) {
            return "<none>";
        }
        return std::string(name.data(), qstrnlen(name.data(), name.size()));
    }

    // Declaration order matters: members are destroyed in reverse, so comm goes before the serial
    // port it points to, and the port before its device.
    ScriptedLine line;
    mSerial serial;
    Communicator comm;
};

// ---- Generation-3 event reader -------------------------------------------------------------------

TEST_F(EventsTest, SplitEventIsDeliveredWholeByTheNextCall)
{
    const QByteArray event = Device3(0x01, "Phone");
    std::vector<std::uint8_t> buffer(Communicator::InquiryBuffer3);

    // The event has 14 bytes; the first five end inside the address. Communicator must keep them
    // between the calls, because the second chunk alone has no header.
    line.queue(event.left(5));
    EXPECT_EQ(comm.ReadEvents3(buffer), -1);
    line.queue(event.mid(5));
    ASSERT_EQ(comm.ReadEvents3(buffer), 1);
    EXPECT_EQ(Delivered(buffer, event.size()), event);
}

TEST_F(EventsTest, ShortEventsInOneReadAreAllDeliveredInOrder)
{
    // Events of length 0 and 1 do not end the gathering; the device event does, after the bytes read.
    const QByteArray stream = Bytes({0x70, 0x00}) + Bytes({0x71, 0x01, 0x05}) + Device3(0x02) + kSearchEnd3;
    line.queue(stream);
    std::vector<std::uint8_t> buffer(Communicator::InquiryBuffer3);
    // The result counts events, not bytes: four events here, 17 bytes in all.
    ASSERT_EQ(comm.ReadEvents3(buffer), 4);
    EXPECT_EQ(Delivered(buffer, stream.size()), stream);
}

TEST_F(EventsTest, EventThatDoesNotFitIsHeldForTheNextCall)
{
    const QByteArray first = Device3(0x01, QByteArray(50, 'a'));  // 60 bytes
    const QByteArray second = Device3(0x02, QByteArray(50, 'b')); // 60 bytes: no room after the first
    line.queue(first + second + kSearchEnd3);
    std::vector<std::uint8_t> buffer(Communicator::InquiryBuffer3);

    ASSERT_EQ(comm.ReadEvents3(buffer), 1);
    EXPECT_EQ(Delivered(buffer, first.size()), first);
    // Nothing is queued between the two calls, so the second event and the end marker must come
    // from what was queued before the first.
    ASSERT_EQ(comm.ReadEvents3(buffer), 2);
    EXPECT_EQ(Delivered(buffer, second.size() + 2), second + kSearchEnd3);
}

TEST_F(EventsTest, EventLargerThanTheBufferIsClippedWithItsLengthLowered)
{
    const QByteArray name(200, 'n');
    line.queue(Device3(0x07, name));
    ASSERT_EQ(comm.PollInquiry3(), SEARCH_FOUND);
    // The name is cut to the 32 bytes of the caller's array, with no terminator.
    EXPECT_EQ(TakeName3(), std::string(32, 'n'));

    // The pairing reader's buffer holds three bytes: a longer event arrives clipped to them.
    std::vector<std::uint8_t> buffer(Communicator::PairingBuffer);
    line.queue(Bytes({0x65, 0x04, 0xE1, 0xAA, 0xBB, 0xCC}));
    ASSERT_EQ(comm.ReadEvents3(buffer), 1);
    // Three bytes less the two of the header leave one, so the length drops from 4 to 1. A caller
    // stepping by length + 2 then stays inside the buffer.
    EXPECT_EQ(Delivered(buffer, 3), Bytes({0x65, 0x01, 0xE1}));
}

TEST_F(EventsTest, ClosedLineEndsTheGatheringWithNoEvent)
{
    line.queue(Device3(0x01).left(4));
    // Closing after queueing shows that bytes still waiting on the line do not turn into an event
    // once the port has failed.
    line.close();
    std::vector<std::uint8_t> buffer(Communicator::InquiryBuffer3);
    EXPECT_EQ(comm.ReadEvents3(buffer), -1);
    EXPECT_TRUE(serial.LineFailed());
    EXPECT_EQ(comm.PollInquiry3(), comm.SearchState());
    EXPECT_EQ(comm.PollPairingResult(), PAIRING_WAITING);
}

// ---- Generation-3 search ---------------------------------------------------------------------------

TEST_F(EventsTest, Search3StateMachine)
{
    ASSERT_EQ(comm.StartInquiry3(12, 0, true), CommResult::Ok);
    // The command carries the length, a four-byte value and the flag as 0 or 1. Unlike generation
    // 4, the search counts as running as soon as it is sent, with no answer queued.
    EXPECT_EQ(line.written, Bytes({0x60, 0x06, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(comm.SearchState(), SEARCH_RUNNING);

    EXPECT_EQ(comm.PollInquiry3(), SEARCH_RUNNING); // nothing arrived
    line.queue(Device3(0x01, "Headset"));
    EXPECT_EQ(comm.PollInquiry3(), SEARCH_FOUND);
    EXPECT_EQ(TakeName3(), "Headset");
    EXPECT_EQ(comm.SearchState(), SEARCH_RUNNING); // taken while the search runs

    line.queue(Device3(0x02)); // no name
    line.queue(Device3(0x03, "Printer"));
    EXPECT_EQ(comm.PollInquiry3(), SEARCH_FOUND);
    EXPECT_EQ(comm.PollInquiry3(), SEARCH_FOUND);
    line.queue(kSearchEnd3);
    EXPECT_EQ(comm.PollInquiry3(), SEARCH_ENDED_FOUND);

    BtAddress address{};
    std::array<char, 32> name{};
    // The result is the number of devices still held after the take: 1, then 0, then -1 when there
    // was none to take.
    EXPECT_EQ(comm.TakeInquiryResult3(address, name), 1); // the last one first
    EXPECT_EQ(address, (BtAddress{0x00, 0x07, 0x80, 0x11, 0x22, 0x03}));
    EXPECT_EQ(std::string(name.data()), "Printer");
    EXPECT_EQ(comm.SearchState(), SEARCH_ENDED_FOUND);
    EXPECT_EQ(comm.TakeInquiryResult3(address, name), 0);
    // The same array held "Printer" a moment ago, so the take must overwrite it even for a
    // nameless device.
    EXPECT_EQ(std::string(name.data()), "");
    // Taking the last device also moves the state from ended with devices to ended empty.
    EXPECT_EQ(comm.SearchState(), SEARCH_ENDED_EMPTY);
    EXPECT_EQ(comm.TakeInquiryResult3(address, name), -1);
}

TEST_F(EventsTest, Search3EndsEmptyAndSkipsEventsItDoesNotDescribe)
{
    ASSERT_EQ(comm.StartInquiry3(12, 0, true), CommResult::Ok);
    // Code 0x60 with length 3 is neither the end (0) nor a device (at least 8), and 0x42 is no
    // search event. Both are stepped over by their lengths so that the end behind them is still
    // seen.
    line.queue(Bytes({0x60, 0x03, 0x01, 0x02, 0x03}) + Bytes({0x42, 0x02, 0x01, 0x01}) + kSearchEnd3);
    EXPECT_EQ(comm.PollInquiry3(), SEARCH_ENDED_EMPTY);
    EXPECT_EQ(comm.HeldInquiryResults3(), 0);
}

TEST_F(EventsTest, Search3HoldsFiveDevicesAndIgnoresFurtherOnes)
{
    ASSERT_EQ(comm.StartInquiry3(12, 0, true), CommResult::Ok);
    for (int i = 1; i <= 7; ++i) {
        line.queue(Device3(i, "dev" + QByteArray::number(i)));
        // The sixth and seventh devices still report SEARCH_FOUND although they are not stored.
        EXPECT_EQ(comm.PollInquiry3(), SEARCH_FOUND);
    }
    EXPECT_EQ(comm.HeldInquiryResults3(), Communicator::MaxEntries3);
    // The newest held device is dev5, so later arrivals were dropped and did not push out earlier
    // ones.
    EXPECT_EQ(TakeName3(), "dev5");
    // With room again, the next device is held.
    line.queue(Device3(8, "dev8"));
    comm.PollInquiry3();
    EXPECT_EQ(TakeName3(), "dev8");
}

TEST_F(EventsTest, StartInquiry3ChecksItsLength)
{
    const int before = comm.SearchState();
    for (int length : {0, 31}) {
        EXPECT_EQ(comm.StartInquiry3(static_cast<std::uint8_t>(length), 0, true), CommResult::BadParameter);
    }
    EXPECT_TRUE(line.written.isEmpty());
    EXPECT_EQ(comm.SearchState(), before);
    EXPECT_EQ(comm.StartInquiry3(30, 0x00112233, false), CommResult::Ok);
    // The accepted limit is 30, and the four-byte value goes out high byte first.
    EXPECT_EQ(line.written, Bytes({0x60, 0x06, 30, 0x00, 0x11, 0x22, 0x33, 0x00}));
}

// ---- Pairing --------------------------------------------------------------------------------------

TEST_F(EventsTest, PairingOutcomeSetsThePairingState)
{
    const struct
    {
        int status;
        int state;
    } outcomes[] = {{1, PAIRING_PAIRED},
                    {224, PAIRING_TIMED_OUT},
                    {225, PAIRING_FAILED},
                    {226, PAIRING_CANCELLED},
                    {227, PAIRING_ERROR}};
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.status);
        // Queued first because the command reads its answer within the call.
        line.queue(Bytes({0x63, 0x01, 0x01})); // the answer to AcceptPairing
        ASSERT_EQ(comm.AcceptPairing("1234"), CommResult::Ok);
        // From the second round on, the previous outcome is still set here, so this also checks
        // that a new command resets it.
        EXPECT_EQ(comm.PairingState(), PAIRING_WAITING);
        EXPECT_EQ(comm.PollPairingResult(), PAIRING_WAITING);
        line.queue(Bytes({0x65, 0x01, outcome.status}));
        EXPECT_EQ(comm.PollPairingResult(), outcome.state);
        EXPECT_EQ(comm.PollPairingResult(), outcome.state); // it stays until the next pairing command
    }
}

TEST_F(EventsTest, PairingIgnoresOtherEventsAndUnknownOutcomes)
{
    line.queue(Bytes({0x64, 0x01, 0x01}));
    ASSERT_EQ(comm.InitiatePairing(BtAddress{1, 2, 3, 4, 5, 6}, "0000"), CommResult::Ok);
    // Length 10 is six address bytes plus four passkey characters.
    EXPECT_EQ(line.written, Bytes({0x64, 0x0A, 1, 2, 3, 4, 5, 6, '0', '0', '0', '0'}));
    line.queue(Bytes({0x65, 0x01, 0x07}));
    EXPECT_EQ(comm.PollPairingResult(), PAIRING_WAITING);
    // The status 1 would mean paired under code 0x65; under 0x66 it must not count.
    line.queue(Bytes({0x66, 0x01, 0x01}));
    EXPECT_EQ(comm.PollPairingResult(), PAIRING_WAITING);
    // With length 0 there is no status byte, so the reader must not look for one.
    line.queue(Bytes({0x65, 0x00}));
    EXPECT_EQ(comm.PollPairingResult(), PAIRING_WAITING);
}

TEST_F(EventsTest, PairingCommandsCheckThePasskey)
{
    for (const QByteArray& passkey : {QByteArray(), QByteArray(17, '1')}) {
        EXPECT_EQ(comm.AcceptPairing(passkey), CommResult::BadParameter);
        EXPECT_EQ(comm.InitiatePairing(BtAddress{}, passkey), CommResult::BadParameter);
    }
    EXPECT_TRUE(line.written.isEmpty());
}

// ---- Generation-4 event reader and search -----------------------------------------------------------

TEST_F(EventsTest, Search4StateMachine)
{
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 8, 0, 1, 1), CommResult::Ok);
    EXPECT_EQ(line.written, Bytes({0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 10, 8, 0, 0, 0, 0, 1, 1}));
    // Generation 4 waits for the module's answer: the state stays requested until 0x60 arrives
    // with status 1.
    EXPECT_EQ(comm.SearchState(), SEARCH_REQUESTED);
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_REQUESTED);

    line.queue(kSearchStarted4);
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_RUNNING);
    line.queue(Device4(0x01, "Laptop", 0xFFB0, 0x4321));
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_FOUND);
    line.queue(Bytes({0x80, 0x01, 0x01})); // the echo of CancelInquiry changes nothing
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_FOUND);
    line.queue(kSearchEnd4);
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_ENDED_FOUND);

    std::array<InquiryRecord4, Communicator::MaxRecords4> records{};
    ASSERT_EQ(comm.CopyInquiryResults4(records, 0), 1);
    const InquiryRecord4& r = records[0];
    EXPECT_EQ(r.address, (BtAddress{0x00, 0x07, 0x80, 0x11, 0x22, 0x01}));
    EXPECT_EQ(r.classOfDevice, 0x005A020Cu);
    EXPECT_EQ(r.clockOffset, 0x4321);
    EXPECT_EQ(r.pageScanRepetitionMode, 1);
    EXPECT_EQ(r.pageScanMode, 0);
    // Compared as 65456, so the record keeps the two bytes as an unsigned number; a signed 16-bit
    // field would give -80 and fail.
    EXPECT_EQ(r.rssi, 0xFFB0);
    EXPECT_EQ(r.Name(), "Laptop");
}

TEST_F(EventsTest, Search4RefusedOrEmptyEndsInStateThree)
{
    // The first ending is a refusal in place of the start answer; the second starts and ends the
    // search within one chunk, so a single poll must handle both events.
    const QByteArray endings[] = {Bytes({0x60, 0x01, 0xFE}), kSearchStarted4 + kSearchEnd4};
    for (const QByteArray& ending : endings) {
        ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 8, 0, 1, 1), CommResult::Ok);
        line.queue(ending);
        EXPECT_EQ(comm.PollInquiry4(), SEARCH_ENDED_EMPTY);
    }
}

TEST_F(EventsTest, Search4KeepsOneRecordPerAddressWithTheLaterValues)
{
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 8, 0, 1, 1), CommResult::Ok);
    line.queue(kSearchStarted4 + Device4(0x01, "Old", 0xFFA0) + Device4(0x02, "Other"));
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_FOUND);
    line.queue(Device4(0x01, "New", 0xFFD0));
    comm.PollInquiry4();

    std::array<InquiryRecord4, Communicator::MaxRecords4> records{};
    ASSERT_EQ(comm.CopyInquiryResults4(records, 0), 2);
    // The update replaces the values in place: the device keeps position 0, where it was first
    // seen.
    EXPECT_EQ(records[0].Name(), "New");
    EXPECT_EQ(records[0].rssi, 0xFFD0);
    EXPECT_EQ(records[1].Name(), "Other");
}

TEST_F(EventsTest, Search4NamesAndUndescribedEvents)
{
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 8, 0, 1, 1), CommResult::Ok);
    QByteArray nameless = Device4(0x01, {}); // L = 18
    QByteArray failed = Device4(0x03, "Failed");
    failed[2] = 0x02; // a status other than 1
    // The bytes 0x33, 0x99 belong to no known event. Read as a header they would claim 153 bytes
    // and swallow the 111 that follow, so they must be dropped for the devices behind them to be
    // found. The 0x61 event of length 5 is neither an end nor a device.
    line.queue(kSearchStarted4 + Bytes({0x33, 0x99}) + nameless + Bytes({0x61, 0x05, 1, 2, 3, 4, 5}) +
               failed + Device4(0x02, QByteArray(40, 'x')));
    EXPECT_EQ(comm.PollInquiry4(), SEARCH_FOUND);

    std::array<InquiryRecord4, Communicator::MaxRecords4> records{};
    ASSERT_EQ(comm.CopyInquiryResults4(records, 0), 2);
    // Generation 4 gives a nameless device this text, where generation 3 gives an empty name.
    EXPECT_EQ(records[0].Name(), "N/A");
    EXPECT_EQ(records[1].Name(), QByteArray(32, 'x'));
}

TEST_F(EventsTest, Search4CopiesFromTheGivenIndexIntoTheSamePositions)
{
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 8, 0, 1, 1), CommResult::Ok);
    line.queue(kSearchStarted4 + Device4(0x01, "aa") + Device4(0x02, "bb") + Device4(0x03, "cc"));
    comm.PollInquiry4();

    std::array<InquiryRecord4, 3> records{};
    // The result is the total number of records held, not the number copied: two are copied here,
    // and slot 0 stays untouched.
    EXPECT_EQ(comm.CopyInquiryResults4(records, 1), 3);
    EXPECT_EQ(records[0].Name(), "");
    EXPECT_EQ(records[1].Name(), "bb");
    EXPECT_EQ(records[2].Name(), "cc");

    std::array<InquiryRecord4, 3> untouched{};
    EXPECT_EQ(comm.CopyInquiryResults4(untouched, 3), 3);
    EXPECT_EQ(untouched[0].Name(), "");
    // A destination shorter than the record count is filled only as far as it reaches.
    std::array<InquiryRecord4, 2> shorter{};
    // The result can exceed the destination's size, so a caller must bound its loop by its own
    // array.
    EXPECT_EQ(comm.CopyInquiryResults4(shorter, 0), 3);
    EXPECT_EQ(shorter[1].Name(), "bb");
}

TEST_F(EventsTest, Search4HoldsAHundredRecords)
{
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 255, 8, 0, 1, 1), CommResult::Ok);
    line.queue(kSearchStarted4);
    for (int i = 0; i < 120; ++i) {
        QByteArray device = Device4(i, "d" + QByteArray::number(i));
        device[7] = static_cast<char>(i >> 8); // distinct addresses
        line.queue(device);
        comm.PollInquiry4();
    }
    std::array<InquiryRecord4, Communicator::MaxRecords4> records{};
    // Of the 120 devices the first hundred are kept, and those after them are ignored.
    EXPECT_EQ(comm.CopyInquiryResults4(records, 0), Communicator::MaxRecords4);
    EXPECT_EQ(records[99].Name(), "d99");
}

TEST_F(EventsTest, Events4SplitOverReadsAndBeyondTheCallersBuffer)
{
    std::vector<std::uint8_t> buffer(Communicator::InquiryBuffer4);
    const QByteArray event = Device4(0x05, "Split");
    // One byte does not even reveal the length. Generation 4 reports an unfinished event as 0,
    // where the generation-3 reader gives -1.
    line.queue(event.left(1));
    EXPECT_EQ(comm.ReadEvents4(buffer), 0);
    line.queue(event.mid(1, 10));
    EXPECT_EQ(comm.ReadEvents4(buffer), 0);
    line.queue(event.mid(11) + kSearchEnd4);
    ASSERT_EQ(comm.ReadEvents4(buffer), 2);
    EXPECT_EQ(Delivered(buffer, event.size() + 3), event + kSearchEnd4);

    // 40 events of 60 bytes: more than one call's 1000 bytes. None is lost or cut.
    QByteArray many;
    for (int i = 0; i < 40; ++i) {
        many += Device4(i, QByteArray(41, static_cast<char>('A' + i % 26)));
    }
    line.queue(many);
    QByteArray received;
    // A call can return at most 16 of these events, 960 bytes, so 2400 bytes need at least three
    // calls; further calls add nothing.
    for (int call = 0; call < 5; ++call) {
        const int count = comm.ReadEvents4(buffer);
        int size = 0;
        for (int i = 0; i < count; ++i) {
            // Steps from event to event: size is the offset of the current one, the byte after it
            // is its length, and 2 covers the header. With L = 58 the offsets run 0, 60, 120.
            size += buffer[static_cast<std::size_t>(size) + 1] + 2;
        }
        EXPECT_LE(size, Communicator::InquiryBuffer4);
        received += Delivered(buffer, size);
    }
    EXPECT_EQ(received, many);
}

TEST_F(EventsTest, Events4CarryOverIsBoundedAndLosesNothing)
{
    // 12000 bytes arrive at once: the carry-over takes 10000, the rest stays on the line for later.
    QByteArray stream;
    while (stream.size() < 12000) {
        // The index in the address runs from 0 to 199, so a lost, repeated or reordered event
        // would show in the comparison.
        stream += Device4(static_cast<int>(stream.size() / 60), QByteArray(41, 'z'));
    }
    line.queue(stream);
    std::vector<std::uint8_t> buffer(Communicator::InquiryBuffer4);
    QByteArray received;
    // At 16 events a call, 200 events need at least 13 calls.
    for (int call = 0; call < 20; ++call) {
        const int count = comm.ReadEvents4(buffer);
        int size = 0;
        for (int i = 0; i < count; ++i) {
            size += buffer[static_cast<std::size_t>(size) + 1] + 2;
        }
        received += Delivered(buffer, size);
    }
    EXPECT_EQ(received, stream);
}

TEST_F(EventsTest, StartInquiry4ChecksItsLengthAndLeavesTheStateAlone)
{
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 8, 0, 1, 1), CommResult::Ok);
    line.queue(kSearchStarted4);
    ASSERT_EQ(comm.PollInquiry4(), SEARCH_RUNNING);
    // Drops the bytes of the accepted start, so that the check below sees only what the refused
    // calls send.
    line.written.clear();
    for (int length : {0, 49}) {
        EXPECT_EQ(comm.StartInquiry4(0x9E8B00, 10, static_cast<std::uint8_t>(length), 0, 1, 1),
                  CommResult::BadParameter);
    }
    EXPECT_TRUE(line.written.isEmpty());
    EXPECT_EQ(comm.SearchState(), SEARCH_RUNNING);
}

TEST_F(EventsTest, CancelInquiry4OnlySends)
{
    // No echo is queued, yet the result is Echoed: the call does not wait, and the echo later
    // reaches PollInquiry4, which ignores it.
    EXPECT_EQ(comm.CancelInquiry4(), CommResult::Echoed);
    EXPECT_EQ(line.written, Bytes({0x80, 0x00}));
}

// The generation-3 cancel reads on until its echo: search and pairing events that arrive before it (also
// the rest of an event begun before the cancel) are kept, in order, for the event readers.
TEST_F(EventsTest, CancelInquiry3KeepsTheEventsBeforeItsEcho)
{
    const QByteArray echo = Bytes({0x80, 0x01, 0x01});
    const QByteArray early = Device3(0x03, "Early");
    struct Case
    {
        const char* name;
        QByteArray before;             // read by a search poll before the cancel
        std::vector<QByteArray> after; // what the module sends after the cancel, chunk by chunk
        CommResult result;
        int searchState; // after the next poll
        std::vector<std::string> names;
        int pairingState;
    };
    const Case cases[] = {
        {"devices and the end",
         {},
         {Device3(0x01, "One") + Device3(0x02, "Two") + kSearchEnd3 + echo},
         CommResult::Echoed,
         SEARCH_ENDED_FOUND,
         {"Two", "One"},
         PAIRING_WAITING},
        {"the rest of an event begun before",
         early.left(4),
         {early.mid(4), kSearchEnd3, echo},
         CommResult::Echoed,
         SEARCH_ENDED_FOUND,
         {"Early"},
         PAIRING_WAITING},
        {"a pairing's result",
         {},
         {Bytes({0x65, 0x01, 0x01}) + echo},
         CommResult::Echoed,
         SEARCH_RUNNING,
         {},
         PAIRING_PAIRED},
        {"the echo alone",
         {},
         {echo, Device3(0x04, "Late")},
         CommResult::Echoed,
         SEARCH_FOUND,
         {"Late"},
         PAIRING_WAITING},
        {"no echo", {}, {kSearchEnd3}, CommResult::Timeout, SEARCH_ENDED_EMPTY, {}, PAIRING_WAITING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case keeps held bytes, devices and pairing state from leaking over. The
        // line is shared, so each case has to use up all its chunks.
        Communicator fresh;
        fresh.SetSerial(&serial);
        fresh.SetEventWindow(0ms);
        // Bounds the wait in the case where no echo comes.
        fresh.SetAnswerTimeout(50ms);
        ASSERT_EQ(fresh.StartInquiry3(12, 0, true), CommResult::Ok);
        if (!c.before.isEmpty()) {
            line.queue(c.before);
            // The four bytes are too few for an event, so the state stays running and the fragment
            // waits inside the object for the cancel to complete it.
            EXPECT_EQ(fresh.PollInquiry3(), SEARCH_RUNNING);
        }
        for (const QByteArray& chunk : c.after)
            line.queue(chunk);
        line.written.clear();
        EXPECT_EQ(fresh.CancelInquiry3(), c.result);
        EXPECT_EQ(line.written, Bytes({0x80, 0x00}));
        // Here the event must have been kept for the pairing reader; the search state of such a
        // case is not checked.
        if (c.pairingState != PAIRING_WAITING) {
            EXPECT_EQ(fresh.PollPairingResult(), c.pairingState);
            continue;
        }
        // Polls at least once, then stops at the expected state, at five held devices or when the
        // line is empty, so a wrong state fails the check below instead of looping forever.
        while (fresh.PollInquiry3() != c.searchState && fresh.HeldInquiryResults3() < 5 &&
               line.bytesAvailable() > 0) {
        }
        EXPECT_EQ(fresh.SearchState(), c.searchState);
        std::vector<std::string> names;
        BtAddress address{};
        std::array<char, 32> name{};
        while (fresh.TakeInquiryResult3(address, name) >= 0)
            names.emplace_back(name.data(), qstrnlen(name.data(), name.size()));
        EXPECT_EQ(names, c.names);
    }
}

} // namespace

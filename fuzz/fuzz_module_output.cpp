// Arbitrary bytes as a module's output: they arrive in pieces on a scripted line while a sequence of
// commands and event polls, chosen by the input itself, reads them. Nothing may crash, read or write
// out of bounds, or leave a count outside its capacity.
//
// Input layout: a series of steps, each [action][piece length][piece bytes]. The piece is queued on the
// line (the module's output), then the action runs.

#include "Communicator.h"
#include "mSerial.h"

#include <QByteArray>
#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

using namespace std::chrono_literals;

namespace {

// Reads return at most one queued piece; written requests are thrown away.
class FuzzLine : public QIODevice
{
public:
    // Unbuffered keeps QIODevice from reading ahead, which would blur the boundaries between
    // pieces.
    FuzzLine() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    void queue(const std::uint8_t* data, std::size_t size)
    {
        // An empty piece is never queued: at the front it would make bytesAvailable() report 0
        // while later pieces still wait. The bytes are copied, so a piece does not depend on the
        // input buffer.
        if (size > 0) {
            pieces_.emplace_back(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        }
    }
    bool isSequential() const override { return true; }
    // Counts the front piece only: with pieces of 3 and 5 bytes queued it gives 3, and 5 once the
    // first is used up.
    qint64 bytesAvailable() const override { return pieces_.empty() ? 0 : pieces_.front().size(); }
    // Returns at once: pieces are queued only between actions, so waiting inside a call could
    // bring nothing new.
    bool waitForReadyRead(int) override { return bytesAvailable() > 0; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (pieces_.empty()) {
            return 0;
        }
        QByteArray& front = pieces_.front();
        // A read never crosses into the next piece: from a front piece of 5 bytes, a max of 2
        // takes 2 and leaves 3, and a max of 8 takes 5.
        const qint64 n = std::min<qint64>(max, front.size());
        std::copy_n(front.constData(), n, data);
        front.remove(0, n);
        if (front.isEmpty()) {
            pieces_.pop_front();
        }
        return n;
    }
    qint64 writeData(const char*, qint64 size) override { return size; }

private:
    std::deque<QByteArray> pieces_;
};

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// records the input as a crash.
void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void RunCommand(Communicator& comm, std::uint8_t which)
{
    // `which` is the action byte divided by 9, so 0 to 28: every case can be reached, and 12 and
    // above wrap round.
    switch (which % 12) {
    case 0:
        comm.Ping();
        break;
    case 1: {
        std::array<std::uint8_t, 12> info{};
        comm.GetProductInfo(info);
        break;
    }
    case 2: {
        ModuleText<32> name;
        // The length is checked only after Ok; one equal to the capacity is allowed, as the text
        // may fill its buffer.
        if (comm.GetDeviceName(name) == CommResult::Ok) {
            Check(name.length >= 0 && name.length <= 32);
        }
        break;
    }
    case 3: {
        std::uint8_t mode = 0;
        ModuleText<20> text;
        if (comm.GetConnectNotification(mode, text) == CommResult::Ok) {
            Check(text.length >= 0 && text.length <= 20);
        }
        break;
    }
    case 4: {
        PowerTableData table;
        if (comm.GetPowerTable(table) == CommResult::Ok) {
            Check(table.length >= 0 && table.length <= PowerTableCapacity);
        }
        break;
    }
    case 5: {
        BtAddress address{};
        comm.GetPairedDevice3(address);
        break;
    }
    case 6: {
        std::int16_t power = 4;
        comm.SetDefaultTxPower(power);
        break;
    }
    case 7: {
        SyncConnectionSettings sync;
        comm.GetSyncConnection(sync);
        break;
    }
    case 8: {
        ModuleText<16> passkey;
        if (comm.GetPasskey3(passkey) == CommResult::Ok) {
            Check(passkey.length >= 0 && passkey.length <= 16);
        }
        break;
    }
    case 9:
        comm.CancelInquiry3();
        break;
    case 10: {
        std::uint8_t mode = 0;
        comm.GetDeviceMode(mode);
        break;
    }
    default:
        comm.AcceptPairing("0000");
        break;
    }
}

void RunAction(Communicator& comm, std::uint8_t action)
{
    // The remainder picks the action and the quotient its variant: 90 gives remainder 0 and
    // quotient 10, which runs GetDeviceMode.
    switch (action % 9) {
    case 0:
        RunCommand(comm, static_cast<std::uint8_t>(action / 9));
        break;
    case 1:
        // The result is ignored; the same Communicator serves the later steps, so polls and takes
        // can follow in whatever order the input gives.
        comm.StartInquiry3(12, 0, true);
        break;
    case 2:
        comm.StartInquiry4(0x9E8B33, 100, 8, 0, 1, 1);
        break;
    case 3: {
        const int state = comm.PollInquiry3();
        Check(state >= 0 && state <= 4);
        break;
    }
    case 4: {
        const int state = comm.PollInquiry4();
        Check(state >= 0 && state <= 4);
        break;
    }
    case 5: {
        const int state = comm.PollPairingResult();
        Check(state >= 0 && state <= 5);
        break;
    }
    case 6: {
        BtAddress address{};
        std::array<char, 32> name{};
        const int left = comm.TakeInquiryResult3(address, name);
        // The upper bound is strict here, while the held count checked after each step may equal
        // MaxEntries3.
        Check(left >= -1 && left < Communicator::MaxEntries3);
        break;
    }
    case 7: {
        std::array<InquiryRecord4, Communicator::MaxRecords4> records{};
        const int count = comm.CopyInquiryResults4(records, action / 9 % 101);
        Check(count >= 0 && count <= Communicator::MaxRecords4);
        break;
    }
    default: {
        // The readers directly, into buffers of the callers' sizes and smaller ones.
        std::array<std::uint8_t, Communicator::InquiryBuffer4> buffer{};
        // Each size must fit in `buffer`, since first() requires it. Action 35 has quotient 3 and
        // picks size 2 with ReadEvents3; action 44 has quotient 4, which wraps to InquiryBuffer3,
        // and goes to ReadEvents4.
        const std::size_t sizes[] = {Communicator::InquiryBuffer3, Communicator::PairingBuffer,
                                     Communicator::InquiryBuffer4, 2};
        const std::size_t size = sizes[action / 9 % 4];
        if (action / 36 % 2 == 0) {
            comm.ReadEvents3(std::span(buffer).first(size));
        } else {
            comm.ReadEvents4(std::span(buffer).first(size));
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // All objects are made anew for each input, so no state carries over through them. The line is
    // declared first and so destroyed last, after the serial and the communicator that were handed
    // pointers.
    FuzzLine line;
    mSerial serial;
    serial.UseDeviceForTesting(&line);
    serial.Open();
    Communicator comm;
    comm.SetSerial(&serial);
    // No bytes can arrive during a call, so any waiting time would only slow the run.
    comm.SetAnswerTimeout(0ms);
    comm.SetEventWindow(0ms);

    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t action = data[pos++];
        const std::size_t pieceLength = pos < size ? data[pos++] : 0;
        // The stated length is cut to what is left: in the input 05 0A 41 42 the piece claims 10
        // bytes and gets 2. A lone final action byte has an empty piece.
        const std::size_t piece = std::min(pieceLength, size - pos);
        line.queue(data + pos, piece);
        pos += piece;
        RunAction(comm, action);
        // These bounds must hold after every step, whichever action ran and whatever it returned.
        Check(comm.HeldInquiryResults3() >= 0 && comm.HeldInquiryResults3() <= Communicator::MaxEntries3);
        Check(comm.InquiryRecordCount4() >= 0 && comm.InquiryRecordCount4() <= Communicator::MaxRecords4);
    }
    return 0;
}

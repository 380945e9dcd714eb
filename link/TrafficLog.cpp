/*
 * Keeps the latest frames of a link in a ring and turns them into text lines, with passkeys
 * hidden. Attach hooks an observer into the Communicator, which hands each frame to Record. Record
 * stores the frame, asks maskedFrom where secret bytes start, zeroes them, and only then calls
 * lineSink and recorded. Masking an answer depends on the command sent before it, remembered in
 * awaited_, so frames must be recorded in the order they passed. Line, Lines and SaveTo read the
 * ring, oldest frame first.
 */
#include "TrafficLog.h"

#include "CheckedFile.h"
#include "Opcodes.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace {

// One row per opcode and generation: a number with two meanings has two rows, and OpcodeName
// chooses between them by generation.
struct OpcodeEntry
{
    std::uint8_t opcode;
    int generation; // 0: both
    const char* name;
};

// The events that carry no command's number: generation 3's pairing result, generation 4's search reports.
constexpr std::uint8_t kPairingEvent3 = 0x65;
constexpr std::uint8_t kInquiryEvent4 = 0x61;

// Every opcode of link/Opcodes.h by name; the generations share some numbers for other commands.
constexpr OpcodeEntry kOpcodeNames[] = {
    {Opcode::Ping, 0, "Ping"},
    {Opcode::GetProductInfo, 0, "GetProductInfo"},
    {Opcode::GetArticleNumber, 0, "GetArticleNumber"},
    {Opcode::GetLocalAddress, 0, "GetLocalAddress"},
    {Opcode::EndSession, 0, "EndSession"},
    {Opcode::GetDeviceName, 0, "GetDeviceName"},
    {Opcode::SetDeviceName, 0, "SetDeviceName"},
    {Opcode::GetServiceName, 0, "GetServiceName"},
    {Opcode::SetServiceName, 0, "SetServiceName"},
    {Opcode::GetConnectNotification, 0, "GetConnectNotification"},
    {Opcode::SetConnectNotification, 0, "SetConnectNotification"},
    {Opcode::GetDisconnectNotification, 0, "GetDisconnectNotification"},
    {Opcode::SetDisconnectNotification, 0, "SetDisconnectNotification"},
    {Opcode::GetHcmMode, 0, "GetHcmMode"},
    {Opcode::SetHcmMode, 0, "SetHcmMode"},
    {Opcode::GetDeviceMode, 0, "GetDeviceMode"},
    {Opcode::SetDeviceMode, 0, "SetDeviceMode"},
    {Opcode::GetSerialSettings, 0, "GetSerialSettings"},
    {Opcode::SetSerialSettings, 0, "SetSerialSettings"},
    {Opcode::GetConnectAddress, 0, "GetConnectAddress"},
    {Opcode::SetConnectAddress, 0, "SetConnectAddress"},
    {Opcode::GetAcceptAddress, 0, "GetAcceptAddress"},
    {Opcode::SetAcceptAddress, 0, "SetAcceptAddress"},
    {Opcode::GetRemoteServerChannel, 0, "GetRemoteServerChannel"},
    {Opcode::SetRemoteServerChannel, 0, "SetRemoteServerChannel"},
    {Opcode::GetUserBaudrate, 0, "GetUserBaudrate"},
    {Opcode::SetUserBaudrate, 0, "SetUserBaudrate"},
    {Opcode::GetPerformanceMode, 0, "GetPerformanceMode"},
    {Opcode::SetPerformanceMode, 0, "SetPerformanceMode"},
    {Opcode::GetLinkTimeout, 0, "GetLinkTimeout"},
    {Opcode::SetLinkTimeout, 0, "SetLinkTimeout"},
    {Opcode::GetInquiryScan, 0, "GetInquiryScan"},
    {Opcode::SetInquiryScan, 0, "SetInquiryScan"},
    {Opcode::GetPageScan, 0, "GetPageScan"},
    {Opcode::SetPageScan, 0, "SetPageScan"},
    {Opcode::GetSniffMode, 0, "GetSniffMode"},
    {Opcode::SetSniffMode, 0, "SetSniffMode"},
    {Opcode::GetParkMode, 0, "GetParkMode"},
    {Opcode::SetParkMode, 0, "SetParkMode"},
    {Opcode::GetClassOfDevice, 0, "GetClassOfDevice"},
    {Opcode::SetClassOfDevice, 0, "SetClassOfDevice"},
    {Opcode::GetDefaultTxPower, 0, "GetDefaultTxPower"},
    {Opcode::SetDefaultTxPower, 0, "SetDefaultTxPower"},
    {Opcode::GetMaxTxPower, 0, "GetMaxTxPower"},
    {Opcode::SetMaxTxPower, 0, "SetMaxTxPower"},
    {Opcode::GetSerialEmulation, 0, "GetSerialEmulation"},
    {Opcode::SetSerialEmulation, 0, "SetSerialEmulation"},
    {Opcode::GetQualityOfService, 0, "GetQualityOfService"},
    {Opcode::SetQualityOfService, 0, "SetQualityOfService"},
    {Opcode::GetMaxOutputGain, 0, "GetMaxOutputGain"},
    {Opcode::GetOutputGain, 0, "GetOutputGain"},
    {Opcode::SetOutputGain, 0, "SetOutputGain"},
    {Opcode::GetMaxInputGain, 0, "GetMaxInputGain"},
    {Opcode::GetInputGain, 0, "GetInputGain"},
    {Opcode::SetInputGain, 0, "SetInputGain"},
    {Opcode::StartInquiry3, 3, "StartInquiry3"},
    {Opcode::GetPairedDevice3, 3, "GetPairedDevice3"},
    {Opcode::AcceptPairing, 3, "AcceptPairing"},
    {Opcode::InitiatePairing, 3, "InitiatePairing"},
    {Opcode::GetSecurity, 3, "GetSecurity"},
    {Opcode::SetSecurity, 3, "SetSecurity"},
    {Opcode::GetPasskey3, 3, "GetPasskey3"},
    {Opcode::SetPasskey3, 3, "SetPasskey3"},
    {Opcode::GetScoSettings, 3, "GetScoSettings"},
    {Opcode::SetScoSettings, 3, "SetScoSettings"},
    {Opcode::CancelInquiry3, 3, "CancelInquiry3"},
    {Opcode::StartInquiry4, 4, "StartInquiry4"},
    {Opcode::GetSecurityMode, 4, "GetSecurityMode"},
    {Opcode::SetSecurityMode, 4, "SetSecurityMode"},
    {Opcode::GetPasskey4, 4, "GetPasskey4"},
    {Opcode::SetPasskey4, 4, "SetPasskey4"},
    {Opcode::GetPairedDevice4, 4, "GetPairedDevice4"},
    {Opcode::GetPowerTable, 4, "GetPowerTable"},
    {Opcode::SetPowerTable, 4, "SetPowerTable"},
    {Opcode::GetSyncConnection, 4, "GetSyncConnection"},
    {Opcode::SetSyncConnection, 4, "SetSyncConnection"},
    {Opcode::CancelInquiry4, 4, "CancelInquiry4"},
};

// A generation of 0 matches either wanted value, so the checks below apply the rules of both
// generations until the real one is known.
bool inGeneration(int generation, int wanted)
{
    return generation == 0 || generation == wanted;
}

// Where the passkey starts in a request of `opcode` ([opcode][L][payload]), or -1 for none. Generation 0
// (not known yet) masks whatever either generation's passkey commands carry.
int passkeyInRequest(std::uint8_t opcode, int generation)
{
    if (inGeneration(generation, 3)) {
        if (opcode == Opcode::SetPasskey3 || opcode == Opcode::AcceptPairing)
            return 2;
        // Counted from the start of the frame: two header bytes and six address bytes put the
        // passkey at index 8.
        if (opcode == Opcode::InitiatePairing)
            return 2 + 6; // after the address
    }
    if (inGeneration(generation, 4) && opcode == Opcode::SetPasskey4)
        return 2;
    return -1;
}

// Whether the answer to the command `opcode` carries a passkey after its status byte.
bool answerCarriesPasskey(std::uint8_t opcode, int generation)
{
    // This takes the opcode of the command sent, not that of the frame received. In generation 0
    // both 0x68 and 0x64 count.
    return (inGeneration(generation, 3) && opcode == Opcode::GetPasskey3) ||
           (inGeneration(generation, 4) && opcode == Opcode::GetPasskey4);
}

// Whether the module may send a frame of `opcode` unasked: the search's and the pairing's events.
bool isEvent(std::uint8_t opcode, int generation)
{
    if (inGeneration(generation, 3) &&
        (opcode == Opcode::StartInquiry3 || opcode == kPairingEvent3 || opcode == Opcode::CancelInquiry3))
        return true;
    return inGeneration(generation, 4) &&
           (opcode == Opcode::StartInquiry4 || opcode == kInquiryEvent4 || opcode == Opcode::CancelInquiry4);
}

// Whether the Communicator reads an answer to the command `opcode`: the search starts and the
// generation-4 cancel only send, and what follows them are events.
bool awaitsAnswer(std::uint8_t opcode, int generation)
{
    // Were an answer awaited here, awaited_ would stay set through the search's events, with no
    // answer to clear it.
    if (opcode == Opcode::StartInquiry3) // the same number in both generations
        return false;
    // With generation 0 a cancel still counts as awaiting an answer. A 0x80 frame that follows
    // equals the awaited opcode and is shown in full.
    return !(generation == 4 && opcode == Opcode::CancelInquiry4);
}

} // namespace

// The observer captures this, so it must be taken off the link before the log goes away.
TrafficLog::~TrafficLog()
{
    Detach();
}

void TrafficLog::Attach(Communicator& link)
{
    // Frees a link attached earlier, so that one log never observes two links. The new link must
    // stay alive until Detach, which calls it through a plain pointer.
    Detach();
    link_ = &link;
    link.SetFrameObserver([this](FrameDirection direction, std::span<const std::uint8_t> frame) {
        // Read again for every frame, and before Record, because the generation may become known
        // during a session and the masking rules depend on it.
        generation_ = link_->ProtocolGeneration();
        Record(direction, frame);
    });
}

void TrafficLog::Detach()
{
    if (link_ != nullptr)
        link_->SetFrameObserver({});
    link_ = nullptr;
}

// Where the bytes to mask begin in `frame`, or -1 for none; notes which command's answer is due.
int TrafficLog::maskedFrom(FrameDirection direction, std::span<const std::uint8_t> frame)
{
    constexpr int kAnswerData = 3; // [opcode][L][status][data]
    const std::uint8_t opcode = frame[0];
    if (direction == FrameDirection::Sent) {
        // A new command replaces whatever answer was still due. The frame must not be empty, which
        // Record checks before calling.
        awaited_ = awaitsAnswer(opcode, generation_) ? opcode : -1;
        return passkeyInRequest(opcode, generation_);
    }
    // Taking the value also clears it, so one command accounts for one answer; only the event
    // branch below puts it back.
    const int awaited = std::exchange(awaited_, -1);
    // Tested before the frame's own opcode, so the data is hidden whatever opcode the reply to a
    // passkey read carries.
    if (awaited >= 0 && answerCarriesPasskey(static_cast<std::uint8_t>(awaited), generation_))
        return kAnswerData;
    if (opcode == awaited)
        return -1;
    // For example, in generation 3 GetDeviceName (0x1C) is sent and a pairing event (0x65) arrives
    // first. The event is shown in full and 0x1C stays awaited, so the real answer is still
    // recognised.
    if (isEvent(opcode, generation_)) {
        awaited_ = awaited; // an event between a command and its answer
        return -1;
    }
    // A frame that is neither the awaited answer nor a known event could be a late passkey answer,
    // so its data is hidden and only opcode, length and status remain.
    return kAnswerData;
}

void TrafficLog::Record(FrameDirection direction, std::span<const std::uint8_t> frame, qint64 time)
{
    TrafficEntry* entry = nullptr;
    if (static_cast<int>(ring_.size()) < kCapacity) {
        entry = &ring_.emplace_back();
    } else {
        entry = &ring_[first_];
        // first_ marks the oldest entry and moves only once the ring is full. With a capacity of
        // 4, the fifth frame overwrites slot 0 and first_ becomes 1, so At(0) then reads slot 1.
        first_ = (first_ + 1) % ring_.size();
    }
    entry->time = time >= 0 ? time : QDateTime::currentMSecsSinceEpoch();
    entry->direction = direction;
    // The slot's buffer is reused: a full ring records without allocating.
    entry->bytes.resize(static_cast<qsizetype>(frame.size()));
    std::copy(frame.begin(), frame.end(), entry->bytes.begin());
    entry->maskedFrom = -1;
    const int masked = frame.empty() ? -1 : maskedFrom(direction, frame);
    // A frame that ends before the passkey position has nothing to hide. In generation 0 a
    // two-byte 0x64 request yields position 8 and stays unmasked.
    if (masked >= 0 && masked < entry->bytes.size()) {
        entry->maskedFrom = masked;
        // The stored bytes themselves are wiped, so the passkey is not kept in the ring;
        // maskedFrom lets lineOf tell wiped bytes from real zeros.
        std::fill(entry->bytes.begin() + masked, entry->bytes.end(), '\0');
    }
    if (lineSink)
        lineSink(lineOf(*entry));
    if (recorded)
        recorded();
}

// awaited_ is left alone, so an answer still due after clearing is matched to its command and
// masked as usual.
void TrafficLog::Clear()
{
    ring_.clear();
    first_ = 0;
}

// Index 0 is the oldest entry. The ring must not be empty, as its size is the divisor, and an
// index past the end wraps round instead of throwing.
const TrafficEntry& TrafficLog::At(int index) const
{
    return ring_.at((first_ + static_cast<std::size_t>(index)) % ring_.size());
}

QString TrafficLog::OpcodeName(std::uint8_t opcode, int generation)
{
    QStringList names;
    for (const OpcodeEntry& entry : kOpcodeNames)
        if (entry.opcode == opcode &&
            (generation == 0 || entry.generation == 0 || entry.generation == generation))
            names << QString::fromLatin1(entry.name);
    // With generation 0, 0x62 gives "GetPairedDevice3/GetSecurityMode"; with 4 it gives only the
    // second name.
    return names.isEmpty() ? QStringLiteral("?") : names.join(u'/');
}

QString TrafficLog::lineOf(const TrafficEntry& entry) const
{
    // Indexed by the numeric value of FrameDirection, so the order here must follow that enum.
    static const QString kDirections[] = {QStringLiteral("sent"), QStringLiteral("recv"),
                                          QStringLiteral("part")};
    QStringList hex;
    hex.reserve(entry.bytes.size());
    for (qsizetype i = 0; i < entry.bytes.size(); ++i) {
        // A SetPasskey3 request with a four-byte payload reads "69 04 ** ** ** **": the length of
        // the passkey stays visible, its content does not.
        if (entry.maskedFrom >= 0 && i >= entry.maskedFrom)
            hex << QStringLiteral("**");
        else
            hex << QStringLiteral("%1").arg(static_cast<std::uint8_t>(entry.bytes[i]), 2, 16,
                                            QLatin1Char('0'));
    }
    const QString opcode = entry.bytes.isEmpty()
                               ? QStringLiteral("-")
                               : QStringLiteral("0x%1 %2")
                                     .arg(static_cast<std::uint8_t>(entry.bytes[0]), 2, 16, QLatin1Char('0'))
                                     .arg(OpcodeName(static_cast<std::uint8_t>(entry.bytes[0])));
    return QStringLiteral("%1  %2  %3  %4")
        .arg(QDateTime::fromMSecsSinceEpoch(entry.time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
             kDirections[static_cast<int>(entry.direction)], opcode, hex.join(u' '));
}

QString TrafficLog::Line(int index) const
{
    return lineOf(At(index));
}

QStringList TrafficLog::Lines() const
{
    QStringList lines;
    lines.reserve(Size());
    for (int index = 0; index < Size(); ++index)
        lines << lineOf(At(index));
    return lines;
}

bool TrafficLog::SaveTo(const QString& path, QString* error) const
{
    // The text comes from the masked entries, so the file holds no more than the log shows. An
    // empty log gives an empty text.
    QByteArray text;
    for (const QString& line : Lines())
        text += line.toUtf8() + '\n';
    // Whole or not at all, and the user's alone: a log may hold what a support request needs and nobody
    // else does.
    QString reason;
    if (CheckedFile::WriteWhole(path, text, CheckedFile::Access::OwnerOnly, &reason))
        return true;
    // error may be null, and it is left untouched on success.
    if (error)
        *error = QStringLiteral("%1 could not be written: %2").arg(path, reason);
    return false;
}

// The Communicator's event readers: assembling the events a module sends on its own during a device
// search or a pairing, and the search and pairing states they drive.

#include "BigEndian.h"
#include "Communicator.h"
#include "NotAvailable.h"
#include "Opcodes.h"
#include "mSerial.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace kestrava::be;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kEventInquiry = 0x60;        // generation 3: results; generation 4: start answer
constexpr std::uint8_t kEventInquiryResult4 = 0x61; // generation 4: a device, or the end of the search
constexpr std::uint8_t kEventPairing = 0x65;
constexpr std::uint8_t kEventCancelEcho = 0x80;

constexpr std::uint8_t kStatusSuccess = 1;

// Generation-3 inquiry events: an address at bytes 3..8; a name, when there is one, from byte 9.
constexpr int kNamelessDeviceLength3 = 8;
constexpr int kNameOffset3 = 9;
// Generation-4 device events: fixed fields up to byte 18, the name from byte 19.
constexpr int kMinDeviceLength4 = 18;
constexpr int kNameOffset4 = 19;

int MsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

bool StartsEvent4(std::uint8_t byte)
{
    return byte == kEventInquiry || byte == kEventInquiryResult4 || byte == kEventCancelEcho;
}

// Copies a complete event of `size` bytes into the caller's buffer after `used` bytes. An event larger
// than the whole buffer goes in clipped, its length byte lowered to what is delivered. Returns false
// when it must wait for a later call (there are events before it and it does not fit after them).
bool PlaceEvent(const std::uint8_t* event, int size, std::span<std::uint8_t> buffer, int& used)
{
    const int room = static_cast<int>(buffer.size()) - used;
    if (size <= room) {
        std::copy_n(event, size, buffer.begin() + used);
        used += size;
        return true;
    }
    if (used > 0) {
        return false;
    }
    std::copy_n(event, room, buffer.begin());
    buffer[1] = static_cast<std::uint8_t>(room - 2);
    used = room;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Generation 3

int Communicator::ReadEvents3(std::span<std::uint8_t> buffer)
{
    int used = 0;
    return GatherEvents3(buffer, used);
}

// Gathers events until the event window ends or an event of length 2 or more is complete; the bytes
// already read are fed to the end. A completed event that does not fit stays held, with the bytes
// after it, for the next call. Events kept while a cancel waited for its echo come first.
int Communicator::GatherEvents3(std::span<std::uint8_t> buffer, int& used)
{
    used = 0;
    if (buffer.size() < 2) {
        return -1;
    }
    const Clock::time_point deadline = Clock::now() + eventWindow_;
    int delivered = 0;
    bool done = false;
    bool noRoom = false;

    if (keptLen3_ > 0 && !DeliverKept3(buffer, used, delivered, done)) {
        return delivered; // more kept events wait for the next call
    }

    if (eventHeld3_) {
        DeliverEvent3(buffer, used); // the buffer is empty: it always goes in
        ++delivered;
        done = event3_[1] >= 2;
    }
    bool timeUp = false;
    while (!noRoom) {
        if (chunkPos3_ == chunkLen3_) {
            if (done) {
                break; // a held event ended this call; nothing more is read
            }
            const int got = serial_ != nullptr ? serial_->ReadBuffer(chunk3_.data(), ReadChunk3) : -1;
            if (got < 0) {
                break; // no port, or the line is closed
            }
            chunkPos3_ = 0;
            chunkLen3_ = got;
        }
        while (chunkPos3_ < chunkLen3_) {
            if (!FeedEvent3(chunk3_[static_cast<std::size_t>(chunkPos3_++)])) {
                continue;
            }
            if (!DeliverEvent3(buffer, used)) {
                noRoom = true;
                break;
            }
            ++delivered;
            done = done || event3_[1] >= 2;
        }
        if (done || noRoom || timeUp || serial_ == nullptr) {
            break;
        }
        timeUp = !serial_->WaitForReadable(MsUntil(deadline)) || Clock::now() >= deadline;
    }
    return delivered > 0 ? delivered : -1;
}

// Four steps: opcode, length, first data byte, the rest. Returns true when the event in event3_ is
// complete.
bool Communicator::FeedEvent3(std::uint8_t byte)
{
    switch (step3_) {
    case EventStep::Opcode:
        event3_[0] = byte;
        eventSize3_ = 1;
        step3_ = EventStep::Length;
        return false;
    case EventStep::Length:
        event3_[1] = byte;
        eventSize3_ = 2;
        step3_ = byte == 0 ? EventStep::Opcode : EventStep::FirstData;
        return byte == 0;
    case EventStep::FirstData:
    case EventStep::Rest:
        event3_[static_cast<std::size_t>(eventSize3_++)] = byte;
        if (eventSize3_ == event3_[1] + 2) {
            step3_ = EventStep::Opcode;
            return true;
        }
        step3_ = EventStep::Rest;
        return false;
    }
    return false;
}

bool Communicator::DeliverEvent3(std::span<std::uint8_t> buffer, int& used)
{
    eventHeld3_ = !PlaceEvent(event3_.data(), eventSize3_, buffer, used);
    return !eventHeld3_;
}

// The event just completed in event3_, kept behind those kept before it.
void Communicator::KeepEvent3()
{
    if (keptLen3_ + eventSize3_ > KeptCapacity3) {
        qCDebug(lcLink) << "no room to keep an event that came before the cancel's echo";
        return;
    }
    std::copy_n(event3_.begin(), eventSize3_, kept3_.begin() + keptLen3_);
    keptLen3_ += eventSize3_;
}

// Delivers kept events in order while they fit. False when some are still kept.
bool Communicator::DeliverKept3(std::span<std::uint8_t> buffer, int& used, int& delivered, bool& done)
{
    int pos = 0;
    while (pos < keptLen3_) {
        const int size = kept3_[static_cast<std::size_t>(pos) + 1] + 2;
        if (!PlaceEvent(&kept3_[static_cast<std::size_t>(pos)], size, buffer, used)) {
            break;
        }
        ++delivered;
        done = done || kept3_[static_cast<std::size_t>(pos) + 1] >= 2;
        pos += size;
    }
    std::memmove(kept3_.data(), kept3_.data() + pos, static_cast<std::size_t>(keptLen3_ - pos));
    keptLen3_ -= pos;
    return keptLen3_ == 0;
}

// The module answers the cancel with [0x80][L][status...], but events of the search or the pairing it
// stops may come before that echo. The bytes go through the event assembly: the echo ends the wait
// (its status is not examined), every other event is kept for the event readers.
CommResult Communicator::CancelInquiry3()
{
    frame_[0] = Opcode::CancelInquiry3;
    frame_[1] = 0;
    SendFrame(frame_.data(), 2);
    if (serial_ == nullptr) {
        return CommResult::Timeout;
    }
    if (eventHeld3_) {
        KeepEvent3(); // a completed event that found no room: it comes before anything read now
        eventHeld3_ = false;
    }
    const Clock::time_point deadline = Clock::now() + answerTimeout_;
    bool timeUp = false;
    for (;;) {
        while (chunkPos3_ < chunkLen3_) {
            if (!FeedEvent3(chunk3_[static_cast<std::size_t>(chunkPos3_++)])) {
                continue;
            }
            if (event3_[0] == Opcode::CancelInquiry3) {
                LogFrame(FrameDirection::Received, event3_.data(), eventSize3_);
                lastAnswerMissed_ = false;
                return CommResult::Echoed;
            }
            KeepEvent3();
        }
        if (timeUp) {
            lastAnswerMissed_ = true;
            return CommResult::Timeout;
        }
        timeUp = !serial_->WaitForReadable(MsUntil(deadline)) || Clock::now() >= deadline;
        const int got = serial_->ReadBuffer(chunk3_.data(), ReadChunk3);
        if (got < 0) {
            lastAnswerMissed_ = true;
            return CommResult::Timeout; // the line is closed
        }
        chunkPos3_ = 0;
        chunkLen3_ = got;
    }
}

int Communicator::PollInquiry3()
{
    std::array<std::uint8_t, InquiryBuffer3> events{};
    int used = 0;
    const int count = GatherEvents3(events, used);
    if (count < 0) {
        return EndSearchOnFailedLine(entryCount3_);
    }
    for (int pos = 0; pos + 1 < used; pos += events[static_cast<std::size_t>(pos) + 1] + 2) {
        if (events[static_cast<std::size_t>(pos)] == kEventInquiry) {
            HandleInquiryEvent3(&events[static_cast<std::size_t>(pos)]);
        }
    }
    return EndSearchOnFailedLine(entryCount3_);
}

// Every search waits for its events here. A line that has failed reports no end: the search ends at once,
// with the devices already held, and LineFailed() tells the caller why.
int Communicator::EndSearchOnFailedLine(int held)
{
    if (LineFailed() && searchState_ != SEARCH_ENDED_EMPTY && searchState_ != SEARCH_ENDED_FOUND) {
        searchState_ = held > 0 ? SEARCH_ENDED_FOUND : SEARCH_ENDED_EMPTY;
    }
    return searchState_;
}

void Communicator::HandleInquiryEvent3(const std::uint8_t* event)
{
    const int length = event[1];
    if (length == 0) {
        searchState_ = entryCount3_ > 0 ? SEARCH_ENDED_FOUND : SEARCH_ENDED_EMPTY;
    } else if (length >= kNamelessDeviceLength3) {
        AppendEntry3(event);
        searchState_ = SEARCH_FOUND;
    }
    // Lengths 1 to 7 describe nothing here and are skipped.
}

// A sixth device, while five are still held, is ignored.
void Communicator::AppendEntry3(const std::uint8_t* event)
{
    if (entryCount3_ >= MaxEntries3) {
        return;
    }
    InquiryEntry3 entry;
    std::copy_n(event + 3, entry.address.size(), entry.address.begin());
    const int size = event[1] + 2;
    const int nameLength = std::clamp(size - kNameOffset3, 0, static_cast<int>(entry.name.size()));
    std::copy_n(event + kNameOffset3, nameLength, entry.name.begin());
    entries3_[static_cast<std::size_t>(entryCount3_++)] = entry;
}

int Communicator::TakeInquiryResult3(BtAddress& address, std::array<char, 32>& name)
{
    if (entryCount3_ == 0) {
        return -1;
    }
    const InquiryEntry3& entry = entries3_[static_cast<std::size_t>(--entryCount3_)];
    address = entry.address;
    name = entry.name;
    if (entryCount3_ == 0) {
        searchState_ = searchState_ == SEARCH_ENDED_FOUND ? SEARCH_ENDED_EMPTY : SEARCH_RUNNING;
    }
    return entryCount3_;
}

int Communicator::PollPairingResult()
{
    std::array<std::uint8_t, PairingBuffer> event{};
    int used = 0;
    if (GatherEvents3(event, used) < 0 || used < 3 || event[0] != kEventPairing) {
        return pairingState_;
    }
    switch (event[2]) {
    case 1:
        pairingState_ = PAIRING_PAIRED;
        break;
    case 224:
        pairingState_ = PAIRING_TIMED_OUT;
        break;
    case 225:
        pairingState_ = PAIRING_FAILED;
        break;
    case 226:
        pairingState_ = PAIRING_CANCELLED;
        break;
    case 227:
        pairingState_ = PAIRING_ERROR;
        break;
    default:
        break;
    }
    return pairingState_;
}

// ---------------------------------------------------------------------------------------------------
// Generation 4

int Communicator::ReadEvents4(std::span<std::uint8_t> buffer)
{
    int used = 0;
    return GatherEvents4(buffer, used);
}

// Tops up the carry-over with what the port holds, without waiting, and delivers the complete events
// in it. Bytes between events that cannot start one are skipped. An incomplete last event, and
// complete events that no longer fit the caller's buffer, stay in the carry-over.
int Communicator::GatherEvents4(std::span<std::uint8_t> buffer, int& used)
{
    used = 0;
    if (serial_ != nullptr && carryLen4_ < CarryCapacity4) {
        const int got = serial_->ReadBuffer(carry4_.data() + carryLen4_, CarryCapacity4 - carryLen4_);
        if (got > 0) {
            carryLen4_ += got;
        }
    }
    if (buffer.size() < 2) {
        return 0;
    }
    int delivered = 0;
    int pos = 0;
    while (pos < carryLen4_) {
        if (!StartsEvent4(carry4_[static_cast<std::size_t>(pos)])) {
            ++pos;
            continue;
        }
        if (pos + 1 >= carryLen4_) {
            break;
        }
        const int size = carry4_[static_cast<std::size_t>(pos) + 1] + 2;
        if (pos + size > carryLen4_) {
            break;
        }
        if (!PlaceEvent(&carry4_[static_cast<std::size_t>(pos)], size, buffer, used)) {
            break;
        }
        LogFrame(FrameDirection::Received, &carry4_[static_cast<std::size_t>(pos)], size);
        ++delivered;
        pos += size;
    }
    std::memmove(carry4_.data(), carry4_.data() + pos, static_cast<std::size_t>(carryLen4_ - pos));
    carryLen4_ -= pos;
    return delivered;
}

int Communicator::PollInquiry4()
{
    std::array<std::uint8_t, InquiryBuffer4> events{};
    int used = 0;
    GatherEvents4(events, used);
    for (int pos = 0; pos + 1 < used; pos += events[static_cast<std::size_t>(pos) + 1] + 2) {
        HandleInquiryEvent4(&events[static_cast<std::size_t>(pos)]);
    }
    return EndSearchOnFailedLine(recordCount4_);
}

void Communicator::HandleInquiryEvent4(const std::uint8_t* event)
{
    const std::uint8_t opcode = event[0];
    const int length = event[1];
    const bool success = length >= 1 && event[2] == kStatusSuccess;
    if (opcode == kEventInquiry) {
        if (length == 1 && success) {
            searchState_ = SEARCH_RUNNING;
            recordCount4_ = 0;
        } else {
            searchState_ = SEARCH_ENDED_EMPTY;
        }
    } else if (opcode == kEventInquiryResult4 && success) {
        if (length == 1) {
            searchState_ = recordCount4_ > 0 ? SEARCH_ENDED_FOUND : SEARCH_ENDED_EMPTY;
        } else if (length >= kMinDeviceLength4) {
            RecordDevice4(event);
            searchState_ = SEARCH_FOUND;
        }
    }
    // The echo of CancelInquiry (0x80) and events not described here change nothing.
}

// One record per address: a device reported again overwrites its record. A 101st device is ignored.
void Communicator::RecordDevice4(const std::uint8_t* event)
{
    BtAddress address;
    std::copy_n(event + 3, address.size(), address.begin());
    InquiryRecord4* const end = records4_.data() + recordCount4_;
    InquiryRecord4* record =
        std::find_if(records4_.data(), end, [&](const InquiryRecord4& r) { return r.address == address; });
    if (record == end) {
        if (recordCount4_ >= MaxRecords4) {
            return;
        }
        record = &records4_[static_cast<std::size_t>(recordCount4_++)];
    }
    InquiryRecord4 found;
    found.address = address;
    found.classOfDevice = U32At(event + 9);
    found.clockOffset = U16At(event + 13);
    found.pageScanRepetitionMode = event[15];
    found.pageScanMode = event[16];
    found.rssi = U16At(event + 17);
    const int length = event[1];
    if (length == kMinDeviceLength4) {
        std::memcpy(found.name.data(), kNotAvailableText, sizeof kNotAvailableText - 1);
    } else {
        const int nameLength = std::min(length - 17, static_cast<int>(found.name.size()));
        std::copy_n(event + kNameOffset4, nameLength, found.name.begin());
    }
    *record = found;
}

int Communicator::CopyInquiryResults4(std::span<InquiryRecord4> records, int first) const
{
    const int last = std::min(recordCount4_, static_cast<int>(records.size()));
    for (int i = std::max(first, 0); i < last; ++i) {
        records[static_cast<std::size_t>(i)] = records4_[static_cast<std::size_t>(i)];
    }
    return recordCount4_;
}

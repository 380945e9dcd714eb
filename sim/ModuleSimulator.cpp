/*
 * Plays the module's side of a serial protocol. Receive cuts the incoming bytes into frames of
 * opcode, length and payload; handleRequest runs each one and puts its answer, then its events,
 * into a queue ordered by due time. TakeOutput releases what is due, and an event marked last then
 * ends its search or pairing. Settings are kept in registers_ as the bytes their get command
 * answers. Time enters only as `now`, so nothing is sent until the caller asks; NextOutputTime
 * tells when that is worthwhile.
 */
#include "ModuleSimulator.h"

#include <algorithm>
#include <utility>

namespace {

// Register keys of settings whose get opcode means something else in the other generation.
constexpr int Gen3Key = 0x300;
// Opcodes fit in one byte, so these keys cannot meet a plain one: Gen3Key | 0x66 is 0x366, Gen4Key
// | 0x62 is 0x462.
constexpr int Gen4Key = 0x400;
// One key for both generations, so the passkey is still found after the software version changes
// the generation.
constexpr int PasskeyKey = 0x1000;      // 0x68 in generation 3, 0x64 in generation 4
constexpr int PairedDeviceKey = 0x1001; // 0x62 in generation 3, 0x66 in generation 4

// The same byte as the request that starts a search, so in generation 3 a refusal and a found
// device both begin with it and differ in length and status.
constexpr std::uint8_t EventInquiry = 0x60;
constexpr std::uint8_t EventInquiryResult4 = 0x61;
constexpr std::uint8_t EventPairing = 0x65;
constexpr std::uint8_t OpCancelInquiry = 0x80;

// startInquiry4 accepts the 64 codes from this one to LastInquiryAccessCode, both included.
constexpr std::uint32_t LimitedInquiryAccessCode = 0x9E8B00;
constexpr std::uint32_t LastInquiryAccessCode = 0x9E8B3F;
// The mask is 0x2000: a class of 0x002104 has the bit, 0x000104 has not.
constexpr std::uint32_t LimitedDiscoverableBit = 1u << 13;

// High byte first: 0x12, 0x34 gives 0x1234. The offset is not checked, so callers must make sure
// that two bytes are there.
std::uint16_t u16At(const SimBytes& b, std::size_t offset)
{
    return static_cast<std::uint16_t>((b[offset] << 8) | b[offset + 1]);
}

// Each byte is widened to 32 unsigned bits before the shift; as an int, a byte of 0x80 or more
// shifted by 24 would reach the sign bit. Callers must make sure that four bytes are there.
std::uint32_t u32At(const SimBytes& b, std::size_t offset)
{
    return (std::uint32_t{b[offset]} << 24) | (std::uint32_t{b[offset + 1]} << 16) |
           (std::uint32_t{b[offset + 2]} << 8) | std::uint32_t{b[offset + 3]};
}

void putU16(SimBytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

void putU32(SimBytes& b, std::uint32_t v)
{
    // The counter has to be signed: after shift 0 it becomes -8, which ends the loop.
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

SimBytes textBytes(const std::string& text)
{
    return SimBytes(text.begin(), text.end());
}

// Names are kept as the program writes them: the characters and a terminating zero.
SimBytes nameBytes(const std::string& text)
{
    SimBytes b = textBytes(text);
    b.push_back(0);
    return b;
}

SimBytes addressBytes(const SimAddress& a)
{
    return SimBytes(a.begin(), a.end());
}

// Tens go into the high half and ones into the low half: 32 gives 0x32. Hundreds are dropped, so
// 132 gives 0x32 too.
std::uint8_t bcdByte(int twoDigits)
{
    return static_cast<std::uint8_t>(((twoDigits / 10 % 10) << 4) | (twoDigits % 10));
}

// Decided by exclusion: an id other than 1 and 5 belongs to the family, 0 included.
bool isFamilyQZ300(int productId)
{
    return productId != 1 && productId != 5;
}

// Both zero means off, but one zero alone is refused by the range test. Interval 2048 with window
// 18 passes; interval 18 with window 2048 does not.
bool scanPairValid(std::uint16_t interval, std::uint16_t window)
{
    if (interval == 0 && window == 0) {
        return true; // scan off
    }
    const auto inRange = [](std::uint16_t v) { return v >= 18 && v <= 4096; };
    return inRange(interval) && inRange(window) && window <= interval;
}

// Reads eight bytes in the order maximum, minimum, attempt, time-out; the caller checks the size
// first. The minimum plays no part in the off test, so 0, 6, 0, 0 counts as off.
bool sniffValid(const SimBytes& p)
{
    const auto max = u16At(p, 0), min = u16At(p, 2), attempt = u16At(p, 4), timeout = u16At(p, 6);
    if (max == 0 && attempt == 0 && timeout == 0) {
        return true; // sniff off
    }
    return max >= 1 && min >= 1 && min <= max && attempt >= 1 && attempt <= 32767 && timeout <= 32767;
}

// Needs four bytes, maximum before minimum. A minimum of 1 or more that is not above the maximum
// also rules out a maximum of 0.
bool parkValid(const SimBytes& p)
{
    const auto max = u16At(p, 0), min = u16At(p, 2);
    return (max == 0 && min == 0) || (min >= 1 && min <= max);
}

bool powerTableValid(const SimBytes& p)
{
    // The empty case must be tested first, because size() is unsigned and size() - 1 would wrap to
    // a huge number. The table is a count byte and 11 bytes per state: two states make 23 bytes,
    // and 22 divides by 11.
    if (p.empty() || (p.size() - 1) % 11 != 0) {
        return false;
    }
    const std::size_t states = (p.size() - 1) / 11;
    // The count byte must agree with the size. A single byte 0 is therefore a valid table without
    // states.
    if (states > 4 || p[0] != states) {
        return false;
    }
    for (std::size_t i = 0; i < states; ++i) {
        // A state is its mode at r, followed by five 16-bit values from r + 1: the intervals,
        // attempt, time-out and duration.
        const std::size_t r = 1 + i * 11;
        const std::uint8_t mode = p[r];
        if (mode != 0 && mode != 1 && mode != 255) {
            return false;
        }
        const auto minInterval = u16At(p, r + 1), maxInterval = u16At(p, r + 3);
        const auto attempt = u16At(p, r + 5), timeout = u16At(p, r + 7);
        // The numbers are checked for mode 1 only; with mode 0 or 255 they are stored as they
        // come.
        if (mode == 1 && (attempt == 0 || attempt > 32767 || timeout > 32767 || minInterval > maxInterval)) {
            return false;
        }
    }
    return true;
}

// Zero or exactly one of the four bits; a combination such as 0x60 is refused.
bool scoPacketTypeValid(std::uint16_t type)
{
    return type == 0 || type == 0x20 || type == 0x40 || type == 0x80 || type == 0x100;
}

} // namespace

// The top byte decides: 0x03020000 is generation 3, 0x04000000 and above generation 4, and
// versions below 3 count as generation 3.
int ProtocolGenerationOf(std::uint32_t softwareVersion)
{
    return softwareVersion >= 0x04000000u ? 4 : 3;
}

// Adds within the last three bytes and keeps the first three. The sum wraps at 24 bits: an address
// ending in FF FF FF plus 1 ends in 00 00 00, with no carry into the third byte.
SimAddress AddressPlus(const SimAddress& address, std::uint32_t offset)
{
    const std::uint32_t low =
        (std::uint32_t{address[3]} << 16) | (std::uint32_t{address[4]} << 8) | address[5];
    const std::uint32_t sum = (low + offset) & 0xFFFFFFu;
    SimAddress out = address;
    out[3] = static_cast<std::uint8_t>(sum >> 16);
    out[4] = static_cast<std::uint8_t>(sum >> 8);
    out[5] = static_cast<std::uint8_t>(sum);
    return out;
}

ModuleSimulator::ModuleSimulator(const ModuleProfile& profile)
    : profile_(profile)
    , remoteDevices_(profile.remoteDevices)
    , reportInterval_(profile.reportIntervalMs)
    , inquiryUnit_(profile.inquiryUnitMs)
    , pairingOutcome_(profile.pairingOutcome)
    , pairingDelay_(profile.pairingDelayMs)
    , pairingRemote_(profile.pairingRemote)
    , faults_(profile.faults)
{
    loadRegisters(profile);
}

// Every setting as the data bytes its get command answers. Both generations' settings are loaded, so a
// change of the software version at run time finds a whole module of the other generation.
void ModuleSimulator::loadRegisters(const ModuleProfile& p)
{
    auto& r = registers_;
    // Many values below are appended to registers that operator[] creates empty. Without the
    // clearing, a second load would append to the old bytes.
    r.clear();
    r[0x41] = textBytes(p.articleNumber);
    r[0x42] = addressBytes(p.localAddress);
    r[0x1C] = nameBytes(p.deviceName);
    r[0x1E] = nameBytes(p.serviceName);
    // The mode byte comes first and the text follows without a terminating zero: mode 1 with "ok"
    // is 01 6F 6B.
    r[0x22] = SimBytes{p.connectNotificationMode};
    const SimBytes connectText = textBytes(p.connectNotification);
    r[0x22].insert(r[0x22].end(), connectText.begin(), connectText.end());
    r[0x24] = SimBytes{p.disconnectNotificationMode};
    const SimBytes disconnectText = textBytes(p.disconnectNotification);
    r[0x24].insert(r[0x24].end(), disconnectText.begin(), disconnectText.end());
    r[0x02] = SimBytes{p.hcmMode};
    r[0x12] = SimBytes{p.deviceMode};
    r[0x14] = SimBytes{p.baudIndex, p.flowControl, p.parity, p.dataBits, p.stopBits};
    r[0x16] = addressBytes(p.connectAddress);
    r[0x18] = addressBytes(p.acceptAddress);
    r[0x26] = SimBytes{std::uint8_t{p.remoteServerChannelEnabled}, p.remoteServerChannel};
    r[0xD8] = SimBytes{std::uint8_t{p.userBaudEnabled}};
    // Appends to the flag byte assigned just above, so the order of the two lines makes the layout
    // that set command 0xD9 checks: flag, then value.
    putU16(r[0xD8], p.userBaudValue);
    r[0xC0] = SimBytes{p.performanceMode};
    putU16(r[0xC2], p.linkTimeout);
    putU16(r[0xC4], p.inquiryScanInterval);
    putU16(r[0xC4], p.inquiryScanWindow);
    putU16(r[0xC6], p.pageScanInterval);
    putU16(r[0xC6], p.pageScanWindow);
    // The same order in which sniffValid reads a set command's payload.
    for (auto v : {p.sniffMaxInterval, p.sniffMinInterval, p.sniffAttempt, p.sniffTimeout}) {
        putU16(r[0xC8], v);
    }
    putU16(r[0xCA], p.parkMaxInterval);
    putU16(r[0xCA], p.parkMinInterval);
    putU32(r[0xCC], p.classOfDevice);
    // Negative powers are kept in two's complement: -10 becomes 0xFFF6, which setTxPower turns
    // back into a signed number.
    putU16(r[0xD2], static_cast<std::uint16_t>(p.defaultTxPower));
    putU16(r[0xD4], static_cast<std::uint16_t>(p.maxTxPower));
    r[0xD6] = SimBytes{p.serialEmulation};
    r[0xDA] = SimBytes{p.qosMode};
    putU32(r[0xDA], p.qosLatency);
    putU16(r[0xF2], p.maxOutputGain);
    putU16(r[0xF3], p.outputGain);
    putU16(r[0xF5], p.maxInputGain);
    putU16(r[0xF6], p.inputGain);
    r[PasskeyKey] = textBytes(p.passkey);
    // Without a paired device the key stays absent, and executeGet answers its get with Failed.
    if (p.pairedDevice) {
        r[PairedDeviceKey] = addressBytes(*p.pairedDevice);
    }

    r[Gen3Key | 0x66] =
        SimBytes{std::uint8_t{p.encryption}, std::uint8_t{p.authentication}, std::uint8_t{p.passkeyRequired}};
    r[Gen3Key | 0xF0] = SimBytes{std::uint8_t{p.scoEnabled}};
    putU16(r[Gen3Key | 0xF0], p.scoPacketType);

    r[Gen4Key | 0x62] = SimBytes{p.securityMode, p.encryptionMode};
    SimBytes& table = r[0xDE];
    table.push_back(static_cast<std::uint8_t>(p.powerTable.size()));
    for (const PowerState& s : p.powerTable) {
        table.push_back(s.mode);
        for (auto v : {s.minInterval, s.maxInterval, s.attempt, s.timeout, s.duration}) {
            putU16(table, v);
        }
    }
    r[Gen4Key | 0xF0] = SimBytes(p.syncConnection.begin(), p.syncConnection.end());

    // Must come before the copy below: it creates the 12-byte register into which the hardware
    // version is written from byte 2. Bytes 0 and 1 hold the product id, 8 to 11 the software
    // version.
    SetProductInfo(p.productId, p.softwareVersion);
    SimBytes& info = r[0x40];
    std::copy(p.hardwareVersion.begin(), p.hardwareVersion.end(), info.begin() + 2);
}

// ---- identity ------------------------------------------------------------------------------------------

std::array<std::uint8_t, 12> ModuleSimulator::ProductInfo() const
{
    std::array<std::uint8_t, 12> info{};
    const auto it = registers_.find(0x40);
    if (it != registers_.end()) {
        // SetSetting can store another length here: a shorter register is filled up with zeros, a
        // longer one is cut at 12 bytes.
        std::copy_n(it->second.begin(), std::min<std::size_t>(12, it->second.size()), info.begin());
    }
    return info;
}

void ModuleSimulator::SetProductInfo(const std::array<std::uint8_t, 12>& info)
{
    registers_[0x40] = SimBytes(info.begin(), info.end());
}

void ModuleSimulator::SetProductInfo(int productId, std::uint32_t softwareVersion)
{
    // Starts from the present bytes, so bytes 2 to 7 survive a change of product or version.
    std::array<std::uint8_t, 12> info = ProductInfo();
    // Four decimal digits in two bytes: 305 becomes 0x03, 0x05. A fifth digit is lost: 12345 is
    // stored as 0x23, 0x45 and read back as 2345.
    info[0] = bcdByte(productId / 100);
    info[1] = bcdByte(productId % 100);
    for (int i = 0; i < 4; ++i) {
        info[8 + i] = static_cast<std::uint8_t>(softwareVersion >> (24 - 8 * i));
    }
    SetProductInfo(info);
}

std::uint32_t ModuleSimulator::SoftwareVersion() const
{
    const auto info = ProductInfo();
    return (std::uint32_t{info[8]} << 24) | (std::uint32_t{info[9]} << 16) | (std::uint32_t{info[10]} << 8) |
           std::uint32_t{info[11]};
}

int ModuleSimulator::Generation() const
{
    // Worked out from the register at each call, so a new software version changes the generation
    // for the very next request.
    return ProtocolGenerationOf(SoftwareVersion());
}

namespace {
int productIdOf(const std::array<std::uint8_t, 12>& info)
{
    // The reverse of the packing in SetProductInfo: 0x03, 0x05 gives 0 + 300 + 0 + 5 = 305.
    return 1000 * (info[0] >> 4) + 100 * (info[0] & 0x0F) + 10 * (info[1] >> 4) + (info[1] & 0x0F);
}
} // namespace

// Which commands this module knows. Older software lacks the later commands; the generation decides the
// search, pairing, security, power-save and audio commands; serial emulation is a QZ300-family feature.
bool ModuleSimulator::Supports(std::uint8_t opcode) const
{
    const std::uint32_t sw = SoftwareVersion();
    const int generation = ProtocolGenerationOf(sw);
    const bool family300 = isFamilyQZ300(productIdOf(ProductInfo()));
    // In generation 3 audio needs both conditions: version 0x03020000 with product 300 has it,
    // 0x03010000 with product 300 or 0x03020000 with product 5 has not. Generation 4 does not
    // depend on the product here.
    const bool audio3 = generation == 3 && sw >= 0x03020000u && family300;
    switch (opcode) {
    case 0x01:
    case 0x50:
    case 0x40:
    case 0x42:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x1F:
    case 0x12:
    case 0x13:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19:
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xC5:
    case 0xC6:
    case 0xC7:
    case 0xCC:
    case 0xCD:
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0x60:
    // 0x62, 0x63, 0x64 and 0x66 exist in both generations with different meanings; registerKey and
    // executeGenerationCommand tell them apart.
    case 0x62:
    case 0x63:
    case 0x64:
    case 0x66:
    case 0x80:
        return true;
    case 0x41:
    case 0xD8:
    case 0xD9:
        return sw >= 0x03000000u;
    case 0xDA:
    case 0xDB:
        return sw >= 0x03020000u;
    case 0xD6:
    case 0xD7:
        return family300;
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0x67:
    case 0x68:
    case 0x69:
        return generation == 3;
    case 0x02:
    case 0x03:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x65:
    case 0xDE:
    case 0xDF:
        return generation == 4;
    case 0xF0:
    case 0xF1:
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF7:
        return generation == 4 || audio3;
    // Also the way out for 0x61, which the module sends as an event but does not take as a
    // command.
    default:
        return false;
    }
}

// ---- settings by get opcode ----------------------------------------------------------------------------

int ModuleSimulator::registerKey(std::uint8_t getOpcode) const
{
    // Expects a get opcode, not the set opcode. 0x66 leads to 0x366 in generation 3 but to
    // PairedDeviceKey in generation 4; an opcode not named in the switch is its own key.
    const int generation = Generation();
    if (generation == 3) {
        switch (getOpcode) {
        case 0x62:
            return PairedDeviceKey;
        case 0x68:
            return PasskeyKey;
        case 0x66:
        case 0xF0:
            return Gen3Key | getOpcode;
        default:
            break;
        }
    } else {
        switch (getOpcode) {
        case 0x66:
            return PairedDeviceKey;
        case 0x64:
            return PasskeyKey;
        case 0x62:
        case 0xF0:
            return Gen4Key | getOpcode;
        default:
            break;
        }
    }
    return getOpcode;
}

SimBytes ModuleSimulator::Setting(std::uint8_t getOpcode) const
{
    // A setting that was never stored and one stored empty both give an empty result.
    const auto it = registers_.find(registerKey(getOpcode));
    return it == registers_.end() ? SimBytes{} : it->second;
}

void ModuleSimulator::SetSetting(std::uint8_t getOpcode, SimBytes data)
{
    // Stores the bytes without the checks of executeSet, so a caller can set up values and lengths
    // that a request would be refused for.
    registers_[registerKey(getOpcode)] = std::move(data);
}

std::uint16_t ModuleSimulator::registerU16(int key, std::size_t offset) const
{
    const auto it = registers_.find(key);
    // A missing or too short register counts as 0, which keeps u16At within the bytes.
    if (it == registers_.end() || it->second.size() < offset + 2) {
        return 0;
    }
    return u16At(it->second, offset);
}

std::optional<SimAddress> ModuleSimulator::PairedDevice() const
{
    const auto it = registers_.find(PairedDeviceKey);
    // Six bytes are one address; another length counts as nothing paired.
    if (it == registers_.end() || it->second.size() != 6) {
        return std::nullopt;
    }
    SimAddress a{};
    std::copy(it->second.begin(), it->second.end(), a.begin());
    return a;
}

void ModuleSimulator::SetPairedDevice(std::optional<SimAddress> address)
{
    if (address) {
        registers_[PairedDeviceKey] = addressBytes(*address);
    } else {
        // Removed rather than emptied, so that the module is as if it had never been paired.
        registers_.erase(PairedDeviceKey);
    }
}

// ---- the line ------------------------------------------------------------------------------------------

void ModuleSimulator::Receive(const std::uint8_t* bytes, std::size_t count, SimTime now)
{
    // Bytes of an unfinished frame wait in pending_ for the next call, so a request may arrive in
    // pieces, and one call may bring several.
    pending_.insert(pending_.end(), bytes, bytes + count);
    std::size_t used = 0;
    // The first test must stand before the second, which reads the length byte. That byte counts
    // the payload only: 03 01 01 is a whole frame of 3 bytes, while 03 01 waits for one more.
    while (pending_.size() - used >= 2 && pending_.size() - used >= 2u + pending_[used + 1]) {
        const std::size_t length = 2u + pending_[used + 1];
        const SimBytes request(pending_.begin() + static_cast<std::ptrdiff_t>(used),
                               pending_.begin() + static_cast<std::ptrdiff_t>(used + length));
        used += length;
        handleRequest(request, now);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

SimBytes ModuleSimulator::TakeOutput(SimTime now)
{
    SimBytes out;
    // The queue is ordered by due time, so the first item that is not yet due ends the search for
    // more.
    while (!queue_.empty() && queue_.front().due <= now) {
        const Scheduled item = std::move(queue_.front());
        queue_.pop_front();
        out.insert(out.end(), item.bytes.begin(), item.bytes.end());
        // A Short fault with count 0 leaves an answer without bytes; it passes through the queue
        // but is not recorded.
        if (recordTranscript_ && !item.bytes.empty()) {
            transcript_.push_back({SimFrame::Direction::FromModule, item.bytes});
        }
        // Called as the item leaves, so a new pairing can be read back only after its outcome was
        // handed out.
        finished(item);
    }
    return out;
}

std::optional<SimTime> ModuleSimulator::NextOutputTime() const
{
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front().due;
}

bool ModuleSimulator::TakeLineCloseRequest()
{
    // Reads and clears in one step, so each request to close is reported once.
    return std::exchange(lineCloseRequested_, false);
}

void ModuleSimulator::SendRaw(SimBytes bytes, SimTime due)
{
    // The Raw tag keeps these bytes out of dropScheduled for searches and pairings, and without
    // the last mark they end neither.
    schedule({due, std::move(bytes), Tag::Raw, false});
}

void ModuleSimulator::ResetLine()
{
    // Half a frame left here would be read as the head of the next request. Settings, faults and
    // recordings stay.
    pending_.clear();
    queue_.clear();
    // The events that would have cleared these flags went with the queue, so they are cleared by
    // hand.
    searchRunning_ = false;
    pairingPending_ = false;
}

// A search ends, or a pairing outcome takes effect, when its last event leaves the module.
void ModuleSimulator::finished(const Scheduled& item)
{
    if (!item.last) {
        return;
    }
    if (item.tag == Tag::Search) {
        searchRunning_ = false;
    } else if (item.tag == Tag::Pairing) {
        pairingPending_ = false;
        // An outcome frame is opcode, length 1 and status. Only Ok stores the address that
        // startPairing put into pairingWith_; another outcome leaves the previous pairing in
        // place.
        if (item.bytes.size() == 3 && item.bytes[2] == SimStatus::Ok) {
            SetPairedDevice(pairingWith_);
        }
    }
}

void ModuleSimulator::schedule(Scheduled item)
{
    // After everything due at the same time or earlier: the module sends in the order it decided.
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), item.due,
                                     [](SimTime due, const Scheduled& s) { return due < s.due; });
    // With 10, 10 and 20 in the queue, a new item due at 10 becomes the third. This is the only
    // place that inserts, which keeps the order that upper_bound and TakeOutput rely on.
    queue_.insert(at, std::move(item));
}

void ModuleSimulator::dropScheduled(Tag tag)
{
    // Items not yet sent may be in either list: in queue_ from earlier requests, in events_ from
    // the one being handled.
    std::erase_if(queue_, [tag](const Scheduled& s) { return s.tag == tag; });
    std::erase_if(events_, [tag](const Scheduled& s) { return s.tag == tag; });
}

void ModuleSimulator::answer(std::uint8_t opcode, const SimBytes& data)
{
    // The length byte counts the status as well as the data and ends at 255, so 254 data bytes
    // fit; 300 bytes would be cut to 254.
    const std::size_t size = std::min<std::size_t>(data.size(), 254);
    SimBytes frame{opcode, static_cast<std::uint8_t>(size + 1), SimStatus::Ok};
    frame.insert(frame.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
    answer_ = std::move(frame);
}

void ModuleSimulator::answerStatus(std::uint8_t opcode, std::uint8_t status)
{
    answer_ = SimBytes{opcode, 1, status};
}

void ModuleSimulator::event(SimTime due, SimBytes bytes, Tag tag, bool last)
{
    // Held back until handleRequest has queued the answer. With the same due time the answer then
    // goes first, as cancelInquiry needs.
    events_.push_back({due, std::move(bytes), tag, last});
}

// One complete request: record it, apply a fault if one is set, execute it, then queue its answer and
// after it the events it started.
void ModuleSimulator::handleRequest(const SimBytes& request, SimTime now)
{
    if (recordRequests_) {
        requests_.push_back(request);
    }
    if (recordTranscript_) {
        transcript_.push_back({SimFrame::Direction::ToModule, request});
    }
    const std::uint8_t opcode = request[0];
    // Receive passes complete frames, so two bytes are present at least; a length of 0 gives an
    // empty payload.
    const SimBytes payload(request.begin() + 2, request.end());

    std::optional<SimFault> fault;
    if (auto it = faults_.find(opcode); it != faults_.end()) {
        // Copied, because the entry may be erased in the next step while the fault is still to be
        // applied.
        fault = it->second;
        // With times at 2 the fault hits two requests and is then removed. A value of 0 is never
        // counted down, so such a fault stays.
        if (it->second.times > 0 && --it->second.times == 0) {
            faults_.erase(it);
        }
    }

    // Both are filled anew by execute, and an answer left from the previous request must not be
    // sent for this one.
    answer_.reset();
    events_.clear();
    // Returns before execute, so the command changes no setting and starts nothing; NoAnswer below
    // does the same.
    if (fault && fault->kind == SimFault::Kind::CloseLine) {
        lineCloseRequested_ = true;
        return;
    }
    if (fault && fault->kind == SimFault::Kind::NoAnswer) {
        return;
    }
    // Replaces the execution: a set command answered this way is not stored. Opcode and Short
    // faults let the command run and alter just its answer.
    if (fault && fault->kind == SimFault::Kind::Status) {
        answerStatus(opcode, fault->value);
    } else {
        execute(opcode, payload, now);
    }
    if (fault) {
        transformAnswer(*fault);
    }
    // There may be none: a generation 3 search that starts sends nothing but its events.
    if (answer_) {
        schedule({now, std::move(*answer_), Tag::Answer, false});
    }
    for (Scheduled& e : events_) {
        schedule(std::move(e));
    }
    events_.clear();
}

void ModuleSimulator::transformAnswer(const SimFault& fault)
{
    if (!answer_ || answer_->empty()) {
        return;
    }
    if (fault.kind == SimFault::Kind::Opcode) {
        (*answer_)[0] = fault.value;
    } else if (fault.kind == SimFault::Kind::Short) {
        // Can cut but not lengthen: count 10 leaves a 3-byte frame whole. The length byte is not
        // adjusted, so count 2 leaves a frame that announces one byte more than it has.
        answer_->resize(std::min(fault.count, answer_->size()));
    }
}

void ModuleSimulator::execute(std::uint8_t opcode, const SimBytes& payload, SimTime now)
{
    if (opcode == 0x01) {
        answer(opcode, {}); // the link check answers whatever its payload
        return;
    }
    // Comes before the handlers, so they need not ask whether this software version knows the
    // command.
    if (!Supports(opcode)) {
        answerStatus(opcode, SimStatus::CommandError);
        return;
    }
    if (opcode == 0x50) {
        answer(opcode, {});
        return;
    }
    // Each returns true once it has dealt with the opcode, and || then skips the rest; false means
    // that nothing was answered yet.
    if (executeGenerationCommand(opcode, payload, now) || executeGet(opcode, payload) ||
        executeSet(opcode, payload)) {
        return;
    }
    answerStatus(opcode, SimStatus::CommandError);
}

// Gets answer their register's bytes; a get with a payload is refused.
bool ModuleSimulator::executeGet(std::uint8_t opcode, const SimBytes& payload)
{
    static constexpr std::uint8_t gets[] = {0x02, 0x12, 0x14, 0x16, 0x18, 0x1C, 0x1E, 0x22, 0x24, 0x26, 0x40,
                                            0x41, 0x42, 0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xD2, 0xD4,
                                            0xD6, 0xD8, 0xDA, 0xDE, 0xF0, 0xF2, 0xF3, 0xF5, 0xF6};
    // The table holds the gets common to both generations. 0x64 is added for generation 4 only,
    // because in generation 3 it starts a pairing; 0x68 is added for generation 3 only.
    const bool isGet = std::find(std::begin(gets), std::end(gets), opcode) != std::end(gets) ||
                       (Generation() == 3 && (opcode == 0x62 || opcode == 0x66 || opcode == 0x68)) ||
                       (Generation() == 4 && (opcode == 0x62 || opcode == 0x64 || opcode == 0x66));
    if (!isGet) {
        return false;
    }
    if (!payload.empty()) {
        answerStatus(opcode, SimStatus::InvalidParameter);
        return true;
    }
    const int key = registerKey(opcode);
    const auto it = registers_.find(key);
    // The paired device is the one setting whose absence is a failure; another missing register is
    // answered with success and no data.
    if (key == PairedDeviceKey && (it == registers_.end() || it->second.empty())) {
        answerStatus(opcode, SimStatus::Failed); // nothing paired
        return true;
    }
    answer(opcode, it == registers_.end() ? SimBytes{} : it->second);
    return true;
}

// Sets check their payload as the module does, store it where the matching get reads it, and answer.

// A set command the module accepts is kept for the get that reads it back and answered with success; one
// it refuses changes nothing and is answered "Command invalid parameter".
void ModuleSimulator::storeIfValid(std::uint8_t opcode, int key, const SimBytes& payload, bool valid)
{
    if (!valid) {
        answerStatus(opcode, SimStatus::InvalidParameter);
        return;
    }
    // Kept byte for byte, so the matching get returns just what was sent.
    registers_[key] = payload;
    answer(opcode, {});
}

bool ModuleSimulator::executeSet(std::uint8_t opcode, const SimBytes& p)
{
    // Each case gives the payload's validity and the get opcode to store it under. The size is
    // tested first in each condition, so that && keeps short payloads from being read past their
    // end. The keys are used without registerKey, because these opcodes mean the same in both
    // generations.
    const std::size_t n = p.size();
    bool valid = false;
    int key = -1;
    switch (opcode) {
    case 0x03:
        valid = n == 1 && p[0] <= 1;
        key = 0x02;
        break;
    case 0x13:
        valid = n == 1 && (p[0] == 1 || p[0] == 2);
        key = 0x12;
        break;
    case 0x15:
        // The five bytes stand in the order loadRegisters writes them: baud index, flow control,
        // parity, data bits, stop bits. The highest baud index comes from the profile.
        valid = n == 5 && p[0] >= 1 && p[0] <= profile_.maxBaudIndex && p[1] <= 1 && p[2] <= 2 && p[3] >= 5 &&
                p[3] <= 8 && (p[4] == 1 || p[4] == 2);
        key = 0x14;
        break;
    case 0x17:
        valid = n == 6;
        key = 0x16;
        break;
    case 0x19:
        valid = n == 6;
        key = 0x18;
        break;
    case 0x1D:
        // A terminating zero counts too, so a name sent with one has at most 31 characters.
        valid = n >= 1 && n <= 32;
        key = 0x1C;
        break;
    case 0x1F:
        valid = n >= 1 && n <= 18;
        key = 0x1E;
        break;
    case 0x23:
        // One mode byte and 1 to 20 bytes of text.
        valid = n >= 2 && n <= 21 && p[0] <= 3;
        key = 0x22;
        break;
    case 0x25:
        valid = n >= 2 && n <= 21 && p[0] <= 3;
        key = 0x24;
        break;
    case 0x27:
        valid = n == 2 && p[0] <= 1;
        key = 0x26;
        break;
    case 0xC1:
        valid = n == 1 && (p[0] == 1 || p[0] == 2);
        key = 0xC0;
        break;
    case 0xC3:
        valid = n == 2;
        key = 0xC2;
        break;
    case 0xC5:
        valid = n == 4 && scanPairValid(u16At(p, 0), u16At(p, 2));
        key = 0xC4;
        break;
    case 0xC7:
        valid = n == 4 && scanPairValid(u16At(p, 0), u16At(p, 2));
        key = 0xC6;
        break;
    case 0xC9:
        valid = n == 8 && sniffValid(p);
        key = 0xC8;
        break;
    case 0xCB:
        valid = n == 4 && parkValid(p);
        key = 0xCA;
        break;
    case 0xCD:
        valid = n == 4;
        key = 0xCC;
        break;
    case 0xD3:
    case 0xD5:
        // Answers for itself, because the stored value may differ from the requested one and goes
        // back in the answer.
        setTxPower(opcode, p);
        return true;
    case 0xD7:
        valid = n == 1 && p[0] <= 2;
        key = 0xD6;
        break;
    case 0xD9: {
        // Also true for flag 0 with a value in range. The line below adds flag 0 with value 0, so
        // the one use of value 0 that is refused is with flag 1.
        const bool on = n == 3 && p[0] <= 1 && u16At(p, 1) >= 1 && u16At(p, 1) <= 6144;
        valid = on || (n == 3 && p[0] == 0 && u16At(p, 1) == 0);
        key = 0xD8;
        break;
    }
    case 0xDB: {
        // With mode 0 the latency is not looked at; the other modes need 1 to 1000000.
        const bool latencyOk = n == 5 && (p[0] == 0 || (u32At(p, 1) >= 1 && u32At(p, 1) <= 1000000));
        valid = n == 5 && p[0] <= 2 && latencyOk;
        key = 0xDA;
        break;
    }
    case 0xDF:
        // No size test here: powerTableValid judges the length together with the content.
        valid = powerTableValid(p);
        key = 0xDE;
        break;
    case 0xF4:
    case 0xF7:
        setGain(opcode, p);
        return true;
    default:
        // Not a set command; nothing has been answered, and execute does it.
        return false;
    }
    storeIfValid(opcode, key, p, valid);
    return true;
}

// The radio applies what it can: the maximum power within its own range, the default power within that
// and the maximum. The answer carries the applied value.
void ModuleSimulator::setTxPower(std::uint8_t opcode, const SimBytes& p)
{
    if (p.size() != 2) {
        answerStatus(opcode, SimStatus::InvalidParameter);
        return;
    }
    // Read as signed: 0xFFF6 is -10.
    const auto requested = static_cast<std::int16_t>(u16At(p, 0));
    // Outside -90 to 20 the request is refused; inside, it is moved into the radio's own range
    // below.
    if (requested < -90 || requested > 20) {
        answerStatus(opcode, SimStatus::InvalidParameter);
        return;
    }
    const std::int16_t floor = profile_.txPowerFloor;
    std::int16_t ceiling = profile_.txPowerCeiling;
    const bool isMax = opcode == 0xD5;
    if (!isMax) {
        ceiling = std::min(ceiling, static_cast<std::int16_t>(registerU16(0xD4, 0)));
    }
    // clamp needs a lower bound that is not above the upper one, and a stored maximum may lie
    // under the floor, hence the inner max. With floor -30 and ceiling 4, a request for 10 applies
    // 4 and one for -60 applies -30.
    const auto applied = std::clamp<std::int16_t>(requested, floor, std::max(floor, ceiling));
    SimBytes value;
    putU16(value, static_cast<std::uint16_t>(applied));
    registers_[isMax ? 0xD4 : 0xD2] = value;
    // With a default of 4, lowering the maximum to 0 brings the default down to 0 as well.
    if (isMax && static_cast<std::int16_t>(registerU16(0xD2, 0)) > applied) {
        registers_[0xD2] = value; // the default never exceeds the maximum
    }
    answer(opcode, value);
}

void ModuleSimulator::setGain(std::uint8_t opcode, const SimBytes& p)
{
    // 0xF4 sets 0xF3 under the limit in 0xF2; 0xF7 sets 0xF6 under the limit in 0xF5.
    const int maxKey = opcode == 0xF4 ? 0xF2 : 0xF5;
    const int valueKey = opcode == 0xF4 ? 0xF3 : 0xF6;
    // The limit itself is allowed. A missing limit reads as 0, so then 0 is the only gain
    // accepted.
    if (p.size() != 2 || u16At(p, 0) > registerU16(maxKey, 0)) {
        answerStatus(opcode, SimStatus::InvalidParameter);
        return;
    }
    registers_[valueKey] = p;
    answer(opcode, {});
}

// The opcodes whose meaning depends on the generation: search, pairing, security, passkey, audio.
bool ModuleSimulator::executeGenerationCommand(std::uint8_t opcode, const SimBytes& p, SimTime now)
{
    const std::size_t n = p.size();
    if (opcode == 0x60) {
        Generation() == 3 ? startInquiry3(p, now) : startInquiry4(p, now);
        return true;
    }
    if (opcode == OpCancelInquiry) {
        cancelInquiry(now);
        return true;
    }
    bool valid = false;
    int key = -1;
    // The default branches return false without an answer, so gets such as 0x62 and the commands
    // common to both generations go on to executeGet and executeSet.
    if (Generation() == 3) {
        switch (opcode) {
        case 0x63:
        case 0x64:
            startPairing(opcode, p, now);
            return true;
        case 0x67:
            valid = n == 3 && p[0] <= 1 && p[1] <= 1 && p[2] <= 1;
            // Stored under the key that registerKey gives for get 0x66 in this generation; the
            // other keys here follow the same rule.
            key = Gen3Key | 0x66;
            break;
        case 0x69:
            valid = n >= 1 && n <= 16;
            key = PasskeyKey;
            break;
        case 0xF1:
            valid = n == 3 && p[0] <= 1 && scoPacketTypeValid(u16At(p, 1));
            key = Gen3Key | 0xF0;
            break;
        default:
            return false;
        }
    } else {
        switch (opcode) {
        case 0x63:
            valid = n == 2 && p[0] <= 3 && p[1] <= 2;
            key = Gen4Key | 0x62;
            break;
        case 0x65:
            valid = n >= 1 && n <= 16;
            key = PasskeyKey;
            break;
        case 0xF1:
            valid = n == 16 && p[0] <= 1;
            key = Gen4Key | 0xF0;
            break;
        default:
            return false;
        }
    }
    storeIfValid(opcode, key, p, valid);
    return true;
}

// ---- search --------------------------------------------------------------------------------------------

// Generation 3: no confirmation; each device as a 0x60 event, then [0x60][0]. Devices come one report
// interval apart; those that would come after the inquiry length are not found; the search ends one
// interval after the last device, at the latest when the inquiry length is over.
void ModuleSimulator::startInquiry3(const SimBytes& p, SimTime now)
{
    if (p.size() != 6 || p[0] < 1 || p[0] > 30) {
        answerStatus(EventInquiry, SimStatus::InvalidParameter);
        return;
    }
    // A new search replaces a running one. The old end event must go too, or it would end the new
    // search early.
    dropScheduled(Tag::Search);
    searchRunning_ = true;
    const auto window = inquiryUnit_ * p[0];
    std::size_t reported = 0;
    for (const RemoteDevice& d : remoteDevices_) {
        const auto at = reportInterval_ * static_cast<int>(reported + 1);
        // A device due exactly at the end of the window is still found. It is queued before the
        // end event, so it is also sent before it.
        if (at > window) {
            break;
        }
        // The 8 bytes besides the name are status, address and terminating zero, so a name of 246
        // characters gives a length byte of 254.
        const std::size_t nameLength = std::min<std::size_t>(d.name.size(), 246);
        SimBytes e{EventInquiry, static_cast<std::uint8_t>(8 + nameLength), SimStatus::Ok};
        e.insert(e.end(), d.address.begin(), d.address.end());
        e.insert(e.end(), d.name.begin(), d.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
        e.push_back(0);
        event(now + at, std::move(e), Tag::Search);
        ++reported;
    }
    // With an interval of 1000 ms and a window of 2500 ms, three devices give reports at 1000 and
    // 2000, and the end at 2500 instead of 3000. A single device gives 1000 and an end at 2000.
    const auto end =
        std::min<std::chrono::milliseconds>(window, reportInterval_ * static_cast<int>(reported + 1));
    event(now + end, {EventInquiry, 0}, Tag::Search, true);
}

// Generation 4: [0x60][1][1] confirms; each device as a 0x61 event (status, address, class of device,
// clock offset, page scan repetition mode, page scan mode, RSSI, name with its terminating zero), then
// [0x61][1][1]. A limited inquiry finds only devices in limited discoverable mode; the maximum number of
// responses (0: no limit) ends the search early.
void ModuleSimulator::startInquiry4(const SimBytes& p, SimTime now)
{
    if (p.size() != 12) {
        answerStatus(EventInquiry, SimStatus::InvalidParameter);
        return;
    }
    const std::uint32_t accessCode = u32At(p, 0);
    const std::uint8_t maxResponses = p[4], length = p[5], inquiryMode = p[10], nameRequest = p[11];
    if (accessCode < LimitedInquiryAccessCode || accessCode > LastInquiryAccessCode || length < 1 ||
        length > 48 || inquiryMode > 1 || nameRequest > 1) {
        answerStatus(EventInquiry, SimStatus::InvalidParameter);
        return;
    }
    dropScheduled(Tag::Search);
    // Stays set until the last event is taken by TakeOutput or cancelInquiry ends the search.
    searchRunning_ = true;
    answer(EventInquiry, {});
    const bool limited = accessCode == LimitedInquiryAccessCode;
    const auto window = inquiryUnit_ * length;
    std::size_t reported = 0;
    bool full = false;
    for (const RemoteDevice& d : remoteDevices_) {
        // A device passed over does not raise `reported`, so it takes no time slot and the others
        // still come one interval apart.
        if (limited && !(d.classOfDevice & LimitedDiscoverableBit)) {
            continue;
        }
        const auto at = reportInterval_ * static_cast<int>(reported + 1);
        if (at > window) {
            break;
        }
        const bool withName = nameRequest == 1 && !d.name.empty();
        // The other fields take 18 bytes (1 + 6 + 4 + 2 + 1 + 1 + 2 + 1), so 237 characters bring
        // the length byte to its limit of 255. Without a name only the terminating zero is sent.
        const std::size_t nameLength = withName ? std::min<std::size_t>(d.name.size(), 237) : 0;
        SimBytes e{EventInquiryResult4, static_cast<std::uint8_t>(18 + nameLength), SimStatus::Ok};
        e.insert(e.end(), d.address.begin(), d.address.end());
        putU32(e, d.classOfDevice);
        putU16(e, d.clockOffset);
        e.push_back(d.pageScanRepetitionMode);
        e.push_back(d.pageScanMode);
        // In standard mode 0x7FFF stands in the RSSI field in place of a reading.
        putU16(e, inquiryMode == 1 ? static_cast<std::uint16_t>(d.rssi) : std::uint16_t{0x7FFF});
        e.insert(e.end(), d.name.begin(), d.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
        e.push_back(0);
        event(now + at, std::move(e), Tag::Search);
        ++reported;
        if (maxResponses != 0 && reported == maxResponses) {
            full = true;
            break;
        }
    }
    auto end = std::min<std::chrono::milliseconds>(window, reportInterval_ * static_cast<int>(reported + 1));
    // The search ends with its last permitted device: a limit of 2 at 1000 ms intervals ends at
    // 2000 instead of 3000. Both events are then due together, and the order of queuing keeps the
    // end behind the device.
    if (full) {
        end = reportInterval_ * static_cast<int>(reported);
    }
    event(now + end, {EventInquiryResult4, 1, SimStatus::Ok}, Tag::Search, true);
}

// Generation 3 answers and then ends a running search with [0x60][0], or a pending pairing with the
// "cancelled" outcome. Generation 4 echoes [0x80][1][1] into the event stream and ends the search with
// [0x61][1][1].
void ModuleSimulator::cancelInquiry(SimTime now)
{
    // Answered even when nothing is running; in that case no event follows.
    answer(OpCancelInquiry, {});
    if (searchRunning_) {
        dropScheduled(Tag::Search);
        // Cleared at once, so the end event below is queued without the last mark and has nothing
        // left to do in finished().
        searchRunning_ = false;
        if (Generation() == 3) {
            event(now, {EventInquiry, 0}, Tag::Search, false);
        } else {
            event(now, {EventInquiryResult4, 1, SimStatus::Ok}, Tag::Search, false);
        }
    }
    // A pending pairing can be cancelled in generation 3 only. The outcome sent is not Ok, so the
    // paired device stays as it was.
    if (pairingPending_ && Generation() == 3) {
        dropScheduled(Tag::Pairing);
        pairingPending_ = false;
        event(now, {EventPairing, 1, SimStatus::PairingCancelled}, Tag::Pairing, false);
    }
}

// ---- pairing (generation 3) ----------------------------------------------------------------------------

// 0x63 accepts a pairing from the remote device that pairs with us; 0x64 pairs with the given address.
// Both answer at once; the outcome follows as [0x65][1][status] after the pairing delay.
void ModuleSimulator::startPairing(std::uint8_t opcode, const SimBytes& p, SimTime now)
{
    const std::size_t addressLength = opcode == 0x64 ? 6 : 0;
    const std::size_t n = p.size();
    // The passkey takes 1 to 16 bytes: a payload of 1 to 16 for 0x63, and of 7 to 22 for 0x64 with
    // its address in front.
    if (n < addressLength + 1 || n > addressLength + 16) {
        answerStatus(opcode, SimStatus::InvalidParameter);
        return;
    }
    // A new pairing replaces a pending one, so the old outcome cannot arrive and store the new
    // address.
    dropScheduled(Tag::Pairing);
    pairingPending_ = true;
    if (opcode == 0x64) {
        // Only noted here; finished() makes it the paired device if the outcome is Ok.
        std::copy_n(p.begin(), 6, pairingWith_.begin());
    } else {
        pairingWith_ = pairingRemote_;
    }
    answer(opcode, {});
    // The outcome is fixed now, when the event is built; a later change of pairingOutcome_ affects
    // the next pairing.
    event(now + pairingDelay_, {EventPairing, 1, pairingOutcome_}, Tag::Pairing, true);
}

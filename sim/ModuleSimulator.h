#pragma once
// ModuleSimulator: a whole Kestrava module of either protocol generation, bytes in and bytes out.
//
// It answers every command of both generations in the module's frame formats, keeps the module's
// settings (a set changes what the next get returns), makes the range checks a module makes, reports
// device searches and pairing outcomes as timed events, and injects faults per opcode. It does no I/O and
// runs no thread: the caller feeds request bytes with Receive() and collects what the module sends with
// TakeOutput(), both stamped with an explicit time, so that every run is deterministic. PtyServer serves
// one simulator on a pseudo-terminal; tests may also drive it directly.
//
// Frames: a request is [opcode][L][L payload bytes]; an answer is [opcode][L][status][L - 1 data bytes];
// an event is [event opcode][L][L bytes]. Multi-byte numbers are big-endian.

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SimStatus {
// Status bytes of answers and events.
inline constexpr std::uint8_t Ok = 1;
inline constexpr std::uint8_t PairingTimeout = 224;
inline constexpr std::uint8_t PairingFailed = 225;
inline constexpr std::uint8_t PairingCancelled = 226;
inline constexpr std::uint8_t PairingError = 227;
inline constexpr std::uint8_t InvalidParameter = 253; // "Command invalid parameter"
inline constexpr std::uint8_t Failed = 254;           // "Command failed"; also: no paired device
inline constexpr std::uint8_t CommandError = 255;     // unknown command
} // namespace SimStatus

using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;
using SimBytes = std::vector<std::uint8_t>;
using SimAddress = std::array<std::uint8_t, 6>; // in the order the module sends it

// A remote Bluetooth device that a search finds.
struct RemoteDevice
{
    SimAddress address{};
    std::string name;                // empty: the device reports no name
    std::uint32_t classOfDevice = 0; // 24-bit class of device; bit 13: limited discoverable
    std::uint16_t clockOffset = 0;   // generation 4 only
    std::uint8_t pageScanRepetitionMode = 1;
    std::uint8_t pageScanMode = 0;
    std::int16_t rssi = -60; // dBm; reported only by a generation-4 search in RSSI mode
};

// One state of the generation-4 power table (11 bytes on the wire).
struct PowerState
{
    std::uint8_t mode = 0; // 0 active, 1 sniff, 255 passive
    std::uint16_t minInterval = 0;
    std::uint16_t maxInterval = 0;
    std::uint16_t attempt = 0;
    std::uint16_t timeout = 0;
    std::uint16_t duration = 0;
};

// A fault injected for one opcode. The request is still recorded.
struct SimFault
{
    enum class Kind : std::uint8_t
    {
        NoAnswer,  // the command is ignored: no answer, no effect
        Status,    // the command is not executed; the answer is [op][1][value]
        Opcode,    // the command is executed; the answer carries opcode `value`
        Short,     // the command is executed; only the first `count` bytes of its answer are sent
        CloseLine, // the command is ignored and the line is hung up (PtyServer closes the pty)
    };
    Kind kind = Kind::NoAnswer;
    std::uint8_t value = 0; // Status: the status byte; Opcode: the opcode sent instead
    std::size_t count = 0;  // Short: how many bytes of the answer are sent
    int times = 0;          // how many requests the fault hits before it clears itself; 0: every one

    static SimFault noAnswer(int times = 0) { return {Kind::NoAnswer, 0, 0, times}; }
    static SimFault status(std::uint8_t s, int times = 0) { return {Kind::Status, s, 0, times}; }
    static SimFault opcode(std::uint8_t op, int times = 0) { return {Kind::Opcode, op, 0, times}; }
    static SimFault shortAnswer(std::size_t n, int times = 0) { return {Kind::Short, 0, n, times}; }
    static SimFault closeLine() { return {Kind::CloseLine, 0, 0, 0}; }
};

// One frame on the line as the module saw it: a complete request it received, or one answer, event or
// raw output it sent (a shortened answer as it went out).
struct SimFrame
{
    enum class Direction : std::uint8_t
    {
        ToModule,
        FromModule,
    };
    Direction direction = Direction::ToModule;
    SimBytes bytes;

    friend bool operator==(const SimFrame&, const SimFrame&) = default;
};

// Everything a module starts with. The built-in profiles and the JSON profile files (sim/README.md) give
// these fields; a field a file leaves out keeps the default below.
struct ModuleProfile
{
    std::string name;        // "qz345-3.02"
    std::string description; // one line for --list-profiles

    // Identity (command 0x40, 12 bytes: product ID as 4 BCD digits, hardware version, software version).
    int productId = 9; // 1 QZ100, 2 QZ310, ... 9 QZ345
    std::array<std::uint8_t, 6> hardwareVersion{0x12, 0x34, 0x05, 0x01, 0x00, 0x02};
    std::uint32_t softwareVersion = 0x03020000; // major byte first: 3.02
    std::string articleNumber = "QZ345-101-A";
    SimAddress localAddress{0x00, 0x07, 0x80, 0x1A, 0x2B, 0x3C};

    // Names and notifications (texts as the module stores them; the program writes names with a
    // terminating zero).
    std::string deviceName = "Kestrava QZ345";
    std::string serviceName = "Serial Port";
    std::uint8_t connectNotificationMode = 0; // 0 off, 1 text, 2 address, 3 text and address
    std::string connectNotification = "CONNECT";
    std::uint8_t disconnectNotificationMode = 0;
    std::string disconnectNotification = "NO CARRIER";
    std::uint8_t hcmMode = 0;

    // Serial and connection settings.
    std::uint8_t deviceMode = 2; // 1 connecting (master), 2 endpoint (slave)
    std::uint8_t baudIndex = 5;  // 1 = 2400 ... 5 = 38400 ... 11 = 1382400
    std::uint8_t flowControl = 1;
    std::uint8_t parity = 0;
    std::uint8_t dataBits = 8;
    std::uint8_t stopBits = 1;
    std::uint8_t maxBaudIndex = 11; // the fastest rate the model's UART supports
    bool userBaudEnabled = false;
    std::uint16_t userBaudValue = 0;
    SimAddress connectAddress{};
    SimAddress acceptAddress{};
    bool remoteServerChannelEnabled = false;
    std::uint8_t remoteServerChannel = 1;

    // Radio and link settings.
    std::uint8_t performanceMode = 1;  // 1 throughput, 2 latency
    std::uint16_t linkTimeout = 32000; // slots; 0 = disabled
    std::uint16_t inquiryScanInterval = 2048, inquiryScanWindow = 18;
    std::uint16_t pageScanInterval = 2048, pageScanWindow = 18;
    std::uint16_t sniffMaxInterval = 0, sniffMinInterval = 0, sniffAttempt = 0, sniffTimeout = 0;
    std::uint16_t parkMaxInterval = 0, parkMinInterval = 0;
    std::uint32_t classOfDevice = 0x001F00;
    std::int16_t defaultTxPower = 4, maxTxPower = 17;     // dBm
    std::int16_t txPowerFloor = -27, txPowerCeiling = 17; // what the radio can apply
    std::uint8_t serialEmulation = 0;
    std::uint8_t qosMode = 0;
    std::uint32_t qosLatency = 0;

    // Codec gains (both generations, modules with audio or synchronous connections).
    std::uint16_t maxOutputGain = 7, outputGain = 4, maxInputGain = 7, inputGain = 4;

    // Generation 3: security flags, passkey, audio (SCO).
    bool encryption = false, authentication = false, passkeyRequired = false;
    std::string passkey = "0000"; // also the generation-4 passkey
    bool scoEnabled = false;
    std::uint16_t scoPacketType = 0x80;

    // Generation 4: security and encryption modes, power table, synchronous connection.
    std::uint8_t securityMode = 1, encryptionMode = 0;
    std::vector<PowerState> powerTable;
    std::array<std::uint8_t, 16> syncConnection{}; // the 16 bytes of 0xF0 as the module keeps them

    // The paired device (0x62 in generation 3, 0x66 in generation 4); none: status 254.
    std::optional<SimAddress> pairedDevice;

    // Device search.
    std::vector<RemoteDevice> remoteDevices;
    int reportIntervalMs = 150; // between two reported devices, and before the first
    int inquiryUnitMs = 100;    // what one unit of the inquiry length lasts (1.28 s on air)

    // Pairing (generation 3): the outcome status of the 0x65 event, its delay, and the device that pairs
    // with us when the module accepts a pairing (0x63).
    std::uint8_t pairingOutcome = SimStatus::Ok;
    int pairingDelayMs = 400;
    SimAddress pairingRemote{};

    // Faults from the start (opcode -> fault).
    std::map<std::uint8_t, SimFault> faults;
};

// The names of the built-in profiles, in a stable order.
std::vector<std::string> BuiltInProfileNames();
// A built-in profile by name, or nothing.
std::optional<ModuleProfile> BuiltInProfile(std::string_view name);
// A profile from JSON text (format in sim/README.md); on failure nothing, and *error says why.
std::optional<ModuleProfile> ProfileFromJson(const QByteArray& json, QString* error = nullptr);
// A profile from a JSON file.
std::optional<ModuleProfile> LoadProfileFile(const QString& path, QString* error = nullptr);
// A built-in name, or else the path of a JSON file.
std::optional<ModuleProfile> FindProfile(const QString& nameOrPath, QString* error = nullptr);
// The JSON form of a profile, every field written (ProfileFromJson reads it back to an equal profile).
QByteArray ProfileToJson(const ModuleProfile& profile);

// 4 when the software version is 4.0 or later, else 3.
int ProtocolGenerationOf(std::uint32_t softwareVersion);

// `address` with `offset` added to its last three bytes, taken as one 24-bit number: a carry moves up
// within those three bytes and past the top they wrap to zero, so the first three bytes, which name the
// maker, never change. The addresses of the modules one kestrava-sim run serves.
SimAddress AddressPlus(const SimAddress& address, std::uint32_t offset);

class ModuleSimulator
{
public:
    explicit ModuleSimulator(const ModuleProfile& profile = *BuiltInProfile("qz345-3.02"));

    // Request bytes as they arrive on the line; every complete request is answered at `now`.
    void Receive(const std::uint8_t* bytes, std::size_t count, SimTime now);
    // The bytes the module has sent by `now` (answers and events due), removed from its queue.
    SimBytes TakeOutput(SimTime now);
    // When the next queued byte is due (search results, pairing outcome), or nothing when idle.
    std::optional<SimTime> NextOutputTime() const;
    // True once a request with a CloseLine fault arrived; the server then hangs up. Reading clears it.
    bool TakeLineCloseRequest();

    // Every complete request frame received, in order.
    const std::vector<SimBytes>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // Recording is on from the start; a long-running server may turn it off.
    void SetRecordRequests(bool on) { recordRequests_ = on; }
    // Both directions in the order they passed: every request when it is received, every answer and event
    // when it leaves (TakeOutput). Off from the start; tests turn it on to compare whole conversations.
    const std::vector<SimFrame>& Transcript() const { return transcript_; }
    void SetRecordTranscript(bool on) { recordTranscript_ = on; }

    // Identity. The generation follows the software version at once.
    int Generation() const;
    std::array<std::uint8_t, 12> ProductInfo() const;
    void SetProductInfo(const std::array<std::uint8_t, 12>& info);
    void SetProductInfo(int productId, std::uint32_t softwareVersion);
    std::uint32_t SoftwareVersion() const;

    // A setting's data bytes by its get opcode (what the get answers after the status byte), in the
    // meaning of the current generation (0x62 to 0x69 and 0xF0 differ). Setting them bypasses the
    // module's checks, so tests can give any content. An empty setting of a paired-device opcode means
    // "not paired". Opcodes without a setting give an empty result.
    SimBytes Setting(std::uint8_t getOpcode) const;
    void SetSetting(std::uint8_t getOpcode, SimBytes data);
    // Does this module know the command (model, software version and generation decide)?
    bool Supports(std::uint8_t opcode) const;

    std::optional<SimAddress> PairedDevice() const;
    void SetPairedDevice(std::optional<SimAddress> address);

    // Search and pairing behaviour.
    const std::vector<RemoteDevice>& RemoteDevices() const { return remoteDevices_; }
    void SetRemoteDevices(std::vector<RemoteDevice> devices) { remoteDevices_ = std::move(devices); }
    void SetReportInterval(std::chrono::milliseconds interval) { reportInterval_ = interval; }
    void SetInquiryUnit(std::chrono::milliseconds unit) { inquiryUnit_ = unit; }
    void SetPairingOutcome(std::uint8_t status) { pairingOutcome_ = status; }
    void SetPairingDelay(std::chrono::milliseconds delay) { pairingDelay_ = delay; }
    void SetPairingRemote(const SimAddress& address) { pairingRemote_ = address; }
    bool SearchRunning() const { return searchRunning_; }
    bool PairingPending() const { return pairingPending_; }

    // Faults per opcode.
    void SetFault(std::uint8_t opcode, const SimFault& fault) { faults_[opcode] = fault; }
    void ClearFault(std::uint8_t opcode) { faults_.erase(opcode); }
    void ClearFaults() { faults_.clear(); }

    // Queue raw bytes to be sent at `due` (for tests of the event readers: split, odd or foreign output).
    void SendRaw(SimBytes bytes, SimTime due);
    // Drop everything queued and any partly received request.
    void ResetLine();

    const ModuleProfile& Profile() const { return profile_; }

private:
    enum class Tag : std::uint8_t
    {
        Answer,
        Search,
        Pairing,
        Raw
    };
    struct Scheduled
    {
        SimTime due;
        SimBytes bytes;
        Tag tag = Tag::Answer;
        bool last = false; // ends the search, or carries the pairing outcome
    };

    void handleRequest(const SimBytes& request, SimTime now);
    void execute(std::uint8_t opcode, const SimBytes& payload, SimTime now);
    void transformAnswer(const SimFault& fault);
    void answer(std::uint8_t opcode, const SimBytes& data);
    void answerStatus(std::uint8_t opcode, std::uint8_t status);
    void storeIfValid(std::uint8_t opcode, int key, const SimBytes& payload, bool valid);
    void event(SimTime due, SimBytes bytes, Tag tag, bool last = false);
    void schedule(Scheduled item);
    void dropScheduled(Tag tag);
    void finished(const Scheduled& item);

    int registerKey(std::uint8_t getOpcode) const;
    void loadRegisters(const ModuleProfile& profile);
    std::uint16_t registerU16(int key, std::size_t offset) const;

    bool executeGet(std::uint8_t opcode, const SimBytes& payload);
    bool executeSet(std::uint8_t opcode, const SimBytes& payload);
    bool executeGenerationCommand(std::uint8_t opcode, const SimBytes& payload, SimTime now);
    void setTxPower(std::uint8_t opcode, const SimBytes& payload);
    void setGain(std::uint8_t opcode, const SimBytes& payload);
    void startInquiry3(const SimBytes& payload, SimTime now);
    void startInquiry4(const SimBytes& payload, SimTime now);
    void cancelInquiry(SimTime now);
    void startPairing(std::uint8_t opcode, const SimBytes& payload, SimTime now);

    ModuleProfile profile_;
    std::map<int, SimBytes> registers_; // data bytes by get opcode (generation-specific ones keyed apart)
    std::vector<RemoteDevice> remoteDevices_;
    std::chrono::milliseconds reportInterval_{150};
    std::chrono::milliseconds inquiryUnit_{100};
    std::uint8_t pairingOutcome_ = SimStatus::Ok;
    std::chrono::milliseconds pairingDelay_{400};
    SimAddress pairingRemote_{};
    std::map<std::uint8_t, SimFault> faults_;

    SimBytes pending_;               // a partly received request
    std::vector<SimBytes> requests_; // every complete request
    std::deque<Scheduled> queue_;    // what the module will send, ordered by due time
    std::optional<SimBytes> answer_; // the answer of the request being executed
    std::vector<Scheduled> events_;  // events that request scheduled, queued after its answer
    bool searchRunning_ = false;
    bool pairingPending_ = false;
    SimAddress pairingWith_{};
    bool lineCloseRequested_ = false;
    bool recordRequests_ = true;
    std::vector<SimFrame> transcript_; // both directions, when recordTranscript_
    bool recordTranscript_ = false;
};

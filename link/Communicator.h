#pragma once
// Communicator: the one object that speaks the module's command protocol.
//
// Every device command is one operation: it checks its arguments, sends a request frame through
// mSerial, waits (bounded, never spinning) for the answer, checks it and decodes the data into typed
// outputs. Outputs are written only when the operation returns CommResult::Ok. The Communicator also
// assembles the unsolicited events a module sends during a device search or a pairing and keeps the
// devices found.
//
// Frames: request [opcode][L][L payload bytes]; response [opcode][L][status][L-1 data bytes];
// event [opcode][L][L bytes]. Multi-byte numbers are big-endian. Status 1 means success.

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

class mSerial;

Q_DECLARE_LOGGING_CATEGORY(lcLink)

// Result of every command operation. The numbers are the codes the program has always used.
enum class CommResult : int
{
    Ok = 0,
    Echoed = 1, // a command that only waits for its echo (the link check, a cancel) got it
    Timeout = -1,
    BadResponse = -2,
    StatusError = -3,
    BadParameter = -4,
    Stopped = -5, // not sent: a stop was asked for before it (SetStopBeforeCommand)
};

// A Bluetooth address, six bytes in the order the module sends them. All zero means "none".
using BtAddress = std::array<std::uint8_t, 6>;

// A text read from the module: at most N bytes, not zero-terminated; the first `length` are valid.
template <std::size_t N>
struct ModuleText
{
    static constexpr int Capacity = static_cast<int>(N);
    std::array<char, N> bytes{};
    int length = 0;

    QByteArray toByteArray() const { return QByteArray(bytes.data(), length); }
};

// Capacity of the power-table buffer: every data byte an answer can carry (a length byte of up to 255,
// less the status byte), so a module's table is taken whole however many states it holds.
inline constexpr int PowerTableCapacity = 254;

struct PowerTableData
{
    std::array<std::uint8_t, PowerTableCapacity> bytes{};
    int length = 0;
};

// The module's own serial line settings (GetSerialSettings / SetSerialSettings), as the module codes them.
struct ModuleSerialSettings
{
    std::uint8_t baudIndex = 0;   // 1..11
    std::uint8_t flowControl = 0; // 0, 1
    std::uint8_t parity = 0;      // 0..2
    std::uint8_t dataBits = 8;    // 5..8
    std::uint8_t stopBits = 1;    // 1, 2
};

struct SniffModeSettings
{
    std::uint16_t maxInterval = 0;
    std::uint16_t minInterval = 0;
    std::uint16_t attempt = 0;
    std::uint16_t timeout = 0;
};

// Synchronous connection settings of generation 4: 16 bytes on the wire in this order.
struct SyncConnectionSettings
{
    std::uint8_t enabled = 0;
    std::uint32_t transmitBandwidth = 0;
    std::uint32_t receiveBandwidth = 0;
    std::uint16_t maxLatency = 0;
    std::uint16_t voiceSetting = 0;
    std::uint8_t retransmissionEffort = 0;
    std::uint16_t packetType = 0;
};

// One device found by a generation-3 search.
struct InquiryEntry3
{
    BtAddress address{};
    std::array<char, 32> name{}; // zero-filled; a 32-byte name has no terminating zero
};

// The RSSI a generation-4 search record holds (as a signed value) where the module gave none.
inline constexpr std::int16_t kRssiNotAvailable = 0x7FFF;

// One device found by a generation-4 search (one record per distinct address).
struct InquiryRecord4
{
    BtAddress address{};
    std::uint32_t classOfDevice = 0;
    std::uint16_t clockOffset = 0;
    std::uint8_t pageScanRepetitionMode = 0;
    std::uint8_t pageScanMode = 0;
    std::uint16_t rssi = 0;      // the value shown in the search dialog's RSSI column
    std::array<char, 32> name{}; // zero-filled; a 32-byte name has no terminating zero

    QByteArray Name() const;
};

// Search states (both generations).
inline constexpr int SEARCH_REQUESTED = 0; // generation 4: start sent, not yet confirmed
inline constexpr int SEARCH_RUNNING = 1;
inline constexpr int SEARCH_FOUND = 2;       // at least one device reported
inline constexpr int SEARCH_ENDED_EMPTY = 3; // ended (or failed) with no device held
inline constexpr int SEARCH_ENDED_FOUND = 4; // ended with devices held

// Pairing states.
inline constexpr int PAIRING_WAITING = 0;
inline constexpr int PAIRING_PAIRED = 1;
inline constexpr int PAIRING_TIMED_OUT = 2;
inline constexpr int PAIRING_FAILED = 3;
inline constexpr int PAIRING_CANCELLED = 4;
inline constexpr int PAIRING_ERROR = 5;

// Which way a frame went: sent to the module, received complete, or all that arrived of an answer that
// timed out.
enum class FrameDirection : std::uint8_t
{
    Sent,
    Received,
    Incomplete
};

class Communicator
{
public:
    // Room the callers give the event readers, and what the Communicator holds.
    static constexpr int InquiryBuffer3 = 100;
    static constexpr int PairingBuffer = 3;
    static constexpr int InquiryBuffer4 = 1000;
    static constexpr int MaxEntries3 = 5;
    static constexpr int MaxRecords4 = 100;
    static constexpr int CarryCapacity4 = 10000;
    static constexpr int MaxFrame = 2 + 255; // opcode, length and up to 255 more bytes

    Communicator();
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    void SetSerial(mSerial* serial) { serial_ = serial; }
    mSerial* Serial() const { return serial_; }
    // How long a command waits for its answer (4 s unless set).
    void SetAnswerTimeout(std::chrono::milliseconds timeout) { answerTimeout_ = timeout; }
    std::chrono::milliseconds AnswerTimeout() const { return answerTimeout_; }
    // How long ReadEvents3 gathers events (20 ms unless set).
    void SetEventWindow(std::chrono::milliseconds window) { eventWindow_ = window; }
    std::chrono::milliseconds EventWindow() const { return eventWindow_; }

    // Sees every frame sent and received (a traffic log); none unless set, and then nothing is called.
    using FrameObserver = std::function<void(FrameDirection, std::span<const std::uint8_t>)>;
    void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
    bool HasFrameObserver() const { return static_cast<bool>(frameObserver_); }
    // The protocol generation of the module on the line (3 or 4), told once its software version is read;
    // 0 until then. The traffic log masks the frames by it.
    void SetProtocolGeneration(int generation) { protocolGeneration_ = generation; }
    int ProtocolGeneration() const { return protocolGeneration_; }

    // Asked before every command is sent: true holds the command back (it sends nothing and returns
    // CommResult::Stopped), so that a stop asked for during a command ends the exchange after that command.
    // Unset: never asked. Setting it forgets whether a command was held back.
    void SetStopBeforeCommand(std::function<bool()> stop)
    {
        stopBeforeCommand_ = std::move(stop);
        heldBack_ = false;
    }
    bool HeldBackCommand() const { return heldBack_; }
    // How many commands were sent since the Communicator was made.
    std::uint64_t CommandsSent() const { return commandsSent_; }
    // How many of them the module answered with a status that refuses the command (it did not take it).
    std::uint64_t CommandsRefused() const { return commandsRefused_; }

    // ---- Transport ----
    void SendFrame(const std::uint8_t* bytes, int count);
    // Link check 0x01: CommResult::Echoed when the answer echoes 0x01 (whatever its status), else a result
    // code.
    CommResult Ping();
    // Collects one response of at most `expectedLength` bytes into `buffer`: complete at the expected
    // length or when the answer's own length byte says so. 1 when complete, -1 on time-out.
    int ReadResponse(std::uint8_t* buffer, int expectedLength);

    int StatusCode() const { return statusCode_; }
    QString StatusText() const { return QString::fromLatin1(statusText_); }
    // Stores the text of a device status in StatusText; a status the table does not know gives
    // "unknown status N".
    void DescribeStatus(int status);
    // The text shown after "The reason was: " for a result code.
    QString ResultText(CommResult result) const;

    // ---- Events ----
    // Gathers complete generation-3 events for up to the event window into `buffer`. Returns the
    // number delivered, or -1 when the window ended with none.
    int ReadEvents3(std::span<std::uint8_t> buffer);
    // Takes the complete generation-4 events that have arrived (no waiting). Returns how many.
    int ReadEvents4(std::span<std::uint8_t> buffer);
    int PollInquiry3();
    int PollInquiry4();
    int PollPairingResult();
    // Removes the last held generation-3 entry. Returns the entries still held, -1 when there was none.
    int TakeInquiryResult3(BtAddress& address, std::array<char, 32>& name);
    // Copies records [first, count) to the same positions of `records` (as far as it reaches).
    // Returns the record count.
    int CopyInquiryResults4(std::span<InquiryRecord4> records, int first) const;

    // True when the line to the module has failed (see mSerial::LineFailed); a search then ends at once.
    bool LineFailed() const;
    int SearchState() const { return searchState_; }
    int PairingState() const { return pairingState_; }
    int HeldInquiryResults3() const { return entryCount3_; }
    int InquiryRecordCount4() const { return recordCount4_; }

    // ---- Identity and closing ----
    [[nodiscard]] CommResult GetProductInfo(std::array<std::uint8_t, 12>& info);
    [[nodiscard]] CommResult GetArticleNumber(ModuleText<20>& number);
    [[nodiscard]] CommResult GetLocalAddress(BtAddress& address);
    // The end of the session (0x50). Not sent on a line that has failed or is closed; after a command that
    // got no answer it waits at most half a second for its own.
    CommResult EndSession();

    // ---- Names and notifications ----
    [[nodiscard]] CommResult GetDeviceName(ModuleText<32>& name);
    [[nodiscard]] CommResult SetDeviceName(QByteArrayView name);
    [[nodiscard]] CommResult GetServiceName(ModuleText<18>& name);
    [[nodiscard]] CommResult SetServiceName(QByteArrayView name);
    [[nodiscard]] CommResult GetConnectNotification(std::uint8_t& mode, ModuleText<20>& text);
    [[nodiscard]] CommResult SetConnectNotification(std::uint8_t mode, QByteArrayView text);
    [[nodiscard]] CommResult GetDisconnectNotification(std::uint8_t& mode, ModuleText<20>& text);
    [[nodiscard]] CommResult SetDisconnectNotification(std::uint8_t mode, QByteArrayView text);

    // ---- Connection and serial settings ----
    [[nodiscard]] CommResult GetHcmMode(std::uint8_t& mode);
    [[nodiscard]] CommResult SetHcmMode(std::uint8_t mode);
    [[nodiscard]] CommResult GetDeviceMode(std::uint8_t& mode);
    [[nodiscard]] CommResult SetDeviceMode(std::uint8_t mode);
    [[nodiscard]] CommResult GetSerialSettings(ModuleSerialSettings& settings);
    [[nodiscard]] CommResult SetSerialSettings(const ModuleSerialSettings& settings);
    [[nodiscard]] CommResult GetConnectAddress(BtAddress& address);
    [[nodiscard]] CommResult SetConnectAddress(const BtAddress& address);
    [[nodiscard]] CommResult GetAcceptAddress(BtAddress& address);
    [[nodiscard]] CommResult SetAcceptAddress(const BtAddress& address);
    [[nodiscard]] CommResult GetRemoteServerChannel(std::uint8_t& enabled, std::uint8_t& channel);
    [[nodiscard]] CommResult SetRemoteServerChannel(std::uint8_t enabled, std::uint8_t channel);
    [[nodiscard]] CommResult GetUserBaudrate(std::uint8_t& enabled, std::uint16_t& value);
    [[nodiscard]] CommResult SetUserBaudrate(std::uint8_t enabled, std::uint16_t value);

    // ---- Radio and link settings ----
    [[nodiscard]] CommResult GetPerformanceMode(std::uint8_t& mode);
    [[nodiscard]] CommResult SetPerformanceMode(std::uint8_t mode);
    [[nodiscard]] CommResult GetLinkTimeout(std::uint16_t& timeout);
    [[nodiscard]] CommResult SetLinkTimeout(std::uint16_t timeout);
    [[nodiscard]] CommResult GetInquiryScan(std::uint16_t& interval, std::uint16_t& window);
    [[nodiscard]] CommResult SetInquiryScan(std::uint16_t interval, std::uint16_t window);
    [[nodiscard]] CommResult GetPageScan(std::uint16_t& interval, std::uint16_t& window);
    [[nodiscard]] CommResult SetPageScan(std::uint16_t interval, std::uint16_t window);
    [[nodiscard]] CommResult GetSniffMode(SniffModeSettings& sniff);
    [[nodiscard]] CommResult SetSniffMode(const SniffModeSettings& sniff);
    [[nodiscard]] CommResult GetParkMode(std::uint16_t& beaconMax, std::uint16_t& beaconMin);
    [[nodiscard]] CommResult SetParkMode(std::uint16_t beaconMax, std::uint16_t beaconMin);
    [[nodiscard]] CommResult GetClassOfDevice(std::uint32_t& classOfDevice);
    [[nodiscard]] CommResult SetClassOfDevice(std::uint32_t classOfDevice);
    [[nodiscard]] CommResult GetDefaultTxPower(std::int16_t& power);
    // Sends `power`; on success `power` becomes the value the module applied.
    [[nodiscard]] CommResult SetDefaultTxPower(std::int16_t& power);
    [[nodiscard]] CommResult GetMaxTxPower(std::int16_t& power);
    [[nodiscard]] CommResult SetMaxTxPower(std::int16_t& power);
    [[nodiscard]] CommResult GetSerialEmulation(std::uint8_t& emulation);
    [[nodiscard]] CommResult SetSerialEmulation(std::uint8_t emulation);
    [[nodiscard]] CommResult GetQualityOfService(std::uint8_t& mode, std::uint32_t& latency);
    [[nodiscard]] CommResult SetQualityOfService(std::uint8_t mode, std::uint32_t latency);

    // ---- Codec gains ----
    [[nodiscard]] CommResult GetMaxOutputGain(std::uint16_t& gain);
    [[nodiscard]] CommResult GetOutputGain(std::uint16_t& gain);
    [[nodiscard]] CommResult SetOutputGain(std::uint16_t gain);
    [[nodiscard]] CommResult GetMaxInputGain(std::uint16_t& gain);
    [[nodiscard]] CommResult GetInputGain(std::uint16_t& gain);
    [[nodiscard]] CommResult SetInputGain(std::uint16_t gain);

    // ---- Generation 3 ----
    CommResult StartInquiry3(std::uint8_t inquiryLength, std::uint32_t classOfDeviceFilter, bool flag);
    // Reads on until the module's echo of the cancel (or the answer time-out): search and pairing events
    // that arrive first are kept for the event readers, in order.
    CommResult CancelInquiry3();
    [[nodiscard]] CommResult GetPairedDevice3(BtAddress& address);
    [[nodiscard]] CommResult AcceptPairing(QByteArrayView passkey);
    [[nodiscard]] CommResult InitiatePairing(const BtAddress& address, QByteArrayView passkey);
    [[nodiscard]] CommResult GetSecurity(std::uint8_t& encryption, std::uint8_t& authentication,
                                         std::uint8_t& passkeyRequired);
    [[nodiscard]] CommResult SetSecurity(std::uint8_t encryption, std::uint8_t authentication,
                                         std::uint8_t passkeyRequired);
    [[nodiscard]] CommResult GetPasskey3(ModuleText<16>& passkey);
    [[nodiscard]] CommResult SetPasskey3(QByteArrayView passkey);
    [[nodiscard]] CommResult GetScoSettings(std::uint8_t& enabled, std::uint16_t& packetType);
    [[nodiscard]] CommResult SetScoSettings(std::uint8_t enabled, std::uint16_t packetType);

    // ---- Generation 4 ----
    CommResult StartInquiry4(std::uint32_t accessCode, std::uint8_t maxResponses, std::uint8_t inquiryLength,
                             std::uint32_t classOfDeviceFilter, std::uint8_t inquiryMode,
                             std::uint8_t nameRequest);
    CommResult CancelInquiry4();
    [[nodiscard]] CommResult GetSecurityMode(std::uint8_t& securityMode, std::uint8_t& encryptionMode);
    [[nodiscard]] CommResult SetSecurityMode(std::uint8_t securityMode, std::uint8_t encryptionMode);
    [[nodiscard]] CommResult GetPasskey4(ModuleText<16>& passkey);
    [[nodiscard]] CommResult SetPasskey4(QByteArrayView passkey);
    [[nodiscard]] CommResult GetPairedDevice4(BtAddress& address);
    [[nodiscard]] CommResult GetPowerTable(PowerTableData& table);
    [[nodiscard]] CommResult SetPowerTable(std::span<const std::uint8_t> table);
    [[nodiscard]] CommResult GetSyncConnection(SyncConnectionSettings& settings);
    [[nodiscard]] CommResult SetSyncConnection(const SyncConnectionSettings& settings);

private:
    // A complete answer with the right opcode: its status and a view of its data in frame_.
    struct Answer
    {
        std::uint8_t status = 0;
        const std::uint8_t* data = nullptr;
        int length = 0;
    };

    // Sends [opcode][payload] and collects an answer that echoes the opcode and carries a status.
    CommResult Exchange(std::uint8_t opcode, std::span<const std::uint8_t> payload, int expectedLength,
                        Answer& answer);
    // The command pattern: Exchange, then a status other than 1 is a status error.
    CommResult Transact(std::uint8_t opcode, std::span<const std::uint8_t> payload, int expectedLength,
                        Answer* answer = nullptr);
    // A get command whose answer carries at least out.size() data bytes, copied into `out`.
    CommResult GetBytes(std::uint8_t opcode, int expectedLength, std::span<std::uint8_t> out);
    CommResult GetU8(std::uint8_t opcode, int expectedLength, std::uint8_t& value);
    CommResult GetU16(std::uint8_t opcode, int expectedLength, std::uint16_t& value);
    CommResult GetU16Pair(std::uint8_t opcode, int expectedLength, std::uint16_t& first,
                          std::uint16_t& second);
    CommResult SetU8(std::uint8_t opcode, int expectedLength, std::uint8_t value);
    CommResult SetU16(std::uint8_t opcode, int expectedLength, std::uint16_t value);
    CommResult SetU16Pair(std::uint8_t opcode, int expectedLength, std::uint16_t first, std::uint16_t second);
    CommResult SetText(std::uint8_t opcode, int expectedLength, QByteArrayView text, int maxLength);
    template <std::size_t N>
    CommResult GetName(std::uint8_t opcode, int expectedLength, ModuleText<N>& name);
    template <std::size_t N>
    CommResult GetWholeText(std::uint8_t opcode, int expectedLength, ModuleText<N>& text);
    CommResult GetNotification(std::uint8_t opcode, std::uint8_t& mode, ModuleText<20>& text);
    CommResult SetNotification(std::uint8_t opcode, std::uint8_t mode, QByteArrayView text);
    CommResult GetPairedDevice(std::uint8_t opcode, int expectedLength, BtAddress& address);
    CommResult SetTxPower(std::uint8_t opcode, std::int16_t& power);
    CommResult EchoOnly(std::uint8_t opcode, std::span<const std::uint8_t> payload, int expectedLength);
    CommResult SendOnly(std::uint8_t opcode, std::span<const std::uint8_t> payload);
    // Before a command is sent: true when it is held back (see SetStopBeforeCommand), else it counts as sent.
    bool holdBackCommand();

    int CollectResponse(std::uint8_t* buffer, int expectedLength);
    CommResult StatusError(int status);
    void LogFrame(FrameDirection direction, const std::uint8_t* bytes, int count) const;

    // Generation-3 event assembly.
    enum class EventStep : std::uint8_t
    {
        Opcode,
        Length,
        FirstData,
        Rest
    };
    int GatherEvents3(std::span<std::uint8_t> buffer, int& used);
    bool FeedEvent3(std::uint8_t byte);
    bool DeliverEvent3(std::span<std::uint8_t> buffer, int& used);
    void HandleInquiryEvent3(const std::uint8_t* event);
    void KeepEvent3();
    bool DeliverKept3(std::span<std::uint8_t> buffer, int& used, int& delivered, bool& done);
    int EndSearchOnFailedLine(int held);
    void AppendEntry3(const std::uint8_t* event);

    // Generation-4 event assembly.
    int GatherEvents4(std::span<std::uint8_t> buffer, int& used);
    void HandleInquiryEvent4(const std::uint8_t* event);
    void RecordDevice4(const std::uint8_t* event);

    mSerial* serial_ = nullptr;
    FrameObserver frameObserver_;
    int protocolGeneration_ = 0;
    std::function<bool()> stopBeforeCommand_;
    bool heldBack_ = false;
    std::uint64_t commandsSent_ = 0;
    std::uint64_t commandsRefused_ = 0;
    std::chrono::milliseconds answerTimeout_{4000};
    std::chrono::milliseconds eventWindow_{20};

    std::array<std::uint8_t, MaxFrame> frame_{};

    int statusCode_ = 0;
    const char* statusText_ = "";
    std::array<char, 24> unknownStatusText_{}; // "unknown status N"
    bool lastAnswerMissed_ = false;            // the last command got no complete answer

    int searchState_ = SEARCH_ENDED_EMPTY;
    int pairingState_ = PAIRING_WAITING;

    std::array<InquiryEntry3, MaxEntries3> entries3_{};
    int entryCount3_ = 0;
    std::array<InquiryRecord4, MaxRecords4> records4_{};
    int recordCount4_ = 0;

    // Generation-3 carry-over: the event being assembled (or a completed one waiting for room), and
    // the bytes read from the port but not yet fed.
    std::array<std::uint8_t, MaxFrame> event3_{};
    EventStep step3_ = EventStep::Opcode;
    int eventSize3_ = 0; // bytes of event3_ filled
    bool eventHeld3_ = false;
    static constexpr int ReadChunk3 = 500;
    std::array<std::uint8_t, ReadChunk3> chunk3_{};
    int chunkPos3_ = 0;
    int chunkLen3_ = 0;
    // Complete events that arrived while a cancel waited for its echo, delivered before anything newer.
    // Room for four events of the largest size; an event beyond that room is dropped.
    static constexpr int KeptCapacity3 = 4 * MaxFrame;
    std::array<std::uint8_t, KeptCapacity3> kept3_{};
    int keptLen3_ = 0;

    // Generation-4 carry-over: bytes of events not yet delivered.
    std::array<std::uint8_t, CarryCapacity4> carry4_{};
    int carryLen4_ = 0;
};

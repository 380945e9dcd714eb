#include "Communicator.h"

#include "BigEndian.h"
#include "Opcodes.h"
#include "mSerial.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

// With QtInfoMsg as the threshold, the qCDebug lines below stay silent until a logging rule turns
// on debug output for this category. The frame observer in LogFrame does not depend on it.
Q_LOGGING_CATEGORY(lcLink, "kestrava.link", QtInfoMsg)

using namespace kestrava::be;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kStatusSuccess = 1;
// The same number stands in kStatusTexts as a general failure. GetPairedDevice tests for it before
// it treats a status as an error, so there it means an empty result.
constexpr std::uint8_t kStatusNoPairedDevice = 254;

// How long EndSession waits for its answer after a command got none.
constexpr std::chrono::milliseconds kEndSessionTimeoutAfterMiss{500};

struct StatusEntry
{
    int status;
    const char* text;
};

// DescribeStatus searches this from the top and takes the first match, so a number should stand
// here once. Status 1 has no entry because Transact and GetPairedDevice handle success before they
// ask for a text.
constexpr StatusEntry kStatusTexts[] = {
    {17, "Connection complete"},
    {18, "Connection timeout"},
    {19, "Connection cancelled"},
    {20, "Connection cancelled"},
    {21, "Connection service not supported"},
    {22, "Connection failed"},
    {23, "Connection disconnect"},
    {24, "Connection disconnect abnormal"},
    {25, "Data req error - no space"},
    {224, "Pairing timeout"},
    {225, "Pairing failed"},
    {226, "Pairing cancelled"},
    {227, "Pairing error"},
    {252, "RF not ready"},
    {253, "Command invalid parameter"},
    {254, "Command failed"},
    {255, "Command error"},
};

// A view of the caller's bytes, not a copy: the text must stay alive until Exchange has copied it
// into frame_.
std::span<const std::uint8_t> BytesOf(QByteArrayView text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::size_t>(text.size())};
}

// Milliseconds left until `deadline`, rounded up so that a wait does not end just short of it.
int MsUntil(Clock::time_point deadline)
{
    // With 0.2 ms left this gives 1, not 0. A deadline already past gives a negative count, which
    // the clamp turns into 0, a wait that does not block; the upper bound keeps the cast to int
    // from overflowing.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// A response is complete at the expected length, or once its own length byte is covered.
bool IsCompleteResponse(const std::uint8_t* buffer, int received, int expectedLength)
{
    // The expected length is thus an upper bound and not a demand. With 10 expected and a length
    // byte of 1, the answer is complete at 3 bytes, so a short error answer does not run into the
    // time-out. The length byte may be read only once two bytes are in.
    return received >= expectedLength || (received >= 2 && received >= buffer[1] + 2);
}

// What an incomplete response still needs: its header first, then what its length byte announces.
int BytesStillMissing(const std::uint8_t* buffer, int received, int expectedLength)
{
    if (received < 2) {
        return 2 - received;
    }
    // With 10 expected, 2 received and a length byte of 5, the end is at min(10, 7) = 7, so 5 are
    // missing. The floor of 1 keeps the result usable as a count even if the response was already
    // complete.
    return std::max(std::min(expectedLength, buffer[1] + 2) - received, 1);
}

// Both ends belong to the range. Byte and 16-bit arguments widen to int without changing value, so
// unsigned settings can be compared with these signed limits directly.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

QByteArray InquiryRecord4::Name() const
{
    // The bounded length search copes with a name that fills the whole field and has no zero byte
    // after it. The result is a copy and may outlive the record.
    return QByteArray(name.data(), static_cast<int>(qstrnlen(name.data(), name.size())));
}

Communicator::Communicator() = default;

bool Communicator::LineFailed() const
{
    // Without a port there is no line that could have failed, so this is false. A caller that
    // needs a usable line must also test for the port, as EndSession does.
    return serial_ != nullptr && serial_->LineFailed();
}

// ---------------------------------------------------------------------------------------------------
// Transport

void Communicator::SendFrame(const std::uint8_t* bytes, int count)
{
    // Logged before the write, so that the trace shows the request ahead of its answer.
    LogFrame(FrameDirection::Sent, bytes, count);
    // A missing port is not reported from here. Commands that expect an answer learn of it from
    // CollectResponse, which returns -1 at once, and report COMM_TIMEOUT.
    if (serial_ != nullptr) {
        serial_->WriteBuffer(bytes, count);
    }
}

int Communicator::ReadResponse(std::uint8_t* buffer, int expectedLength)
{
    // Reduces the byte count to 1 or -1. A caller that needs the length takes it from the second
    // byte of its own buffer, which must have room for expectedLength bytes.
    return CollectResponse(buffer, expectedLength) < 0 ? -1 : 1;
}

// Reads into `buffer` until the response is complete or the answer time-out passes; returns the number
// of bytes received, or -1. Waits on the port for the time left instead of polling, and makes one more
// read after the deadline. A closed line ends the wait at once.
int Communicator::CollectResponse(std::uint8_t* buffer, int expectedLength)
{
    // This exit leaves lastAnswerMissed_ as it was, since no answer was waited for.
    if (serial_ == nullptr || expectedLength <= 0) {
        return -1;
    }
    // One deadline is fixed for the whole answer. Bytes that trickle in do not extend it.
    const Clock::time_point deadline = Clock::now() + answerTimeout_;
    int received = 0;
    bool timeUp = false;
    for (;;) {
        // Reading comes before waiting, so bytes that are already there cost no wait. Asking for
        // no more than expectedLength - received keeps the read inside the caller's buffer.
        const int got = serial_->ReadBuffer(buffer + received, expectedLength - received);
        if (got < 0) {
            qCDebug(lcLink) << "line closed while waiting for an answer";
            lastAnswerMissed_ = true;
            return -1;
        }
        received += got;
        if (IsCompleteResponse(buffer, received, expectedLength)) {
            LogFrame(FrameDirection::Received, buffer, received);
            lastAnswerMissed_ = false;
            return received;
        }
        // Tested after the read and not before it, so bytes that arrived right at the deadline
        // still count. What did arrive is logged as incomplete.
        if (timeUp) {
            LogFrame(FrameDirection::Incomplete, buffer, received);
            lastAnswerMissed_ = true;
            return -1;
        }
        const int missing = BytesStillMissing(buffer, received, expectedLength);
        // With 3 of 10 bytes in, 7 are missing and the sleep covers the line time of 6. Before the
        // length byte has arrived, 1 byte is missing at most once the answer has begun, so there
        // is no sleep on a length not yet known.
        if (received > 0 && missing > 1) {
            // The answer has begun and the line needs this long for all but its last byte: sleeping that
            // long, then waiting for the last byte, costs two wake-ups instead of one per byte and adds no
            // delay (the wait ends the moment the last byte is in).
            std::this_thread::sleep_until(std::min(Clock::now() + serial_->LineTime(missing - 1), deadline));
        }
        // The clock is tested as well as the wait's result: on a line that keeps delivering bytes
        // the wait would go on succeeding, and without the second test the loop could run past the
        // deadline.
        timeUp = !serial_->WaitForReadable(MsUntil(deadline)) || Clock::now() >= deadline;
    }
}

CommResult Communicator::Ping()
{
    static constexpr std::uint8_t kPattern[] = {0xFF, 0x00, 0x55, 0xAA};
    return EchoOnly(Opcode::Ping, kPattern, 3);
}

// A status the table does not know is named by its number, so that the reason shown is never empty nor
// the text of an earlier status.
void Communicator::DescribeStatus(int status)
{
    for (const StatusEntry& entry : kStatusTexts) {
        if (entry.status == status) {
            statusText_ = entry.text;
            return;
        }
    }
    // snprintf cuts the text to the buffer and ends it with a zero byte, so an unusually large
    // number cannot overrun it.
    std::snprintf(unknownStatusText_.data(), unknownStatusText_.size(), "unknown status %d", status);
    statusText_ = unknownStatusText_.data();
}

QString Communicator::ResultText(CommResult result) const
{
    switch (result) {
    case CommResult::BadParameter:
        return QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Bad parameter"));
    case CommResult::StatusError:
        return QStringLiteral("Status error - ") + StatusText();
    case CommResult::BadResponse:
        return QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Got invalid response"));
    case CommResult::Timeout:
        return QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Communication timeout"));
    case CommResult::Stopped:
        return QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Stopped before the command was sent"));
    default:
        return QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "unknown error"));
    }
}

CommResult Communicator::StatusError(int status)
{
    DescribeStatus(status);
    statusCode_ = status;
    return CommResult::StatusError;
}

void Communicator::LogFrame(FrameDirection direction, const std::uint8_t* bytes, int count) const
{
    if (frameObserver_) {
        // The observer gets a view of the caller's bytes, often frame_ itself, which the next
        // answer or command overwrites. It must copy what it wants to keep. A negative count
        // becomes an empty span instead of a huge unsigned size.
        frameObserver_(direction, std::span(bytes, static_cast<std::size_t>(std::max(count, 0))));
    }
    // Indexed by the value of FrameDirection, so the order here must follow that of its
    // enumerators.
    static constexpr const char* kDirectionText[] = {"send", "recv", "timed out with"};
    qCDebug(lcLink).noquote()
        << kDirectionText[static_cast<int>(direction)]
        << QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), count).toHex(' ');
}

// ---------------------------------------------------------------------------------------------------
// Command pattern and its shared helpers

bool Communicator::holdBackCommand()
{
    // The shared gate of Exchange, EchoOnly and SendOnly. They call it before they touch frame_,
    // so a command that is held back sends no bytes and leaves the previous answer in place.
    // heldBack_ is set here and not cleared, which lets it tell afterwards that a command was
    // stopped.
    if (stopBeforeCommand_ && stopBeforeCommand_()) {
        heldBack_ = true;
        return true;
    }
    // Counts commands let through the gate, whether or not an answer follows.
    ++commandsSent_;
    return false;
}

CommResult Communicator::Exchange(std::uint8_t opcode, std::span<const std::uint8_t> payload,
                                  int expectedLength, Answer& answer)
{
    if (holdBackCommand()) {
        return CommResult::Stopped;
    }
    frame_[0] = opcode;
    frame_[1] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), frame_.begin() + 2);
    SendFrame(frame_.data(), static_cast<int>(payload.size()) + 2);

    const int received = CollectResponse(frame_.data(), expectedLength);
    if (received < 0) {
        return CommResult::Timeout;
    }
    if (frame_[0] != opcode) {
        return CommResult::BadResponse;
    }
    const int size = std::min(received, frame_[1] + 2);
    if (size < 3) {
        return CommResult::BadResponse; // no status byte
    }
    answer.status = frame_[2];
    answer.data = frame_.data() + 3;
    answer.length = size - 3;
    return CommResult::Ok;
}

CommResult Communicator::Transact(std::uint8_t opcode, std::span<const std::uint8_t> payload,
                                  int expectedLength, Answer* answer)
{
    Answer got;
    const CommResult result = Exchange(opcode, payload, expectedLength, got);
    if (result != CommResult::Ok) {
        return result;
    }
    if (got.status != kStatusSuccess) {
        ++commandsRefused_;
        return StatusError(got.status);
    }
    if (answer != nullptr) {
        *answer = got;
    }
    return CommResult::Ok;
}

CommResult Communicator::EchoOnly(std::uint8_t opcode, std::span<const std::uint8_t> payload,
                                  int expectedLength)
{
    if (holdBackCommand()) {
        return CommResult::Stopped;
    }
    frame_[0] = opcode;
    frame_[1] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), frame_.begin() + 2);
    SendFrame(frame_.data(), static_cast<int>(payload.size()) + 2);
    if (CollectResponse(frame_.data(), expectedLength) < 0) {
        return CommResult::Timeout;
    }
    return frame_[0] == opcode ? CommResult::Echoed : CommResult::BadResponse;
}

CommResult Communicator::SendOnly(std::uint8_t opcode, std::span<const std::uint8_t> payload)
{
    if (holdBackCommand()) {
        return CommResult::Stopped;
    }
    frame_[0] = opcode;
    frame_[1] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), frame_.begin() + 2);
    SendFrame(frame_.data(), static_cast<int>(payload.size()) + 2);
    return CommResult::Ok;
}

CommResult Communicator::GetBytes(std::uint8_t opcode, int expectedLength, std::span<std::uint8_t> out)
{
    Answer answer;
    const CommResult result = Transact(opcode, {}, expectedLength, &answer);
    if (result != CommResult::Ok) {
        return result;
    }
    if (answer.length < static_cast<int>(out.size())) {
        return CommResult::BadResponse; // success, but too short to carry the command's data
    }
    std::copy_n(answer.data, out.size(), out.begin());
    return CommResult::Ok;
}

CommResult Communicator::GetU8(std::uint8_t opcode, int expectedLength, std::uint8_t& value)
{
    std::array<std::uint8_t, 1> data{};
    const CommResult result = GetBytes(opcode, expectedLength, data);
    if (result == CommResult::Ok) {
        value = data[0];
    }
    return result;
}

CommResult Communicator::GetU16(std::uint8_t opcode, int expectedLength, std::uint16_t& value)
{
    std::array<std::uint8_t, 2> data{};
    const CommResult result = GetBytes(opcode, expectedLength, data);
    if (result == CommResult::Ok) {
        value = U16At(data.data());
    }
    return result;
}

CommResult Communicator::GetU16Pair(std::uint8_t opcode, int expectedLength, std::uint16_t& first,
                                    std::uint16_t& second)
{
    std::array<std::uint8_t, 4> data{};
    const CommResult result = GetBytes(opcode, expectedLength, data);
    if (result == CommResult::Ok) {
        first = U16At(data.data());
        second = U16At(data.data() + 2);
    }
    return result;
}

CommResult Communicator::SetU8(std::uint8_t opcode, int expectedLength, std::uint8_t value)
{
    const std::uint8_t payload[] = {value};
    return Transact(opcode, payload, expectedLength);
}

CommResult Communicator::SetU16(std::uint8_t opcode, int expectedLength, std::uint16_t value)
{
    std::uint8_t payload[2];
    PutU16(payload, value);
    return Transact(opcode, payload, expectedLength);
}

CommResult Communicator::SetU16Pair(std::uint8_t opcode, int expectedLength, std::uint16_t first,
                                    std::uint16_t second)
{
    std::uint8_t payload[4];
    PutU16(payload, first);
    PutU16(payload + 2, second);
    return Transact(opcode, payload, expectedLength);
}

CommResult Communicator::SetText(std::uint8_t opcode, int expectedLength, QByteArrayView text, int maxLength)
{
    if (!InRange(static_cast<int>(text.size()), 1, maxLength)) {
        return CommResult::BadParameter;
    }
    return Transact(opcode, BytesOf(text), expectedLength);
}

// A name: at most N bytes kept; its length runs to the first zero byte.
template <std::size_t N>
CommResult Communicator::GetName(std::uint8_t opcode, int expectedLength, ModuleText<N>& name)
{
    Answer answer;
    const CommResult result = Transact(opcode, {}, expectedLength, &answer);
    if (result != CommResult::Ok) {
        return result;
    }
    ModuleText<N> text;
    const int kept = std::min(answer.length, ModuleText<N>::Capacity);
    std::copy_n(answer.data, kept, text.bytes.begin());
    text.length = static_cast<int>(qstrnlen(text.bytes.data(), static_cast<std::size_t>(kept)));
    name = text;
    return CommResult::Ok;
}

// A text that is all of the answer's data, kept up to N bytes.
template <std::size_t N>
CommResult Communicator::GetWholeText(std::uint8_t opcode, int expectedLength, ModuleText<N>& text)
{
    Answer answer;
    const CommResult result = Transact(opcode, {}, expectedLength, &answer);
    if (result != CommResult::Ok) {
        return result;
    }
    ModuleText<N> got;
    got.length = std::min(answer.length, ModuleText<N>::Capacity);
    std::copy_n(answer.data, got.length, got.bytes.begin());
    text = got;
    return CommResult::Ok;
}

CommResult Communicator::GetNotification(std::uint8_t opcode, std::uint8_t& mode, ModuleText<20>& text)
{
    Answer answer;
    const CommResult result = Transact(opcode, {}, 24, &answer);
    if (result != CommResult::Ok) {
        return result;
    }
    if (answer.length < 1) {
        return CommResult::BadResponse;
    }
    ModuleText<20> got;
    got.length = std::min(answer.length - 1, ModuleText<20>::Capacity);
    std::copy_n(answer.data + 1, got.length, got.bytes.begin());
    mode = answer.data[0];
    text = got;
    return CommResult::Ok;
}

CommResult Communicator::SetNotification(std::uint8_t opcode, std::uint8_t mode, QByteArrayView text)
{
    constexpr int kMaxText = 20;
    if (!InRange(static_cast<int>(text.size()), 1, kMaxText)) {
        return CommResult::BadParameter;
    }
    std::array<std::uint8_t, 1 + kMaxText> payload{};
    payload[0] = mode;
    std::copy_n(text.data(), text.size(), payload.begin() + 1);
    return Transact(opcode, std::span(payload).first(static_cast<std::size_t>(text.size()) + 1), 3);
}

// Status 254 is not an error here: it says that no device is paired, given as an all-zero address.
CommResult Communicator::GetPairedDevice(std::uint8_t opcode, int expectedLength, BtAddress& address)
{
    Answer answer;
    const CommResult result = Exchange(opcode, {}, expectedLength, answer);
    if (result != CommResult::Ok) {
        return result;
    }
    if (answer.status == kStatusNoPairedDevice) {
        address = BtAddress{};
        return CommResult::Ok;
    }
    if (answer.status != kStatusSuccess) {
        return StatusError(answer.status);
    }
    if (answer.length < static_cast<int>(address.size())) {
        return CommResult::BadResponse;
    }
    std::copy_n(answer.data, address.size(), address.begin());
    return CommResult::Ok;
}

// The module answers a transmit power setting with the power it applied, which replaces the caller's.
CommResult Communicator::SetTxPower(std::uint8_t opcode, std::int16_t& power)
{
    if (!InRange(power, -90, 20)) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[2];
    PutU16(payload, static_cast<std::uint16_t>(power));
    Answer answer;
    const CommResult result = Transact(opcode, payload, 5, &answer);
    if (result != CommResult::Ok) {
        return result;
    }
    if (answer.length < 2) {
        return CommResult::BadResponse;
    }
    power = static_cast<std::int16_t>(U16At(answer.data));
    return CommResult::Ok;
}

// ---------------------------------------------------------------------------------------------------
// Identity and closing

CommResult Communicator::GetProductInfo(std::array<std::uint8_t, 12>& info)
{
    std::array<std::uint8_t, 12> data{};
    const CommResult result = GetBytes(Opcode::GetProductInfo, 21, data);
    if (result == CommResult::Ok) {
        info = data;
    }
    return result;
}

CommResult Communicator::GetArticleNumber(ModuleText<20>& number)
{
    return GetWholeText(Opcode::GetArticleNumber, 25, number);
}

CommResult Communicator::GetLocalAddress(BtAddress& address)
{
    BtAddress data{};
    const CommResult result = GetBytes(Opcode::GetLocalAddress, 10, data);
    if (result == CommResult::Ok) {
        address = data;
    }
    return result;
}

// The last command of a session. A line that has failed or is closed cannot carry it: nothing is sent.
// After a command that got no answer the module may be gone, so the end still goes out but does not keep
// the program waiting a whole answer time-out again.
CommResult Communicator::EndSession()
{
    if (serial_ == nullptr || !serial_->IsOpen() || serial_->LineFailed()) {
        return CommResult::Timeout;
    }
    if (!lastAnswerMissed_) {
        return Transact(Opcode::EndSession, {}, 3);
    }
    const std::chrono::milliseconds fullTimeout = answerTimeout_;
    answerTimeout_ = std::min(answerTimeout_, kEndSessionTimeoutAfterMiss);
    const CommResult result = Transact(Opcode::EndSession, {}, 3);
    answerTimeout_ = fullTimeout;
    return result;
}

// ---------------------------------------------------------------------------------------------------
// Names and notifications

CommResult Communicator::GetDeviceName(ModuleText<32>& name)
{
    return GetName(Opcode::GetDeviceName, 50, name);
}

CommResult Communicator::SetDeviceName(QByteArrayView name)
{
    return SetText(Opcode::SetDeviceName, 3, name, 32);
}

CommResult Communicator::GetServiceName(ModuleText<18>& name)
{
    return GetName(Opcode::GetServiceName, 21, name);
}

CommResult Communicator::SetServiceName(QByteArrayView name)
{
    return SetText(Opcode::SetServiceName, 3, name, 18);
}

CommResult Communicator::GetConnectNotification(std::uint8_t& mode, ModuleText<20>& text)
{
    return GetNotification(Opcode::GetConnectNotification, mode, text);
}

CommResult Communicator::SetConnectNotification(std::uint8_t mode, QByteArrayView text)
{
    return SetNotification(Opcode::SetConnectNotification, mode, text);
}

CommResult Communicator::GetDisconnectNotification(std::uint8_t& mode, ModuleText<20>& text)
{
    return GetNotification(Opcode::GetDisconnectNotification, mode, text);
}

CommResult Communicator::SetDisconnectNotification(std::uint8_t mode, QByteArrayView text)
{
    return SetNotification(Opcode::SetDisconnectNotification, mode, text);
}

// ---------------------------------------------------------------------------------------------------
// Connection and serial settings

CommResult Communicator::GetHcmMode(std::uint8_t& mode)
{
    return GetU8(Opcode::GetHcmMode, 4, mode);
}

CommResult Communicator::SetHcmMode(std::uint8_t mode)
{
    return mode > 1 ? CommResult::BadParameter : SetU8(Opcode::SetHcmMode, 3, mode);
}

CommResult Communicator::GetDeviceMode(std::uint8_t& mode)
{
    std::uint8_t value = 0;
    const CommResult result = GetU8(Opcode::GetDeviceMode, 4, value);
    if (result != CommResult::Ok) {
        return result;
    }
    if (value != 1 && value != 2) {
        return CommResult::BadResponse;
    }
    mode = value;
    return CommResult::Ok;
}

CommResult Communicator::SetDeviceMode(std::uint8_t mode)
{
    return InRange(mode, 1, 2) ? SetU8(Opcode::SetDeviceMode, 3, mode) : CommResult::BadParameter;
}

CommResult Communicator::GetSerialSettings(ModuleSerialSettings& settings)
{
    std::array<std::uint8_t, 5> data{};
    const CommResult result = GetBytes(Opcode::GetSerialSettings, 8, data);
    if (result == CommResult::Ok) {
        settings = {data[0], data[1], data[2], data[3], data[4]};
    }
    return result;
}

CommResult Communicator::SetSerialSettings(const ModuleSerialSettings& settings)
{
    if (!InRange(settings.baudIndex, 1, 11) || settings.flowControl > 1 || settings.parity > 2 ||
        !InRange(settings.dataBits, 5, 8) || !InRange(settings.stopBits, 1, 2)) {
        return CommResult::BadParameter;
    }
    const std::uint8_t payload[] = {settings.baudIndex, settings.flowControl, settings.parity,
                                    settings.dataBits, settings.stopBits};
    return Transact(Opcode::SetSerialSettings, payload, 3);
}

CommResult Communicator::GetConnectAddress(BtAddress& address)
{
    BtAddress data{};
    const CommResult result = GetBytes(Opcode::GetConnectAddress, 9, data);
    if (result == CommResult::Ok) {
        address = data;
    }
    return result;
}

CommResult Communicator::SetConnectAddress(const BtAddress& address)
{
    return Transact(Opcode::SetConnectAddress, address, 3);
}

CommResult Communicator::GetAcceptAddress(BtAddress& address)
{
    BtAddress data{};
    const CommResult result = GetBytes(Opcode::GetAcceptAddress, 9, data);
    if (result == CommResult::Ok) {
        address = data;
    }
    return result;
}

CommResult Communicator::SetAcceptAddress(const BtAddress& address)
{
    return Transact(Opcode::SetAcceptAddress, address, 3);
}

CommResult Communicator::GetRemoteServerChannel(std::uint8_t& enabled, std::uint8_t& channel)
{
    std::array<std::uint8_t, 2> data{};
    const CommResult result = GetBytes(Opcode::GetRemoteServerChannel, 5, data);
    if (result == CommResult::Ok) {
        enabled = data[0];
        channel = data[1];
    }
    return result;
}

CommResult Communicator::SetRemoteServerChannel(std::uint8_t enabled, std::uint8_t channel)
{
    if (enabled > 1) {
        return CommResult::BadParameter;
    }
    const std::uint8_t payload[] = {enabled, channel};
    return Transact(Opcode::SetRemoteServerChannel, payload, 3);
}

CommResult Communicator::GetUserBaudrate(std::uint8_t& enabled, std::uint16_t& value)
{
    std::array<std::uint8_t, 3> data{};
    const CommResult result = GetBytes(Opcode::GetUserBaudrate, 10, data);
    if (result == CommResult::Ok) {
        enabled = data[0];
        value = U16At(data.data() + 1);
    }
    return result;
}

CommResult Communicator::SetUserBaudrate(std::uint8_t enabled, std::uint16_t value)
{
    const bool off = enabled == 0 && value == 0;
    if (!off && (enabled > 1 || !InRange(value, 1, 6144))) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[3] = {enabled};
    PutU16(payload + 1, value);
    return Transact(Opcode::SetUserBaudrate, payload, 5);
}

// ---------------------------------------------------------------------------------------------------
// Radio and link settings

CommResult Communicator::GetPerformanceMode(std::uint8_t& mode)
{
    return GetU8(Opcode::GetPerformanceMode, 10, mode);
}

CommResult Communicator::SetPerformanceMode(std::uint8_t mode)
{
    return InRange(mode, 1, 2) ? SetU8(Opcode::SetPerformanceMode, 3, mode) : CommResult::BadParameter;
}

CommResult Communicator::GetLinkTimeout(std::uint16_t& timeout)
{
    return GetU16(Opcode::GetLinkTimeout, 10, timeout);
}

CommResult Communicator::SetLinkTimeout(std::uint16_t timeout)
{
    return SetU16(Opcode::SetLinkTimeout, 4, timeout);
}

namespace {
// Scan interval and window: both within the radio's range, or both 0 to switch scanning off.
bool IsValidScan(std::uint16_t interval, std::uint16_t window)
{
    // A single zero is refused: (0, 18) fails both halves of the test, while (18, 4096) passes the
    // second.
    return (interval == 0 && window == 0) || (InRange(interval, 18, 4096) && InRange(window, 18, 4096));
}
} // namespace

CommResult Communicator::GetInquiryScan(std::uint16_t& interval, std::uint16_t& window)
{
    return GetU16Pair(Opcode::GetInquiryScan, 10, interval, window);
}

CommResult Communicator::SetInquiryScan(std::uint16_t interval, std::uint16_t window)
{
    return IsValidScan(interval, window) ? SetU16Pair(Opcode::SetInquiryScan, 4, interval, window)
                                         : CommResult::BadParameter;
}

CommResult Communicator::GetPageScan(std::uint16_t& interval, std::uint16_t& window)
{
    return GetU16Pair(Opcode::GetPageScan, 10, interval, window);
}

CommResult Communicator::SetPageScan(std::uint16_t interval, std::uint16_t window)
{
    return IsValidScan(interval, window) ? SetU16Pair(Opcode::SetPageScan, 4, interval, window)
                                         : CommResult::BadParameter;
}

CommResult Communicator::GetSniffMode(SniffModeSettings& sniff)
{
    std::array<std::uint8_t, 8> data{};
    const CommResult result = GetBytes(Opcode::GetSniffMode, 11, data);
    if (result == CommResult::Ok) {
        sniff = {U16At(&data[0]), U16At(&data[2]), U16At(&data[4]), U16At(&data[6])};
    }
    return result;
}

CommResult Communicator::SetSniffMode(const SniffModeSettings& sniff)
{
    const bool off = sniff.maxInterval == 0 && sniff.attempt == 0 && sniff.timeout == 0;
    const bool valid = sniff.maxInterval >= 1 && sniff.minInterval >= 1 && InRange(sniff.attempt, 1, 32767) &&
                       sniff.timeout <= 32767;
    if (!off && !valid) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[8];
    PutU16(payload, sniff.maxInterval);
    PutU16(payload + 2, sniff.minInterval);
    PutU16(payload + 4, sniff.attempt);
    PutU16(payload + 6, sniff.timeout);
    return Transact(Opcode::SetSniffMode, payload, 10);
}

CommResult Communicator::GetParkMode(std::uint16_t& beaconMax, std::uint16_t& beaconMin)
{
    return GetU16Pair(Opcode::GetParkMode, 7, beaconMax, beaconMin);
}

CommResult Communicator::SetParkMode(std::uint16_t beaconMax, std::uint16_t beaconMin)
{
    const bool off = beaconMax == 0 && beaconMin == 0;
    if (!off && (beaconMax == 0 || beaconMin == 0)) {
        return CommResult::BadParameter;
    }
    return SetU16Pair(Opcode::SetParkMode, 6, beaconMax, beaconMin);
}

CommResult Communicator::GetClassOfDevice(std::uint32_t& classOfDevice)
{
    std::array<std::uint8_t, 4> data{};
    const CommResult result = GetBytes(Opcode::GetClassOfDevice, 10, data);
    if (result == CommResult::Ok) {
        classOfDevice = U32At(data.data());
    }
    return result;
}

CommResult Communicator::SetClassOfDevice(std::uint32_t classOfDevice)
{
    std::uint8_t payload[4];
    PutU32(payload, classOfDevice);
    return Transact(Opcode::SetClassOfDevice, payload, 6);
}

CommResult Communicator::GetDefaultTxPower(std::int16_t& power)
{
    std::uint16_t value = 0;
    const CommResult result = GetU16(Opcode::GetDefaultTxPower, 10, value);
    if (result == CommResult::Ok) {
        power = static_cast<std::int16_t>(value);
    }
    return result;
}

CommResult Communicator::SetDefaultTxPower(std::int16_t& power)
{
    return SetTxPower(Opcode::SetDefaultTxPower, power);
}

CommResult Communicator::GetMaxTxPower(std::int16_t& power)
{
    std::uint16_t value = 0;
    const CommResult result = GetU16(Opcode::GetMaxTxPower, 10, value);
    if (result == CommResult::Ok) {
        power = static_cast<std::int16_t>(value);
    }
    return result;
}

CommResult Communicator::SetMaxTxPower(std::int16_t& power)
{
    return SetTxPower(Opcode::SetMaxTxPower, power);
}

CommResult Communicator::GetSerialEmulation(std::uint8_t& emulation)
{
    return GetU8(Opcode::GetSerialEmulation, 10, emulation);
}

CommResult Communicator::SetSerialEmulation(std::uint8_t emulation)
{
    return emulation > 2 ? CommResult::BadParameter : SetU8(Opcode::SetSerialEmulation, 3, emulation);
}

CommResult Communicator::GetQualityOfService(std::uint8_t& mode, std::uint32_t& latency)
{
    std::array<std::uint8_t, 5> data{};
    const CommResult result = GetBytes(Opcode::GetQualityOfService, 50, data);
    if (result == CommResult::Ok) {
        mode = data[0];
        latency = U32At(data.data() + 1);
    }
    return result;
}

CommResult Communicator::SetQualityOfService(std::uint8_t mode, std::uint32_t latency)
{
    std::uint8_t payload[5] = {mode};
    PutU32(payload + 1, latency);
    return Transact(Opcode::SetQualityOfService, payload, 18);
}

// ---------------------------------------------------------------------------------------------------
// Codec gains

CommResult Communicator::GetMaxOutputGain(std::uint16_t& gain)
{
    return GetU16(Opcode::GetMaxOutputGain, 50, gain);
}

CommResult Communicator::GetOutputGain(std::uint16_t& gain)
{
    return GetU16(Opcode::GetOutputGain, 50, gain);
}

CommResult Communicator::SetOutputGain(std::uint16_t gain)
{
    return SetU16(Opcode::SetOutputGain, 18, gain);
}

CommResult Communicator::GetMaxInputGain(std::uint16_t& gain)
{
    return GetU16(Opcode::GetMaxInputGain, 50, gain);
}

CommResult Communicator::GetInputGain(std::uint16_t& gain)
{
    return GetU16(Opcode::GetInputGain, 50, gain);
}

CommResult Communicator::SetInputGain(std::uint16_t gain)
{
    return SetU16(Opcode::SetInputGain, 18, gain);
}

// ---------------------------------------------------------------------------------------------------
// Generation 3

CommResult Communicator::StartInquiry3(std::uint8_t inquiryLength, std::uint32_t classOfDeviceFilter,
                                       bool flag)
{
    if (!InRange(inquiryLength, 1, 30)) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[6] = {inquiryLength};
    PutU32(payload + 1, classOfDeviceFilter);
    payload[5] = flag ? 1 : 0;
    SendOnly(Opcode::StartInquiry3, payload);
    searchState_ = SEARCH_RUNNING;
    entryCount3_ = 0;
    return CommResult::Ok;
}

CommResult Communicator::GetPairedDevice3(BtAddress& address)
{
    return GetPairedDevice(Opcode::GetPairedDevice3, 10, address);
}

CommResult Communicator::AcceptPairing(QByteArrayView passkey)
{
    if (!InRange(static_cast<int>(passkey.size()), 1, 16)) {
        return CommResult::BadParameter;
    }
    pairingState_ = PAIRING_WAITING;
    return Transact(Opcode::AcceptPairing, BytesOf(passkey), 20);
}

CommResult Communicator::InitiatePairing(const BtAddress& address, QByteArrayView passkey)
{
    if (!InRange(static_cast<int>(passkey.size()), 1, 16)) {
        return CommResult::BadParameter;
    }
    std::array<std::uint8_t, 6 + 16> payload{};
    std::copy(address.begin(), address.end(), payload.begin());
    std::copy_n(passkey.data(), passkey.size(), payload.begin() + 6);
    pairingState_ = PAIRING_WAITING;
    return Transact(Opcode::InitiatePairing,
                    std::span(payload).first(6 + static_cast<std::size_t>(passkey.size())), 20);
}

CommResult Communicator::GetSecurity(std::uint8_t& encryption, std::uint8_t& authentication,
                                     std::uint8_t& passkeyRequired)
{
    std::array<std::uint8_t, 3> data{};
    const CommResult result = GetBytes(Opcode::GetSecurity, 10, data);
    if (result == CommResult::Ok) {
        encryption = data[0];
        authentication = data[1];
        passkeyRequired = data[2];
    }
    return result;
}

CommResult Communicator::SetSecurity(std::uint8_t encryption, std::uint8_t authentication,
                                     std::uint8_t passkeyRequired)
{
    if (encryption > 1 || authentication > 1 || passkeyRequired > 1) {
        return CommResult::BadParameter;
    }
    const std::uint8_t payload[] = {encryption, authentication, passkeyRequired};
    return Transact(Opcode::SetSecurity, payload, 5);
}

CommResult Communicator::GetPasskey3(ModuleText<16>& passkey)
{
    return GetWholeText(Opcode::GetPasskey3, 50, passkey);
}

CommResult Communicator::SetPasskey3(QByteArrayView passkey)
{
    return SetText(Opcode::SetPasskey3, 18, passkey, 16);
}

CommResult Communicator::GetScoSettings(std::uint8_t& enabled, std::uint16_t& packetType)
{
    std::array<std::uint8_t, 3> data{};
    const CommResult result = GetBytes(Opcode::GetScoSettings, 50, data);
    if (result == CommResult::Ok) {
        enabled = data[0];
        packetType = U16At(data.data() + 1);
    }
    return result;
}

CommResult Communicator::SetScoSettings(std::uint8_t enabled, std::uint16_t packetType)
{
    const bool knownType = packetType == 0 || packetType == 0x20 || packetType == 0x40 ||
                           packetType == 0x80 || packetType == 0x100;
    if (enabled > 1 || !knownType) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[3] = {enabled};
    PutU16(payload + 1, packetType);
    return Transact(Opcode::SetScoSettings, payload, 18);
}

// ---------------------------------------------------------------------------------------------------
// Generation 4

CommResult Communicator::StartInquiry4(std::uint32_t accessCode, std::uint8_t maxResponses,
                                       std::uint8_t inquiryLength, std::uint32_t classOfDeviceFilter,
                                       std::uint8_t inquiryMode, std::uint8_t nameRequest)
{
    if (!InRange(inquiryLength, 1, 48)) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[12];
    PutU32(payload, accessCode);
    payload[4] = maxResponses;
    payload[5] = inquiryLength;
    PutU32(payload + 6, classOfDeviceFilter);
    payload[10] = inquiryMode;
    payload[11] = nameRequest;
    searchState_ = SEARCH_REQUESTED;
    recordCount4_ = 0;
    return SendOnly(Opcode::StartInquiry4, payload);
}

CommResult Communicator::CancelInquiry4()
{
    SendOnly(Opcode::CancelInquiry4, {});
    return CommResult::Echoed;
}

CommResult Communicator::GetSecurityMode(std::uint8_t& securityMode, std::uint8_t& encryptionMode)
{
    std::array<std::uint8_t, 2> data{};
    const CommResult result = GetBytes(Opcode::GetSecurityMode, 5, data);
    if (result == CommResult::Ok) {
        securityMode = data[0];
        encryptionMode = data[1];
    }
    return result;
}

CommResult Communicator::SetSecurityMode(std::uint8_t securityMode, std::uint8_t encryptionMode)
{
    const std::uint8_t payload[] = {securityMode, encryptionMode};
    return Transact(Opcode::SetSecurityMode, payload, 3);
}

CommResult Communicator::GetPasskey4(ModuleText<16>& passkey)
{
    return GetWholeText(Opcode::GetPasskey4, 20, passkey);
}

CommResult Communicator::SetPasskey4(QByteArrayView passkey)
{
    return SetText(Opcode::SetPasskey4, 3, passkey, 16);
}

CommResult Communicator::GetPairedDevice4(BtAddress& address)
{
    return GetPairedDevice(Opcode::GetPairedDevice4, 9, address);
}

CommResult Communicator::GetPowerTable(PowerTableData& table)
{
    Answer answer;
    // The answer is as long as its frame says: a module holding more states than it takes in a set still
    // answers with all of them.
    const CommResult result = Transact(Opcode::GetPowerTable, {}, MaxFrame, &answer);
    if (result != CommResult::Ok) {
        return result;
    }
    PowerTableData got;
    got.length = std::min(answer.length, PowerTableCapacity);
    std::copy_n(answer.data, got.length, got.bytes.begin());
    table = got;
    return CommResult::Ok;
}

CommResult Communicator::SetPowerTable(std::span<const std::uint8_t> table)
{
    // The count of enabled power states, then 11 bytes for each of up to four states.
    const auto size = table.size();
    if (size < 1 || size > 45 || (size - 1) % 11 != 0) {
        return CommResult::BadParameter;
    }
    return Transact(Opcode::SetPowerTable, table, 3);
}

CommResult Communicator::GetSyncConnection(SyncConnectionSettings& settings)
{
    std::array<std::uint8_t, 16> d{};
    const CommResult result = GetBytes(Opcode::GetSyncConnection, 19, d);
    if (result == CommResult::Ok) {
        settings = {d[0], U32At(&d[1]), U32At(&d[5]), U16At(&d[9]), U16At(&d[11]), d[13], U16At(&d[14])};
    }
    return result;
}

CommResult Communicator::SetSyncConnection(const SyncConnectionSettings& settings)
{
    if (settings.enabled > 1) {
        return CommResult::BadParameter;
    }
    std::uint8_t payload[16];
    payload[0] = settings.enabled;
    PutU32(payload + 1, settings.transmitBandwidth);
    PutU32(payload + 5, settings.receiveBandwidth);
    PutU16(payload + 9, settings.maxLatency);
    PutU16(payload + 11, settings.voiceSetting);
    payload[13] = settings.retransmissionEffort;
    PutU16(payload + 14, settings.packetType);
    return Transact(Opcode::SetSyncConnection, payload, 3);
}

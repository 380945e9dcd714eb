#include "mSerial.h"

#include "PortDiagnosis.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QIODevice>
#include <QSerialPortInfo>
#include <QThread>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {

constexpr std::array<int, 14> kBitRates = {300,   600,   1200,  2400,   4800,   9600,   14400,
                                           19200, 38400, 57600, 115200, 230400, 460800, 921600};

// Once some bytes of a timed read have arrived, a gap this long between bytes ends the read.
constexpr int kInterByteGapMs = 10;
// A wait on the device is cut into slices this long, so that StopWaiting() ends it within one.
constexpr int kStopCheckMs = 20;

QSerialPort::DataBits QtDataBits(Edatabits bits)
{
    switch (bits) {
    case mData5:
        return QSerialPort::Data5;
    case mData6:
        return QSerialPort::Data6;
    case mData7:
        return QSerialPort::Data7;
    case mData8:
        break;
    }
    return QSerialPort::Data8;
}

QSerialPort::Parity QtParity(Eparity parity)
{
    switch (parity) {
    case mParEven:
        return QSerialPort::EvenParity;
    case mParOdd:
        return QSerialPort::OddParity;
    case mParNone:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits QtStopBits(Estopbits bits)
{
    return bits == mStop2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

// Errors after which the line is gone for good: the device was removed or the far end hung up.
// A read that finds the line at end of file is reported by Qt as a ReadError.
bool IsLineFailure(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
           error == QSerialPort::WriteError;
}

// QSerialPort::open reports a device that opened but whose terminal settings could not be read
// (not a serial device at all) as an unsupported operation; every other failure is a failed open.
bool IsUnreadableConfiguration(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::UnsupportedOperationError;
}

} // namespace

int BitRateOf(Ebaudrate rate)
{
    const auto index = static_cast<std::size_t>(rate);
    return index < kBitRates.size() ? kBitRates[index] : kBitRates[mBaud9600];
}

mSerial::mSerial()
{
    // A line that fails while nobody waits on it (the program idles in its event loop, or in a modal
    // dialog's) is noticed by the port's read notifier. From then on nothing may watch it: a notifier left
    // armed on a hung-up descriptor fires without end. The port is closed once the notifier's own handling
    // has returned, and the failure stays recorded until Close().
    QObject::connect(&serial_, &QSerialPort::errorOccurred, &serial_,
                     [this](QSerialPort::SerialPortError error) {
                         if (!isOpen_ || io_ != &serial_ || lineFailed_ || !IsLineFailure(error)) {
                             return;
                         }
                         noteLineFailure(lineFailureReason());
                         QMetaObject::invokeMethod(
                             &serial_, [this] { releaseFailedLine(); }, Qt::QueuedConnection);
                     });
}

mSerial::~mSerial()
{
    if (isOpen_) {
        Close();
    }
}

QString mSerial::DeviceName() const
{
    return device.isEmpty() ? NumberedDeviceName(port) : device;
}

QString mSerial::PortDeviceName(int portNumber)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

QString mSerial::NumberedDeviceName(int portNumber) const
{
    if (portNamePattern_.isEmpty()) {
        return PortDeviceName(portNumber);
    }
    return portNamePattern_.arg(portNumber);
}

namespace {
std::function<QList<SerialPortEntry>()>& portListSource()
{
    static std::function<QList<SerialPortEntry>()> source;
    return source;
}
} // namespace

void mSerial::SetPortListForTesting(std::function<QList<SerialPortEntry>()> source)
{
    portListSource() = std::move(source);
}

QList<SerialPortEntry> mSerial::AvailablePorts()
{
    if (portListSource()) {
        return portListSource()();
    }
    QList<SerialPortEntry> ports;
    const QList<QSerialPortInfo> found = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : found) {
        SerialPortEntry entry;
        entry.device = info.systemLocation();
        entry.description = info.description();
        entry.manufacturer = info.manufacturer();
        entry.serialNumber = info.serialNumber();
        entry.hasUsbIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        if (entry.hasUsbIds) {
            entry.vendorId = info.vendorIdentifier();
            entry.productId = info.productIdentifier();
        }
        ports.append(entry);
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.device < b.device; });
    return ports;
}

std::int32_t mSerial::Open()
{
    if (isOpen_) {
        return -1;
    }
    lineFailed_ = false;
    openDiagnosis_.clear();
    if (testDevice_ != nullptr) {
        if (!testDevice_->isOpen()) {
            recordError(1, QStringLiteral("Failed to open %1").arg(DeviceName()));
            openFailed_ = true;
            return -1;
        }
        io_ = testDevice_;
        isOpen_ = true;
        openFailed_ = false;
        return 0;
    }

    const QString name = DeviceName();
    const QString real = RealDeviceName(name);
    openNotice_.clear();
    for (const QString& lock : PortDiagnostics::RemoveStaleLocks(real))
        openNotice_ << QStringLiteral("%1: the lock file %2 named no running program; it was taken over.")
                           .arg(name, lock);
    if (PortDiagnostics::PidOnlyLockHolder(real)) {
        openDiagnosis_ = PortDiagnostics::Diagnose(name, QSerialPort::PermissionError, {}).line;
        recordError(1, QStringLiteral("Failed to open %1").arg(name));
        openFailed_ = true;
        return -1;
    }
    serial_.setPortName(real);
    if (!serial_.open(QIODevice::ReadWrite)) {
        openDiagnosis_ = PortDiagnostics::Diagnose(name, serial_.error(), serial_.errorString()).line;
        if (IsUnreadableConfiguration(serial_.error())) {
            recordError(2, QStringLiteral("Could not read port configuration"));
        } else {
            recordError(1, QStringLiteral("Failed to open %1").arg(name));
        }
        clearSerialError();
        openFailed_ = true;
        return -1;
    }
    if (!applyLineSettings()) {
        recordError(3, QStringLiteral("SetCommState failed with error %1.\n").arg(serial_.errorString()));
        serial_.close();
        clearSerialError();
        openFailed_ = true;
        return -1;
    }
    io_ = &serial_;
    isOpen_ = true;
    openFailed_ = false;
    return 0;
}

// The lock that keeps a second program off the port (Qt's lock file, and the terminal's exclusive mode,
// which does not stop root) is taken on the name the port is opened by. That name is the canonical path:
// symbolic links (a udev alias such as /dev/serial/by-id/..., or one of the user's own), "." and "..",
// repeated slashes and a relative name are resolved, so that every spelling of one device takes the same
// lock.
QString mSerial::RealDeviceName(const QString& name)
{
#ifdef Q_OS_UNIX
    const QString canonical = QFileInfo(name).canonicalFilePath();
    if (!canonical.isEmpty()) {
        return canonical;
    }
#endif
    return name;
}

bool mSerial::applyLineSettings()
{
    const QSerialPort::FlowControl flow =
        handshake == mHandHardware ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl;
    if (!serial_.setBaudRate(BitRateOf(baudrate)) || !serial_.setDataBits(QtDataBits(databits)) ||
        !serial_.setParity(QtParity(parity)) || !serial_.setStopBits(QtStopBits(stopbits)) ||
        !serial_.setFlowControl(flow)) {
        return false;
    }
    // DTR is held inactive, and so is RTS unless the driver drives it for hardware flow control.
    // Lines without modem control (pseudo-terminals) refuse these; that is no reason to fail the open.
    serial_.setDataTerminalReady(false);
    if (flow == QSerialPort::NoFlowControl) {
        serial_.setRequestToSend(false);
    }
    clearSerialError();
    return true;
}

std::int32_t mSerial::Close()
{
    if (!isOpen_) {
        closedRefused(QStringLiteral("Close command when already closed"));
        return -1;
    }
    if (io_ == &serial_ && serial_.isOpen()) {
        serial_.close();
        clearSerialError();
    }
    io_ = nullptr;
    isOpen_ = false;
    lineFailed_ = false;
    return 0;
}

std::int32_t mSerial::WriteBuffer(const std::uint8_t* bytes, std::int32_t count)
{
    if (!isOpen_ || lineFailed_ || count < 0) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    if (io_ != &serial_) {
        const qint64 written = io_->write(reinterpret_cast<const char*>(bytes), count);
        if (written < 0) {
            noteLineFailure(io_->errorString());
            return -1;
        }
        bytesWritten_ += static_cast<std::uint64_t>(written);
        return static_cast<std::int32_t>(written);
    }

    clearSerialError();
    if (serial_.write(reinterpret_cast<const char*>(bytes), count) != count) {
        checkLine();
        return -1;
    }
    // A write time-out of 0 sets no limit, as on the line drivers this component mirrors.
    QDeadlineTimer deadline(WriteTimeout > 0 ? QDeadlineTimer(WriteTimeout) : QDeadlineTimer::Forever);
    while (serial_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        const int waitMs = deadline.isForever() ? -1 : static_cast<int>(deadline.remainingTime());
        if (!serial_.waitForBytesWritten(waitMs)) {
            break;
        }
    }
    if (checkLine()) {
        return -1;
    }
    const auto unsent = static_cast<std::int32_t>(serial_.bytesToWrite());
    if (unsent > 0) {
        // The time allowed ran out: what has not left is dropped, as a timed-out write would be.
        serial_.clear(QSerialPort::Output);
    }
    clearSerialError();
    bytesWritten_ += static_cast<std::uint64_t>(count - unsent);
    return count - unsent;
}

std::int32_t mSerial::ReadBuffer(std::uint8_t* bytes, std::int32_t max)
{
    if (!isOpen_) {
        closedRefused(QStringLiteral("Tried to read closed port"));
        return -1;
    }
    if (lineFailed_ || max < 0) {
        return -1;
    }
    if (max == 0) {
        return 0;
    }
    if (ReadTimeout > 0) {
        waitForBytes(max, ReadTimeout);
    } else if (io_->bytesAvailable() == 0) {
        pullArrived();
    }
    if (lineFailed_) {
        return -1;
    }
    if (!io_->isOpen()) {
        noteLineFailure(QStringLiteral("The device was closed"));
        return -1;
    }
    const qint64 got = io_->read(reinterpret_cast<char*>(bytes), max);
    if (got < 0) {
        noteLineFailure(io_ == &serial_ ? lineFailureReason() : io_->errorString());
        checkLine();
        return -1;
    }
    bytesRead_ += static_cast<std::uint64_t>(got);
    return static_cast<std::int32_t>(got);
}

void mSerial::pullArrived()
{
    if (io_ != &serial_) {
        return;
    }
    // QSerialPort fills its buffer only from its notifier or a wait; a zero wait fetches what the OS
    // holds without blocking. It is used only when Qt's buffer is empty, so that reading what a wait
    // just fetched costs no further system call.
    clearSerialError();
    serial_.waitForReadyRead(0);
    checkLine();
}

void mSerial::waitForBytes(std::int32_t max, int totalMs)
{
    const QDeadlineTimer deadline(totalMs);
    while (io_->bytesAvailable() < max && !lineFailed_) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            break;
        }
        const int slice = io_->bytesAvailable() > 0 ? std::min<int>(kInterByteGapMs, static_cast<int>(left))
                                                    : static_cast<int>(left);
        if (!waitOnDevice(slice)) {
            break;
        }
    }
}

// A test device answers its own waits. A serial port is waited on in slices, so that a stop ends the wait
// within one: the wait still blocks in the system, never spins.
bool mSerial::waitOnDevice(int ms)
{
    if (io_ != &serial_) {
        if (!io_->isOpen()) {
            noteLineFailure(QStringLiteral("The device was closed"));
            return false;
        }
        return !waitsStopped_ && io_->waitForReadyRead(ms);
    }
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (waitsStopped_) {
            return false;
        }
        const auto left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
        clearSerialError();
        const bool ready = serial_.waitForReadyRead(std::min(kStopCheckMs, left));
        checkLine();
        if (ready || lineFailed_ || deadline.hasExpired()) {
            return ready && !lineFailed_;
        }
    }
}

QThread* mSerial::Thread() const
{
    return serial_.thread();
}

void mSerial::MoveToThread(QThread* thread)
{
    serial_.moveToThread(thread);
}

// After a call into the port: an error that means the line is gone records the failure and closes the
// port at once. Returns true when the line has failed.
bool mSerial::checkLine()
{
    if (io_ == &serial_) {
        if (!lineFailed_ && IsLineFailure(serial_.error())) {
            noteLineFailure(lineFailureReason());
        }
        clearSerialError();
        if (lineFailed_) {
            releaseFailedLine();
        }
    }
    return lineFailed_;
}

// Why the line failed. Qt gives the text of the system's last error, which for a read that found the line
// at its end (the far end hung up) is whatever error came before: a hang-up is named as such.
QString mSerial::lineFailureReason() const
{
#ifdef Q_OS_UNIX
    if (serial_.isOpen()) {
        pollfd line{static_cast<int>(serial_.handle()), POLLIN, 0};
        if (::poll(&line, 1, 0) == 1 && (line.revents & POLLHUP) != 0) {
            return QStringLiteral("Line hung up");
        }
    }
#endif
    return serial_.errorString();
}

// Closes the operating-system device of a failed line; the component stays open in name (reads and
// writes fail at once, the failure is kept) until Close().
void mSerial::releaseFailedLine()
{
    if (lineFailed_ && io_ == &serial_ && serial_.isOpen()) {
        serial_.close();
        clearSerialError();
    }
}

std::chrono::microseconds mSerial::LineTime(int bytes) const
{
    const int bitsPerByte =
        1 + 5 + static_cast<int>(databits) + (parity == mParNone ? 0 : 1) + (stopbits == mStop2 ? 2 : 1);
    const long long micros = 1'000'000LL * bitsPerByte * std::max(bytes, 0) / BitRateOf(baudrate);
    return std::chrono::microseconds(micros);
}

bool mSerial::WaitForReadable(int ms)
{
    if (!isOpen_ || lineFailed_) {
        return false;
    }
    if (io_->bytesAvailable() > 0) {
        return true;
    }
    return waitOnDevice(std::max(ms, 0)) && io_->bytesAvailable() > 0;
}

std::int32_t mSerial::GetValidComPorts(bool* flags, std::int32_t max)
{
    std::int32_t found = 0;
    if (flags == nullptr) {
        return 0;
    }
    for (std::int32_t n = 1; n <= max; ++n) {
        QSerialPort probe;
        probe.setPortName(NumberedDeviceName(n));
        if (probe.open(QIODevice::ReadWrite)) {
            flags[n] = true;
            ++found;
            probe.close();
        }
    }
    return found;
}

bool mSerial::iSetBaudrate(Ebaudrate rate)
{
    baudrate = rate;
    return true;
}

void mSerial::recordError(std::int32_t code, const QString& text)
{
    LastErrorCode = code;
    LastErrorText = text;
}

// Clearing builds a fresh error text inside Qt, so it is done only when there is an error to clear.
void mSerial::clearSerialError()
{
    if (serial_.error() != QSerialPort::NoError) {
        serial_.clearError();
    }
}

void mSerial::noteLineFailure(const QString& reason)
{
    if (lineFailed_) {
        return;
    }
    lineFailed_ = true;
    recordError(4, reason);
}

// A port whose Open() failed is closed: refusing a read or a Close of it keeps the open's own reason,
// which says why the port is not there; otherwise the refusal is recorded.
void mSerial::closedRefused(const QString& text)
{
    if (!openFailed_) {
        recordError(1, text);
    }
}

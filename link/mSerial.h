#pragma once
// mSerial: the program's one serial-port component, a thin synchronous wrapper over QSerialPort.
//
// It opens one device exclusively, applies the line configuration held in its properties, and reads and
// writes raw bytes. It runs no thread, keeps no buffer of its own beyond what the OS driver and Qt hold,
// and knows nothing of the command protocol. Results are integers, never exceptions. It is used from one
// thread at a time: the one its QSerialPort lives in (see MoveToThread).

#include <QList>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class QIODevice;
class QThread;

enum Ebaudrate : std::uint8_t
{
    mBaud300,
    mBaud600,
    mBaud1200,
    mBaud2400,
    mBaud4800,
    mBaud9600,
    mBaud14400,
    mBaud19200,
    mBaud38400,
    mBaud57600,
    mBaud115200,
    mBaud230400,
    mBaud460800,
    mBaud921600
};
enum Eparity : std::uint8_t
{
    mParNone,
    mParEven,
    mParOdd
};
enum Ehandshake : std::uint8_t
{
    mHandNone,
    mHandHardware
};
enum Edatabits : std::uint8_t
{
    mData5,
    mData6,
    mData7,
    mData8
};
enum Estopbits : std::uint8_t
{
    mStop1,
    mStop2
};
enum Ereadtype : std::uint8_t
{
    mBlocking,
    mNonblocking
};

// Bit rate of an Ebaudrate value (300 ... 921600).
int BitRateOf(Ebaudrate rate);

// One serial port the operating system reports, for the port chooser.
struct SerialPortEntry
{
    QString device;       // what Open() takes: "/dev/ttyUSB0", "COM7"
    QString description;  // the driver's or USB descriptor's text, may be empty
    QString manufacturer; // may be empty
    QString serialNumber; // the USB serial number, may be empty
    bool hasUsbIds = false;
    std::uint16_t vendorId = 0; // USB vendor and product id, valid when hasUsbIds
    std::uint16_t productId = 0;

    bool operator==(const SerialPortEntry&) const = default;
};

class mSerial
{
public:
    mSerial();
    ~mSerial();
    mSerial(const mSerial&) = delete;
    mSerial& operator=(const mSerial&) = delete;

    // Published properties, with the component's defaults.
    Ebaudrate baudrate = mBaud9600;
    Eparity parity = mParNone;
    Ehandshake handshake = mHandNone;
    Edatabits databits = mData5;
    Estopbits stopbits = mStop1;
    Ereadtype readtype = mBlocking; // kept for the form's sake; Open() does not consult it
    std::int32_t port = 0;          // port number n, opened as PortDeviceName(n) unless `device` is set
    std::int32_t ReadTimeout = 0;   // ms; 0: reads return at once with what has arrived
    std::int32_t WriteTimeout = 0;  // ms allowed for one whole write
    QString device;                 // a device name chosen by name; overrides `port` when not empty

    // The device Open() will use: `device` when set, else the numbered device of `port`.
    QString DeviceName() const;
    // The device of port number n that Open() and GetValidComPorts() use: PortDeviceName(n), or the
    // test pattern's name when one is set.
    QString NumberedDeviceName(int portNumber) const;
    // "COM%d" on Windows; "/dev/ttyS<n-1>" elsewhere.
    static QString PortDeviceName(int portNumber);
    // Every serial port the OS reports, with its description, sorted by device name.
    static QList<SerialPortEntry> AvailablePorts();
    // Test seam: AvailablePorts() returns what `source` gives (unsorted as given) instead of asking the
    // OS; an empty function restores the OS's list.
    static void SetPortListForTesting(std::function<QList<SerialPortEntry>()> source);

    std::int32_t Open();
    std::int32_t Close();
    bool IsOpen() const { return isOpen_; }
    std::int32_t WriteBuffer(const std::uint8_t* bytes, std::int32_t count);
    std::int32_t ReadBuffer(std::uint8_t* bytes, std::int32_t max);
    // Probes ports 1..max by number; sets flags[n] for each port that opens. flags needs max + 1 entries.
    std::int32_t GetValidComPorts(bool* flags, std::int32_t max);

    bool iSetBaudrate(Ebaudrate rate);
    Ebaudrate iGetBaudrate() const { return baudrate; }

    // Bounded wait until at least one byte can be read without blocking, or `ms` milliseconds pass.
    // Returns true when data is ready. Returns false at once when the port is closed or the line failed,
    // and within a few milliseconds of StopWaiting().
    bool WaitForReadable(int ms);
    // From any thread: every wait for readable data ends now and returns false, and so does every wait
    // that starts, until ResumeWaiting().
    void StopWaiting() { waitsStopped_ = true; }
    void ResumeWaiting() { waitsStopped_ = false; }
    bool WaitsStopped() const { return waitsStopped_; }

    // The thread the port's QSerialPort lives in, and handing it to another (called from the thread it
    // lives in now). Its reads, writes and waits belong to that thread.
    QThread* Thread() const;
    void MoveToThread(QThread* thread);
    // How long `bytes` take on the line with the current settings (start bit, data bits, parity, stop bits).
    std::chrono::microseconds LineTime(int bytes) const;
    // True after the line failed while open (device removed, the other end of a pty hung up), until
    // Close(). The device itself is closed at once; LastErrorCode is then 4 and LastErrorText the
    // reason ("Line hung up", or the system's text).
    bool LineFailed() const { return lineFailed_; }
    // The device a name stands for: its canonical path (symbolic links, "." and "..", repeated slashes
    // and a relative name resolved); a name that resolves to nothing unchanged.
    static QString RealDeviceName(const QString& name);

    // Bytes moved through the component since it was created (for throughput figures).
    std::uint64_t BytesWritten() const { return bytesWritten_; }
    std::uint64_t BytesRead() const { return bytesRead_; }

    std::int32_t LastErrorCode = 0;
    QString LastErrorText;
    // After an Open() that failed: one line with the device, the cause and what to do about it; empty
    // after any other Open().
    QString OpenDiagnosis() const { return openDiagnosis_; }
    // What the last Open() did that the user should know of, a line each (a stale lock file taken over).
    const QStringList& OpenNotice() const { return openNotice_; }

    // Test and fuzz seam: use an already open QIODevice instead of a serial port. Open() then succeeds
    // without touching any device; the component does not own `io`.
    void UseDeviceForTesting(QIODevice* io) { testDevice_ = io; }
    // Test seam for numbered ports: port n is `pattern` with %1 replaced by n (e.g. "/tmp/x/port%1").
    void SetPortNamePatternForTesting(const QString& pattern) { portNamePattern_ = pattern; }

private:
    bool applyLineSettings();
    void recordError(std::int32_t code, const QString& text);
    void closedRefused(const QString& text);
    void noteLineFailure(const QString& reason);
    bool checkLine();
    QString lineFailureReason() const;
    void releaseFailedLine();
    void pullArrived();
    void waitForBytes(std::int32_t max, int totalMs);
    bool waitOnDevice(int ms);
    void clearSerialError();

    QSerialPort serial_;
    QIODevice* testDevice_ = nullptr;
    QIODevice* io_ = nullptr; // the open device: &serial_ or testDevice_
    bool isOpen_ = false;
    bool lineFailed_ = false;
    std::atomic<bool> waitsStopped_ = false;
    bool openFailed_ = false; // the last Open() failed, and nothing has been opened since
    QString portNamePattern_;
    QString openDiagnosis_;
    QStringList openNotice_;
    std::uint64_t bytesWritten_ = 0;
    std::uint64_t bytesRead_ = 0;
};

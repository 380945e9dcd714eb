#pragma once
// Why a serial port would not open, and what the user can do about it, in one line: the device, the cause
// (no such device, permission denied, in use by another program) and the fix.
//
// The cause comes from the open's error and from the device node itself: whether it exists, whether this
// user may read and write it, which group owns it, and which process holds it (a lock file names it, or the
// system's table of open files).

#include <QSerialPort>
#include <QString>

#include <functional>
#include <optional>

enum class PortFault
{
    None,
    NoSuchDevice,
    PermissionDenied,
    Busy,
    NotSerialPort,
    Other
};

// A process that has the device open or locked.
struct PortHolder
{
    long long pid = 0;
    QString program; // may be empty when the system does not tell
};

// What the system says about a device that would not open.
struct PortFacts
{
    bool exists = true;
    bool accessible = true;   // this user may read and write it (always so for root)
    QString group;            // the group that owns the device node
    bool groupCanUse = false; // the owning group may read and write it
    QString user;             // the user running the program
    bool terminal = true;     // false when the node is known to be no terminal device (a file, /dev/null)
    std::optional<PortHolder> holder;
};

struct PortDiagnosis
{
    PortFault fault = PortFault::None;
    QString line; // empty when there is nothing to say
};

namespace PortDiagnostics {

// The facts about `device` (a symbolic link is followed to its device).
PortFacts Gather(const QString& device);
PortFault Classify(QSerialPort::SerialPortError error, const PortFacts& facts);
// The line for `fault`; `reason` is the port's own error text, used when the cause is none of the known.
QString Line(const QString& device, PortFault fault, const PortFacts& facts, const QString& reason);
// Gather, Classify and Line for an open of `device` that failed with `error`.
PortDiagnosis Diagnose(const QString& device, QSerialPort::SerialPortError error, const QString& reason);

// The serial-port lock files that may hold `device` (named as the port is opened, see
// mSerial::RealDeviceName), one in each folder where serial programs leave them.
QStringList LockFilePaths(const QString& device);
// A lock file of `device` that names no running process (a dead pid, no pid at all: empty or garbage) is
// stale, as the lock-file convention has it: it is removed, unless a live program holds it locked while it
// writes it. Returns the paths removed.
QStringList RemoveStaleLocks(const QString& device);
// A lock file of `device` in the oldest convention (the pid alone) that names a running process. Qt's own
// lock takes such a file for stale, as it names no program to compare; it holds the port all the same.
std::optional<PortHolder> PidOnlyLockHolder(const QString& device);

// Test seam: Diagnose takes its facts from `source` instead of the system; an empty function restores the
// system's.
void SetFactsForTesting(std::function<PortFacts(const QString&)> source);

} // namespace PortDiagnostics

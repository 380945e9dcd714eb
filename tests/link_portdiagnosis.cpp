// Why a port would not open: each cause from the facts a test gives, and the real causes from real device
// nodes (a missing one, one held by this process's lock, one held by another process, one this user may not
// open). Root ignores file modes and the terminal's exclusive mode: those cases are skipped then.

#include "PortDiagnosis.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must sit in the namespace
// of QString itself. The Qt macros open that namespace when Qt is built with one and expand to
// nothing otherwise. With it, a failed comparison shows readable text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Only text for the expected lines: the table test passes it to Line and never opens it.
const QString kDevice = QStringLiteral("/dev/ttyUSB0");

// Builds the facts of one case without touching the system. The user is always "alice", so the
// expected usermod command is a constant. The fields exists and terminal keep the defaults of
// PortFacts; noTerminal and missing change them.
PortFacts facts(bool accessible, const QString& group = {}, bool groupCanUse = false,
                std::optional<PortHolder> holder = {})
{
    PortFacts f;
    f.accessible = accessible;
    f.group = group;
    f.groupCanUse = groupCanUse;
    f.user = QStringLiteral("alice");
    f.holder = std::move(holder);
    return f;
}

// The holder is passed along so that a case can show which cause wins: a device that is no
// terminal is reported as such even when some process has it open.
PortFacts noTerminal(std::optional<PortHolder> holder)
{
    PortFacts f = facts(true, {}, false, std::move(holder));
    f.terminal = false;
    return f;
}

PortFacts missing()
{
    PortFacts f;
    f.exists = false;
    return f;
}

TEST(PortDiagnosis, EachCauseGetsItsLineWithTheDeviceAndTheFix)
{
    struct Case
    {
        const char* name;
        QSerialPort::SerialPortError error;
        PortFacts facts;
        PortFault fault;
        const char* line;
    };
    // The error alone does not decide the cause. PermissionError gives PermissionDenied when
    // accessible is false but Busy when it is true, since file modes that allow the open leave a
    // holder as the reason. Likewise ResourceError becomes NoSuchDevice once exists is false. A
    // group is offered only if it can use the device and is not root: "dialout" with groupCanUse
    // set yields the usermod line, "root" with the same flag yields the owner line.
    const Case cases[] = {
        {"group may use it", QSerialPort::PermissionError, facts(false, QStringLiteral("dialout"), true),
         PortFault::PermissionDenied,
         "/dev/ttyUSB0: permission denied. The device belongs to the group \"dialout\": join it with \"sudo "
         "usermod -aG dialout alice\", then log out and log in again."},
        {"only the owner may use it", QSerialPort::PermissionError, facts(false, QStringLiteral("dialout")),
         PortFault::PermissionDenied,
         "/dev/ttyUSB0: permission denied. Only its owner may use the device: ask the administrator for "
         "access."},
        {"root's group is not offered", QSerialPort::PermissionError,
         facts(false, QStringLiteral("root"), true), PortFault::PermissionDenied,
         "/dev/ttyUSB0: permission denied. Only its owner may use the device: ask the administrator for "
         "access."},
        {"held, holder known", QSerialPort::PermissionError,
         facts(true, {}, false, PortHolder{812, QStringLiteral("ModemManager")}), PortFault::Busy,
         "/dev/ttyUSB0: in use by another program (ModemManager, pid 812). Close that program and try "
         "again."},
        {"held, name unknown", QSerialPort::OpenError, facts(true, {}, false, PortHolder{77, {}}),
         PortFault::Busy,
         "/dev/ttyUSB0: in use by another program (pid 77). Close that program and try again."},
        {"held, holder unknown", QSerialPort::PermissionError, facts(true), PortFault::Busy,
         "/dev/ttyUSB0: in use by another program. Close that program and try again."},
        {"not found", QSerialPort::DeviceNotFoundError, facts(true), PortFault::NoSuchDevice,
         "/dev/ttyUSB0: no such device. Check that the adapter is plugged in and that the name is right."},
        {"gone as the open ran", QSerialPort::ResourceError, missing(), PortFault::NoSuchDevice,
         "/dev/ttyUSB0: no such device. Check that the adapter is plugged in and that the name is right."},
        {"another reason", QSerialPort::UnsupportedOperationError, facts(true), PortFault::Other,
         "/dev/ttyUSB0: Inappropriate ioctl for device."},
        {"no terminal, opened by others", QSerialPort::UnsupportedOperationError,
         noTerminal(PortHolder{10294, QStringLiteral("bash")}), PortFault::NotSerialPort,
         "/dev/ttyUSB0 is not a serial port. Check the device name."},
        {"no error", QSerialPort::NoError, facts(true), PortFault::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is built from the fault found here, not from the expected one, so a wrong
        // classification usually shows up in both checks.
        const PortFault fault = PortDiagnostics::Classify(c.error, c.facts);
        EXPECT_EQ(fault, c.fault);
        // Every case gets the same system text, yet only PortFault::Other may show it, with the
        // device in front and a full stop added.
        EXPECT_EQ(
            PortDiagnostics::Line(kDevice, fault, c.facts, QStringLiteral("Inappropriate ioctl for device")),
            QString::fromUtf8(c.line));
    }
}

// The facts an open consults come through the seam: the port's failed open carries the injected cause.
TEST(PortDiagnosis, OpenCarriesTheLineOfTheCauseFoundAndClearsItOnTheNextOpen)
{
    // The folder exists but nothing is created in it, so the name is sure to be missing.
    QTemporaryDir folder;
    mSerial serial;
    serial.device = folder.filePath(QStringLiteral("ttyNone"));
    EXPECT_NE(serial.Open(), 0);
    EXPECT_EQ(serial.OpenDiagnosis(), serial.device + QStringLiteral(": no such device. Check that the "
                                                                     "adapter is plugged in and that the "
                                                                     "name is right."));

    SimOnPty sim;
    // The port is really held by this process, so "minicom" and 4242 in the result can come only
    // from these injected facts.
    PortDiagnostics::SetFactsForTesting([](const QString&) {
        return facts(true, {}, false, PortHolder{4242, QStringLiteral("minicom")});
    });
    // The system's facts come back whatever this test finds.
    const struct Restore
    {
        ~Restore() { PortDiagnostics::SetFactsForTesting({}); }
    } restore;
    mSerial first;
    first.device = sim.device();
    ASSERT_EQ(first.Open(), 0);
    mSerial second;
    second.device = sim.device();
    EXPECT_NE(second.Open(), 0);
    // The system's facts are back before the line is read, which shows that the failed Open stored
    // its diagnosis and OpenDiagnosis does not work it out later.
    PortDiagnostics::SetFactsForTesting({});
    EXPECT_EQ(second.OpenDiagnosis(), sim.device() + QStringLiteral(": in use by another program (minicom, "
                                                                    "pid 4242). Close that program and "
                                                                    "try again."));
    // The second port can open only after this release. Its success must also empty the line left
    // by the failure.
    first.Close();
    EXPECT_EQ(second.Open(), 0);
    EXPECT_TRUE(second.OpenDiagnosis().isEmpty());
}

// Qt's lock file names this process as the holder (it stops root too).
TEST(PortDiagnosis, PortLockedByAnotherOpenNamesTheHolderFromTheLockFile)
{
    SimOnPty sim;
    mSerial first;
    first.device = sim.device();
    ASSERT_EQ(first.Open(), 0);
    mSerial second;
    second.device = sim.device();
    ASSERT_NE(second.Open(), 0);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The first arg call fills %1 and %2 in one pass, so a percent sign in the device name cannot
    // be taken for a marker; the second fills %3.
    EXPECT_EQ(second.OpenDiagnosis(), QStringLiteral("%1: in use by another program (%2, pid %3). Close that "
                                                     "program and try again.")
                                          .arg(sim.device(), program)
                                          .arg(QCoreApplication::applicationPid()));
}

// Another process has the terminal open in exclusive mode; the system's table of open files names it.
TEST(PortDiagnosis, PortHeldExclusivelyByAnotherProcessNamesThatProcess)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens a terminal in exclusive mode all the same";
    SimOnPty sim;
    // Encoded before the fork, so the child has the bytes ready and needs nothing but system
    // calls.
    const QByteArray path = QFile::encodeName(sim.device());
    // Two pipes keep the processes in step: ready brings one byte once the child has tried to take
    // the terminal, and release ends the child's wait through end of file.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child inherits a write end of release as well. While it kept that open, its own read
    // would never see end of file, and the parent would wait for it forever.
    if (child == 0) {
        ::close(release[1]); // the parent's close of its end is the signal to go
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
        // A failure is reported as 'n', so the parent stops at its check instead of waiting for a
        // byte.
        const char state = fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &state, 1);
        // This read blocks and so keeps the terminal held during the parent's checks. Leaving
        // through _exit skips destructors and exit handlers, so the copies of the simulator and
        // the test runner are not torn down here.
        char byte = 0;
        (void)!::read(release[0], &byte, 1); // until the test is done
        ::_exit(0);
    }
    char state = 0;
    // Blocks until the child has answered; opening earlier could succeed before the terminal is
    // exclusive.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');

    mSerial serial;
    serial.device = sim.device();
    EXPECT_NE(serial.Open(), 0);
    // The child was forked without running another program, so it bears this program's name and
    // only the pid tells the two apart.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(serial.OpenDiagnosis(), QStringLiteral("%1: in use by another program (%2, pid %3). Close that "
                                                     "program and try again.")
                                          .arg(sim.device(), program)
                                          .arg(child));
    ::close(release[1]);
    // The wait must follow the close of release[1], which is what lets the child end; it also
    // leaves no zombie behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(release[0]);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A device node whose owner has no rights and whose group has: the line names the group and the command.
TEST(PortDiagnosis, DeviceThisUserMayNotOpenNamesTheGroupAndTheCommandToJoinIt)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores file modes";
    QTemporaryDir folder;
    const QString node = folder.filePath(QStringLiteral("ttyLocked"));
    QFile file(node);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The mode becomes 060. The system checks the owner's bits first and stops there, so the owner
    // is refused even as a member of the group that may read and write.
    ASSERT_TRUE(file.setPermissions(QFile::ReadGroup | QFile::WriteGroup));
    mSerial serial;
    serial.device = node;
    EXPECT_NE(serial.Open(), 0);
    // The new file is expected to carry the group this process runs with, so the name is looked up
    // rather than fixed.
    const QString group = QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name);
    EXPECT_TRUE(serial.OpenDiagnosis().startsWith(node + QStringLiteral(": permission denied.")))
        << serial.OpenDiagnosis().toStdString();
    // The space after the group name makes the match end there, so a longer name with the same
    // start would not pass. The user name that follows is left unchecked.
    EXPECT_TRUE(serial.OpenDiagnosis().contains(QStringLiteral("\"sudo usermod -aG %1 ").arg(group)))
        << serial.OpenDiagnosis().toStdString();
    EXPECT_TRUE(serial.OpenDiagnosis().endsWith(QStringLiteral("then log out and log in again.")));
}

} // namespace

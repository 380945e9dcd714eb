// The port's lock as kestrava-cli meets it: every spelling of a held device is refused with exit 3; a lock
// file that names no running process is taken over (and said); a device that is no terminal is named as no
// serial port.
#include "CliRun.h"
#include "PortDiagnosis.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each run of the tool in these tests uses this one command, so a different exit code comes from
// the state of the port and not from the arguments.
const QStringList kInfo{QStringLiteral("info")};

// The lock file Qt's serial port takes for `device` (the first of the folders that exists).
QString lockFileOf(const QString& device)
{
    // The order of LockFilePaths decides: the first path whose parent folder is writable wins.
    // With no such folder the result is empty, which callers must check before they open it.
    for (const QString& path : PortDiagnostics::LockFilePaths(device))
        if (QFileInfo(QFileInfo(path).path()).isWritable())
            return path;
    return {};
}

bool anyLockLeft(const QString& device)
{
    // Looks at every candidate path, not just the one lockFileOf picks, so a lock left in another
    // folder is found too.
    for (const QString& path : PortDiagnostics::LockFilePaths(device))
        if (QFileInfo::exists(path))
            return true;
    return false;
}

TEST(CliPortLock, EverySpellingOfAHeldPortIsRefusedWithThree)
{
    SimOnPty sim("qz345-4.01");
    const QString device = sim.device(); // /dev/pts/N
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("port"));
    const QString chain = folder.filePath(QStringLiteral("port-of-port"));
    ASSERT_TRUE(QFile::link(device, link));
    // Points at the first link and not at the device, so two links must be followed to reach the
    // terminal.
    ASSERT_TRUE(QFile::link(link, chain));
    const QString number = QFileInfo(device).fileName();
    const QString spellings[] = {
        link,
        chain,
        QStringLiteral("//dev//pts/") + number,
        QStringLiteral("/dev/pts/../pts/") + number,
        QStringLiteral("/dev/./pts/") + number,
        QDir::current().relativeFilePath(device),
    };
    mSerial holder;
    holder.device = device;
    // The port is held under its plain name, so a refusal below means the other spelling was
    // traced back to the same device.
    ASSERT_EQ(holder.Open(), 0);
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        const CliRun run = runCli(kInfo, spelling);
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("in use by another program")) << run.err.toStdString();
    }
    // The closing run needs the port free: exit 0 for a spelling refused just before shows that
    // the holder caused the refusal, not the spelling.
    holder.Close();
    EXPECT_EQ(runCli(kInfo, QStringLiteral("//dev//pts/") + number).exitCode, 0);
}

// The pid of a process that has ended.
long long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child stays a zombie whose pid still counts as existing, so
    // the wait must come before the pid is returned.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(CliPortLock, ALockFileThatNamesNoRunningProcessIsTakenOver)
{
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    // The binary case passes its length of 6 because it holds a zero byte; without it the array
    // would end after the first two bytes.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("not a pid\n")},
        {"binary garbage", QByteArray("\xff\xfe\x00\x80\x01\x02", 6)},
        {"a dead process", QByteArray::number(deadPid()) + "\nminicom\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOnPty sim("qz345-4.01");
        const QString lock = lockFileOf(sim.device());
        ASSERT_FALSE(lock.isEmpty());
        QFile file(lock);
        // For the empty case write returns 0, which equals the size, so the check holds there too.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.content) == c.content.size());
        file.close();

        // No holder is named for it.
        const PortFacts facts = PortDiagnostics::Gather(sim.device());
        // Passes with no holder at all or with one of another name; only the dead process case
        // writes this name into the file.
        EXPECT_FALSE(facts.holder && facts.holder->program == QLatin1String("minicom"));

        const CliRun run = runCli(kInfo, sim.device());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Compares the whole list, so one extra line on standard error fails the case.
        EXPECT_EQ(run.errLines(),
                  QStringList{QStringLiteral("kestrava-cli: %1: the lock file %2 named no running "
                                             "program; it was taken over.")
                                  .arg(sim.device(), lock)});
        EXPECT_FALSE(anyLockLeft(sim.device())) << "the tool's own lock is gone with it";
    }
}

// A lock file in the oldest convention (the pid alone) naming a process that runs holds the port.
TEST(CliPortLock, ALockFileOfARunningProcessHoldsThePort)
{
    SimOnPty sim("qz345-4.01");
    const QString lock = lockFileOf(sim.device());
    ASSERT_FALSE(lock.isEmpty());
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The test's own pid is certain to be running for as long as the tool looks at it.
    file.write(QByteArray::number(static_cast<long long>(::getpid())) + "\n");
    file.close();
    const CliRun run = runCli(kInfo, sim.device());
    EXPECT_EQ(run.exitCode, 3);
    // The file holds no program name, so the expected one is this test's executable, found through
    // the pid.
    EXPECT_TRUE(run.err.contains(QStringLiteral("in use by another program (%1, pid %2)")
                                     .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                     .arg(::getpid())
                                     .toLocal8Bit()))
        << run.err.toStdString();
    // A refused run must leave the holder's lock in place.
    EXPECT_TRUE(QFile::exists(lock));
    // Pseudo-terminal numbers are reused, so a leftover lock naming this live process could block
    // a later test.
    QFile::remove(lock);
}

TEST(CliPortLock, ADeviceThatIsNoTerminalIsNoSerialPort)
{
    QTemporaryDir folder;
    // The name begins like a terminal's, so the name alone cannot settle the answer.
    const QString plainFile = folder.filePath(QStringLiteral("ttyFile"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& device : {QStringLiteral("/dev/null"), plainFile}) {
        SCOPED_TRACE(device.toStdString());
        const CliRun run = runCli(kInfo, device);
        // A held port gives the same exit code, so the message checks below tell the two apart.
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.contains((device + QStringLiteral(" is not a serial port.")).toLocal8Bit()))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("in use")) << run.err.toStdString();
    }
}

} // namespace

// kestrava-cli checking the settings file of a write: a file with no known setting, and with --strict a
// file with any line not taken, ends the command before the port is opened; a file the program saved
// passes.
#include "PortDiagnosis.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace {

const QString kMissingDevice = QStringLiteral("/dev/kestrava-no-such-port");

struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KESTRAVA_CLI_PATH), arguments);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "kestrava-cli did not end";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

class CliConfigTest : public ::testing::Test
{
protected:
    QString fileWith(const QByteArray& contents)
    {
        const QString path = folder.filePath(QStringLiteral("file%1.bcf").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        return path;
    }
    // A file the program saved from the simulated module, every section included.
    QByteArray readFrom(SimOnPty& sim)
    {
        const QString path = folder.filePath(QStringLiteral("read.bcf"));
        const CliRun run = runCli({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
                                   QStringLiteral("--advanced"), QStringLiteral("--output"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The frames a plain read sends: what a write that sends no set command sends.
    std::vector<std::vector<std::uint8_t>> framesOfARead(SimOnPty& sim)
    {
        sim.clearRequests();
        EXPECT_EQ(runCli({QStringLiteral("read"), QStringLiteral("--port"), sim.device()}).exitCode, 0);
        return sim.requests();
    }

    QTemporaryDir folder;
    int files = 0;
};

// Exit 8 with a port that does not exist shows the port was never opened (that would be exit 3).
TEST_F(CliConfigTest, RefusesTheFileBeforeThePortIsOpened)
{
    struct Case
    {
        const char* name;
        QByteArray contents;
        bool strict;
        const char* message;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, "holds no setting this program knows"},
        {"binary", QByteArray("\x00\x01\xFE\xFF\x80 \x02", 7), false, "holds no setting this program knows"},
        {"an unknown key, --strict", "Bluetooth Device Name: A\r\nColour: red\r\n", true,
         "\"Colour\" is not a key any page reads here."},
        {"a bad value, --strict",
         "Bluetooth Device Name: A\r\nSniff mode enabled: Yes\r\nSniff max interval: x\r\n", true,
         "\"Sniff max interval\": the value \"x\" was not taken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments{QStringLiteral("write"), QStringLiteral("--port"), kMissingDevice};
        if (c.strict)
            arguments << QStringLiteral("--strict");
        const CliRun run = runCli(arguments << fileWith(c.contents));
        EXPECT_EQ(run.exitCode, 8) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
    }
}

TEST_F(CliConfigTest, StrictPassesAFileTheProgramSavedAndRefusesOtherLinesBeforeAnySetCommand)
{
    SimOnPty sim("qz345-4.01");
    const QByteArray own = readFrom(sim);
    sim.clearRequests();
    CliRun run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                         QStringLiteral("--advanced"), QStringLiteral("--strict"), fileWith(own)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    // A generation-3 section in a generation-4 module's file: refused before the port is opened.
    sim.clearRequests();
    run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(), QStringLiteral("--strict"),
                  fileWith(own + "# Power save settings\r\nSniff mode enabled: No\r\n")});
    EXPECT_EQ(run.exitCode, 8);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("\"Sniff mode enabled\" is a setting of protocol generation 3")))
        << run.err.toStdString();
    EXPECT_TRUE(sim.requests().empty());

    // The generation-4 file on a generation-3 module: known only once the module is read, so the port is
    // open, but no set command is sent.
    SimOnPty gen3("qz345-3.02");
    run = runCli({QStringLiteral("write"), QStringLiteral("--port"), gen3.device(),
                  QStringLiteral("--strict"), fileWith(own)});
    EXPECT_EQ(run.exitCode, 8);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("is a setting of protocol generation 4 modules; this module is "
                                        "generation 3.")))
        << run.err.toStdString();
    const std::vector<std::vector<std::uint8_t>> refused = gen3.requests();
    gen3.clearRequests();
    ASSERT_EQ(runCli({QStringLiteral("read"), QStringLiteral("--port"), gen3.device()}).exitCode, 0);
    EXPECT_EQ(refused, gen3.requests()) << "the refused write sent more than a read";

    // Without --strict the lines are reported on standard error and the write goes on.
    run = runCli(
        {QStringLiteral("write"), QStringLiteral("--port"), sim.device(), fileWith(own + "Colour: red\r\n")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"Colour\" is not a key any page reads here.")));
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace

namespace {

// Where a write stopped, whatever the page's position, and what the module may hold of that page: a
// command answered with a wrong opcode may have been taken, one refused with a status was not.
TEST_F(CliConfigTest, AWriteThatFailsPartWaySaysWhichPagesWereWritten)
{
    struct Case
    {
        const char* name;
        std::uint8_t opcode;
        SimFault fault;
        const char* said; // empty: no line about where the write stopped
    };
    const Case cases[] = {
        {"the Serial page refused", 0x15, SimFault::status(253),
         "kestrava-cli: The write stopped on the Serial port page; the module already holds the new values "
         "of: General. The configuration before the write is in the backup "},
        {"the first set answered wrongly", 0x1D, SimFault::opcode(0x77),
         "kestrava-cli: The write stopped on the General page; the module may hold some of that page's new "
         "values. The configuration before the write is in the backup "},
        {"the second set answered wrongly", 0x1F, SimFault::opcode(0x77),
         "kestrava-cli: The write stopped on the General page; the module may hold some of that page's new "
         "values."},
        {"the first set refused", 0x1D, SimFault::status(253), ""},
    };
    SimOnPty sim("qz345-3.02");
    const QString file = fileWith(readFrom(sim));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.with([&c](ModuleSimulator& m) { m.SetFault(c.opcode, c.fault); });
        const CliRun run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(), file});
        sim.with([&c](ModuleSimulator& m) { m.ClearFault(c.opcode); });
        EXPECT_EQ(run.exitCode, 6);
        if (*c.said == 0) {
            EXPECT_FALSE(run.err.contains(QStringLiteral("The write stopped"))) << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.said))) << run.err.toStdString();
        }
    }
}

} // namespace

namespace {

// Starts kestrava-cli and, once the module has received `opcode`, sends `signal`; then lets the module answer
// (unless `answer` is false: the command then times out) and waits for the end.
CliRun runAndSignal(SimOnPty& sim, const QStringList& arguments, std::uint8_t opcode, int signal,
                    bool answerAfterSignal = true)
{
    // The module holds its answer to `opcode` back until the tool has taken the signal, so the signal
    // lands while that command is on the line however busy the machine is; then it answers (with the value
    // it holds, for a read).
    SimBytes answer;
    sim.with([&](ModuleSimulator& module) {
        const SimBytes value = module.Setting(opcode);
        answer = {opcode, static_cast<std::uint8_t>(1 + value.size()), SimStatus::Ok};
        answer.insert(answer.end(), value.begin(), value.end());
        module.SetFault(opcode, SimFault::noAnswer(1));
    });
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(KESTRAVA_CLI_PATH), arguments);
    CliRun run;
    EXPECT_TRUE(process.waitForStarted());
    const auto received = [&] {
        for (const std::vector<std::uint8_t>& frame : sim.requests())
            if (!frame.empty() && frame.front() == opcode)
                return true;
        return false;
    };
    const QDeadlineTimer deadline(30000);
    while (!received() && !deadline.hasExpired() && process.state() == QProcess::Running)
        std::this_thread::yield();
    EXPECT_TRUE(received());
    ::kill(static_cast<pid_t>(process.processId()), signal);
    QByteArray err;
    while (!err.contains("finishing the command on the line") && !deadline.hasExpired() &&
           process.waitForReadyRead(1000))
        err += process.readAllStandardError();
    EXPECT_TRUE(err.contains("finishing the command on the line")) << err.toStdString();
    if (answerAfterSignal)
        sim.with([&](ModuleSimulator& module) { module.SendRaw(answer, SimClock::now()); });
    EXPECT_TRUE(process.waitForFinished(60000));
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(err + process.readAllStandardError());
    return run;
}

// The opcodes from the first set command (the device name, 0x1D) on.
std::vector<std::uint8_t> writeOpcodes(const std::vector<std::vector<std::uint8_t>>& frames)
{
    std::vector<std::uint8_t> opcodes;
    for (const std::vector<std::uint8_t>& frame : frames)
        if (!frame.empty() && (!opcodes.empty() || frame.front() == 0x1D))
            opcodes.push_back(frame.front());
    return opcodes;
}

// No lock file of the port is left behind.
bool lockLeft(const QString& device)
{
    for (const QString& path : PortDiagnostics::LockFilePaths(mSerial::RealDeviceName(device)))
        if (QFileInfo::exists(path))
            return true;
    return false;
}

// SIGINT, SIGTERM and SIGHUP while the read before the write runs, between two pages, while a set command
// waits for its answer, and while one goes unanswered until it times out: the command on the line is
// finished, nothing more is sent but the end of the session, the note says what the module holds and where
// the backup is, and the port's lock is gone.
TEST_F(CliConfigTest, ASignalEndsTheWriteAfterTheCommandOnTheLineAndSaysWhatWasWritten)
{
    SimOnPty sim("qz345-4.01", true);
    const QByteArray before = readFrom(sim);
    const QString file = fileWith(before);
    sim.clearRequests();
    ASSERT_EQ(runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(), file}).exitCode, 0);
    const std::vector<std::uint8_t> wholeWrite = writeOpcodes(sim.requests());
    ASSERT_GT(wholeWrite.size(), 3u);
    const std::uint8_t endSession = wholeWrite.back();

    // 0x14 is one of the read's get commands, before any set; the General page sends the device
    // name (0x1D), then the service name (0x1F); the Serial page follows.
    struct Case
    {
        const char* name;
        std::uint8_t onTheLine;
        bool answered;
        std::vector<std::uint8_t> sent; // from the first set command on, the end of the session last
        const char* said;
    };
    const Case cases[] = {
        {"before the first set", 0x14, true, {}, "kestrava-cli: interrupted; nothing was written."},
        {"during a set",
         0x1D,
         true,
         {0x1D, endSession},
         "kestrava-cli: interrupted; the General page was written in part."},
        {"during a set that times out",
         0x1D,
         false,
         {0x1D, endSession},
         "kestrava-cli: interrupted; the General page was written in part."},
        {"between pages",
         0x1F,
         true,
         {0x1D, 0x1F, endSession},
         "kestrava-cli: interrupted; the module holds the new values of: General."},
    };
    for (const Case& c : cases)
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(testing::Message() << c.name << ", signal " << signal);
            sim.clearRequests();
            const CliRun run = runAndSignal(sim,
                                            {QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                                             QStringLiteral("--timeout"), QStringLiteral("1500"), file},
                                            c.onTheLine, signal, c.answered);
            EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.said))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QStringLiteral("wrote ")));
            if (c.answered) {
                EXPECT_FALSE(run.err.contains(QStringLiteral("Could not write"))) << "a stop is no failure";
            }
            EXPECT_EQ(writeOpcodes(sim.requests()), c.sent);
            ASSERT_FALSE(sim.requests().empty());
            EXPECT_EQ(sim.requests().back(), (std::vector<std::uint8_t>{endSession, 0x00}));
            EXPECT_FALSE(lockLeft(sim.device()));

            const QString prefix = QStringLiteral("kestrava-cli: backup of the module's configuration: ");
            const qsizetype at = run.err.indexOf(prefix);
            if (c.sent.empty()) {
                EXPECT_LT(at, 0) << "no backup before the write began";
                continue;
            }
            ASSERT_GE(at, 0) << run.err.toStdString();
            QFile backup(run.err.mid(at + prefix.size()).section(u'\n', 0, 0));
            ASSERT_TRUE(backup.open(QIODevice::ReadOnly)) << backup.fileName().toStdString();
            EXPECT_EQ(backup.readAll(), before) << "the backup holds the module's whole configuration";
        }
}

// Standard output and standard error a pipe nobody reads any more (as `... 2>&1 | head -1` leaves them):
// every write there fails, the write to the module goes on to its end and the session is ended, and the exit
// code is the module's.
TEST_F(CliConfigTest, AClosedPipeChangesNothingOfTheWrite)
{
    SimOnPty sim("qz345-4.01");
    const QString file = fileWith(readFrom(sim));
    sim.clearRequests();
    ASSERT_EQ(runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(), file}).exitCode, 0);
    const std::vector<std::vector<std::uint8_t>> whole = sim.requests();
    sim.clearRequests();

    QProcess process;
    process.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) != 0)
            ::_exit(99);
        ::close(ends[0]); // nobody reads: every write to the pipe fails
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
    });
    process.start(QStringLiteral(KESTRAVA_CLI_PATH),
                  {QStringLiteral("write"), QStringLiteral("--port"), sim.device(), file});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "no SIGPIPE";
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(sim.requests(), whole) << "every set command and the end of the session";
}

TEST_F(CliConfigTest, ASignalDuringReadLeavesNoFile)
{
    SimOnPty sim("qz345-4.01", true);
    const QString output = folder.filePath(QStringLiteral("out.bcf"));
    const CliRun run = runAndSignal(
        sim,
        {QStringLiteral("read"), QStringLiteral("--port"), sim.device(), QStringLiteral("--output"), output},
        0x14, SIGINT);
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("interrupted; nothing was saved.")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace

namespace {

TEST_F(CliConfigTest, AWriteNamesItsBackupUnlessToldNotToMakeOne)
{
    SimOnPty sim("qz345-3.02");
    const QString file = fileWith(readFrom(sim));
    CliRun run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    const QString prefix = QStringLiteral("kestrava-cli: backup of the module's configuration: ");
    ASSERT_TRUE(lines[0].startsWith(prefix)) << lines[0].toStdString();
    QFile backup(lines[0].mid(prefix.size()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_TRUE(backup.readAll().contains("Bluetooth Device Name: "));

    run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                  QStringLiteral("--no-backup"), file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.err.contains(QStringLiteral("backup")));
}

} // namespace

namespace {

// diff and --dry-run compare the module's whole configuration (advanced sections included, also when the
// file was read without them) with what the file gives; --dry-run sends no set command.
TEST_F(CliConfigTest, DiffAndDryRunListExactlyTheKeysTheFileChanges)
{
    SimOnPty sim("qz345-4.01");
    QByteArray own = readFrom(sim);
    const CliRun same =
        runCli({QStringLiteral("diff"), QStringLiteral("--port"), sim.device(), fileWith(own)});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty()) << same.out.toStdString();

    const qsizetype at = own.indexOf("Max TX Power: ");
    ASSERT_GE(at, 0);
    const QByteArray oldPower = own.mid(at + 14, own.indexOf('\r', at) - at - 14);
    own.replace(at, own.indexOf('\r', at) - at, "Max TX Power: 2");
    const QString changed = fileWith(own);
    const CliRun diff = runCli({QStringLiteral("diff"), QStringLiteral("--port"), sim.device(), changed});
    EXPECT_EQ(diff.exitCode, 7);
    EXPECT_EQ(QString::fromLatin1(diff.out).trimmed(),
              QStringLiteral("Max TX Power: module %1, file 2").arg(QString::fromLatin1(oldPower)));

    sim.clearRequests();
    const CliRun dry = runCli({QStringLiteral("write"), QStringLiteral("--dry-run"), QStringLiteral("--port"),
                               sim.device(), changed});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(
        QString::fromLatin1(dry.out).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("# Scan and Output power settings"),
                     QStringLiteral("Max TX Power: module %1, new 2").arg(QString::fromLatin1(oldPower))}));
    const std::vector<std::vector<std::uint8_t>> dryFrames = sim.requests();
    sim.clearRequests();
    ASSERT_EQ(runCli({QStringLiteral("read"), QStringLiteral("--port"), sim.device()}).exitCode, 0);
    EXPECT_EQ(dryFrames, sim.requests()) << "the dry run sent more than a read";
}

} // namespace

namespace {

QByteArray withValue(QByteArray file, const QByteArray& key, const QByteArray& value)
{
    const qsizetype start = file.indexOf("\n" + key + ": ") + 1;
    EXPECT_GT(start, 0) << key.toStdString();
    return file.replace(start, file.indexOf('\r', start) - start, key + ": " + value);
}

// --strict refuses a value a page takes as another one as it refuses one that leaves its setting, before any
// set command; without --strict both are reported and the (dry) write goes on.
TEST_F(CliConfigTest, StrictRefusesValuesTakenAsAnotherAndValuesNotTaken)
{
    SimOnPty sim("qz345-4.01");
    const QByteArray own = readFrom(sim);
    const std::vector<std::vector<std::uint8_t>> readFrames = framesOfARead(sim);
    struct Case
    {
        const char* key;
        const char* value;
        const char* reported;
    };
    const Case cases[] = {
        {"Inquiry scan enabled", "yes",
         "\"Inquiry scan enabled\": the value \"yes\" was taken as No (the page knows \"Yes\" and \"No\")."},
        {"Device mode", "Endpoint",
         "\"Device mode\": the value \"Endpoint\" was taken as Endpoint (slave) (the page knows \"Connecting "
         "(master)\" and \"Endpoint (slave)\")."},
        {"Synchronous connection max latency", "16 ",
         "\"Synchronous connection max latency\": the value \"16 \" was taken as 0."},
        {"Serial baudrate", "abc",
         "\"Serial baudrate\": the value \"abc\" was not taken (the page knows \"2400\""},
        {"Serial baudrate", "12345", "\"Serial baudrate\": the value \"12345\" was not taken"},
        {"Serial parity", "Bogus",
         "\"Serial parity\": the value \"Bogus\" was not taken (the page knows \"None\", \"Odd\" and "
         "\"Even\")."},
        {"Serial databits", "abc", "\"Serial databits\": the value \"abc\" was not taken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        const QString file = fileWith(withValue(own, c.key, c.value));
        sim.clearRequests();
        CliRun run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                             QStringLiteral("--strict"), file});
        EXPECT_EQ(run.exitCode, 8) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.reported))) << run.err.toStdString();
        EXPECT_TRUE(sim.requests().empty() || sim.requests() == readFrames) << "a set command was sent";

        run = runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                      QStringLiteral("--dry-run"), file});
        EXPECT_NE(run.exitCode, 8) << run.err.toStdString(); // a latency of 0 then fails its check
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.reported))) << run.err.toStdString();
    }
}

// A dry run runs the checks the write makes before its first set command and ends as the write would:
// exit 5 for a value a page refuses, with or without --strict, and no set command either way.
TEST_F(CliConfigTest, ADryRunEndsAsTheWriteWould)
{
    SimOnPty sim("qz345-4.01");
    const QByteArray own = readFrom(sim);
    const std::vector<std::vector<std::uint8_t>> readFrames = framesOfARead(sim);
    struct Case
    {
        const char* name;
        QByteArray file;
        int exitCode;
    };
    const Case cases[] = {
        {"the module's own file", own, 0},
        {"a 40-digit passkey", withValue(own, "Require passkey", QByteArray(40, '7')), 5},
        {"data bits no module takes", withValue(own, "Serial databits", "99"), 5},
        {"a transmit power out of range", withValue(own, "Max TX Power", "999"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = fileWith(c.file);
        for (const bool strict : {false, true}) {
            SCOPED_TRACE(strict ? "--strict" : "without --strict");
            QStringList arguments{QStringLiteral("write"), QStringLiteral("--port"), sim.device(),
                                  QStringLiteral("--dry-run")};
            if (strict)
                arguments << QStringLiteral("--strict");
            sim.clearRequests();
            const CliRun dry = runCli(arguments << file);
            EXPECT_EQ(dry.exitCode, c.exitCode) << dry.err.toStdString();
            EXPECT_EQ(sim.requests(), readFrames) << "the dry run sent more than a read";
        }
        if (c.exitCode != 0) {
            sim.clearRequests();
            const CliRun write =
                runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.device(), file});
            EXPECT_EQ(write.exitCode, c.exitCode) << write.err.toStdString();
            EXPECT_EQ(sim.requests(), readFrames) << "the refused write sent a set command";
        }
    }
}

} // namespace

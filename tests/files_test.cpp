// The files the programs write, under attack: a disk that fills up (a file size limit), a backup that
// cannot be saved, secrets in files others could read, a trace that names the file a command works on,
// two backups at once, a symbolic link another user planted in a shared folder, and the simulator's link.

#include "Backups.h"
#include "CheckedFile.h"
#include "CliRun.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "SettingsFile.h"
#include "TrafficLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray kOld = "# the file as it was\r\nA: 1\r\n";
const QString kMissingDevice = QStringLiteral("/dev/kestrava-no-such-port");
constexpr uid_t kNobody = 65534;

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

std::set<std::uint8_t> opcodesOf(const std::vector<std::vector<std::uint8_t>>& frames)
{
    std::set<std::uint8_t> opcodes;
    for (const auto& frame : frames)
        if (!frame.empty())
            opcodes.insert(frame.front());
    return opcodes;
}

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program's data folder, in the test's own home (see TestMain), starts afresh.
        QDir(QFileInfo(Backups::Folder()).absolutePath()).removeRecursively();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // What `read` gives the module now (with the advanced sections when asked).
    QByteArray readModule(const QString& device, bool advanced = false)
    {
        QStringList arguments{QStringLiteral("read")};
        if (advanced)
            arguments << QStringLiteral("--advanced");
        const CliRun run = runCli(arguments, device);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out;
    }

    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------------------------------------
// A full disk: each of the tool's file writers, with a file size limit cutting the file at its start or
// part-way, fails with the system's reason and exit 8, leaves no short or empty file and no temporary one,
// keeps the file written before; a write whose backup failed (also for want of its folder) sends no set
// command.

enum class Writer
{
    SettingsFile, // read --output
    Backup,       // the backup before write
    BackupFolder, // the same, with a file in the place of the backup folder
    Trace,        // --trace of info (a few frames) or of read --advanced (many)
};

struct LimitCase
{
    const char* name;
    Writer writer;
    bool large;   // --advanced: the whole configuration, or the many frames of its read
    rlim_t limit; // 0: none
    const char* reason;
};

TEST_F(FilesTest, EveryWriterUnderAFileSizeLimitFailsWholeAndKeepsTheOldFile)
{
    const LimitCase table[] = {
        {"SettingsFileCutAtItsStart", Writer::SettingsFile, false, 100, "File too large"},
        {"SettingsFileCutPartWay", Writer::SettingsFile, true, 1500, "File too large"},
        {"BackupCutAtItsStart", Writer::Backup, false, 100, "File too large"},
        {"BackupCutPartWay", Writer::Backup, true, 1500, "File too large"},
        {"NoBackupFolder", Writer::BackupFolder, false, 0, "Not a directory"},
        {"TraceOfAShortRun", Writer::Trace, false, 100, "File too large"},
        {"TraceOfALongRun", Writer::Trace, true, 2048, "File too large"},
    };
    SimOnPty sim("qz345-3.02");
    const QByteArray module = readModule(sim.device(), true);
    const std::set<std::uint8_t> readOpcodes = opcodesOf(sim.requests());
    for (const LimitCase& c : table) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("target"));
        const QString settings = folder.filePath(QStringLiteral("module.bcf"));
        ASSERT_TRUE(writeFile(target, kOld));
        ASSERT_TRUE(writeFile(settings, module));
        QStringList arguments;
        QString expected;
        switch (c.writer) {
        case Writer::SettingsFile:
            arguments = {QStringLiteral("read"), QStringLiteral("--output"), target};
            expected =
                QStringLiteral("The settings could not be saved to \"%1\": File too large.").arg(target);
            break;
        case Writer::Backup:
            arguments = {QStringLiteral("write"), settings};
            expected = QStringLiteral("The backup could not be saved to \"%1/").arg(Backups::Folder());
            break;
        case Writer::BackupFolder:
            QDir(Backups::Folder()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(Backups::Folder()).absolutePath()));
            ASSERT_TRUE(writeFile(Backups::Folder(), "a file in the folder's place"));
            arguments = {QStringLiteral("write"), settings};
            expected = QStringLiteral("The backup folder \"%1\" could not be created: Not a directory.")
                           .arg(Backups::Folder());
            break;
        case Writer::Trace:
            arguments = {c.large ? QStringLiteral("read") : QStringLiteral("info"), QStringLiteral("--trace"),
                         target};
            expected = QStringLiteral("kestrava-cli: the trace could not be written to %1: File too large.")
                           .arg(target);
            break;
        }
        if (c.large)
            arguments << QStringLiteral("--advanced");
        sim.clearRequests();
        const CliRun run = runCli(withPort(arguments, sim.device()), c.limit);

        EXPECT_EQ(run.exitCode, 8) << run.err.toStdString();
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_TRUE(err.contains(expected)) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.reason))) << err.toStdString();
        EXPECT_EQ(contentsOf(target), kOld) << "the file written before, byte for byte";
        EXPECT_EQ(entriesOf(folder.path()),
                  (QStringList{QStringLiteral("module.bcf"), QStringLiteral("target")}))
            << "no short or temporary file";
        if (c.writer == Writer::Backup || c.writer == Writer::BackupFolder) {
            if (c.writer == Writer::Backup) {
                EXPECT_EQ(entriesOf(Backups::Folder()), QStringList{}) << "no backup, whole or short";
            }
            QFile::remove(Backups::Folder());
            const std::set<std::uint8_t> sent = opcodesOf(sim.requests());
            for (const std::uint8_t opcode : sent)
                EXPECT_TRUE(readOpcodes.count(opcode) == 1 || opcode == 0x50)
                    << "a command a read does not send: " << int(opcode);
            EXPECT_TRUE(err.contains(QStringLiteral("nothing was written"))) << err.toStdString();
        }
        if (c.writer == Writer::Trace) {
            EXPECT_FALSE(run.out.isEmpty()) << "the command's own work stands";
        }
    }
}

// The traffic log's Save, small and large: refused whole under the limit, the old file kept.
TEST_F(FilesTest, TheTrafficLogsSaveUnderAFileSizeLimitKeepsTheOldFile)
{
    struct Case
    {
        const char* name;
        int frames;
        rlim_t limit;
    };
    const Case table[] = {{"AFewFrames", 3, 64}, {"ManyFrames", 3000, 64 * 1024}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        TrafficLog log;
        const std::array<std::uint8_t, 6> frame{0x01, 0x04, 0xff, 0x00, 0x55, 0xaa};
        for (int i = 0; i < c.frames; ++i)
            log.Record(FrameDirection::Sent, frame);
        const QString target = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(target, kOld));
        QString error;
        bool saved = true;
        {
            const FileSizeLimit limit(c.limit);
            saved = log.SaveTo(target, &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, QStringLiteral("%1 could not be written: File too large").arg(target));
        EXPECT_EQ(contentsOf(target), kOld);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QString::fromLatin1(c.name)});
        QFile::remove(target);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Who may read: backups and traces hold what others must not read; settings files follow the umask.

TEST_F(FilesTest, BackupsTracesAndSavedLogsAreTheUsersAlone)
{
    const mode_t umask = ::umask(022);
    // A backup folder an earlier version left open to others is closed.
    ASSERT_TRUE(QDir().mkpath(Backups::Folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(Backups::Folder()).constData(), 0755), 0);
    SimOnPty sim("qz345-3.02");
    const QString settings = path("module.bcf");
    ASSERT_TRUE(writeFile(settings, readModule(sim.device())));
    const CliRun write = runCli(withPort({QStringLiteral("write"), settings}, sim.device()));
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    const QList<Backups::Entry> backups = Backups::List();
    ASSERT_EQ(backups.size(), 1);
    const CliRun traced = runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"),
                                           path("out.bcf"), QStringLiteral("--trace"), path("trace.txt")},
                                          sim.device()));
    ASSERT_EQ(traced.exitCode, 0) << traced.err.toStdString();
    TrafficLog log;
    ASSERT_TRUE(log.SaveTo(path("log.txt"), nullptr));
    ::umask(umask);

    struct Case
    {
        QString path;
        mode_t mode;
    };
    const Case table[] = {
        {backups.front().path, 0600}, {Backups::Folder(), 0700}, {path("trace.txt"), 0600},
        {path("log.txt"), 0600},      {path("out.bcf"), 0644}, // a settings file is the user's to share
    };
    for (const Case& c : table)
        EXPECT_EQ(modeOf(c.path), c.mode) << c.path.toStdString();
}

// ---------------------------------------------------------------------------------------------------------
// --trace may not take the place of the file the command reads or writes, by any name; the check comes
// before the port is opened (exit 2, not the missing port's 3).

TEST_F(FilesTest, ATraceNamingTheCommandsOwnFileIsAUsageError)
{
    const QString same = path("same.bcf");
    ASSERT_TRUE(writeFile(same, kOld));
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    ASSERT_EQ(::link(QFile::encodeName(same).constData(), QFile::encodeName(path("hard.bcf")).constData()),
              0);
    ASSERT_TRUE(QFile::link(same, path("soft.bcf")));
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
    };
    const QString out = path("out.bcf"); // not there yet
    const Case table[] = {
        {"TheSettingsFile", {QStringLiteral("write"), QStringLiteral("--trace"), same, same}, 2},
        {"ItByAnotherPath",
         {QStringLiteral("write"), QStringLiteral("--trace"), path("sub/../same.bcf"), same},
         2},
        {"AHardLink", {QStringLiteral("write"), QStringLiteral("--trace"), path("hard.bcf"), same}, 2},
        {"ASymbolicLink", {QStringLiteral("write"), QStringLiteral("--trace"), path("soft.bcf"), same}, 2},
        {"TheOutputToCome",
         {QStringLiteral("read"), QStringLiteral("--output"), out, QStringLiteral("--trace"),
          path("sub/../out.bcf")},
         2},
        // A terminal or pipe may take both; the missing port then ends the command.
        {"AShareableDevice",
         {QStringLiteral("read"), QStringLiteral("--output"), QStringLiteral("/dev/null"),
          QStringLiteral("--trace"), QStringLiteral("/dev/null")},
         3},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.arguments, kMissingDevice);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(
                run.errLines().value(0).startsWith(QStringLiteral("kestrava-cli: option --trace names")))
                << run.err.toStdString();
        }
        EXPECT_EQ(contentsOf(same), kOld);
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Backups made at the same moment for one module each get a name of their own and are all kept.

TEST_F(FilesTest, BackupsMadeAtOnceForOneModuleAllKeepTheirOwnFile)
{
    constexpr int kThreads = 16;
    constexpr int kEach = 3;
    std::array<QStringList, kThreads> paths;
    std::array<QStringList, kThreads> errors;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                QString error;
                const QByteArray contents = QByteArray("# backup ") + QByteArray::number(t * kEach + i);
                if (const std::optional<QString> saved =
                        Backups::Save(contents, QStringLiteral("00 07 80 1A 2B 3C"), &error))
                    paths[static_cast<std::size_t>(t)] << *saved;
                else
                    errors[static_cast<std::size_t>(t)] << error;
            }
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();

    QSet<QString> distinct;
    QSet<QByteArray> contents;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(errors[static_cast<std::size_t>(t)], QStringList{});
        for (const QString& saved : paths[static_cast<std::size_t>(t)]) {
            distinct.insert(saved);
            contents.insert(contentsOf(saved));
        }
    }
    EXPECT_EQ(distinct.size(), kThreads * kEach) << "no two backups share a name";
    EXPECT_EQ(contents.size(), kThreads * kEach) << "each backup holds its own configuration";
    EXPECT_EQ(Backups::List().size(), kThreads * kEach);
    EXPECT_EQ(entriesOf(Backups::Folder()).size(), kThreads * kEach) << "no temporary file is left";
    EXPECT_EQ(modeOf(Backups::Folder()), 0700u);
    EXPECT_EQ(modeOf(QFileInfo(Backups::Folder()).absolutePath()), 0700u) << "the folders made for it";
}

// ---------------------------------------------------------------------------------------------------------
// A symbolic link in a world-writable sticky folder is followed only when it is the user's own or the
// folder owner's, as the system follows such links for a plain open.

TEST_F(FilesTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user needs root to make";
    struct Case
    {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool chain; // the name given is the user's own link, elsewhere, to the planted one
        bool refused;
    };
    const Case table[] = {
        {"AnotherUsersLink", 01777, 0, kNobody, false, true},
        {"ReachedThroughTheUsersOwnLink", 01777, 0, kNobody, true, true},
        {"TheUsersOwnLink", 01777, 0, 0, false, false},
        {"TheFolderOwnersLink", 01777, kNobody, kNobody, false, false},
        {"AFolderThatIsNotSticky", 0777, 0, kNobody, false, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top;
        const QString shared = top.filePath(QStringLiteral("shared"));
        const QString victim = top.filePath(QStringLiteral("victim.bcf"));
        const QString planted = shared + QStringLiteral("/config.bcf");
        ASSERT_TRUE(QDir().mkdir(shared));
        ASSERT_TRUE(writeFile(victim, kOld));
        ASSERT_TRUE(QFile::link(victim, planted));
        ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.folderMode), 0);
        QString given = planted;
        if (c.chain) {
            given = top.filePath(QStringLiteral("mine.bcf"));
            ASSERT_TRUE(QFile::link(planted, given));
        }
        SettingsWriter writer;
        writer.Line("B", 2);
        QString error;
        const bool saved = writer.SaveTo(given, &error);
        EXPECT_EQ(saved, !c.refused) << error.toStdString();
        EXPECT_EQ(contentsOf(victim), c.refused ? kOld : writer.Bytes());
        if (c.refused) {
            EXPECT_EQ(error, QStringLiteral("The settings could not be saved to \"%1\": \"%2\" is another "
                                            "user's symbolic link in the shared folder \"%3\", and such a "
                                            "link is not followed.")
                                 .arg(given, planted, shared));
        }
        ::chmod(QFile::encodeName(shared).constData(), 0755);
    }
}

// The tool's --output and --trace go through the same guard.
TEST_F(FilesTest, TheToolRefusesAnotherUsersLinkInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user needs root to make";
    const QString shared = path("shared");
    const QString victim = path("victim");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(writeFile(victim, kOld));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString planted = shared + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(victim, planted));
    ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), kNobody, kNobody), 0);

    SimOnPty sim("qz345-3.02");
    const CliRun output =
        runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"), planted}, sim.device()));
    EXPECT_EQ(output.exitCode, 8);
    EXPECT_TRUE(output.err.contains("symbolic link in the shared folder")) << output.err.toStdString();
    const CliRun trace =
        runCli(withPort({QStringLiteral("info"), QStringLiteral("--trace"), planted}, sim.device()));
    EXPECT_NE(trace.exitCode, 0);
    EXPECT_TRUE(trace.err.contains("symbolic link in the shared folder")) << trace.err.toStdString();
    EXPECT_EQ(contentsOf(victim), kOld);
}

// ---------------------------------------------------------------------------------------------------------
// kestrava-sim --link removes only the link it made: whatever the user put there since is kept.

TEST_F(FilesTest, TheSimulatorRemovesOnlyItsOwnLink)
{
    struct Case
    {
        const char* name;
        bool regularFile; // else another symbolic link
    };
    for (const Case c : {Case{"AUsersFile", true}, Case{"AnotherLink", false}}) {
        SCOPED_TRACE(c.name);
        const QString link = dir.filePath(QString::fromLatin1(c.name));
        QProcess sim;
        sim.start(
            QStringLiteral(KESTRAVA_SIM_EXE),
            {QStringLiteral("--profile"), QStringLiteral("qz345-3.02"), QStringLiteral("--link"), link});
        ASSERT_TRUE(sim.waitForStarted(5000));
        QByteArray line;
        while (!line.contains('\n') && sim.waitForReadyRead(5000))
            line += sim.readAllStandardOutput();
        ASSERT_TRUE(QFileInfo(link).isSymLink());
        ASSERT_TRUE(QFile::remove(link));
        if (c.regularFile)
            ASSERT_TRUE(writeFile(link, kOld));
        else
            ASSERT_TRUE(QFile::link(path("elsewhere"), link));
        ::kill(static_cast<pid_t>(sim.processId()), SIGTERM);
        ASSERT_TRUE(sim.waitForFinished(5000));
        EXPECT_EQ(sim.exitCode(), 0);
        if (c.regularFile)
            EXPECT_EQ(contentsOf(link), kOld);
        else
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), path("elsewhere"));
    }
}

// ---------------------------------------------------------------------------------------------------------
// The window: a backup that cannot be saved is told, and the user chooses whether to write without one
// (No, the default, sends nothing).

class WindowBackupTest : public MainWindowFixture
{
};

TEST_F(WindowBackupTest, ABackupThatCannotBeSavedAsksBeforeAnyWrite)
{
    useOwnProgramSettings();
    const QString backups = Backups::Folder();
    QDir(backups).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backups).absolutePath()));
    ASSERT_TRUE(writeFile(backups, "a file in the folder's place")); // the folder cannot be made
    struct Case
    {
        const char* name;
        bool yes;
    };
    readFirst("qz345-3.02");
    for (const Case c : {Case{"No", false}, Case{"Yes", true}}) {
        SCOPED_TRACE(c.name);
        prompts.asked.clear();
        sim->clearRequests();
        prompts.answer(c.yes);
        const Outcome outcome = MainForm->FullWrite();
        ASSERT_FALSE(prompts.asked.isEmpty());
        EXPECT_EQ(prompts.asked.front(),
                  QStringLiteral("Backup: The backup folder \"%1\" could not be created: Not a directory.\n\n"
                                 "Write to the module without a backup?")
                      .arg(backups));
        EXPECT_EQ(outcome, c.yes ? Outcome::Done : Outcome::Cancelled);
        EXPECT_EQ(opcodesSent().empty(), !c.yes) << "No sends no set command";
        EXPECT_TRUE(MainForm->LastBackup().isEmpty());
    }
    QFile::remove(backups);
}

} // namespace

// The settings-file reader (one table of the grammar's cases, the size limit) and writer (CR LF, atomic
// replace; a table of saves over what is already there, failed and successful).

#include "FileSizeLimit.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct LookupCase
{
    const char* name;
    QByteArray file;
    const char* key;
    std::optional<QString> expected; // nullopt: the key is not found
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class Lookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(Lookup, FindsTheValueAsTheGrammarSays)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(LookupSetting(SettingsFile(c.file), c.key), c.expected);
}

const QString kOn = QStringLiteral("On");

const LookupCase kLookupCases[] = {
    {"CrLfLine", "Serial flow control: On\r\n", "Serial flow control", kOn},
    {"LfLine", "Serial flow control: On\n", "Serial flow control", kOn},
    {"HeaderIsNeverAKey", "# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n",
     "# Configuration file saved by Kestrava Configuration Software 4.00", std::nullopt},
    {"SectionsDoNotScopeKeys", "# Serial port settings\r\nA: 1\r\n\r\n\r\n# Other settings\r\nB: 2\r\n", "A",
     QStringLiteral("1")},
    {"IndentedLine", "   Serial parity: Odd\r\n", "Serial parity", QStringLiteral("Odd")},
    {"IndentedCommentLine", "   # Serial parity: Odd\r\n", "Serial parity", std::nullopt},
    {"DigitsBeforeTheKeyAreSkipped", "12 Serial parity: Odd\n", "Serial parity", QStringLiteral("Odd")},
    {"SpaceBeforeColonIsPartOfTheKey", "Serial parity : Odd\r\n", "Serial parity", std::nullopt},
    {"SpaceBeforeColonFoundWithIt", "Serial parity : Odd\r\n", "Serial parity ", QStringLiteral("Odd")},
    {"FirstOfTwoWins", "Serial parity: Odd\r\nSerial parity: Even\r\n", "Serial parity",
     QStringLiteral("Odd")},
    {"KeysAreCaseSensitive", "serial parity: Odd\r\n", "Serial parity", std::nullopt},
    {"SpacesAfterColonSkippedTrailingKept", "Name:    two words  \r\n", "Name",
     QStringLiteral("two words  ")},
    {"TabAfterColonIsKept", "Name:\tx\n", "Name", QStringLiteral("\tx")},
    {"OnlyOneCarriageReturnRemoved", "Name: x\r\r\n", "Name", QStringLiteral("x\r")},
    {"SpacesOnlyValueInCrLfFileIsEmpty", "Name:    \r\n", "Name", QString()},
    // A line without a colon ends at its line feed and does not hide the next key.
    {"LineWithoutColonEndsAtItsLineFeed", "Device not paired\r\nSerial parity: Even\r\n", "Serial parity",
     QStringLiteral("Even")},
    {"LineWithoutColonIsNoKey", "Device not paired\r\n", "Device not paired", std::nullopt},
    // A colon at the line end gives an empty value, in LF files as in CR LF files.
    {"ColonAtLineEndCrLf", "Name:\r\nOther: 1\r\n", "Name", QString()},
    {"ColonAtLineEndLf", "Name:\nOther: 1\n", "Name", QString()},
    {"ColonAtLineEndDoesNotSwallowNextLine", "Name:\nOther: 1\n", "Other", QStringLiteral("1")},
    // The last line counts without a final line feed.
    {"LastLineWithoutLineFeed", "A: 1\r\nB: 2", "B", QStringLiteral("2")},
    {"LastLineColonOnly", "A: 1\nB:", "B", QString()},
    {"EmptyFile", "", "A", std::nullopt},
    {"CommentsOnly", "# A: 1\n#B: 2\n", "A", std::nullopt},
    {"OverlongValueIsCutAt99", "A: " + QByteArray(150, 'x') + "\n", "A", QString(99, u'x')},
    {"OverlongLineDoesNotSpillIntoTheNext", "A: " + QByteArray(150, 'x') + "\nB: 2\n", "B",
     QStringLiteral("2")},
    {"HighBytesAreLatin1", "Name: K\xe9strava\r\n", "Name", QStringLiteral("K\u00e9strava")},
};

INSTANTIATE_TEST_SUITE_P(Grammar, Lookup, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& row) { return row.param.name; });

TEST(StrToIntDef, ReadsSignedDecimalWholeNumbersOnly)
{
    const std::pair<const char*, int> cases[] = {
        {"0", 0},           {"42", 42},  {"-7", -7},  {"+7", 7},  {"2147483647", 2147483647},
        {"2147483648", -1}, {"", -1},    {"12a", -1}, {" 1", -1}, {"0x10", -1},
        {"-", -1},          {"1.5", -1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToIntDef(QString::fromLatin1(text), -1), expected) << text;
}

TEST(SettingsWriter, WritesHeaderSectionsAndLinesWithCrLf)
{
    SettingsWriter file;
    file.Header();
    file.Section("Serial port settings");
    file.Line("Serial baudrate", 9600);
    file.Line("Serial parity", QStringLiteral("None"));
    file.EndSection();
    EXPECT_EQ(file.Bytes(),
              QByteArray("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n"
                         "# Serial port settings\r\nSerial baudrate: 9600\r\nSerial parity: None\r\n"
                         "\r\n\r\n"));
    // What is written reads back.
    EXPECT_EQ(LookupSetting(SettingsFile(file.Bytes()), "Serial baudrate"), QStringLiteral("9600"));
}

// ---- Saving over what is already there --------------------------------------------------------------

const QByteArray kOldFile = "# the only backup\r\nA: 1\r\n";

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat statOf(const QString& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// What a save returned and said.
struct SaveResult
{
    bool saved = false;
    QString error;
};

// Saves as the process is; with `asUser`, as an unprivileged user: in a child process that gives up root
// when the tests run as root. The child's result comes back through a pipe.
SaveResult save(const SettingsWriter& writer, const QString& path, bool asUser)
{
    SaveResult result;
    if (!asUser || ::geteuid() != 0) {
        result.saved = writer.SaveTo(path, &result.error);
        return result;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        QString error;
        const bool saved = writer.SaveTo(path, &error);
        const QByteArray text = error.toUtf8();
        const bool written = ::write(pipeFds[1], text.constData(), static_cast<size_t>(text.size())) ==
                             static_cast<ssize_t>(text.size());
        ::_exit(written ? (saved ? 0 : 1) : 3);
    }
    ::close(pipeFds[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the child failed: " << status;
    result.saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.error = QString::fromUtf8(text);
    return result;
}

enum class Target
{
    RegularFile, // the old file, written by an earlier save, with `mode`
    Directory,
    DevNull,
    DevFull,
    Fifo, // a reader waits on it
};

// The null or the full device. Root saves to a node of its own made in `folder`, so that a save that
// wrongly replaced its target would not replace the system's device; other users cannot replace those and
// save to them.
QString deviceFor(Target target, const QString& folder)
{
    const bool null = target == Target::DevNull;
    if (::geteuid() != 0)
        return null ? QStringLiteral("/dev/null") : QStringLiteral("/dev/full");
    const QString path = folder + (null ? QStringLiteral("/null") : QStringLiteral("/full"));
    const QByteArray native = QFile::encodeName(path);
    if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, null ? 3 : 7)) != 0)
        return {};
    const int fd = ::open(native.constData(), O_WRONLY); // a folder on a nodev mount refuses devices
    if (fd < 0)
        return {};
    ::close(fd);
    return path;
}

struct SaveCase
{
    const char* name;
    Target target;
    qsizetype newSize;  // bytes of the new file
    bool asUser;        // saved by an unprivileged user
    rlim_t sizeLimit;   // RLIMIT_FSIZE during the save, 0 for none
    mode_t fileMode;    // of the old file
    mode_t dirMode;     // of its folder
    const char* reason; // the system's reason in the message, nullptr when the save succeeds
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveOver : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(SaveOver, FailsWithTheSystemsReasonAndLeavesTheOldFileOrTheSpecialFileAsItWas)
{
    const SaveCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    QString path = folder + QStringLiteral("/config.bcf");

    SettingsWriter writer;
    writer.Header();
    writer.Line("Filler", QString(static_cast<int>(c.newSize - writer.Bytes().size() - 10), u'x'));
    ASSERT_EQ(writer.Bytes().size(), c.newSize);

    std::thread reader;
    int fifoFd = -1;
    QByteArray readerGot;
    switch (c.target) {
    case Target::RegularFile: {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(kOldFile), kOldFile.size());
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        break;
    }
    case Target::Directory:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case Target::DevNull:
    case Target::DevFull:
        path = deviceFor(c.target, folder);
        if (path.isEmpty())
            GTEST_SKIP() << "no device node of our own can be made here";
        break;
    case Target::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        // The reader is there before the save; it reads until the writer has come and gone, or for at most
        // ten seconds (a save that replaces the FIFO never comes).
        fifoFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifoFd, 0);
        reader = std::thread([fd = fifoFd, &readerGot] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < deadline) {
                pollfd ready{fd, POLLIN, 0};
                ::poll(&ready, 1, 100);
                char buffer[4096];
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got > 0)
                    readerGot.append(buffer, got);
                else if (got == 0 && !readerGot.isEmpty())
                    break;
            }
        });
        break;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.dirMode), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const struct stat before = statOf(path);

    SaveResult result;
    {
        const FileSizeLimit limit(c.sizeLimit);
        result = save(writer, path, c.asUser);
    }
    if (reader.joinable()) {
        reader.join();
        ::close(fifoFd);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_mode, before.st_mode) << "the same kind of file with the same permission bits";
    if (c.reason == nullptr) {
        EXPECT_TRUE(result.saved) << result.error.toStdString();
        EXPECT_TRUE(result.error.isEmpty());
        if (c.target == Target::RegularFile) {
            EXPECT_EQ(contentsOf(path), writer.Bytes());
        }
        if (c.target == Target::Fifo) {
            EXPECT_EQ(readerGot, writer.Bytes());
        }
    } else {
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.error.toStdString(), QStringLiteral("The settings could not be saved to \"%1\": %2.")
                                                  .arg(path, c.reason)
                                                  .toStdString());
        if (c.target == Target::RegularFile) {
            EXPECT_EQ(contentsOf(path), kOldFile) << "the old file, byte for byte";
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{QStringLiteral("config.bcf")})
                << "no temporary file is left behind";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveOver,
    ::testing::Values(
        // Under a file size limit the system refuses the bytes past it: a file small enough for Qt's buffer
        // fails only when the buffer is flushed; a larger one fails part-way through the write.
        SaveCase{"FullAtTheFlush", Target::RegularFile, 6000, false, 4096, 0644, 0755, "File too large"},
        SaveCase{"FullPartWay", Target::RegularFile, 100000, false, 4096, 0644, 0755, "File too large"},
        SaveCase{"ReadOnlyFile", Target::RegularFile, 200, true, 0, 0444, 0777, "Permission denied"},
        SaveCase{"ReadOnlyFolder", Target::RegularFile, 200, true, 0, 0666, 0755, "Permission denied"},
        SaveCase{"Directory", Target::Directory, 200, false, 0, 0, 0755, "Is a directory"},
        SaveCase{"DevFull", Target::DevFull, 200, false, 0, 0, 0755, "No space left on device"},
        // What succeeds: the file keeps its permission bits; a special file stays what it is.
        SaveCase{"FileWithItsMode", Target::RegularFile, 200, false, 0, 0640, 0755, nullptr},
        SaveCase{"DevNull", Target::DevNull, 200, false, 0, 0, 0755, nullptr},
        SaveCase{"Fifo", Target::Fifo, 100000, false, 0, 0, 0755, nullptr}),
    [](const ::testing::TestParamInfo<SaveCase>& row) { return std::string(row.param.name); });

TEST(SettingsWriter, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsOwner)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.bcf"));
    SettingsWriter writer;
    writer.Line("A", 2);
    const mode_t umask = ::umask(022);
    ASSERT_TRUE(writer.SaveTo(path));
    ::umask(umask);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0644u);

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs root";
    // Root replaces a read-only file of another user: it stays that user's and read-only.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    writer.Line("B", 3);
    QString error;
    ASSERT_TRUE(writer.SaveTo(path, &error)) << error.toStdString();
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(contentsOf(path), writer.Bytes());
}

TEST(SettingsFile, LoadReadsSixteenMiBAndRefusesMore)
{
    QTemporaryDir dir;
    const QString largest = dir.filePath(QStringLiteral("largest.bcf"));
    QFile file(largest);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("A: 1\r\n") == 6 && file.resize(SettingsFile::MaxFileSize));
    file.close();
    QString error;
    const std::optional<SettingsFile> loaded = SettingsFile::Load(largest, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(LookupSetting(*loaded, "A"), QStringLiteral("1"));

    ASSERT_TRUE(file.resize(SettingsFile::MaxFileSize + 1));
    const QString tooLarge =
        QStringLiteral("The settings file \"%1\" could not be read: it is larger than 16 MiB.");
    EXPECT_FALSE(SettingsFile::Load(largest, &error));
    EXPECT_EQ(error, tooLarge.arg(largest));
    // An endless source ends at the limit too.
    EXPECT_FALSE(SettingsFile::Load(QStringLiteral("/dev/zero"), &error));
    EXPECT_EQ(error, tooLarge.arg(QStringLiteral("/dev/zero")));
}

TEST(SettingsFile, LoadReportsAFileThatCannotBeOpened)
{
    QString error;
    EXPECT_FALSE(SettingsFile::Load(QStringLiteral("/nonexistent/kestrava.bcf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("could not be opened")));
}

} // namespace

// kestrava-cli as a script runs it: the built binary as a child process, with --port on the simulator's
// pseudo-terminal; its standard output, standard error, exit code and the frames the module received.

#include "CliRun.h"
#include "Commands.h"
#include "MainWindow.h"
#include "ScriptedPrompts.h"
#include "SettingsDiff.h"
#include "SilentPty.h"
#include "SimOnPty.h"
#include "TMainForm.h"
#include "TProgForm.h"
#include "mSerial.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <pthread.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Frame = std::vector<std::uint8_t>;

// The path goes to the tool as its port and also heads the last expected error line, so argument
// and message stay in step. The test that uses it relies on nothing existing there: a port that
// opens would give exit code 4 or 0 instead of 3.
const QString kMissingDevice = QStringLiteral("/dev/kestrava-no-such-port");
// Passed as text to --timeout, in milliseconds. Tests in which an answer stays out wait 0.3 s for
// it instead of the default 4000 ms.
const QString kShortTimeout = QStringLiteral("300");

// Reduces each frame to its first byte, in the order received, so a test can compare a whole
// session with a short list. An empty frame becomes 0 rather than being dropped, which keeps
// positions in step with the frames and avoids front() on an empty vector.
std::vector<std::uint8_t> opcodesOf(const std::vector<Frame>& frames)
{
    std::vector<std::uint8_t> opcodes;
    for (const Frame& frame : frames)
        opcodes.push_back(frame.empty() ? 0 : frame.front());
    return opcodes;
}

// An unreadable file and an empty one both come back as an empty array. Callers compare the result
// with contents that are not empty, so a failed open shows up as a mismatch.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and write() took every byte. WriteOnly truncates, so a loop that
// reuses one name starts from an empty file each time, and the QFile closes on return, which
// flushes the contents before the caller starts the tool on them.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Base of the fixtures below. googletest builds a new object for each test, so each test and each
// parameter row has its own temporary directory, which is removed with the object.
class CliTool : public ::testing::Test
{
protected:
    // Builds the name and creates nothing. A test may therefore name a file that does not exist,
    // or one in a folder that does not exist, to provoke an error.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------------------------------------
// Command line

TEST_F(CliTool, HelpPrintsTheUsageWithEveryOptionOnStandardOutput)
{
    const CliRun run = runCli({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Looks for fragments, not the whole text, so the layout of the usage can change without
    // touching this test. A new option does need its own entry here to be covered.
    for (const char* text : {"kestrava-cli ports", "kestrava-cli write  --port DEVICE", "--hardware-flow",
                             "--advanced", "--output FILE", "--verify", "--timeout MS", "(default 4000)",
                             "kestrava-cli batch  (--port DEVICE ... | --all-ports)", "--units FILE.csv",
                             "9  batch: a unit failed"})
        EXPECT_TRUE(run.out.contains(text)) << text;
}

// The complaint is a fragment looked for in the first line of standard error, not the full line.
// The two rows with a bad --timeout value, 0 and soon, ask only that the option be named.
struct UsageCase
{
    QStringList arguments;
    const char* complaint;
};

// The complaint and one line pointing at --help, not the whole usage text.
TEST_F(CliTool, UsageErrorsExitWithTwoTheComplaintAndAPointerToTheHelp)
{
    const QString port = QStringLiteral("/dev/ttyUSB0");
    // The port in these rows need not exist. Arguments are judged before any device is opened; if
    // the order were turned round, a machine without that adapter would give 3 instead of 2. Rows
    // in which the port is absent, misplaced, without a value or not allowed spell their arguments
    // out, and the other rows that need one get it from withPort.
    const UsageCase cases[] = {
        {{}, "no command given"},
        {{QStringLiteral("frobnicate")}, "unknown command \"frobnicate\""},
        {{QStringLiteral("--bogus")}, "unknown option --bogus"},
        {{QStringLiteral("--port"), port, QStringLiteral("info")},
         "a command must come first, before --port"},
        {{QStringLiteral("info")}, "info needs --port DEVICE"},
        {{QStringLiteral("read"), QStringLiteral("--port")}, "option --port needs a value"},
        {{QStringLiteral("read"), QStringLiteral("--port="), QStringLiteral("--advanced")},
         "option --port needs a value"},
        {withPort({QStringLiteral("write")}, port), "write needs the settings FILE"},
        {withPort({QStringLiteral("write"), QStringLiteral("a.bcf"), QStringLiteral("b.bcf")}, port),
         "unexpected argument \"b.bcf\""},
        {withPort({QStringLiteral("info"), QStringLiteral("--advanced")}, port),
         "--advanced does not apply to info"},
        {withPort({QStringLiteral("read"), QStringLiteral("--verify")}, port),
         "--verify does not apply to read"},
        {withPort({QStringLiteral("read"), QStringLiteral("--bogus")}, port), "unknown option --bogus"},
        {withPort({QStringLiteral("read"), QStringLiteral("--names")}, port),
         "--names does not apply to read"},
        {withPort({QStringLiteral("read"), QStringLiteral("-x")}, port), "unknown option -x"},
        {withPort({QStringLiteral("read"), QStringLiteral("--advanced=yes")}, port),
         "--advanced takes no value"},
        {withPort({QStringLiteral("info"), QStringLiteral("--timeout"), QStringLiteral("0")}, port),
         "--timeout"},
        {withPort({QStringLiteral("info"), QStringLiteral("--timeout=soon")}, port), "--timeout"},
        {{QStringLiteral("ports"), QStringLiteral("--port"), port}, "--port does not apply to ports"},
        {{QStringLiteral("ports"), QStringLiteral("extra")}, "unexpected argument \"extra\""},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        // An assertion, not an expectation, because front() and back() below are undefined on an
        // empty list. The count also fails if the whole usage text is printed after the complaint.
        ASSERT_EQ(run.errLines().size(), 2) << run.err.toStdString();
        EXPECT_TRUE(run.errLines().front().startsWith(QStringLiteral("kestrava-cli: ")));
        EXPECT_TRUE(run.errLines().front().contains(QString::fromLatin1(c.complaint)))
            << run.err.toStdString();
        EXPECT_EQ(run.errLines().back(), QStringLiteral("Try 'kestrava-cli --help'."));
    }
}

TEST_F(CliTool, PortsListsEverySerialPortWithItsDescription)
{
    // The expected list comes from the same port enumeration, called in this process, so the test
    // holds on whatever machine it runs. With no ports both lists are empty; a port without a
    // description is its device name alone, without the two separating spaces.
    QStringList expected;
    for (const SerialPortEntry& port : mSerial::AvailablePorts())
        expected << (port.description.isEmpty() ? port.device
                                                : port.device + QStringLiteral("  ") + port.description);
    const CliRun run = runCli({QStringLiteral("ports")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.outLines(), expected);
}

// ---------------------------------------------------------------------------------------------------------
// Connecting

TEST_F(CliTool, APortThatCannotBeOpenedExitsWithThreeAndThePortErrorTexts)
{
    const CliRun run = runCli(withPort({QStringLiteral("info")}, kMissingDevice));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.isEmpty());
    // The whole list is compared, so an extra line fails as much as a changed one. The first five
    // lines are fixed text; the sixth starts with the device name that was passed in.
    EXPECT_EQ(run.errLines(),
              (QStringList{QStringLiteral("Error while opening COM port"),
                           QStringLiteral("COM port could not be opened!"),
                           QStringLiteral("Opening the selected COM port failed. Make sure that the"),
                           QStringLiteral("selected COM port exists and that no other program is using"),
                           QStringLiteral("it."),
                           kMissingDevice + QStringLiteral(": no such device. Check that the adapter is "
                                                           "plugged in and that the name is right.")}));
}

TEST_F(CliTool, APortWithoutAModuleExitsWithFourAndTheModuleErrorTexts)
{
    SilentPty silent;
    // Without a device name the run would fail for another reason than the one tested. With one,
    // the port opens and nothing answers, which is what separates exit code 4 here from 3 in the
    // test before.
    ASSERT_FALSE(silent.device().isEmpty());
    const CliRun run = runCli(
        withPort({QStringLiteral("read"), QStringLiteral("--timeout"), kShortTimeout}, silent.device()));
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(
        run.errLines(),
        (QStringList{QStringLiteral("Local Bluetooth unit not found"),
                     QStringLiteral("Kestrava Bluetooth unit not found!"),
                     QStringLiteral("Please ensure that you have selected the correct com port"),
                     QStringLiteral("and that your Kestrava Bluetooth unit is correctly powered."),
                     QStringLiteral("Also note that it is not possible to configure your unit while it"),
                     QStringLiteral("has an established Bluetooth connection.")}));
}

// The tool has no window: it runs where there is no display and no platform is named.
TEST_F(CliTool, RunsWithoutADisplay)
{
    SimOnPty sim("qz345-4.01");
    // Starts from the full environment and takes out three variables, so that library paths and
    // the like stay as they are. The tool is started through QProcess directly because the
    // environment has to be changed for this one child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const struct
    {
        QStringList arguments;
        const char* firstLine;
    } cases[] = {{{QStringLiteral("info")}, "Model: QZ345"},
                 {{QStringLiteral("read"), QStringLiteral("--json")}, "{"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(environment);
        // The KESTRAVA_CLI environment variable, when set, names the binary to run; otherwise the
        // path fixed at build time is used.
        process.start(qEnvironmentVariable("KESTRAVA_CLI", QStringLiteral(KESTRAVA_CLI_PATH)),
                      withPort(c.arguments, sim.device()));
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
        // value(0) gives an empty entry when nothing was printed, so a silent run fails the
        // comparison instead of reading past the end. For --json the first line is the opening
        // brace alone, which means the document is printed indented over several lines.
        EXPECT_EQ(CliRun::lines(process.readAllStandardOutput()).value(0), QString::fromLatin1(c.firstLine));
    }
}

// --trace FILE writes the traffic log's lines: every frame of the run, passkeys masked.
TEST_F(CliTool, TraceWritesEveryFrameOfTheRunWithPasskeysMasked)
{
    SimOnPty sim("qz345-3.02");
    const QString trace = path("trace.txt");
    const CliRun run = runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"), path("out.bcf"),
                                        QStringLiteral("--trace"), trace},
                                       sim.device()));
    ASSERT_EQ(run.exitCode, 0);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Every request the module received is there, in order, as sent.
    QStringList sent;
    // Fields in a trace line are separated by two spaces and the bytes by one. In a line ending "
    // sent  0x01 Ping  01 04 ff 00 55 aa", field 0 is what stands before "sent", field 1 is
    // "sent", field 2 "0x01 Ping", and field 3 onwards the bytes.
    for (const QString& line : lines)
        if (line.contains(QStringLiteral("  sent  ")))
            sent << line.section(QStringLiteral("  "), 3);
    QStringList requests;
    // Writes the simulator's frames the way the trace does: two lower-case hex digits a byte with
    // a leading zero, joined by single spaces, so 4 becomes "04" and 255 "ff". Any other format
    // would make the lists differ although the bytes agree.
    for (const std::vector<std::uint8_t>& frame : sim.requests()) {
        QStringList hex;
        for (const std::uint8_t byte : frame)
            hex << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
        requests << hex.join(u' ');
    }
    // Equal lists mean no request is left out, added or out of order. This works for a read
    // because its requests carry no passkey: a masked byte would stand as ** in the trace and
    // differ from the byte the module received.
    EXPECT_EQ(sent, requests);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("  sent  0x01 Ping  01 04 ff 00 55 aa")));
    EXPECT_TRUE(lines.last().contains(QStringLiteral("  recv  0x50 EndSession  50 ")));
    // 0x68 is the request whose answer holds this module's passkey. The iterator has to be checked
    // against the end before it is dereferenced, which is why an assertion follows. The check
    // covers the last four bytes of the answer.
    const auto passkey = std::find_if(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.contains(QStringLiteral("recv  0x68 GetPasskey3"));
    });
    ASSERT_NE(passkey, lines.cend());
    EXPECT_TRUE(passkey->endsWith(QStringLiteral(" ** ** ** **"))) << passkey->toStdString();
}

// ---------------------------------------------------------------------------------------------------------
// info

struct InfoCase
{
    const char* profile;
    QStringList lines;
    std::vector<std::uint8_t>
        opcodes; // what the module receives: the connect's Ping, the General read, EndSession
};

// googletest finds this overload through the parameter's namespace and uses it to show the row in
// its messages. Without it the struct would be printed as raw bytes. It has to stay in the same
// namespace as the struct to be found.
void PrintTo(const InfoCase& c, std::ostream* out)
{
    *out << c.profile;
}

class CliInfo : public CliTool, public ::testing::WithParamInterface<InfoCase>
{
};

// The full opcode list is compared, in order. A set command, a further settings page or a repeated
// request would fail the test even if the six lines printed were right.
TEST_P(CliInfo, PrintsTheSixLinesAfterTheGeneralPagesReadOnly)
{
    SimOnPty sim(GetParam().profile);
    const CliRun run = runCli(withPort({QStringLiteral("info")}, sim.device()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.outLines(), GetParam().lines);
    EXPECT_EQ(opcodesOf(sim.requests()), GetParam().opcodes);
}

// The protocol generation is not simply the first digit of the software version: the module with
// 2.09 reports generation 3. Its opcode list also lacks 0x41, the request the other two rows have
// between 0x40 and 0x1C.
const InfoCase kInfoCases[] = {
    {"qz345-3.02",
     {"Model: QZ345", "Hardware version: 1234.05.01-02", "Software version: 3.02",
      "Article number: QZ345-101-A", "Bluetooth address: 00 07 80 1A 2B 3C", "Protocol generation: 3"},
     {0x01, 0x40, 0x41, 0x1C, 0x1E, 0x42, 0x50}},
    {"qz345-4.01",
     {"Model: QZ345", "Hardware version: 1234.06.02-01", "Software version: 4.01.12",
      "Article number: QZ345-104-C", "Bluetooth address: 00 07 80 4C 01 9F", "Protocol generation: 4"},
     {0x01, 0x40, 0x41, 0x1C, 0x1E, 0x42, 0x50}},
    // Software before 3.0: no article number is asked for.
    {"qz100-2.09",
     {"Model: QZ100", "Hardware version: 1001.02.03-01", "Software version: 2.09", "Article number: N/A",
      "Bluetooth address: 00 07 80 01 10 09", "Protocol generation: 3"},
     {0x01, 0x40, 0x1C, 0x1E, 0x42, 0x50}},
};

// googletest accepts only letters, digits and underscores in a test name, so everything else in
// the profile becomes an underscore: "qz345-3.02" gives "qz345_3_02". Names must also differ
// within the suite, so a profile can appear once in this list.
INSTANTIATE_TEST_SUITE_P(Profiles, CliInfo, ::testing::ValuesIn(kInfoCases),
                         [](const ::testing::TestParamInfo<InfoCase>& row) {
                             std::string name = row.param.profile;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// ---------------------------------------------------------------------------------------------------------
// read

// The settings file the GUI's "Save settings..." writes right after its first read of a module.
QByteArray guiSettingsFile(const std::string& profile, bool advanced)
{
    // This simulator is separate from the one the tool talks to, but has the same profile. The
    // comparison therefore rests on a profile starting with the same settings every time.
    SimOnPty sim(profile);
    // Declared before the window, so it outlives it and still holds what was recorded when the
    // list is checked at the end.
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> window = MakeMainWindow();
    TMainForm* const MainForm = window.get();
    MainForm->ProgressDialog().SetFinishPause(0ms);
    MainForm->AttachProgressDialog();
    QByteArray file;
    // If the connection or the full read fails, the array stays empty. The caller asserts the
    // file's header line before it compares anything, so such a failure stops the test there.
    if (MainForm->ConnectPort(sim.device(), 1, false) == ConnectResult::Connected) {
        // Has to come before the full read, so that the read and the file made from it cover the
        // advanced settings, as --advanced does for the tool.
        if (advanced)
            MainForm->SetAdvancedShown(true);
        if (MainForm->FullRead() == Outcome::Done)
            file = MainForm->SettingsFileBytes();
    }
    // The window is destroyed while the simulator and the prompts still exist, and before the list
    // is looked at. A prompt raised while the window closes is then counted too.
    window.reset();
    EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
    return file;
}

struct ReadCase
{
    const char* profile;
    bool advanced;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.profile << (c.advanced ? " --advanced" : "");
}

class CliRead : public CliTool, public ::testing::WithParamInterface<ReadCase>
{
};

// Three sessions give three copies of one file: the tool to standard output, the tool to a file,
// and the window's own save. The first two share a simulator, so they also show that a read leaves
// the module's settings as they were.
TEST_P(CliRead, WritesExactlyWhatSaveSettingsWritesAfterTheSameRead)
{
    const ReadCase& c = GetParam();
    SimOnPty sim(c.profile);
    QStringList arguments = withPort({QStringLiteral("read")}, sim.device());
    if (c.advanced)
        arguments << QStringLiteral("--advanced");

    const CliRun toStdout = runCli(arguments);
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_TRUE(toStdout.err.isEmpty()) << toStdout.err.toStdString();
    const QString output = path("saved"); // used as given: no ".bcf" appended
    const CliRun toFile = runCli(arguments + QStringList{QStringLiteral("--output"), output});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_TRUE(toFile.out.isEmpty());

    const QByteArray expected = guiSettingsFile(c.profile, c.advanced);
    // Guards against a false pass: the helper returns an empty array when its connection or read
    // fails, and an empty expectation must not reach the comparisons below.
    ASSERT_TRUE(expected.startsWith(
        "# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n"));
    EXPECT_EQ(toStdout.out, expected);
    EXPECT_EQ(readFile(output), expected);
    EXPECT_EQ(toStdout.out.count('\n'), toStdout.out.count("\r\n")); // CR LF on every line
}

INSTANTIATE_TEST_SUITE_P(Profiles, CliRead,
                         ::testing::Values(ReadCase{"qz345-3.02", false}, ReadCase{"qz345-3.02", true},
                                           ReadCase{"qz345-4.01", false}, ReadCase{"qz345-4.01", true},
                                           ReadCase{"qz100-2.09", false}, ReadCase{"qz310-3.01", false},
                                           ReadCase{"p5-4.00", true}),
                         [](const ::testing::TestParamInfo<ReadCase>& row) {
                             // The suffix is needed because a profile can appear with and without
                             // the advanced settings, and two equal test names are refused. The
                             // rows for "qz345-3.02" become "qz345_3_02" and
                             // "qz345_3_02_advanced".
                             std::string name = row.param.profile;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name + (row.param.advanced ? "_advanced" : "");
                         });

TEST_F(CliTool, ReadToAFileThatCannotBeWrittenExitsWithEight)
{
    SimOnPty sim("qz345-3.02");
    // The folder is never created, so the open fails whatever rights the test runs with; a
    // write-protected folder would not stop the superuser.
    const QString output = path("no-such-folder/out.bcf");
    const CliRun run =
        runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"), output}, sim.device()));
    EXPECT_EQ(run.exitCode, 8);
    EXPECT_TRUE(run.out.isEmpty());
    ASSERT_EQ(run.errLines().size(), 1);
    // Only the start of the message is fixed. The system's reason after it is left open here; the
    // test with the file size limit below compares a whole line.
    EXPECT_TRUE(run.errLines().front().startsWith(
        QStringLiteral("The settings could not be saved to \"%1\"").arg(output)))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

// An output that is a pipe (here the tool's standard output under another name) is written where it is,
// not replaced by a file of that name.
TEST_F(CliTool, ReadToAPipeWritesIntoThePipe)
{
    SimOnPty sim("qz345-3.02");
    const CliRun plain = runCli(withPort({QStringLiteral("read")}, sim.device()));
    const CliRun piped = runCli(withPort(
        {QStringLiteral("read"), QStringLiteral("--output"), QStringLiteral("/dev/stdout")}, sim.device()));
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // Two empty outputs would be equal as well, so the reference run must have printed something
    // for the comparison to mean anything.
    EXPECT_FALSE(plain.out.isEmpty());
    EXPECT_EQ(piped.out, plain.out);
}

// A disk that fills up while the new file is written (here: a file size limit below the file's size) fails
// the read with the system's reason and leaves the file saved before as it was.
TEST_F(CliTool, AFullDiskExitsWithEightAndKeepsTheOldFile)
{
    SimOnPty sim("qz345-3.02");
    const QString output = path("module.bcf");
    // Deliberately unlike anything a read produces, and short, so that a partly written or
    // replaced file cannot be taken for the old one.
    const QByteArray old = "# the only backup of the module\r\nDevice name: old\r\n";
    ASSERT_TRUE(writeFile(output, old));
    const CliRun run =
        runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"), output}, sim.device()), 512);
    EXPECT_EQ(run.exitCode, 8);
    // "File too large" is the system's text for hitting the file size limit set by the second
    // argument of runCli, 512 here. A disk that is really full gives another reason in the same
    // place; what the test pins down is that the reason is passed on.
    EXPECT_EQ(run.errLines(),
              QStringList{
                  QStringLiteral("The settings could not be saved to \"%1\": File too large.").arg(output)});
    EXPECT_EQ(readFile(output), old);
    // The directory must hold the old file and nothing else. Hidden files are listed too, so a
    // half-written temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("module.bcf")});
}

// ---------------------------------------------------------------------------------------------------------
// write

class CliWrite : public CliTool, public ::testing::WithParamInterface<const char*>
{
protected:
    // What `read` gives now.
    QByteArray readModule(const QString& device)
    {
        // Runs a whole session of its own, ending before it returns, so the port is free for the
        // next run. A failed read is reported here but still returns whatever was printed.
        const CliRun run = runCli(withPort({QStringLiteral("read")}, device));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out;
    }
};

// The edited file serves as both input and expectation. It is written to the module, compared by
// the tool through --verify, and then compared byte for byte with a new read, so a value that was
// dropped or reformatted on the way shows up.
TEST_P(CliWrite, AFileThatReadProducedRoundTripsThroughTheModule)
{
    SimOnPty sim(GetParam());
    QByteArray file = readModule(sim.device());
    file = withValue(file, "Bluetooth Device Name", "Line 7 Scanner");
    file = withValue(file, "Bluetooth Service Name", "Data");
    file = withValue(file, "Serial baudrate", "57600");
    const QString settings = path("line7.bcf");
    ASSERT_TRUE(writeFile(settings, file));

    // Drops the frames of the first read, so what is looked at below belongs to the write. The
    // write is given --no-backup because a backup adds a line of its own to standard error, and
    // the check on that stream allows just one.
    sim.clearRequests();
    // With RTS/CTS handshake, as a module wired for it is used.
    const CliRun run =
        runCli(withPort({QStringLiteral("write"), QStringLiteral("--verify"),
                         QStringLiteral("--hardware-flow"), QStringLiteral("--no-backup"), settings},
                        sim.device()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // A successful write says so in one line on standard error, and nothing else goes there.
    EXPECT_TRUE(QString::fromLocal8Bit(run.err).startsWith(QStringLiteral("kestrava-cli: wrote ")) &&
                run.err.count('\n') == 1)
        << run.err.toStdString();
    // A frame is the opcode, the number of bytes that follow, then those bytes. EndSession is 0x50
    // with a count of 0, so two bytes in all; the Ping 01 04 ff 00 55 aa has a count of 4.
    EXPECT_EQ(sim.requests().back(), (Frame{0x50, 0x00}));

    EXPECT_EQ(readModule(sim.device()), file);
    // Looks at the simulator's stored bytes, which the tool's own read cannot vouch for: a mistake
    // made alike in writing and reading would cancel out in the comparison above. The name is held
    // with a closing zero, 14 characters and 15 bytes.
    EXPECT_EQ(sim.with([](ModuleSimulator& m) { return m.Setting(0x1C); }),
              (SimBytes{'L', 'i', 'n', 'e', ' ', '7', ' ', 'S', 'c', 'a', 'n', 'n', 'e', 'r', 0}));
}

// The generation-3 connection sections reach the module: a connecting module given another address to
// connect to without a passkey, and an endpoint given another passkey.
TEST_F(CliTool, WriteCarriesTheGeneration3ConnectionSections)
{
    // The values are put into the file one after another, each on top of the last. The result is
    // looked up in the simulator under the opcode that reads the setting, not the one that sets
    // it.
    struct Case
    {
        const char* profile;
        std::vector<std::pair<const char*, const char*>> values;
        std::uint8_t getOpcode;
        SimBytes expected;
    };
    // The expected bytes are in the module's own form. The address typed as six hex pairs is six
    // raw bytes, while the passkey is its ASCII digits without the closing zero that the device
    // name has.
    const Case cases[] = {
        // The two pages share the module's security flags, so the endpoint's lines follow them in the file
        // that --verify compares. (This module holds a user-defined rate value while the rate is off; a
        // write sends 0 for it.)
        {"qz310-3.01",
         {{"Connecting security mode", "Connect without passkey"},
          {"Connect to address", "00 11 22 33 44 55"},
          {"Require encryption when connecting paired", "No"},
          {"Endpoint Security mode", "No authentication"},
          {"Require encryption when require pincode", "No"},
          {"Require encryption when paired", "No"},
          {"Value user define baudrate", "0"}},
         0x16,
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        {"qz345-3.02", {{"Passkey", "918273"}}, 0x68, {'9', '1', '8', '2', '7', '3'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        SimOnPty sim(c.profile);
        const CliRun read = runCli(withPort({QStringLiteral("read")}, sim.device()));
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        QByteArray file = read.out;
        for (const auto& [key, value] : c.values)
            file = withValue(file, key, value);
        const QString settings = path("gen3.bcf");
        ASSERT_TRUE(writeFile(settings, file));
        const CliRun run =
            runCli(withPort({QStringLiteral("write"), QStringLiteral("--verify"), settings}, sim.device()));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        // Checked in addition to the exit code. An exit code of 0 with --verify says that file and
        // module agree as the tool sees them; this says which bytes the module really holds.
        EXPECT_EQ(sim.with([&](ModuleSimulator& m) { return m.Setting(c.getOpcode); }), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, CliWrite, ::testing::Values("qz345-3.02", "qz345-4.01", "p5-4.00"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             std::string name = row.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST_F(CliTool, AnInvalidValueExitsWithFiveBeforeAnySetCommand)
{
    struct Case
    {
        const char* key;
        const char* value;
        QStringList report;
    };
    const Case cases[] = {
        {"Bluetooth Device Name",
         "",
         {"Error - Invalid input value", "Error: Invalid Bluetooth name",
          "The field \"Bluetooth name\" must be a string with 1-31 characters"}},
        {"Value user define baudrate",
         "0",
         {"Error - Invalid input value", "Error: Invalid user defined baudrate",
          "The field \"Value\" must have a value between 1 - 6144 when user defined baudrate is enabled"}},
    };
    SimOnPty sim("qz345-3.02");
    // Cleared before the read, so the frames saved below are those of exactly one read session,
    // from connecting to EndSession.
    sim.clearRequests();
    const CliRun read = runCli(withPort({QStringLiteral("read")}, sim.device()));
    ASSERT_EQ(read.exitCode, 0);
    // Kept as the yardstick for a refused write. The tool first reads the module in full, as a
    // plain read does, then checks the values, so a refusal must leave the same frames and no
    // more.
    const std::vector<Frame> readFrames = sim.requests();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each row starts again from the file as read, so one row's bad value does not carry over
        // into the next. The user-defined baud rate is switched on in both, because the second
        // row's 0 is refused only when that rate is enabled.
        const QByteArray file =
            withValue(withValue(read.out, "User defined baudrate", "Yes"), c.key, c.value);
        const QString settings = path("invalid.bcf");
        ASSERT_TRUE(writeFile(settings, file));
        sim.clearRequests();
        const CliRun run = runCli(withPort({QStringLiteral("write"), settings}, sim.device()));
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.errLines(), c.report);
        EXPECT_EQ(sim.requests(), readFrames); // the read, EndSession, and nothing else
    }
}

TEST_F(CliTool, VerifyPrintsEveryKeyTheModuleReportsOtherwiseAndExitsWithSeven)
{
    // The class of device goes out without its bits 24 to 31: the module reports it without them. (The
    // divisor this module keeps while its user-defined rate is off is no difference: the rate is off.)
    SimOnPty sim("qz310-3.01");
    const QString settings = path("scanner.bcf");
    const QString advanced = QStringLiteral("--advanced");
    const CliRun read = runCli(withPort({QStringLiteral("read"), advanced}, sim.device()));
    ASSERT_EQ(read.exitCode, 0);
    ASSERT_TRUE(writeFile(settings, withValue(read.out, "Class of device", "16778560"))); // 0x01000540

    const CliRun run = runCli(withPort({QStringLiteral("write"), advanced, QStringLiteral("--verify"),
                                        QStringLiteral("--no-backup"), settings},
                                       sim.device()));
    // 7 does not mean that the write failed. The module was written and the success line is still
    // printed; the code tells a script that the module reports something other than what the file
    // asked for.
    EXPECT_EQ(run.exitCode, 7);
    // The file asks for 0x01000540, which is 16778560. Without bits 24 to 31 this leaves 0x000540,
    // which is 1344. The list must hold that one line, so any other key reported as different
    // fails the test as well.
    EXPECT_EQ(run.outLines(),
              QStringList{QStringLiteral("Class of device: wrote 16778560, module reports 1344")});
    // A successful write says so in one line on standard error, and nothing else goes there.
    EXPECT_TRUE(QString::fromLocal8Bit(run.err).startsWith(QStringLiteral("kestrava-cli: wrote ")) &&
                run.err.count('\n') == 1)
        << run.err.toStdString();

    // Without --verify the same write succeeds.
    EXPECT_EQ(runCli(withPort({QStringLiteral("write"), settings}, sim.device())).exitCode, 0);
}

TEST_F(CliTool, ASettingsFileThatCannotBeReadExitsWithEightBeforeTheModuleIsTouched)
{
    const QString missing = path("missing.bcf");
    const struct
    {
        QString file;
        QString error;
    } cases[] = {
        {missing, QStringLiteral("The settings file \"%1\" could not be opened: No such file or directory.")
                      .arg(missing)},
        // An endless file is read up to the limit and no further.
        {QStringLiteral("/dev/zero"),
         QStringLiteral("The settings file \"/dev/zero\" could not be read: it is larger than 16 MiB.")},
    };
    for (const auto& c : cases) {
        SimOnPty sim("qz345-3.02");
        const CliRun run = runCli(withPort({QStringLiteral("write"), c.file}, sim.device()));
        EXPECT_EQ(run.exitCode, 8);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.errLines(), QStringList{c.error});
        // Not even a Ping was received, so the file is loaded before the tool speaks to the
        // module. An invalid value is different: it is found after the module has been read, and
        // that session has to be ended properly.
        EXPECT_TRUE(sim.requests().empty());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Communication failures

struct FaultCase
{
    const char* name;
    const char* command;
    // The request on which the fault strikes. Everything before it in the session is answered as
    // usual, so the choice of opcode decides how far the command gets.
    std::uint8_t opcode;
    SimFault fault;
    // All of standard error, line by line, not a selection from it.
    QStringList report;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class CliFault : public CliTool, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(CliFault, ExitsWithSixAfterTheErrorDialogsLinesAndEndsTheSession)
{
    const FaultCase& c = GetParam();
    SimOnPty sim("qz345-3.02");
    QStringList arguments{QString::fromLatin1(c.command), QStringLiteral("--timeout"), kShortTimeout};
    // The write needs a file it would accept, so one is read from this same module first. That has
    // to happen before the fault is set, and it makes the write get as far as the faulty command
    // instead of stopping at its file with 8 or at a value with 5.
    if (arguments.front() == QLatin1String("write")) {
        const QString settings = path("module.bcf");
        ASSERT_EQ(
            runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"), settings}, sim.device()))
                .exitCode,
            0);
        // The error dialog's lines alone: the backup's line is shown elsewhere.
        arguments << QStringLiteral("--no-backup") << settings;
    }
    sim.with([&c](ModuleSimulator& m) { m.SetFault(c.opcode, c.fault); });
    // Leaves out the frames of the preparing read, which also ended with EndSession. Otherwise the
    // check on the last frame could pass on the strength of that earlier session.
    sim.clearRequests();
    const CliRun run = runCli(withPort(arguments, sim.device()));
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(run.errLines(), c.report);
    ASSERT_FALSE(sim.requests().empty());
    // The session is ended even though a command in it failed, so the module is not left waiting
    // in the middle of one.
    EXPECT_EQ(sim.requests().back(), (Frame{0x50, 0x00}));
}

// The number in each title is put together from the direction and the opcode: 01 in front for
// reading, 02 for writing. A read of 0x40 that fails gives 0x0140, and a write of 0x1D gives
// 0x021d. The rows cover three kinds of fault: no answer, an answer with an error status, and an
// answer under a different opcode.
const FaultCase kFaultCases[] = {
    {"InfoWithoutAnswer",
     "info",
     0x40,
     SimFault::noAnswer(),
     {"Error - communication (0x0140)", "Error: Could not read parameter",
      "A communication error occured when reading information from the device.",
      "The reason was: Communication timeout"}},
    {"ReadRefused",
     "read",
     0x14,
     SimFault::status(254),
     {"Error - communication (0x0114)", "Error: Could not read parameter",
      "A communication error occured when reading information from the device.",
      "The reason was: Status error - Command failed"}},
    {"SearchAfterAFailedRead",
     "search",
     0xD8,
     SimFault::opcode(0x77),
     {"Error - communication (0x01d8)", "Error: Could not read parameter",
      "A communication error occured when reading information from the device.",
      "The reason was: Got invalid response"}},
    {"WriteWithoutAnswer",
     "write",
     0x1D,
     SimFault::noAnswer(),
     {"Error - communication (0x021d)", "Error: Could not write parameter",
      "A communication error occured when writing information to the device.",
      "The reason was: Communication timeout",
      // The module may have taken the command it did not answer.
      "kestrava-cli: The write stopped on the General page; the module may hold some of that page's new "
      "values."}},
};

// The row's name is used as the test name without changes, so it must consist of letters, digits
// or underscores and differ from the others.
INSTANTIATE_TEST_SUITE_P(Faults, CliFault, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& row) { return row.param.name; });

// ---------------------------------------------------------------------------------------------------------
// search

RemoteDevice remote(SimAddress address, std::string name)
{
    // Sets the address and the name and leaves the other fields at their defaults. These show in
    // the JSON test below, where a device made this way has an RSSI of -60, class 0, clock offset
    // 0, R1 and Mandatory.
    RemoteDevice device;
    device.address = address;
    device.name = std::move(name);
    return device;
}

struct SearchCase
{
    const char* profile;
    Frame start; // the start of the search as the module receives it
    QStringList lines;
};

void PrintTo(const SearchCase& c, std::ostream* out)
{
    *out << c.profile;
}

class CliSearch : public CliTool, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(CliSearch, ListsTheDevicesTheModuleFindsUntilItReportsTheEnd)
{
    const SearchCase& c = GetParam();
    SimOnPty sim(c.profile);
    sim.with([](ModuleSimulator& m) {
        m.SetRemoteDevices({remote({0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, "Headset HS-20"),
                            remote({0x00, 0x0A, 0x3A, 0x6B, 0x8C, 0x11}, ""),
                            remote({0x00, 0x07, 0x80, 0x1A, 0x2B, 0x40}, "Kestrava QZ345 (2)")});
    });
    const CliRun run = runCli(withPort({QStringLiteral("search")}, sim.device()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Devices that wait together are taken the most recently reported first: the order is the link's.
    QStringList lines = run.outLines();
    QStringList expected = c.lines;
    // Both sides are sorted, so the comparison covers which devices are listed and how often, but
    // not their order.
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);

    const std::vector<Frame> frames = sim.requests();
    // The whole frame is searched for, not just its opcode. A search started with other parameters
    // therefore counts as not found, and the assertion that follows stops the test before the end
    // iterator is used as a position.
    const auto start = std::find(frames.begin(), frames.end(), c.start);
    ASSERT_NE(start, frames.end());
    // 0x40 is requested once in a full read, so counting it before the start of the search counts
    // the reads: 0 would mean the search began without one, 2 that the module was read twice.
    EXPECT_EQ(std::count_if(frames.begin(), start, [](const Frame& f) { return f.front() == 0x40; }), 1)
        << "the full read comes first";
    EXPECT_EQ(frames.back(), (Frame{0x50, 0x00}));
}

INSTANTIATE_TEST_SUITE_P(
    Generations, CliSearch,
    ::testing::Values(
        // Generation 3: inquiry length 12, no class filter; names as reported, none for a nameless device.
        SearchCase{"qz345-3.02",
                   {0x60, 0x06, 12, 0, 0, 0, 0, 1},
                   {"00 1B DC 0F 22 31  Headset HS-20", "00 0A 3A 6B 8C 11",
                    "00 07 80 1A 2B 40  Kestrava QZ345 (2)"}},
        // Generation 4: general inquiry access code, 10 responses, length 10, standard mode, no name request.
        SearchCase{"qz345-4.01",
                   {0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 10, 10, 0, 0, 0, 0, 0, 0},
                   {"00 1B DC 0F 22 31  N/A", "00 0A 3A 6B 8C 11  N/A", "00 07 80 1A 2B 40  N/A"}}),
    [](const ::testing::TestParamInfo<SearchCase>& row) {
        // The name depends on the row's position: 0 gives Generation3, and any other index gives
        // Generation4. A third row would need a change here, as it would repeat a name.
        return std::string("Generation") + (row.index ? "4" : "3");
    });

// --json: one document with every device the search found and, on generation 4, the dialog's columns;
// --names asks generation-4 devices for their names (an older module always gives them).
TEST_F(CliTool, SearchJsonGivesEveryDeviceWithItsFields)
{
    // Every field differs from its default, so a column that is lost or mixed up shows in the
    // document. The raw values appear there in the dialog's form: 0x240404 as "0x00240404",
    // repetition mode 2 as "R2" and page scan mode 1 as "Optional I".
    RemoteDevice headset = remote({0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, "Headset HS-20");
    headset.classOfDevice = 0x240404;
    headset.clockOffset = 1234;
    headset.pageScanRepetitionMode = 2;
    headset.pageScanMode = 1;
    headset.rssi = -41;
    const RemoteDevice nameless = remote({0x00, 0x0A, 0x3A, 0x6B, 0x8C, 0x11}, "");
    // A default-constructed QJsonValue is null, so such rows expect the key to be present with the
    // value null. A key left out of the document would not compare equal.
    const auto device = [](const char* address, QJsonValue name, QJsonValue rssi) {
        return QJsonObject{{"address", address}, {"name", name}, {"rssi", rssi}};
    };
    // Takes the object by value and returns the extended copy, so the generation-3 rows can use
    // the plain device object without these four keys.
    const auto withGen4Fields = [](QJsonObject d, const char* cod, int clock, const char* psrm,
                                   const char* psm) {
        d.insert("classOfDevice", cod);
        d.insert("clockOffset", clock);
        d.insert("pageScanRepetitionMode", psrm);
        d.insert("pageScanMode", psm);
        return d;
    };
    // On generation 3, --names is accepted but changes nothing in the start frame. On generation 4
    // the frame's last two bytes go from 0, 0 to 1, 1 when both options are given. A device
    // without a name is null on generation 3 and "N/A" on generation 4, even when names were asked
    // for.
    const struct
    {
        const char* profile;
        QStringList options;
        Frame start;
        QJsonArray devices; // in address order
    } cases[] = {
        {"qz345-3.02",
         {QStringLiteral("--names")},
         {0x60, 0x06, 12, 0, 0, 0, 0, 1},
         {device("00 0A 3A 6B 8C 11", QJsonValue(), QJsonValue()),
          device("00 1B DC 0F 22 31", "Headset HS-20", QJsonValue())}},
        {"qz345-4.01",
         {QStringLiteral("--names"), QStringLiteral("--rssi")},
         {0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 10, 10, 0, 0, 0, 0, 1, 1},
         {withGen4Fields(device("00 0A 3A 6B 8C 11", "N/A", -60), "0x00000000", 0, "R1", "Mandatory"),
          withGen4Fields(device("00 1B DC 0F 22 31", "Headset HS-20", -41), "0x00240404", 1234, "R2",
                         "Optional I")}},
        {"qz345-4.01",
         {},
         {0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 10, 10, 0, 0, 0, 0, 0, 0},
         {withGen4Fields(device("00 0A 3A 6B 8C 11", "N/A", QJsonValue()), "0x00000000", 0, "R1",
                         "Mandatory"),
          withGen4Fields(device("00 1B DC 0F 22 31", "N/A", QJsonValue()), "0x00240404", 1234, "R2",
                         "Optional I")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile << " " << c.options.join(u' ').toStdString());
        SimOnPty sim(c.profile);
        sim.with([&](ModuleSimulator& m) { m.SetRemoteDevices({headset, nameless}); });
        const CliRun run = runCli(withPort(
            QStringList{QStringLiteral("search"), QStringLiteral("--json")} + c.options, sim.device()));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // Output that is not JSON gives an empty object rather than a crash. The generation then
        // reads as 0 and the device list is empty, so the checks below fail and print what was
        // received.
        const QJsonObject document = QJsonDocument::fromJson(run.out).object();
        // Takes the digit after the dash: in "qz345-3.02" index 6 is '3', which gives 3. This fits
        // the profiles listed here, with five characters before the dash and a version that starts
        // with the generation. It would not fit "qz100-2.09", which is generation 3.
        EXPECT_EQ(document.value("protocolGeneration").toInt(), c.profile[6] - '0');
        QJsonArray devices = document.value("devices").toArray();
        // Puts two devices into address order, since the order in which they are reported is not
        // fixed. Comparing the texts is enough because every byte is written as two digits. Any
        // other number of devices is left alone and fails the comparison below.
        if (devices.size() == 2 && devices[0].toObject().value("address").toString() >
                                       devices[1].toObject().value("address").toString())
            devices = QJsonArray{devices[1], devices[0]};
        EXPECT_EQ(devices, c.devices) << run.out.toStdString();
        const std::vector<Frame> frames = sim.requests();
        EXPECT_NE(std::find(frames.begin(), frames.end(), c.start), frames.end());
    }
}

// A generation-3 module has no RSSI mode: the search is not run without it, and the script is told why.
TEST_F(CliTool, SearchWithRssiOnAGeneration3ModuleIsAUsageError)
{
    SimOnPty sim("qz310-3.01");
    const CliRun run = runCli(withPort({QStringLiteral("search"), QStringLiteral("--rssi")}, sim.device()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.toStdString(),
              "kestrava-cli: --rssi needs a module with software 4.0 or later; this one has 3.01\n");
    // The software version is known only once the module has been asked, so this usage error comes
    // up inside an open session. That is why the frames matter: no search may have been started,
    // and EndSession must still go out.
    const std::vector<Frame> frames = sim.requests();
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.front() == 0x60; }),
              0);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), (Frame{0x50, 0x00}));
}

// SIGINT or SIGTERM while the module searches: the search's cancel and the end of the session go out, the
// exit is 130, and the module answers the next command as an idle one.
TEST_F(CliTool, ASignalDuringASearchCancelsItAndEndsTheSession)
{
    for (const char* profile : {"qz345-3.02", "qz345-4.01"})
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(testing::Message() << profile << " signal " << signal);
            SimOnPty sim(profile);
            // The search has to be running when the signal arrives. With a unit of 1 s, the
            // lengths of 12 and 10 that the two generations send make it last that many seconds,
            // and the first report is held back for 8.
            sim.with([](ModuleSimulator& m) {
                m.SetRemoteDevices({remote({0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, "Headset HS-20")});
                m.SetInquiryUnit(1s); // a search of ten seconds and more, whose device comes late
                m.SetReportInterval(8s);
            });
            // A QProcess of its own, because the signal needs the process id while the tool is
            // still running.
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(KESTRAVA_CLI_PATH),
                          withPort({QStringLiteral("search")}, sim.device()));
            ASSERT_TRUE(process.waitForStarted());
            // Fetches the received frames anew on each call, since the simulator goes on adding to
            // them while this thread waits.
            const auto searchStarted = [&] {
                const std::vector<Frame> frames = sim.requests();
                return std::any_of(frames.begin(), frames.end(),
                                   [](const Frame& f) { return f.front() == 0x60; });
            };
            const QDeadlineTimer deadline(30000);
            while (!searchStarted() && !deadline.hasExpired() && process.state() == QProcess::Running)
                std::this_thread::yield();
            // The signal must not go out before this point: a tool stopped while still connecting
            // would not show that a search is cancelled. It also makes sure that the start frame
            // is found when the list is looked through further down.
            ASSERT_TRUE(searchStarted());
            ::kill(static_cast<pid_t>(process.processId()), signal);
            ASSERT_TRUE(process.waitForFinished(30000));
            // A process that a signal kills counts as crashed. A normal exit therefore shows that
            // the tool caught the signal and left by itself. The code is 130 for both signals,
            // although a shell would report 143 for a process ended by SIGTERM.
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 130) << process.readAllStandardError().toStdString();

            const std::vector<Frame> frames = sim.requests();
            const auto start =
                std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.front() == 0x60; });
            // Looks from the start of the search onwards, so a 0x80 sent earlier in the session
            // would not pass for the cancel.
            EXPECT_NE(std::find_if(start, frames.end(), [](const Frame& f) { return f.front() == 0x80; }),
                      frames.end())
                << "the search's cancel";
            EXPECT_EQ(frames.back(), (Frame{0x50, 0x00}));

            // Uses the same simulator, so a search still running there or a session left open
            // would show up as a failed or disturbed info.
            const CliRun info = runCli(withPort({QStringLiteral("info")}, sim.device()));
            EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
        }
}

// A line that dies when the search starts ends the search at once with the line's failure, not after the
// search's deadline with the module blamed; nothing more is sent.
TEST_F(CliTool, ALineThatFailsDuringASearchEndsItAtOnceWithSix)
{
    for (const char* profile : {"qz345-3.02", "qz345-4.01"}) {
        SCOPED_TRACE(profile);
        SimOnPty sim(profile);
        sim.with([](ModuleSimulator& m) { m.SetFault(0x60, SimFault::closeLine()); });
        // The clock starts before the tool does, so the five seconds have to cover starting the
        // process, connecting and the full read as well as noticing the dead line. No --timeout is
        // given, so the tool runs with its default.
        const auto start = std::chrono::steady_clock::now();
        const CliRun run = runCli(withPort({QStringLiteral("search")}, sim.device()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(run.exitCode, 6);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(run.err.toStdString(),
                  "kestrava-cli: the line to the module failed during the device search: "
                  "Line hung up.\n");
        ASSERT_FALSE(sim.requests().empty());
        // The other failure tests expect EndSession as the last frame. Here the line is gone once
        // the search has been requested, so that request must be the last one.
        EXPECT_EQ(sim.requests().back().front(), 0x60) << "no EndSession on the dead line";
    }
}

// The tool's own thread once the line is hung up, in the tool's two waits on the module: a search and a
// read. The tool runs in this process (the simulator serves from a thread of its own); a helper thread
// hangs the line up as soon as the module has received `trigger`, and notes the tool's CPU time then. The
// module never answers the read's trigger and the search runs for ten seconds, so the tool is still
// waiting when the line goes, however late the helper runs.
TEST(CliInProcess, AHungUpLineCostsTheToolNoCpu)
{
    const struct
    {
        // The command to run, the opcode that makes the helper hang up, and whether the module
        // answers it. A search goes on waiting after its start has been answered; a read waits
        // only as long as an answer is outstanding, so there the answer is withheld.
        Cli::Command command;
        std::uint8_t trigger;
        bool answered;
    } cases[] = {{Cli::Command::Search, 0x60, true}, {Cli::Command::Read, 0x1C, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        SimOnPty sim("qz345-4.01");
        sim.with([&c](ModuleSimulator& m) {
            m.SetRemoteDevices({remote({0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, "Headset HS-20")});
            m.SetInquiryUnit(1s); // a search that would run for ten seconds
            if (!c.answered)
                m.SetFault(c.trigger, SimFault::noAnswer());
        });
        // A clock tied to this thread that other threads can read too. The helper needs that: the
        // usual per-thread clock would give it its own CPU time instead of the tool's.
        clockid_t toolThread{};
        ASSERT_EQ(pthread_getcpuclockid(pthread_self(), &toolThread), 0);
        const auto cpuOfTool = [toolThread] {
            timespec t{};
            clock_gettime(toolThread, &t);
            return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
        };
        // Both threads use this flag while they run, so it is atomic. The two values after it are
        // not: the helper writes them and this thread reads them only after join(). The -1 stays
        // if the helper never hung up.
        std::atomic<bool> toolEnded{false};
        std::chrono::nanoseconds atHangUp{-1};
        std::chrono::steady_clock::time_point hungUp{};
        std::thread helper([&] {
            // The second way out of the loop. If the tool ends without having sent the trigger,
            // the helper stops here; otherwise join() would wait for it forever.
            while (!toolEnded) {
                const std::vector<Frame> frames = sim.requests();
                if (std::any_of(frames.begin(), frames.end(),
                                [&](const Frame& f) { return f.front() == c.trigger; })) {
                    // Both readings are taken before the line is cut, so all that the tool does
                    // about the hang-up falls within the measured span.
                    atHangUp = cpuOfTool();
                    hungUp = std::chrono::steady_clock::now();
                    sim.hangUp();
                    return;
                }
                std::this_thread::yield();
            }
        });
        QTemporaryDir dir;
        Cli::Options options;
        options.command = c.command;
        options.port = sim.device();
        options.output = dir.filePath(QStringLiteral("out.bcf"));
        options.answerTimeoutMs = 60000; // only the hang-up ends the wait for the unanswered command
        // Has to be called on the thread whose clock was taken above. Run on another one, the
        // tool's waiting would not be measured at all.
        const int exitCode = Cli::RunCommand(options);
        const auto ended = std::chrono::steady_clock::now();
        // Read before join(), so the CPU time measured ends with the command and leaves out the
        // clean-up of the test.
        const auto cpuAtEnd = cpuOfTool();
        toolEnded = true;
        helper.join();
        EXPECT_EQ(exitCode, 6);
        // -1 means the trigger was never seen and the line never cut. The differences below would
        // then be meaningless, so the test stops here.
        ASSERT_GE(atHangUp.count(), 0) << "the line was hung up";
        // Tells sleeping from spinning. A loop that polls a dead line uses about as much CPU time
        // as the time that passes, while a tool that wakes, sees the hang-up and leaves needs very
        // little. The limit on elapsed time after it is separate: a tool that slept on would pass
        // this check but fail that one.
        EXPECT_LT(cpuAtEnd - atHangUp, 100ms);
        EXPECT_LT(ended - hungUp, 3s) << "the hang-up ends the wait at once";
    }
}

// ---------------------------------------------------------------------------------------------------------
// The comparison behind --verify

TEST(CliSettingsDifferences, ComparesKeyByKey)
{
    struct Case
    {
        const char* name;
        QByteArray wrote;
        QByteArray reported;
        QStringList differences;
    };
    const QByteArray header =
        "# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n# Section\r\n";
    // A key found on one side only is reported with "(missing)" for the other, while an empty
    // value is reported as nothing after the last space, so the two can be told apart. Keys of the
    // written file come first, then those that only the module reported. Repeated keys are paired
    // by position: the first A agrees, the second gives 2 against 5.
    const Case cases[] = {
        {"equal files", header + "A: 1\r\nB: two words\r\n", header + "A: 1\r\nB: two words\r\n", {}},
        {"a changed value",
         header + "A: 1\r\nB: 2\r\n",
         header + "A: 1\r\nB: 3\r\n",
         {"B: wrote 2, module reports 3"}},
        {"an empty value", header + "A: x\r\n", header + "A: \r\n", {"A: wrote x, module reports "}},
        {"a key missing on either side",
         header + "A: 1\r\nB: 2\r\n",
         header + "A: 1\r\nC: 3\r\n",
         {"B: wrote 2, module reports (missing)", "C: wrote (missing), module reports 3"}},
        {"comments and section titles are no keys", "# A: 1\r\n" + header, "# A: 2\r\n" + header, {}},
        {"a repeated key, occurrence by occurrence",
         header + "A: 1\r\nA: 2\r\n",
         header + "A: 1\r\nA: 5\r\n",
         {"A: wrote 2, module reports 5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsDifferences(c.wrote, c.reported), c.differences) << c.name;
}

// A setting of a feature that is off in both files is no difference, whatever its values; where the
// feature is on in either, it is compared. A part of a configuration finds the condition in its whole.
TEST(CliSettingsDifferences, AFeatureOffInBothIsNoDifference)
{
    const QByteArray serial = "# Serial port settings\r\n";
    // Builds a serial section of two lines: the switch, and the value that counts only when the
    // switch is on. The rows differ in these two alone.
    const auto userBaud = [&serial](const char* on, const char* value) {
        return serial + "User defined baudrate: " + on + "\r\nValue user define baudrate: " + value + "\r\n";
    };
    // With the switch off on both sides, 225 against 0 is no difference. With it on in the written
    // file, both lines are reported. In the third row both values are 225, so only the switch is.
    // The rule belongs to the section: the same key under "# Other" is compared as usual. It also
    // covers a line present on one side only, as in the power state row, which would otherwise be
    // reported as missing.
    const struct
    {
        const char* name;
        QByteArray wrote;
        QByteArray reported;
        QStringList differences;
    } cases[] = {
        {"off in both", userBaud("No", "225"), userBaud("No", "0"), {}},
        {"on in the one written",
         userBaud("Yes", "225"),
         userBaud("No", "0"),
         {"User defined baudrate: wrote Yes, module reports No",
          "Value user define baudrate: wrote 225, module reports 0"}},
        {"on in the one reported",
         userBaud("No", "225"),
         userBaud("Yes", "225"),
         {"User defined baudrate: wrote No, module reports Yes"}},
        {"the same key under another section",
         "# Other\r\nValue user define baudrate: 1\r\n",
         "# Other\r\nValue user define baudrate: 2\r\n",
         {"Value user define baudrate: wrote 1, module reports 2"}},
        {"a power state out of use in both (no mode line)",
         "# Power mode settings\r\nPower state 5 - Duration: 3\r\n",
         "# Power mode settings\r\n",
         {}},
        {"the other device mode's settings",
         "# Device mode\r\nDevice mode: Connecting\r\n# Endpoint settings\r\nPasskey: 1111\r\n",
         "# Device mode\r\nDevice mode: Connecting\r\n# Endpoint settings\r\nPasskey: 7766\r\n",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsDifferences(c.wrote, c.reported).join(u'\n').toStdString(),
                  c.differences.join(u'\n').toStdString())
            << c.name;

    // The mode is Endpoint, so the Connecting settings are out of use on both sides. The two parts
    // compared below hold only that section and do not say which mode applies.
    const QByteArray whole = "# Device mode\r\nDevice mode: Endpoint\r\n";
    const QByteArray before = "# Connecting settings\r\nConnect to address: 00 0B CE 04 71 2D\r\n";
    const QByteArray after = "# Connecting settings\r\nConnect to address: 00 00 00 00 00 01\r\n";
    // The last two arguments are the full configurations in which the mode is looked up. With them
    // the changed address does not count; in the call after it no mode line can be found, and the
    // address is compared like any other value.
    EXPECT_TRUE(CompareSettings(before, after, whole, whole).isEmpty());
    EXPECT_EQ(CompareSettings(before, after).size(), 1); // without the whole, the mode is not known
}

} // namespace

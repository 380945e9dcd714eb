// The programs as scripts and installers meet them: --help and --version of both programs where there is
// no display, and kestrava-cli's --json documents parsed back and held against the plain output.

#include "JsonReport.h"
#include "KestravaVersion.h"
#include "ModuleSimulator.h"
#include "SettingsDiff.h"
#include "SimOnPty.h"
#include "TaboutForm.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Runs the two programs as child processes and checks their exit codes, their texts and their
// JSON. runWithoutDisplay starts a program and collects its exit code and both output streams; cli
// does so for the command-line program, and parsed turns its output into a JSON object. Where a
// module is needed, a SimOnPty stands in for it and withPort adds its device to the arguments; it
// lives through all runs of a test, so a later run meets what an earlier one wrote. The plain
// output, split up by plainFile, is the measure for the JSON of read.
const QString kCli = QStringLiteral(KESTRAVA_CLI_PATH);
const QString kConfig = QStringLiteral(KESTRAVA_CONFIG_PATH);

struct ProgramRun
{
    // Stays at -1 when the program didn't end by itself, which matches none of the exit codes the
    // tests expect.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program with no display: no X or Wayland display and no Qt platform chosen for it.
ProgramRun runWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Starts from the test's own environment and takes out only the display variables, so the
    // search paths a program may need are still there. A platform chosen for the test run itself
    // would otherwise be inherited.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // Waits up to 60 seconds. A program that could not be started ends up in this branch too.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Collects the killed process, so that the QProcess isn't destroyed while its program
        // still runs.
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end";
        return run;
    }
    // After a crash the exit code means nothing, so the way the program ended is checked first.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ProgramRun cli(const QStringList& arguments)
{
    return runWithoutDisplay(kCli, arguments);
}

// Failures are recorded without stopping the test, and the caller then gets an empty object.
// QJsonDocument refuses text after the document, so a stray line on the standard output fails here
// as well.
QJsonObject parsed(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << text.toStdString();
    EXPECT_TRUE(document.isObject()) << text.toStdString();
    return document.object();
}

// The "key: value" lines of a settings file in order, and its "# title" lines after the header.
struct PlainFile
{
    // A list of pairs and not a map: it keeps the order of the file and keys that occur more than
    // once.
    std::vector<std::pair<QString, QString>> settings;
    QStringList titles;
};

// Sorts the lines by their form. From "# header", "# One" and "B: 2" it makes the title "One" and
// the setting B with value 2. Lines with neither a leading "# " nor a colon are passed over, such
// as blank ones and the empty piece after the last line end.
PlainFile plainFile(const QByteArray& file)
{
    PlainFile plain;
    bool header = true;
    for (QByteArray line : file.split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CR LF ending on the line,
        // where it would become part of the value.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("# ")) {
            if (!header)
                plain.titles << QString::fromLatin1(line.mid(2));
            // Only the first "# " line is the header; those after it are titles.
            header = false;
        } else if (const qsizetype colon = line.indexOf(':'); colon >= 0) {
            // The first colon divides the line and the space after it is skipped, so "C: x: y"
            // gives the key C and the value "x: y". A line that ends at its colon gives an empty
            // value.
            plain.settings.emplace_back(QString::fromLatin1(line.left(colon)),
                                        QString::fromLatin1(line.mid(colon + 2)));
        }
    }
    return plain;
}

// The list is taken by value, so the caller's own list doesn't change.
QStringList withPort(QStringList arguments, const QString& device)
{
    return arguments << QStringLiteral("--port") << device;
}

// A file that can't be opened reads as empty, so a comparison with real content fails instead of
// the test stopping here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------------------------------------
// --help and --version without a display

struct TextCase
{
    const char* name;
    QString program;
    QStringList arguments;
    QStringList expected; // texts the standard output contains
};

TEST(ProgramTexts, HelpAndVersionOfBothProgramsNeedNoDisplay)
{
    const QString version = QStringLiteral(KESTRAVA_VERSION);
    // The read case has no port and still has to succeed, so --version must win over the command.
    // The last case shows the same for the short -v after another option.
    const TextCase cases[] = {
        {"cli --version", kCli, {QStringLiteral("--version")}, {QStringLiteral("kestrava-cli ") + version}},
        {"cli --help",
         kCli,
         {QStringLiteral("--help")},
         {QStringLiteral("--json"), QStringLiteral("--version")}},
        {"cli read --version",
         kCli,
         {QStringLiteral("read"), QStringLiteral("--version")},
         {QStringLiteral("kestrava-cli ") + version}},
        {"config --version",
         kConfig,
         {QStringLiteral("--version")},
         {QStringLiteral("kestrava-config ") + version}},
        {"config --help",
         kConfig,
         {QStringLiteral("--help")},
         {QStringLiteral("--port <DEVICE>"), QStringLiteral("--version"), QStringLiteral("--help")}},
        {"config -v with --port",
         kConfig,
         {QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("-v")},
         {QStringLiteral("kestrava-config ") + version}},
    };
    for (const TextCase& c : cases) {
        const ProgramRun run = runWithoutDisplay(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err.toStdString();
        // Warnings count as failures too: nothing may appear on the error stream, even without a
        // display.
        EXPECT_TRUE(run.err.isEmpty()) << c.name << "\n" << run.err.toStdString();
        for (const QString& text : c.expected)
            EXPECT_TRUE(run.out.contains(text.toUtf8())) << c.name << ": " << text.toStdString() << "\n"
                                                         << run.out.toStdString();
    }
}

// One number: what both programs print is what the about box shows.
TEST(ProgramTexts, TheAboutBoxShowsTheVersionTheProgramsPrint)
{
    const QByteArray printed = cli({QStringLiteral("--version")}).out.trimmed();
    ASSERT_TRUE(printed.startsWith("kestrava-cli ")) << printed.toStdString();
    // "kestrava-cli " is 13 characters long, so what remains is the bare version. The check above
    // makes sure that this prefix is there.
    const QString version = QString::fromUtf8(printed.mid(13));
    EXPECT_EQ(runWithoutDisplay(kConfig, {QStringLiteral("--version")}).out.trimmed(),
              ("kestrava-config " + version).toUtf8());

    // The box is built but not shown, so its label must already be filled by the constructor.
    TaboutForm about;
    const auto* label = about.findChild<QLabel*>(QStringLiteral("Version"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Version ") + version);
}

// The window icon is the installed SVG, compiled in: it needs Qt's SVG plugins at run time.
TEST(ProgramTexts, TheWindowIconDrawsFromItsSvg)
{
    const QIcon icon(QStringLiteral(":/icons/kestrava-config.svg"));
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    // Without the SVG plugin the pixmap is empty, so this check comes before single pixels are
    // read.
    ASSERT_FALSE(image.isNull()) << "the SVG icon engine is missing (package libqt6svg6)";
    EXPECT_EQ(image.size(), QSize(64, 64));
    // The tile is drawn (opaque in the middle), its rounded corner is not.
    EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255);
    // An alpha of 0 in the corner also shows that the picture has a transparent background and
    // isn't a filled square.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

// ---------------------------------------------------------------------------------------------------------
// --json

TEST(CliJson, PortsListsTheSamePortsAsThePlainList)
{
    const ProgramRun plain = cli({QStringLiteral("ports")});
    const ProgramRun json = cli({QStringLiteral("ports"), QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonValue ports = parsed(json.out).value(QStringLiteral("ports"));
    // The array must be there even when the machine has no ports; it is then empty.
    ASSERT_TRUE(ports.isArray());
    QStringList lines;
    for (const QJsonValue& port : ports.toArray()) {
        const QString device = port[QStringLiteral("device")].toString();
        const QString description = port[QStringLiteral("description")].toString();
        EXPECT_FALSE(device.isEmpty());
        // Rebuilds the plain line: the device, two spaces and the description, or the device alone
        // when the description is empty.
        lines << (description.isEmpty() ? device : device + QStringLiteral("  ") + description);
    }
    // The last line ends with a line feed too, but with no ports the plain output is empty, so no
    // line feed is added then.
    EXPECT_EQ(lines.join(u'\n') + (lines.isEmpty() ? "" : "\n"), QString::fromLocal8Bit(plain.out));
}

TEST(CliJson, InfoGivesTheModulesIdentityWithTheGenerationAsANumber)
{
    SimOnPty sim("qz345-4.01");
    const ProgramRun run = cli(withPort({QStringLiteral("info"), QStringLiteral("--json")}, sim.device()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // The whole object is compared, so an extra or missing key fails as well, while the order of
    // keys doesn't matter. The generation is the number 4; the text "4" would not be equal.
    const QJsonObject expected{
        {QStringLiteral("model"), QStringLiteral("QZ345")},
        {QStringLiteral("hardwareVersion"), QStringLiteral("1234.06.02-01")},
        {QStringLiteral("softwareVersion"), QStringLiteral("4.01.12")},
        {QStringLiteral("articleNumber"), QStringLiteral("QZ345-104-C")},
        {QStringLiteral("bluetoothAddress"), QStringLiteral("00 07 80 4C 01 9F")},
        {QStringLiteral("protocolGeneration"), 4},
    };
    EXPECT_EQ(parsed(run.out), expected) << run.out.toStdString();
}

// Every key and value of the plain settings file, in its order and sections, also a value with the
// characters JSON escapes and a colon of its own.
TEST(CliJson, ReadGivesEveryKeyAndValueOfThePlainSettingsFile)
{
    QTemporaryDir dir;
    ModuleProfile profile = *BuiltInProfile("qz345-3.02");
    // The quotes and the backslash need escaping in JSON, and the colon comes after the one that
    // ends the key, so the plain line may only be split at its first colon.
    profile.deviceName = "Lab \"A\\B\": 7";
    const QString profilePath = dir.filePath(QStringLiteral("profile.json"));
    {
        // The block closes the file, which puts its content on disk before the simulator is given
        // the path.
        QFile file(profilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProfileToJson(profile));
    }
    SimOnPty sim(profilePath.toStdString());

    const ProgramRun plain =
        cli(withPort({QStringLiteral("read"), QStringLiteral("--advanced")}, sim.device()));
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const QString saved = dir.filePath(QStringLiteral("saved.bcf"));
    const ProgramRun json = cli(withPort({QStringLiteral("read"), QStringLiteral("--advanced"),
                                          QStringLiteral("--json"), QStringLiteral("--output"), saved},
                                         sim.device()));
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // With --output the settings file is saved as without --json.
    EXPECT_EQ(readFile(saved), plain.out);

    const PlainFile expected = plainFile(plain.out);
    // A floor, not the exact number: without it two empty lists would be equal and the comparisons
    // below would prove nothing.
    ASSERT_GT(expected.settings.size(), 20u);
    const QJsonObject document = parsed(json.out);
    // plainFile drops the header line, so it is checked separately here.
    EXPECT_EQ(document[QStringLiteral("header")].toString(),
              QStringLiteral("# Configuration file saved by Kestrava Configuration Software 4.00"));
    // The settings of all sections go into one list in document order, the same shape plainFile
    // gives, so order and repeated keys are compared too.
    std::vector<std::pair<QString, QString>> settings;
    QStringList titles;
    for (const QJsonValue& section : document[QStringLiteral("sections")].toArray()) {
        titles << section[QStringLiteral("title")].toString();
        for (const QJsonValue& setting : section[QStringLiteral("settings")].toArray())
            settings.emplace_back(setting[QStringLiteral("key")].toString(),
                                  setting[QStringLiteral("value")].toString());
    }
    EXPECT_EQ(titles, expected.titles);
    EXPECT_EQ(settings, expected.settings);

    const QJsonObject byKey = document[QStringLiteral("settings")].toObject();
    EXPECT_EQ(byKey[QStringLiteral("Bluetooth Device Name")].toString(), QStringLiteral("Lab \"A\\B\": 7"));
    // An object holds one value per key, so a key that the file repeats can't show all its values
    // here. For that reason only its presence is checked; the sections above carry the values.
    for (const auto& [key, value] : expected.settings)
        EXPECT_TRUE(byKey.contains(key)) << key.toStdString();
}

TEST(CliJson, VerifyReportsTheKeysThatDifferWithTheExitCodeOfThePlainReport)
{
    QTemporaryDir dir;
    SimOnPty sim("qz310-3.01");
    const QString settings = dir.filePath(QStringLiteral("scanner.bcf"));
    const QString advanced = QStringLiteral("--advanced");
    const ProgramRun read = cli(withPort({QStringLiteral("read"), advanced}, sim.device()));
    ASSERT_EQ(read.exitCode, 0);
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The edit is made on a copy of the output. If the line to replace were absent, the file would
    // stay as read and the run below would find no difference.
    file.write(QByteArray(read.out).replace("Class of device: 1344", "Class of device: 16778560"));
    // Closing writes the buffered content out before the program opens the file.
    file.close();

    // The class of device goes out without its bits 24 to 31 (0x01000540 is written, 0x540 reported).
    const ProgramRun run = cli(withPort(
        {QStringLiteral("write"), advanced, QStringLiteral("--verify"), QStringLiteral("--json"), settings},
        sim.device()));
    EXPECT_EQ(run.exitCode, 7) << run.err.toStdString();
    // Both values are texts in the JSON, although they look like numbers. Without the upper bits
    // 16778560 becomes 16778560 - 16777216 = 1344, which is what the module reports.
    const QJsonArray expected{QJsonObject{{QStringLiteral("key"), QStringLiteral("Class of device")},
                                          {QStringLiteral("wrote"), QStringLiteral("16778560")},
                                          {QStringLiteral("moduleReports"), QStringLiteral("1344")}}};
    EXPECT_EQ(parsed(run.out)[QStringLiteral("differences")].toArray(), expected) << run.out.toStdString();

    // Written once, the module holds what the file now says: no differences, success.
    const QString again = dir.filePath(QStringLiteral("again.bcf"));
    // Reads the module once more after the write above, so this file holds the value the module
    // kept and not the one that was sent.
    ASSERT_EQ(
        cli(withPort({QStringLiteral("read"), QStringLiteral("--output"), again}, sim.device())).exitCode, 0);
    const ProgramRun clean =
        cli(withPort({QStringLiteral("write"), QStringLiteral("--verify"), QStringLiteral("--json"), again},
                     sim.device()));
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    // With nothing to report the list is still present, but empty, so a script can read it without
    // checking for the key first.
    const QJsonObject none{{QStringLiteral("differences"), QJsonArray()}};
    EXPECT_EQ(parsed(clean.out), none);
}

// diff gives the keys in which the module and the file differ, with the plain diff's exit code.
TEST(CliJson, DiffGivesTheDifferingKeysWithTheExitCodeOfThePlainDiff)
{
    QTemporaryDir dir;
    SimOnPty sim("qz345-4.01");
    const QString own = dir.filePath(QStringLiteral("own.bcf"));
    ASSERT_EQ(cli(withPort({QStringLiteral("read"), QStringLiteral("--output"), own}, sim.device())).exitCode,
              0);
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    // The file has just been read from this module, so a difference here would come from the
    // comparison itself.
    const ProgramRun same =
        cli(withPort({QStringLiteral("diff"), QStringLiteral("--json"), own}, sim.device()));
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_EQ(parsed(same.out), (QJsonObject{{QStringLiteral("differences"), QJsonArray()}}));

    const QString changed = dir.filePath(QStringLiteral("changed.bcf"));
    QFile out(changed);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray edited = saved;
    // The leading line end ties the match to the start of a line, so a longer key that ends in the
    // same words isn't taken.
    const QByteArray key = "\r\nBluetooth Service Name: ";
    const qsizetype value = edited.indexOf(key) + key.size();
    // A key that isn't found gives -1 + 26 = 25, which is below the key's 26 characters and stops
    // the test before anything is replaced.
    ASSERT_GE(value, key.size());
    // The length runs from the start of the value to the next line end, so the old value goes
    // completely, whatever its length, and the line end stays.
    out.write(edited.replace(value, edited.indexOf("\r\n", value) - value, "Line 7"));
    out.close();
    const ProgramRun differs =
        cli(withPort({QStringLiteral("diff"), QStringLiteral("--json"), changed}, sim.device()));
    EXPECT_EQ(differs.exitCode, 7) << differs.err.toStdString();
    const QJsonArray differences = parsed(differs.out)[QStringLiteral("differences")].toArray();
    // Exactly one key was changed, so exactly one may be reported. The test stops here otherwise,
    // since the lines below read the first entry.
    ASSERT_EQ(differences.size(), 1) << differs.out.toStdString();
    EXPECT_EQ(differences[0].toObject()[QStringLiteral("key")].toString(),
              QStringLiteral("Bluetooth Service Name"));
    EXPECT_EQ(differences[0].toObject()[QStringLiteral("file")].toString(), QStringLiteral("Line 7"));
}

TEST(CliJson, ApplyOnlyWhereThereIsAResultToGive)
{
    const QString port = QStringLiteral("/dev/ttyUSB0");
    // The first case is a write without --verify, which has no result to put into JSON. The second
    // gives a value to an option that is a plain switch.
    const std::pair<QStringList, const char*> cases[] = {
        {withPort({QStringLiteral("write"), QStringLiteral("--json"), QStringLiteral("a.bcf")}, port),
         "option --json applies to write only with --verify"},
        {{QStringLiteral("ports"), QStringLiteral("--json=yes")}, "option --json takes no value"},
    };
    for (const auto& [arguments, complaint] : cases) {
        const ProgramRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << complaint;
        // The complaint goes to the error stream only, so a script that parses the standard output
        // doesn't take it for a document.
        EXPECT_TRUE(run.out.isEmpty()) << complaint;
        EXPECT_TRUE(run.err.contains(complaint)) << complaint << "\n" << run.err.toStdString();
    }
}

// The report pairs keys as the plain one does: occurrence by occurrence, a missing side as null, keys only
// the module reports last.
TEST(CliJson, VerifyReportPairsKeysAsThePlainReport)
{
    // A and the first B are equal on both sides and drop out. The second B is paired with the
    // second B, 3 against 4, C is only in the written text and D only in the reported one.
    const QByteArray wrote = "# header\r\n\r\n\r\n# One\r\nA: 1\r\nB: 2\r\nB: 3\r\nC: x: y\r\n";
    const QByteArray reported = "# header\r\n\r\n\r\n# One\r\nA: 1\r\nB: 2\r\nB: 4\r\nD: 5\r\n";
    const QJsonArray differences =
        Cli::Json::VerifyReport(wrote, reported)[QStringLiteral("differences")].toArray();
    // A default QJsonValue is null, which marks a missing side and differs from an empty text.
    auto entry = [](const char* key, QJsonValue wroteValue, QJsonValue reportedValue) {
        return QJsonObject{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("wrote"), wroteValue},
                           {QStringLiteral("moduleReports"), reportedValue}};
    };
    // Array order counts in this comparison, so D, which only the module reports, has to come
    // last.
    const QJsonArray expected{entry("B", QStringLiteral("3"), QStringLiteral("4")),
                              entry("C", QStringLiteral("x: y"), QJsonValue()),
                              entry("D", QJsonValue(), QStringLiteral("5"))};
    EXPECT_EQ(differences, expected);
    // Ties the JSON to the comparison behind the plain report: both must find the same three
    // differences.
    EXPECT_EQ(SettingsDifferences(wrote, reported).size(), differences.size());
}

} // namespace

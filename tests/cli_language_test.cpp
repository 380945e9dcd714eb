// kestrava-cli in German: what a person reads (--help, the messages on standard error) follows the
// system's language or --lang, while what scripts and files take (standard output, the settings files,
// the trace, the batch log) is the same bytes in every language. The machine needs no German locale: the
// tool takes its language from LANG, LC_ALL and LC_MESSAGES themselves.

#include "CliRun.h"
#include "SilentPty.h"
#include "SimOnPty.h"
#include "TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// How a run chooses its language: the environment and the arguments before the command's.
struct Language
{
    const char* name;
    QStringList locale;
    QStringList arguments;
};

const Language kEnglish{"LANG=C", {QStringLiteral("LANG=C")}, {}};
const Language kGerman{"LANG=de_DE.UTF-8", {QStringLiteral("LANG=de_DE.UTF-8")}, {}};
const Language kGermanByOption{
    "--lang de", {QStringLiteral("LANG=C")}, {QStringLiteral("--lang"), QStringLiteral("de")}};

CliRun runIn(const Language& language, const QStringList& arguments)
{
    return runCli(language.arguments + arguments, 0, language.locale);
}

TEST(CliLanguage, HelpFollowsTheSystemsLanguageAndLang)
{
    const CliRun english = runIn(kEnglish, {QStringLiteral("--help")});
    ASSERT_EQ(english.exitCode, 0);
    ASSERT_TRUE(english.out.startsWith("Usage:\n  kestrava-cli ports"));
    const struct
    {
        Language language;
        QStringList arguments;
        bool german;
    } cases[] = {
        {kGerman, {QStringLiteral("--help")}, true},
        {{"LC_ALL", {QStringLiteral("LANG=C"), QStringLiteral("LC_ALL=de_DE.UTF-8")}, {}},
         {QStringLiteral("--help")},
         true},
        {{"LC_MESSAGES", {QStringLiteral("LANG=C"), QStringLiteral("LC_MESSAGES=de_DE.UTF-8")}, {}},
         {QStringLiteral("--help")},
         true},
        {kGermanByOption, {QStringLiteral("--help")}, true},
        // --lang after the command, in its other spellings
        {kEnglish, {QStringLiteral("read"), QStringLiteral("--help"), QStringLiteral("--lang=de-DE")}, true},
        {kEnglish, {QStringLiteral("--help"), QStringLiteral("--lang"), QStringLiteral("de_DE")}, true},
        {kGerman, {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help")}, false},
        {kGerman, {QStringLiteral("--lang=C"), QStringLiteral("--help")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language.name) + " " + c.arguments.join(u' ').toStdString());
        const CliRun run = runIn(c.language, c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        if (!c.german) {
            EXPECT_EQ(run.out, english.out);
            continue;
        }
        const QString text = QString::fromUtf8(run.out);
        for (const char* german :
             {"Aufruf:\n  kestrava-cli ports  [--json]\n", "\nBefehle:\n", "\nOptionen:\n", "\nExit-Codes:\n",
              "  --lang CODE       Jeder Befehl: die Sprache dieses Textes",
              "9  batch: eine Einheit schlug fehl"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(german))) << german << "\n" << run.out.toStdString();
    }
}

// Text with the moments in it taken out: the date and time at the start of a trace's line, the values of a
// batch record's time and backup (whose name holds the time). What is left must match byte for byte.
QByteArray withoutTimes(const QByteArray& text)
{
    QString shown = QString::fromUtf8(text);
    shown.replace(QRegularExpression(QStringLiteral("\"(time|backup)\":\"[^\"]*\"")),
                  QStringLiteral("\"\\1\":\"\""));
    shown.replace(
        QRegularExpression(QStringLiteral("^[0-9-]+ [0-9:.]+ "), QRegularExpression::MultilineOption),
        QString());
    return shown.toUtf8();
}

class CliOutputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        SimOnPty source("qz345-4.01");
        const CliRun read = runCli(withPort(
            {QStringLiteral("read"), QStringLiteral("--output"), path("module.bcf")}, source.device()));
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        ASSERT_TRUE(writeFile(path("changed.bcf"),
                              withValue(readFile(path("module.bcf")), "Bluetooth Service Name", "Station")));
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// Every command's standard output, and the files it writes, under each language, on a fresh module each.
TEST_F(CliOutputs, StandardOutputAndFilesAreTheSameBytesInEveryLanguage)
{
    const QString changed = path("changed.bcf");
    const QString written = path("written");
    const struct
    {
        QStringList arguments; // --port follows
        int exitCode;
        bool withModule = true;
        bool silent = false; // prints nothing and writes no file
    } cases[] = {
        {{QStringLiteral("read")}, 0},
        {{QStringLiteral("read"), QStringLiteral("--advanced"), QStringLiteral("--output"), written}, 0},
        {{QStringLiteral("read"), QStringLiteral("--json"), QStringLiteral("--trace"), written}, 0},
        {{QStringLiteral("diff"), changed}, 7},
        {{QStringLiteral("diff"), QStringLiteral("--json"), changed}, 7},
        {{QStringLiteral("write"), QStringLiteral("--dry-run"), changed}, 0},
        {{QStringLiteral("write"), QStringLiteral("--verify"), QStringLiteral("--no-backup"), changed},
         0,
         true,
         true},
        {{QStringLiteral("write"), QStringLiteral("--verify"), QStringLiteral("--json"), changed}, 0},
        {{QStringLiteral("info")}, 0},
        {{QStringLiteral("info"), QStringLiteral("--json")}, 0},
        {{QStringLiteral("search")}, 0},
        {{QStringLiteral("search"), QStringLiteral("--rssi")}, 0},
        {{QStringLiteral("search"), QStringLiteral("--json")}, 0},
        {{QStringLiteral("batch"), QStringLiteral("--json"), QStringLiteral("--log"), written, changed}, 0},
        {{QStringLiteral("ports")}, 0, false},
        {{QStringLiteral("ports"), QStringLiteral("--json")}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QByteArray out[3];
        QByteArray file[3];
        int index = 0;
        for (const Language& language : {kEnglish, kGerman, kGermanByOption}) {
            SCOPED_TRACE(language.name);
            QFile::remove(written);
            SimOnPty sim("qz345-4.01");
            const CliRun run =
                runIn(language, c.withModule ? withPort(c.arguments, sim.device()) : c.arguments);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
            // Each language has a simulator of its own, whose device the batch's records name.
            const auto sameDevice = [&sim](QByteArray text) {
                return text.replace(sim.device().toLocal8Bit(), QByteArrayLiteral("DEVICE"));
            };
            out[index] = sameDevice(withoutTimes(run.out));
            file[index] = sameDevice(withoutTimes(readFile(written)));
            ++index;
        }
        EXPECT_EQ(out[0].isEmpty() && file[0].isEmpty(), c.silent);
        for (int german : {1, 2}) {
            EXPECT_EQ(out[german], out[0]) << "German:\n"
                                           << out[german].toStdString() << "\nEnglish:\n"
                                           << out[0].toStdString();
            EXPECT_EQ(file[german], file[0]);
        }
    }
}

// What standard error says, in German: the tool's own messages, the connect dialogs' texts and the core's
// error report as the window shows them; values (names, numbers, the module's words) as they are.
TEST_F(CliOutputs, StandardErrorIsGermanInGerman)
{
    SilentPty silent;
    ASSERT_FALSE(silent.device().isEmpty());
    const struct
    {
        const char* name;
        QStringList arguments; // the simulator's --port follows unless one is given
        std::function<void(ModuleSimulator&)> fault;
        QStringList lines;      // each a whole line of standard error
        QStringList parts = {}; // each in a line of standard error
    } cases[] = {
        {"usage error",
         {QStringLiteral("frobnicate")},
         {},
         {QStringLiteral("kestrava-cli: unbekannter Befehl „frobnicate“"),
          QStringLiteral("Weitere Informationen mit 'kestrava-cli --help'.")}},
        {"port that cannot be opened",
         {QStringLiteral("info"), QStringLiteral("--port"), QStringLiteral("/dev/kestrava-no-such-port")},
         {},
         {QStringLiteral("Fehler beim Öffnen des COM-Ports"),
          QStringLiteral("Der COM-Port konnte nicht geöffnet werden!")}},
        {"no module",
         {QStringLiteral("read"), QStringLiteral("--timeout"), QStringLiteral("300"),
          QStringLiteral("--port"), silent.device()},
         {},
         {QStringLiteral("Lokales Bluetooth-Gerät nicht gefunden"),
          QStringLiteral("Kestrava-Bluetooth-Gerät nicht gefunden!"),
          QStringLiteral("solange es eine aufgebaute Bluetooth-Verbindung hat.")}},
        {"communication error",
         {QStringLiteral("read")},
         [](ModuleSimulator& m) { m.SetFault(0x1C, SimFault::status(253)); },
         {QStringLiteral("Fehler – Kommunikation (0x011c)"),
          QStringLiteral("Fehler: Parameter konnte nicht gelesen werden"),
          QStringLiteral("Beim Lesen von Daten vom Gerät ist ein Kommunikationsfehler aufgetreten."),
          QStringLiteral("Die Ursache war: Status error - Command invalid parameter")}},
        {"batch",
         {QStringLiteral("batch"), path("changed.bcf")},
         {},
         {QStringLiteral("kestrava-cli: 1 konfiguriert, 0 bereits konfiguriert, 0 übersprungen, 0 "
                         "fehlgeschlagen.")},
         {QStringLiteral(": konfiguriert 00 07 80 "),
          QStringLiteral(" (1 Einstellung geändert) Sicherung: ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimOnPty sim("qz345-4.01");
        if (c.fault)
            sim.with(c.fault);
        const bool portGiven = c.arguments.contains(QStringLiteral("--port"));
        const CliRun run = runIn(kGerman, portGiven ? c.arguments : withPort(c.arguments, sim.device()));
        const QStringList lines = run.errLines();
        for (const QString& expected : c.lines)
            EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\nnot in:\n"
                                                  << run.err.toStdString();
        for (const QString& expected : c.parts)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&expected](const QString& line) { return line.contains(expected); }))
                << expected.toStdString() << "\nnot in:\n"
                << run.err.toStdString();
    }
}

} // namespace

// kestrava-cli batch as a production line runs it: the built binary as a child process against a station
// of simulated modules, each on a pseudo-terminal of its own with an address of its own; what every module
// was sent, what it holds afterwards, the records on standard output and in the log, and the exit code.

#include "CliRun.h"
#include "SimOnPty.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Frame = std::vector<std::uint8_t>;

// Every set command of a generation-3 module.
const std::set<std::uint8_t> kSetOpcodes3 = {0x1D, 0x1F, 0x23, 0x25, 0x03, 0x13, 0x15, 0x17, 0x19,
                                             0x27, 0xD9, 0xC1, 0xC3, 0xC5, 0xC7, 0xC9, 0xCB, 0xCD,
                                             0xD3, 0xD5, 0xD7, 0xDB, 0xF4, 0xF7, 0x67, 0x69, 0xF1};
constexpr std::uint8_t kPing = 0x01;
constexpr std::uint8_t kGetLocalAddress = 0x42;
constexpr std::uint8_t kGetDeviceName = 0x1C;
constexpr std::uint8_t kGetServiceName = 0x1E;
constexpr std::uint8_t kSetDeviceName = 0x1D;
constexpr std::uint8_t kSetSerialSettings = 0x15;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The JSON objects of JSON Lines text; a line that is no whole object fails the test.
std::vector<QJsonObject> records(const QByteArray& text)
{
    std::vector<QJsonObject> objects;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_TRUE(error.error == QJsonParseError::NoError && document.isObject()) << line.toStdString();
        objects.push_back(document.object());
    }
    return objects;
}

QString text(const QJsonObject& record, const char* key)
{
    return record.value(QLatin1String(key)).toString();
}

int countOf(const std::vector<Frame>& frames, std::uint8_t opcode)
{
    return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                          [opcode](const Frame& f) { return f.front() == opcode; }));
}

bool anySetCommand(const std::vector<Frame>& frames)
{
    return std::any_of(frames.begin(), frames.end(),
                       [](const Frame& f) { return !f.empty() && kSetOpcodes3.count(f.front()) > 0; });
}

// Waits (at most `limit`) until `done` holds.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// One simulated module of the station, with the address given.
std::unique_ptr<SimOnPty> module(std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, bool paced = false)
{
    auto sim = std::make_unique<SimOnPty>("qz345-3.02", paced);
    sim->with([&](ModuleSimulator& m) { m.SetSetting(kGetLocalAddress, {0x00, 0x07, 0x80, b4, b5, b6}); });
    return sim;
}

QString moduleText(SimOnPty& sim, std::uint8_t getOpcode)
{
    const SimBytes bytes = sim.with([getOpcode](ModuleSimulator& m) { return m.Setting(getOpcode); });
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(end - bytes.begin())));
}

// A station of simulated modules with addresses 00 07 80 00 00 01 and on, the recipe (a module's own
// configuration with another service name, so that every unit has something to write) and a data folder
// of its own for the backups and the program's choices.
class Station : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            saved.emplace_back(variable, qgetenv(variable));
            qputenv(variable, dir.filePath(QString::fromLatin1(variable)).toLocal8Bit());
        }
        SimOnPty source("qz345-3.02");
        const CliRun read =
            runCli(withPort({QStringLiteral("read"), QStringLiteral("--output"), recipe()}, source.device()));
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        ASSERT_TRUE(writeFile(recipe(), withValue(readFile(recipe()), "Bluetooth Service Name", "Station")));
    }
    void TearDown() override
    {
        for (const auto& [variable, value] : saved)
            value.isNull() ? qunsetenv(variable) : qputenv(variable, value);
    }

    void addModules(int count, bool paced = false)
    {
        for (int i = 0; i < count; ++i) {
            const auto number = static_cast<std::uint8_t>(sims.size() + 1);
            sims.push_back(module(0x00, 0x00, number, paced));
        }
    }
    QString recipe() const { return dir.filePath(QStringLiteral("recipe.bcf")); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // batch with `arguments` on every module of the station, the recipe last.
    QStringList batch(QStringList arguments) const
    {
        arguments.prepend(QStringLiteral("batch"));
        for (const auto& sim : sims)
            arguments << QStringLiteral("--port") << sim->device();
        return arguments << recipe();
    }
    static QString address(int number)
    {
        return QStringLiteral("00 07 80 00 00 %1").arg(number, 2, 10, QChar(u'0'));
    }

    QTemporaryDir dir;
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::vector<std::unique_ptr<SimOnPty>> sims;
};

// ---------------------------------------------------------------------------------------------------------
// Names, numbers and a second run

// Four modules at once get four names of the template, each verified and backed up; run again with the
// log (and a fifth module added), the four are already configured and sent no set command, and the new
// one gets the next number.
TEST_F(Station, EachUnitGetsANameOfItsOwnAndASecondRunWritesNothing)
{
    addModules(4);
    const QStringList options{QStringLiteral("--name"), QStringLiteral("Scanner {n:03}"),
                              QStringLiteral("--log"), path("station.jsonl"), QStringLiteral("--json")};
    const CliRun first = runCli(batch(options));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    std::set<QString> names;
    for (const QJsonObject& record : records(first.out)) {
        EXPECT_EQ(text(record, "outcome"), QStringLiteral("configured"));
        EXPECT_EQ(record.value(QStringLiteral("verified")), QJsonValue(true));
        EXPECT_TRUE(QFile::exists(text(record, "backup"))) << text(record, "backup").toStdString();
        EXPECT_EQ(text(record, "recipe"), QStringLiteral("recipe.bcf"));
        EXPECT_EQ(text(record, "recipeSha256").size(), 64);
        names.insert(text(record, "deviceName"));
    }
    EXPECT_EQ(names, (std::set<QString>{"Scanner 001", "Scanner 002", "Scanner 003", "Scanner 004"}));
    std::set<QString> held;
    for (const auto& sim : sims) {
        held.insert(moduleText(*sim, kGetDeviceName));
        EXPECT_EQ(moduleText(*sim, kGetServiceName), QStringLiteral("Station"));
        sim->clearRequests();
    }
    EXPECT_EQ(held, names);
    EXPECT_EQ(records(readFile(path("station.jsonl"))).size(), 4u);

    addModules(1);
    const CliRun second = runCli(batch(options));
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const QJsonObject& record : records(second.out)) {
        const bool added = text(record, "address") == address(5);
        EXPECT_EQ(text(record, "outcome"),
                  added ? QStringLiteral("configured") : QStringLiteral("already configured"));
        if (added) {
            EXPECT_EQ(text(record, "deviceName"), QStringLiteral("Scanner 005"));
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(anySetCommand(sims[i]->requests())) << "module " << i + 1;
    EXPECT_EQ(moduleText(*sims[4], kGetDeviceName), QStringLiteral("Scanner 005"));
    EXPECT_EQ(records(readFile(path("station.jsonl"))).size(), 9u);
}

// The units file gives each module its values by address (in any of the address forms); a module it does
// not list is left untouched and reported skipped, which does not fail the run.
TEST_F(Station, TheUnitsFileGivesValuesByAddressAndSkipsTheRest)
{
    addModules(3);
    ASSERT_TRUE(writeFile(path("units.csv"),
                          "\xEF\xBB\xBF"
                          "Bluetooth Address,Bluetooth Device Name,Bluetooth Service Name\r\n"
                          "00:07:80:00:00:01,K\xC3\xB6ln 1,\"Line, one\"\r\n"
                          "000780000002,Bern 2,\r\n"));
    const CliRun run =
        runCli(batch({QStringLiteral("--units"), path("units.csv"), QStringLiteral("--json")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(moduleText(*sims[0], kGetDeviceName), QString::fromUtf8("K\xC3\xB6ln 1"));
    EXPECT_EQ(moduleText(*sims[0], kGetServiceName), QStringLiteral("Line, one"));
    EXPECT_EQ(moduleText(*sims[1], kGetDeviceName), QStringLiteral("Bern 2"));
    EXPECT_EQ(moduleText(*sims[1], kGetServiceName), QStringLiteral("Station"))
        << "an empty field: the recipe's";
    EXPECT_EQ(moduleText(*sims[2], kGetDeviceName), QStringLiteral("Kestrava QZ345"));
    EXPECT_FALSE(anySetCommand(sims[2]->requests()));
    for (const QJsonObject& record : records(run.out)) {
        const QString outcome = text(record, "outcome");
        if (text(record, "address") == address(3)) {
            EXPECT_EQ(outcome, QStringLiteral("skipped"));
        } else {
            EXPECT_EQ(outcome, QStringLiteral("configured"));
            EXPECT_TRUE(record.value(QStringLiteral("values")).toObject().contains("Bluetooth Device Name"));
        }
    }
    EXPECT_TRUE(run.err.contains(sims[2]->device().toLocal8Bit() + ": skipped 00 07 80 00 00 03"))
        << run.err.toStdString();
}

// ---------------------------------------------------------------------------------------------------------
// A unit that fails

// One unit of three fails; it is reported with its stage and what the module already holds, and every
// other unit is configured all the same.
TEST_F(Station, AUnitThatFailsIsReportedWhileTheOthersAreConfigured)
{
    struct Case
    {
        const char* name;
        std::function<void(SimOnPty&)> setup; // makes the second module fail
        QStringList options;
        const char* stage;
        QStringList written;
        bool setSent; // whether the failing module was sent any set command
    };
    const QString units = path("units.csv");
    const Case cases[] = {
        {"a status on a set command",
         [](SimOnPty& sim) {
             sim.with([](ModuleSimulator& m) { m.SetFault(kSetSerialSettings, SimFault::status(0x05)); });
         },
         {QStringLiteral("--name"), QStringLiteral("Unit {n}")},
         "write",
         {QStringLiteral("General")},
         true},
        {"the line hung up",
         [](SimOnPty& sim) {
             sim.with([](ModuleSimulator& m) { m.SetFault(kSetSerialSettings, SimFault::closeLine()); });
         },
         {QStringLiteral("--name"), QStringLiteral("Unit {n}")},
         "write",
         {QStringLiteral("General")},
         true},
        {"a character the module has no byte for",
         [units](SimOnPty&) {
             writeFile(
                 units,
                 "Bluetooth Address,Bluetooth Device Name\n"
                 "00 07 80 00 00 01,One\n00 07 80 00 00 02,Two \xE2\x82\xAC\n00 07 80 00 00 03,Three\n");
         },
         {QStringLiteral("--units"), units},
         "values",
         {},
         false},
        {"a key of the other protocol generation",
         [units](SimOnPty&) {
             writeFile(units, "Bluetooth Address,Accept all units\n"
                              "00 07 80 00 00 01,\n00 07 80 00 00 02,No\n00 07 80 00 00 03,\n");
         },
         {QStringLiteral("--units"), units},
         "values",
         {},
         false},
        {"a value the page does not take",
         [units](SimOnPty&) {
             writeFile(units, "Bluetooth Address,Synchronous connection enabled\n"
                              "00 07 80 00 00 01,\n00 07 80 00 00 02,Maybe\n00 07 80 00 00 03,\n");
         },
         {QStringLiteral("--units"), units},
         "values",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sims.clear();
        addModules(3);
        c.setup(*sims[1]);
        const CliRun run = runCli(batch(c.options + QStringList{QStringLiteral("--json")}));
        EXPECT_EQ(run.exitCode, 9) << run.err.toStdString();
        const std::vector<QJsonObject> ended = records(run.out);
        ASSERT_EQ(ended.size(), 3u) << run.err.toStdString();
        for (const QJsonObject& record : ended) {
            if (text(record, "address") != address(2)) {
                EXPECT_EQ(text(record, "outcome"), QStringLiteral("configured"))
                    << text(record, "error").toStdString();
                continue;
            }
            EXPECT_EQ(text(record, "outcome"), QStringLiteral("failed"));
            EXPECT_EQ(text(record, "stage"), QString::fromLatin1(c.stage));
            EXPECT_FALSE(text(record, "error").isEmpty());
            EXPECT_EQ(record.value(QStringLiteral("written")).toVariant().toStringList(), c.written);
            EXPECT_EQ(!text(record, "backup").isEmpty(), c.setSent) << "a backup before every write";
            EXPECT_TRUE(run.err.contains(QStringLiteral("failed 00 07 80 00 00 02").toLatin1()))
                << run.err.toStdString();
        }
        EXPECT_EQ(anySetCommand(sims[1]->requests()), c.setSent);
    }
}

// Two modules whose addresses end alike would get one name from {addr4}: the one that comes second fails
// before any set command, the other is configured.
TEST_F(Station, TwoUnitsThatWouldShareANameFailTheLaterOne)
{
    sims.push_back(module(0x01, 0x71, 0x13));
    sims.push_back(module(0x02, 0x71, 0x13));
    const CliRun run =
        runCli(batch({QStringLiteral("--name"), QStringLiteral("Unit {addr4}"), QStringLiteral("--json")}));
    EXPECT_EQ(run.exitCode, 9) << run.err.toStdString();
    int configured = 0;
    for (const QJsonObject& record : records(run.out)) {
        if (text(record, "outcome") == QStringLiteral("configured")) {
            ++configured;
            continue;
        }
        EXPECT_EQ(text(record, "outcome"), QStringLiteral("failed"));
        EXPECT_EQ(text(record, "stage"), QStringLiteral("values"));
        const auto& loser = text(record, "port") == sims[0]->device() ? sims[0] : sims[1];
        EXPECT_FALSE(anySetCommand(loser->requests()));
    }
    EXPECT_EQ(configured, 1);
}

// ---------------------------------------------------------------------------------------------------------
// Refused before any port is opened

TEST_F(Station, WhatCanBeCheckedBeforeTheFirstPortIsOpenedIsRefused)
{
    addModules(2);
    ASSERT_TRUE(writeFile(path("unknown.csv"), "Bluetooth Address,Bluetooth Device Name,Flux capacitor\n"
                                               "00 07 80 00 00 01,One,on\n"));
    ASSERT_TRUE(writeFile(path("empty.bcf"), "nothing here\n"));
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* complaint;
    } cases[] = {
        {batch({QStringLiteral("--name"), QStringLiteral("Scanner")}), 2,
         "would give every unit the same name"},
        {batch({QStringLiteral("--service-name"), QStringLiteral("Bad {x}")}), 2, "Bad {x}"},
        {batch({QStringLiteral("--units"), path("unknown.csv")}), 8, "\"Flux capacitor\""},
        {batch({QStringLiteral("--units"), path("missing.csv")}), 8, "missing.csv"},
        {{QStringLiteral("batch"), QStringLiteral("--port"), sims[0]->device(), path("missing.bcf")},
         8,
         "missing.bcf"},
        {{QStringLiteral("batch"), QStringLiteral("--port"), sims[0]->device(), path("empty.bcf")},
         8,
         "no setting"},
        {{QStringLiteral("batch"), QStringLiteral("--port"), sims[0]->device(), QStringLiteral("--port"),
          sims[0]->device(), recipe()},
         2,
         "given twice"},
        {{QStringLiteral("batch"), QStringLiteral("--watch"), QStringLiteral("--name"),
          QStringLiteral("Scanner"), QStringLiteral("--port"), sims[0]->device(), recipe()},
         2,
         "the same name"},
        {{QStringLiteral("batch"), recipe()}, 2, "batch needs --port DEVICE or --all-ports"},
        {{QStringLiteral("batch"), QStringLiteral("--all-ports"), QStringLiteral("--port"), sims[0]->device(),
          recipe()},
         2,
         "exclude each other"},
        {batch({QStringLiteral("--first"), QStringLiteral("many")}), 2, "--first"},
        {{QStringLiteral("batch"), QStringLiteral("--port"), sims[0]->device()}, 2, "RECIPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.complaint)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    for (const auto& sim : sims)
        EXPECT_TRUE(sim->requests().empty());
}

// ---------------------------------------------------------------------------------------------------------
// Watch, interrupt and kill

class RunningBatch
{
public:
    explicit RunningBatch(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("KESTRAVA_CLI", QStringLiteral(KESTRAVA_CLI_PATH)), arguments);
        EXPECT_TRUE(process.waitForStarted());
    }
    ~RunningBatch()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    RunningBatch(const RunningBatch&) = delete;
    RunningBatch& operator=(const RunningBatch&) = delete;

    void signal(int number) { ::kill(static_cast<pid_t>(process.processId()), number); }
    int finish()
    {
        EXPECT_TRUE(process.waitForFinished(30000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess process;
};

// With --watch, a module that appears on a port given (here a link made once its module is there) is
// configured, and only once while it answers; one that answered no Ping for more than two seconds is a
// new unit when it answers again. SIGINT ends the run with 130.
TEST_F(Station, WatchConfiguresEachModuleThatAppearsOnce)
{
    addModules(1);
    const QString later = path("later-port");
    const QString log = path("watch.jsonl");
    RunningBatch run({QStringLiteral("batch"), QStringLiteral("--watch"), QStringLiteral("--name"),
                      QStringLiteral("Unit {n}"), QStringLiteral("--log"), log, QStringLiteral("--port"),
                      sims[0]->device(), QStringLiteral("--port"), later, recipe()});
    const auto logged = [&log](std::size_t count) {
        return [&log, count] { return records(readFile(log)).size() >= count; };
    };
    ASSERT_TRUE(waitUntil(logged(1))) << run.process.readAllStandardError().toStdString();

    addModules(1);
    SimOnPty& appeared = *sims[1];
    ASSERT_TRUE(QFile::link(appeared.device(), later));
    ASSERT_TRUE(waitUntil(logged(2))) << run.process.readAllStandardError().toStdString();
    // Both stay: they are asked again and again and sent nothing more.
    for (const auto& sim : sims)
        sim->clearRequests();
    ASSERT_TRUE(waitUntil([&] { return countOf(appeared.requests(), kPing) >= 6; }));
    EXPECT_FALSE(anySetCommand(appeared.requests()));
    EXPECT_FALSE(anySetCommand(sims[0]->requests()));
    EXPECT_EQ(records(readFile(log)).size(), 2u);

    // Away for more than two seconds (no answer to the Ping), then back: a unit again.
    appeared.with([](ModuleSimulator& m) { m.SetFault(kPing, SimFault::noAnswer()); });
    const int asked = countOf(appeared.requests(), kPing);
    ASSERT_TRUE(waitUntil([&] { return countOf(appeared.requests(), kPing) >= asked + 3; }));
    appeared.with([](ModuleSimulator& m) { m.ClearFault(kPing); });
    ASSERT_TRUE(waitUntil(logged(3))) << run.process.readAllStandardError().toStdString();

    run.signal(SIGINT);
    EXPECT_EQ(run.finish(), 130);
    const std::vector<QJsonObject> ended = records(readFile(log));
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(text(ended[1], "port"), later);
    EXPECT_EQ(text(ended[2], "port"), later);
    EXPECT_EQ(text(ended[2], "outcome"), QStringLiteral("already configured"));
    EXPECT_EQ(countOf(sims[0]->requests(), kSetDeviceName), 0);
    QFile::remove(later);
}

// A log that cannot take a record (a full disk) stops the run: no unit starts after it, and the exit says
// that a file failed.
TEST_F(Station, ALogThatCannotTakeARecordStopsTheRun)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    addModules(1);
    const CliRun run =
        runCli(batch({QStringLiteral("--log"), QStringLiteral("/dev/full"), QStringLiteral("--json")}));
    EXPECT_EQ(run.exitCode, 8) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the log cannot take the unit's record")) << run.err.toStdString();
    EXPECT_EQ(records(run.out).size(), 1u) << "the unit is told all the same";
}

// SIGINT lets the units in progress end, each as it would have ended, and the run exits 130: one module is
// written when the signal comes, the other does not answer (its connect waits for the answer time-out).
TEST_F(Station, AnInterruptLetsTheUnitsInProgressEnd)
{
    addModules(1, true);
    addModules(1);
    sims[1]->with([](ModuleSimulator& m) { m.SetFault(kPing, SimFault::noAnswer()); });
    const QString log = path("interrupted.jsonl");
    RunningBatch run(
        batch({QStringLiteral("--name"), QStringLiteral("Unit {n}"), QStringLiteral("--log"), log}));
    ASSERT_TRUE(waitUntil([&] { return anySetCommand(sims[0]->requests()); }));
    run.signal(SIGINT);
    EXPECT_EQ(run.finish(), 130);
    std::vector<QJsonObject> ended = records(readFile(log));
    ASSERT_EQ(ended.size(), 2u);
    std::sort(ended.begin(), ended.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return text(a, "outcome") < text(b, "outcome");
    });
    EXPECT_EQ(text(ended[0], "outcome"), QStringLiteral("configured"));
    EXPECT_EQ(ended[0].value(QStringLiteral("verified")), QJsonValue(true));
    EXPECT_EQ(moduleText(*sims[0], kGetDeviceName), QStringLiteral("Unit 1"));
    EXPECT_EQ(text(ended[1], "outcome"), QStringLiteral("failed"));
    EXPECT_EQ(text(ended[1], "stage"), QStringLiteral("connect"));
}

// A batch killed while a unit is in progress leaves only whole records in its log: three quick modules have
// ended, a paced one is still at work when the batch is killed.
TEST_F(Station, AKilledBatchLeavesOnlyWholeLinesInTheLog)
{
    addModules(3);
    addModules(1, true);
    const QString log = path("killed.jsonl");
    RunningBatch run(
        batch({QStringLiteral("--name"), QStringLiteral("Unit {n}"), QStringLiteral("--log"), log}));
    ASSERT_TRUE(waitUntil([&] { return records(readFile(log)).size() >= 3; }, 60s));
    run.signal(SIGKILL);
    EXPECT_EQ(run.finish(), -1);
    const QByteArray contents = readFile(log);
    EXPECT_TRUE(contents.endsWith('\n'));
    const std::vector<QJsonObject> written = records(contents);
    EXPECT_GE(written.size(), 3u);
    for (const QJsonObject& record : written)
        EXPECT_EQ(text(record, "outcome"), QStringLiteral("configured"));
}

} // namespace

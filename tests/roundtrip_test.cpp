// A module's own configuration, read and written back with kestrava-cli, verifies and leaves the module's
// settings as they were: for every simulator profile, and for modules that hold values of features that
// are off. The module's settings are compared on the simulator's own state, by the commands' data bytes.

#include "CliRun.h"
#include "DependentSettings.h"
#include "ModuleSimulator.h"
#include "SettingsFile.h"
#include "SimOnPty.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct RoundTrip
{
    const char* name;
    // A built-in profile, or a JSON profile (sim/README.md) when it starts with "{".
    const char* profile;
    // What verify names: the settings the protocol cannot carry.
    QStringList verifyNames = {};
};

const RoundTrip kRoundTrips[] = {
    {"qz100_209", "qz100-2.09"},
    // Keeps a user baud divisor (225) while the user-defined rate is off.
    {"qz310_301", "qz310-3.01"},
    {"qz345_302", "qz345-3.02"},
    {"qz345_401", "qz345-4.01"},
    {"p5_400", "p5-4.00"},
    // Generation 3, endpoint without authentication: the encryption flag and the passkey are not written;
    // QoS off with a latency, link timeout off, audio off with a packet type, sniff off with a minimum
    // interval, a user baud divisor with the rate off.
    {"gen3_endpoint_features_off",
     R"({"name": "gen3-off", "base": "qz345-3.02", "encryption": true, "authentication": false,
         "passkeyRequired": false, "passkey": "4321", "acceptAddress": "00 00 00 00 00 00",
         "qosMode": 0, "qosLatency": 5000, "linkTimeout": 0, "scoEnabled": false, "scoPacketType": "0x40",
         "sniffMaxInterval": 0, "sniffMinInterval": 5, "sniffAttempt": 0, "sniffTimeout": 0,
         "parkMaxInterval": 0, "parkMinInterval": 0, "inquiryScanInterval": 0, "inquiryScanWindow": 0,
         "userBaudEnabled": false, "userBaudValue": 300, "serialEmulation": 0})"},
    // Generation 3, connecting without passkey: the endpoint's passkey and accepted unit are the mode not
    // chosen; the encryption flag goes out as 0.
    {"gen3_connecting_without_passkey",
     R"({"name": "gen3-conn", "base": "qz310-3.01", "encryption": true, "authentication": false,
         "passkeyRequired": false, "connectAddress": "00 0B CE 04 71 2D",
         "acceptAddress": "00 11 22 33 44 55", "pageScanInterval": 0, "pageScanWindow": 0})"},
    // Generation 4, master: notifications off with a text and on with the address only (no text sent),
    // the synchronous connection off with a record, QoS off with a latency, the server channel off with a
    // channel, the accepted unit of the slave mode, a user baud divisor with the rate off, four states.
    {"gen4_master_features_off",
     R"({"name": "gen4-off", "base": "qz345-4.01", "connectNotificationMode": 0,
         "connectNotification": "HELLO", "disconnectNotificationMode": 2, "disconnectNotification": "BYE",
         "syncConnection": "00 00 00 1F 40 00 00 1F 40 00 0A 00 00 01 00 3F",
         "qosMode": 0, "qosLatency": 777, "remoteServerChannelEnabled": false, "remoteServerChannel": 9,
         "acceptAddress": "00 1A 7D DA 71 13", "userBaudEnabled": false, "userBaudValue": 300,
         "linkTimeout": 0, "powerTable": [
           {"mode": 0, "minInterval": 0, "maxInterval": 0, "attempt": 0, "timeout": 0, "duration": 20},
           {"mode": 1, "minInterval": 400, "maxInterval": 800, "attempt": 4, "timeout": 1, "duration": 30},
           {"mode": 255, "minInterval": 0, "maxInterval": 0, "attempt": 0, "timeout": 0, "duration": 40},
           {"mode": 0, "minInterval": 0, "maxInterval": 0, "attempt": 0, "timeout": 0, "duration": 0}]})"},
    // Generation 4, slave: the server channel and the connect unit are the master's; security "Non
    // secure" sends no passkey.
    {"gen4_slave_features_off",
     R"({"name": "gen4-slave", "base": "p5-4.00", "remoteServerChannelEnabled": true,
         "remoteServerChannel": 5, "connectAddress": "00 22 58 03 3C 10", "passkey": "9999",
         "securityMode": 1})"},
    // Bits 24 to 31 of the class of device are never sent: verify names them.
    {"class_of_device_bits_24_to_31",
     R"({"name": "cod", "base": "qz345-4.01", "classOfDevice": "0x01001F00"})",
     {QStringLiteral("Class of device: wrote 16785152, module reports 7936")}},
    // A connection notification mode outside the page's list, which the page cannot show.
    {"gen4_notification_mode_outside_the_list",
     R"({"name": "gen4-mode7", "base": "qz345-4.01", "connectNotificationMode": 7})"},
};

void PrintTo(const RoundTrip& trip, std::ostream* out)
{
    *out << trip.name;
}

using Registers = std::map<int, SimBytes>;

// Every setting the module keeps, by get opcode (the meaning of its generation), and its paired device.
Registers registersOf(SimOnPty& sim)
{
    return sim.with([](ModuleSimulator& m) {
        Registers registers;
        for (int opcode = 0; opcode < 256; ++opcode)
            if (SimBytes data = m.Setting(static_cast<std::uint8_t>(opcode)); !data.empty())
                registers[opcode] = std::move(data);
        const std::optional<SimAddress> paired = m.PairedDevice();
        registers[-1] = paired ? SimBytes(paired->begin(), paired->end()) : SimBytes{};
        return registers;
    });
}

// What of a setting a write may leave otherwise than it found it, going by the command set alone: the
// fields of a feature that is off go out as zeros (a text as one zero byte), and bits 24-31 of the class
// of device are never sent. `before` is what the module held.
struct MayChange
{
    std::set<std::size_t> bytes;
    std::optional<std::size_t> tailFrom; // everything from this byte on, its length too
};

MayChange whatAWriteMayChange(int opcode, const SimBytes& before, int generation)
{
    const auto zeroAt = [&before](std::initializer_list<std::size_t> at) {
        for (std::size_t i : at)
            if (i < before.size() && before[i] != 0)
                return false;
        return true;
    };
    const MayChange nothing;
    switch (opcode) {
    case 0xD8: // user baud rate: the value while it is off
    case 0xDA: // QoS: the latency while the mode is 0
    case 0x26: // remote server channel: the channel while it is off
    case 0xF0: // the synchronous connection (generation 4) or SCO (generation 3) while it is off
        return zeroAt({0}) ? MayChange{{}, 1} : nothing;
    case 0x22: // notifications: the text while off, or with the mode that sends no text
    case 0x24:
        return !before.empty() && (before[0] == 0 || before[0] == 2) ? MayChange{{}, 1} : nothing;
    case 0xC8: // sniff while off (max, attempt and timeout 0): the minimum interval
        return zeroAt({0, 1, 4, 5, 6, 7}) ? MayChange{{2, 3}, {}} : nothing;
    case 0x66: // generation 3 security without authentication: encryption and passkey flags go out as 0
        return generation == 3 && before.size() == 3 && before[1] == 0 ? MayChange{{0, 2}, {}} : nothing;
    case 0xCC:
        return MayChange{{0}, {}};
    default:
        return nothing;
    }
}

bool sameSetting(const SimBytes& was, const SimBytes& now, const MayChange& mayChange)
{
    const std::size_t compared = mayChange.tailFrom ? *mayChange.tailFrom : was.size();
    if (mayChange.tailFrom ? now.size() < std::min(compared, was.size()) : now.size() != was.size())
        return false;
    for (std::size_t i = 0; i < std::min(compared, was.size()); ++i)
        if (was[i] != now[i] && mayChange.bytes.count(i) == 0)
            return false;
    return true;
}

// "0xd8: 00 00 e1 -> 01 00 e1" for every setting that changed otherwise than a write may change it.
QStringList changedSettings(const Registers& before, const Registers& after, int generation)
{
    const auto hex = [](const SimBytes& bytes) {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
                .toHex(' '));
    };
    QStringList changed;
    for (const auto& [opcode, was] : before) {
        const auto found = after.find(opcode);
        const SimBytes now = found == after.end() ? SimBytes{} : found->second;
        if (!sameSetting(was, now, whatAWriteMayChange(opcode, was, generation)))
            changed << QStringLiteral("0x%1: %2 -> %3")
                           .arg(opcode, 2, 16, QLatin1Char('0'))
                           .arg(hex(was), hex(now));
    }
    return changed;
}

class ModuleRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
protected:
    // The profile's name, or the path of its JSON file.
    std::string profileOf(const RoundTrip& trip)
    {
        if (trip.profile[0] != '{')
            return trip.profile;
        const QString path = dir.filePath(QString::fromLatin1(trip.name) + QStringLiteral(".json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(trip.profile) > 0);
        return path.toStdString();
    }

    QTemporaryDir dir;
};

const QString kAdvanced = QStringLiteral("--advanced");

} // namespace

TEST_P(ModuleRoundTrip, ReadAndWrittenBackItVerifiesAndLeavesTheModuleAsItWas)
{
    const RoundTrip& trip = GetParam();
    SimOnPty sim(profileOf(trip));
    const int generation = sim.with([](ModuleSimulator& m) { return m.Generation(); });
    const Registers before = registersOf(sim);
    const QString settings = dir.filePath(QStringLiteral("module.bcf"));

    const CliRun read =
        runCli({QStringLiteral("read"), kAdvanced, QStringLiteral("--output"), settings}, sim.device());
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const CliRun write = runCli({QStringLiteral("write"), kAdvanced, QStringLiteral("--verify"),
                                 QStringLiteral("--no-backup"), settings},
                                sim.device());
    EXPECT_EQ(write.exitCode, trip.verifyNames.isEmpty() ? 0 : 7) << write.err.toStdString();
    EXPECT_EQ(write.outLines().join(u'\n').toStdString(), trip.verifyNames.join(u'\n').toStdString());
    const QStringList changed = changedSettings(before, registersOf(sim), generation);
    EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();

    // And the module then holds what the file says.
    const CliRun diff = runCli({QStringLiteral("diff"), settings}, sim.device());
    EXPECT_EQ(diff.outLines().size(), trip.verifyNames.size()) << diff.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, ModuleRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& row) { return row.param.name; });

// Every setting of a feature that can be off is off in at least one module of the round trips, so the
// round trips cover each row of the table.
TEST(ModuleRoundTrips, EverySettingOfAFeatureThatCanBeOffIsOffInOneOfThem)
{
    QTemporaryDir dir;
    std::set<QString> off;
    for (const RoundTrip& trip : kRoundTrips) {
        std::string profile = trip.profile;
        if (profile[0] == '{') {
            const QString path = dir.filePath(QString::fromLatin1(trip.name) + QStringLiteral(".json"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(trip.profile) > 0);
            profile = path.toStdString();
        }
        SimOnPty sim(profile);
        const CliRun read = runCli({QStringLiteral("read"), kAdvanced}, sim.device());
        ASSERT_EQ(read.exitCode, 0) << trip.name;
        const SettingsFile file(read.out);
        for (const DependentSetting& row : DependentSettings()) {
            const bool inEffect = InEffect(
                row, [&file](const QString& key) { return file.Value(key.toLatin1().toStdString()); });
            if (!inEffect)
                off.insert(row.section + u'/' + row.key);
        }
    }
    for (const DependentSetting& row : DependentSettings())
        EXPECT_TRUE(off.count(row.section + u'/' + row.key)) << (row.section + u'/' + row.key).toStdString();
}

// A table of five states or more is read whole (the page shows five) and its write-back is refused as an
// input error before any set command; more than five are told of on standard error.
TEST(ModulePowerTable, FiveStatesOrMoreAreReadWholeAndNotWrittenBack)
{
    const auto tableOf = [](int states) {
        QByteArray json = R"({"name": "table", "base": "qz345-4.01", "powerTable": [)";
        for (int i = 0; i < states; ++i)
            json += QByteArray(i ? "," : "") +
                    R"({"mode": 0, "minInterval": 0, "maxInterval": 0, "attempt": 0, )" +
                    R"("timeout": 0, "duration": )" + QByteArray::number(10 * (i + 1)) + "}";
        return json + "]}";
    };
    const struct
    {
        int states;
        QStringList note;
    } rows[] = {
        {5, {}},
        {7,
         {QStringLiteral("Read configuration"),
          QStringLiteral(
              "The module's power table holds 7 power states; the Power mode page shows the first 5 "
              "and the table cannot be written back (at most 4 states)")}},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.states);
        const QString profile = dir.filePath(QStringLiteral("table.json"));
        QFile json(profile);
        ASSERT_TRUE(json.open(QIODevice::WriteOnly) && json.write(tableOf(row.states)) > 0);
        json.close();
        SimOnPty sim(profile.toStdString());
        const QString settings = dir.filePath(QStringLiteral("table.bcf"));

        const CliRun read =
            runCli({QStringLiteral("read"), QStringLiteral("--output"), settings}, sim.device());
        ASSERT_EQ(read.exitCode, 0);
        EXPECT_EQ(read.errLines().join(u'\n').toStdString(), row.note.join(u'\n').toStdString());
        const SettingsFile file(SettingsFile::Load(settings).value());
        EXPECT_EQ(file.Value("Power state 5 - Duration"), QStringLiteral("50"));
        EXPECT_FALSE(file.Value("Power state 6 - Power mode"));
        const std::vector<SimBytes> readFrames = sim.requests();

        sim.clearRequests();
        const CliRun write =
            runCli({QStringLiteral("write"), QStringLiteral("--no-backup"), settings}, sim.device());
        EXPECT_EQ(write.exitCode, 5);
        EXPECT_TRUE(write.err.contains("Too many power states")) << write.err.toStdString();
        EXPECT_EQ(sim.requests(), readFrames); // the read, EndSession, and no set command
    }
}

// diff and the dry run list no value of a feature that is off, and list a setting in effect.
TEST(ModuleFileDifferences, DiffAndDryRunLeaveOutTheValuesOfAFeatureThatIsOff)
{
    const struct
    {
        const char* profile;
        const char* key;
        const char* value;
        QStringList diff; // empty: nothing listed
    } rows[] = {
        {"qz310-3.01", "Value user define baudrate", "300", {}},
        {"qz310-3.01", "Passkey", "1111", {}}, // the endpoint mode is not chosen
        {"qz310-3.01", "Accepted address", "00 01 02 03 04 05", {}},
        {"qz345-3.02", "Connect to address", "00 01 02 03 04 05", {}}, // the connecting mode is not chosen
        {"p5-4.00", "Connection closed notification", "BYE", {}},      // the mode sends no text
        {"p5-4.00", "Require passkey", "5555", {}},                    // "Non secure" sends no passkey
        {"p5-4.00",
         "Bluetooth Service Name",
         "Probe",
         {QStringLiteral("Bluetooth Service Name: module Sensor, file Probe")}},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.profile) + " " + row.key);
        SimOnPty sim(row.profile);
        const CliRun read = runCli({QStringLiteral("read"), kAdvanced}, sim.device());
        ASSERT_EQ(read.exitCode, 0);
        const QString settings = dir.filePath(QStringLiteral("edited.bcf"));
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) &&
                    file.write(withValue(read.out, row.key, row.value)) > 0);
        file.close();

        const CliRun diff = runCli({QStringLiteral("diff"), settings}, sim.device());
        EXPECT_EQ(diff.exitCode, row.diff.isEmpty() ? 0 : 7);
        EXPECT_EQ(diff.outLines().join(u'\n').toStdString(), row.diff.join(u'\n').toStdString());
        const CliRun dryRun =
            runCli({QStringLiteral("write"), kAdvanced, QStringLiteral("--dry-run"), settings}, sim.device());
        EXPECT_EQ(dryRun.exitCode, 0);
        EXPECT_EQ(dryRun.out.isEmpty(), row.diff.isEmpty()) << dryRun.out.toStdString();
    }
}

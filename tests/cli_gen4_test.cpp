// kestrava-cli with the generation-4 Connection, Notification and HCM sections and the generation-4 search:
// the built binary as a child process against the simulator on a pseudo-terminal. search --rssi with each
// device's latest RSSI, and a write --verify that changes every section of these pages on both
// generation-4 modules.

#include "CliRun.h"
#include "SimOnPty.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Frame = std::vector<std::uint8_t>;

RemoteDevice device(SimAddress address, std::int16_t rssi)
{
    RemoteDevice d;
    d.address = address;
    d.rssi = rssi;
    return d;
}

TEST(CliGen4, SearchWithRssiGivesEachDevicesLatestValue)
{
    for (const char* profile : {"qz345-4.01", "p5-4.00"}) {
        SCOPED_TRACE(profile);
        SimOnPty sim(profile);
        sim.with([](ModuleSimulator& m) {
            m.SetRemoteDevices({device({0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, -41),
                                device({0x00, 0x0A, 0x3A, 0x6B, 0x8C, 0x11}, -77),
                                device({0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31}, -52)});
        });
        const CliRun run = runCli({QStringLiteral("search"), QStringLiteral("--rssi")}, sim.device());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray("00 1B DC 0F 22 31  -52  N/A\n00 0A 3A 6B 8C 11  -77  N/A\n"));
        const std::vector<Frame> frames = sim.requests();
        EXPECT_NE(std::find(frames.begin(), frames.end(),
                            Frame{0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 10, 10, 0, 0, 0, 0, 1, 0}),
                  frames.end());
    }
}

TEST(CliGen4, SearchRefusedByTheModuleExitsWithSix)
{
    SimOnPty sim("qz345-4.01");
    sim.with([](ModuleSimulator& m) { m.SetFault(0x60, SimFault::status(253)); });
    const CliRun run = runCli({QStringLiteral("search")}, sim.device());
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, QByteArray("kestrava-cli: the module refused to start the device search.\n"));
}

TEST(CliGen4, RssiIsAnOptionOfTheSearchOnly)
{
    const CliRun run =
        runCli({QStringLiteral("read"), QStringLiteral("--rssi")}, QStringLiteral("/dev/null"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--rssi")) << run.err.toStdString();
}

// A file that read produced, with every section of these pages changed, written with --verify: the module
// reports back what was written.
TEST(CliGen4, WriteVerifyCarriesTheConnectionNotificationAndHcmSections)
{
    struct Row
    {
        const char* profile;
        std::vector<std::pair<const char*, const char*>> changes;
        std::uint8_t deviceMode;
        SimBytes security;
        std::pair<QByteArray, QByteArray> readBack; // how a line of the file reads back
    };
    const Row rows[] = {
        // The master becomes a slave accepting all units; link security with its passkey.
        {"qz345-4.01",
         {{"Device mode", "Endpoint (slave)"},
          {"Connecting security mode", "Link"},
          {"Encryption mode", "Encryption point to point and broadcast"},
          {"Require passkey", "9753"},
          {"Select connect unit", "00 00 00 00 00 00"},
          {"Connection established notification", "HELLO"},
          {"Allowed to switch to HCM", "Immediately"}},
         2,
         {3, 2},
         {"Select connect unit: 00 00 00 00 00 00", "Accept all units: Yes"}},
        // The slave becomes a master with a server channel; notifications and HCM allowed.
        {"p5-4.00",
         {{"Device mode", "Connecting (master)"},
          {"Remote RFCOMM server channel enabled", "Yes"},
          {"Remote RFCOMM server channel", "7"},
          {"Connection closed notification mode", "Notification"},
          {"Connection closed notification", "BYE"},
          {"Allowed to switch to HCM", "After all UART data has been sent out"}},
         1,
         {1, 0},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SimOnPty sim(row.profile);
        const CliRun read = runCli({QStringLiteral("read")}, sim.device());
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        QByteArray file = read.out;
        // "read" writes a slave's address line under its own key; a master needs "Select connect unit".
        if (std::string(row.profile) == "p5-4.00")
            file.replace("Select accepted unit: ", "Select connect unit: ");
        for (const auto& [key, value] : row.changes)
            file = withValue(file, key, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.bcf"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();

        const CliRun write =
            runCli({QStringLiteral("write"), QStringLiteral("--verify"), path}, sim.device());
        EXPECT_EQ(write.exitCode, 0) << write.out.toStdString() << write.err.toStdString();
        EXPECT_TRUE(write.out.isEmpty()) << write.out.toStdString();
        EXPECT_EQ(sim.with([](ModuleSimulator& m) { return m.Setting(0x12); }), SimBytes{row.deviceMode});
        EXPECT_EQ(sim.with([](ModuleSimulator& m) { return m.Setting(0x62); }), row.security);
        // A slave with the all-zero accept address accepts all units.
        if (!row.readBack.first.isEmpty())
            file.replace(row.readBack.first, row.readBack.second);
        EXPECT_EQ(runCli({QStringLiteral("read")}, sim.device()).out, file);
    }
}

} // namespace

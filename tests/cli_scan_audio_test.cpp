// kestrava-cli with the Scan and Output power, Audio and Synchronous connection sections: the built binary
// as a child process against the simulator on a pseudo-terminal. What read --advanced prints, what write
// sends, a transmit power the module clamped in the --verify report and its exit code, and a codec gain
// the module cannot take refused before anything is written.

#include "CliRun.h"
#include "SimOnPty.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Frame = std::vector<std::uint8_t>;

std::vector<std::uint8_t> opcodesOf(const std::vector<Frame>& frames)
{
    std::vector<std::uint8_t> opcodes;
    for (const Frame& frame : frames)
        opcodes.push_back(frame.at(0));
    return opcodes;
}

class CliScanAudio : public ::testing::Test
{
protected:
    QString writeSettings(const QByteArray& contents)
    {
        const QString path = dir.filePath(QStringLiteral("settings.bcf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        return path;
    }
    QByteArray readAdvanced(SimOnPty& sim)
    {
        const CliRun run = runCli({QStringLiteral("read"), QStringLiteral("--advanced")}, sim.device());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out;
    }

    QTemporaryDir dir;
};

TEST_F(CliScanAudio, ReadAdvancedCarriesTheSections)
{
    struct Row
    {
        const char* profile;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Row rows[] = {
        {"qz345-3.02",
         {"\r\n# Scan and Output power settings\r\nInquiry scan enabled: Yes\r\nInquiry scan interval: "
          "2048\r\n",
          "Max TX Power: 17\r\nDefault TX Power: 4\r\n\r\n\r\n",
          "\r\n# Audio settings\r\nSCO Connection enabled: Yes\r\nSCO Packet type: HV3\r\nCodec input gain: "
          "3\r\n"
          "Codec output gain: 5\r\n"},
         {}},
        {"qz345-4.01",
         {"Page scan enabled: No\r\nMax TX Power: 10\r\nDefault TX Power: 0\r\n",
          "\r\n# Synchronous connection settings\r\nSynchronous connection enabled: Yes\r\n",
          "Coded gain settings - Max input gain: 15\r\n"},
         {}},
        {"qz100-2.09", {"\r\n# Synchronous connection settings\r\n"}, {"# Audio"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SimOnPty sim(row.profile);
        const QByteArray file = readAdvanced(sim);
        for (const char* text : row.present)
            EXPECT_TRUE(file.contains(text)) << text << "\n" << file.toStdString();
        for (const char* text : row.absent)
            EXPECT_FALSE(file.contains(text)) << text;
    }
    // Without the advanced settings there is no Scan and Output power section.
    SimOnPty sim("qz345-3.02");
    const CliRun plain = runCli({QStringLiteral("read")}, sim.device());
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_FALSE(plain.out.contains("# Scan and Output power settings"));
    EXPECT_TRUE(plain.out.contains("# Audio settings"));
}

// The module applies what its radio can: the --verify report names each power it changed, and the exit
// code says so; the settings the module took as sent raise nothing.
TEST_F(CliScanAudio, ClampedTransmitPowerShowsInTheVerifyReport)
{
    struct Row
    {
        const char* profile;
        const char* maxPower;
        const char* defaultPower;
        QStringList report;
        int exitCode;
    };
    const Row rows[] = {
        {"qz345-3.02", "20", "4", {"Max TX Power: wrote 20, module reports 17"}, 7},
        {"p5-4.00",
         "-90",
         "-80",
         {"Max TX Power: wrote -90, module reports -30", "Default TX Power: wrote -80, module reports -30"},
         7},
        {"qz345-4.01", "12", "-3", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SimOnPty sim(row.profile);
        QByteArray file = readAdvanced(sim);
        file = withValue(file, "Max TX Power", row.maxPower);
        file = withValue(file, "Default TX Power", row.defaultPower);
        const QString settings = writeSettings(file);
        sim.clearRequests();
        const CliRun run = runCli({QStringLiteral("write"), QStringLiteral("--advanced"),
                                   QStringLiteral("--verify"), QStringLiteral("--no-backup"), settings},
                                  sim.device());
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        QStringList lines = QString::fromLocal8Bit(run.out).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines, row.report);
        // A successful write says so in one line on standard error, and nothing else goes there.
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).startsWith(QStringLiteral("kestrava-cli: wrote ")) &&
                    run.err.count('\n') == 1)
            << run.err.toStdString();
    }
}

TEST_F(CliScanAudio, WriteSendsTheSectionsInTheWindowsOrder)
{
    struct Row
    {
        const char* profile;
        std::vector<std::uint8_t> pageOpcodes; // the sets of these pages, in order
    };
    const Row rows[] = {
        {"qz345-3.02", {0xC5, 0xC7, 0xD5, 0xD3, 0xF1, 0xF4, 0xF7}},
        {"qz345-4.01", {0xC5, 0xC7, 0xD5, 0xD3, 0xF1, 0xF4, 0xF7}},
        {"p5-4.00", {0xC5, 0xC7, 0xD5, 0xD3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SimOnPty sim(row.profile);
        const QString settings = writeSettings(readAdvanced(sim));
        sim.clearRequests();
        const CliRun run = runCli({QStringLiteral("write"), settings}, sim.device());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        std::vector<std::uint8_t> sent;
        for (std::uint8_t opcode : opcodesOf(sim.requests()))
            if (opcode == 0xC5 || opcode == 0xC7 || opcode == 0xD3 || opcode == 0xD5 || opcode == 0xF1 ||
                opcode == 0xF4 || opcode == 0xF7)
                sent.push_back(opcode);
        EXPECT_EQ(sent, row.pageOpcodes);
    }
}

// A file from a module with higher codec gains: exit code 5, and not one set command.
TEST_F(CliScanAudio, GainAboveTheModulesMaximumIsRefusedBeforeAnyWrite)
{
    struct Row
    {
        const char* profile;
        const char* key;
        const char* value;
        const char* message;
    };
    const Row rows[] = {
        {"qz345-3.02", "Codec output gain", "8",
         "The field \"Output gain\" must have a value between 0 - 7 (the maximum the device reports)"},
        {"qz345-4.01", "Coded gain settings - Input gain", "16",
         "The field \"Input gain\" must have a value between 0 - 15 (the maximum the device reports)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        SimOnPty sim(row.profile);
        // The maxima in the file are not taken: the module's stay.
        QByteArray file = withValue(readAdvanced(sim), row.key, row.value);
        file.replace("Max input gain: 15", "Max input gain: 31");
        const QString settings = writeSettings(file);
        sim.clearRequests();
        ASSERT_EQ(runCli({QStringLiteral("read")}, sim.device()).exitCode, 0);
        const std::vector<Frame> readFrames = sim.requests();
        sim.clearRequests();
        const CliRun run = runCli({QStringLiteral("write"), settings}, sim.device());
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(run.err.contains(row.message)) << run.err.toStdString();
        EXPECT_EQ(sim.requests(), readFrames); // the read, EndSession, and nothing else
    }
}

} // namespace

// kestrava-cli with the advanced pages: "read --advanced" saves the Other, Power save and Power mode
// sections exactly as "Save settings..." does, and "write --advanced" sends exactly the frames the main
// window's write sends after loading the same file.

#include "CliRun.h"
#include "MainWindow.h"
#include "ScriptedPrompts.h"
#include "SettingsFile.h"
#include "SimOnPty.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Frame = std::vector<std::uint8_t>;

// The set commands of the three pages.
const std::set<std::uint8_t> kPageSets{0xC1, 0xC3, 0xC9, 0xCB, 0xCD, 0xD7, 0xDB, 0xDF};

std::vector<Frame> pageSets(const std::vector<Frame>& frames)
{
    std::vector<Frame> sets;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(sets),
                 [](const Frame& f) { return !f.empty() && kPageSets.contains(f.front()); });
    return sets;
}

// The main window on a fresh module of `profile` with the advanced pages shown: after its first read,
// `edit` may load a file; returns what "Save settings..." writes then, and the frames of a write if asked.
struct GuiRun
{
    QByteArray saved;
    std::vector<Frame> written;
};

GuiRun runGui(const std::string& profile, const QByteArray* load)
{
    SimOnPty sim(profile);
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> window = MakeMainWindow();
    TMainForm* const MainForm = window.get();
    MainForm->ProgressDialog().SetFinishPause(0ms);
    MainForm->AttachProgressDialog();
    GuiRun run;
    if (MainForm->ConnectPort(sim.device(), 1, false) == ConnectResult::Connected) {
        MainForm->SetAdvancedShown(true);
        EXPECT_EQ(MainForm->FullRead(), Outcome::Done);
        if (load) {
            MainForm->LoadSettings(SettingsFile(*load));
            sim.clearRequests();
            EXPECT_EQ(MainForm->FullWrite(), Outcome::Done);
            run.written = sim.requests();
        }
        run.saved = MainForm->SettingsFileBytes();
    }
    window.reset();
    EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
    return run;
}

std::string testName(const std::string& profile)
{
    std::string name = profile;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

class CliAdvancedRead : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CliAdvancedRead, SavesThePagesSectionsAsTheWindowDoes)
{
    SimOnPty sim(GetParam());
    const CliRun run = runCli(
        {QStringLiteral("read"), QStringLiteral("--advanced"), QStringLiteral("--port"), sim.device()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray gui = runGui(GetParam(), nullptr).saved;
    EXPECT_TRUE(gui.contains("# Other settings\r\n"));
    EXPECT_TRUE(gui.contains("# Power save settings\r\n") || gui.contains("# Power mode settings\r\n"));
    EXPECT_EQ(run.out, gui);
}

// A module whose software has no advanced settings: the read is the plain one, with a word on why.
TEST(CliAdvancedOnOldSoftware, ReadSavesNoAdvancedSectionAndSaysWhy)
{
    SimOnPty sim("qz100-2.09");
    const CliRun advanced = runCli(
        {QStringLiteral("read"), QStringLiteral("--advanced"), QStringLiteral("--port"), sim.device()});
    const CliRun plain = runCli({QStringLiteral("read"), QStringLiteral("--port"), sim.device()});
    EXPECT_EQ(advanced.exitCode, 0) << advanced.err.toStdString();
    EXPECT_TRUE(advanced.err.contains("--advanced is ignored")) << advanced.err.toStdString();
    EXPECT_FALSE(advanced.out.contains("# Scan and Output power settings"));
    EXPECT_EQ(advanced.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CliAdvancedRead, ::testing::Values("qz310-3.01", "qz345-4.01", "p5-4.00"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             return testName(row.param);
                         });

struct WriteCase
{
    const char* profile;
    std::vector<std::pair<const char*, const char*>> edits;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.profile;
}

class CliAdvancedWrite : public ::testing::TestWithParam<WriteCase>
{
};

// The file a read saved, edited in the pages' sections, written by the tool and by the window.
TEST_P(CliAdvancedWrite, SendsWhatTheWindowSends)
{
    const WriteCase& c = GetParam();
    QByteArray file = runGui(c.profile, nullptr).saved;
    for (const auto& [key, value] : c.edits)
        file = withValue(file, key, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edited.bcf"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }

    SimOnPty sim(c.profile);
    const CliRun run = runCli({QStringLiteral("write"), QStringLiteral("--advanced"),
                               QStringLiteral("--port"), sim.device(), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<Frame> cliSets = pageSets(sim.requests());
    const std::vector<Frame> guiSets = pageSets(runGui(c.profile, &file).written);
    EXPECT_FALSE(guiSets.empty());
    EXPECT_EQ(cliSets, guiSets);
    // What the file says reached the module.
    EXPECT_EQ(sim.with([](ModuleSimulator& m) { return m.Setting(0xCC); }),
              (SimBytes{0x00, 0x5A, 0x02, 0x0C}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, CliAdvancedWrite,
                         ::testing::Values(WriteCase{"qz345-4.01",
                                                     {{"Class of device", "2136605196"},
                                                      {"Link timeout value", "1000"},
                                                      {"Quality of service latency", "777"},
                                                      {"Power state 2 - Max interval", "900"},
                                                      {"Power state 3 - Power mode", "Active"}}},
                                           WriteCase{"qz345-3.02",
                                                     {{"Class of device", "2136605196"},
                                                      {"Emulate serial type", "DTE"},
                                                      {"Park max interval", "500"},
                                                      {"Performance optimazation", "Latency"}}}),
                         [](const ::testing::TestParamInfo<WriteCase>& row) {
                             return testName(row.param.profile);
                         });

} // namespace

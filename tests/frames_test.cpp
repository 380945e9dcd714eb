// The frames on the line of whole reads and writes of every built-in simulator profile, byte for byte as
// recorded in the golden files of tests/frames/: a guard for reworking the program's inner structure,
// which must leave what the module is sent, and in what order, exactly as it was.
//
// The simulator records the conversation (ModuleSimulator::Transcript): every request when it is whole and
// every answer when it leaves, unmasked and without times. Nothing in the program records anything.
//
// Scenarios, each on a module of its own that starts from the profile:
//   PROFILE.cli.txt     kestrava-cli read --advanced
//                       kestrava-cli write --advanced --no-backup FILE
//                       kestrava-cli write --advanced --verify FILE (a backup made before the write)
//                       FILE is the first read's output, so each write writes the module's own values.
//   PROFILE.window.txt  the main window connected, a whole read with the advanced pages shown, a whole
//                       write (a backup made before it), the window closed.
// A line is one frame: "> " and the bytes sent to the module, or "< " and the bytes it sent, in hex; a line
// starting with "#" names the scenario whose frames follow.
//
// Nothing in a run varies: no time or random value is sent to the module (the backups' names and times stay
// on the computer), the simulator answers from its profile alone, and every command waits for its answer.
//
// The normal run only compares. To record the golden files again, deliberately, after a change that is
// meant to change the frames:
//     KESTRAVA_RECORD_FRAMES=1 ctest --test-dir build/test -R GoldenFrames
// then read the change with `git diff tests/frames` before committing it (tests/frames/README.md).

#include "CliRun.h"
#include "MainWindow.h"
#include "ModuleSimulator.h"
#include "ScriptedPrompts.h"
#include "SimOnPty.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString kFramesFolder = QStringLiteral(KESTRAVA_FRAMES_DIR);

bool recordingAsked()
{
    return qEnvironmentVariable("KESTRAVA_RECORD_FRAMES") == QLatin1String("1");
}

QString frameLine(const SimFrame& frame)
{
    const QByteArray bytes(reinterpret_cast<const char*>(frame.bytes.data()),
                           static_cast<qsizetype>(frame.bytes.size()));
    const QLatin1String direction(frame.direction == SimFrame::Direction::ToModule ? "> " : "< ");
    return direction + QString::fromLatin1(bytes.toHex(' '));
}

// The recorded conversation of one or more scenarios, as the lines of a golden file.
class Recording
{
public:
    void scenario(const QString& title) { lines_ << QStringLiteral("# ") + title; }
    void frames(const std::vector<SimFrame>& frames, std::size_t from = 0)
    {
        for (std::size_t i = from; i < frames.size(); ++i)
            lines_ << frameLine(frames[i]);
    }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

// A simulator of `profile` that records both directions from the start.
std::unique_ptr<SimOnPty> recordingModule(const std::string& profile)
{
    auto sim = std::make_unique<SimOnPty>(profile);
    sim->with([](ModuleSimulator& m) { m.SetRecordTranscript(true); });
    return sim;
}

std::vector<SimFrame> transcriptOf(SimOnPty& sim)
{
    return sim.with([](ModuleSimulator& m) { return m.Transcript(); });
}

// Where two recordings first part: the scenario, the frame's place in it, the lines around it.
std::string firstDifference(const QStringList& expected, const QStringList& actual)
{
    const qsizetype common = std::min(expected.size(), actual.size());
    qsizetype at = 0;
    while (at < common && expected[at] == actual[at])
        ++at;
    QString scenario = QStringLiteral("(before the first scenario)");
    qsizetype frame = 0;
    for (qsizetype i = 0; i < at; ++i) {
        if (expected[i].startsWith(u'#')) {
            scenario = expected[i];
            frame = 0;
        } else {
            ++frame;
        }
    }
    const auto lineAt = [](const QStringList& lines, qsizetype i) {
        return i < lines.size() ? lines[i] : QStringLiteral("(nothing: the recording ends here)");
    };
    QString text = QStringLiteral("first difference at line %1, frame %2 of the scenario\n    %3\nafter\n")
                       .arg(at + 1)
                       .arg(frame + 1)
                       .arg(scenario);
    for (qsizetype i = std::max<qsizetype>(0, at - 3); i < at; ++i)
        text += QStringLiteral("    ") + expected[i] + u'\n';
    text += QStringLiteral("expected\n    ") + lineAt(expected, at);
    text += QStringLiteral("\nactual\n    ") + lineAt(actual, at);
    text += QStringLiteral("\n(%1 lines expected, %2 recorded)").arg(expected.size()).arg(actual.size());
    return text.toStdString();
}

// Compares with the golden file, or writes it when recording is asked for.
void compareWithGolden(const QString& fileName, const Recording& recording)
{
    const QString path = QDir(kFramesFolder).filePath(fileName);
    const QString text = recording.lines().join(u'\n') + u'\n';
    if (recordingAsked()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(text.toLatin1()), text.size());
        std::printf("frames_test: recorded %s\n", qPrintable(path));
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing; KESTRAVA_RECORD_FRAMES=1 records it (tests/frames/README.md)";
    const QStringList expected = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (expected != recording.lines())
        ADD_FAILURE() << fileName.toStdString() << ": " << firstDifference(expected, recording.lines());
}

std::string testName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class GoldenFrames : public ::testing::TestWithParam<std::string>
{
protected:
    QTemporaryDir folder;
};

} // namespace

TEST_P(GoldenFrames, OfTheCommandLineToolsReadAndWrites)
{
    const std::string& profile = GetParam();
    Recording recorded;
    QByteArray settings;
    {
        const auto sim = recordingModule(profile);
        const CliRun read = runCli({QStringLiteral("read"), QStringLiteral("--advanced")}, sim->device());
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        settings = read.out;
        recorded.scenario(QStringLiteral("kestrava-cli read --advanced"));
        recorded.frames(transcriptOf(*sim));
    }
    const QString file = folder.filePath(QStringLiteral("module.bcf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(settings) == settings.size());
    out.close();

    const QStringList writes[] = {
        {QStringLiteral("write"), QStringLiteral("--advanced"), QStringLiteral("--no-backup"), file},
        {QStringLiteral("write"), QStringLiteral("--advanced"), QStringLiteral("--verify"), file},
    };
    for (const QStringList& arguments : writes) {
        const auto sim = recordingModule(profile);
        const CliRun write = runCli(arguments, sim->device());
        ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
        const bool backup = !arguments.contains(QStringLiteral("--no-backup"));
        EXPECT_EQ(write.err.contains("backup of the module's configuration: "), backup)
            << write.err.toStdString();
        QStringList shown = arguments;
        shown.last() = QStringLiteral("FILE");
        recorded.scenario(QStringLiteral("kestrava-cli ") + shown.join(u' '));
        recorded.frames(transcriptOf(*sim));
    }
    compareWithGolden(QString::fromStdString(profile) + QStringLiteral(".cli.txt"), recorded);
}

TEST_P(GoldenFrames, OfTheMainWindowsReadAndWrite)
{
    const auto sim = recordingModule(GetParam());
    Recording recorded;
    std::size_t from = 0;
    const auto phase = [&](const char* title) {
        const std::vector<SimFrame> frames = transcriptOf(*sim);
        recorded.scenario(QString::fromLatin1(title));
        recorded.frames(frames, from);
        from = frames.size();
    };
    {
        ScriptedPrompts prompts;
        std::unique_ptr<TMainForm> window = MakeMainWindow();
        TMainForm* const MainForm = window.get();
        MainForm->ProgressDialog().SetFinishPause(0ms);
        MainForm->AttachProgressDialog();
        MainForm->terminateProgram = [] {};
        if (MainForm->ConnectPort(sim->device(), 1, false) != ConnectResult::Connected) {
            ADD_FAILURE() << "the window did not connect";
            return;
        }
        phase("window: connected");
        MainForm->SetAdvancedShown(true);
        EXPECT_EQ(MainForm->FullRead(), Outcome::Done);
        phase("window: whole read, advanced pages shown");
        EXPECT_EQ(MainForm->FullWrite(), Outcome::Done);
        EXPECT_FALSE(MainForm->LastBackup().isEmpty()) << "a backup is made before the write";
        phase("window: whole write");
        EXPECT_TRUE(MainForm->close());
        phase("window: closed");
        window.reset();
        EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
    }
    compareWithGolden(QString::fromStdString(GetParam()) + QStringLiteral(".window.txt"), recorded);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GoldenFrames, ::testing::ValuesIn(BuiltInProfileNames()), testName);

// Every golden file belongs to a built-in profile: a profile renamed or removed leaves none behind unseen.
TEST(GoldenFrames, FilesBelongToBuiltInProfiles)
{
    const std::vector<std::string> profiles = BuiltInProfileNames();
    for (const QString& name : QDir(kFramesFolder).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString profile = name.section(u'.', 0, -3);
        EXPECT_NE(std::find(profiles.begin(), profiles.end(), profile.toStdString()), profiles.end())
            << name.toStdString();
    }
}

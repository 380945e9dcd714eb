// The progress dialog while the whole read or write blocks in its commands: it is on screen from its first
// step, each step is painted as it comes, a failure finds it on screen, and the write's bar has the range
// of the module's software.

#include "MainWindow.h"
#include "ScriptedPrompts.h"
#include "SimOnPty.h"
#include "TErrorForm.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QWindow>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Whether the progress dialog `ProgForm` is shown and on screen.
bool progressOnScreen(const QWidget* ProgForm)
{
    return ProgForm->isVisible() && ProgForm->windowHandle() && ProgForm->windowHandle()->isExposed();
}

// What the bar showed at each of its steps and what it was painted with, in order.
class ProgressRecorder final : public QObject
{
public:
    struct StepSeen
    {
        int value;
        int maximum;
        bool onScreen;
    };

    explicit ProgressRecorder(QProgressBar* bar)
        : bar_(bar)
    {
        bar->installEventFilter(this);
        QObject::connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
            if (value > 0)
                steps.push_back({value, bar_->maximum(), progressOnScreen(bar_->window())});
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == bar_ && event->type() == QEvent::Paint)
            painted.push_back(bar_->value());
        return false;
    }

    // Whether every step was painted before the next one came (the same value may be painted twice).
    bool everyStepPainted() const
    {
        std::size_t next = 0;
        for (const int value : painted)
            if (next < steps.size() && value == steps[next].value)
                ++next;
        return next == steps.size();
    }

    std::vector<StepSeen> steps;
    std::vector<int> painted;

private:
    QProgressBar* bar_;
};

class ProgressDialog : public ::testing::Test, protected TestWindow
{
protected:
    void TearDown() override
    {
        recorder.reset();
        EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
        EXPECT_TRUE(prompts.allUsed());
        DestroyForms();
    }

    // The forms, connected to a simulated module (paced like a real line when asked) as the connect
    // sequence leaves them, with the progress bar watched.
    void connectTo(const std::string& profile, bool paced)
    {
        sim = std::make_unique<SimOnPty>(profile, paced);
        CreateForms();
        MainForm->terminateProgram = [] {};
        MainForm->communicator.SetAnswerTimeout(300ms);
        ProgForm->SetFinishPause(0ms);
        MainForm->AttachProgressDialog();
        ASSERT_EQ(MainForm->ConnectPort(sim->device(), 1, false), ConnectResult::Connected);
        recorder = std::make_unique<ProgressRecorder>(ProgForm->bar());
    }

    ScriptedPrompts prompts;
    std::unique_ptr<SimOnPty> sim;
    std::unique_ptr<ProgressRecorder> recorder;
};

struct ProfileCase
{
    const char* profile;
    int writeMaximum; // 6, and 3 more when the software is 3.x or 4.x
};

void PrintTo(const ProfileCase& c, std::ostream* out)
{
    *out << c.profile;
}

class ProgressOfEachModule : public ProgressDialog, public ::testing::WithParamInterface<ProfileCase>
{
};

// Against a module paced like a real line: each step finds the dialog on screen and is painted at once.
TEST_P(ProgressOfEachModule, ReadIsOnScreenAndPaintedAtEveryStep)
{
    connectTo(GetParam().profile, true);
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    ASSERT_FALSE(recorder->steps.empty());
    for (const auto& step : recorder->steps)
        EXPECT_TRUE(step.onScreen) << "step " << step.value;
    EXPECT_TRUE(recorder->everyStepPainted());
    EXPECT_EQ(recorder->painted.back(), ProgForm->bar()->maximum());
    EXPECT_FALSE(ProgForm->isVisible());
}

TEST_P(ProgressOfEachModule, WriteIsOnScreenWithTheRangeOfTheSoftware)
{
    connectTo(GetParam().profile, true);
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    recorder->steps.clear();
    recorder->painted.clear();
    MainForm->View(GeneralPage)
        ->Page()
        ->findChild<QLineEdit*>(QStringLiteral("genDeviceName"))
        ->setText(QStringLiteral("Line 7"));

    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    ASSERT_FALSE(recorder->steps.empty());
    for (const auto& step : recorder->steps) {
        EXPECT_TRUE(step.onScreen) << "step " << step.value;
        EXPECT_EQ(step.maximum, GetParam().writeMaximum) << "step " << step.value;
    }
    EXPECT_TRUE(recorder->everyStepPainted());
    EXPECT_EQ(ProgForm->bar()->maximum(), GetParam().writeMaximum);
    EXPECT_EQ(ProgForm->bar()->value(), GetParam().writeMaximum);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ProgressOfEachModule,
    ::testing::Values(ProfileCase{"qz100-2.09", 6}, ProfileCase{"qz345-3.02", 9},
                      ProfileCase{"qz345-4.01", 9}),
    [](const ::testing::TestParamInfo<ProfileCase>& row) {
        return QString::fromLatin1(row.param.profile).replace(u'-', u'_').replace(u'.', u'_').toStdString();
    });

// A module that falls silent in the middle of a read: while its command times out, the dialog is on screen
// with the steps made so far, and it closes once the error is reported.
TEST_F(ProgressDialog, SilentModuleFindsTheDialogOnScreen)
{
    connectTo("qz345-4.01", false);
    sim->with([](ModuleSimulator& m) { m.SetFault(0x14, SimFault::noAnswer()); }); // the Serial page's read
    bool onScreenAtError = false;
    int paintedAtError = -1;
    prompts.onDialog(QStringLiteral("TErrorForm"), [&](QDialog& dialog) {
        onScreenAtError = progressOnScreen(ProgForm);
        paintedAtError = recorder->painted.empty() ? -1 : recorder->painted.back();
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    EXPECT_EQ(MainForm->FullRead(), Outcome::CommunicationError);
    EXPECT_TRUE(onScreenAtError);
    ASSERT_FALSE(recorder->steps.empty());
    EXPECT_EQ(paintedAtError, recorder->steps.back().value);
    EXPECT_FALSE(ProgForm->isVisible());
}

} // namespace

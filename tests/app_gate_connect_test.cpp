// The main window against the simulator: the advanced gate refreshes the pages that show advanced
// controls, whatever the answer, and a connect is not spoiled by what the module sent before it.

#include "MainWindow.h"
#include "MainWindowFixture.h"
#include "ScriptedPrompts.h"
#include "SimOnPty.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QComboBox>
#include <QGroupBox>

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class MainWindowOnSim : public MainWindowFixture
{
protected:
    template <class W>
    W* serialControl(const char* name) const
    {
        return MainForm->View(SerialPage)->Page()->findChild<W*>(QString::fromLatin1(name));
    }
};

// The Serial page shows its user-defined rate only with the advanced pages; a refreshed view also puts a
// list that shows something else back on the held value.
TEST_F(MainWindowOnSim, AdvancedGateRefreshesThePagesWhateverTheAnswer)
{
    struct Row
    {
        const char* name;
        bool shownBefore;
        bool asked;
        bool answer;
        bool shownAfter;
    };
    const Row rows[] = {
        {"Yes shows", false, true, true, true},
        {"No keeps them hidden", false, true, false, false},
        {"hiding asks nothing", true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        readFirst("qz345-4.01");
        MainForm->SetAdvancedShown(row.shownBefore);
        auto* parity = serialControl<QComboBox>("ParityBox");
        const QString heldParity = parity->currentText();
        parity->setCurrentIndex(parity->currentIndex() == 2 ? 1 : 2); // not through the user's choice
        ASSERT_NE(parity->currentText(), heldParity);

        if (row.asked)
            prompts.answer(row.answer);
        MainForm->ToggleAdvancedSettings();
        EXPECT_EQ(MainForm->Configuration().AdvancedShown(), row.shownAfter);
        EXPECT_EQ(!serialControl<QGroupBox>("groupUserDefinedBaud")->isHidden(), row.shownAfter);
        EXPECT_EQ(parity->currentText(), heldParity);
        DestroyForms();
    }
    createForms(); // for TearDown
}

// A second client of the line that holds it open, so that what the module sends before the program opens
// the port waits in the line's input, as on a real port with a module that has just started.
class EarlyBytes
{
public:
    explicit EarlyBytes(const QString& device)
        : fd_(::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~EarlyBytes()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    EarlyBytes(const EarlyBytes&) = delete;
    EarlyBytes& operator=(const EarlyBytes&) = delete;

    // Waits (at most two seconds) until `count` bytes wait in the line's input, without reading them.
    bool waitForPending(int count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        for (;;) {
            int pending = 0;
            if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &pending) != 0)
                return false;
            if (pending >= count)
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms)
                return false;
            pollfd readable{fd_, POLLIN, 0};
            if (pending == 0)
                ::poll(&readable, 1, static_cast<int>(left.count())); // the first byte
            else
                std::this_thread::yield(); // the rest of a burst that has begun
        }
    }

private:
    int fd_;
};

TEST_F(MainWindowOnSim, ConnectSucceedsAfterBytesTheModuleSentBeforeIt)
{
    const std::pair<const char*, SimBytes> rows[] = {
        {"a start-up text", {'\r', '\n', 'Q', 'Z', '3', '4', '5', ' ', 'r', 'e', 'a', 'd', 'y', '\r', '\n'}},
        {"half an answer", {0x40, 0x0D, 0x01, 0x00}},
        {"a status byte", {0x01}},
    };
    for (const auto& [name, junk] : rows) {
        SCOPED_TRACE(name);
        sim = std::make_unique<SimOnPty>("qz345-4.01");
        EarlyBytes line(sim->device());
        sim->with([&junk](ModuleSimulator& m) { m.SendRaw(junk, SimClock::now()); });
        ASSERT_TRUE(line.waitForPending(static_cast<int>(junk.size())));
        createForms();
        EXPECT_EQ(MainForm->ConnectPort(sim->device(), 1, false), ConnectResult::Connected);
        EXPECT_EQ(MainForm->FullRead(), Outcome::Done);
        DestroyForms();
    }
    createForms(); // for TearDown
}

} // namespace

// The window while the module is asked: it goes on painting through a whole answer time-out, and the
// Connecting dialog's Cancel ends the wait for a silent module at once, back to the port chooser.

#include "ConnectDialogs.h"
#include "MainWindowFixture.h"
#include "SilentPty.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kSilentAnswerTimeout{1000};
constexpr qint64 kWindowAsked = 200; // ms into the silent wait when the window is exposed

// The first paint in the main window after it was exposed, in ms of the test's clock.
class PaintWatch : public QObject
{
public:
    // `window` gives the main window as it is when a paint comes (the fixture makes it as it connects).
    PaintWatch(const QElapsedTimer& clock, std::function<const QWidget*()> window)
        : clock_(clock)
        , window_(std::move(window))
    {
    }
    // The window's whole area needs painting again, as when it is uncovered (the main window keeps the
    // size its pages give it, so it is not resized).
    void expose(QWidget& window)
    {
        exposedAt = clock_.elapsed();
        window.update();
    }
    qint64 exposedAt = -1;
    qint64 paintedAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_() && exposedAt >= 0 &&
            paintedAt < 0)
            paintedAt = clock_.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
    std::function<const QWidget*()> window_;
};

ScriptedPrompts::DialogAction choose(const QString& device, const std::function<void()>& then = {})
{
    return [device, then](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(device);
        if (then)
            then();
        ScriptedPrompts::click(dialog, QStringLiteral("Button1"));
    };
}

class Responsive : public MainWindowFixture
{
protected:
    void SetUp() override { clock.start(); }
    QElapsedTimer clock;
};

// The module is silent for a whole answer time-out: while the connect's Ping or the read's first Ping
// waits, the window is exposed and paints itself again within 100 ms.
TEST_F(Responsive, WindowRepaintsWhileTheModuleIsSilent)
{
    struct Case
    {
        const char* name;
        bool connecting; // a connect to a port where nobody answers; else a read
    };
    for (const Case& c : {Case{"connecting", true}, Case{"reading", false}}) {
        SCOPED_TRACE(c.name);
        SilentPty silent;
        PaintWatch watch(clock, [this] { return MainForm; });
        qint64 waitEnded = -1;
        const auto exposeSoon = [this, &watch] {
            QTimer::singleShot(kWindowAsked, MainForm, [this, &watch] { watch.expose(*MainForm); });
        };
        connectTo("qz345-3.02");
        MainForm->show();
        QCoreApplication::processEvents();
        MainForm->communicator.SetAnswerTimeout(kSilentAnswerTimeout);
        qApp->installEventFilter(&watch);
        if (c.connecting) { // File > Change port... to a port where nobody answers
            prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(silent.device(), exposeSoon));
            prompts.onDialog(QStringLiteral("TConnectErrorForm"), [&](QDialog& dialog) {
                waitEnded = clock.elapsed();
                ScriptedPrompts::click(dialog, QStringLiteral("ExitButton"));
            });
            MainForm->findChild<QAction*>(QStringLiteral("menuChangePort"))->trigger();
            EXPECT_FALSE(MainForm->Connected());
        } else {
            sim->with([](ModuleSimulator& m) { m.SetFault(0x01, SimFault::noAnswer(1)); }); // the first Ping
            exposeSoon();
            const qint64 started = clock.elapsed();
            EXPECT_EQ(MainForm->FullRead(), Outcome::Done);
            waitEnded = clock.elapsed();
            EXPECT_GE(waitEnded - started, kSilentAnswerTimeout.count());
        }
        ASSERT_GE(watch.exposedAt, 0) << "the window was not asked during the wait";
        ASSERT_GE(watch.paintedAt, 0) << "no paint after the exposure";
        EXPECT_LT(watch.paintedAt - watch.exposedAt, 100) << "repaint delay";
        EXPECT_LT(watch.paintedAt, waitEnded - 300) << "the paint waited for the module";
        std::printf("[ figure ] %s: repainted %lld ms after the exposure\n", c.name,
                    static_cast<long long>(watch.paintedAt - watch.exposedAt));
        qApp->removeEventFilter(&watch);
        DestroyForms();
        EXPECT_TRUE(prompts.allUsed());
    }
}

// Cancel (or Escape) on "Connecting to ..." while nobody answers: the chooser is back at once, with the
// port closed and no word of a module that did not answer; from there Cancel leaves as it always does.
TEST_F(Responsive, CancelWhileConnectingGoesStraightBackToThePortChooser)
{
    struct Case
    {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"Cancel button",
         [this] {
             QTest::mouseClick(ProgForm->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                               Qt::LeftButton);
         }},
        {"Escape", [this] { QTest::keyClick(ProgForm, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentPty silent;
        createForms();
        MainForm->communicator.SetAnswerTimeout(4s);
        qint64 cancelledAt = -1;
        bool cancelOffered = false;
        const auto cancelSoon = [&] {
            QTimer::singleShot(150ms, ProgForm, [&] {
                auto* button = ProgForm->findChild<QPushButton*>(QStringLiteral("CancelButton"));
                cancelOffered = ProgForm->isVisible() && ProgForm->isModal() && button->isVisible();
                cancelledAt = clock.elapsed();
                c.cancel();
            });
        };
        struct Again
        {
            qint64 at = -1;
            bool portOpen = true;
            bool connectingShown = true;
        } again;
        prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(silent.device(), cancelSoon));
        prompts.onDialog(QStringLiteral("TSerChooseForm"), [&](QDialog& dialog) {
            again = {clock.elapsed(), MainForm->serPort.IsOpen(), ProgForm->isVisible()};
            ScriptedPrompts::click(dialog, QStringLiteral("Button2"));
        });
        MainForm->show();
        EXPECT_TRUE(cancelOffered);
        ASSERT_GE(cancelledAt, 0);
        ASSERT_GE(again.at, 0) << "the chooser did not come back";
        EXPECT_LT(again.at - cancelledAt, 300) << "Cancel delay";
        EXPECT_FALSE(again.portOpen);
        EXPECT_FALSE(again.connectingShown);
        EXPECT_EQ(MainForm->ExitRequested, 1);
        std::printf("[ figure ] %s: chooser back %lld ms after the cancel\n", c.name,
                    static_cast<long long>(again.at - cancelledAt));
        DestroyForms();
        EXPECT_TRUE(prompts.allUsed());
    }
}

} // namespace

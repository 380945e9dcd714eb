// Changing the port while connected: the question about unwritten changes first, the connect sequence
// again, a whole read of the new module; the status line naming the port, the module and the last file;
// and a read that fails after the first one offering Retry.

#include "ConnectDialogs.h"
#include "MainWindowFixture.h"
#include "TTrafficLogForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

ScriptedPrompts::DialogAction choose(const QString& device)
{
    return [device](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(device);
        ScriptedPrompts::click(dialog, QStringLiteral("Button1"));
    };
}

const QString kRetryQuestion = QStringLiteral(
    "Read settings: Reading the settings from the module failed.\nDo you want to try again? No closes the "
    "window.");

class ChangePort : public MainWindowFixture
{
protected:
    void changePort() { control<QAction>("menuChangePort")->trigger(); }
};

TEST_F(ChangePort, AsksAboutChangesThenConnectsToTheNewPortAndReadsItAll)
{
    readFirst("qz345-3.02");
    EXPECT_EQ(MainForm->StatusLineText(), sim->device() + QStringLiteral(" | QZ345 3.02"));
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Changed"));

    SimOnPty other("qz345-4.01");
    prompts.answer(true); // the unwritten changes may go
    prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(other.device()));
    changePort();

    EXPECT_EQ(prompts.asked.first(), kUnwrittenChanges);
    EXPECT_EQ(prompts.asked.size(), 2);                     // the read did not ask again
    EXPECT_EQ(sim->requests().back(), (Frame{0x50, 0x00})); // the old module's session was ended
    ASSERT_FALSE(other.requests().empty());
    EXPECT_EQ(other.requests().front().at(0), 0x01);
    EXPECT_EQ(MainForm->StatusLineText(), other.device() + QStringLiteral(" | QZ345 4.01.12"));
    EXPECT_NE(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Changed"));
    EXPECT_FALSE(MainForm->AnyPageModified());
}

TEST_F(ChangePort, CancelInTheChooserOrTheQuestionKeepsThePortInUse)
{
    readFirst("qz345-3.02");
    prompts.onDialog(QStringLiteral("TSerChooseForm"),
                     [](QDialog& dialog) { ScriptedPrompts::click(dialog, QStringLiteral("Button2")); });
    changePort();
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Changed"));
    prompts.answer(false);
    changePort();

    EXPECT_TRUE(sim->requests().empty()); // nothing sent, the session goes on
    EXPECT_TRUE(MainForm->Connected());
    EXPECT_EQ(MainForm->communicator.Ping(), 1);
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Changed"));
}

TEST_F(ChangePort, StatusLineNamesTheLastFileSavedOrLoaded)
{
    readFirst("qz345-3.02");
    QTemporaryDir dir;
    prompts.chooseFile(dir.filePath(QStringLiteral("line7")));
    control<QAction>("menuSaveSettings")->trigger();
    EXPECT_EQ(MainForm->StatusLineText(), sim->device() + QStringLiteral(" | QZ345 3.02 | line7.bcf"));
    QFile::copy(dir.filePath(QStringLiteral("line7.bcf")), dir.filePath(QStringLiteral("other.bcf")));
    prompts.chooseFile(dir.filePath(QStringLiteral("other.bcf")));
    control<QAction>("menuLoadSettings")->trigger();
    EXPECT_EQ(MainForm->StatusLineText(), sim->device() + QStringLiteral(" | QZ345 3.02 | other.bcf"));
}

TEST_F(ChangePort, ReadThatFailsAfterTheFirstOffersRetryBeforeTheWindowCloses)
{
    connectTo("qz345-3.02");
    control<QPushButton>("readConfig")->click(); // the first read
    ASSERT_TRUE(MainForm->Connected());
    sim->with([](ModuleSimulator& m) { m.SetFault(0x1C, SimFault::noAnswer()); });
    // The read fails; the module answers again by the time the user presses Retry.
    prompts.onDialog(QStringLiteral("TErrorForm"), [this](QDialog& dialog) {
        sim->with([](ModuleSimulator& m) { m.ClearFault(0x1C); });
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    prompts.answer(true);
    control<QPushButton>("readConfig")->click();
    EXPECT_EQ(prompts.asked.last(), kRetryQuestion);
    EXPECT_NE(sim->requests().back(), (Frame{0x50, 0x00})); // read again, not closed

    // No closes the window, which ends the session.
    sim->with([](ModuleSimulator& m) { m.SetFault(0x1C, SimFault::noAnswer()); });
    expectErrorDialog();
    prompts.answer(false);
    control<QPushButton>("readConfig")->click();
    EXPECT_EQ(prompts.asked.last(), kRetryQuestion);
    EXPECT_EQ(sim->requests().back(), (Frame{0x50, 0x00}));
}

// The traffic log window records while it is open, and the Communicator has no observer while it is closed.
TEST_F(ChangePort, TrafficLogRecordsWhileItIsOpenOnly)
{
    readFirst("qz345-3.02");
    EXPECT_FALSE(MainForm->communicator.HasFrameObserver());
    control<QAction>("menuTrafficLog")->trigger();
    TTrafficLogForm* form = MainForm->TrafficLogForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(MainForm->communicator.HasFrameObserver());
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    const int frames = form->Log().Size();
    EXPECT_EQ(frames, 2 * static_cast<int>(sim->requests().size()));
    EXPECT_EQ(form->ShownText(), form->Log().Lines().join(u'\n'));
    EXPECT_TRUE(form->ShownText().contains(QStringLiteral("recv  0x68 GetPasskey3  68 ")));

    form->close();
    EXPECT_FALSE(MainForm->communicator.HasFrameObserver());
    ASSERT_EQ(MainForm->communicator.Ping(), 1);
    EXPECT_EQ(form->Log().Size(), frames);
}

} // namespace

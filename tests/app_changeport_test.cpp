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
    EXPECT_EQ(MainForm->communicator.Ping(), CommResult::Echoed);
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

// The traffic log records from the start, whether its window was ever opened: the window shows the ring as
// it was filled before, then follows it while open; closed, it stops following and the ring goes on. Once
// the software version is read the frames are masked for the module's generation: generation 4's security
// modes are shown, its passkey is not.
TEST_F(ChangePort, TrafficLogRecordsFromTheStartAndTheWindowShowsTheRing)
{
    readFirst("qz345-4.01");
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    const TrafficLog& ring = MainForm->traffic;
    ASSERT_GT(ring.Size(), 0);
    EXPECT_TRUE(ring.Line(0).contains(QStringLiteral("  sent  0x01 Ping  01 04 ff 00 55 aa")))
        << ring.Line(0).toStdString();
    const QString lines = ring.Lines().join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("sent  0x63 AcceptPairing/SetSecurityMode  63 02 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("sent  0x65 SetPasskey4  65 04 ** ** ** **")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("recv  0x64 InitiatePairing/GetPasskey4  64 05 01 ** ** ** **")));
    EXPECT_FALSE(lines.contains(QStringLiteral("30 30 30 30"))); // the passkey "0000" as bytes

    control<QAction>("menuTrafficLog")->trigger();
    TTrafficLogForm* form = MainForm->TrafficLogForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(&form->Log(), &ring);
    EXPECT_EQ(form->ShownText(), lines);
    ASSERT_EQ(MainForm->communicator.Ping(), CommResult::Echoed);
    EXPECT_EQ(form->ShownText(), ring.Lines().join(u'\n'));

    form->close();
    const int shown = ring.Size();
    ASSERT_EQ(MainForm->communicator.Ping(), CommResult::Echoed);
    EXPECT_EQ(ring.Size(), shown + 2);
    EXPECT_EQ(form->ShownText().count(u'\n') + 1, shown);
}

} // namespace

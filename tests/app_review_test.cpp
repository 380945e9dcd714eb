// "Review changes" before a write, the settings of every write (review, verify) in the Configuration menu,
// and the warning about a settings file saved by another model or protocol generation: through the real
// main window against the simulator, and the command-line tool's warning.
#include "CliRun.h"
#include "Configuration.h"
#include "GenSetHandler.h"
#include "MainWindowFixture.h"
#include "SettingsFile.h"
#include "TLoadReportForm.h"
#include "TReviewForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class ReviewTest : public MainWindowFixture
{
protected:
    void SetUp() override { useOwnProgramSettings(); }

    QAction* action(const char* name) const
    {
        return MainForm->findChild<QAction*>(QString::fromLatin1(name));
    }
    void clickWrite() { control<QPushButton>("writeConf")->click(); }

    // What the review dialog showed: "page" rows and "  key: module -> new" rows, the warnings and summary.
    struct Shown
    {
        QStringList rows;
        QString warnings;
        QString summary;
    };
    // The next dialog is the review; it is read, its check box set to `showAgain`, and left with `button`.
    void expectReview(Shown& shown, const QString& button, bool showAgain = true)
    {
        prompts.onDialog(QStringLiteral("TReviewForm"), [&shown, button, showAgain](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ChangeList"));
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* page = list->topLevelItem(i);
                shown.rows << page->text(0);
                for (int k = 0; k < page->childCount(); ++k)
                    shown.rows << QStringLiteral("  %1: %2 -> %3")
                                      .arg(page->child(k)->text(0), page->child(k)->text(1),
                                           page->child(k)->text(2));
            }
            if (const auto* warnings = dialog.findChild<QLabel*>(QStringLiteral("ReviewWarnings")))
                shown.warnings = warnings->text();
            shown.summary = dialog.findChild<QLabel*>(QStringLiteral("ReviewSummary"))->text();
            dialog.findChild<QCheckBox*>(QStringLiteral("ShowBeforeWrite"))->setChecked(showAgain);
            ScriptedPrompts::click(dialog, button);
        });
    }
};

// The write button shows the review of exactly the edited key under its page; Cancel sends nothing, Write
// writes it (the read that verifies finds it in the module).
TEST_F(ReviewTest, TheReviewListsTheEditedKeyAndOnlyWriteSendsIt)
{
    readFirst("qz345-4.01");
    const QString name = MainForm->genSetHandler->DeviceName;
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Changed"));

    Shown cancelled;
    expectReview(cancelled, QStringLiteral("CancelButton"));
    clickWrite();
    EXPECT_EQ(cancelled.rows.join(u'\n').toStdString(),
              QStringLiteral("General\n  Bluetooth Device Name: %1 -> Changed").arg(name).toStdString());
    EXPECT_TRUE(cancelled.warnings.isEmpty());
    EXPECT_TRUE(sim->requests().empty()) << "Cancel sent " << sim->requests().size() << " frames";
    EXPECT_TRUE(MainForm->statusBar()->currentMessage().isEmpty());

    Shown written;
    expectReview(written, QStringLiteral("WriteButton"));
    clickWrite();
    EXPECT_EQ(written.rows, cancelled.rows);
    EXPECT_FALSE(sim->requests().empty());
    EXPECT_EQ(MainForm->genSetHandler->DeviceName, QStringLiteral("Changed")); // as read back
    EXPECT_TRUE(
        MainForm->statusBar()->currentMessage().endsWith(QStringLiteral(" settings written and verified.")))
        << MainForm->statusBar()->currentMessage().toStdString();

    // Nothing differs now: the menu's review says so, and its Write still writes (without a second review).
    Shown same;
    expectReview(same, QStringLiteral("WriteButton"));
    sim->clearRequests();
    action("menuReviewChanges")->trigger();
    EXPECT_TRUE(same.rows.isEmpty());
    EXPECT_TRUE(same.summary.startsWith(QStringLiteral("No setting differs from what the module holds.")))
        << same.summary.toStdString();
    EXPECT_FALSE(sim->requests().empty());
}

// A page that refuses its values stops the write before the review is shown.
TEST_F(ReviewTest, ValidationComesBeforeTheReview)
{
    readFirst("qz345-4.01");
    control<QLineEdit>("genDeviceName")->setText(QString());
    expectErrorDialog();
    clickWrite();
    EXPECT_EQ(prompts.asked.filter(QStringLiteral("TReviewForm")).size(), 0)
        << prompts.asked.join(u'\n').toStdString();
    EXPECT_TRUE(sim->requests().empty());
}

// The check box's choice is kept and honoured; the menu item turns the review back on. Verify off: the
// write sends exactly the write's frames (no second read) and says how many settings it wrote.
TEST_F(ReviewTest, TheChoicesOfEveryWriteAreKeptAndHonoured)
{
    readFirst("qz345-3.02");
    ASSERT_TRUE(TReviewForm::ShownBeforeWrite());
    ASSERT_TRUE(TMainForm::VerifyAfterWrite());
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    const std::vector<Frame> writeFrames = sim->requests();
    sim->clearRequests();

    Shown shown;
    expectReview(shown, QStringLiteral("WriteButton"), false);
    action("menuVerifyAfterWrite")->trigger();
    EXPECT_FALSE(TMainForm::VerifyAfterWrite());
    clickWrite();
    EXPECT_FALSE(TReviewForm::ShownBeforeWrite());
    EXPECT_EQ(sim->requests(), writeFrames);
    const QString count = QString::number(SettingCount(SettingsFile(MainForm->CanonicalSettings())));
    EXPECT_EQ(MainForm->statusBar()->currentMessage().toStdString(),
              (count + QStringLiteral(" settings written.")).toStdString());

    sim->clearRequests();
    clickWrite(); // no review now
    EXPECT_EQ(sim->requests(), writeFrames);

    QAction* review = action("menuReviewBeforeWrite");
    Q_EMIT MainForm->findChild<QMenu*>(QStringLiteral("menuConfiguration"))->aboutToShow();
    EXPECT_FALSE(review->isChecked());
    review->trigger();
    EXPECT_TRUE(TReviewForm::ShownBeforeWrite());
    action("menuVerifyAfterWrite")->trigger();
    EXPECT_TRUE(TMainForm::VerifyAfterWrite());
    Shown again;
    expectReview(again, QStringLiteral("CancelButton"));
    sim->clearRequests();
    clickWrite();
    EXPECT_TRUE(sim->requests().empty());
}

QByteArray replaced(QByteArray file, const QByteArray& key, const QByteArray& value)
{
    const qsizetype start = file.indexOf("\n" + key + ": ") + 1;
    EXPECT_GT(start, 0) << key.toStdString();
    const qsizetype end = file.indexOf('\n', start) + 1;
    return file.replace(start, end - start, value.isNull() ? QByteArray() : key + ": " + value + "\r\n");
}

// The file's General section names the model and software that saved it: another model or another protocol
// generation than the module's is a warning; another software of the same generation, or no identity lines,
// none. The warning is in the load report (also with no line to report) and in the review until the next
// whole read.
TEST_F(ReviewTest, AFileOfAnotherModelOrGenerationIsAWarning)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    const QByteArray own = MainForm->SettingsFileBytes();
    const QString version = MainForm->genSetHandler->SoftwareVersionText;
    const QString module = QStringLiteral("this module is a QZ345 with software %1").arg(version);
    struct Case
    {
        const char* name;
        QByteArray model; // a null array: the line is left out
        QByteArray software;
        QString expected;
    };
    const Case cases[] = {
        {"another model", "QZ100", version.toLatin1(),
         QStringLiteral("The settings file was saved by a QZ100 with software %1; %2.").arg(version, module)},
        {"another generation", "QZ345", "3.02",
         QStringLiteral(
             "The settings file was saved by a QZ345 with software 3.02 (protocol generation 3); %1 "
             "(protocol generation 4).")
             .arg(module)},
        {"another model and generation", "QZ100", "2.09",
         QStringLiteral(
             "The settings file was saved by a QZ100 with software 2.09 (protocol generation 3); %1 "
             "(protocol generation 4).")
             .arg(module)},
        {"only the model line", "QZ310", QByteArray(),
         QStringLiteral("The settings file was saved by a QZ310; %1.").arg(module)},
        {"a model the program does not know, of the other generation", "N/A", "3.02",
         QStringLiteral("The settings file was saved by a module with software 3.02 (protocol generation 3); "
                        "%1 (protocol generation 4).")
             .arg(module)},
        {"the same model, another software of its generation", "QZ345", "4.07.03", QString()},
        {"no identity lines", QByteArray(), QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file =
            replaced(replaced(own, "Product ID", c.model), "Software version", c.software);
        QString error;
        LoadReport report;
        ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(file), &error, &report)) << error.toStdString();
        EXPECT_TRUE(report.notTaken.isEmpty()) << report.notTaken.join(u'\n').toStdString();
        EXPECT_EQ(MainForm->LoadWarnings().join(u'\n').toStdString(), c.expected.toStdString());
    }

    // "Load settings..." shows a report with only the warning; the review shows it until the next read.
    const QString other = fileWith(replaced(own, "Product ID", "QZ100"));
    QString reported;
    bool linesListed = true;
    prompts.chooseFile(other);
    prompts.onDialog(QStringLiteral("TLoadReportForm"), [&](QDialog& dialog) {
        reported = dialog.findChild<QLabel*>(QStringLiteral("ReportWarnings"))->text();
        linesListed = dialog.findChild<QWidget*>(QStringLiteral("ReportLines")) != nullptr;
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    action("menuLoadSettings")->trigger();
    EXPECT_EQ(reported, MainForm->LoadWarnings().value(0));
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_FALSE(linesListed);

    Shown shown;
    expectReview(shown, QStringLiteral("CancelButton"));
    action("menuReviewChanges")->trigger();
    EXPECT_EQ(shown.warnings, reported);

    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    EXPECT_TRUE(MainForm->LoadWarnings().isEmpty());
}

// kestrava-cli says the same on standard error, for write (also --dry-run) and diff.
TEST_F(ReviewTest, TheCommandLineToolPrintsTheWarning)
{
    sim = std::make_unique<SimOnPty>("qz345-4.01");
    const QString read = folder.filePath(QStringLiteral("read.bcf"));
    const CliRun saved =
        runCli({QStringLiteral("read"), QStringLiteral("--advanced"), QStringLiteral("--output"), read},
               sim->device());
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    QFile ownFile(read);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    const QByteArray own = ownFile.readAll();
    const QString version = QString::fromLatin1(
        LookupSetting(SettingsFile(own), "Software version").value_or(QString()).toLatin1());
    const QString warning =
        QStringLiteral(
            "kestrava-cli: warning: The settings file was saved by a QZ345 with software 3.02 (protocol "
            "generation 3); this module is a QZ345 with software %1 (protocol generation 4).")
            .arg(version);
    const QString other = fileWith(replaced(own, "Software version", "3.02"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("write"), QStringLiteral("--dry-run"), other},
          QStringList{QStringLiteral("diff"), other}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = runCli(arguments, sim->device());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.errLines().contains(warning)) << run.err.toStdString();
    }
    const CliRun same =
        runCli({QStringLiteral("write"), QStringLiteral("--dry-run"), fileWith(own)}, sim->device());
    EXPECT_FALSE(same.err.contains("warning")) << same.err.toStdString();
    createForms(); // for TearDown
}

} // namespace

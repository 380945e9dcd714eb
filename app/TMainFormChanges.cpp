// The main window's care of the configuration as a whole: its canonical form and what the pages hold
// otherwise than the module, the review before a write, verifying a write, the backups before it, and
// comparing the module's configuration with a settings file.

#include "Backups.h"
#include "ChangeMarks.h"
#include "ConSetHandler.h"
#include "Configuration.h"
#include "EndpSetHandler.h"
#include "GenSetHandler.h"
#include "ProgramSettings.h"
#include "Prompts.h"
#include "ScoSetHandler.h"
#include "SettingsDiff.h"
#include "SettingsFile.h"
#include "SynchronousConnectionSetHandler.h"
#include "TBackupForm.h"
#include "TCompareForm.h"
#include "TLoadReportForm.h"
#include "TMainForm.h"
#include "TReviewForm.h"
#include "ui_TMainForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include <memory>

// ---------------------------------------------------------------------------------------------------------
// The canonical configuration and what differs from the module

QByteArray TMainForm::CanonicalSettings() const
{
    return configuration_.CanonicalSettings();
}

QByteArray TMainForm::PageSettings(PageId page) const
{
    return configuration_.PageSettings(page);
}

// "Revert all changes" in the Configuration menu, after the review of the changes; a control's and a tab's
// context menus revert a field or a page.
void TMainForm::addRevertAction()
{
    auto* revert = new QAction(tr("Revert &all changes"), this);
    revert->setObjectName(QStringLiteral("menuRevertAll"));
    QMenu* menu = ui->menuConfiguration;
    const auto* review = findChild<QAction*>(QStringLiteral("menuReviewChanges"));
    const QList<QAction*> actions = menu->actions();
    menu->insertAction(actions.value(actions.indexOf(review ? review : ui->menuWriteConfig) + 1), revert);
    connect(revert, &QAction::triggered, this, [this] { changeMarks_->RevertAll(); });
    connect(menu, &QMenu::aboutToShow, this,
            [this, revert] { revert->setEnabled(changeMarks_->AnythingToRevert()); });
}

QList<SettingDifference> TMainForm::ChangesOfPage(PageId page) const
{
    return configuration_.ChangesOfPage(page);
}

QList<TMainForm::PageChange> TMainForm::Changes() const
{
    return configuration_.Changes();
}

// ---------------------------------------------------------------------------------------------------------
// Reviewing the changes before a write

// "Review changes..." after "Write configuration", then the two settings of every write.
void TMainForm::addReviewActions()
{
    QMenu* menu = ui->menuConfiguration;
    const QList<QAction*> actions = menu->actions();
    QAction* after = actions.value(actions.indexOf(ui->menuWriteConfig) + 1); // the separator
    auto* review = new QAction(tr("Re&view changes..."), this);
    review->setObjectName(QStringLiteral("menuReviewChanges"));
    connect(review, &QAction::triggered, this, &TMainForm::menuReviewChangesClick);
    verifyAfterWriteAction_ = new QAction(tr("Veri&fy after every write"), this);
    verifyAfterWriteAction_->setObjectName(QStringLiteral("menuVerifyAfterWrite"));
    verifyAfterWriteAction_->setCheckable(true);
    connect(verifyAfterWriteAction_, &QAction::triggered, this, [](bool on) { SetVerifyAfterWrite(on); });
    reviewBeforeWriteAction_ = new QAction(tr("Review &changes before every write"), this);
    reviewBeforeWriteAction_->setObjectName(QStringLiteral("menuReviewBeforeWrite"));
    reviewBeforeWriteAction_->setCheckable(true);
    connect(reviewBeforeWriteAction_, &QAction::triggered, this,
            [](bool on) { TReviewForm::SetShownBeforeWrite(on); });
    menu->insertAction(after, review);
    menu->insertSeparator(after);
    menu->insertAction(after, verifyAfterWriteAction_);
    menu->insertAction(after, reviewBeforeWriteAction_);
    // The check marks show the settings as they are now (the review's own check box changes one).
    const auto showSettings = [this] {
        verifyAfterWriteAction_->setChecked(VerifyAfterWrite());
        reviewBeforeWriteAction_->setChecked(TReviewForm::ShownBeforeWrite());
    };
    connect(menu, &QMenu::aboutToShow, this, showSettings);
    showSettings();
}

// The review at any time; its "Write" runs the checks and the write without showing the review again.
void TMainForm::menuReviewChangesClick()
{
    if (reviewChoosesWrite() && ValidateAll() == Outcome::Done)
        writeAndVerify();
}

bool TMainForm::reviewChoosesWrite()
{
    TReviewForm form(*this, this);
    Prompts::RunModal(form);
    reviewBeforeWriteAction_->setChecked(TReviewForm::ShownBeforeWrite());
    return form.WriteChosen();
}

// ---------------------------------------------------------------------------------------------------------
// Verifying a write, and how a failed one left the module

namespace {
const QString kVerifyKey = QStringLiteral("Write/VerifyAfterWrite");
} // namespace

bool TMainForm::VerifyAfterWrite()
{
    return ProgramSettings().value(kVerifyKey, true).toBool();
}

void TMainForm::SetVerifyAfterWrite(bool verify)
{
    ProgramSettings().setValue(kVerifyKey, verify);
}

// A second whole read; each key the module holds otherwise than written is listed (a transmit power the
// radio clamped, for instance), and the status bar tells how many settings were written and verified.
void TMainForm::verifyAfterWrite(const QByteArray& wrote)
{
    const int count = SettingCount(SettingsFile(wrote));
    if (!VerifyAfterWrite()) {
        statusBar()->showMessage(tr("%1 settings written.").arg(count));
        return;
    }
    if (FullRead() != Outcome::Done)
        return;
    const QStringList differences = SettingsDifferences(wrote, CanonicalSettings());
    if (differences.isEmpty()) {
        statusBar()->showMessage(tr("%1 settings written and verified.").arg(count));
        return;
    }
    statusBar()->showMessage(
        tr("%1 settings written; the module did not take %2 of them.").arg(count).arg(differences.size()));
    Prompts::Warn(this, tr("Verify"),
                  tr("The module holds these settings otherwise than written:\n\n") +
                      differences.join(u'\n'));
}

// The status bar tells how a write that failed part-way left the module.
void TMainForm::showWriteResult(Outcome outcome)
{
    if (outcome == Outcome::CommunicationError && !PartialWriteText().isEmpty())
        statusBar()->showMessage(PartialWriteText());
}

// ---------------------------------------------------------------------------------------------------------
// Backups

// "Restore backup..." and the setting that turns the backups off, in the File menu before its end.
void TMainForm::addConfigurationActions()
{
    QMenu* file = ui->menuFile;
    QAction* before = file->actions().value(file->actions().size() - 2); // the separator before "Exit"
    auto* restore = new QAction(tr("Restore &backup..."), this);
    restore->setObjectName(QStringLiteral("menuRestoreBackup"));
    connect(restore, &QAction::triggered, this, &TMainForm::menuRestoreBackupClick);
    auto* keep = new QAction(tr("&Keep a backup before every write"), this);
    keep->setObjectName(QStringLiteral("menuKeepBackups"));
    keep->setCheckable(true);
    keep->setChecked(Backups::Enabled());
    connect(keep, &QAction::toggled, this, [](bool on) { Backups::SetEnabled(on); });
    file->insertSeparator(before);
    file->insertAction(before, restore);
    file->insertAction(before, keep);
}

void TMainForm::menuRestoreBackupClick()
{
    TBackupForm form(this);
    Prompts::RunModal(form);
    const QString chosen = form.ChosenPath();
    if (chosen.isEmpty())
        return;
    QString error;
    LoadReport report;
    if (!LoadSettingsFrom(chosen, &error, &report)) {
        Prompts::Tell(this, tr("Restore backup"), error);
        return;
    }
    TLoadReportForm::ShowIfWanted(chosen, report.notTaken, LoadWarnings(), this);
}

// ---------------------------------------------------------------------------------------------------------
// Comparing with a settings file

QByteArray TMainForm::CanonicalWithFile(const SettingsFile& file) const
{
    return configuration_.CanonicalWithFile(file);
}

std::optional<PageId> TMainForm::PageOfSection(const QString& section) const
{
    return configuration_.PageOfSection(section);
}

QList<TMainForm::PageChange> TMainForm::DifferencesWithFile(const SettingsFile& file) const
{
    return configuration_.DifferencesWithFile(file);
}

QList<TMainForm::PageChange> TMainForm::TakeFileValues(const QList<PageChange>& chosen)
{
    return configuration_.TakeFileValues(chosen);
}

// "Compare with file..." in the File menu after "Load settings...", enabled once the module has been read.
void TMainForm::addCompareAction()
{
    QMenu* file = ui->menuFile;
    compareAction_ = new QAction(tr("&Compare with file..."), this);
    compareAction_->setObjectName(QStringLiteral("menuCompareWithFile"));
    compareAction_->setEnabled(false);
    const QList<QAction*> actions = file->actions();
    file->insertAction(actions.value(actions.indexOf(ui->menuLoadSettings) + 1), compareAction_);
    connect(compareAction_, &QAction::triggered, this, &TMainForm::menuCompareWithFileClick);
    connect(file, &QMenu::aboutToShow, this,
            [this] { compareAction_->setEnabled(!ModuleSettings().isEmpty()); });
}

void TMainForm::menuCompareWithFileClick()
{
    if (ModuleSettings().isEmpty())
        return;
    const QString caption = tr("Compare with file");
    const QString path = Prompts::ChooseOpenFile(this, caption, settingsFolder(), tr(kSettingsFilter));
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<SettingsFile> file = SettingsFile::Load(path, &error);
    if (file && CheckSettingsFile(*file, genSetHandler->Capabilities()).nothingKnown)
        error = NothingKnownError(path);
    if (!file || !error.isEmpty()) {
        Prompts::Tell(this, caption, error);
        return;
    }
    const QList<PageChange> differences = DifferencesWithFile(*file);
    QList<TCompareForm::Row> rows;
    for (const PageChange& change : differences)
        rows << TCompareForm::Row{PageCaption(change.page), change.difference};
    TCompareForm form(path, rows, this);
    Prompts::RunModal(form);
    QList<PageChange> chosen;
    for (int row : form.ChosenRows())
        chosen << differences[row];
    if (chosen.isEmpty())
        return;
    const QList<PageChange> notTaken = TakeFileValues(chosen);
    statusBar()->showMessage(tr("%1 of %2 chosen settings of %3 taken into the pages.")
                                 .arg(chosen.size() - notTaken.size())
                                 .arg(chosen.size())
                                 .arg(QFileInfo(path).fileName()));
    if (notTaken.isEmpty())
        return;
    QStringList lines;
    for (const PageChange& change : notTaken)
        lines << QStringLiteral("%1: %2: %3")
                     .arg(PageCaption(change.page), change.difference.key,
                          ShownValue(change.difference.second));
    Prompts::Tell(this, caption,
                  tr("The pages did not take these settings of the file; each takes effect only "
                     "together with another row (such as the one that switches its feature on):"
                     "\n\n") +
                      lines.join(u'\n'));
}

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
    return canonicalSettingsFile().Bytes();
}

SettingsWriter TMainForm::canonicalSettingsFile() const
{
    // Only a module with advanced settings has their sections (others were never read).
    const std::uint8_t every = FirmwareKnown() ? 1 : 0;
    for (PageId page : OrderOf(PageOperation::TellAdvanced))
        if (SetHandler* handler = handlers_[page])
            handler->TakeAdvancedShown(every);
    SettingsWriter file = settingsFile();
    for (PageId page : OrderOf(PageOperation::TellAdvanced))
        if (SetHandler* handler = handlers_[page])
            handler->TakeAdvancedShown(AdvancedShown);
    return file;
}

QByteArray TMainForm::PageSettings(PageId page) const
{
    SetHandler* handler = handlers_[page];
    if (!handler || !savedForThisModule(page))
        return {};
    const bool advancedAware = PlaceOf(page, PageOperation::TellAdvanced).at >= 0;
    if (advancedAware)
        handler->TakeAdvancedShown(FirmwareKnown() ? 1 : 0); // every section, as CanonicalSettings
    SettingsWriter file;
    handler->SaveToFile(file);
    if (advancedAware)
        handler->TakeAdvancedShown(AdvancedShown);
    return file.Bytes();
}

// What a whole read or write leaves is what the module holds: the whole configuration and each page's part.
void TMainForm::noteModuleSettings()
{
    loadWarnings_.clear(); // they were about the pages' values before this read or write
    const SettingsWriter canonical = canonicalSettingsFile();
    moduleSettings_ = canonical.Bytes();
    moduleRefusal_ = canonical.Refusal();
    for (int page = 0; page < PageCount; ++page)
        modulePages_[page] = PageSettings(static_cast<PageId>(page));
    changeMarks_->TakeModuleValues();
}

// "Revert all changes" in the Configuration menu, after the review of the changes; a control's and a tab's
// context menus revert a field or a page.
void TMainForm::addRevertAction()
{
    auto* revert = new QAction(QStringLiteral("Revert &all changes"), this);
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
    if (moduleSettings_.isEmpty())
        return {};
    // What the pages save for information only changes by the module's own doing (a pairing), never by a
    // write: it is no change of the user's. Whether a feature is off may be told by another page (the
    // generation-3 device mode): the whole configurations answer where the page's part does not.
    const QByteArray pageSettings = PageSettings(page);
    if (pageSettings == modulePages_[page])
        return {};
    QList<SettingDifference> changes =
        CompareSettings(modulePages_[page], pageSettings, moduleSettings_, CanonicalSettings());
    changes.removeIf([](const SettingDifference& change) { return InformationOnly(change.key); });
    return changes;
}

QList<TMainForm::PageChange> TMainForm::Changes() const
{
    QList<PageChange> changes;
    for (PageId page : OrderOf(PageOperation::File))
        for (const SettingDifference& difference : ChangesOfPage(page))
            changes << PageChange{page, difference};
    return changes;
}

// ---------------------------------------------------------------------------------------------------------
// Reviewing the changes before a write

// "Review changes..." after "Write configuration", then the two settings of every write.
void TMainForm::addReviewActions()
{
    QMenu* menu = ui->menuConfiguration;
    const QList<QAction*> actions = menu->actions();
    QAction* after = actions.value(actions.indexOf(ui->menuWriteConfig) + 1); // the separator
    auto* review = new QAction(QStringLiteral("Re&view changes..."), this);
    review->setObjectName(QStringLiteral("menuReviewChanges"));
    connect(review, &QAction::triggered, this, &TMainForm::menuReviewChangesClick);
    verifyAfterWriteAction_ = new QAction(QStringLiteral("Veri&fy after every write"), this);
    verifyAfterWriteAction_->setObjectName(QStringLiteral("menuVerifyAfterWrite"));
    verifyAfterWriteAction_->setCheckable(true);
    connect(verifyAfterWriteAction_, &QAction::triggered, this, [](bool on) { SetVerifyAfterWrite(on); });
    reviewBeforeWriteAction_ = new QAction(QStringLiteral("Review &changes before every write"), this);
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

void TMainForm::noteLoadWarnings(const SettingsFile& file)
{
    loadWarnings_.clear();
    const QString warning = IdentityWarning(
        file, genSetHandler->ModelText, genSetHandler->SoftwareVersionText, genSetHandler->Capabilities());
    if (!warning.isEmpty())
        loadWarnings_ << warning;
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
        statusBar()->showMessage(QStringLiteral("%1 settings written.").arg(count));
        return;
    }
    if (FullRead() != Outcome::Done)
        return;
    const QStringList differences = SettingsDifferences(wrote, CanonicalSettings());
    if (differences.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("%1 settings written and verified.").arg(count));
        return;
    }
    statusBar()->showMessage(QStringLiteral("%1 settings written; the module did not take %2 of them.")
                                 .arg(count)
                                 .arg(differences.size()));
    Prompts::Warn(this, QStringLiteral("Verify"),
                  QStringLiteral("The module holds these settings otherwise than written:\n\n") +
                      differences.join(u'\n'));
}

QString TMainForm::PartialWriteText() const
{
    if (writeStoppedAt_.isEmpty() || (pagesWritten_.isEmpty() && !stoppedPageSent_))
        return QString();
    QString text;
    if (pagesWritten_.isEmpty())
        text = QStringLiteral("The write stopped on the %1 page; the module may hold some of that page's new "
                              "values.")
                   .arg(writeStoppedAt_);
    else
        text = QStringLiteral("The write stopped on the %1 page; the module already holds the new values of: "
                              "%2.")
                   .arg(writeStoppedAt_, pagesWritten_.join(QStringLiteral(", ")));
    if (!pagesWritten_.isEmpty() && stoppedPageSent_)
        text += QStringLiteral(" It may hold some of the %1 page's new values.").arg(writeStoppedAt_);
    if (!lastBackup_.isEmpty())
        text += QStringLiteral(" The configuration before the write is in the backup %1.")
                    .arg(QDir::toNativeSeparators(lastBackup_));
    return text;
}

QString TMainForm::InterruptedWriteText() const
{
    QStringList parts;
    if (!pagesWritten_.isEmpty())
        parts << QStringLiteral("the module holds the new values of: %1")
                     .arg(pagesWritten_.join(QStringLiteral(", ")));
    if (!writtenInPart_.isEmpty())
        parts << QStringLiteral("the %1 page was written in part").arg(writtenInPart_);
    return parts.isEmpty() ? QStringLiteral("interrupted; nothing was written.")
                           : QStringLiteral("interrupted; %1.").arg(parts.join(QStringLiteral("; ")));
}

QString TMainForm::BackupText() const
{
    return lastBackup_.isEmpty() ? QString()
                                 : QStringLiteral("backup of the module's configuration: %1")
                                       .arg(QDir::toNativeSeparators(lastBackup_));
}

// The status bar tells how a write that failed part-way left the module.
void TMainForm::showWriteResult(Outcome outcome)
{
    if (outcome == Outcome::CommunicationError && !PartialWriteText().isEmpty())
        statusBar()->showMessage(PartialWriteText());
}

// ---------------------------------------------------------------------------------------------------------
// Backups

// The configuration the module holds is kept before the first set command. A backup that cannot be saved
// whole stops the write there, unless the user (or backupFailed) chooses to write without one: the
// program promises a backup before every write. Returns whether the write goes on.
bool TMainForm::backUpBeforeWrite()
{
    lastBackup_.clear();
    if (!backupBeforeWrite || moduleSettings_.isEmpty() || !Backups::Enabled())
        return true;
    // A value no settings file can hold (a module's name with a line feed) would not load back as it was.
    QString error = moduleRefusal_.isEmpty()
                        ? QString()
                        : QStringLiteral("The backup could not be saved: %1.").arg(moduleRefusal_);
    if (error.isEmpty())
        if (const std::optional<QString> path =
                Backups::Save(moduleSettings_, genSetHandler->AddressText, &error)) {
            lastBackup_ = *path;
            return true;
        }
    if (backupFailed ? backupFailed(error)
                     : Prompts::AskYesNo(this, QStringLiteral("Backup"),
                                         error + QStringLiteral("\n\nWrite to the module without a backup?")))
        return true;
    backupError_ = error;
    return false;
}

// "Restore backup..." and the setting that turns the backups off, in the File menu before its end.
void TMainForm::addConfigurationActions()
{
    QMenu* file = ui->menuFile;
    QAction* before = file->actions().value(file->actions().size() - 2); // the separator before "Exit"
    auto* restore = new QAction(QStringLiteral("Restore &backup..."), this);
    restore->setObjectName(QStringLiteral("menuRestoreBackup"));
    connect(restore, &QAction::triggered, this, &TMainForm::menuRestoreBackupClick);
    auto* keep = new QAction(QStringLiteral("&Keep a backup before every write"), this);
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
        Prompts::Tell(this, QStringLiteral("Restore backup"), error);
        return;
    }
    TLoadReportForm::ShowIfWanted(chosen, report.notTaken, loadWarnings_, this);
}

// ---------------------------------------------------------------------------------------------------------
// Comparing with a settings file

QByteArray TMainForm::CanonicalWithFile(const SettingsFile& file) const
{
    if (moduleSettings_.isEmpty())
        return {};
    // Pages of their own, given what only a read from the module gives a page (the capabilities, the
    // identity lines, the paired device, the gains' maxima); then the module's configuration and the file,
    // as a load would give them.
    const ModuleCapabilities& capabilities = genSetHandler->Capabilities();
    PageSet pages(capabilities, FirmwareKnown() ? 1 : 0); // every section, as CanonicalSettings saves
    GenSetHandler& general = pages.Page<GenSetHandler>();
    static_cast<ModuleCapabilities&>(general) = capabilities;
    general.ModelText = genSetHandler->ModelText;
    general.HardwareVersionText = genSetHandler->HardwareVersionText;
    general.SoftwareVersionText = genSetHandler->SoftwareVersionText;
    general.ArticleNumber = genSetHandler->ArticleNumber;
    general.AddressText = genSetHandler->AddressText;
    if (const std::optional<BtAddress> paired = handlers_[EndpointPage]->SharedPairedDevice())
        pages.Page<EndpSetHandler>().TakePairedDevice(*paired);
    if (const std::optional<BtAddress> paired = handlers_[ConnectingPage]->SharedPairedDevice())
        pages.Page<ConSetHandler>().TakePairedDevice(*paired);
    pages.Page<ScoSetHandler>().Input.Max = scoSetHandler->Input.Max;
    pages.Page<ScoSetHandler>().Output.Max = scoSetHandler->Output.Max;
    pages.Page<SynchronousConnectionSetHandler>().Input.Max = synchronousConnectionSetHandler->Input.Max;
    pages.Page<SynchronousConnectionSetHandler>().Output.Max = synchronousConnectionSetHandler->Output.Max;

    pages.Load(SettingsFile(moduleSettings_), ProtocolVersion());
    pages.Load(file, ProtocolVersion());
    return pages.Save(ProtocolVersion());
}

std::optional<PageId> TMainForm::PageOfSection(const QString& section) const
{
    // Every page saves each of its sections whatever its values: the module's part of a page names them.
    for (PageId page : OrderOf(PageOperation::File))
        if (savedForThisModule(page) && SectionTitles(modulePages_[page]).contains(section))
            return page;
    return std::nullopt;
}

QList<TMainForm::PageChange> TMainForm::DifferencesWithFile(const SettingsFile& file) const
{
    QList<PageChange> differences;
    if (moduleSettings_.isEmpty())
        return differences;
    for (const SettingDifference& difference : CompareSettings(moduleSettings_, CanonicalWithFile(file)))
        if (const std::optional<PageId> page = PageOfSection(difference.section))
            differences << PageChange{*page, difference};
    return differences;
}

QList<TMainForm::PageChange> TMainForm::TakeFileValues(const QList<PageChange>& chosen)
{
    // The pages load their own configuration with the chosen values in it: a page that takes a missing key
    // as a value of its own (the power mode table, whose states end at the first one missing) keeps what it
    // holds.
    QList<SettingDifference> values;
    for (const PageChange& change : chosen)
        values << change.difference;
    LoadSettings(SettingsFile(WithValues(CanonicalSettings(), values)));
    // A row is taken when the page saves the file's value for its key now.
    QList<PageChange> notTaken;
    for (const PageChange& change : chosen) {
        const SettingsFile saved(PageSettings(change.page));
        const std::optional<QString> held = saved.Value(change.difference.key.toLatin1().toStdString());
        if (!change.difference.second || held != change.difference.second)
            notTaken << change;
    }
    return notTaken;
}

// "Compare with file..." in the File menu after "Load settings...", enabled once the module has been read.
void TMainForm::addCompareAction()
{
    QMenu* file = ui->menuFile;
    compareAction_ = new QAction(QStringLiteral("&Compare with file..."), this);
    compareAction_->setObjectName(QStringLiteral("menuCompareWithFile"));
    compareAction_->setEnabled(false);
    const QList<QAction*> actions = file->actions();
    file->insertAction(actions.value(actions.indexOf(ui->menuLoadSettings) + 1), compareAction_);
    connect(compareAction_, &QAction::triggered, this, &TMainForm::menuCompareWithFileClick);
    connect(file, &QMenu::aboutToShow, this,
            [this] { compareAction_->setEnabled(!moduleSettings_.isEmpty()); });
}

void TMainForm::menuCompareWithFileClick()
{
    if (moduleSettings_.isEmpty())
        return;
    const QString caption = QStringLiteral("Compare with file");
    const QString path = Prompts::ChooseOpenFile(this, caption, settingsFolder(), kSettingsFilter);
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
    statusBar()->showMessage(QStringLiteral("%1 of %2 chosen settings of %3 taken into the pages.")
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
                  QStringLiteral("The pages did not take these settings of the file; each takes effect only "
                                 "together with another row (such as the one that switches its feature on):"
                                 "\n\n") +
                      lines.join(u'\n'));
}

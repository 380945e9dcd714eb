#include "ModuleConfiguration.h"

#include "Backups.h"
#include "ConEpSetHandler.h"
#include "ConSetHandler.h"
#include "Configuration.h"
#include "EndpSetHandler.h"
#include "GenSetHandler.h"
#include "HCMSetHandler.h"
#include "NotificationSetHandler.h"
#include "OtherSetHandler.h"
#include "PowerSetHandler.h"
#include "PsSetHandler.h"
#include "ScoSetHandler.h"
#include "SerSetHandler.h"
#include "SopSetHandler.h"
#include "SynchronousConnectionSetHandler.h"

#include <QDir>

#include <algorithm>

// The observer as the operations see it: every call runs on the calling thread, in the order made, with the
// answer handed back. The operation waits for every call that reads or shows the pages; the progress and
// the page under way, which need no answer and touch no page, are posted and the operation goes on.
class ModuleConfiguration::ObserverOnCallerThread final : public OperationObserver
{
public:
    explicit ObserverOnCallerThread(ModuleConfiguration& configuration)
        : configuration_(configuration)
    {
    }
    bool ReadMayStart() override
    {
        return shown([](OperationObserver& o) { return o.ReadMayStart(); });
    }
    void ProgressStarted(const QString& caption, const QString& label, int steps) override
    {
        post([caption, label, steps](OperationObserver& o) { o.ProgressStarted(caption, label, steps); });
    }
    void ProgressFinished() override
    {
        post([](OperationObserver& o) { o.ProgressFinished(); });
    }
    void ProgressClosed() override
    {
        post([](OperationObserver& o) { o.ProgressClosed(); });
    }
    void PageStarting(PageId page) override
    {
        post([page](OperationObserver& o) { o.PageStarting(page); });
    }
    void PageEnded(PageId page) override
    {
        post([page](OperationObserver& o) { o.PageEnded(page); });
    }
    void PageFailed(PageId page) override
    {
        show([page](OperationObserver& o) { o.PageFailed(page); });
    }
    void GeneralRead() override
    {
        show([](OperationObserver& o) { o.GeneralRead(); });
    }
    void ValuesRead() override
    {
        show([](OperationObserver& o) { o.ValuesRead(); });
    }
    void ValuesWritten() override
    {
        show([](OperationObserver& o) { o.ValuesWritten(); });
    }
    void ValuesLoaded() override
    {
        show([](OperationObserver& o) { o.ValuesLoaded(); });
    }
    void ModuleSettingsNoted() override
    {
        show([](OperationObserver& o) { o.ModuleSettingsNoted(); });
    }
    bool GoOnWithoutBackup(const QString& error) override
    {
        return shown([&error](OperationObserver& o) { return o.GoOnWithoutBackup(error); });
    }

private:
    // Without an observer of its own the configuration's default one answers at once, on any thread:
    // there is nothing to hand to the caller's thread.
    bool observed() const { return configuration_.observer_ != &configuration_.defaultObserver_; }
    template <class Call>
    void show(const Call& call)
    {
        if (!observed())
            return call(*configuration_.observer_);
        configuration_.commands_.Show([&] { call(*configuration_.observer_); });
    }
    template <class Call>
    void post(Call call)
    {
        if (!observed())
            return call(*configuration_.observer_);
        configuration_.commands_.Post(
            [&configuration = configuration_, call = std::move(call)] { call(*configuration.observer_); });
    }
    template <class Call>
    bool shown(const Call& call)
    {
        if (!observed())
            return call(*configuration_.observer_);
        bool answer = false;
        configuration_.commands_.Show([&] { answer = call(*configuration_.observer_); });
        return answer;
    }

    ModuleConfiguration& configuration_;
};

// The reports as the pages see them: shown on the calling thread, in the order made; none while no reports
// are set. The progress is posted; an error is waited for.
class ModuleConfiguration::ReportsOnCallerThread final : public PageReports
{
public:
    explicit ReportsOnCallerThread(ModuleConfiguration& configuration)
        : configuration_(configuration)
    {
    }
    void ShowError(const ErrorReport& report) override
    {
        show([&report](PageReports& r) { r.ShowError(report); });
    }
    void ProgressStep() override
    {
        post([](PageReports& r) { r.ProgressStep(); });
    }
    void RaiseProgressMaximum(int extra) override
    {
        post([extra](PageReports& r) { r.RaiseProgressMaximum(extra); });
    }

private:
    // Reports are set before an operation starts, not during one: without them nothing is handed over.
    template <class Call>
    void show(const Call& call)
    {
        if (!configuration_.reports_)
            return;
        configuration_.commands_.Show([&] {
            if (configuration_.reports_)
                call(*configuration_.reports_);
        });
    }
    template <class Call>
    void post(Call call)
    {
        if (!configuration_.reports_)
            return;
        configuration_.commands_.Post([&configuration = configuration_, call = std::move(call)] {
            if (configuration.reports_)
                call(*configuration.reports_);
        });
    }

    ModuleConfiguration& configuration_;
};

ModuleConfiguration::ModuleConfiguration()
    : genSetHandler(std::make_unique<GenSetHandler>())
    , serSetHandler(std::make_unique<SerSetHandler>())
    , endpSetHandler(std::make_unique<EndpSetHandler>())
    , conSetHandler(std::make_unique<ConSetHandler>())
    , conEpSetHandler(std::make_unique<ConEpSetHandler>())
    , psSetHandler(std::make_unique<PsSetHandler>())
    , powerSetHandler(std::make_unique<PowerSetHandler>())
    , sopSetHandler(std::make_unique<SopSetHandler>())
    , otherSetHandler(std::make_unique<OtherSetHandler>())
    , scoSetHandler(std::make_unique<ScoSetHandler>())
    , notificationSetHandler(std::make_unique<NotificationSetHandler>())
    , hcmSetHandler(std::make_unique<HCMSetHandler>())
    , synchronousConnectionSetHandler(std::make_unique<SynchronousConnectionSetHandler>())
    , shown_(std::make_unique<ObserverOnCallerThread>(*this))
    , reportsShown_(std::make_unique<ReportsOnCallerThread>(*this))
{
    const std::array<SetHandler*, PageCount> own{genSetHandler.get(),
                                                 serSetHandler.get(),
                                                 endpSetHandler.get(),
                                                 conSetHandler.get(),
                                                 conEpSetHandler.get(),
                                                 psSetHandler.get(),
                                                 powerSetHandler.get(),
                                                 sopSetHandler.get(),
                                                 otherSetHandler.get(),
                                                 scoSetHandler.get(),
                                                 notificationSetHandler.get(),
                                                 hcmSetHandler.get(),
                                                 synchronousConnectionSetHandler.get()};
    for (int page = 0; page < PageCount; ++page)
        PlaceModel(static_cast<PageId>(page), own[static_cast<std::size_t>(page)]);
    serPort.baudrate = mBaud38400;
    serPort.databits = mData8;
    serPort.parity = mParNone;
    serPort.stopbits = mStop1;
    serPort.WriteTimeout = 1000;
    traffic.Attach(communicator);
    // The log records each frame on the calling thread while a view or a line sink follows it; otherwise
    // where the command runs, while the calling thread waits and does not look at the log. (The frame is
    // still the Communicator's while the command waits for the call.)
    communicator.SetFrameObserver([this](FrameDirection direction, std::span<const std::uint8_t> frame) {
        const auto record = [&] {
            traffic.SetGeneration(communicator.ProtocolGeneration());
            traffic.Record(direction, frame);
        };
        if (traffic.recorded || traffic.lineSink)
            commands_.Tell(record);
        else
            record();
    });
}

ModuleConfiguration::~ModuleConfiguration() = default;

void ModuleConfiguration::SetReports(PageReports* reports)
{
    reports_ = reports;
}

void ModuleConfiguration::PlaceModel(PageId page, SetHandler* model)
{
    handlers_[page] = model;
    model->SetCommunicator(&communicator);
    model->SetReports(reportsShown_.get());
    model->SetHost(this);
}

GenSetHandler& ModuleConfiguration::General() const
{
    return static_cast<GenSetHandler&>(*handlers_[GeneralPage]);
}

// ---------------------------------------------------------------------------------------------------------
// The port

ConnectResult ModuleConfiguration::ConnectPort(const QString& device, int portNumber, bool hardwareFlow)
{
    serPort.port = portNumber;
    serPort.device = device;
    communicator.SetSerial(&serPort);
    serPort.handshake = hardwareFlow ? mHandHardware : mHandNone;

    serPort.ResumeWaiting();
    connecting_ = true;
    ConnectResult result = ConnectResult::NoAnswer;
    commands_.Run([&] { result = connectPort(); }, CommandThread::Input::Taken);
    connecting_ = false;
    serPort.ResumeWaiting();
    return result;
}

void ModuleConfiguration::StopConnecting()
{
    if (connecting_)
        serPort.StopWaiting();
}

ConnectResult ModuleConfiguration::connectPort()
{
    const bool opened = serPort.Open() == 0;
    // Whatever the module sent before we asked anything (a boot message, half a frame) would spoil the
    // first answer: read and drop up to 100 bytes.
    std::uint8_t junk[100];
    serPort.ReadBuffer(junk, sizeof junk);
    if (!opened) {
        serPort.Close();
        return ConnectResult::PortError;
    }
    // A stop asked for while the port opened ends it before the Ping; one during the Ping ends its wait.
    if (serPort.WaitsStopped() || communicator.Ping() != CommResult::Echoed) {
        serPort.Close();
        return ConnectResult::NoAnswer;
    }
    connected_ = true;
    return ConnectResult::Connected;
}

void ModuleConfiguration::Disconnect()
{
    if (!connected_)
        return;
    commands_.Run([this] {
        communicator.EndSession();
        serPort.Close();
    });
    connected_ = false;
}

void ModuleConfiguration::EndSession()
{
    if (connected_)
        commands_.Run([this] { communicator.EndSession(); });
}

// ---------------------------------------------------------------------------------------------------------
// Pages and capabilities

int ModuleConfiguration::ProtocolVersion() const
{
    return General().ProtocolVersion();
}

bool ModuleConfiguration::FirmwareKnown() const
{
    return General().FirmwareKnown != 0;
}

bool ModuleConfiguration::TakesPart(PageId page, PageOperation operation) const
{
    return ::TakesPart(page, operation, ProtocolVersion(), FirmwareKnown());
}

bool ModuleConfiguration::AnyPageModified() const
{
    return std::any_of(handlers_.cbegin(), handlers_.cend(),
                       [](const SetHandler* h) { return h && h->Modified; });
}

QStringList ModuleConfiguration::ReadNotes() const
{
    QStringList notes;
    for (PageId page : OrderOf(PageOperation::File))
        if (SetHandler* handler = handlers_[page]; handler && TakesPart(page, PageOperation::File))
            notes << handler->ReadNotes();
    return notes;
}

void ModuleConfiguration::ClearModifiedFlags()
{
    for (SetHandler* handler : handlers_)
        if (handler)
            handler->Modified = 0;
}

void ModuleConfiguration::handCapabilitiesToPages()
{
    const ModuleCapabilities& capabilities = General().Capabilities();
    for (SetHandler* handler : handlers_)
        if (handler)
            handler->TakeCapabilities(capabilities);
}

void ModuleConfiguration::SetAdvancedShown(bool shown)
{
    advancedShown_ = shown;
    handAdvancedShownToPages(shown);
}

void ModuleConfiguration::handAdvancedShownToPages(bool shown)
{
    for (PageId page : OrderOf(PageOperation::TellAdvanced))
        if (SetHandler* handler = handlers_[page])
            handler->TakeAdvancedShown(shown ? 1 : 0);
}

void ModuleConfiguration::HandLinkTimeoutToPowerTable()
{
    SetHandler* other = handlers_[OtherPage];
    SetHandler* powerTable = handlers_[PowerModePage];
    if (!other || !powerTable)
        return;
    if (const std::optional<std::int32_t> slots = other->OfferedLinkTimeout())
        powerTable->TakeLinkTimeout(*slots);
}

void ModuleConfiguration::ShowInView(const std::function<void()>& show)
{
    commands_.Show(show);
}

bool ModuleConfiguration::PrepareFieldCheck(SetHandler& page)
{
    // The power mode table checks against the link supervision timeout as the Other page holds it now.
    if (&page == handlers_[PowerModePage])
        HandLinkTimeoutToPowerTable();
    return !IsBusy();
}

PageOutcome ModuleConfiguration::onPage(PageId page, PageOutcome (SetHandler::*operation)())
{
    shown_->PageStarting(page);
    const PageOutcome result = (handlers_[page]->*operation)();
    shown_->PageEnded(page);
    return result;
}

// For the length of a whole write, every command first asks whether to stop.
class ModuleConfiguration::StopBeforeEveryCommand
{
public:
    StopBeforeEveryCommand(Communicator& communicator, const std::function<bool()>& stop)
        : communicator_(communicator)
    {
        communicator_.SetStopBeforeCommand(stop);
    }
    ~StopBeforeEveryCommand() { communicator_.SetStopBeforeCommand({}); }
    StopBeforeEveryCommand(const StopBeforeEveryCommand&) = delete;
    StopBeforeEveryCommand& operator=(const StopBeforeEveryCommand&) = delete;

private:
    Communicator& communicator_;
};

// ---------------------------------------------------------------------------------------------------------
// The whole read

bool ModuleConfiguration::readRemainingPages()
{
    for (PageId page : OrderOf(PageOperation::Read)) {
        if (page == GeneralPage || !TakesPart(page, PageOperation::Read))
            continue; // the General page was read first: it tells what the others are
        // The power mode table checks its states against the link timeout the Other page has just read.
        if (page == PowerModePage)
            HandLinkTimeoutToPowerTable();
        if (handlers_[page] && onPage(page, &SetHandler::ReadFromDevice) != PageOutcome::Done)
            return false;
    }
    return true;
}

Outcome ModuleConfiguration::FullRead()
{
    const Busy busy(*this);
    Outcome outcome = Outcome::CommunicationError;
    commands_.Run([&] { outcome = fullRead(); });
    return outcome;
}

Outcome ModuleConfiguration::fullRead()
{
    communicator.Ping();
    if (!shown_->ReadMayStart())
        return Outcome::Cancelled;
    shown_->ProgressStarted(
        QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Reading settings")),
        QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Please wait, reading settings from device")), 15);
    const bool read = onPage(GeneralPage, &SetHandler::ReadFromDevice) == PageOutcome::Done && [this] {
        handCapabilitiesToPages();
        shown_->GeneralRead();
        return readRemainingPages();
    }();
    if (!read) {
        shown_->ProgressClosed();
        return Outcome::CommunicationError;
    }
    shown_->ValuesRead();
    shown_->ProgressFinished();
    // Filling the controls raised their change events, which marked the pages modified.
    ClearModifiedFlags();
    noteModuleSettings();
    return Outcome::Done;
}

// ---------------------------------------------------------------------------------------------------------
// The whole write

Outcome ModuleConfiguration::ValidateAll()
{
    HandLinkTimeoutToPowerTable();
    for (PageId page : OrderOf(PageOperation::Validate)) {
        if (handlers_[page] && TakesPart(page, PageOperation::Validate) &&
            onPage(page, &SetHandler::ValidateInput) != PageOutcome::Done) {
            shown_->PageFailed(page);
            return Outcome::InvalidInput;
        }
    }
    return Outcome::Done;
}

Outcome ModuleConfiguration::FullWrite()
{
    const Busy busy(*this);
    Outcome outcome = Outcome::CommunicationError;
    commands_.Run([&] { outcome = fullWrite(); });
    return outcome;
}

// Whether to stop the write, asked on the calling thread (where whoever set stopRequested looks).
bool ModuleConfiguration::stopAsked()
{
    if (!stopRequested)
        return false;
    bool stop = false;
    commands_.Tell([&] { stop = stopRequested(); });
    return stop;
}

Outcome ModuleConfiguration::fullWrite()
{
    backupError_.clear();
    if (const Outcome validated = ValidateAll(); validated != Outcome::Done)
        return validated;
    shown_->ProgressStarted(
        QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Writing settings")),
        QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Please wait, writing settings to device")),
        6 + (FirmwareKnown() ? 3 : 0));
    pagesWritten_.clear();
    writeStoppedAt_.clear();
    writtenInPart_.clear();
    stoppedPageSent_ = false;
    writeInterrupted_ = false;
    if (!backUpBeforeWrite()) {
        shown_->ProgressClosed();
        return Outcome::Cancelled;
    }
    // A stop asked for during a command ends the write after that command: the next one is held back.
    const StopBeforeEveryCommand stopping(
        communicator,
        stopRequested ? std::function<bool()>([this] { return stopAsked(); }) : std::function<bool()>());
    const auto interrupted = [this] {
        shown_->ProgressClosed();
        writeInterrupted_ = true;
        return Outcome::Cancelled;
    };
    for (PageId page : OrderOf(PageOperation::Write)) {
        if (!handlers_[page] || !TakesPart(page, PageOperation::Write))
            continue;
        if (stopAsked())
            return interrupted();
        const QString caption = QString::fromLatin1(RowOf(page).caption);
        const std::uint64_t sentBefore = communicator.CommandsSent();
        const std::uint64_t refusedBefore = communicator.CommandsRefused();
        const PageOutcome written = onPage(page, &SetHandler::WriteToDevice);
        // Whether the module may have taken any of the page's commands: one it refused it did not.
        const bool pageSent =
            communicator.CommandsSent() - sentBefore > communicator.CommandsRefused() - refusedBefore;
        // A stop asked for while the command on the line failed (no answer in time) is a stop all the same:
        // the module may have taken that command.
        if (communicator.HeldBackCommand() || (written != PageOutcome::Done && stopAsked())) {
            if (pageSent)
                writtenInPart_ = caption;
            return interrupted();
        }
        if (written != PageOutcome::Done) {
            shown_->PageFailed(page);
            shown_->ProgressClosed();
            writeStoppedAt_ = caption;
            stoppedPageSent_ = pageSent;
            return Outcome::CommunicationError;
        }
        pagesWritten_ << caption;
    }
    shown_->ProgressFinished();
    shown_->ValuesWritten();
    ClearModifiedFlags();
    noteModuleSettings();
    return Outcome::Done;
}

QString ModuleConfiguration::PartialWriteText() const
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

QString ModuleConfiguration::InterruptedWriteText() const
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

QString ModuleConfiguration::BackupText() const
{
    return lastBackup_.isEmpty() ? QString()
                                 : QStringLiteral("backup of the module's configuration: %1")
                                       .arg(QDir::toNativeSeparators(lastBackup_));
}

// The configuration the module holds is kept before the first set command. A backup that cannot be saved
// whole stops the write there, unless the observer chooses to write without one: the program promises a
// backup before every write. Returns whether the write goes on.
bool ModuleConfiguration::backUpBeforeWrite()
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
                Backups::Save(moduleSettings_, General().AddressText, &error)) {
            lastBackup_ = *path;
            return true;
        }
    if (shown_->GoOnWithoutBackup(error))
        return true;
    backupError_ = error;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Settings files

SettingsWriter ModuleConfiguration::SettingsFileWriter() const
{
    SettingsWriter file;
    file.Header();
    for (PageId page : OrderOf(PageOperation::File))
        if (SetHandler* handler = handlers_[page]; handler && TakesPart(page, PageOperation::File))
            handler->SaveToFile(file);
    return file;
}

bool ModuleConfiguration::SaveSettingsTo(const QString& path, QString* error) const
{
    return SettingsFileWriter().SaveTo(path, error);
}

void ModuleConfiguration::LoadSettings(const SettingsFile& file)
{
    for (PageId page : OrderOf(PageOperation::File))
        if (SetHandler* handler = handlers_[page]; handler && TakesPart(page, PageOperation::File))
            handler->LoadFromFile(file);
    shown_->ValuesLoaded();
}

bool ModuleConfiguration::LoadSettingsFrom(const QString& path, QString* error, LoadReport* report)
{
    const std::optional<SettingsFile> file = SettingsFile::Load(path, error);
    if (!file)
        return false;
    const LoadReport checked = CheckSettingsFile(*file, General().Capabilities(), CanonicalSettings());
    if (checked.nothingKnown) {
        if (error)
            *error = NothingKnownError(path);
        return false;
    }
    LoadSettings(*file);
    noteLoadWarnings(*file);
    if (report)
        *report = checked;
    return true;
}

QString ModuleConfiguration::NothingKnownError(const QString& path)
{
    return QStringLiteral("The settings file \"%1\" holds no setting this program knows (it may be empty, "
                          "binary, in another encoding or another program's file); nothing was loaded.")
        .arg(QDir::toNativeSeparators(path));
}

void ModuleConfiguration::noteLoadWarnings(const SettingsFile& file)
{
    loadWarnings_.clear();
    const GenSetHandler& general = General();
    const QString warning =
        IdentityWarning(file, general.ModelText, general.SoftwareVersionText, general.Capabilities());
    if (!warning.isEmpty())
        loadWarnings_ << warning;
}

// ---------------------------------------------------------------------------------------------------------
// The canonical configuration and what differs from the module

QByteArray ModuleConfiguration::CanonicalSettings() const
{
    return canonicalSettingsFile().Bytes();
}

SettingsWriter ModuleConfiguration::canonicalSettingsFile() const
{
    // Only a module with advanced settings has their sections (others were never read).
    for (PageId page : OrderOf(PageOperation::TellAdvanced))
        if (SetHandler* handler = handlers_[page])
            handler->TakeAdvancedShown(FirmwareKnown() ? 1 : 0);
    SettingsWriter file = SettingsFileWriter();
    for (PageId page : OrderOf(PageOperation::TellAdvanced))
        if (SetHandler* handler = handlers_[page])
            handler->TakeAdvancedShown(advancedShown_ ? 1 : 0);
    return file;
}

QByteArray ModuleConfiguration::PageSettings(PageId page) const
{
    SetHandler* handler = handlers_[page];
    if (!handler || !TakesPart(page, PageOperation::File))
        return {};
    const bool advancedAware = PlaceOf(page, PageOperation::TellAdvanced).at >= 0;
    if (advancedAware)
        handler->TakeAdvancedShown(FirmwareKnown() ? 1 : 0); // every section, as CanonicalSettings
    SettingsWriter file;
    handler->SaveToFile(file);
    if (advancedAware)
        handler->TakeAdvancedShown(advancedShown_ ? 1 : 0);
    return file.Bytes();
}

// What a whole read or write leaves is what the module holds: the whole configuration and each page's part.
void ModuleConfiguration::noteModuleSettings()
{
    loadWarnings_.clear(); // they were about the pages' values before this read or write
    const SettingsWriter canonical = canonicalSettingsFile();
    moduleSettings_ = canonical.Bytes();
    moduleRefusal_ = canonical.Refusal();
    for (int page = 0; page < PageCount; ++page)
        modulePages_[page] = PageSettings(static_cast<PageId>(page));
    shown_->ModuleSettingsNoted();
}

QList<SettingDifference> ModuleConfiguration::ChangesOfPage(PageId page) const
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

QList<ModuleConfiguration::PageChange> ModuleConfiguration::Changes() const
{
    QList<PageChange> changes;
    for (PageId page : OrderOf(PageOperation::File))
        for (const SettingDifference& difference : ChangesOfPage(page))
            changes << PageChange{page, difference};
    return changes;
}

// ---------------------------------------------------------------------------------------------------------
// Comparing with a settings file

QByteArray ModuleConfiguration::CanonicalWithFile(const SettingsFile& file) const
{
    if (moduleSettings_.isEmpty())
        return {};
    // Pages of their own, given what only a read from the module gives a page (the capabilities, the
    // identity lines, the paired device, the gains' maxima); then the module's configuration and the file,
    // as a load would give them.
    const GenSetHandler& module = General();
    const ModuleCapabilities& capabilities = module.Capabilities();
    PageSet pages(capabilities, FirmwareKnown() ? 1 : 0); // every section, as CanonicalSettings saves
    GenSetHandler& general = pages.Page<GenSetHandler>();
    static_cast<ModuleCapabilities&>(general) = capabilities;
    general.ModelText = module.ModelText;
    general.HardwareVersionText = module.HardwareVersionText;
    general.SoftwareVersionText = module.SoftwareVersionText;
    general.ArticleNumber = module.ArticleNumber;
    general.AddressText = module.AddressText;
    if (const std::optional<BtAddress> paired = handlers_[EndpointPage]->SharedPairedDevice())
        pages.Page<EndpSetHandler>().TakePairedDevice(*paired);
    if (const std::optional<BtAddress> paired = handlers_[ConnectingPage]->SharedPairedDevice())
        pages.Page<ConSetHandler>().TakePairedDevice(*paired);
    const auto& audio = static_cast<const ScoSetHandler&>(*handlers_[AudioPage]);
    pages.Page<ScoSetHandler>().Input.Max = audio.Input.Max;
    pages.Page<ScoSetHandler>().Output.Max = audio.Output.Max;
    const auto& sync = static_cast<const SynchronousConnectionSetHandler&>(*handlers_[SyncPage]);
    pages.Page<SynchronousConnectionSetHandler>().Input.Max = sync.Input.Max;
    pages.Page<SynchronousConnectionSetHandler>().Output.Max = sync.Output.Max;

    pages.Load(SettingsFile(moduleSettings_), ProtocolVersion());
    pages.Load(file, ProtocolVersion());
    return pages.Save(ProtocolVersion());
}

std::optional<PageId> ModuleConfiguration::PageOfSection(const QString& section) const
{
    // Every page saves each of its sections whatever its values: the module's part of a page names them.
    for (PageId page : OrderOf(PageOperation::File))
        if (TakesPart(page, PageOperation::File) && SectionTitles(modulePages_[page]).contains(section))
            return page;
    return std::nullopt;
}

QList<ModuleConfiguration::PageChange>
ModuleConfiguration::DifferencesWithFile(const SettingsFile& file) const
{
    QList<PageChange> differences;
    if (moduleSettings_.isEmpty())
        return differences;
    for (const SettingDifference& difference : CompareSettings(moduleSettings_, CanonicalWithFile(file)))
        if (const std::optional<PageId> page = PageOfSection(difference.section))
            differences << PageChange{*page, difference};
    return differences;
}

QList<ModuleConfiguration::PageChange> ModuleConfiguration::TakeFileValues(const QList<PageChange>& chosen)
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

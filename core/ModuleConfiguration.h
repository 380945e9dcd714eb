#pragma once
// The configuration of one module as an object, without any window: the serial port and the Communicator
// that reach the module, the traffic log, the pages' models, the capabilities and the advanced-settings
// state. It runs the whole read, the checks before a write and the whole write in the orders of the page
// table, carries the configuration to and from settings files, keeps what the module holds (the canonical
// form of the last whole read or write) and compares with it, and keeps a backup before every write.
//
// What a person sees of it (the progress, the page in front, the views) is told to an OperationObserver:
// the main window shows dialogs and views, the command-line tool prints lines.
//
// The commands of the connect, the whole read and the whole write run on a thread of the configuration's
// own (CommandThread); each of those calls returns when its operation is done, as a direct call would,
// while the calling thread waits in an event loop (the window goes on painting). Everything the operation
// tells the observer, the reports and the pages' views, and every callback given to it (stopRequested, the
// traffic log's), runs on the calling thread, in the order the operation reaches it. The calling thread
// holds user input back while a read or a write runs.

#include "CommandThread.h"
#include "Communicator.h"
#include "PageTable.h"
#include "SetHandler.h"
#include "SettingsDiff.h"
#include "SettingsFile.h"
#include "TrafficLog.h"
#include "mSerial.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class GenSetHandler;
class SerSetHandler;
class EndpSetHandler;
class ConSetHandler;
class ConEpSetHandler;
class NotificationSetHandler;
class HCMSetHandler;
class SopSetHandler;
class ScoSetHandler;
class SynchronousConnectionSetHandler;
class PsSetHandler;
class PowerSetHandler;
class OtherSetHandler;
struct LoadReport;

// How a whole read or write ended.
enum class Outcome
{
    Done,
    Cancelled,
    InvalidInput,
    CommunicationError
};

// How opening the chosen port and checking the module ended.
enum class ConnectResult
{
    Connected,
    PortError,
    NoAnswer
};

// What a whole operation tells whoever shows it, in the order it happens. Every call has a default that
// does nothing.
class OperationObserver
{
public:
    virtual ~OperationObserver() = default;
    // The module answered the Ping that opens a whole read: false leaves the pages as they are (the user
    // kept changes the read would overwrite).
    virtual bool ReadMayStart() { return true; }
    // A whole read or write starts, with its progress caption and label and the steps it makes.
    virtual void ProgressStarted(const QString& caption, const QString& label, int steps)
    {
        (void)caption, (void)label, (void)steps;
    }
    // It ended as it should (the bar is filled), or it failed or stopped (the progress goes away).
    virtual void ProgressFinished() {}
    virtual void ProgressClosed() {}
    // One page's part of an operation runs now (what it reports is that page's).
    virtual void PageStarting(PageId page) { (void)page; }
    virtual void PageEnded(PageId page) { (void)page; }
    // A page refused its values or its write failed: it is the page to show.
    virtual void PageFailed(PageId page) { (void)page; }
    // The General page was read: the capabilities are known and every page has them.
    virtual void GeneralRead() {}
    // Every page holds what the module holds (before the bar is filled): the views show it.
    virtual void ValuesRead() {}
    // The whole write was sent: the views show what the module applied.
    virtual void ValuesWritten() {}
    // The pages took the values of a settings file.
    virtual void ValuesLoaded() {}
    // What the module holds was noted anew (after a whole read or write).
    virtual void ModuleSettingsNoted() {}
    // The backup before a write could not be saved (`error` says why): true writes without one.
    virtual bool GoOnWithoutBackup(const QString& error)
    {
        (void)error;
        return false;
    }
};

class ModuleConfiguration final : public PageHost
{
public:
    ModuleConfiguration();
    ~ModuleConfiguration() override;
    ModuleConfiguration(const ModuleConfiguration&) = delete;
    ModuleConfiguration& operator=(const ModuleConfiguration&) = delete;

    mSerial serPort;
    Communicator communicator;
    // Every frame of the run, from the start, masked as the trace masks it: the last 10,000.
    TrafficLog traffic;

    // The pages' models, one of each, in the order of the page ids.
    const std::unique_ptr<GenSetHandler> genSetHandler;
    const std::unique_ptr<SerSetHandler> serSetHandler;
    const std::unique_ptr<EndpSetHandler> endpSetHandler;
    const std::unique_ptr<ConSetHandler> conSetHandler;
    const std::unique_ptr<ConEpSetHandler> conEpSetHandler;
    const std::unique_ptr<PsSetHandler> psSetHandler;
    const std::unique_ptr<PowerSetHandler> powerSetHandler;
    const std::unique_ptr<SopSetHandler> sopSetHandler;
    const std::unique_ptr<OtherSetHandler> otherSetHandler;
    const std::unique_ptr<ScoSetHandler> scoSetHandler;
    const std::unique_ptr<NotificationSetHandler> notificationSetHandler;
    const std::unique_ptr<HCMSetHandler> hcmSetHandler;
    const std::unique_ptr<SynchronousConnectionSetHandler> synchronousConnectionSetHandler;

    // Every page reports through `reports` (the window's dialogs, the command line).
    void SetReports(PageReports* reports);
    // Makes `model` (not owned) the page `page` in place of its own: it gets the Communicator, the reports
    // and this configuration as its host.
    void PlaceModel(PageId page, SetHandler* model);
    SetHandler* Handler(PageId page) const { return handlers_[page]; }
    GenSetHandler& General() const;
    void SetObserver(OperationObserver* observer) { observer_ = observer; }

    // Opens `device`, drops what is already buffered and pings the module. The port stays open only when
    // the module answered. The calling thread takes user input while it waits: whoever shows the wait keeps
    // the rest of its window from input (a modal dialog), and may offer StopConnecting.
    ConnectResult ConnectPort(const QString& device, int portNumber, bool hardwareFlow);
    // While ConnectPort waits (from a call it serves, e.g. a dialog's Cancel): the wait for the module's
    // answer ends at once, the port is closed and ConnectPort returns NoAnswer. Otherwise nothing happens.
    void StopConnecting();
    // Whether ConnectPort waits now.
    bool Connecting() const { return connecting_; }
    bool Connected() const { return connected_; }
    // Ends the session with the module (EndSession) and closes the port, which releases its lock; nothing
    // more is sent. Nothing happens when not connected. Runs on the command thread: the calling thread
    // waits in an event loop (holding user input) while a silent module keeps the answer back.
    void Disconnect();
    // Ends the session with the module (EndSession) and leaves the port open, as Disconnect waits for it.
    // Nothing happens when not connected.
    void EndSession();

    int ProtocolVersion() const;
    bool FirmwareKnown() const;
    // Whether `page` takes part in `operation` for the module there (see PageTable.h).
    bool TakesPart(PageId page, PageOperation operation) const;
    bool AnyPageModified() const;
    // What the pages could not take whole from the module at the last whole read, one sentence each, in
    // the file's order of the pages: told once the read is done.
    QStringList ReadNotes() const;
    void ClearModifiedFlags();

    // The advanced-settings state; the pages that care learn it at once.
    bool AdvancedShown() const { return advancedShown_; }
    void SetAdvancedShown(bool shown);

    // The whole read: a Ping, the General page first, the capabilities handed to every page, then the other
    // pages in the read order. Ends with the pages' Modified flags cleared and what the module holds noted.
    Outcome FullRead();
    // The checks a whole write makes before its first set command: the pages' hand-overs, then each
    // page's validation in order.
    Outcome ValidateAll();
    // The whole write: the checks, the backup, every page's commands in the write order.
    Outcome FullWrite();

    // Asked before each page and each command of a whole write: true stops the write there (the command on
    // the line is finished, nothing more is sent), and FullWrite returns Cancelled with WriteInterrupted()
    // true. Unset: never stops.
    std::function<bool()> stopRequested;
    // Before the first set command of a whole write, the configuration the module held is saved as a
    // backup, unless this is false or backups are turned off.
    bool backupBeforeWrite = true;
    const QString& LastBackup() const { return lastBackup_; }
    const QString& BackupError() const { return backupError_; }
    const QStringList& PagesWritten() const { return pagesWritten_; }
    const QString& PageWrittenInPart() const { return writtenInPart_; }
    bool WriteInterrupted() const { return writeInterrupted_; }
    QString PartialWriteText() const;
    QString InterruptedWriteText() const;
    QString BackupText() const;

    // Settings files: what "Save settings..." writes (the sections as the pages show them now), saving it,
    // and loading a file into the pages.
    SettingsWriter SettingsFileWriter() const;
    QByteArray SettingsFileBytes() const { return SettingsFileWriter().Bytes(); }
    bool SaveSettingsTo(const QString& path, QString* error) const;
    void LoadSettings(const SettingsFile& file);
    // Checked first (see CheckSettingsFile): a file with no setting any page knows is an error and changes
    // no page. `report`, when given, receives the lines that were not taken.
    bool LoadSettingsFrom(const QString& path, QString* error, LoadReport* report = nullptr);
    static QString NothingKnownError(const QString& path);
    // The warnings about the module that saved the settings file loaded last, until the next whole read or
    // write.
    const QStringList& LoadWarnings() const { return loadWarnings_; }

    // The configuration in its canonical form (every section included, whatever is shown), one page's part
    // of it, and what the module holds (as the last whole read or write left it; empty before the first).
    QByteArray CanonicalSettings() const;
    QByteArray PageSettings(PageId page) const;
    const QByteArray& ModuleSettings() const { return moduleSettings_; }
    const QByteArray& ModulePageSettings(PageId page) const { return modulePages_[page]; }
    struct PageChange
    {
        PageId page;
        SettingDifference difference; // `first` is the module's value, `second` the page's
    };
    QList<PageChange> Changes() const;
    QList<SettingDifference> ChangesOfPage(PageId page) const;

    // Comparing with a settings file (see the window's "Compare with file...").
    QByteArray CanonicalWithFile(const SettingsFile& file) const;
    QList<PageChange> DifferencesWithFile(const SettingsFile& file) const;
    std::optional<PageId> PageOfSection(const QString& section) const;
    QList<PageChange> TakeFileValues(const QList<PageChange>& chosen);

    // While the window runs an operation of its own around one of these (a question before a read),
    // no page checks its fields on its own.
    class Busy
    {
    public:
        explicit Busy(ModuleConfiguration& configuration)
            : configuration_(configuration)
        {
            ++configuration_.busy_;
        }
        ~Busy() { --configuration_.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        ModuleConfiguration& configuration_;
    };
    bool IsBusy() const { return busy_ > 0; }

    // The pages' hand-overs (PageHost).
    bool PrepareFieldCheck(SetHandler& page) override;
    // A page's view is shown on the calling thread of the operation under way.
    void ShowInView(const std::function<void()>& show) override;
    // The power mode table checks its states against the link supervision timeout of the Other page.
    void HandLinkTimeoutToPowerTable();

private:
    class StopBeforeEveryCommand;
    class ObserverOnCallerThread;
    class ReportsOnCallerThread;
    ConnectResult connectPort();
    Outcome fullRead();
    Outcome fullWrite();
    bool stopAsked();
    PageOutcome onPage(PageId page, PageOutcome (SetHandler::*operation)());
    void handCapabilitiesToPages();
    void handAdvancedShownToPages(bool shown);
    bool readRemainingPages();
    bool backUpBeforeWrite();
    void noteModuleSettings();
    void noteLoadWarnings(const SettingsFile& file);
    SettingsWriter canonicalSettingsFile() const;

    std::array<SetHandler*, PageCount> handlers_{};
    PageReports* reports_ = nullptr;
    OperationObserver defaultObserver_;
    OperationObserver* observer_ = &defaultObserver_;
    // What the operations tell, on the calling thread (the models report through reportsShown_).
    const std::unique_ptr<ObserverOnCallerThread> shown_;
    const std::unique_ptr<ReportsOnCallerThread> reportsShown_;
    bool connected_ = false;
    bool advancedShown_ = false;
    std::atomic<int> busy_ = 0;
    std::atomic<bool> connecting_ = false;
    // Declared last: its thread ends before anything it uses goes.
    CommandThread commands_{serPort};

    QStringList pagesWritten_;
    QString writeStoppedAt_;
    QString writtenInPart_;
    bool writeInterrupted_ = false;
    bool stoppedPageSent_ = false; // the page the write stopped on sent at least one command
    QByteArray moduleSettings_; // the canonical configuration the module holds, from the last read or write
    QString moduleRefusal_; // why moduleSettings_ cannot be saved (a value no file can hold); empty: it can
    std::array<QByteArray, PageCount> modulePages_{}; // and each page's part of it
    QString lastBackup_;
    QString backupError_;
    QStringList loadWarnings_;
};

#pragma once
// The main window: shows the module's configuration (ModuleConfiguration, which owns the serial port and the
// Communicator) on one tab per page, each page a view of its model; runs the connect sequence when it is
// first shown; runs the whole read and write with its dialogs around them; saves and loads settings files;
// shows the advanced pages behind a warning.
//
// TMainForm.cpp holds the window, the pages and what the whole read and write show; TMainFormChanges.cpp the
// window's side of the configuration as a whole: the review, verifying, backups, comparing.

#include "Communicator.h"
#include "DialogReports.h"
#include "ModuleConfiguration.h"
#include "PageTable.h"
#include "PageView.h"
#include "SetHandler.h"
#include "SettingsDiff.h"
#include "TrafficLog.h"
#include "mSerial.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QScopedPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TMainForm;
}

class GenSetHandler;
class GeneralView;
class SerSetHandler;
class SerialView;
class EndpSetHandler;
class EndpointView;
class ConSetHandler;
class ConnectingView;
class ConEpSetHandler;
class ConnectionView;
class NotificationSetHandler;
class NotificationView;
class HCMSetHandler;
class HcmView;
class SopSetHandler;
class ScanOutputView;
class ScoSetHandler;
class AudioView;
class SynchronousConnectionSetHandler;
class SyncView;
class PsSetHandler;
class PowerSaveView;
class PowerSetHandler;
class PowerModeView;
class OtherSetHandler;
class OtherView;
class SettingsFile;
struct LoadReport;
class TSerChooseForm;
class TErrorForm;
class TProgForm;
class TaboutForm;
class TConnectErrorForm;
class TComOpenError;

// The file dialogs' filter for settings files.
inline const char* const kSettingsFilter =
    QT_TRANSLATE_NOOP("TMainForm", "Configuration file (*.bcf);;All files (*.*)");

class TMainForm : public QMainWindow, public PageWindow, private OperationObserver
{
    Q_OBJECT
    // The module's configuration, which the window shows (declared first: the references below are its).
    ModuleConfiguration configuration_;

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    ModuleConfiguration& Configuration() { return configuration_; }
    const ModuleConfiguration& Configuration() const { return configuration_; }
    mSerial& serPort = configuration_.serPort;
    Communicator& communicator = configuration_.communicator;
    // Every frame of the run, from the start, masked as the trace masks it: the last 10,000 for the traffic
    // log window.
    TrafficLog& traffic = configuration_.traffic;
    // The pages' models, which the configuration owns.
    GenSetHandler* const genSetHandler = configuration_.genSetHandler.get();
    SerSetHandler* const serSetHandler = configuration_.serSetHandler.get();
    EndpSetHandler* const endpSetHandler = configuration_.endpSetHandler.get();
    ConSetHandler* const conSetHandler = configuration_.conSetHandler.get();
    ConEpSetHandler* const conEpSetHandler = configuration_.conEpSetHandler.get();
    NotificationSetHandler* const notificationSetHandler = configuration_.notificationSetHandler.get();
    HCMSetHandler* const hcmSetHandler = configuration_.hcmSetHandler.get();
    SopSetHandler* const sopSetHandler = configuration_.sopSetHandler.get();
    ScoSetHandler* const scoSetHandler = configuration_.scoSetHandler.get();
    SynchronousConnectionSetHandler* const synchronousConnectionSetHandler =
        configuration_.synchronousConnectionSetHandler.get();
    PsSetHandler* const psSetHandler = configuration_.psSetHandler.get();
    PowerSetHandler* const powerSetHandler = configuration_.powerSetHandler.get();
    OtherSetHandler* const otherSetHandler = configuration_.otherSetHandler.get();
    // The pages' views.
    std::unique_ptr<GeneralView> generalView;
    std::unique_ptr<ConnectionView> connectionView;
    std::unique_ptr<NotificationView> notificationView;
    std::unique_ptr<EndpointView> endpointView;
    std::unique_ptr<ConnectingView> connectingView;
    std::unique_ptr<SerialView> serialView;
    std::unique_ptr<ScanOutputView> scanOutputView;
    std::unique_ptr<PowerSaveView> powerSaveView;
    std::unique_ptr<PowerModeView> powerModeView;
    std::unique_ptr<OtherView> otherView;
    std::unique_ptr<AudioView> audioView;
    std::unique_ptr<HcmView> hcmView;
    std::unique_ptr<SyncView> syncView;
    std::uint8_t ExitRequested = 0;
    QTimer StartTimer;

    // Opens `device`, drops what is already buffered and pings the module. The port stays open only when
    // the module answered.
    ConnectResult ConnectPort(const QString& device, int portNumber, bool hardwareFlow);
    // True from a successful connect: the module is there and the port stays open for the run.
    bool Connected() const { return configuration_.Connected(); }
    // Ends the session with the module (EndSession) and closes the port, which releases its lock; nothing
    // more is sent. Nothing happens when not connected.
    void Disconnect();

    // The whole read and the whole write, exactly as the buttons run them (without closing the window on
    // a failed read: the button's handler does that).
    Outcome FullRead();
    Outcome FullWrite();
    // The checks a whole write makes before its first set command, as FullWrite makes them: the pages'
    // hand-overs, each page's validation in order; the first page that refuses comes to the front.
    Outcome ValidateAll();
    // The warnings about the module that saved the settings file loaded last (another model, another
    // protocol generation), kept until the next whole read or write.
    const QStringList& LoadWarnings() const { return configuration_.LoadWarnings(); }
    // The captions of the pages the last whole write sent completely, in the order written; after a
    // failure, the pages the module already holds the new values of.
    const QStringList& PagesWritten() const { return configuration_.PagesWritten(); }
    // Asked before each page and each command of a whole write: true stops the write there (the command on
    // the line is finished, nothing more is sent), and FullWrite returns Cancelled with WriteInterrupted()
    // true. Unset: never stops.
    std::function<bool()>& stopRequested = configuration_.stopRequested;
    // Before the first set command of a whole write, the configuration the module held (as the last whole
    // read or write left it) is saved as a backup, unless this is false or backups are turned off.
    bool& backupBeforeWrite = configuration_.backupBeforeWrite;
    // The backup the last whole write made; empty when it made none.
    const QString& LastBackup() const { return configuration_.LastBackup(); }
    // Asked with the reason when the backup before a write cannot be saved: true writes without one.
    // Unset: the user is asked (Yes/No). A write that does not go on sends no set command and returns
    // Cancelled with BackupError() set.
    std::function<bool(const QString& error)> backupFailed;
    // Why the last whole write stopped before its first set command for want of a backup; else empty.
    const QString& BackupError() const { return configuration_.BackupError(); }
    // The configuration in its canonical form: the settings file with every section included (as with the
    // advanced pages shown), whatever the window shows.
    QByteArray CanonicalSettings() const;
    // One page's part of the canonical form: the sections it saves, every section included (empty for a
    // page of the other protocol generation).
    QByteArray PageSettings(PageId page) const;
    // The canonical configuration the module holds, as the last whole read or write left it (empty before
    // the first read).
    const QByteArray& ModuleSettings() const { return configuration_.ModuleSettings(); }
    // Every key whose value the pages hold otherwise than the module (as the last whole read or write left
    // it), with the page that holds it, in the order of the settings file; empty before the first read.
    using PageChange = ModuleConfiguration::PageChange;
    QList<PageChange> Changes() const;
    QList<SettingDifference> ChangesOfPage(PageId page) const;
    // A page's caption as the window names it (its tab's caption without anything added to it).
    static QString PageCaption(PageId page)
    {
        return QCoreApplication::translate("PageTable", RowOf(page).caption);
    }
    // "Write configuration" reads the module again after a write and reports each key it did not take
    // (a setting of the program, on until turned off); kestrava-cli has --verify instead.
    static bool VerifyAfterWrite();
    static void SetVerifyAfterWrite(bool verify);
    bool WriteInterrupted() const { return configuration_.WriteInterrupted(); }
    // The sentence that says where a failed write stopped and what it had written; empty when it stopped
    // before anything was sent.
    QString PartialWriteText() const { return configuration_.PartialWriteText(); }
    // After an interrupted write: "interrupted; " and which pages the module holds the new values of.
    QString InterruptedWriteText() const { return configuration_.InterruptedWriteText(); }
    // "backup of the module's configuration: PATH" for the backup the last whole write made; empty when
    // it made none.
    QString BackupText() const { return configuration_.BackupText(); }
    // The settings file that "Save settings..." writes now, and writing it to `path` (the name as given).
    QByteArray SettingsFileBytes() const { return configuration_.SettingsFileBytes(); }
    bool SaveSettingsTo(const QString& path, QString* error)
    {
        return configuration_.SaveSettingsTo(path, error);
    }
    // That file whole: its bytes, the values it cannot carry and why it cannot then be saved.
    SettingsWriter SettingsFileWriter() const { return configuration_.SettingsFileWriter(); }
    // Every page takes its keys from `file`, in the load order.
    void LoadSettings(const SettingsFile& file) { configuration_.LoadSettings(file); }
    // Checked first (see CheckSettingsFile): a file with no setting any page knows is an error and changes
    // no page. `report`, when given, receives the lines that were not taken.
    bool LoadSettingsFrom(const QString& path, QString* error, LoadReport* report = nullptr)
    {
        return configuration_.LoadSettingsFrom(path, error, report);
    }
    // The sentence for a file that holds no setting any page knows.
    static QString NothingKnownError(const QString& path)
    {
        return ModuleConfiguration::NothingKnownError(path);
    }

    // Comparing with a settings file. The canonical configuration the pages would hold had they taken
    // `file` on top of the module's configuration (ModuleSettings()), every section included: found on a set
    // of pages of its own, so that the window's pages, their views and their Modified flags stay as they
    // are. Empty before the first read.
    QByteArray CanonicalWithFile(const SettingsFile& file) const;
    // Every key whose value `file` would change in the module's configuration, with the page that holds it
    // (`first` is the module's value, `second` the file's), in the order of the settings file.
    QList<PageChange> DifferencesWithFile(const SettingsFile& file) const;
    // The page that saves the section titled `section`.
    std::optional<PageId> PageOfSection(const QString& section) const;
    // The pages take the file's values of `chosen` (the pages keep every other key); returns those of them
    // the pages do not hold afterwards (a key that takes effect only together with another, such as a
    // value of a mode that stays off).
    QList<PageChange> TakeFileValues(const QList<PageChange>& chosen);
    // "Change port...": asks about unwritten changes, lets the user choose another port (Cancel keeps the
    // one in use), connects to it as at start and reads the whole configuration.
    void ChangePort();
    // True after Change port gave up the port in use without connecting another: the window stays, with
    // its pages, and what needs the module is off until a port is connected.
    bool Disconnected() const { return disconnected_; }
    // The permanent part of the status bar: the port, the module and its software version, the last
    // settings file loaded or saved.
    QString StatusLineText() const;
    // The pages whose settings differ from the module's, each with its count ("Serial port (2)"), on the
    // status line; nothing when none differs.
    void ShowChangeCounts(const QStringList& counted);
    QString ChangeCountsText() const;
    // "Traffic log...": shows the traffic log window (created at its first showing).
    void ShowTrafficLog();
    class TTrafficLogForm* TrafficLogForm() const { return trafficLogForm_; }
    // "Production...": shows the production window (made at its first showing, and kept with its run).
    void ShowProduction();
    // The production window, made now when it was not made yet.
    class TProductionForm& ProductionWindow();
    class TProductionForm* ProductionForm() const { return productionForm_.get(); }
    // Before the window is first shown: the window opens without a module (no port chooser, as after
    // Change port gave up the port), as the production station starts.
    void OpenWithoutModule() { connectAtStart_ = false; }

    // The advanced-settings gate, as the menu item runs it: asks before showing, hides without asking.
    void ToggleAdvancedSettings();
    // Shows or hides the advanced pages without a question and tells the pages that care.
    void SetAdvancedShown(bool shown);
    // Makes `model` and `view` (not owned) the page `page`: the model gets the Communicator, the reports
    // and the window as its host, the view the window, and its page widget goes on the tab sheet.
    // createHandlers places every page; tests place their own.
    void placePage(PageId page, SetHandler* model, PageView* view);
    // A page that is its own model and view at once (the tests' small pages).
    template <class Handler>
    void placePage(PageId page, Handler* handler)
    {
        placePage(page, handler, handler);
    }
    // Hands the progress dialog to every page (it does not exist yet when the pages are created).
    void AttachProgressDialog();

    // The window's dialogs, made with it after its pages, in the program's start-up order, and deleted
    // before it in the opposite order: the port chooser and the two connect error dialogs stand on their
    // own (centred on the screen); the error dialog, the progress dialog and the about box are children of
    // the window.
    TSerChooseForm& PortChooser() const { return *serChooseForm_; }
    TErrorForm& ErrorDialog() const { return *errorForm_; }
    TProgForm& ProgressDialog() const { return *progForm_; }
    TaboutForm& AboutBox() const { return *aboutForm_; }
    TConnectErrorForm& ConnectErrorDialog() const { return *connectErrorForm_; }
    TComOpenError& PortErrorDialog() const { return *comOpenError_; }

    // What the pages ask of the window (PageWindow).
    void DeviceModeChosen(PageView& page) override;
    void RunPageDialog(PageView& page, const std::function<void()>& dialog) override;
    void FieldFaultsMarked(PageView& page, const InputFault* shown) override;
    // The device-mode radio buttons of the generation-3 pages: both pages learn the new mode, the chosen
    // page's first; a choice of either mode marks both pages modified.
    void EndpointSelectClick();
    void ConnectingSelectClick();

    int ProtocolVersion() const;
    bool FirmwareKnown() const;
    bool AnyPageModified() const;
    SetHandler* Handler(PageId page) const { return handlers_[page]; }
    PageView* View(PageId page) const { return views_[page]; }
    QWidget* Tab(PageId page) const { return tabs_[page]; }
    bool IsPageShown(PageId page) const;
    // True while a whole read or write runs.
    bool WholeOperationRunning() const { return wholeOperations_ > 0; }
    // The marks of what the pages hold otherwise than the module, and reverting it.
    class ChangeMarks& Marks() const { return *changeMarks_; }

    // The help topic F1 opens with `focused` having the focus: the control's when it is on the page in
    // front, else the page's, else the window's.
    int ContextHelpTopic(const QWidget* focused) const;
    void ShowContextHelp();

    // What ends the program when the user chose to leave while connecting; tests replace it.
    std::function<void()> terminateProgram;

    // Brings the next (step 1) or the previous (step -1) shown page to the front, passing over hidden and
    // disabled tabs and wrapping round at the ends.
    void MoveToNeighbourPage(int step);

protected:
    bool event(QEvent* event) override;
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp move between the pages from any control of the
    // window, an open drop-down list included; the control never sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Whether `page` takes part in `operation` for the module there (see PageTable.h).
    bool takesPart(PageId page, PageOperation operation) const;
    class WholeOperation
    {
    public:
        explicit WholeOperation(TMainForm& window);
        ~WholeOperation();
        WholeOperation(const WholeOperation&) = delete;
        WholeOperation& operator=(const WholeOperation&) = delete;

    private:
        TMainForm& window_;
        ModuleConfiguration::Busy busy_; // no page checks its fields on its own meanwhile
    };
    int wholeOperations_ = 0;
    bool savedForThisModule(PageId page) const;

    // What the configuration's whole operations tell the window (OperationObserver).
    bool ReadMayStart() override;
    void ProgressStarted(const QString& caption, const QString& label, int steps) override;
    void ProgressFinished() override;
    void ProgressClosed() override;
    void PageStarting(PageId page) override;
    void PageEnded(PageId page) override;
    void PageFailed(PageId page) override;
    void GeneralRead() override;
    void ValuesRead() override;
    void ValuesWritten() override;
    void ValuesLoaded() override;
    void ModuleSettingsNoted() override;
    bool GoOnWithoutBackup(const QString& error) override;
    QString helpPageBefore_; // the page whose help the error dialog opened before a page's operation

    void FormCreate();
    void createHandlers();
    void createDialogs(class PortListing& ports);
    void destroyDialogs();
    void FormShow();
    // Whether leaving the connect dialogs ends the program (the first connect) or not (Change port).
    enum class Leaving
    {
        EndsProgram,
        StaysDisconnected
    };
    bool ConnectToDevice(bool portChosen, Leaving leaving);
    void showConnectionState();
    // The pages' buttons that need the module (searches, pairing), off while no port is connected.
    static constexpr const char* kModuleButtons[] = {"endpFindButton", "endpPairButton",
                                                     "conFindDeviceButton", "conPairDevButton",
                                                     "ConEpFindDeviceButton"};
    void StartTimerTimer();
    void readConfigClick();
    void writeConfClick();
    void menuSaveSettingsClick();
    void menuLoadSettingsClick();
    void menuShowAdvancedClick();
    void menuDatasheetClick();
    void menuWebsiteClick();
    void menuAboutClick();
    void setButtonsEnabled(bool enabled);
    std::optional<PageId> pageOf(const SetHandler& handler) const;
    std::optional<PageId> pageOf(const PageView& view) const;
    void focusFirstField();
    void tellReadNotes();
    void putButtonsAfterTheFields();
    QString settingsFolder() const;
    void updateViewsAfterRead();
    void clearModifiedFlags();
    void showAdvancedPages(bool shown);
    void tellPagesAboutAdvanced();
    void showPage(PageId page, bool shown);
    // The same without the window's fitting to its pages, for several pages that change at once.
    void setPageShown(PageId page, bool shown);
    static void sizeWindowByPage(QWidget* tab, bool shown);
    void terminateIfExitRequested();
    void connectActions();
    void addStandardShortcuts();
    bool isInThisWindow(const QWidget* widget) const;
    bool isModuleButton(const QWidget& widget) const;
    void centreOnScreen();
    void fitToContents();
    void keepInsideScreen();
    QRect availableScreenArea() const;
    QSize sizeHintWithWholeTabBar() const;
    ConnectResult tryPort(const QString& device, int portNumber);
    void showPortDiagnosis();
    void setupPortMenuAndStatusLine();
    void updateStatusLine();
    void noteSettingsFile(const QString& path);
    bool offerReadRetry();

    void showWriteResult(Outcome outcome);
    void verifyAfterWrite(const QByteArray& wrote);
    void addConfigurationActions();
    void addRevertAction();
    void menuRestoreBackupClick();

    void addReviewActions();
    void menuReviewChangesClick();
    bool reviewChoosesWrite();
    void writeAndVerify();
    void addCompareAction();
    void menuCompareWithFileClick();
    class QAction* compareAction_ = nullptr;

    const QScopedPointer<Ui::TMainForm> ui;
    class QAction* reviewBeforeWriteAction_ = nullptr;
    class QAction* verifyAfterWriteAction_ = nullptr;
    std::array<SetHandler*, PageCount> handlers_{};
    std::array<PageView*, PageCount> views_{};
    // The pages report through the window's error and progress dialogs.
    DialogReports reports_;
    std::unique_ptr<TSerChooseForm> serChooseForm_;
    std::unique_ptr<TErrorForm> errorForm_;
    std::unique_ptr<TProgForm> progForm_;
    std::unique_ptr<TaboutForm> aboutForm_;
    std::unique_ptr<TConnectErrorForm> connectErrorForm_;
    std::unique_ptr<TComOpenError> comOpenError_;
    std::unique_ptr<class TProductionForm> productionForm_;
    std::array<QWidget*, PageCount> tabs_{};
    bool shownOnce_ = false;
    bool connectAtStart_ = true;
    bool disconnected_ = false;     // the port in use was given up and no other connected (Change port)
    bool connectCancelled_ = false; // the Connecting dialog's Cancel stopped the last try of a port
    bool moduleRead_ = false;       // the module's identity on the status line is from a read of this port
    bool firstReadTried_ = false;   // a read failing after the first one offers Retry
    QString lastSettingsFile_;
    class QLabel* portStatus_ = nullptr;
    class QLabel* moduleStatus_ = nullptr;
    class QLabel* fileStatus_ = nullptr;
    class QLabel* changesStatus_ = nullptr;
    class TTrafficLogForm* trafficLogForm_ = nullptr; // a child of the window
    class ChangeMarks* changeMarks_ = nullptr;        // a child of the window
    // The reason of a marked field the status bar shows now, and its page (TMainFormFaults.cpp).
    QString faultShown_;
    std::optional<PageId> faultShownBy_;
};

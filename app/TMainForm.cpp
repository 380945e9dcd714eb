#include "TMainForm.h"

#include "Accessibility.h"
#include "AudioView.h"
#include "ChangeMarks.h"
#include "ConEpSetHandler.h"
#include "ConSetHandler.h"
#include "Configuration.h"
#include "ConnectDialogs.h"
#include "ConnectingView.h"
#include "ConnectionView.h"
#include "CoreTexts.h"
#include "EndpSetHandler.h"
#include "EndpointView.h"
#include "GenSetHandler.h"
#include "GeneralView.h"
#include "HCMSetHandler.h"
#include "HcmView.h"
#include "Help.h"
#include "Links.h"
#include "NotificationSetHandler.h"
#include "NotificationView.h"
#include "OtherSetHandler.h"
#include "OtherView.h"
#include "PowerModeView.h"
#include "PowerSaveView.h"
#include "PowerSetHandler.h"
#include "Prompts.h"
#include "PsSetHandler.h"
#include "ScanOutputView.h"
#include "ScoSetHandler.h"
#include "SerSetHandler.h"
#include "SerialView.h"
#include "SettingsFile.h"
#include "SopSetHandler.h"
#include "SyncView.h"
#include "SynchronousConnectionSetHandler.h"
#include "TErrorForm.h"
#include "TLoadReportForm.h"
#include "TProductionForm.h"
#include "TProgForm.h"
#include "TReviewForm.h"
#include "TTrafficLogForm.h"
#include "TaboutForm.h"
#include "WindowPlacement.h"
#include "ui_TMainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QWindow>

#include <future>
#include <system_error>

namespace {
const char* const kWarningCaption = QT_TRANSLATE_NOOP("TMainForm", "Warning");
const char* const kUnwrittenChangesQuestion = QT_TRANSLATE_NOOP(
    "TMainForm",
    "Configuration has changed\n\nChanges that has not been written to device will be lost. Continue?");
const char* const kAdvancedQuestion = QT_TRANSLATE_NOOP(
    "TMainForm", "Changing the advanced settings can affect\nthe performance of the device. Please read\nthe "
                 "manual carefully before changing values in\nthis section.\n\nProceed?");

// The image format plugins load at the first image the window reads (the menu bar's extension button,
// early in setupUi); a thread of their own loads them meanwhile. (Qt hands each plugin to the main thread.)
std::future<void> loadImagePlugins()
{
    try {
        return std::async(std::launch::async, [] { (void)QImageReader::supportedImageFormats(); });
    } catch (const std::system_error&) { // no thread to be had: they load when the first image is read
        return {};
    }
}

// A file name that does not end in ".bcf" gets it appended (names of four characters or fewer are kept).
QString withSettingsExtension(const QString& name)
{
    if (name.size() > 4 && !name.endsWith(QStringLiteral(".bcf"), Qt::CaseSensitive))
        return name + QStringLiteral(".bcf");
    return name;
}
} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::TMainForm)
    , reports_(nullptr, nullptr)
{
    const std::future<void> imagePlugins = loadImagePlugins();
    PortListing ports; // the system is asked while the window makes its pages
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    terminateProgram = [] { QCoreApplication::exit(0); };
    FormCreate();
    createDialogs(ports);
}

// The traffic log window lets go of the log before the log goes.
TMainForm::~TMainForm()
{
    destroyDialogs();
    qApp->removeEventFilter(this); // no key or button event reaches a window half taken down
    delete trafficLogForm_;
}

// ---------------------------------------------------------------------------------------------------------
// Creation

// The dialogs come after the window's own creation, in the order the program has always made them. (The
// search dialogs and the pairing wizard belong to the pages' views, which make them children of the window.)
void TMainForm::createDialogs(PortListing& ports)
{
    serChooseForm_ = std::make_unique<TSerChooseForm>(ports);
    errorForm_ = std::make_unique<TErrorForm>(this);
    reports_.SetErrorDialog(errorForm_.get());
    progForm_ = std::make_unique<TProgForm>(this);
    aboutForm_ = std::make_unique<TaboutForm>(this);
    connectErrorForm_ = std::make_unique<TConnectErrorForm>();
    comOpenError_ = std::make_unique<TComOpenError>();
}

// In the opposite order, before the window's own taking down; the pages report to no dialog afterwards.
void TMainForm::destroyDialogs()
{
    productionForm_.reset(); // a run still going ends its units in progress first
    comOpenError_.reset();
    connectErrorForm_.reset();
    aboutForm_.reset();
    reports_.SetProgress(nullptr);
    progForm_.reset();
    reports_.SetErrorDialog(nullptr);
    errorForm_.reset();
    serChooseForm_.reset();
}

void TMainForm::FormCreate()
{
    ExitRequested = 0;
    configuration_.SetObserver(this);
    configuration_.SetReports(&reports_);

    // Every shown page keeps its tab in view: the window grows to the tabs rather than scrolling them,
    // as long as the screen has room (fitToContents).
    ui->PageControl1->setUsesScrollButtons(false);
    for (const PageRow& row : kPageTable)
        tabs_[row.id] = ui->PageControl1->findChild<QWidget*>(QLatin1String(row.tab));
    createHandlers();
    // Every page is styled now, not at its first showing: the window's size does not change when the user
    // first visits a page.
    for (QWidget* tab : tabs_)
        tab->ensurePolished();
    putButtonsAfterTheFields();
    // The title carries the mark of settings that differ from the module's (ChangeMarks).
    setWindowTitle(windowTitle() + QStringLiteral("[*]"));
    changeMarks_ = new ChangeMarks(*this, *ui->PageControl1);

    configuration_.ClearModifiedFlags();
    configuration_.SetAdvancedShown(false);

    // The window takes its size once, for the pages it starts with.
    for (int page = 0; page < PageCount; ++page)
        setPageShown(static_cast<PageId>(page), false);
    setPageShown(GeneralPage, true);
    setPageShown(SerialPage, true);
    fitToContents();
    ui->PageControl1->setCurrentWidget(ui->generalTab);

    StartTimer.setInterval(100);
    connect(&StartTimer, &QTimer::timeout, this, &TMainForm::StartTimerTimer);
    connectActions();
    setupPortMenuAndStatusLine();
}

// The configuration made the pages' models; each page's view is made in the field order and put on its
// tab sheet right after.
void TMainForm::createHandlers()
{
    generalView = std::make_unique<GeneralView>(*genSetHandler, this);
    placePage(GeneralPage, genSetHandler, generalView.get());
    serialView = std::make_unique<SerialView>(*serSetHandler, this);
    placePage(SerialPage, serSetHandler, serialView.get());
    endpointView = std::make_unique<EndpointView>(*endpSetHandler, this);
    placePage(EndpointPage, endpSetHandler, endpointView.get());
    connectingView = std::make_unique<ConnectingView>(*conSetHandler, this);
    placePage(ConnectingPage, conSetHandler, connectingView.get());
    connectionView = std::make_unique<ConnectionView>(*conEpSetHandler, this);
    placePage(ConnectionPage, conEpSetHandler, connectionView.get());
    powerSaveView = std::make_unique<PowerSaveView>(*psSetHandler, this);
    placePage(PowerSavePage, psSetHandler, powerSaveView.get());
    powerModeView = std::make_unique<PowerModeView>(*powerSetHandler, this);
    placePage(PowerModePage, powerSetHandler, powerModeView.get());
    scanOutputView = std::make_unique<ScanOutputView>(*sopSetHandler, this);
    placePage(ScanOutputPage, sopSetHandler, scanOutputView.get());
    otherView = std::make_unique<OtherView>(*otherSetHandler, this);
    placePage(OtherPage, otherSetHandler, otherView.get());
    audioView = std::make_unique<AudioView>(*scoSetHandler, this);
    placePage(AudioPage, scoSetHandler, audioView.get());
    notificationView = std::make_unique<NotificationView>(*notificationSetHandler, this);
    placePage(NotificationPage, notificationSetHandler, notificationView.get());
    hcmView = std::make_unique<HcmView>(*hcmSetHandler, this);
    placePage(HcmPage, hcmSetHandler, hcmView.get());
    syncView = std::make_unique<SyncView>(*synchronousConnectionSetHandler, this);
    placePage(SyncPage, synchronousConnectionSetHandler, syncView.get());
}

void TMainForm::placePage(PageId page, SetHandler* model, PageView* view)
{
    handlers_[page] = model;
    views_[page] = view;
    configuration_.PlaceModel(page, model);
    view->SetWindow(this);
    QWidget& tab = *tabs_[page];
    tab.layout()->addWidget(view->Page());
    // A screen reader names the page by its caption and describes each control by the topic F1 opens there.
    Accessibility::NamePage(tab, PageCaption(page));
    Accessibility::DescribeByHelpTopics(tab, Help::ContextFor(&tab, Help::kMainWindowContext));
}

void TMainForm::connectActions()
{
    connect(ui->readConfig, &QPushButton::clicked, this, &TMainForm::readConfigClick);
    connect(ui->menuReadConfig, &QAction::triggered, this, &TMainForm::readConfigClick);
    connect(ui->writeConf, &QPushButton::clicked, this, &TMainForm::writeConfClick);
    connect(ui->menuWriteConfig, &QAction::triggered, this, &TMainForm::writeConfClick);
    connect(ui->menuSaveSettings, &QAction::triggered, this, &TMainForm::menuSaveSettingsClick);
    connect(ui->menuProduction, &QAction::triggered, this, &TMainForm::ShowProduction);
    connect(ui->menuLoadSettings, &QAction::triggered, this, &TMainForm::menuLoadSettingsClick);
    addConfigurationActions();
    addReviewActions();
    addRevertAction();
    addCompareAction();
    connect(ui->menuExit, &QAction::triggered, this, &TMainForm::close);
    connect(ui->menuShowAdvanced, &QAction::triggered, this, &TMainForm::menuShowAdvancedClick);
    ui->menuShowAdvanced->setEnabled(false);
    connect(ui->menuDatasheet, &QAction::triggered, this, &TMainForm::menuDatasheetClick);
    connect(ui->menuWebsite, &QAction::triggered, this, &TMainForm::menuWebsiteClick);
    connect(ui->menuAbout, &QAction::triggered, this, &TMainForm::menuAboutClick);

    // A help topic with a section per page opens at the section of the page in front.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (const QWidget* page = ui->PageControl1->currentWidget())
            Help::SetCurrentPage(page->objectName());
    });
    Help::SetCurrentPage(ui->PageControl1->currentWidget()->objectName());

    // F1 opens the topic of the focused control, else of the page in front, else the window's.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    contextHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(contextHelp);
    connect(contextHelp, &QAction::triggered, this, &TMainForm::ShowContextHelp);
    addStandardShortcuts();
}

// ---------------------------------------------------------------------------------------------------------
// Showing, connecting, closing

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centreOnScreen();
    FormShow();
}

void TMainForm::centreOnScreen()
{
    fitToContents();
    const QRect area = availableScreenArea();
    if (area.isEmpty())
        return;
    QRect frame(pos(), size().grownBy(WindowPlacement::FrameMargins(*this)));
    frame.moveCenter(area.center());
    move(frame.topLeft());
    keepInsideScreen();
}

QRect TMainForm::availableScreenArea() const
{
    return WindowPlacement::AvailableArea(*this);
}

// A window that grew past the screen's edge moves back inside it (as far as it fits).
void TMainForm::keepInsideScreen()
{
    WindowPlacement::KeepInside(*this);
}

void TMainForm::AttachProgressDialog()
{
    reports_.SetProgress(progForm_.get());
}

void TMainForm::FormShow()
{
    AttachProgressDialog();
    if (Connected())
        return; // connected before the window was shown (by a tool that drives it): nothing to ask
    if (!connectAtStart_) {
        disconnected_ = true;
        showConnectionState();
        return;
    }
    if (ConnectToDevice(false, Leaving::EndsProgram))
        StartTimer.start();
}

// Port chooser, open, Ping; with Retry and Exit in the two error dialogs. Ends connected, or (leaving)
// with ExitRequested set at start-up; a later connect (Change port) never ends the program: leaving
// there leaves the window disconnected.
bool TMainForm::ConnectToDevice(bool portChosen, Leaving leaving)
{
    const auto leave = [this, leaving] {
        if (leaving == Leaving::EndsProgram)
            ExitRequested = 1;
        return false;
    };
    for (;;) {
        const int choice = portChosen ? serChooseForm_->Tag : serChooseForm_->ShowModal();
        portChosen = false;
        if (choice == 0)
            return leave();
        const ConnectResult result = tryPort(serChooseForm_->SelectedDevice(), choice);
        switch (result) {
        case ConnectResult::Connected:
            return true;
        case ConnectResult::PortError:
            if (comOpenError_->ShowModal() < 0)
                return leave();
            break;
        case ConnectResult::NoAnswer:
            if (connectCancelled_)
                break; // the user stopped the wait: straight back to the chooser
            if (connectErrorForm_->ShowModal() == 0)
                return leave();
            break;
        }
    }
}

// Trying a port can take the whole answer time-out: a small modal window says which device is being tried,
// painted before the module is asked (the main window may not be on the screen yet), under a busy cursor,
// until the answer (or its absence) is known. Its Cancel stops the wait and closes the port.
ConnectResult TMainForm::tryPort(const QString& device, int portNumber)
{
    const QString shownDevice = device.isEmpty() ? serPort.NumberedDeviceName(portNumber) : device;
    const QString connecting = tr("Connecting to %1...").arg(shownDevice);
    statusBar()->showMessage(connecting);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    connectCancelled_ = false;
    if (progForm_) {
        progForm_->Prepare(tr("Connecting"), connecting, 0);
        progForm_->OfferCancel([this] {
            connectCancelled_ = true;
            configuration_.StopConnecting();
        });
        progForm_->ShowProgress();
    }
    const ConnectResult result = ConnectPort(device, portNumber, serChooseForm_->HardwareFlowControl());
    if (progForm_)
        progForm_->CloseProgress();
    QGuiApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
    return result;
}

ConnectResult TMainForm::ConnectPort(const QString& device, int portNumber, bool hardwareFlow)
{
    const ConnectResult result = configuration_.ConnectPort(device, portNumber, hardwareFlow);
    if (result == ConnectResult::PortError)
        showPortDiagnosis();
    if (result == ConnectResult::Connected) {
        disconnected_ = false; // the pages' buttons follow their views again (the read that follows)
        updateStatusLine();
    }
    return result;
}

// The port error dialog says why this port would not open and what to do about it.
void TMainForm::showPortDiagnosis()
{
    if (comOpenError_)
        comOpenError_->SetDiagnosis(serPort.OpenDiagnosis());
}

void TMainForm::StartTimerTimer()
{
    StartTimer.stop();
    readConfigClick();
}

bool TMainForm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // A page that shows or hides controls changes what the window needs: it follows at once.
    if (event->type() == QEvent::LayoutRequest)
        fitToContents();
    return handled;
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    terminateIfExitRequested();
    QMainWindow::paintEvent(event);
}

void TMainForm::terminateIfExitRequested()
{
    if (ExitRequested && terminateProgram)
        terminateProgram();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (ExitRequested) { // leaving from a connect dialog: no question, nothing sent
        event->accept();
        return;
    }
    // A production run goes on: stopped on the user's word, and the window closes once it has ended.
    if (productionForm_ && !productionForm_->MayClose([this] { close(); })) {
        event->ignore();
        return;
    }
    if (AnyPageModified() &&
        !Prompts::AskOkCancel(this, tr(kWarningCaption), tr(kUnwrittenChangesQuestion))) {
        event->ignore();
        return;
    }
    configuration_.EndSession(); // on the command thread: the window paints while a silent module waits
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------
// Pages and capabilities

int TMainForm::ProtocolVersion() const
{
    return configuration_.ProtocolVersion();
}

bool TMainForm::FirmwareKnown() const
{
    return configuration_.FirmwareKnown();
}

bool TMainForm::takesPart(PageId page, PageOperation operation) const
{
    return configuration_.TakesPart(page, operation);
}

bool TMainForm::AnyPageModified() const
{
    return configuration_.AnyPageModified();
}

void TMainForm::clearModifiedFlags()
{
    configuration_.ClearModifiedFlags();
}

bool TMainForm::IsPageShown(PageId page) const
{
    return ui->PageControl1->isTabVisible(ui->PageControl1->indexOf(tabs_[page]));
}

// A hidden tab is also disabled on the tab bar (its page keeps its own state), so that keyboard navigation
// between tabs (Ctrl+Tab, the arrow keys on the tab bar) passes over it.
void TMainForm::showPage(PageId page, bool shown)
{
    setPageShown(page, shown);
    fitToContents();
}

void TMainForm::setPageShown(PageId page, bool shown)
{
    const int index = ui->PageControl1->indexOf(tabs_[page]);
    ui->PageControl1->tabBar()->setTabEnabled(index, shown);
    ui->PageControl1->setTabVisible(index, shown);
    sizeWindowByPage(tabs_[page], shown);
}

// Only the pages shown decide the window's size: a hidden page is ignored by the page control's layout.
void TMainForm::sizeWindowByPage(QWidget* tab, bool shown)
{
    const QSizePolicy::Policy policy = shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    tab->setSizePolicy(policy, policy);
}

// The window has no sizing border: it takes the size its pages need, whenever pages come or go, but never
// more than the screen has room for; the tab bar then scrolls.
void TMainForm::fitToContents()
{
    centralWidget()->layout()->activate();
    QSize wanted = sizeHintWithWholeTabBar();
    if (const QRect area = availableScreenArea(); !area.isEmpty()) {
        // The frame counts too, also before the window system has put it round the window.
        const QSize room = WindowPlacement::Room(*this);
        const bool scroll = wanted.width() > room.width();
        if (ui->PageControl1->usesScrollButtons() != scroll) { // only on a change: it lays out again
            ui->PageControl1->setUsesScrollButtons(scroll);
            centralWidget()->layout()->invalidate();
            layout()->activate();
        }
        wanted = wanted.boundedTo(room).expandedTo(minimumSizeHint());
    }
    if (size() != wanted) {
        // A window on the screen grows (or shrinks) round its centre, as far as the screen lets it; one
        // the window system has not put on the screen yet is still centred on the screen.
        const QPoint centre = frameGeometry().center();
        setFixedSize(wanted);
        if (isVisible()) {
            const bool onScreen = windowHandle() && windowHandle()->isExposed();
            QRect frame(pos(), wanted.grownBy(WindowPlacement::FrameMargins(*this)));
            frame.moveCenter(onScreen ? centre : availableScreenArea().center());
            move(frame.topLeft());
        }
    }
    if (isVisible())
        keepInsideScreen();
}

// The window's size hint as if every shown tab were in view, whether the tab bar scrolls now or not (a
// scrolling tab bar asks for less width).
QSize TMainForm::sizeHintWithWholeTabBar() const
{
    const QTabWidget* tabs = ui->PageControl1;
    constexpr int kTabBarFrame = 4; // the tab widget's frame beside its tab bar
    const int wholeTabs =
        std::max(tabs->sizeHint().width(), tabs->tabBar()->sizeHint().width() + kTabBarFrame);
    const QSize hint = sizeHint();
    return {hint.width() - tabs->sizeHint().width() + wholeTabs, hint.height()};
}

void TMainForm::setButtonsEnabled(bool enabled)
{
    ui->readConfig->setEnabled(enabled);
    ui->writeConf->setEnabled(enabled && !disconnected_);
}

TMainForm::WholeOperation::WholeOperation(TMainForm& window)
    : window_(window)
    , busy_(window.configuration_)
{
    ++window_.wholeOperations_;
}

TMainForm::WholeOperation::~WholeOperation()
{
    if (--window_.wholeOperations_ == 0)
        window_.changeMarks_->RefreshSoon();
}

std::optional<PageId> TMainForm::pageOf(const SetHandler& handler) const
{
    for (int page = 0; page < PageCount; ++page)
        if (handlers_[page] == &handler)
            return static_cast<PageId>(page);
    return std::nullopt;
}

std::optional<PageId> TMainForm::pageOf(const PageView& view) const
{
    for (int page = 0; page < PageCount; ++page)
        if (views_[page] == &view)
            return static_cast<PageId>(page);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------
// What the pages ask of the window

void TMainForm::DeviceModeChosen(PageView& page)
{
    const std::optional<PageId> chosen = pageOf(page);
    if (chosen == EndpointPage)
        EndpointSelectClick();
    else if (chosen == ConnectingPage)
        ConnectingSelectClick();
}

void TMainForm::EndpointSelectClick()
{
    SetHandler* endpoint = handlers_[EndpointPage];
    SetHandler* connecting = handlers_[ConnectingPage];
    if (endpoint)
        endpoint->Modified = 1;
    if (connecting)
        connecting->Modified = 1;
    if (endpoint)
        endpoint->ActivateMode();
    if (connecting)
        connecting->DeactivateMode();
}

// The user's choice changes what both pages write, so both count as modified (the close and read
// questions then protect it).
void TMainForm::ConnectingSelectClick()
{
    SetHandler* connecting = handlers_[ConnectingPage];
    SetHandler* endpoint = handlers_[EndpointPage];
    if (connecting)
        connecting->Modified = 1;
    if (endpoint)
        endpoint->Modified = 1;
    if (connecting)
        connecting->ActivateMode();
    if (endpoint)
        endpoint->DeactivateMode();
}

// The generation-3 pages share the module's paired device: what one page's dialog changed reaches the
// other page's view. A page that shares nothing shows its own view again.
void TMainForm::RunPageDialog(PageView& page, const std::function<void()>& dialog)
{
    setEnabled(false);
    // The program's dialogs are child windows of this one, which disabling it would disable too.
    for (QDialog* child : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(true);
    dialog();
    const std::optional<PageId> from = pageOf(page);
    const std::optional<PageId> partner = from == EndpointPage     ? std::optional(ConnectingPage)
                                          : from == ConnectingPage ? std::optional(EndpointPage)
                                                                   : std::nullopt;
    if (partner && handlers_[*partner]) {
        if (const std::optional<BtAddress> paired = page.Model().SharedPairedDevice())
            handlers_[*partner]->TakePairedDevice(*paired);
        views_[*partner]->UpdateView();
    } else {
        page.UpdateView();
    }
    changeMarks_->Refresh();
    setEnabled(true);
    raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------------------
// The whole read

void TMainForm::updateViewsAfterRead()
{
    for (PageId page : OrderOf(PageOperation::View)) {
        if (!takesPart(page, PageOperation::View))
            continue;
        if (PageView* view = views_[page])
            view->UpdateView();
        // The pages of the module's generation that are not advanced are shown with their view.
        if (RowOf(page).generation != 0 && !IsAdvancedPage(page))
            showPage(page, true);
    }
}

Outcome TMainForm::FullRead()
{
    const WholeOperation running(*this);
    setButtonsEnabled(false);
    const Outcome outcome = configuration_.FullRead();
    if (outcome != Outcome::Done) {
        setButtonsEnabled(true);
        return outcome;
    }
    moduleRead_ = true;
    updateStatusLine();
    QCoreApplication::processEvents();
    setButtonsEnabled(true);
    focusFirstField();
    tellReadNotes();
    return Outcome::Done;
}

// ---------------------------------------------------------------------------------------------------------
// What the configuration's whole operations show in the window

bool TMainForm::ReadMayStart()
{
    return !AnyPageModified() ||
           Prompts::AskOkCancel(this, tr(kWarningCaption), tr(kUnwrittenChangesQuestion));
}

void TMainForm::ProgressStarted(const QString& caption, const QString& label, int steps)
{
    progForm_->Prepare(CoreTexts::Shown(caption), CoreTexts::Shown(label), steps);
    progForm_->ShowProgress();
}

void TMainForm::ProgressFinished()
{
    progForm_->Finish();
}

void TMainForm::ProgressClosed()
{
    progForm_->CloseProgress();
}

// While a page reads, checks or writes, help opened from the error dialog it may show is that page's (its
// section of a topic that several pages share), whichever page is in front.
void TMainForm::PageStarting(PageId page)
{
    helpPageBefore_ = Help::CurrentPage();
    Help::SetCurrentPage(tabs_[page]->objectName());
}

void TMainForm::PageEnded(PageId page)
{
    (void)page;
    Help::SetCurrentPage(helpPageBefore_);
}

void TMainForm::PageFailed(PageId page)
{
    ui->PageControl1->setCurrentWidget(tabs_[page]);
}

void TMainForm::GeneralRead()
{
    ui->menuShowAdvanced->setEnabled(FirmwareKnown());
    showPage(AudioPage, genSetHandler->AudioCapable && configuration_.AdvancedShown());
}

void TMainForm::ValuesRead()
{
    updateViewsAfterRead();
}

// The Scan and Output power page shows the transmit powers the module applied.
void TMainForm::ValuesWritten()
{
    if (PageView* scanOutput = views_[ScanOutputPage])
        scanOutput->UpdateView();
}

void TMainForm::ValuesLoaded()
{
    changeMarks_->Refresh();
}

void TMainForm::ModuleSettingsNoted()
{
    changeMarks_->TakeModuleValues();
}

bool TMainForm::GoOnWithoutBackup(const QString& error)
{
    return backupFailed ? backupFailed(error)
                        : Prompts::AskYesNo(this, tr("Backup"),
                                            error + tr("\n\nWrite to the module without a backup?"));
}

// What a page could not take whole from the module is told once the read is done.
void TMainForm::tellReadNotes()
{
    const QStringList notes = configuration_.ReadNotes();
    if (!notes.isEmpty())
        Prompts::Warn(this, tr("Read configuration"), notes.join(u'\n'));
}

// Tab runs through the fields of the page in front, then to the two buttons, then to the tab bar (the
// pages' widgets joined the focus chain after the buttons when they were put on their tab sheets).
void TMainForm::putButtonsAfterTheFields()
{
    QWidget* lastField = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus && w != ui->PageControl1->tabBar() &&
            ui->PageControl1->isAncestorOf(w))
            lastField = w; // (setTabOrder ignores a widget that takes no focus)
    if (!lastField)
        return;
    setTabOrder(lastField, ui->readConfig);
    setTabOrder(ui->readConfig, ui->writeConf);
}

// The first field of the page in front takes the focus, marked as keyboard focus is.
void TMainForm::focusFirstField()
{
    QWidget* page = ui->PageControl1->currentWidget();
    if (!page)
        return;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TMainForm::readConfigClick()
{
    if (disconnected_) { // no port in use: the port is chosen first (with the question about the changes)
        ChangePort();
        return;
    }
    // A failed read ends the program (with the closing question when something was modified); after the
    // first read the user may try again first.
    const bool retryOffered = firstReadTried_;
    firstReadTried_ = true;
    Outcome outcome = FullRead();
    while (outcome == Outcome::CommunicationError && retryOffered && offerReadRetry())
        outcome = FullRead();
    updateStatusLine();
    if (outcome == Outcome::CommunicationError)
        close();
}

// ---------------------------------------------------------------------------------------------------------
// The whole write

Outcome TMainForm::ValidateAll()
{
    setButtonsEnabled(false);
    const Outcome outcome = configuration_.ValidateAll();
    setButtonsEnabled(true);
    return outcome;
}

Outcome TMainForm::FullWrite()
{
    const WholeOperation running(*this);
    setButtonsEnabled(false);
    const Outcome outcome = configuration_.FullWrite();
    if (outcome == Outcome::Done)
        QCoreApplication::processEvents();
    setButtonsEnabled(true);
    showWriteResult(outcome);
    return outcome;
}

void TMainForm::writeConfClick()
{
    if (ValidateAll() != Outcome::Done)
        return;
    if (TReviewForm::ShownBeforeWrite() && !reviewChoosesWrite())
        return;
    writeAndVerify();
}

void TMainForm::writeAndVerify()
{
    if (disconnected_) { // the review's Write: no module to write to
        Prompts::Tell(this, tr("Write configuration"),
                      tr("No module is connected. Choose its port with File > Change port... "
                         "or Read configuration first."));
        return;
    }
    // What is sent, taken before the write: the module's answers may change what the pages show.
    const QByteArray intended = CanonicalSettings();
    if (FullWrite() == Outcome::Done)
        verifyAfterWrite(intended);
}

// ---------------------------------------------------------------------------------------------------------
// Settings files

bool TMainForm::savedForThisModule(PageId page) const
{
    return takesPart(page, PageOperation::File);
}

// The file dialogs start in the user's documents folder, or in the home folder where there is none.
QString TMainForm::settingsFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// The dialog does not ask about replacing a file: ".bcf" may still be appended, so the question is asked
// here, about the name that will really be written.
void TMainForm::menuSaveSettingsClick()
{
    const QString caption = tr("Save settings");
    const QString chosen = Prompts::ChooseSaveFile(this, caption, settingsFolder(), tr(kSettingsFilter));
    if (chosen.isEmpty())
        return;
    const QString path = withSettingsExtension(chosen);
    if (QFileInfo::exists(path) &&
        !Prompts::AskYesNo(
            this, caption,
            tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path))))
        return;
    QString error;
    if (!SaveSettingsTo(path, &error))
        Prompts::Warn(this, caption, error);
    else
        noteSettingsFile(path);
}

void TMainForm::menuLoadSettingsClick()
{
    const QString folder = settingsFolder();
    const QString chosen = Prompts::ChooseOpenFile(this, tr("Load settings"), folder, tr(kSettingsFilter));
    if (chosen.isEmpty())
        return;
    QString error;
    LoadReport report;
    if (!LoadSettingsFrom(chosen, &error, &report)) {
        Prompts::Tell(this, tr("Load settings"), error);
        return;
    }
    noteSettingsFile(chosen);
    TLoadReportForm::ShowIfWanted(chosen, report.notTaken, LoadWarnings(), this);
}

// ---------------------------------------------------------------------------------------------------------
// Help, documents, about box

int TMainForm::ContextHelpTopic(const QWidget* focused) const
{
    const QWidget* page = ui->PageControl1->currentWidget();
    const int pageTopic = Help::ContextFor(page, Help::kMainWindowContext);
    if (focused && page && page->isAncestorOf(focused))
        return Help::ContextFor(focused, pageTopic);
    return pageTopic;
}

void TMainForm::ShowContextHelp()
{
    Help::ShowTopic(ContextHelpTopic(focusWidget()), this);
}

void TMainForm::menuDatasheetClick()
{
    Links::Open(Links::ProtocolDocument(ProtocolVersion()), this);
}

void TMainForm::menuWebsiteClick()
{
    Links::Open(Links::WebSite(), this);
}

void TMainForm::menuAboutClick()
{
    aboutForm_->ShowModal();
}

// ---------------------------------------------------------------------------------------------------------
// The advanced pages

void TMainForm::ToggleAdvancedSettings()
{
    if (!configuration_.AdvancedShown() &&
        Prompts::AskYesNo(this, tr(kWarningCaption), tr(kAdvancedQuestion)))
        showAdvancedPages(true);
    else if (configuration_.AdvancedShown())
        showAdvancedPages(false);
    tellPagesAboutAdvanced(); // also after No: the check mark and the views follow in every case
}

void TMainForm::SetAdvancedShown(bool shown)
{
    showAdvancedPages(shown);
    tellPagesAboutAdvanced();
}

void TMainForm::showAdvancedPages(bool shown)
{
    configuration_.SetAdvancedShown(shown);
    if (!shown) {
        for (PageId page : OrderOf(PageOperation::HideAdvanced))
            showPage(page, false);
        return;
    }
    for (PageId page : OrderOf(PageOperation::ShowAdvanced)) {
        // The audio and synchronous connection pages only for a module that has the feature.
        const bool capable = (page != AudioPage || genSetHandler->AudioCapable) &&
                             (page != SyncPage || genSetHandler->SyncCapable);
        if (capable && takesPart(page, PageOperation::ShowAdvanced))
            showPage(page, true);
    }
}

// The check mark shows the state, whatever the click did to it; the pages that show advanced controls or
// save advanced sections learn the state and refresh their views.
void TMainForm::tellPagesAboutAdvanced()
{
    ui->menuShowAdvanced->setChecked(configuration_.AdvancedShown());
    configuration_.SetAdvancedShown(configuration_.AdvancedShown());
    for (PageId page : OrderOf(PageOperation::TellAdvanced))
        if (PageView* view = views_[page])
            view->UpdateView();
}

void TMainForm::menuShowAdvancedClick()
{
    ToggleAdvancedSettings();
}

// ---------------------------------------------------------------------------------------------------------
// Changing the port, the status line

void TMainForm::setupPortMenuAndStatusLine()
{
    auto* changePort = new QAction(tr("Change &port..."), this);
    changePort->setObjectName(QStringLiteral("menuChangePort"));
    ui->menuFile->insertAction(ui->menuExit, changePort);
    ui->menuFile->insertSeparator(ui->menuExit);
    connect(changePort, &QAction::triggered, this, &TMainForm::ChangePort);

    auto* trafficLog = new QAction(tr("&Traffic log..."), this);
    trafficLog->setObjectName(QStringLiteral("menuTrafficLog"));
    ui->menuConfiguration->addSeparator();
    ui->menuConfiguration->addAction(trafficLog);
    connect(trafficLog, &QAction::triggered, this, &TMainForm::ShowTrafficLog);

    portStatus_ = new QLabel(this);
    portStatus_->setObjectName(QStringLiteral("portStatus"));
    moduleStatus_ = new QLabel(this);
    moduleStatus_->setObjectName(QStringLiteral("moduleStatus"));
    fileStatus_ = new QLabel(this);
    fileStatus_->setObjectName(QStringLiteral("fileStatus"));
    for (QLabel* field : {portStatus_, moduleStatus_, fileStatus_})
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken); // a pane each, as status lines show them
    statusBar()->setSizeGripEnabled(false);                   // the window sizes itself: nothing to drag
    // The counts of changed settings take the room the status line has: they never widen the window.
    changesStatus_ = new QLabel(this);
    changesStatus_->setObjectName(QStringLiteral("changesStatus"));
    changesStatus_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(changesStatus_, 1);
    statusBar()->addPermanentWidget(portStatus_);
    statusBar()->addPermanentWidget(moduleStatus_);
    statusBar()->addPermanentWidget(fileStatus_);
    updateStatusLine();
}

void TMainForm::updateStatusLine()
{
    if (!portStatus_)
        return;
    portStatus_->setText(Connected() ? serPort.DeviceName() : tr("Not connected"));
    const bool known = Connected() && moduleRead_;
    moduleStatus_->setText(
        known ? QStringLiteral("%1 %2").arg(genSetHandler->ModelText, genSetHandler->SoftwareVersionText)
              : QString());
    moduleStatus_->setVisible(known);
    fileStatus_->setText(QFileInfo(lastSettingsFile_).fileName());
    fileStatus_->setToolTip(QDir::toNativeSeparators(lastSettingsFile_));
    fileStatus_->setVisible(!lastSettingsFile_.isEmpty());
}

void TMainForm::ShowChangeCounts(const QStringList& counted)
{
    if (!changesStatus_)
        return;
    const QString text = counted.isEmpty() ? QString() : tr("Changed: ") + counted.join(tr(", "));
    changesStatus_->setText(text);
    changesStatus_->setToolTip(text);
}

QString TMainForm::ChangeCountsText() const
{
    return changesStatus_ ? changesStatus_->text() : QString();
}

QString TMainForm::StatusLineText() const
{
    QStringList parts;
    for (const QLabel* label : {portStatus_, moduleStatus_, fileStatus_})
        if (label && !label->text().isEmpty())
            parts << label->text();
    return parts.join(QStringLiteral(" | "));
}

void TMainForm::noteSettingsFile(const QString& path)
{
    lastSettingsFile_ = QFileInfo(path).absoluteFilePath();
    updateStatusLine();
}

bool TMainForm::offerReadRetry()
{
    return Prompts::AskYesNo(this, tr("Read settings"),
                             tr("Reading the settings from the module failed.\n"
                                "Do you want to try again? No closes the window."));
}

void TMainForm::Disconnect()
{
    if (!Connected())
        return;
    configuration_.Disconnect();
    moduleRead_ = false;
    updateStatusLine();
}

void TMainForm::ChangePort()
{
    if (AnyPageModified() && !Prompts::AskOkCancel(this, tr(kWarningCaption), tr(kUnwrittenChangesQuestion)))
        return;
    serChooseForm_->SetPreferredDevice(serPort.DeviceName());
    if (serChooseForm_->ShowModal() == 0)
        return; // the port in use stays (or none, when none was in use)
    Disconnect();
    disconnected_ = true;
    showConnectionState();
    // Leaving the connect dialogs here keeps the window, its pages and their edits, disconnected.
    if (!ConnectToDevice(true, Leaving::StaysDisconnected)) {
        showConnectionState();
        return;
    }
    showConnectionState();
    // The question about the changes was answered: the read does not ask again.
    clearModifiedFlags();
    firstReadTried_ = true;
    readConfigClick();
}

// Without a module, nothing can be written or searched for: Write configuration and the pages' Find
// device and Pair device buttons are off until a port is connected again (the pages then decide again).
void TMainForm::showConnectionState()
{
    setButtonsEnabled(!WholeOperationRunning());
    ui->menuWriteConfig->setEnabled(!disconnected_);
    if (disconnected_)
        for (const char* name : kModuleButtons)
            if (auto* button = findChild<QAbstractButton*>(QLatin1String(name)))
                button->setEnabled(false);
    updateStatusLine();
}

TProductionForm& TMainForm::ProductionWindow()
{
    if (!productionForm_) {
        productionForm_ = std::make_unique<TProductionForm>(this);
        // The port this window holds is not offered: the two would fight over it.
        productionForm_->portInUse = [this] { return Connected() ? serPort.DeviceName() : QString(); };
    }
    return *productionForm_;
}

void TMainForm::ShowProduction()
{
    TProductionForm& form = ProductionWindow();
    // At its first showing it opens over the window, whole on the screen (the window itself may not be on
    // the screen yet, at start-up).
    if (!form.isVisible() && !form.testAttribute(Qt::WA_Moved))
        WindowPlacement::CentreOn(form, *this);
    form.show();
    form.raise();
    form.activateWindow();
}

void TMainForm::ShowTrafficLog()
{
    if (!trafficLogForm_)
        trafficLogForm_ = new TTrafficLogForm(traffic, this);
    trafficLogForm_->show();
    trafficLogForm_->raise();
    trafficLogForm_->activateWindow();
}

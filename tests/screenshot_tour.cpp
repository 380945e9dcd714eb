// Saves pictures of what a person sees: the main window on each page after a read of a simulated module,
// the advanced pages, the error and progress dialogs (the progress dialog also as the screen shows it during
// a read), the help viewer, the about box, the port chooser with each port's details, the port error dialog
// with its diagnosis, the status line, the traffic log, the load report and the backups dialog, and the
// whole screen with every advanced page of a generation-4 module shown (whether the window stays inside
// the screen), the note after reading a power table longer than the page, and the production window idle,
// running and finished with one unit failed.
// The pictures can be taken in a dark or a high-contrast palette (every colour of the windows then comes
// from it) and, with QT_SCALE_FACTOR=2 in the environment, at 200 %.
// Usage (under an X server, e.g. xvfb-run): kestrava-screenshots [--palette dark|high-contrast] FOLDER
// [PROFILE]

#include "Backups.h"
#include "ChangeMarks.h"
#include "ConSetHandler.h"
#include "Configuration.h"
#include "ConnectDialogs.h"
#include "EndpSetHandler.h"
#include "GenSetHandler.h"
#include "Help.h"
#include "HelpViewer.h"
#include "InquiryHandler_v4_0.h"
#include "MainWindow.h"
#include "OtherSetHandler.h"
#include "PortDiagnosis.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "SettingsDiff.h"
#include "SimOnPty.h"
#include "TBackupForm.h"
#include "TCompareForm.h"
#include "TErrorForm.h"
#include "TLoadReportForm.h"
#include "TMainForm.h"
#include "TProductionForm.h"
#include "TProgForm.h"
#include "TReviewForm.h"
#include "TTrafficLogForm.h"
#include "TaboutForm.h"
#include "Translations.h"
#include "UserInput.h"
#include "mSerial.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
QString folder;

// The window the pictures are taken of: each shot that needs one makes it (CreateForms) and deletes it
// (DestroyForms); the names below reach it and its dialogs meanwhile.
class TourWindow : public TestWindow
{
public:
    using TestWindow::aboutForm;
    using TestWindow::ComOpenError;
    using TestWindow::ConnectErrorForm;
    using TestWindow::CreateForms;
    using TestWindow::DestroyForms;
    using TestWindow::ErrorForm;
    using TestWindow::MainForm;
    using TestWindow::ProgForm;
    using TestWindow::SerChooseForm;
};
TourWindow tour;
TMainForm*& MainForm = tour.MainForm;
TSerChooseForm*& SerChooseForm = tour.SerChooseForm;
TErrorForm*& ErrorForm = tour.ErrorForm;
TProgForm*& ProgForm = tour.ProgForm;
TaboutForm*& aboutForm = tour.aboutForm;
TConnectErrorForm*& ConnectErrorForm = tour.ConnectErrorForm;
TComOpenError*& ComOpenError = tour.ComOpenError;

void CreateForms()
{
    tour.CreateForms();
}

void DestroyForms()
{
    tour.DestroyForms();
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

void save(QWidget* widget, const QString& name)
{
    settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

void savePixmap(const QPixmap& pixmap, const QString& name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    pixmap.save(path);
    std::printf("%s\n", qPrintable(path));
}

// A file saved by another model, with values for two pages, loaded: the review before a write, with its
// changes and the model's warning, and the load report with the warning above the line no page took.
void shootReviewDialogs(const QByteArray& own)
{
    QByteArray file = own;
    const auto replace = [&file](const QByteArray& key, const QByteArray& value) {
        const qsizetype start = file.indexOf("\n" + key + ": ") + 1;
        if (start > 0)
            file.replace(start, file.indexOf('\r', start) - start, key + ": " + value);
    };
    replace("Product ID", "QZ310");
    replace("Bluetooth Device Name", "Line 4 scanner");
    replace("Bluetooth Service Name", "Line 4");
    replace("Serial stopbits", "2");
    QTemporaryDir temporary;
    const QString path = temporary.filePath(QStringLiteral("line-4.bcf"));
    QFile saved(path);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(file + "Colour of the box: red\r\n") < 0)
        return;
    saved.close();
    LoadReport report;
    if (!MainForm->LoadSettingsFrom(path, nullptr, &report))
        return;
    TReviewForm review(*MainForm, MainForm);
    review.show();
    save(&review, QStringLiteral("review-changes"));
    review.hide();
    TLoadReportForm reportForm(QStringLiteral("/home/user/Documents/line-4.bcf"), report.notTaken,
                               MainForm->LoadWarnings(), MainForm);
    reportForm.show();
    save(&reportForm, QStringLiteral("load-report-warning"));
    reportForm.hide();
    MainForm->LoadSettings(SettingsFile(own)); // the module's values back
}

// "Compare with file..." with a file that differs from the module in a few keys of two pages, one row
// chosen.
void shootCompareDialog()
{
    auto value = [](const char* section, const char* key, const char* to) {
        return SettingDifference{QString::fromLatin1(section), QString::fromLatin1(key), std::nullopt,
                                 QString::fromLatin1(to)};
    };
    const SettingsFile file(
        WithValues(MainForm->ModuleSettings(),
                   {value("Name and information parameters", "Bluetooth Device Name", "Workshop 7"),
                    value("Name and information parameters", "Bluetooth Service Name", "Meter"),
                    value("Serial port settings", "Serial baudrate", "115200"),
                    value("Serial port settings", "Serial parity", "Even")}));
    QList<TCompareForm::Row> rows;
    for (const TMainForm::PageChange& change : MainForm->DifferencesWithFile(file))
        rows << TCompareForm::Row{MainForm->PageCaption(change.page), change.difference};
    TCompareForm form(QStringLiteral("/home/user/Documents/workshop.bcf"), rows, MainForm);
    if (auto* list = form.findChild<QTreeWidget*>(QStringLiteral("DifferenceList"));
        list && list->topLevelItem(2))
        list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    form.show();
    save(&form, QStringLiteral("compare-with-file"));
    form.hide();
}

// The question a write asks when the backup before it cannot be saved (here its folder's place holds a
// file), answered with its default, No: nothing is written.
void shootBackupQuestion()
{
    const QString backups = Backups::Folder();
    const QString aside = backups + QStringLiteral(".aside");
    if (!QDir().rename(backups, aside))
        return;
    QFile blocker(backups);
    if (blocker.open(QIODevice::WriteOnly)) {
        blocker.close();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&timer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer.stop();
            save(box, QStringLiteral("backup-failed-question"));
            box->defaultButton()->click();
        });
        timer.start(50);
        MainForm->FullWrite();
    }
    QFile::remove(backups);
    QDir().rename(aside, backups);
}

// The load report of a file with lines no page takes, and the backups of two writes (in the tour's own data
// folder, see main) listed by "Restore backup...", with the status bar after a write that failed part-way.
void shootConfigurationDialogs()
{
    const QByteArray own = MainForm->CanonicalSettings();
    const SettingsFile file(QByteArray(own)
                                .replace("Serial parity: None\r\n", "Serial parity: none\r\n")
                                .replace("Inquiry scan enabled: Yes\r\n", "Inquiry scan enabled: yes\r\n") +
                            "Colour of the box: red\r\nMax TX Power: loud\r\nsomething else\r\n"
                            "# Power mode settings\r\nPower state 1 - Power mode: Sniff\r\n");
    const LoadReport report = CheckSettingsFile(file, MainForm->genSetHandler->Capabilities());
    TLoadReportForm reportForm(QStringLiteral("/home/user/Documents/line-4.bcf"), report.notTaken, MainForm);
    reportForm.show();
    save(&reportForm, QStringLiteral("load-report"));
    reportForm.hide();

    Backups::Save(own, MainForm->genSetHandler->AddressText, nullptr);
    Backups::Save(own, QStringLiteral("00 07 80 4C 01 9F"), nullptr);
    TBackupForm backupForm(MainForm);
    backupForm.show();
    save(&backupForm, QStringLiteral("restore-backup"));
    backupForm.hide();
    shootBackupQuestion();
    shootCompareDialog();
    shootReviewDialogs(own);
}

// Changed fields marked, with the count on their tabs: the General page after an edit of the name, the
// Serial port page after two choices, and the context menu of the marked name; then everything reverted.
void shootChangeMarks(QTabWidget* pages)
{
    auto* name = MainForm->findChild<QLineEdit*>(QStringLiteral("genDeviceName"));
    name->setText(name->text() + QStringLiteral(" line 7"));
    for (const char* box : {"ParityBox", "stopBitsBox"}) {
        auto* choice = MainForm->findChild<QComboBox*>(QString::fromLatin1(box));
        ChooseEntry(*choice, (choice->currentIndex() + 1) % choice->count());
    }
    pages->setCurrentWidget(MainForm->Tab(GeneralPage));
    save(MainForm, QStringLiteral("changes-general"));
    pages->setCurrentWidget(MainForm->Tab(SerialPage));
    save(MainForm, QStringLiteral("changes-serial"));
    pages->setCurrentWidget(MainForm->Tab(GeneralPage));
    settle();
    QScopedPointer<QMenu> menu(MainForm->Marks().ContextMenuFor(name));
    menu->popup(name->mapToGlobal(QPoint(name->width() / 2, name->height() / 2)));
    save(menu.get(), QStringLiteral("changes-context-menu"));
    menu->hide();
    MainForm->Marks().RevertAll();

    // The File and Configuration menus, with what they offer for the configuration as a whole.
    for (const char* menuName : {"menuFile", "menuConfiguration"}) {
        auto* shown = MainForm->findChild<QMenu*>(QString::fromLatin1(menuName));
        shown->popup(MainForm->mapToGlobal(QPoint(0, 0)));
        save(shown, QString::fromLatin1(menuName));
        shown->hide();
    }
}

// Fields a write would refuse, marked as leaving a field marks them: the General page with an emptied name
// and a service name holding a character the module has no byte for; the tab carries the sign and the
// status bar the reason of the field left. Everything is reverted afterwards.
void shootFieldFaults(QTabWidget* pages)
{
    pages->setCurrentWidget(MainForm->Tab(GeneralPage));
    auto* name = MainForm->findChild<QLineEdit*>(QStringLiteral("genDeviceName"));
    auto* service = MainForm->findChild<QLineEdit*>(QStringLiteral("genServName"));
    name->clear();
    service->setText(QStringLiteral("Data Link \u20AC"));
    MainForm->View(GeneralPage)->MarkFaultyFields(name);
    save(MainForm, QStringLiteral("field-faults-general"));
    MainForm->Marks().RevertAll();
}

// The progress dialog as the screen shows it in the middle of a whole read: taken from the screen at one of
// the bar's steps, while the read waits for the module, so the picture shows what the user sees then.
void shootProgressDuringRead()
{
    QPixmap shot;
    const QMetaObject::Connection step =
        QObject::connect(ProgForm->bar(), &QProgressBar::valueChanged, ProgForm, [&shot](int value) {
            if (value != 4 || !shot.isNull())
                return;
            const QRect frame = ProgForm->frameGeometry();
            shot = ProgForm->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        });
    // The pictures before clicked through some pages; the read asks nothing about them.
    for (int page = 0; page < PageCount; ++page)
        if (SetHandler* handler = MainForm->Handler(static_cast<PageId>(page)))
            handler->Modified = 0;
    MainForm->FullRead();
    QObject::disconnect(step);
    if (!shot.isNull())
        savePixmap(shot, QStringLiteral("progress-during-read"));
}

// The whole screen once `window` is on it and the window manager has placed it (it may move the window
// after showing it).
void saveScreenWith(QWidget* window, const QString& name)
{
    const QDeadlineTimer exposed(std::chrono::seconds(2));
    while (window->windowHandle() && !window->windowHandle()->isExposed() && !exposed.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QEventLoop placed;
    QTimer::singleShot(std::chrono::milliseconds(300), &placed, &QEventLoop::quit);
    placed.exec();
    settle();
    const QSize size = QGuiApplication::primaryScreen()->size();
    savePixmap(QGuiApplication::primaryScreen()->grabWindow(0),
               QStringLiteral("screen-%1x%2-%3").arg(size.width()).arg(size.height()).arg(name));
}

// A generation-4 module with every advanced page shown, as the whole screen shows it: as read, with
// changes on three pages (the counts on the status line), with the review of them, the help viewer, the
// port chooser and the message shown while a port is tried, each where the window manager put it.
void shootGeneration4OnScreen()
{
    SimOnPty sim("qz345-4.01");
    CreateForms();
    MainForm->AttachProgressDialog();
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected)
        return;
    ProgForm->SetFinishPause(std::chrono::milliseconds(0));
    MainForm->FullRead();
    MainForm->show();
    MainForm->SetAdvancedShown(true);
    saveScreenWith(MainForm, QStringLiteral("gen4-advanced"));

    MainForm->findChild<QLineEdit*>(QStringLiteral("genDeviceName"))
        ->setText(QStringLiteral("Line 4 scanner"));
    MainForm->findChild<QLineEdit*>(QStringLiteral("genServName"))->setText(QStringLiteral("Line 4"));
    if (auto* parity = MainForm->findChild<QComboBox*>(QStringLiteral("ParityBox")))
        ChooseEntry(*parity, 2);
    MainForm->Marks().Refresh();
    auto* pages = MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentWidget(MainForm->Tab(SerialPage));
    saveScreenWith(MainForm, QStringLiteral("gen4-changes"));

    {
        TReviewForm review(*MainForm, MainForm);
        review.show();
        saveScreenWith(&review, QStringLiteral("review"));
    }
    Help::ShowTopic(31, MainForm);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer") && w->isVisible()) {
            saveScreenWith(w, QStringLiteral("help-viewer"));
            w->hide();
        }
    SerChooseForm->show();
    saveScreenWith(SerChooseForm, QStringLiteral("port-chooser"));
    SerChooseForm->hide();
    ProgForm->Prepare(QStringLiteral("Connecting"), QStringLiteral("Connecting to %1...").arg(sim.device()),
                      0);
    ProgForm->OfferCancel([] {}); // as the connect shows it: the wait can be cancelled
    ProgForm->ShowProgress();
    saveScreenWith(ProgForm, QStringLiteral("connecting"));
    ProgForm->CloseProgress();

    // Change port to a port that cannot be opened, then Exit: the window stays, disconnected, with the
    // edits (Write configuration off, "Not connected" on the status line).
    {
        ScriptedPrompts prompts;
        prompts.answer(true); // the unwritten changes may go
        prompts.onDialog(QStringLiteral("TSerChooseForm"), [](QDialog& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))
                ->setEditText(QStringLiteral("/dev/ttyUSB7"));
            ScriptedPrompts::click(dialog, QStringLiteral("Button1"));
        });
        prompts.onDialog(QStringLiteral("TComOpenError"), [](QDialog& dialog) {
            ScriptedPrompts::click(dialog, QStringLiteral("ExitButton"));
        });
        MainForm->ChangePort();
        saveScreenWith(MainForm, QStringLiteral("disconnected"));
    }

    if (MainForm->Connected())
        MainForm->communicator.EndSession();
    DestroyForms();
}

// The screen's own prompts, except that a warning is shown, saved under `name` and closed.
class WarningShooter final : public PromptHandler
{
public:
    explicit WarningShooter(QString name)
        : name_(std::move(name))
    {
        Prompts::Install(this);
    }
    ~WarningShooter() override { Prompts::Install(nullptr); }
    WarningShooter(const WarningShooter&) = delete;
    WarningShooter& operator=(const WarningShooter&) = delete;

    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override
    {
        return screen_.askYesNo(parent, caption, text);
    }
    bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) override
    {
        return screen_.askOkCancel(parent, caption, text);
    }
    void tell(QWidget* parent, const QString& caption, const QString& text) override
    {
        screen_.tell(parent, caption, text);
    }
    void warn(QWidget* parent, const QString& caption, const QString& text) override
    {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
        box.show();
        save(&box, name_);
    }
    void runModal(QDialog& dialog) override { screen_.runModal(dialog); }
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& startFolder,
                           const QString& filter) override
    {
        return screen_.chooseSaveFile(parent, caption, startFolder, filter);
    }
    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder,
                           const QString& filter) override
    {
        return screen_.chooseOpenFile(parent, caption, startFolder, filter);
    }

private:
    ScreenPrompts screen_;
    QString name_;
};

// A module whose power table holds more states than the page shows: the note after the read.
void shootLongPowerTable()
{
    SimOnPty sim("qz345-4.01");
    SimBytes table{6};
    for (std::uint8_t state = 1; state <= 6; ++state)
        table.insert(table.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(10 * state)});
    sim.with([&table](ModuleSimulator& m) { m.SetSetting(0xDE, table); });
    CreateForms();
    MainForm->AttachProgressDialog();
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected)
        return;
    ProgForm->SetFinishPause(std::chrono::milliseconds(0));
    MainForm->show();
    {
        const WarningShooter shooter(QStringLiteral("read-note-power-table"));
        MainForm->FullRead();
    }
    MainForm->communicator.EndSession();
    DestroyForms();
}

// The generation-3 connections: the Endpoint page with an address to accept and the Connecting page in
// its mode, the device search, and every page of the pairing wizard, played through against a module.
void shootGeneration3Connections()
{
    using namespace std::chrono_literals;
    SimOnPty sim("qz345-3.02");
    sim.with([](ModuleSimulator& m) { m.SetPairingDelay(300ms); });
    CreateForms();
    MainForm->AttachProgressDialog();
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected)
        return;
    ProgForm->SetFinishPause(0ms);
    MainForm->FullRead();
    MainForm->show();
    auto* pages = MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentWidget(MainForm->Tab(EndpointPage));
    ChooseEntry(*MainForm->findChild<QComboBox*>(QStringLiteral("secBox")), 0);
    save(MainForm, QStringLiteral("main-endpointTab-accept-address"));

    const auto searched = [](QDialog& dialog) {
        return ScriptedPrompts::runUntil(
            [&] {
                return dialog.findChild<QStatusBar*>(QStringLiteral("statusBar"))->currentMessage() ==
                       QStringLiteral("Search completed");
            },
            10s);
    };
    const auto selectFirst = [](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
        list->setCurrentItem(list->topLevelItem(0));
    };
    ScriptedPrompts prompts;
    prompts.onDialog(QStringLiteral("TinqForm"), [&](QDialog& dialog) {
        searched(dialog);
        selectFirst(dialog);
        save(&dialog, QStringLiteral("search-dialog"));
        ScriptedPrompts::click(dialog, QStringLiteral("buttonCancel"));
    });
    MainForm->findChild<QPushButton*>(QStringLiteral("endpFindButton"))->click();

    const auto typeAndPair = [](QDialog& page, const char* done) {
        page.findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("4321"));
        ScriptedPrompts::click(page, QStringLiteral("pairButton"));
        ScriptedPrompts::runUntil(
            [&] { return page.findChild<QLabel*>(QStringLiteral("pairStatus"))->text().startsWith(done); },
            10s);
    };
    prompts.onDialog(QStringLiteral("TformPair1"), [](QDialog& page) {
        page.findChild<QRadioButton*>(QStringLiteral("radioLocalPair"))->click();
        save(&page, QStringLiteral("pair-wizard-1"));
        ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
    });
    prompts.onDialog(QStringLiteral("TformPairLocal2"), [&](QDialog& page) {
        searched(page);
        selectFirst(page);
        save(&page, QStringLiteral("pair-wizard-local-2"));
        ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
    });
    prompts.onDialog(QStringLiteral("TformPairLocal3"), [&](QDialog& page) {
        typeAndPair(page, "Pairing complete");
        save(&page, QStringLiteral("pair-wizard-local-3"));
        ScriptedPrompts::click(page, QStringLiteral("backButton"));
    });
    prompts.onDialog(QStringLiteral("TformPairLocal2"),
                     [](QDialog& page) { ScriptedPrompts::click(page, QStringLiteral("buttonBack")); });
    prompts.onDialog(QStringLiteral("TformPair1"), [](QDialog& page) {
        page.findChild<QRadioButton*>(QStringLiteral("radioRemotePair"))->click();
        ScriptedPrompts::click(page, QStringLiteral("buttonNext"));
    });
    prompts.onDialog(QStringLiteral("TformPairRemote2"), [&](QDialog& page) {
        typeAndPair(page, "Device paired with");
        save(&page, QStringLiteral("pair-wizard-remote-2"));
        ScriptedPrompts::click(page, QStringLiteral("finnishButton"));
    });
    ChooseEntry(*MainForm->findChild<QComboBox*>(QStringLiteral("secBox")), 2);
    MainForm->findChild<QPushButton*>(QStringLiteral("endpPairButton"))->click();
    save(MainForm, QStringLiteral("main-endpointTab-paired"));

    pages->setCurrentWidget(MainForm->Tab(ConnectingPage));
    MainForm->findChild<QRadioButton*>(QStringLiteral("connectingRadio"))->click();
    save(MainForm, QStringLiteral("main-conTab-connecting"));
    MainForm->conSetHandler->Modified = MainForm->endpSetHandler->Modified = 0;
    MainForm->communicator.EndSession();
    DestroyForms();
}

void shootPages(QTabWidget* pages, const QString& prefix)
{
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        save(MainForm, prefix + pages->widget(i)->objectName());
    }
    pages->setCurrentIndex(0);
}

// Generation 4: the Connection page with its advanced group, the advanced Notification and HCM pages, and
// the device search after a search in standard and in RSSI mode.
void shootGen4Connections(QTabWidget* pages)
{
    if (MainForm->ProtocolVersion() != 4)
        return;
    MainForm->SetAdvancedShown(true);
    for (PageId page : {ConnectionPage, NotificationPage, HcmPage}) {
        pages->setCurrentWidget(MainForm->Tab(page));
        save(MainForm, QStringLiteral("main-advanced-") + MainForm->Tab(page)->objectName());
    }
    pages->setCurrentIndex(0);
    MainForm->SetAdvancedShown(false);

    InquiryHandler_v4_0 search;
    search.SetCommunicator(&MainForm->communicator);
    for (const std::uint8_t mode : {0, 1}) {
        InquiryParameters4 parameters;
        parameters.inquiryMode = mode;
        parameters.nameRequest = mode;
        search.RunBatch(parameters, std::chrono::seconds(5));
        search.Dialog().show();
        save(&search.Dialog(),
             mode ? QStringLiteral("search-gen4-rssi") : QStringLiteral("search-gen4-standard"));
        search.Dialog().hide();
    }
    // The RSSI list sorted by its RSSI column, strongest first (two clicks on the caption), a row chosen.
    if (auto* list = search.Dialog().findChild<QTreeWidget*>(QStringLiteral("DeviceList"))) {
        search.Dialog().show();
        for (int click = 0; click < 2; ++click)
            Q_EMIT list->header()->sectionClicked(5);
        if (list->topLevelItemCount() > 1) {
            list->setCurrentItem(list->topLevelItem(1));
            search.Dialog().SetOkEnabled(true); // as the running search enables it for a chosen row
        }
        save(&search.Dialog(), QStringLiteral("search-gen4-rssi-sorted"));
        search.Dialog().hide();
        search.Dialog().ResetSort();
    }
}

// The advanced pages besides the Serial page's controls: scan and output power, audio, synchronous
// connection (also with its settings left open, "don't care"), the power page of the module's generation, and
// the Other page with and without the quality of service controls (software 3.02 and later have them).
void shootAdvancedPages(QTabWidget* pages)
{
    for (PageId page : {ScanOutputPage, AudioPage, SyncPage, PowerSavePage, PowerModePage}) {
        if (!MainForm->IsPageShown(page))
            continue;
        pages->setCurrentWidget(MainForm->Tab(page));
        save(MainForm, QStringLiteral("main-advanced-") + MainForm->Tab(page)->objectName());
    }
    if (MainForm->IsPageShown(SyncPage)) {
        if (auto* dontCare = MainForm->findChild<QAbstractButton*>(QStringLiteral("CheckBoxDontCare"))) {
            pages->setCurrentWidget(MainForm->Tab(SyncPage));
            dontCare->click();
            save(MainForm, QStringLiteral("main-advanced-syncTab-dont-care"));
            MainForm->Marks().RevertPage(SyncPage); // "Don't care" replaced the values: they come back
        }
    }
    pages->setCurrentWidget(MainForm->Tab(OtherPage));
    OtherSetHandler& other = *MainForm->otherSetHandler;
    const std::uint8_t qos = other.Version302;
    for (std::uint8_t shown : {std::uint8_t{1}, std::uint8_t{0}}) {
        other.Version302 = shown;
        MainForm->View(OtherPage)->UpdateView();
        save(MainForm,
             QStringLiteral("main-advanced-adv3") + (shown ? QString() : QStringLiteral("-without-qos")));
    }
    other.Version302 = qos;
    MainForm->View(OtherPage)->UpdateView();
    pages->setCurrentIndex(0);
}
} // namespace

// The production window on four paced simulated modules, one of which fails on its new name: idle with
// the recipe, the template and the ports chosen; running (at the first write); finished with the one
// failure (its row chosen); and the finished window as the whole screen shows it. Before the run, a template
// that would give every unit one name: the refusal.
void shootProduction()
{
    using namespace std::chrono_literals;
    mSerial::SetPortListForTesting([] { return QList<SerialPortEntry>{}; }); // none of this machine's
    SimOnPty reference("qz345-4.01");
    std::vector<std::unique_ptr<SimOnPty>> units;
    for (std::uint32_t i = 1; i <= 4; ++i) {
        units.push_back(std::make_unique<SimOnPty>("qz345-4.01", true));
        units.back()->with([i](ModuleSimulator& m) {
            const SimAddress address = AddressPlus(m.Profile().localAddress, i);
            m.SetSetting(0x42, SimBytes(address.begin(), address.end()));
            if (i == 3)
                m.SetFault(0x1D, SimFault::status(SimStatus::Failed)); // refuses its new name
        });
    }
    QTemporaryDir station;
    const QString recipe = station.filePath(QStringLiteral("line-4.bcf"));
    CreateForms();
    MainForm->AttachProgressDialog();
    ProgForm->SetFinishPause(0ms);
    if (MainForm->ConnectPort(reference.device(), 1, false) != ConnectResult::Connected ||
        MainForm->FullRead() != Outcome::Done || !MainForm->SaveSettingsTo(recipe, nullptr))
        return;
    MainForm->show();

    TProductionForm& form = MainForm->ProductionWindow();
    form.SetRecipe(recipe);
    form.SetNameTemplate(QStringLiteral("Line 4 unit {n:03}"));
    form.SetLogFile(station.filePath(QStringLiteral("line-4.jsonl")));
    for (const auto& unit : units)
        form.AddPort(unit->device(), true);
    MainForm->ShowProduction();
    save(&form, QStringLiteral("production-idle"));
    // A template that cannot tell the units apart: refused before any port is opened.
    form.SetNameTemplate(QStringLiteral("Line 4 unit"));
    form.StartClick();
    save(&form, QStringLiteral("production-refused"));
    form.SetNameTemplate(QStringLiteral("Line 4 unit {n:03}"));

    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("UnitList"));
    const auto anyRowIs = [list](const QString& state) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == state)
                return true;
        return false;
    };
    form.StartClick();
    // The states as the window words them, in the tour's language.
    ScriptedPrompts::runUntil([&] { return anyRowIs(TProductionForm::tr("writing")); }, 60s);
    save(&form, QStringLiteral("production-running"));
    ScriptedPrompts::runUntil([&form] { return !form.Running(); }, 120s);
    for (int i = 0; i < list->topLevelItemCount(); ++i) // the failed unit chosen: its detail whole below
        if (list->topLevelItem(i)->text(1) == TProductionForm::tr("failed"))
            list->setCurrentItem(list->topLevelItem(i));
    save(&form, QStringLiteral("production-finished"));
    saveScreenWith(&form, QStringLiteral("production-finished"));

    form.hide();
    MainForm->communicator.EndSession();
    DestroyForms();
    mSerial::SetPortListForTesting({});
}

// The port chooser with each port's details (from a list of ports such a machine reports, the simulated
// module's among them) and its drop-down list open; the port error dialog with the line that says why the
// port would not open (held by this program's own open of the module, and a device this user may not
// open); the status line after a save; the traffic log after a read.
void shootPortsAndTraffic(const QString& moduleDevice)
{
    auto entry = [](const char* device, const char* description, const char* maker, std::uint16_t vid,
                    std::uint16_t pid, const char* serialNumber) {
        SerialPortEntry port;
        port.device = QString::fromLatin1(device);
        port.description = QString::fromLatin1(description);
        port.manufacturer = QString::fromLatin1(maker);
        port.serialNumber = QString::fromLatin1(serialNumber);
        port.hasUsbIds = vid != 0;
        port.vendorId = vid;
        port.productId = pid;
        return port;
    };
    const QList<SerialPortEntry> ports{
        entry("/dev/ttyACM0", "Kestrava USB dongle", "Kestrava", 0x1a2b, 0x00c3, "KV0042"),
        entry("/dev/ttyS0", "", "", 0, 0, ""),
        entry("/dev/ttyUSB0", "FT232R USB UART", "FTDI", 0x0403, 0x6001, "A10K3XYZ"),
        entry(qPrintable(moduleDevice), "", "", 0, 0, ""),
    };
    mSerial::SetPortListForTesting([ports] { return ports; });
    SerChooseForm->SetPreferredDevice(QStringLiteral("/dev/ttyUSB0"));
    SerChooseForm->show();
    save(SerChooseForm, QStringLiteral("chooser-details"));
    auto* box = SerChooseForm->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    box->showPopup();
    settle();
    save(box->view()->window(), QStringLiteral("chooser-details-list"));
    box->hidePopup();
    SerChooseForm->hide();
    mSerial::SetPortListForTesting({});

    mSerial second; // the module's port is open in the main window already
    second.device = moduleDevice;
    second.Open();
    ComOpenError->SetDiagnosis(second.OpenDiagnosis());
    ComOpenError->show();
    save(ComOpenError, QStringLiteral("port-error-busy"));
    ComOpenError->hide();
    PortFacts denied;
    denied.accessible = false;
    denied.group = QStringLiteral("dialout");
    denied.groupCanUse = true;
    denied.user = QStringLiteral("alice");
    ComOpenError->SetDiagnosis(PortDiagnostics::Line(QStringLiteral("/dev/ttyUSB0"),
                                                     PortFault::PermissionDenied, denied, QString()));
    ComOpenError->show();
    save(ComOpenError, QStringLiteral("port-error-permission"));
    ComOpenError->hide();

    ScriptedPrompts prompts;
    prompts.chooseFile(QDir(folder).filePath(QStringLiteral("line7.bcf")));
    MainForm->findChild<QAction*>(QStringLiteral("menuSaveSettings"))->trigger();
    save(MainForm, QStringLiteral("status-line-window"));
    save(MainForm->statusBar(), QStringLiteral("status-line"));
    QFile::remove(QDir(folder).filePath(QStringLiteral("line7.bcf")));

    MainForm->ShowTrafficLog();
    MainForm->FullRead();
    save(MainForm->TrafficLogForm(), QStringLiteral("traffic-log"));
    MainForm->TrafficLogForm()->hide();
}

namespace {
// A dark palette as desktops offer one: light text on dark grey, a blue highlight.
QPalette darkPalette()
{
    const QColor window(0x2d, 0x2d, 0x30), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6),
        grey(0x80, 0x80, 0x80), blue(0x3d, 0x8e, 0xe6);
    QPalette palette(text, window, window.lighter(160), window.darker(160), window.darker(120), text, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x40));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x28));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, grey);
    palette.setColor(QPalette::Highlight, blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb4, 0x8c, 0xff));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

// A high-contrast palette as the systems offer one: white on black, yellow links, a cyan highlight and
// green for what is disabled.
QPalette highContrastPalette()
{
    const QColor black(Qt::black), white(Qt::white), green(0x3f, 0xf2, 0x3f);
    QPalette palette(white, black, white, white, white, white, black);
    palette.setColor(QPalette::Button, black);
    palette.setColor(QPalette::ButtonText, white);
    palette.setColor(QPalette::AlternateBase, black);
    palette.setColor(QPalette::ToolTipBase, black);
    palette.setColor(QPalette::ToolTipText, white);
    palette.setColor(QPalette::PlaceholderText, green);
    palette.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    palette.setColor(QPalette::HighlightedText, black);
    palette.setColor(QPalette::Link, QColor(0xff, 0xff, 0x00));
    palette.setColor(QPalette::LinkVisited, QColor(0xff, 0xff, 0x00));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, green);
    // Disabled text is drawn flat, not etched with a white shadow.
    palette.setColor(QPalette::Disabled, QPalette::Light, black);
    return palette;
}
} // namespace

int main(int argc, char** argv)
{
    // The backups the tour makes go to a folder of its own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--palette")) {
        const QString palette = arguments.at(1);
        arguments = arguments.mid(2);
        if (palette == QLatin1String("dark")) {
            QApplication::setPalette(darkPalette());
        } else if (palette == QLatin1String("high-contrast")) {
            // As the systems draw high contrast: frames and indicators in the palette's own colours (a
            // style that darkens the window colour for its outlines would draw them black on black).
            QApplication::setStyle(QStringLiteral("Windows"));
            QApplication::setPalette(highContrastPalette());
        } else {
            std::fprintf(stderr, "kestrava-screenshots: the palette is dark or high-contrast, not '%s'\n",
                         qPrintable(palette));
            return 2;
        }
    }
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: kestrava-screenshots [--palette dark|high-contrast] FOLDER [PROFILE]\n");
        return 2;
    }
    folder = arguments.at(0);
    QDir().mkpath(folder);
    // The pictures are in the system's language, as the program is (LANG=de_DE.UTF-8 for German).
    Translations::Install(Translations::SystemLanguage());
    const QByteArray profile =
        arguments.size() > 1 ? arguments.at(1).toLocal8Bit() : QByteArray("qz345-3.02");
    SimOnPty sim(profile.constData(), true); // paced: a read takes the time a line takes

    CreateForms();
    MainForm->AttachProgressDialog();
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected)
        return 1;
    ProgForm->SetFinishPause(std::chrono::milliseconds(0));
    MainForm->FullRead();
    MainForm->show();
    auto* pages = MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    shootPages(pages, QStringLiteral("main-"));
    shootChangeMarks(pages);
    shootFieldFaults(pages);
    MainForm->SetAdvancedShown(true);
    save(MainForm, QStringLiteral("main-advanced"));
    pages->setCurrentWidget(MainForm->Tab(SerialPage));
    save(MainForm, QStringLiteral("main-advanced-serialTab"));
    shootAdvancedPages(pages);
    pages->setCurrentIndex(0);
    MainForm->SetAdvancedShown(false);
    shootGen4Connections(pages);

    ProgForm->Prepare(QStringLiteral("Reading settings"),
                      QStringLiteral("Please wait, reading settings from device"), 15);
    ProgForm->ShowProgress();
    for (int i = 0; i < 6; ++i)
        ProgForm->Step();
    save(ProgForm, QStringLiteral("progress"));
    ProgForm->CloseProgress();
    shootProgressDuringRead();

    ErrorForm->Category = QStringLiteral("communication");
    ErrorForm->ErrorTitle = QStringLiteral("Could not read parameter");
    ErrorForm->ErrorCode = 0x0114;
    ErrorForm->ClearDescription();
    ErrorForm->AddDescriptionLine(
        QStringLiteral("A communication error occured when reading information from the device."));
    ErrorForm->AddDescriptionLine(QStringLiteral("The reason was: Communication timeout"));
    ErrorForm->show();
    save(ErrorForm, QStringLiteral("error-dialog"));
    ErrorForm->hide();

    auto* viewer = new HelpViewer(MainForm); // the main window owns it, as the program's viewer
    viewer->ShowPage(Help::TopicUrl(31));
    save(viewer, QStringLiteral("help-viewer"));
    viewer->hide();

    for (QDialog* dialog : std::initializer_list<QDialog*>{SerChooseForm, ComOpenError, ConnectErrorForm}) {
        dialog->show();
        save(dialog, dialog->objectName());
        dialog->hide();
    }

    aboutForm->show();
    save(aboutForm, QStringLiteral("about-box"));
    aboutForm->hide();

    shootPortsAndTraffic(sim.device());
    shootConfigurationDialogs();

    MainForm->communicator.EndSession();
    DestroyForms();

    shootGeneration4OnScreen();
    shootProduction();
    shootGeneration3Connections();
    shootLongPowerTable();
    return 0;
}

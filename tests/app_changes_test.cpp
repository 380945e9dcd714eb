// What the pages hold otherwise than the module, marked on the controls, counted on the tabs and flagged in
// the title, and reverted field by field, page by page or altogether, through the real main window against
// a simulated module.
#include "Backups.h"
#include "ChangeMarks.h"
#include "GenSetHandler.h"
#include "MainWindowFixture.h"
#include "PowerSetHandler.h"
#include "SettingsFile.h"
#include "SettingsTable.h"
#include "TLoadReportForm.h"
#include "TReviewForm.h"
#include "UserInput.h"

#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace {

class ChangeMarksTest : public MainWindowFixture
{
protected:
    ChangeMarks& marks() { return MainForm->Marks(); }
    QTabWidget* tabs() { return control<QTabWidget>("PageControl1"); }
    std::string caption(PageId page) { return marks().CountedCaption(page).toStdString(); }
    // The changes reach the marks once the events in hand are handled, as in the running program.
    static void settle() { QCoreApplication::processEvents(); }

    QStringList menuTexts(QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    QAction* action(QMenu* menu, const QString& text)
    {
        for (QAction* entry : menu->actions())
            if (entry->text() == text)
                return entry;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

TEST_F(ChangeMarksTest, AnEditMarksItsFieldItsTabAndTheTitleAndEditingBackClearsThem)
{
    readFirst("qz345-4.01");
    auto* name = control<QLineEdit>("genDeviceName");
    const QString read = name->text();
    settle();
    EXPECT_FALSE(MainForm->isWindowModified());
    EXPECT_EQ(caption(GeneralPage), "General");

    name->setText(QStringLiteral("Line 7"));
    settle();
    EXPECT_TRUE(marks().IsMarked(name));
    EXPECT_EQ(marks().MarkedControls(GeneralPage), QList<QWidget*>{name});
    // The mark is the palette's highlight mixed in; the controls not marked keep the palette of the page.
    EXPECT_NE(name->palette().color(QPalette::Base), name->parentWidget()->palette().color(QPalette::Base));
    EXPECT_FALSE(control<QLineEdit>("genServName")->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(caption(GeneralPage), "General (1)");
    EXPECT_EQ(caption(SerialPage), "Serial port");
    EXPECT_TRUE(MainForm->isWindowModified());
    EXPECT_TRUE(name->toolTip().endsWith(QStringLiteral("Changed; the module holds: ") + read))
        << name->toolTip().toStdString();

    name->setText(read);
    settle();
    EXPECT_FALSE(marks().IsMarked(name));
    EXPECT_FALSE(name->testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(name->toolTip().contains(QStringLiteral("Changed")));
    EXPECT_EQ(caption(GeneralPage), "General");
    EXPECT_FALSE(MainForm->isWindowModified());
}

// A loaded file changes settings of advanced pages while they are hidden: their tabs count them (and show
// the count once shown), and a write's captions name the pages without it.
TEST_F(ChangeMarksTest, HiddenAdvancedSettingsAreCountedOnTheirTabs)
{
    readFirst("qz345-4.01");
    QByteArray file = MainForm->CanonicalSettings();
    file.replace("Inquiry scan interval: 2048", "Inquiry scan interval: 4096");
    file.replace("Link timeout value: 3200", "Link timeout value: 1600");
    MainForm->LoadSettings(SettingsFile(file));
    EXPECT_EQ(caption(ScanOutputPage), "Scan and Output power (1)");
    EXPECT_EQ(caption(OtherPage), "Other (1)");
    EXPECT_EQ(caption(GeneralPage), "General");
    EXPECT_TRUE(MainForm->isWindowModified());
    EXPECT_TRUE(marks().IsMarked(control<QLineEdit>("inqScanInt")));

    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    EXPECT_TRUE(MainForm->PagesWritten().contains(QStringLiteral("Scan and Output power")));
    EXPECT_EQ(caption(ScanOutputPage), "Scan and Output power");
    EXPECT_FALSE(MainForm->isWindowModified());
    EXPECT_FALSE(marks().IsMarked(control<QLineEdit>("inqScanInt")));
}

// Counts the times the window's modified mark is set.
class ModifiedMarkWatch final : public QObject
{
public:
    int marked = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ModifiedChange && static_cast<QWidget*>(watched)->isWindowModified())
            ++marked;
        return QObject::eventFilter(watched, event);
    }
};

// At the end of a whole read the views show the module's values before the window notes them as the
// module's (the progress dialog pauses there, running events): a module whose settings changed since the
// last read shows no mark on the way.
TEST_F(ChangeMarksTest, MarksWaitForTheEndOfAWholeRead)
{
    readFirst("qz345-4.01");
    MainForm->show(); // the progress dialog shows only over a shown window
    ProgForm->SetFinishPause(std::chrono::milliseconds(20));
    settle();
    sim->with([](ModuleSimulator& module) {
        SimBytes serial = module.Setting(0x14);
        serial.at(2) = 2; // parity even
        module.SetSetting(0x14, serial);
    });
    ModifiedMarkWatch watch;
    MainForm->installEventFilter(&watch);
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    settle();
    MainForm->removeEventFilter(&watch);
    EXPECT_EQ(watch.marked, 0);
    EXPECT_EQ(control<QComboBox>("ParityBox")->currentText(), QStringLiteral("Even"));
    EXPECT_FALSE(marks().IsMarked(control<QComboBox>("ParityBox")));
}

// A pairing changes the module itself: the paired device the pages show then is the module's, no change for
// a write to send, and its read-only field is no field to mark.
TEST_F(ChangeMarksTest, APairedDeviceIsTheModulesNotAChange)
{
    readFirst("qz345-3.02");
    for (PageId page : {EndpointPage, ConnectingPage}) {
        MainForm->Handler(page)->TakePairedDevice(BtAddress{0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31});
        MainForm->View(page)->UpdateView();
    }
    settle();
    ASSERT_EQ(control<QLineEdit>("endpPairDev")->text(), QStringLiteral("00 1B DC 0F 22 31"));
    EXPECT_TRUE(MainForm->Changes().isEmpty());
    EXPECT_FALSE(marks().IsMarked(control<QLineEdit>("endpPairDev")));
    EXPECT_FALSE(marks().IsMarked(control<QLineEdit>("conPairDev")));
    EXPECT_FALSE(MainForm->isWindowModified());
}

// Each kind of control, changed as the user changes it and reverted: its page holds the module's values
// again and nothing is marked or counted.
TEST_F(ChangeMarksTest, RevertingAFieldGivesItsPageTheModuleValueBack)
{
    struct Case
    {
        const char* profile;
        PageId page;
        const char* control;
        std::function<void(QWidget*)> change;
        std::function<void(ModuleSimulator&)> module = {}; // what the module holds beforehand
    };
    const Case cases[] = {
        {"qz345-4.01", GeneralPage, "genDeviceName",
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(QStringLiteral("Line 7")); }},
        {"qz345-4.01", SerialPage, "ParityBox",
         [](QWidget* w) {
             auto* box = static_cast<QComboBox*>(w);
             ChooseEntry(*box, (box->currentIndex() + 1) % box->count());
         }},
        {"qz345-4.01", NotificationPage, "CheckBoxBTConnectedNotificationEnabled",
         [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); }},
        {"qz345-4.01", HcmPage, "ComboBoxHCMmode",
         [](QWidget* w) {
             auto* box = static_cast<QComboBox*>(w);
             ChooseEntry(*box, (box->currentIndex() + 1) % box->count());
         }},
        {"qz345-4.01", SyncPage, "TrackBarInputGain",
         [](QWidget* w) { static_cast<QAbstractSlider*>(w)->setValue(3); }},
        {"qz345-4.01", OtherPage, "optLa", [](QWidget* w) { static_cast<QRadioButton*>(w)->click(); }},
        // A value the track bar shows rounded (12345 slots as 8 s) comes back exactly.
        {"qz345-4.01", OtherPage, "lstBar", [](QWidget* w) { static_cast<QAbstractSlider*>(w)->setValue(5); },
         [](ModuleSimulator& m) {
             m.SetSetting(0xC2, {0x30, 0x39});
         }},
        {"qz345-4.01", ConnectionPage, "ConEpSlave",
         [](QWidget* w) { static_cast<QRadioButton*>(w)->click(); }},
        // A switch whose "No" the module's configuration has no line for.
        {"p5-4.00", ConnectionPage, "ConEpAccAll", [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); }},
        // The generation-3 device mode: one radio button on each of two pages.
        {"qz345-3.02", ConnectingPage, "connectingRadio",
         [](QWidget* w) { static_cast<QRadioButton*>(w)->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        connectTo(c.profile);
        if (c.module)
            sim->with(c.module);
        ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
        MainForm->SetAdvancedShown(true);
        auto* widget = control<QWidget>(c.control);
        ASSERT_NE(widget, nullptr);
        c.change(widget);
        settle();
        ASSERT_FALSE(MainForm->Changes().isEmpty());
        ASSERT_TRUE(marks().IsMarked(widget));

        marks().RevertControl(widget);
        EXPECT_TRUE(MainForm->Changes().isEmpty());
        EXPECT_EQ(MainForm->CanonicalSettings(), MainForm->ModuleSettings());
        EXPECT_FALSE(marks().IsMarked(widget));
        EXPECT_EQ(caption(c.page), MainForm->PageCaption(c.page).toStdString());
        EXPECT_FALSE(MainForm->AnyPageModified());
        MainForm->communicator.EndSession();
        DestroyForms();
    }
    createForms(); // for the fixture's tear-down
}

TEST_F(ChangeMarksTest, RevertingAPageLeavesTheOthersAndRevertingAllLeavesNothing)
{
    readFirst("qz345-4.01");
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Line 7"));
    ChooseEntry(*control<QComboBox>("ParityBox"), 2);
    ChooseEntry(*control<QComboBox>("stopBitsBox"), 1);
    control<QLineEdit>("EditBTConnectedNotification")->setText(QStringLiteral("HELLO"));
    settle();
    EXPECT_EQ(caption(SerialPage), "Serial port (2)");

    marks().RevertPage(SerialPage);
    EXPECT_TRUE(MainForm->ChangesOfPage(SerialPage).isEmpty());
    EXPECT_TRUE(marks().MarkedControls(SerialPage).isEmpty());
    EXPECT_EQ(caption(GeneralPage), "General (1)");
    EXPECT_EQ(caption(NotificationPage), "Notification (1)");

    MainForm->findChild<QAction*>(QStringLiteral("menuRevertAll"))->trigger();
    EXPECT_EQ(MainForm->CanonicalSettings(), MainForm->ModuleSettings());
    for (int page = 0; page < PageCount; ++page)
        EXPECT_TRUE(marks().MarkedControls(static_cast<PageId>(page)).isEmpty()) << page;
    EXPECT_FALSE(MainForm->isWindowModified());
    EXPECT_FALSE(MainForm->AnyPageModified()) << "nothing is left for the closing question to protect";
    EXPECT_EQ(opcodesSent(), std::vector<std::uint8_t>{}) << "reverting sends nothing";
}

// A control whose page does not save it while another setting is off (the serial emulation's type while
// the emulation is off) is no difference, neither counted nor marked, and is set back by its page's revert
// too.
TEST_F(ChangeMarksTest, RevertingAPageSetsBackWhatItsFileLeavesOut)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    auto* emulation = control<QCheckBox>("emuSerEnabled");
    auto* type = control<QComboBox>("emuSerChoose");
    ASSERT_FALSE(emulation->isChecked());
    emulation->click();
    const QByteArray emulationWithReadType = MainForm->PageSettings(OtherPage);
    ChooseEntry(*type, (type->currentIndex() + 1) % type->count());
    emulation->click();
    settle();
    EXPECT_TRUE(MainForm->ChangesOfPage(OtherPage).isEmpty());
    EXPECT_FALSE(marks().IsMarked(type));

    marks().RevertPage(OtherPage);
    EXPECT_FALSE(marks().IsMarked(type));
    emulation->click();
    EXPECT_EQ(MainForm->PageSettings(OtherPage), emulationWithReadType);
}

TEST_F(ChangeMarksTest, TheContextMenusOfAFieldAndATabOfferTheReverts)
{
    readFirst("qz345-4.01");
    auto* name = control<QLineEdit>("genDeviceName");
    const QString read = name->text();
    QScopedPointer<QMenu> clean(marks().ContextMenuFor(name));
    EXPECT_FALSE(action(clean.get(), QStringLiteral("Revert this field"))->isEnabled());
    EXPECT_FALSE(action(clean.get(), QStringLiteral("Revert all changes"))->isEnabled());

    name->setText(QStringLiteral("Line 7"));
    ChooseEntry(*control<QComboBox>("ParityBox"), 2);
    settle();
    QScopedPointer<QMenu> menu(marks().ContextMenuFor(name));
    const QStringList texts = menuTexts(menu.get());
    EXPECT_EQ(texts.mid(0, 4),
              (QStringList{QStringLiteral("Revert this field"), QStringLiteral("Revert this page"),
                           QStringLiteral("Revert all changes"), QStringLiteral("-")}));
    EXPECT_TRUE(texts.filter(QStringLiteral("Copy")).size() == 1) << "the edit's own entries follow";
    action(menu.get(), QStringLiteral("Revert this field"))->trigger();
    EXPECT_EQ(name->text(), read);

    QScopedPointer<QMenu> tabMenu(marks().TabMenuFor(tabs()->indexOf(MainForm->Tab(SerialPage))));
    EXPECT_EQ(menuTexts(tabMenu.get()),
              (QStringList{QStringLiteral("Revert this page"), QStringLiteral("Revert all changes")}));
    action(tabMenu.get(), QStringLiteral("Revert this page"))->trigger();
    EXPECT_TRUE(MainForm->Changes().isEmpty());
}

// A page whose settings are a table marks and reverts the controls its rows name: each must be a control
// the change marks follow on that page, or its changes would be counted and never marked.
TEST_F(ChangeMarksTest, EveryRowOfATableNamesAMarkableControlOfItsPage)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    for (int page = 0; page < PageCount; ++page) {
        const auto* rows = dynamic_cast<const SettingsRows*>(MainForm->Handler(static_cast<PageId>(page)));
        const PageView* view = MainForm->View(static_cast<PageId>(page));
        if (!rows || !view)
            continue;
        const QList<QWidget*> controls = ValueControlsOf(view->Page());
        for (const SettingControl& row : rows->Controls()) {
            SCOPED_TRACE(row.key.toStdString());
            const auto* widget = view->Page()->findChild<QWidget*>(row.control);
            ASSERT_NE(widget, nullptr) << row.control.toStdString();
            EXPECT_TRUE(controls.contains(widget)) << row.control.toStdString();
        }
    }
}

// The whole story of a change, through the window's own buttons, menus and dialogs: an edit is marked and
// reviewed, a revert takes it out of the write, the write is verified (a clamped transmit power is named)
// and backed up, and the backup, compared with the module and restored, gives the earlier values back.
TEST_F(ChangeMarksTest, AChangeIsMarkedReviewedRevertedVerifiedBackedUpComparedAndRestored)
{
    useOwnProgramSettings();
    readFirst("qz345-3.02");
    const QString address = MainForm->genSetHandler->AddressText;
    auto* name = control<QLineEdit>("genDeviceName");
    auto* power = control<QLineEdit>("maxTxPower"); // on a hidden advanced page
    const QString readName = name->text();
    name->setText(QStringLiteral("Line 7"));
    power->setText(QStringLiteral("20"));
    settle();
    EXPECT_EQ(caption(GeneralPage), "General (1)");
    EXPECT_EQ(caption(ScanOutputPage), "Scan and Output power (1)");
    EXPECT_TRUE(MainForm->isWindowModified());

    // The review lists exactly the two edits; Cancel sends nothing.
    const auto review = [this](QStringList& rows, const char* button) {
        prompts.onDialog(QStringLiteral("TReviewForm"), [&rows, button](QDialog& dialog) {
            const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ChangeList"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                for (int k = 0; k < list->topLevelItem(i)->childCount(); ++k) {
                    const QTreeWidgetItem* item = list->topLevelItem(i)->child(k);
                    rows << list->topLevelItem(i)->text(0) + QStringLiteral(": ") + item->text(0) +
                                QStringLiteral(" ") + item->text(1) + QStringLiteral(" -> ") + item->text(2);
                }
            ScriptedPrompts::click(dialog, QString::fromLatin1(button));
        });
    };
    QStringList rows;
    review(rows, "CancelButton");
    control<QPushButton>("writeConf")->click();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("General: Bluetooth Device Name Kestrava QZ345 -> Line 7"),
                                 QStringLiteral("Scan and Output power: Max TX Power 17 -> 20")}));
    EXPECT_EQ(opcodesSent(), std::vector<std::uint8_t>{});

    // The name reverted from its context menu; the write then sends the power, which the radio clamps.
    QScopedPointer<QMenu> menu(marks().ContextMenuFor(name));
    action(menu.get(), QStringLiteral("Revert this field"))->trigger();
    EXPECT_EQ(name->text(), readName);
    rows.clear();
    review(rows, "WriteButton");
    prompts.acknowledge(); // the verify report
    control<QPushButton>("writeConf")->click();
    EXPECT_EQ(rows, QStringList{QStringLiteral("Scan and Output power: Max TX Power 17 -> 20")});
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_TRUE(prompts.asked.back().endsWith(QStringLiteral("Max TX Power: wrote 20, module reports 17")))
        << prompts.asked.back().toStdString();
    EXPECT_FALSE(MainForm->isWindowModified())
        << "after the verifying read the pages hold the module's values";
    const QString firstBackup = MainForm->LastBackup();
    ASSERT_FALSE(firstBackup.isEmpty());

    // A second write with a new name; the backup before it holds the name read at first.
    name->setText(QStringLiteral("Line 9"));
    TReviewForm::SetShownBeforeWrite(false);
    control<QPushButton>("writeConf")->click();
    const QString backup = MainForm->LastBackup();
    ASSERT_NE(backup, firstBackup);
    const QList<Backups::Entry> backups = Backups::List();
    EXPECT_TRUE(std::any_of(backups.cbegin(), backups.cend(), [&](const Backups::Entry& entry) {
        return entry.path == backup && entry.address == address;
    }));

    // Compared with that backup, the module differs in the name alone; taking it marks the field.
    QStringList compared;
    prompts.chooseFile(backup);
    prompts.onDialog(QStringLiteral("TCompareForm"), [&compared](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DifferenceList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            compared << list->topLevelItem(i)->text(1) + QStringLiteral(": ") +
                            list->topLevelItem(i)->text(2) + QStringLiteral(" -> ") +
                            list->topLevelItem(i)->text(3);
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ScriptedPrompts::click(dialog, QStringLiteral("TakeButton"));
    });
    Q_EMIT control<QMenu>("menuFile")->aboutToShow();
    MainForm->findChild<QAction*>(QStringLiteral("menuCompareWithFile"))->trigger();
    EXPECT_EQ(compared, QStringList{QStringLiteral("Bluetooth Device Name: Line 9 -> ") + readName});
    EXPECT_EQ(name->text(), readName);
    EXPECT_TRUE(marks().IsMarked(name));
    marks().RevertAll();
    EXPECT_EQ(name->text(), QStringLiteral("Line 9"));

    // "Restore backup..." loads it: the earlier name, to be written.
    TLoadReportForm::SetShownAfterLoad(false);
    const QList<Backups::Entry> listed = Backups::List(); // as the dialog lists them
    int row = 0;
    while (row < listed.size() && listed[row].path != backup)
        ++row;
    prompts.onDialog(QStringLiteral("TBackupForm"), [row](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("BackupList"));
        list->setCurrentItem(list->topLevelItem(row));
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    MainForm->findChild<QAction*>(QStringLiteral("menuRestoreBackup"))->trigger();
    EXPECT_EQ(name->text(), readName);
    EXPECT_EQ(caption(GeneralPage), "General (1)");
    marks().RevertAll(); // nothing left for the closing question
}

} // namespace

// A value of a feature that is off is no change: neither the review, the compare, the tabs' counts nor the
// marks show it, while a setting in effect is shown by each of them.
TEST_F(ChangeMarksTest, AValueOfAFeatureThatIsOffIsNoChangeAnywhere)
{
    const struct
    {
        const char* profile;
        const char* key;
        const char* value;
        bool change;
    } rows[] = {
        {"qz310-3.01", "Value user define baudrate", "300", false}, // the user-defined rate is off
        {"qz310-3.01", "Passkey", "1111", false},                   // the endpoint mode is not chosen
        {"qz310-3.01", "Bluetooth Device Name", "Line 9", true},
        {"p5-4.00", "Connection closed notification", "BYE", false}, // a mode that sends no text
        {"p5-4.00", "Remote RFCOMM server channel", "7", false},     // a slave has none
        {"p5-4.00", "Require passkey", "5555", false},               // security "Non secure" sends none
        {"p5-4.00", "Bluetooth Service Name", "Probe", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.profile) + " " + row.key);
        readFirst(row.profile);
        MainForm->SetAdvancedShown(true);
        QByteArray own = MainForm->CanonicalSettings();
        const QByteArray line = QByteArray(row.key) + ": ";
        const qsizetype at = own.indexOf("\r\n" + line);
        ASSERT_GE(at, 0);
        const qsizetype start = at + 2 + line.size();
        const SettingsFile file(own.replace(start, own.indexOf("\r\n", start) - start, row.value));

        EXPECT_EQ(MainForm->DifferencesWithFile(file).size(), row.change ? 1 : 0);
        MainForm->LoadSettings(file);
        settle();
        EXPECT_EQ(MainForm->Changes().size(), row.change ? 1 : 0);
        int counted = 0;
        for (int page = 0; page < PageCount; ++page)
            counted += static_cast<int>(MainForm->ChangesOfPage(static_cast<PageId>(page)).size());
        EXPECT_EQ(counted, row.change ? 1 : 0);
        QStringList marked;
        for (int page = 0; page < PageCount; ++page)
            for (const QWidget* widget : marks().MarkedControls(static_cast<PageId>(page)))
                marked << widget->objectName();
        EXPECT_EQ(marked.size(), row.change ? 1 : 0) << marked.join(u' ').toStdString();
        DestroyForms();
    }
}

// A module's power table of more states than the page shows is read with a note; the page shows five and
// a write refuses the table before any set command.
TEST_F(ChangeMarksTest, APowerTableOfMoreThanFiveStatesIsToldOfAndNotWrittenBack)
{
    connectTo("qz345-4.01");
    SimBytes table{6};
    for (std::uint8_t state = 1; state <= 6; ++state)
        table.insert(table.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(10 * state)});
    sim->with([&table](ModuleSimulator& m) { m.SetSetting(0xDE, table); });
    prompts.acknowledge();
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    EXPECT_EQ(prompts.asked,
              QStringList{QStringLiteral("warning Read configuration: The module's power table holds 6 power "
                                         "states; the Power mode page shows the first 5 and the table cannot "
                                         "be written back (at most 4 states)")});
    EXPECT_EQ(MainForm->powerSetHandler->StatesInUse(), 5);
    EXPECT_EQ(control<QLineEdit>("Edit5_5")->text(), QStringLiteral("50"));

    sim->clearRequests();
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(ErrorForm->ErrorTitle.toStdString(), "Too many power states");
    EXPECT_EQ(opcodesSent(), std::vector<std::uint8_t>{});
}

// The window as a person drives it: the keys that move between pages from any control, the usual
// shortcuts, where the focus is when a dialog opens and what Return presses there, windows that stay on
// the screen and keep their size, the feedback while a port is tried, and Change port that never ends the
// program. Keys go to the focused widget, geometry is read from the windows.

#include "ChangeMarks.h"
#include "ConnectDialogs.h"
#include "Help.h"
#include "MainWindowFixture.h"
#include "PairingWizard.h"
#include "SilentPty.h"
#include "TBackupForm.h"
#include "TCompareForm.h"
#include "TLoadReportForm.h"
#include "TinqFormv4_0.h"
#include "WindowPlacement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <array>
#include <functional>
#include <vector>

namespace {

// The device path is captured by value, so the action can run later, when the caller's string
// (often a temporary from device()) is gone.
ScriptedPrompts::DialogAction choose(const QString& device)
{
    return [device](QDialog& dialog) {
        // setEditText fills the edit field whatever the list holds, so a path the chooser does not
        // offer, such as a port that does not exist, can be given too.
        dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(device);
        ScriptedPrompts::click(dialog, QStringLiteral("Button1"));
    };
}

// Only the pointer is captured, not the text: pass a string literal, or a string that lives until
// the dialog has been answered.
ScriptedPrompts::DialogAction press(const char* button)
{
    return [button](QDialog& dialog) { ScriptedPrompts::click(dialog, QString::fromLatin1(button)); };
}

// Fixture for tests that send real key events or read geometry. Keys depend on which window is
// active and which widget has the focus, so a test that uses key() calls showActive() first.
class Window : public MainWindowFixture
{
protected:
    // Activation is a request that the window system grants later, so this waits for the window to
    // be exposed, asks, and then waits up to two seconds for the result. A failed ASSERT leaves
    // only this helper; the calling test goes on with the failure recorded.
    void showActive()
    {
        MainForm->show();
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
        MainForm->windowHandle()->requestActivate();
        ScriptedPrompts::runUntil([this] { return QApplication::activeWindow() == MainForm; },
                                  std::chrono::seconds(2));
        ASSERT_EQ(QApplication::activeWindow(), MainForm);
    }
    QTabWidget* pages() const { return control<QTabWidget>("PageControl1"); }
    QString pageInFront() const { return pages()->tabText(pages()->currentIndex()); }
    // Where the keyboard's keys go now: an open pop-up's focused widget, else the focused widget.
    static QWidget* focused()
    {
        // Qt gives the keyboard to an open pop-up while focusWidget() can still name the widget
        // below it. The pop-up itself is the target when none of its children has the focus.
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return QApplication::focusWidget();
    }
    // QTest sends the key to the widget it is given, not to the one with the focus, so the target
    // is looked up anew for each key. QTest also offers the key press to the shortcuts first,
    // which is how menu shortcuts and access keys fire here.
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    // Makes the one unwritten change most tests work with; they recognise kept edits by the text
    // "Edited". setText emits textChanged but, unlike typing, not textEdited.
    void editName() { control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Edited")); }
};

// ---------------------------------------------------------------------------------------------------------
// Keys

struct PageKeyCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    PageId page;                                 // the page in front when the key is pressed
    // A function and not a pointer, because the table is built before any main window exists; the
    // test calls it once the forms are there.
    std::function<QWidget*(TMainForm&)> control; // the control that has the focus
    // May be true only for a control that is a QComboBox: the test opens the list through that
    // cast without checking it.
    bool openList;                               // its drop-down list is open
    int key;
    Qt::KeyboardModifiers modifiers;
    // Text of the tab expected in front after the key.
    const char* reached;
};

// googletest finds this by its name and namespace and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PageKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Matches the signature of PageKeyCase::control, as do baudBox and spinBox below.
QWidget* nameEdit(TMainForm& w)
{
    return w.findChild<QLineEdit*>(QStringLiteral("genDeviceName"));
}

QWidget* baudBox(TMainForm& w)
{
    return w.findChild<QComboBox*>(QStringLiteral("BaudrateBox"));
}

// A spin box on the General page (the pages have none of their own).
QWidget* spinBox(TMainForm& w)
{
    // Created on the first call and found by its name on later ones; the page is its parent and
    // deletes it.
    auto* spin = w.Tab(GeneralPage)->findChild<QSpinBox*>(QStringLiteral("testSpin"));
    if (!spin) {
        spin = new QSpinBox(w.Tab(GeneralPage));
        spin->setObjectName(QStringLiteral("testSpin"));
        spin->setRange(0, 100);
        // The middle of the range, so a Page Up or a Page Down that reached the box would change
        // the value, and valueOf would show it.
        spin->setValue(50);
        // A child added to a parent that is already visible stays hidden until it is shown, and a
        // hidden widget cannot take the focus.
        spin->show();
    }
    return spin;
}

// Gives the control's state as text, to be compared before and after a key. A kind of widget not
// handled here gives an empty string both times, so its comparison would pass whatever happened;
// add a branch for each new kind used in the table.
QString valueOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return QString::number(combo->currentIndex());
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return QString::number(spin->value());
    return {};
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one Window already has.
class PageKeys : public Window, public ::testing::WithParamInterface<PageKeyCase>
{
};

// Shown: General, Serial port, Connection (Endpoint and Connecting are hidden between them).
TEST_P(PageKeys, MoveOverTheShownPagesAndNeverReachTheControl)
{
    const PageKeyCase& c = GetParam();
    readFirst("qz345-4.01");
    showActive();
    pages()->setCurrentWidget(MainForm->Tab(c.page));
    QWidget* target = c.control(*MainForm);
    target->setFocus(Qt::TabFocusReason);
    // A widget with a focus proxy passes the focus on, so the proxy is what focusWidget() reports.
    ASSERT_EQ(QApplication::focusWidget(), target->focusProxy() ? target->focusProxy() : target);
    // Null for the line edit and the spin box; the checks on the list are skipped for them.
    auto* combo = qobject_cast<QComboBox*>(target);
    if (c.openList) {
        combo->showPopup();
        // If the list had not opened, the key would go to the closed box and the row would repeat
        // another one without saying so.
        ASSERT_TRUE(combo->view()->isVisible());
    }
    const QString before = valueOf(target);

    // With the list open, key() finds the pop-up and sends the key there, not to the box under it.
    key(c.key, c.modifiers);

    EXPECT_EQ(pageInFront(), QString::fromLatin1(c.reached));
    EXPECT_EQ(valueOf(target), before) << "the control saw the key";
    // Catches a change on any page, also one that valueOf does not look at.
    EXPECT_FALSE(MainForm->AnyPageModified());
    if (combo) {
        EXPECT_FALSE(combo->view()->isVisible()) << "the list stays open over another page";
    }
}

// With General, Serial port and Connection shown, Ctrl+Shift+Tab on General steps back past the
// first page and wraps to Connection, while Ctrl+PgDn on Serial port passes the two hidden pages
// and also gives Connection. Shift+Tab reaches Qt programs as Key_Backtab with Shift still set, so
// that row uses this key. The lambda takes each test's name from its row.
INSTANTIATE_TEST_SUITE_P(
    FromAnyControl, PageKeys,
    ::testing::Values(PageKeyCase{"EditCtrlTab", GeneralPage, nameEdit, false, Qt::Key_Tab,
                                  Qt::ControlModifier, "Serial port"},
                      PageKeyCase{"EditCtrlShiftTabWraps", GeneralPage, nameEdit, false, Qt::Key_Backtab,
                                  Qt::ControlModifier | Qt::ShiftModifier, "Connection"},
                      PageKeyCase{"SpinCtrlPgDn", GeneralPage, spinBox, false, Qt::Key_PageDown,
                                  Qt::ControlModifier, "Serial port"},
                      PageKeyCase{"SpinCtrlPgUp", GeneralPage, spinBox, false, Qt::Key_PageUp,
                                  Qt::ControlModifier, "Connection"},
                      PageKeyCase{"ComboCtrlPgDnPassesHiddenPages", SerialPage, baudBox, false,
                                  Qt::Key_PageDown, Qt::ControlModifier, "Connection"},
                      PageKeyCase{"ComboCtrlPgUp", SerialPage, baudBox, false, Qt::Key_PageUp,
                                  Qt::ControlModifier, "General"},
                      PageKeyCase{"OpenListCtrlTab", SerialPage, baudBox, true, Qt::Key_Tab,
                                  Qt::ControlModifier, "Connection"},
                      PageKeyCase{"OpenListCtrlPgUp", SerialPage, baudBox, true, Qt::Key_PageUp,
                                  Qt::ControlModifier, "General"}),
    [](const ::testing::TestParamInfo<PageKeyCase>& row) { return std::string(row.param.name); });

TEST_F(Window, PageKeysPassOverADisabledTab)
{
    readFirst("qz345-4.01");
    showActive();
    // The tab stays visible but disabled, a different state from the hidden pages. From General
    // the next usable page is then Connection, and one step further wraps to General.
    pages()->tabBar()->setTabEnabled(pages()->indexOf(MainForm->Tab(SerialPage)), false);
    control<QLineEdit>("genDeviceName")->setFocus();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pageInFront(), QStringLiteral("Connection"));
    // The name field went out of view with its page, so key() has to find a new focused widget;
    // its ASSERT fails if the page change left the focus nowhere.
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pageInFront(), QStringLiteral("General"));
}

TEST_F(Window, StandardShortcutsRunTheMenuCommands)
{
    readFirst("qz345-3.02");
    showActive();
    control<QLineEdit>("genDeviceName")->setFocus();

    prompts.chooseFile(QString()); // Ctrl+O: the load dialog, cancelled
    key(Qt::Key_O, Qt::ControlModifier);
    prompts.chooseFile(QString()); // Ctrl+S: the save dialog, cancelled
    key(Qt::Key_S, Qt::ControlModifier);
    // Both scripted dialogs were taken, so each shortcut did open its file dialog.
    EXPECT_TRUE(prompts.allUsed());

    // F5, Ctrl+R and the button's access key read as the button does: the question first.
    editName();
    // Each key starts from the same edited page: the question is refused every time, so the edit
    // is still there for the next key.
    for (const auto& [k, modifiers] : {std::pair{Qt::Key_F5, Qt::KeyboardModifiers()},
                                       std::pair{Qt::Key_R, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                       std::pair{Qt::Key_R, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        prompts.answer(false);
        prompts.asked.clear();
        // Leaves only what this key sends in the simulator's list, so the check on opcodes below
        // does not see the first read.
        sim->clearRequests();
        key(k, modifiers);
        // (An access key presses its button the way a click looks: a moment later.)
        ScriptedPrompts::runUntil([this] { return prompts.allUsed(); }, std::chrono::seconds(2));
        EXPECT_EQ(prompts.asked.last(), kUnwrittenChanges)
            << QKeySequence(k | modifiers).toString().toStdString();
        EXPECT_EQ(opcodesSent(), std::vector<std::uint8_t>{0x01}) << "only the Ping of the read";
    }
    // Three refused reads have left the edit alone.
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Edited"));

    // Ctrl+Q is File > Exit: the question, then the end of the session.
    prompts.answer(false);
    // Refused the first time, so the window must stay; only the second Ctrl+Q, with the question
    // accepted, hides it and sends the 0x50 frame as the last request.
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(MainForm->isVisible());
    prompts.answer(true);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_EQ(sim->requests().back(), (Frame{0x50, 0x00}));
}

// ---------------------------------------------------------------------------------------------------------
// Focus and Return in the dialogs

// Cancel pressed in one showing of the chooser left the focus on Cancel for the next: typed text was lost.
TEST_F(Window, PortChooserOpensWithTheFocusInItsBoxAndReturnPressesOk)
{
    readFirst("qz345-3.02");
    showActive();
    // First showing: leaves the focus on the Cancel button, the state the second showing must not
    // inherit. The action is registered before the trigger because the dialog opens while
    // trigger() runs.
    prompts.onDialog(QStringLiteral("TSerChooseForm"), [](QDialog& dialog) {
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("Button2"));
        cancel->setFocus();
        cancel->click();
    });
    control<QAction>("menuChangePort")->trigger();

    editName();
    // A second simulated module on its own port, so the connection made at the end can only come
    // from the text typed in the chooser.
    SimOnPty other("qz345-4.01");
    prompts.answer(true); // the unwritten changes may go
    QString focusedInChooser;
    prompts.onDialog(QStringLiteral("TSerChooseForm"), [&](QDialog& dialog) {
        QWidget* focus = dialog.focusWidget();
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        focusedInChooser = focus ? focus->objectName() : QString();
        // An editable combo box may hold the focus itself or give it to its inner line edit; both
        // count. A null focus fails here, before any key is sent to it.
        ASSERT_TRUE(focus == box || box->isAncestorOf(focus));
        QTest::keyClicks(focus, other.device()); // the whole text was selected: typing replaces it
        QTest::keyClick(focus, Qt::Key_Return);
    });
    control<QAction>("menuChangePort")->trigger();
    EXPECT_TRUE(MainForm->Connected());
    // Equal only if the typed path replaced the old text completely and Return accepted the
    // dialog; a path appended to the old text would differ.
    EXPECT_EQ(MainForm->serPort.DeviceName(), other.device()) << focusedInChooser.toStdString();
}

TEST_F(Window, DialogsWithInputsFocusTheFirstMessageBoxesTheirDefaultButton)
{
    readFirst("qz345-4.01");
    showActive();
    struct Case
    {
        QDialog* dialog;
        const char* input;
    };
    TBackupForm backups(MainForm);
    TCompareForm compare(QStringLiteral("/tmp/f.bcf"),
                         {{QStringLiteral("General"),
                           {QStringLiteral("# Name"), QStringLiteral("Bluetooth name"), QStringLiteral("a"),
                            QStringLiteral("b")}}},
                         MainForm);
    TinqFormv4_0 search(MainForm);
    PairingWizard wizard(MainForm);
    // Each row pairs a dialog with the object name of the input that must have the focus whenever
    // the dialog is shown, not just the first time.
    for (const Case& c : {Case{&search, "ComboIAC"}, Case{&wizard.LocalPasskey(), "textPinCode"},
                          Case{&wizard.RemotePasskey(), "textPinCode"}, Case{&backups, "BackupList"},
                          Case{&compare, "DifferenceList"}}) {
        // Another control had the focus when the dialog was closed last.
        if (auto* button = c.dialog->findChild<QPushButton*>())
            button->setFocus();
        c.dialog->show();
        const QWidget* focus = c.dialog->focusWidget();
        // In a combo box the focus can sit on a child, such as its line edit, so the parent's name
        // is accepted as well.
        EXPECT_TRUE(focus && (focus->objectName() == QLatin1String(c.input) ||
                              focus->parentWidget()->objectName() == QLatin1String(c.input)))
            << c.dialog->objectName().toStdString() << ": "
            << (focus ? focus->objectName().toStdString() : "none");
        c.dialog->hide();
    }

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Continue?"),
                    QMessageBox::Ok | QMessageBox::Cancel, MainForm);
    // Cancel is not the button Qt would choose by itself from the roles, so the check below shows
    // that the default set here decides the focus.
    box.setDefaultButton(QMessageBox::Cancel);
    box.show();
    EXPECT_EQ(box.focusWidget(), box.button(QMessageBox::Cancel));
}

// Return presses the step's default button: Next, then Finish once the pairing has made it available.
TEST_F(Window, ReturnPressesEachWizardStepsDefaultButton)
{
    createForms();
    // Owns the four pages; the pointers taken below are valid only as long as this object lives.
    PairingWizard wizard(MainForm);
    TformPair1* formPair1 = &wizard.First();
    TformPairLocal2* formPairLocal2 = &wizard.SearchPage();
    TformPairLocal3* formPairLocal3 = &wizard.LocalPasskey();
    TformPairRemote2* formPairRemote2 = &wizard.RemotePasskey();
    struct Case
    {
        RequestDialog* page;
        const char* focusOn;
        // Brings the page into the state in which its default button can be pressed, without a
        // search or a pairing being run.
        std::function<void()> prepare;
        const char* pressed;
    };
    // Returns a function that runs later, in the loop, so page and button are captured by value.
    const auto enable = [](QDialog* page, const char* button) {
        return [page, button] { page->findChild<QPushButton*>(QLatin1String(button))->setEnabled(true); };
    };
    const auto pinAndFinish = [](QDialog* page) {
        return [page] {
            page->findChild<QLineEdit*>(QStringLiteral("textPinCode"))->setText(QStringLiteral("1234"));
            page->findChild<QPushButton*>(QStringLiteral("finnishButton"))->setEnabled(true);
        };
    };
    for (const Case& c :
         {Case{formPair1, "radioLocalPair", enable(formPair1, "buttonNext"), "buttonNext"},
          Case{formPairLocal2, "DeviceList", enable(formPairLocal2, "buttonNext"), "buttonNext"},
          Case{formPairLocal3, "textPinCode", pinAndFinish(formPairLocal3), "finnishButton"},
          Case{formPairRemote2, "textPinCode", pinAndFinish(formPairRemote2), "finnishButton"}}) {
        c.prepare();
        c.page->show();
        int request = 0;
        auto* expected = c.page->findChild<QPushButton*>(QLatin1String(c.pressed));
        // Counts a press of the expected button only; Return on any other button leaves request at
        // 0.
        const QMetaObject::Connection pressed =
            QObject::connect(expected, &QPushButton::clicked, c.page, [&request] { request = 1; });
        QWidget* focus = c.page->findChild<QWidget*>(QLatin1String(c.focusOn));
        focus->setFocus();
        // The focused widget does not use up Return, so it travels to the dialog, which clicks its
        // default button if that is enabled. This is why prepare() has to enable the button first.
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(request, 1) << c.page->objectName().toStdString() << " " << c.pressed;
        EXPECT_TRUE(expected->text().contains(u'&')) << "an access key";
        // The slot refers to request, which ends with this round, while the page lives on; the
        // connection must go first.
        QObject::disconnect(pressed);
        c.page->CloseByDriver();
    }
    // With Finish off, the passkey page's Return pairs.
    formPairLocal3->findChild<QPushButton*>(QStringLiteral("finnishButton"))->setEnabled(false);
    // Only the flag is read and no key is sent, so no pairing starts.
    EXPECT_TRUE(formPairLocal3->findChild<QPushButton*>(QStringLiteral("pairButton"))->isDefault());
}

// ---------------------------------------------------------------------------------------------------------
// The screen

TEST_F(Window, WizardStepsShareOneSizeAndOnePlaceOnTheMainWindow)
{
    connectTo("qz345-3.02");
    MainForm->show();
    // Moves the window off its first position, so that a page centred on the screen and one
    // centred on the window no longer have to agree.
    MainForm->move(MainForm->pos() + QPoint(40, 30));
    QList<QRect> frames;
    PairingWizard wizard(MainForm);
    for (RequestDialog* page : std::initializer_list<RequestDialog*>{
             &wizard.First(), &wizard.SearchPage(), &wizard.LocalPasskey(), &wizard.RemotePasskey()}) {
        page->show();
        // Read while the page is shown, with the window frame included, because the place on the
        // screen is what must not jump from step to step.
        frames << page->frameGeometry();
        page->CloseByDriver();
    }
    for (const QRect& frame : frames)
        EXPECT_EQ(frame, frames.first());
    EXPECT_EQ(frames.first().center(), MainForm->frameGeometry().center());
}

TEST_F(Window, MainWindowKeepsItsSizeBetweenPagesAndWhenCountsAppear)
{
    readFirst("qz345-4.01");
    showActive();
    // Switched on before the reference sizes are taken, so that whatever the advanced view adds is
    // already part of them.
    MainForm->SetAdvancedShown(true);
    // Layout changes are posted as events; without this the size read next could still be the old
    // one.
    QCoreApplication::processEvents();
    const QSize size = MainForm->size();
    const int tabBar = pages()->tabBar()->sizeHint().width();
    for (int i = 0; i < pages()->count(); ++i) {
        if (!pages()->isTabVisible(i))
            continue;
        pages()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_EQ(MainForm->size(), size) << pages()->tabText(i).toStdString();
    }
    editName();
    control<QComboBox>("BaudrateBox")->setCurrentIndex(0);
    // Brings the counts up to date now, so the checks below do not depend on when the window would
    // do it.
    MainForm->Marks().Refresh();
    QCoreApplication::processEvents();
    // The counts belong in the status line: text added to the tabs would widen the bar and could
    // push the window wider.
    EXPECT_EQ(pages()->tabBar()->sizeHint().width(), tabBar) << "the counts took room from the tab bar";
    EXPECT_EQ(MainForm->size(), size);
    // Only the beginning is compared: one field was edited on General, which gives the 1, and
    // other changed pages may follow.
    EXPECT_TRUE(MainForm->ChangeCountsText().startsWith(QStringLiteral("Changed: General (1)")))
        << MainForm->ChangeCountsText().toStdString();
    EXPECT_TRUE(control<QLabel>("changesStatus")->isVisible());
    EXPECT_EQ(pages()->tabBar()->tabTextColor(0), pages()->palette().color(QPalette::Link))
        << "the changed tab's mark";
    // tabTextColor returns an invalid colour for a tab that was never given one, so invalid means
    // unmarked.
    EXPECT_FALSE(pages()->tabBar()->tabTextColor(pages()->indexOf(MainForm->Tab(ConnectionPage))).isValid())
        << "an unchanged tab is marked";
    EXPECT_TRUE(MainForm->screen()->availableGeometry().contains(MainForm->frameGeometry()));
}

TEST_F(Window, WindowsOpenInsideTheScreen)
{
    connectTo("qz345-3.02");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Both are plain QDialogs, so the placement must work for a dialog that does nothing for it
    // itself. This one is larger than the screen in both directions and has to shrink.
    QDialog tooBig(MainForm);
    tooBig.resize(area.size() + QSize(300, 200));
    QDialog offTheEdge(MainForm);
    offTheEdge.resize(300, 200);
    // With a right edge at 799 the dialog would start at 699 and, being 300 wide, run to 998; it
    // also hangs over the bottom, so it must be moved both ways.
    offTheEdge.move(area.right() - 100, area.bottom() - 50);
    for (QDialog* dialog : {&tooBig, &offTheEdge}) {
        dialog->show();
        EXPECT_TRUE(area.contains(dialog->frameGeometry())) << dialog->frameGeometry().x();
        dialog->hide();
    }
    // The help viewer of a window at the screen's right edge.
    MainForm->show();
    // right() is the last column inside the area, hence the 1: with a right edge at 799 and a
    // frame 300 wide, x is 500 and the frame covers 500 to 799. The window must be shown before,
    // or its frame width is not known.
    MainForm->move(area.right() - MainForm->frameGeometry().width() + 1, area.top());
    Help::ShowTopic(31, MainForm);
    QWidget* viewer = nullptr;
    // The viewer is a window of its own, so it is looked up among the top-level widgets; a hidden
    // one does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer") && w->isVisible())
            viewer = w;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(area.contains(viewer->frameGeometry())) << viewer->frameGeometry().right();
    viewer->close();
}

TEST_F(Window, ListDialogsAreResizableKeepTheirSizeAndShowEveryColumn)
{
    createForms();
    {
        TBackupForm first(MainForm);
        first.show();
        EXPECT_TRUE(first.isSizeGripEnabled());
        first.resize(first.size() + QSize(60, 40));
        first.hide();
        // The first dialog still exists when the second is made, so the size has to be handed on
        // when a dialog is hidden, not when it is destroyed.
        const QSize given = first.size();
        TBackupForm second(MainForm);
        second.show();
        EXPECT_EQ(second.size(), given);
    }
    QList<TCompareForm::Row> rows;
    for (int i = 0; i < 55; ++i)
        rows.append({QStringLiteral("Synchronous connection"),
                     {QStringLiteral("# Synchronous connection settings"),
                      QStringLiteral("Synchronous connection setting number %1").arg(i),
                      QStringLiteral("the module's value, long %1").arg(i),
                      QStringLiteral("the file's value, long too %1").arg(i)}});
    TCompareForm compare(QStringLiteral("/tmp/long.bcf"), rows, MainForm);
    compare.show();
    auto* list = compare.findChild<QTreeWidget*>(QStringLiteral("DifferenceList"));
    const QHeaderView* header = list->header();
    const int lastColumn = header->count() - 1;
    // The end of the last column, its start plus its width, must lie within the viewport, which
    // leaves out the space of a vertical scroll bar. A column starting at 400 and 200 wide needs a
    // viewport of at least 600.
    EXPECT_LE(header->sectionViewportPosition(lastColumn) + header->sectionSize(lastColumn),
              list->viewport()->width())
        << "the last column is out of view";
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(compare.frameGeometry()));
}

// A dialog that keeps its size opens at least as large as what it shows this time needs: the load report
// kept from a file without warnings, then shown with a warning above its lines.
TEST_F(Window, DialogThatKeepsItsSizeOpensLargeEnoughForItsContents)
{
    createForms();
    const QStringList lines{
        QStringLiteral("Line 96: \"Colour of the box\" is not a key any page reads here.")};
    {
        // Shown and hidden only to leave its size behind: that of a report with one line and no
        // warning.
        TLoadReportForm first(QStringLiteral("/tmp/f.bcf"), lines, MainForm);
        first.show();
        first.hide();
    }
    TLoadReportForm warned(
        QStringLiteral("/tmp/f.bcf"), lines,
        {QStringLiteral("The settings file was saved by a QZ310 with software 4.01.12; this "
                        "module is a QZ345 with software 4.01.12.")},
        MainForm);
    warned.show();
    QCoreApplication::processEvents();
    const QWidget* text = warned.findChild<QWidget*>(QStringLiteral("ReportLines"));
    const QWidget* again = warned.findChild<QWidget*>(QStringLiteral("ShowAfterLoad"));
    ASSERT_TRUE(text && again);
    // In a dialog kept too small, the report text and the tick box below it would be drawn over
    // each other.
    EXPECT_FALSE(text->geometry().intersects(again->geometry()))
        << text->geometry().bottom() << " " << again->geometry().top();
    // The warning wraps, so the height needed depends on the width; it is asked for at the width
    // the dialog really has.
    EXPECT_GE(warned.height(), warned.layout()->totalHeightForWidth(warned.width()));
}

// ---------------------------------------------------------------------------------------------------------
// Connecting

TEST_F(Window, TryingAPortShowsConnectingToItsNameBeforeTheModuleIsAsked)
{
    createForms();
    SilentPty silent; // nothing answers there
    struct Seen
    {
        bool shown = false;
        bool exposed = false;
        QString caption;
    } seen;
    // Looks at the progress window from inside the connect, before a command goes out. Returning
    // false lets the command go ahead, so the silent port then leads to the error dialog.
    MainForm->communicator.SetStopBeforeCommand([this, &seen] {
        seen.shown = ProgForm->isVisible();
        // Visible only means that show() was called; exposed means the window system has it on the
        // screen, where a person can see it.
        seen.exposed = ProgForm->windowHandle() && ProgForm->windowHandle()->isExposed();
        seen.caption = ProgForm->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        return false;
    });
    // Starts as true, so the test also fails if the error dialog never comes and nobody reads the
    // real state.
    bool shownAfterwards = true;
    prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(silent.device()));
    prompts.onDialog(QStringLiteral("TConnectErrorForm"), [this, &shownAfterwards](QDialog& dialog) {
        shownAfterwards = ProgForm->isVisible();
        ScriptedPrompts::click(dialog, QStringLiteral("ExitButton"));
    });
    // Showing the window at start-up opens the chooser and tries the port, so the scripted dialogs
    // and the snapshot must be in place before this line.
    MainForm->show();
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.exposed);
    EXPECT_EQ(seen.caption, QStringLiteral("Connecting to %1...").arg(silent.device()));
    EXPECT_FALSE(shownAfterwards) << "the message outlived the wait";
    EXPECT_EQ(MainForm->ExitRequested, 1); // at start-up Exit still ends the program
    // The callback refers to seen, a local of this test, while the form lives until the fixture
    // takes it down.
    MainForm->communicator.SetStopBeforeCommand({});
}

// Change port, a port that cannot be opened, Retry, then Cancel (or Exit): the window stays, disconnected.
TEST_F(Window, ChangePortThatEndsWithoutAPortKeepsTheWindowAndItsEdits)
{
    const QString missing = QStringLiteral("/dev/kestrava-no-such-port");
    // Two ways out: from the chooser after a Retry, and straight from the error dialog.
    for (const char* leaving : {"Cancel", "Exit"}) {
        SCOPED_TRACE(leaving);
        readFirst("qz345-3.02");
        const std::array moduleButtons{"endpFindButton", "endpPairButton", "conFindDeviceButton",
                                       "conPairDevButton"};
        // Which of these buttons are on while connected is noted here and not assumed; the end of
        // the round compares against it.
        std::vector<bool> enabledConnected;
        for (const char* button : moduleButtons)
            enabledConnected.push_back(control<QPushButton>(button)->isEnabled());
        bool terminated = false;
        // Records a request to end the program instead of carrying it out, which would end the
        // test run. It refers to a local of this round, so DestroyForms() must come before the
        // round ends.
        MainForm->terminateProgram = [&terminated] { terminated = true; };
        MainForm->show();
        editName();

        prompts.answer(true); // the unwritten changes may go
        // The scripted answers stand in the order in which the dialogs appear: the question, the
        // chooser, then the error for the missing port.
        prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(missing));
        if (QLatin1String(leaving) == QLatin1String("Cancel")) {
            prompts.onDialog(QStringLiteral("TComOpenError"), press("RetryButton"));
            prompts.onDialog(QStringLiteral("TSerChooseForm"), press("Button2"));
        } else {
            prompts.onDialog(QStringLiteral("TComOpenError"), press("ExitButton"));
        }
        control<QAction>("menuChangePort")->trigger();
        QCoreApplication::processEvents(); // a paint, where a requested exit would end the program

        EXPECT_FALSE(terminated);
        EXPECT_TRUE(MainForm->isVisible());
        EXPECT_FALSE(MainForm->Connected());
        EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Edited"));
        EXPECT_TRUE(MainForm->AnyPageModified());
        EXPECT_TRUE(MainForm->StatusLineText().startsWith(QStringLiteral("Not connected")));
        // Writing needs a module and is off; reading stays on because it is the way back to a
        // port.
        EXPECT_FALSE(control<QPushButton>("writeConf")->isEnabled());
        EXPECT_FALSE(control<QAction>("menuWriteConfig")->isEnabled());
        EXPECT_TRUE(control<QPushButton>("readConfig")->isEnabled());
        // The pages' own view rules do not turn them on while no module is there.
        MainForm->View(EndpointPage)->UpdateView();
        MainForm->View(ConnectingPage)->UpdateView();
        for (const char* button : moduleButtons)
            EXPECT_FALSE(control<QPushButton>(button)->isEnabled()) << button;

        // The review's Write has no module to go to: it says so and sends nothing.
        prompts.onDialog(QStringLiteral("TReviewForm"), press("WriteButton"));
        // Closes the message that no module is connected, which the review's Write brings up.
        prompts.acknowledge();
        control<QAction>("menuReviewChanges")->trigger();
        EXPECT_TRUE(
            prompts.asked.last().startsWith(QStringLiteral("Write configuration: No module is connected")))
            << prompts.asked.last().toStdString();

        // Read configuration offers the port chooser (after the question about the edits).
        prompts.answer(true);
        // The same simulated module as before, so the buttons it allows must come out as at the
        // start of the round.
        prompts.onDialog(QStringLiteral("TSerChooseForm"), choose(sim->device()));
        control<QPushButton>("readConfig")->click();
        EXPECT_TRUE(MainForm->Connected());
        EXPECT_FALSE(MainForm->AnyPageModified());
        EXPECT_TRUE(control<QPushButton>("writeConf")->isEnabled());
        EXPECT_TRUE(control<QAction>("menuWriteConfig")->isEnabled());
        // The name now comes from the module: the accepted question gave up the edit.
        EXPECT_NE(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Edited"));
        std::vector<bool> enabledAgain;
        for (const char* button : moduleButtons)
            enabledAgain.push_back(control<QPushButton>(button)->isEnabled());
        EXPECT_EQ(enabledAgain, enabledConnected);

        MainForm->hide();
        // A scripted dialog left over would mean that one of the expected steps never happened,
        // and it could answer a dialog of the next round.
        EXPECT_TRUE(prompts.allUsed());
        prompts.asked.clear();
        DestroyForms();
    }
}

} // namespace

// The checks a write makes, run on leaving a field: through the real window, the fields a page's rules
// refuse are marked (every one of them, each with its reason as tooltip), the status bar names the reason,
// the page's tab carries a sign, and mending a field takes its mark away. A typed character the module has
// no byte for is refused by the write's check before anything is sent.

#include "FieldMarks.h"
#include "MainWindowFixture.h"
#include "TErrorForm.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kNameReason = QStringLiteral(
    "Invalid Bluetooth name: The field \"Bluetooth name\" must be a string with 1-31 characters");
const QString kServiceReason = QStringLiteral(
    "Invalid Bluetooth service name: The field \"Bluetooth service name\" must be a string with "
    "1-17 characters");

class LiveValidation : public MainWindowFixture
{
protected:
    // The window shown and active, with `page` in front, as a person sees it.
    void showWindowAt(const char* page)
    {
        MainForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
        // The offscreen platform activates no window by itself; focus events need an active one.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(MainForm);
        QT_WARNING_POP
        ASSERT_TRUE(MainForm->isActiveWindow());
        tabs()->setCurrentWidget(control<QWidget>(page));
    }
    QTabWidget* tabs() const { return control<QTabWidget>("PageControl1"); }
    bool tabMarked(const char* page) const
    {
        return !tabs()->tabIcon(tabs()->indexOf(control<QWidget>(page))).isNull();
    }
    // The user empties an edit by keyboard and leaves it with Tab.
    void emptyAndLeave(QLineEdit* edit)
    {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QString statusText() const { return MainForm->statusBar()->currentMessage(); }
    // What the field's tooltip says when the pointer rests on it.
    static QString toolTipOf(QWidget* field)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &help);
        return QToolTip::text();
    }
};

TEST_F(LiveValidation, LeavingAFieldMarksEveryFailingFieldOfItsPageUntilItIsMended)
{
    readFirst("qz345-3.02");
    showWindowAt("generalTab");
    auto* name = control<QLineEdit>("genDeviceName");
    auto* service = control<QLineEdit>("genServName");

    emptyAndLeave(name);
    EXPECT_EQ(FieldMarks::ReasonOf(*name), kNameReason);
    EXPECT_EQ(FieldMarks::ReasonOf(*service), QString());
    EXPECT_EQ(statusText(), kNameReason);
    EXPECT_TRUE(tabMarked("generalTab"));
    EXPECT_TRUE(toolTipOf(name).startsWith(kNameReason));

    emptyAndLeave(service);
    EXPECT_EQ(FieldMarks::ReasonOf(*name), kNameReason) << "every failing field, not only the first";
    EXPECT_EQ(FieldMarks::ReasonOf(*service), kServiceReason);
    EXPECT_EQ(statusText(), kServiceReason) << "the field just left is the one named";
    EXPECT_FALSE(tabMarked("serialTab"));

    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(name, QStringLiteral("Unit 7"));
    EXPECT_EQ(FieldMarks::ReasonOf(*name), QString()) << "mended: the mark goes at once";
    EXPECT_EQ(FieldMarks::ReasonOf(*service), kServiceReason);
    EXPECT_TRUE(tabMarked("generalTab"));

    QTest::keyClicks(service, QStringLiteral("SPP"));
    EXPECT_EQ(FieldMarks::ReasonOf(*service), QString());
    EXPECT_FALSE(tabMarked("generalTab"));
    EXPECT_EQ(statusText(), QString());

    // The write's check still shows the first fault in its dialog; the page's fields are marked as well.
    name->clear();
    service->clear();
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(errorLines,
              (QStringList{"The field \"Bluetooth name\" must be a string with 1-31 characters"}));
    EXPECT_EQ(FieldMarks::ReasonOf(*service), kServiceReason);
    EXPECT_TRUE(sim->requests().empty());
}

// The power table's check against the link supervision timeout of the Other page marks the state's Max
// interval edit.
TEST_F(LiveValidation, PowerTableCrossCheckMarksTheMaxIntervalEdit)
{
    readFirst("qz345-4.01"); // link timeout 3200 slots; state 2 sniffs at 400 to 800
    showWindowAt("powerTab");
    auto* maxInterval = control<QLineEdit>("Edit2_2");
    maxInterval->setFocus(Qt::MouseFocusReason);
    maxInterval->selectAll();
    QTest::keyClicks(maxInterval, QStringLiteral("3200"));
    QTest::keyClick(maxInterval, Qt::Key_Tab);
    EXPECT_EQ(FieldMarks::ReasonOf(*maxInterval),
              QStringLiteral("Invalid Minimum interval: The field \"Minimum interval\" must be less than the "
                             "\"Link Supervision Timeout\" value on the \"Other\" tab"));
    EXPECT_TRUE(tabMarked("powerTab"));
    EXPECT_FALSE(tabMarked("adv3"));
}

// "12€4" typed as a passkey, or such a character in a name or a notification text, would go out as "?":
// the write's check refuses it, naming the field in the title and quoting the character, and nothing is
// sent.
TEST_F(LiveValidation, TypedCharacterWithoutAByteIsRefusedBeforeAnythingIsSent)
{
    struct Row
    {
        const char* profile;
        const char* field;
        const char* title;
    };
    const Row rows[] = {
        {"qz345-3.02", "genDeviceName", "Invalid Bluetooth name"},
        {"qz345-3.02", "genServName", "Invalid Bluetooth service name"},
        {"qz345-3.02", "pinCodeText", "Invalid PIN code"},
        {"qz345-4.01", "ConEpPinCodeText", "Invalid PIN code"},
        {"qz345-4.01", "EditBTConnectedNotification", "Invalid notification text"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        readFirst(row.profile);
        auto* edit = control<QLineEdit>(row.field);
        ASSERT_TRUE(edit->isEnabled());
        edit->clear();
        for (const QChar typed : QStringLiteral("12€4")) // keyClicks takes ASCII only
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        QString title;
        prompts.onDialog(QStringLiteral("TErrorForm"), [this, &title](QDialog& dialog) {
            title = ErrorForm->ErrorTitle;
            errorLines = ErrorForm->DescriptionLines();
            ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
        });
        EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
        EXPECT_EQ(title, QString::fromLatin1(row.title));
        EXPECT_EQ(errorLines, QStringList{QStringLiteral("\"€\" cannot be sent to the module")});
        EXPECT_TRUE(sim->requests().empty());
        EXPECT_FALSE(FieldMarks::ReasonOf(*edit).isEmpty());
        DestroyForms();
    }
}

// A connection notification mode of the module's own outside the list blocks no write, with the advanced
// pages hidden as with them shown: the module keeps it, and 0x23 is not sent at all.
TEST_F(LiveValidation, ModuleNotificationModeOutsideTheListBlocksNoWrite)
{
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced);
        connectTo("qz345-4.01");
        sim->with([](ModuleSimulator& m) { m.SetSetting(0x22, {7, 'X'}); });
        ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
        MainForm->SetAdvancedShown(advanced);
        sim->clearRequests();
        EXPECT_EQ(MainForm->FullWrite(), Outcome::Done);
        const std::vector<std::uint8_t> sent = opcodesSent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x23), 0);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x25), 1);
        EXPECT_EQ(sim->with([](ModuleSimulator& m) { return m.Setting(0x22); }), (SimBytes{7, 'X'}));
        DestroyForms();
    }
}

} // namespace

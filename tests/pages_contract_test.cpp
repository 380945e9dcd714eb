// What every page gets from the contract: which control events reach ControlChanged and when, the
// showing guard, the view that follows every change, editable combo boxes, the help sections per page,
// and a page's requests to the window when it has none.

#include "Help.h"
#include "PageView.h"
#include "SetHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page built in code with one control of each kind the pages use.
class SamplePage final : public SetHandler, public PageView
{
public:
    // The control pointers are filled by their member initializers before this body runs, so the
    // controls exist here but have no parent yet. The SetHandler base is constructed before
    // PageView, which is handed a reference to it.
    SamplePage()
        : PageView(static_cast<SetHandler&>(*this))
        , page_(std::make_unique<QWidget>())
    {
        SetObserver(this);
        auto* layout = new QVBoxLayout(page_.get());
        for (QWidget* control :
             std::initializer_list<QWidget*>{edit, check, radio, slider, spin, combo, typed, list}) {
            // The layout sits on page_'s widget, so adding a control makes it a child of that
            // widget. From here on page_ owns the controls and the raw pointers stay valid as long
            // as it lives.
            layout->addWidget(control);
        }
        edit->setObjectName(QStringLiteral("edit"));
        // Adding to an empty combo box selects its first entry, so both combo boxes start at index
        // 0 and the tests that pick index 1 make a real change.
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        typed->setEditable(true);
        typed->addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
        for (int i = 0; i < 50; ++i)
            list->addItem(QString::number(i)); // a list with a scroll bar of its own
        // Comes last, when the controls are children of the page and hold their entries. The tests
        // count from an empty list of changes, so the set-up must leave nothing in it.
        RouteControlEvents(page_.get(), page_.get());
    }

    // The device and file operations do nothing and report success, so what a test observes comes
    // from control events and view updates alone.
    PageOutcome ReadFromDevice() override { return PageOutcome::Done; }
    PageOutcome WriteToDevice() override { return PageOutcome::Done; }
    PageOutcome ValidateInput() override { return PageOutcome::Done; }
    PageOutcome SaveToFile(SettingsWriter&) override { return PageOutcome::Done; }
    PageOutcome LoadFromFile(const SettingsFile&) override { return PageOutcome::Done; }
    void UpdateView() override
    {
        // The guard lives until UpdateView returns, so it must stand before showOnUpdate: whatever
        // the hook sets in the controls is then reported with ShowingValues() true.
        const ShowingView showing(*this);
        ++views;
        // Calling an empty std::function throws, and most tests leave the hook unset.
        if (showOnUpdate)
            showOnUpdate();
    }
    // ShowingValues() is sampled at the moment of the event, because the guard is gone by the time
    // a test looks at the record.
    void ControlChanged(QObject* sender) override { changes.push_back({sender, ShowingValues()}); }
    QWidget* Page() const override { return page_.get(); }
    void ActivateMode() override { ++activated; }

    using PageView::RunDialog;
    using PageView::SetViewFollowsChanges;
    using PageView::TellDeviceModeChosen;

    struct Change
    {
        // Not owned; compared by address with a control of the page.
        QObject* sender;
        bool showing;
    };
    std::vector<Change> changes;
    int views = 0;
    int activated = 0;
    std::function<void()> showOnUpdate;

    // Declared after changes and therefore destroyed before it; deleting this widget deletes the
    // controls with it.
    std::unique_ptr<QWidget> page_;
    QLineEdit* edit = new QLineEdit;
    QCheckBox* check = new QCheckBox;
    QRadioButton* radio = new QRadioButton;
    QSlider* slider = new QSlider(Qt::Horizontal);
    QSpinBox* spin = new QSpinBox;
    QComboBox* combo = new QComboBox;
    QComboBox* typed = new QComboBox;
    QListWidget* list = new QListWidget;
};

struct RoutingCase
{
    const char* what;
    // For a case that expects no report the returned control is not looked at.
    std::function<QObject*(SamplePage&)> act; // does it, returns the control that must be reported
    bool reported;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its text
// instead of dumping the bytes of the struct.
void PrintTo(const RoutingCase& c, std::ostream* out)
{
    *out << c.what;
}

class Routing : public ::testing::TestWithParam<RoutingCase>
{
};

TEST_P(Routing, ReachesControlChangedOnceFromTheControlOrNotAtAll)
{
    SamplePage page;
    QObject* control = GetParam().act(page);
    // No entry from anywhere is allowed here, so a report from an inner part of the control, such
    // as a scroll bar, fails the case too.
    if (!GetParam().reported) {
        EXPECT_TRUE(page.changes.empty());
        return;
    }
    // An assertion that ends the test, since the lines below index the first entry.
    ASSERT_EQ(page.changes.size(), 1u);
    EXPECT_EQ(page.changes[0].sender, control);
    // No UpdateView is running, so even a value set by code counts as a change that is not mere
    // showing.
    EXPECT_FALSE(page.changes[0].showing);
}

INSTANTIATE_TEST_SUITE_P(ControlKinds, Routing,
                         ::testing::Values(RoutingCase{"typing in an edit",
                                                       [](SamplePage& p) {
                                                           // One key makes one text change, hence exactly one
                                                           // report.
                                                           QTest::keyClick(p.edit, Qt::Key_A);
                                                           return p.edit;
                                                       },
                                                       true},
                                           RoutingCase{"an edit's text set by code",
                                                       [](SamplePage& p) {
                                                           p.edit->setText(QStringLiteral("x"));
                                                           return p.edit;
                                                       },
                                                       true},
                                           RoutingCase{"a check box set by code",
                                                       [](SamplePage& p) {
                                                           // A new check box is unchecked, so this is a real
                                                           // toggle; setting the state it already has would
                                                           // raise no event.
                                                           p.check->setChecked(true);
                                                           return p.check;
                                                       },
                                                       true},
                                           RoutingCase{"a radio button switched on",
                                                       [](SamplePage& p) {
                                                           p.radio->setChecked(true);
                                                           return p.radio;
                                                       },
                                                       true},
                                           RoutingCase{"a track bar moved by code",
                                                       [](SamplePage& p) {
                                                           // A slider starts at 0, so moving to 7 changes its
                                                           // value once.
                                                           p.slider->setValue(7);
                                                           return p.slider;
                                                       },
                                                       true},
                                           RoutingCase{"a track bar moved by a key",
                                                       [](SamplePage& p) {
                                                           QTest::keyClick(p.slider, Qt::Key_Right);
                                                           return p.slider;
                                                       },
                                                       true},
                                           RoutingCase{
                                               "a spin box stepped (its own edit is not reported besides)",
                                               [](SamplePage& p) {
                                                   // The value goes from 0 to 1 and the text of the
                                                   // inner line edit changes with it, yet one entry
                                                   // naming the spin box is expected, not two.
                                                   QTest::keyClick(p.spin, Qt::Key_Up);
                                                   return p.spin;
                                               },
                                               true},
                                           RoutingCase{"a combo box chosen by the user",
                                                       [](SamplePage& p) {
                                                           // Fixes the starting entry so that Down moves from 0
                                                           // to 1. Selection by code is not reported, so this
                                                           // line adds nothing to the count.
                                                           p.combo->setCurrentIndex(0);
                                                           QTest::keyClick(p.combo, Qt::Key_Down);
                                                           return p.combo;
                                                       },
                                                       true},
                                           RoutingCase{"a combo box selected by code",
                                                       [](SamplePage& p) {
                                                           // The index does change from 0 to 1; what keeps it
                                                           // unreported is that no user chose it.
                                                           p.combo->setCurrentIndex(1);
                                                           return p.combo;
                                                       },
                                                       false},
                                           RoutingCase{"text typed into an editable combo box",
                                                       [](SamplePage& p) {
                                                           // The key goes to the inner line edit, but the
                                                           // sender expected is the combo box that contains it.
                                                           QTest::keyClick(p.typed->lineEdit(), Qt::Key_Z);
                                                           return p.typed;
                                                       },
                                                       true},
                                           RoutingCase{"an editable combo box's text set by code",
                                                       [](SamplePage& p) {
                                                           // Unlike a plain edit, whose text set by code is
                                                           // reported, the combo box stays silent although its
                                                           // text changes from "alpha" to "beta".
                                                           p.typed->setEditText(QStringLiteral("beta"));
                                                           return p.typed;
                                                       },
                                                       false},
                                           RoutingCase{"a list scrolled",
                                                       [](SamplePage& p) {
                                                           // A scroll bar shares the base class QAbstractSlider
                                                           // with a track bar, so the list's own bar must not
                                                           // be taken for a control of the page.
                                                           p.list->scrollToBottom();
                                                           return p.list;
                                                       },
                                                       false}));

TEST(Showing, EventsRaisedWhileTheViewShowsValuesAreKnownForWhatTheyAre)
{
    SamplePage page;
    // The hook changes two controls from inside UpdateView, which gives entries 0 and 1; the key
    // typed afterwards gives entry 2.
    page.showOnUpdate = [&page] {
        page.edit->setText(QStringLiteral("shown"));
        page.slider->setValue(3);
    };
    page.UpdateView();
    QTest::keyClick(page.edit, Qt::Key_B);

    ASSERT_EQ(page.changes.size(), 3u);
    EXPECT_TRUE(page.changes[0].showing);
    EXPECT_TRUE(page.changes[1].showing);
    EXPECT_FALSE(page.changes[2].showing) << "the user's own typing";
    // The guard has to release the flag when UpdateView returns, or later typing would pass for
    // shown values.
    EXPECT_FALSE(page.ShowingValues());
}

TEST(Showing, TheViewFollowsEveryChangeOnlyWhenThePageAsks)
{
    SamplePage page;
    page.check->setChecked(true);
    EXPECT_EQ(page.views, 0);
    page.SetViewFollowsChanges(true);
    // Unchecks the box set above, since checking it again would raise no event. This and the key
    // below are two changes, hence two views.
    page.check->setChecked(false);
    QTest::keyClick(page.edit, Qt::Key_C);
    EXPECT_EQ(page.views, 2);
}

TEST(EditableComboBox, TypedTextChoosesAnEntryOnlyWhenItMatchesOneAndReturnInsertsNothing)
{
    SamplePage page;
    // QComboBox keeps its current index while text is typed. Starting from 1 makes a stale
    // selection visible: an answer of 1 for "gamma" would be the old entry, not a match.
    page.typed->setCurrentIndex(1);
    page.typed->lineEdit()->clear();
    QTest::keyClicks(page.typed->lineEdit(), QStringLiteral("gamma"));
    EXPECT_EQ(ChosenEntry(page.typed), -1);
    // Under QComboBox's default insert policy Return would append "gamma" as a third entry.
    QTest::keyClick(page.typed->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(page.typed->count(), 2);
    EXPECT_EQ(ChosenEntry(page.typed), -1);

    page.typed->lineEdit()->clear();
    QTest::keyClicks(page.typed->lineEdit(), QStringLiteral("alpha"));
    EXPECT_EQ(ChosenEntry(page.typed), 0);
    page.combo->setCurrentIndex(1);
    EXPECT_EQ(ChosenEntry(page.combo), 1) << "a plain combo box: its selection";
}

TEST(PageWithoutWindow, RunsItsDialogsAndTakesItsDeviceModeItself)
{
    SamplePage page;
    bool ran = false;
    // The result is checked without running an event loop in between, so both calls must have
    // taken effect by the time they return.
    page.RunDialog([&ran] { ran = true; });
    page.TellDeviceModeChosen();
    EXPECT_TRUE(ran);
    EXPECT_EQ(page.activated, 1);
}

TEST(HelpSections, ANumberOpensTheSectionOfThePageInFrontWhereItsTopicHasOne)
{
    // The current page is state shared beyond this test, so it is kept here and put back at the
    // end. The checks are EXPECTs, which let the test go on to that last line after a failure.
    const QString before = Help::CurrentPage();
    Help::SetCurrentPage(QStringLiteral("generalTab"));
    EXPECT_EQ(Help::TopicUrl(5).fragment(), QStringLiteral("generalTab"));
    EXPECT_EQ(Help::TopicUrl(31).fragment(), QString()) << "a topic without sections";
    Help::SetCurrentPage(QStringLiteral("serialTab"));
    EXPECT_EQ(Help::TopicUrl(5).fragment(), QString()) << "no section for that page";
    // An address ending in a bare "#" also has an empty fragment; comparing with the address
    // stripped of its fragment tells the two apart.
    EXPECT_EQ(Help::TopicUrl(5).adjusted(QUrl::RemoveFragment), Help::TopicUrl(5));
    Help::SetCurrentPage(before);
}

} // namespace

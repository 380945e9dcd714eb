// The power pages against the simulator on a pseudo-terminal. The Power mode table: its wire format, what a
// module's answer is trusted for, the chain of states in use, validation with the link-timeout cross-check,
// key filter, settings file. The Power save page: sniff and park read, written, checked, saved and loaded.

#include "GenSetHandler.h"
#include "PageFixture.h"
#include "PowerModeView.h"
#include "PowerSaveView.h"
#include "PowerSetHandler.h"
#include "PsSetHandler.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using State = PowerSetHandler::PowerState;

// A record of the table as the module sends it.
Frame record(std::uint8_t mode, std::uint16_t min, std::uint16_t max, std::uint16_t attempt,
             std::uint16_t timeout, std::uint16_t duration)
{
    // Braces make this a frame of one byte holding the mode, not a frame of that length; the tests
    // rely on the same rule when they write a count byte as Frame{23}.
    Frame bytes{mode};
    // The order here is the wire order, minimum before maximum. Five values of two bytes after the
    // mode byte give a record of 11 bytes.
    for (std::uint16_t v : {min, max, attempt, timeout, duration}) {
        // High byte first: 400 is 0x0190 and goes out as 01 90. The second cast keeps the low
        // eight bits.
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

// Takes the left frame by value and appends to that copy, so the operands stay unchanged and a
// count byte can be chained with several records in one expression, as the row tables below do.
Frame operator+(Frame a, const Frame& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first number is the in-use flag, which is not part of a record; the other six are mode,
// minimum, maximum, attempt, timeout and duration. The 50 is therefore the duration, the last
// value of record(0, 0, 0, 0, 0, 50).
const State kActive{1, 0, 0, 0, 0, 0, 50};
const State kSniff{1, 1, 400, 800, 4, 1, 300};
// Mode 255 with duration 0. The missing duration matters: the state after this one cannot be
// opened on the page.
const State kPassive{1, 255, 0, 0, 0, 0, 0};
// Not in use. The tests compare against it to see that a slot holds nothing left over from earlier
// contents.
const State kUnused{};

// Joins a handler, which holds the table and talks to the module, with the view that shows and
// edits it. Tests change one side and check the other: widget edits must arrive in handler.States,
// while states written directly into the handler need UpdateView before the widgets show them.
class PowerModePage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    PowerModePage()
    {
        general.SetReports(&reports);
        handler.SetReports(&reports);
    }
    void connect(const std::string& profile)
    {
        // Setting up the connection may itself send requests, so the record is emptied afterwards.
        // Tests that compare the complete list of requests then see just their own traffic.
        connectWithCapabilities(profile, general, handler);
        sim->clearRequests();
    }
    template <class T>
    T* control(const std::string& name)
    {
        return controlOf<T>(view, name.c_str());
    }
    // Widgets are numbered from 1 and handler.States from 0, so box(2) belongs to States[1].
    QComboBox* box(int state) { return control<QComboBox>("Box" + std::to_string(state)); }
    QLineEdit* edit(int state, int column)
    {
        // Columns 1 to 5 are minimum, maximum, attempt, timeout and duration: Edit2_2 is the
        // maximum of state 2, Edit1_5 the duration of state 1.
        return control<QLineEdit>("Edit" + std::to_string(state) + "_" + std::to_string(column));
    }
    void choose(int state, int entry) { ChooseEntry(*box(state), entry); }
    void setStates(std::initializer_list<State> states)
    {
        // Clears the whole array first, so that a shorter list leaves no state of an earlier table
        // behind. The list may hold at most five states, since the copy below does not check the
        // bounds.
        handler.States.fill(State{});
        std::size_t i = 0;
        for (const State& s : states)
            handler.States[i++] = s;
        // The states were assigned behind the view's back; without this call the boxes and edits
        // would still show the previous table.
        view.UpdateView();
    }
    QByteArray savedSection() { return sectionOf(handler); }

    // The view is constructed from the handler, so the handler has to be declared before it.
    // Members are destroyed in reverse order, which also keeps the handler alive until the view is
    // gone.
    GenSetHandler general;
    PowerSetHandler handler;
    PowerModeView view{handler};
};

// The count byte and 11 bytes per state in use, for 0 to 4 states.
TEST_F(PowerModePage, WriteSendsTheStatesInUse)
{
    struct Row
    {
        std::vector<State> states;
        Frame payload;
    };
    // Payloads are spelled out record by record instead of being computed by the handler. Two
    // states make 1 + 2 * 11 = 23 bytes, four make 45, and an empty table is still sent as a
    // single zero count byte.
    const Row rows[] = {
        {{}, {0}},
        {{kActive}, Frame{1} + record(0, 0, 0, 0, 0, 50)},
        {{kActive, kSniff}, Frame{2} + record(0, 0, 0, 0, 0, 50) + record(1, 400, 800, 4, 1, 300)},
        {{kActive, kSniff, kPassive},
         Frame{3} + record(0, 0, 0, 0, 0, 50) + record(1, 400, 800, 4, 1, 300) + record(255, 0, 0, 0, 0, 0)},
        {{kActive, kSniff, kSniff, kPassive},
         Frame{4} + record(0, 0, 0, 0, 0, 50) + record(1, 400, 800, 4, 1, 300) +
             record(1, 400, 800, 4, 1, 300) + record(255, 0, 0, 0, 0, 0)},
        {{kActive, kUnused, kSniff}, Frame{1} + record(0, 0, 0, 0, 0, 50)}, // only the states from state 1 on
    };
    connect("qz345-4.01");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.states.size());
        // Rows differ in length, and the copy below overwrites just the first entries. Without the
        // fill, the last row would inherit the fourth state of the row before it.
        handler.States.fill(State{});
        std::copy(row.states.begin(), row.states.end(), handler.States.begin());
        sim->clearRequests();
        ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
        // A request is the command byte 0xDF, the payload length and the payload, so the two-state
        // row starts DF 17 02. Comparing the whole vector also proves that one write sends exactly
        // one request.
        EXPECT_EQ(
            sim->requests(),
            (std::vector<Frame>{Frame{0xDF, static_cast<std::uint8_t>(row.payload.size())} + row.payload}));
    }
}

TEST_F(PowerModePage, ReadShowsTheTableAndAWriteSendsItBack)
{
    connect("qz345-4.01");
    ProgForm->Prepare(QStringLiteral("Reading settings"), QStringLiteral("Please wait"), 15);
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    // Reading the table counts as one step of the progress bar prepared with 15.
    EXPECT_EQ(ProgForm->bar()->value(), 1);
    // This profile's simulator holds three states; the two slots beyond its records must come out
    // as unused.
    EXPECT_EQ(handler.States, (std::array<State, 5>{kActive, kSniff, kPassive, kUnused, kUnused}));
    EXPECT_EQ(box(1)->currentText(), QStringLiteral("Active"));
    EXPECT_EQ(box(2)->currentText(), QStringLiteral("Sniff"));
    EXPECT_EQ(box(3)->currentText(), QStringLiteral("Passive"));
    EXPECT_EQ(box(4)->currentText(), QStringLiteral("Disabled"));
    EXPECT_FALSE(box(4)->isEnabled()); // state 3 has no duration
    // State 4 is not in use, so nothing after it can be opened either.
    EXPECT_FALSE(box(5)->isEnabled());
    // An Active state has its interval fields closed and its duration open, while Sniff in state 2
    // opens the minimum as well.
    EXPECT_FALSE(edit(1, 1)->isEnabled());
    EXPECT_TRUE(edit(1, 5)->isEnabled());
    EXPECT_TRUE(edit(2, 1)->isEnabled());
    EXPECT_EQ(edit(2, 2)->text(), QStringLiteral("800"));
    EXPECT_EQ(edit(5, 1)->text(), QStringLiteral("0"));
    // Fetches the simulator's own stored answer, count byte included. Building the expected write
    // from it makes this a byte-for-byte round trip that does not depend on the profile's values.
    const Frame answer = sim->with([](ModuleSimulator& m) { return m.Setting(0xDE); });
    // Drops the request of the read above, which would otherwise stand in front of the write in
    // the comparison.
    sim->clearRequests();
    ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(sim->requests(),
              (std::vector<Frame>{Frame{0xDF, static_cast<std::uint8_t>(answer.size())} + answer}));
}

TEST_F(PowerModePage, EmptyTableShowsEveryStateDisabled)
{
    connect("p5-4.00");
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    for (int state = 1; state <= 5; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(box(state)->currentText(), QStringLiteral("Disabled"));
        // State 1 has no predecessor, so its list stays open even in an empty table; otherwise the
        // user could not start a chain.
        EXPECT_EQ(box(state)->isEnabled(), state == 1);
        EXPECT_FALSE(edit(state, 5)->isEnabled());
    }
    // An empty table is saved as one sentence in place of the state lines. That sentence has no
    // colon, and LoadRules checks that a load copes with it.
    EXPECT_EQ(savedSection(), QByteArray("# Power mode settings\r\nNo power states enabled\r\n\r\n\r\n"));
}

// The count is taken as far as the answer's records reach, and the page shows up to five states; a module
// holding more is told of.
TEST_F(PowerModePage, ModulesCountIsBoundedByTheTableAndTheAnswer)
{
    struct Row
    {
        const char* name;
        Frame answer;
        int inUse;
        QString note;
    };
    // The duration of 9 keeps the record different from an unused state, so a record that was
    // taken can be told from an empty slot.
    const Frame r = record(0, 0, 0, 0, 0, 9);
    // Starts as the single count byte 23; the loop then adds 23 * 11 = 253 bytes, which gives 254
    // in total.
    Frame longest{23};
    for (int i = 0; i < 23; ++i)
        longest = longest + r;
    const QString sevenStates = QStringLiteral(
        "The module's power table holds 7 power states; the Power mode page shows the first 5 and "
        "the table cannot be written back (at most 4 states)");
    // The number of states is the smallest of the count byte, the whole records present and the
    // five slots. Count 255 with 11 + 3 bytes gives 1, because the half record is dropped; count 1
    // with three records also gives 1. Five records fit the page and leave no note, seven do not.
    const Row rows[] = {
        {"count beyond the records", Frame{7} + r, 1, {}},
        {"count below the records", Frame{1} + r + r + r, 1, {}},
        {"count 255 and half a record", Frame{255} + r + Frame{0, 1, 2}, 1, {}},
        {"nothing at all", Frame{}, 0, {}},
        // Longer than the command's usual answer: taken whole, by the answer's own length.
        {"five records", Frame{5} + r + r + r + r + r, 5, {}},
        {"seven records", Frame{7} + r + r + r + r + r + r + r, 5, sevenStates},
        // The longest answer a frame carries: 23 records, 254 data bytes.
        {"twenty-three records", longest, 5,
         QString(sevenStates).replace(QStringLiteral(" 7 "), QStringLiteral(" 23 "))},
    };
    connect("qz345-4.01");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the simulator's stored table, so the next read is answered with this row's
        // bytes, malformed or not.
        sim->with([&row](ModuleSimulator& m) { m.SetSetting(0xDE, row.answer); });
        ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
        EXPECT_EQ(handler.StatesInUse(), row.inUse);
        // Slots past the count must be reset by the read. The empty answer shows it best: the row
        // before it left one state in use, which has to disappear.
        for (int i = row.inUse; i < 5; ++i)
            EXPECT_EQ(handler.States[static_cast<std::size_t>(i)], kUnused);
        // An empty QString compares equal to a null one, so rows without a note match either form.
        EXPECT_EQ(handler.ReadNote, row.note);
    }
}

// "Disabled" takes the state and every later one out of use; a state's list opens only after a state in
// use with a duration.
TEST_F(PowerModePage, StatesInUseFormAChain)
{
    setStates({kActive, kSniff, kSniff, kSniff});
    // The second number is the position in the list, not the mode: 0 is Active, 1 Sniff, 2 Passive
    // and 3 Disabled.
    choose(2, 3);
    EXPECT_EQ(handler.StatesInUse(), 1);
    // Choosing Disabled stores mode 254 and clears the values, including the duration of 300. The
    // later states get the same treatment, not just a cleared in-use flag.
    EXPECT_EQ(handler.States[1], (State{0, 254, 0, 0, 0, 0, 0}));
    EXPECT_EQ(handler.States[3], (State{0, 254, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(box(2)->isEnabled()); // state 1 has a duration
    EXPECT_FALSE(box(3)->isEnabled());
    // The user's choice marks the page as modified.
    EXPECT_EQ(handler.Modified, 1);

    // A duration of 0 keeps the next state's list closed.
    edit(1, 5)->setText(QStringLiteral("0"));
    // State 1 is still in use here; the zero duration alone is enough to close the list behind it.
    EXPECT_FALSE(box(2)->isEnabled());
    edit(1, 5)->setText(QStringLiteral("12"));
    EXPECT_EQ(handler.States[0].duration, 12);
    EXPECT_TRUE(box(2)->isEnabled());

    // Choosing a mode puts the state in use; Active and Passive clear the sniff values.
    choose(2, 1);
    // Mode 1 is Sniff. The other values are zeros left by the earlier Disabled, not defaults put
    // in by the choice, so the old 400 and 800 do not come back.
    EXPECT_EQ(handler.States[1], (State{1, 1, 0, 0, 0, 0, 0}));
    edit(2, 2)->setText(QStringLiteral("800"));
    edit(2, 5)->setText(QStringLiteral("-1")); // stored as its 16 bits, and shown so
    // The low 16 bits of -1 are 0xFFFF, which is 65535. The field is rewritten too, so that it
    // shows what a write would send.
    EXPECT_EQ(handler.States[1].duration, 65535);
    EXPECT_EQ(edit(2, 5)->text(), QStringLiteral("65535"));
    choose(2, 2);
    // Passive is mode 255. The maximum of 800 typed above is cleared, but the duration of 65535
    // survives because it applies to this mode as well.
    EXPECT_EQ(handler.States[1], (State{1, 255, 0, 0, 0, 0, 65535}));
    EXPECT_FALSE(edit(2, 2)->isEnabled());
    // State 2 is in use again with a duration other than 0, so the chain reaches state 3.
    EXPECT_TRUE(box(3)->isEnabled());
}

TEST_F(PowerModePage, Validation)
{
    struct Row
    {
        const char* name;
        State state;
        std::int32_t linkTimeout;
        const char* title; // nullptr: passes
    };
    // Each rule is tested on both sides of its limit where that matters: timeout 32767 passes and
    // 32768 does not, a maximum of 31999 passes against a link timeout of 32000 and 32000 does
    // not. A minimum above the maximum is refused for Active too, whereas attempt 0 is refused for
    // Sniff and accepted for Active. A link timeout of 0 switches the comparison off, so even
    // 65535 passes.
    const Row rows[] = {
        {"min equal to max", {1, 1, 100, 100, 1, 0, 5}, 0, "Invalid Min/Max parameter"},
        {"min above max, Active", {1, 0, 200, 100, 0, 0, 5}, 0, "Invalid Min/Max parameter"},
        {"min 0", {1, 1, 0, 100, 1, 0, 5}, 0, nullptr},
        {"sniff attempt 0", {1, 1, 100, 200, 0, 0, 5}, 0, "Invalid Attempt parameter"},
        {"sniff attempt 32768", {1, 1, 100, 200, 32768, 0, 5}, 0, "Invalid Attempt parameter"},
        {"Active attempt 0", {1, 0, 0, 0, 0, 0, 5}, 0, nullptr},
        {"sniff timeout 32768", {1, 1, 100, 200, 1, 32768, 5}, 0, "Invalid Timeout parameter"},
        {"sniff timeout 32767", {1, 1, 100, 200, 1, 32767, 5}, 0, nullptr},
        {"max at the link timeout", {1, 1, 100, 32000, 1, 0, 5}, 32000, "Invalid Minimum interval"},
        {"max below the link timeout", {1, 1, 100, 31999, 1, 0, 5}, 32000, nullptr},
        {"no link timeout", {1, 1, 100, 65535, 1, 0, 5}, 0, nullptr},
        {"state out of use is not sent, not checked", {0, 1, 100, 100, 0, 40000, 5}, 32000, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        handler.States.fill(State{});
        // A valid first state puts the tested one second in the chain, so a reported fault can
        // come from the row's state alone.
        handler.States[0] = kActive;
        handler.States[1] = row.state;
        // Set for every row, 0 included, because the handler is shared and would otherwise keep
        // the 32000 of an earlier row.
        handler.TakeLinkTimeout(row.linkTimeout);
        if (!row.title) {
            EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
            continue;
        }
        const ShownError shown = refusedInput(handler);
        EXPECT_EQ(shown.title, QString::fromLatin1(row.title));
        EXPECT_EQ(shown.helpTopic, 84);
    }
    ShownError shown;
    // The expectation has to be in place before the call that raises the dialog, and shown must
    // outlive that call because it receives the dialog's contents.
    expectErrorDialog(shown);
    handler.TakeLinkTimeout(32000);
    handler.States[1] = {1, 1, 100, 32000, 1, 0, 5};
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.lines,
              QStringList{QStringLiteral("The field \"Minimum interval\" must be less than the \"Link "
                                         "Supervision Timeout\" value on the \"Other\" tab")});
}

// The module's table takes four states: five in use is an input error, found before anything is written.
TEST_F(PowerModePage, FiveStatesInUseAreAnInputError)
{
    connect("qz345-4.01");
    // Five states fit the array and the page, but not the write command, which takes four.
    setStates({kActive, kActive, kActive, kActive, kActive});
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    EXPECT_EQ(shown.title, QStringLiteral("Too many power states"));
    EXPECT_EQ(shown.helpTopic, 84);
    // Validation works on the held values alone and sends no request.
    EXPECT_TRUE(sim->requests().empty());

    // Written anyway, the command refuses it without sending.
    expectErrorDialog(shown);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    // The low byte of the code is the command that failed, here 0xDF.
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x02df)"));
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(PowerModePage, FailedReadShowsItsCode)
{
    connect("qz345-4.01");
    // Gives the handler contents that differ from the module's table, so the last check can tell
    // an untouched state from one that was read.
    setStates({kSniff});
    sim->with([](ModuleSimulator& m) { m.SetFault(0xDE, SimFault::noAnswer()); });
    // The simulator stays silent on 0xDE, so the read has to run into its timeout; 100 ms keeps
    // that wait short.
    comm.SetAnswerTimeout(std::chrono::milliseconds(100));
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x01de)"));
    // A failed read leaves the held table as it was instead of clearing it.
    EXPECT_EQ(handler.States[0], kSniff);
}

TEST_F(PowerModePage, SectionOfTheSettingsFile)
{
    // The third state is in use with mode 3, which is saved under the name Disabled together with
    // its values.
    setStates({kActive, kSniff, State{1, 3, 1, 2, 3, 4, 5}});
    // States 4 and 5 are not in use and leave no lines at all. The values of a state follow its
    // mode line in the order minimum, maximum, attempt, timeout, duration, and two blank lines end
    // the section.
    EXPECT_EQ(savedSection(), QByteArray("# Power mode settings\r\n"
                                         "Power state 1 - Power mode: Active\r\n"
                                         "Power state 1 - Min interval: 0\r\n"
                                         "Power state 1 - Max interval: 0\r\n"
                                         "Power state 1 - Attempt: 0\r\n"
                                         "Power state 1 - Timeout: 0\r\n"
                                         "Power state 1 - Duration: 50\r\n"
                                         "Power state 2 - Power mode: Sniff\r\n"
                                         "Power state 2 - Min interval: 400\r\n"
                                         "Power state 2 - Max interval: 800\r\n"
                                         "Power state 2 - Attempt: 4\r\n"
                                         "Power state 2 - Timeout: 1\r\n"
                                         "Power state 2 - Duration: 300\r\n"
                                         "Power state 3 - Power mode: Disabled\r\n"
                                         "Power state 3 - Min interval: 1\r\n"
                                         "Power state 3 - Max interval: 2\r\n"
                                         "Power state 3 - Attempt: 3\r\n"
                                         "Power state 3 - Timeout: 4\r\n"
                                         "Power state 3 - Duration: 5\r\n"
                                         "\r\n\r\n"));
}

TEST_F(PowerModePage, LoadRules)
{
    struct Row
    {
        const char* name;
        QByteArray file;
        std::array<State, 5> expected;
    };
    // A table with three states in use, so a row can show what a load keeps as well as what it
    // changes. States the file does not mention go out of use but retain their mode and values:
    // state 2 ends as {0, 1, 400, 800, 4, 1, 300}.
    const std::array<State, 5> start{kActive, kSniff, kPassive, kUnused, kUnused};
    // The mode line is what puts a state in use, and a value without a line keeps its old number.
    // In the gap row state 3 does have a mode line, yet it goes out of use because state 2 has
    // none. In the last row x, 65536 and -1 are ignored, so attempt 4, timeout 1 and minimum 400
    // remain, while 65535 still fits and is taken.
    const Row rows[] = {
        {"what a save writes",
         "Power state 1 - Power mode: Sniff\r\nPower state 1 - Min interval: 10\r\nPower state 1 - Max "
         "interval: 20"
         "\r\nPower state 1 - Attempt: 3\r\nPower state 1 - Timeout: 4\r\nPower state 1 - Duration: 5\r\n",
         {State{1, 1, 10, 20, 3, 4, 5}, State{0, 1, 400, 800, 4, 1, 300}, State{0, 255, 0, 0, 0, 0, 0},
          kUnused, kUnused}},
        {"the line without a colon leaves the next key readable",
         "No power states enabled\r\nPower state 1 - Power mode: Passive\r\n",
         {State{1, 255, 0, 0, 0, 0, 50}, State{0, 1, 400, 800, 4, 1, 300}, State{0, 255, 0, 0, 0, 0, 0},
          kUnused, kUnused}},
        {"a gap takes the later states out of use",
         "Power state 1 - Power mode: Active\r\nPower state 3 - Power mode: Passive\r\n",
         {kActive, State{0, 1, 400, 800, 4, 1, 300}, State{0, 255, 0, 0, 0, 0, 0}, kUnused, kUnused}},
        {"Disabled in use is mode 3",
         "Power state 1 - Power mode: Disabled\r\n",
         {State{1, 3, 0, 0, 0, 0, 50}, State{0, 1, 400, 800, 4, 1, 300}, State{0, 255, 0, 0, 0, 0, 0},
          kUnused, kUnused}},
        {"values not numbers or not 16 bits",
         "Power state 1 - Power mode: Active\r\nPower state 2 - Power mode: Sniff\r\nPower state 2 - "
         "Attempt: x\r\n"
         "Power state 2 - Timeout: 65536\r\nPower state 2 - Min interval: -1\r\nPower state 2 - Duration: "
         "65535\r\n",
         {kActive, State{1, 1, 400, 800, 4, 1, 65535}, State{0, 255, 0, 0, 0, 0, 0}, kUnused, kUnused}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new handler per row, so no row sees what an earlier load left behind.
        PowerSetHandler page;
        page.SetReports(&reports);
        page.States = start;
        EXPECT_EQ(page.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        EXPECT_EQ(page.States, row.expected);
    }
}

// A mode without an entry leaves the list as it was; a write sends the mode as held.
TEST_F(PowerModePage, LoadedDisabledStateInUseIsSentAsHeld)
{
    connect("qz345-4.01");
    setStates({kActive});
    handler.LoadFromFile(SettingsFile("Power state 1 - Power mode: Disabled\r\n"));
    // The handler now holds mode 3, for which the list has no entry, so the box goes on showing
    // the earlier choice.
    EXPECT_EQ(box(1)->currentText(), QStringLiteral("Active"));
    // Validation does not object to the mode; the refusal comes from the module during the write.
    ASSERT_EQ(handler.ValidateInput(), PageOutcome::Done);
    ShownError shown;
    expectErrorDialog(shown); // this module does not take mode 3
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    // The length 12 is the count byte plus one record of 11 bytes. The record carries mode 3 and
    // the duration of 50 that the file did not mention.
    EXPECT_EQ(sim->requests().back(), (Frame{0xDF, 12, 1} + record(3, 0, 0, 0, 0, 50)));
}

TEST_F(PowerModePage, ValueEditsTakeFiveCharacters)
{
    // Sniff is needed here, since the maximum field is closed for Active and Passive.
    setStates({kSniff});
    // A widget on a hidden page cannot take the keyboard focus, so the page is shown before the
    // keys are sent.
    view.Page()->show();
    QLineEdit* value = edit(1, 2);
    value->clear();
    value->setFocus();
    // The letter and the point are dropped without using up room. Digits and the minus sign are
    // kept, so 1, 2, -, 3 and 4 fill the five places and the final 5 is the sixth.
    QTest::keyClicks(value, QStringLiteral("1a2-3.45")); // the sixth character is refused with a beep
    EXPECT_EQ(value->text(), QStringLiteral("12-34"));
    EXPECT_EQ(handler.States[0].maxInterval, 0); // "12-34" is not a number
    // Three deletions turn "12-34" into "12"; typing 700 then gives 12700, which is a number again
    // and is stored.
    QTest::keyClick(value, Qt::Key_Backspace);
    QTest::keyClick(value, Qt::Key_Backspace);
    QTest::keyClick(value, Qt::Key_Backspace);
    QTest::keyClicks(value, QStringLiteral("700"));
    EXPECT_EQ(value->text(), QStringLiteral("12700"));
    EXPECT_EQ(handler.States[0].maxInterval, 12700);
}

// ---------------------------------------------------------------------------------------------------------
// Power save

class PowerSavePage : public PageFixture
{
protected:
    // What the pages report goes to the error and progress dialogs, as in the window.
    PowerSavePage()
    {
        general.SetReports(&reports);
        handler.SetReports(&reports);
    }
    void connect(const std::string& profile)
    {
        connectWithCapabilities(profile, general, handler);
        // The section is written to the settings file while this is set; with 0 it comes out
        // empty, as SectionAndLoadRules checks.
        handler.AdvancedShown = 1;
        sim->clearRequests();
    }
    void readPage() { readAndShow(handler, view); }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    // Returns the six texts in page order, maximum before minimum for both modes. Expected lists
    // in the tests have to follow that order.
    QStringList fields()
    {
        QStringList texts;
        for (const char* name :
             {"sniffMaxInt", "sniffMinInt", "sniffAttempt", "sniffTimeout", "parkBeaMax", "parkBeaMin"})
            texts << control<QLineEdit>(name)->text();
        return texts;
    }
    QByteArray savedSection() { return sectionOf(handler); }

    GenSetHandler general;
    PsSetHandler handler;
    PowerSaveView view{handler};
};

TEST_F(PowerSavePage, ReadShowsTheModesAndAWriteSendsThemBack)
{
    struct Row
    {
        const char* profile;
        Frame sniff; // 0xC8's answer, or empty for the profile's
        bool sniffOn, parkOn;
        QStringList fields;
        std::vector<Frame> writes;
    };
    // On the wire the maximum comes first, unlike in the power table: 03 20 is 800 and 01 90 is
    // 400 for sniff, 01 90 and 00 C8 are 400 and 200 for park. A mode that is off shows empty
    // fields and is written as zeros, so a write sends both commands in either case.
    const Row rows[] = {
        {"qz310-3.01",
         {},
         true,
         false,
         {"800", "400", "4", "2", "", ""},
         {{0xC9, 8, 0x03, 0x20, 0x01, 0x90, 0, 4, 0, 2}, {0xCB, 4, 0, 0, 0, 0}}},
        {"qz345-3.02",
         {},
         false,
         true,
         {"", "", "", "", "400", "200"},
         {{0xC9, 8, 0, 0, 0, 0, 0, 0, 0, 0}, {0xCB, 4, 0x01, 0x90, 0x00, 0xC8}}},
        // Maximum, attempt and timeout 0 is sniff off, whatever the minimum says.
        {"qz345-3.02",
         {0, 0, 0x01, 0xF4, 0, 0, 0, 0},
         false,
         true,
         {"", "", "", "", "400", "200"},
         {{0xC9, 8, 0, 0, 0, 0, 0, 0, 0, 0}, {0xCB, 4, 0x01, 0x90, 0x00, 0xC8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        // Each row gets its own page and view, so values read from one profile cannot fill the
        // fields of the next.
        PsSetHandler page;
        PowerSaveView pageView{page};
        page.SetReports(&reports);
        // This connects the fixture's own handler; the row's page is then attached and given the
        // same capabilities separately.
        connect(row.profile);
        attach(page);
        page.TakeCapabilities(general.Capabilities());
        // Done after connecting, so that the row's answer replaces the one that came with the
        // profile.
        if (!row.sniff.empty())
            sim->with([&row](ModuleSimulator& m) { m.SetSetting(0xC8, row.sniff); });
        ProgForm->Prepare(QStringLiteral("Reading settings"), QStringLiteral("Please wait"), 15);
        ASSERT_EQ(page.ReadFromDevice(), PageOutcome::Done);
        pageView.UpdateView();
        // Two steps, one for the sniff query and one for the park query.
        EXPECT_EQ(ProgForm->bar()->value(), 2);
        EXPECT_EQ(page.SniffEnabled, row.sniffOn);
        EXPECT_EQ(page.ParkEnabled, row.parkOn);
        QStringList texts;
        for (const char* name :
             {"sniffMaxInt", "sniffMinInt", "sniffAttempt", "sniffTimeout", "parkBeaMax", "parkBeaMin"})
            texts << pageView.Page()->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        EXPECT_EQ(texts, row.fields);
        EXPECT_EQ(pageView.Page()->findChild<QLineEdit*>(QStringLiteral("sniffMaxInt"))->isEnabled(),
                  row.sniffOn);

        sim->clearRequests();
        ASSERT_EQ(page.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(page.WriteToDevice(), PageOutcome::Done);
        // The order counts as well: sniff with 0xC9 goes out before park with 0xCB.
        EXPECT_EQ(sim->requests(), row.writes);
    }
}

// Each mode's fields follow its own check box: the park fields "Park mode enabled", the sniff fields
// "Sniff mode enabled", in every combination, shown from held values and ticked by the user.
TEST_F(PowerSavePage, EachModesFieldsFollowItsOwnCheckBox)
{
    connect("qz345-3.02");
    readPage();
    // Collects the enabled state of the named widgets in the order given, so a failed comparison
    // shows which position is wrong.
    const auto enabledStates = [this](std::initializer_list<const char*> names) {
        std::vector<bool> states;
        for (const char* name : names)
            states.push_back(control<QWidget>(name)->isEnabled());
        return states;
    };
    const auto parkFields = [&] {
        return enabledStates(
            {"parkModeLabel1", "parkModeLabel2", "parkModeLabel3", "parkBeaMax", "parkBeaMin"});
    };
    // Labels are included with the edits, because both are meant to grey out together.
    const auto sniffFields = [&] {
        return enabledStates({"sniffLabel1", "sniffLabel2", "sniffLabel3", "sniffLabel4", "sniffLabel5",
                              "sniffLabel6", "sniffMaxInt", "sniffMinInt", "sniffAttempt", "sniffTimeout"});
    };
    for (const bool sniff : {false, true})
        for (const bool park : {false, true}) {
            SCOPED_TRACE(testing::Message() << "sniff " << sniff << ", park " << park);
            // Setting the handler's flags directly covers the path from held values to widgets;
            // the click further down covers the path from the user to the handler.
            handler.SniffEnabled = sniff;
            handler.ParkEnabled = park;
            view.UpdateView();
            // Parentheses are essential: vector<bool>(5, park) is five copies of park, while
            // braces would make a list of two elements.
            EXPECT_EQ(parkFields(), std::vector<bool>(5, park));
            EXPECT_EQ(sniffFields(), std::vector<bool>(10, sniff));

            // The user ticks the other state of park: only the park fields follow.
            control<QCheckBox>("parkModeEnabled")->click();
            // A click toggles the box, so it leads to the opposite of the state just shown,
            // whichever that was.
            EXPECT_EQ(handler.ParkEnabled, !park);
            EXPECT_EQ(parkFields(), std::vector<bool>(5, !park));
            EXPECT_EQ(sniffFields(), std::vector<bool>(10, sniff));
        }
}

TEST_F(PowerSavePage, GenerationFourSendsNothing)
{
    // Connecting clears the request record, so queries made while connecting do not count against
    // the empty list expected at the end.
    connect("qz345-4.01");
    // With this profile the page has nothing to exchange and reports Done, not Failed, so a pass
    // over several pages is not stopped here.
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done); // both modes start off
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(PowerSavePage, Validation)
{
    struct Row
    {
        const char* name;
        bool sniff, park;
        std::array<const char*, 6> texts; // max, min, attempt, timeout, beacon max, beacon min
        const char* message;              // nullptr: passes
    };
    // Equal minimum and maximum pass here, whereas the Power mode table refuses 100/100. When both
    // modes are faulty the park fault is the one shown, and a mode that is off is not checked even
    // if its fields are empty.
    const Row rows[] = {
        {"sniff 800/800", true, false, {"800", "800", "1", "0", "", ""}, nullptr},
        {"sniff min above max",
         true,
         false,
         {"800", "801", "1", "0", "", ""},
         "The field \"Min interval\" must have a value equal or less that \"Max interval\" when park mode is "
         "enabled"},
        {"attempt 0",
         true,
         false,
         {"800", "400", "0", "0", "", ""},
         "The field \"Attempt\" must have a value between 1-32767 when sniff mode is enabled"},
        {"timeout 32768",
         true,
         false,
         {"800", "400", "1", "32768", "", ""},
         "The field \"Timeout\" must have a value between 1-32767 when sniff mode is enabled"},
        {"min 0",
         true,
         false,
         {"800", "0", "1", "2", "", ""},
         "The field \"Min interval\" must have a value between 1-65535 when sniff mode is enabled"},
        {"max 65536",
         true,
         false,
         {"65536", "1", "1", "2", "", ""},
         "The field \"Max interval\" must have a value between 1-65535 when sniff mode is enabled"},
        {"sniff timeout empty",
         true,
         false,
         {"800", "400", "1", "", "", ""},
         "The field \"Timeout\" must have a value when sniff mode is enabled"},
        {"beacon max empty",
         false,
         true,
         {"", "", "", "", "", "10"},
         "The field \"Beacon max interval\" must have a value when park mode is enabled"},
        {"beacon min -1",
         false,
         true,
         {"", "", "", "", "10", "-1"},
         "The field \"Beacon min interval\" must have a value between 1-65535 when park mode is enabled"},
        {"beacon min above max",
         false,
         true,
         {"", "", "", "", "10", "11"},
         "The field \"Beacon min interval\" must have a value equal or less that \"Beacon max interval\" "
         "when park "
         "mode is enabled"},
        {"park first when both are faulty",
         true,
         true,
         {"800", "400", "0", "0", "0", "1"},
         "The field \"Beacon max interval\" must have a value between 1-65535 when park mode is enabled"},
        {"both off with faulty values", false, false, {"", "", "", "", "", ""}, nullptr},
    };
    const char* names[] = {"sniffMaxInt",  "sniffMinInt", "sniffAttempt",
                           "sniffTimeout", "parkBeaMax",  "parkBeaMin"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both modes of a new page are off, so one click on a check box reliably switches its mode
        // on.
        PsSetHandler page;
        PowerSaveView pageView{page};
        page.SetReports(&reports);
        pageView.UpdateView();
        if (row.sniff)
            pageView.Page()->findChild<QCheckBox*>(QStringLiteral("sniffModeEnabled"))->click();
        if (row.park)
            pageView.Page()->findChild<QCheckBox*>(QStringLiteral("parkModeEnabled"))->click();
        // Entered after the boxes are ticked, since the fields of a mode that is off show no text.
        // Setting an empty text on an empty field changes nothing, which leaves that field without
        // a value, as the "empty" rows need.
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            pageView.Page()
                ->findChild<QLineEdit*>(QString::fromLatin1(names[i]))
                ->setText(QString::fromLatin1(row.texts[i]));
        if (!row.message) {
            EXPECT_EQ(page.ValidateInput(), PageOutcome::Done);
            continue;
        }
        const ShownError shown = refusedInput(page);
        EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(row.message)});
        // The park messages name a Beacon field and the sniff messages do not, so the text itself
        // tells which title and help topic to expect.
        const bool parkFault = QString::fromLatin1(row.message).contains(QLatin1String("Beacon"));
        EXPECT_EQ(shown.title, parkFault ? QStringLiteral("Invalid park mode parameter")
                                         : QStringLiteral("Invalid sniff mode parameter"));
        EXPECT_EQ(shown.helpTopic, parkFault ? 83 : 82);
    }
}

// Switched on before any value was read or loaded: empty fields, and a write is stopped by validation.
TEST_F(PowerSavePage, SniffSwitchedOnWithoutValues)
{
    // Nothing has been read or loaded, so the view starts from the handler's initial values.
    view.UpdateView();
    control<QCheckBox>("sniffModeEnabled")->click();
    EXPECT_EQ(fields(), (QStringList{"", "", "", "", "", ""}));
    EXPECT_TRUE(control<QLineEdit>("sniffMaxInt")->isEnabled());
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
    // value(0) yields an empty string if the dialog had no lines, so the test would fail here
    // instead of reading past the end of the list. The maximum interval is the first sniff field
    // checked.
    EXPECT_EQ(shown.lines.value(0),
              QStringLiteral("The field \"Max interval\" must have a value when sniff mode is "
                             "enabled"));
}

// A field has no value while it shows no text, one field at a time: what the user typed into a mode without
// values counts, an emptied field has none though its number reads 0, and showing the values fills it again.
TEST_F(PowerSavePage, EmptyFieldsAreTheOnesWithoutAValue)
{
    // Lists the field names in the order the faults are found, once per name even if a field has
    // more than one fault.
    const auto faultyFields = [this] {
        QStringList names;
        for (const InputFault& fault : handler.Faults())
            if (!names.contains(fault.field))
                names << fault.field;
        return names;
    };
    view.UpdateView();
    control<QCheckBox>("sniffModeEnabled")->click();
    control<QLineEdit>("sniffMinInt")->setText(QStringLiteral("400"));
    // The minimum was typed and counts as a value; the other three sniff fields still show no
    // text. Park is off and adds nothing.
    EXPECT_EQ(faultyFields(), (QStringList{"sniffMaxInt", "sniffAttempt", "sniffTimeout"}));

    connect("qz310-3.01");
    // Reading and showing the values fills the fields that were empty, which ends their lack of a
    // value.
    readPage();
    EXPECT_TRUE(faultyFields().isEmpty());
    control<QLineEdit>("sniffAttempt")->clear();
    // Emptying the field stores 0, so the number alone cannot tell an empty field from a typed
    // zero. The message checked next shows that the handler keeps the two apart.
    EXPECT_EQ(handler.SniffAttempt, 0);
    ASSERT_FALSE(handler.Faults().empty());
    EXPECT_EQ(handler.Faults().front().message,
              QStringLiteral("The field \"Attempt\" must have a value when sniff mode is enabled"));
    view.UpdateView(); // shows "0": a value, out of range
    EXPECT_EQ(control<QLineEdit>("sniffAttempt")->text(), QStringLiteral("0"));
    // The field now shows a value, so the complaint about a missing one is gone and the range
    // fault alone remains.
    ASSERT_EQ(handler.Faults().size(), 1u);
    EXPECT_EQ(
        handler.Faults().front().message,
        QStringLiteral("The field \"Attempt\" must have a value between 1-32767 when sniff mode is enabled"));
}

TEST_F(PowerSavePage, FailedReadAndWriteShowTheirCodes)
{
    connect("qz310-3.01");
    // The fault is on the park query. The sniff query before it still succeeds, so the failure
    // strikes in the middle of the read.
    sim->with([](ModuleSimulator& m) { m.SetFault(0xCA, SimFault::status(254)); });
    ShownError shown;
    expectErrorDialog(shown);
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x01ca)"));
    // The maximum of 800 came from the sniff answer and stays although the read as a whole failed.
    EXPECT_EQ(handler.SniffMaxInterval, 800);

    // A value too big for the command is refused before anything is sent.
    handler.SniffMaxInterval = 70000;
    sim->clearRequests();
    expectErrorDialog(shown);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Failed);
    EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x02c9)"));
    // The refused sniff write also ends the page's write: no park request follows it.
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(PowerSavePage, SectionAndLoadRules)
{
    connect("qz310-3.01");
    readPage();
    // Park is off, so its interval lines are left out; just its "No" is saved.
    EXPECT_EQ(savedSection(), QByteArray("# Power save settings\r\n"
                                         "Sniff mode enabled: Yes\r\n"
                                         "Sniff max interval: 800\r\n"
                                         "Sniff min interval: 400\r\n"
                                         "Sniff attempt: 4\r\n"
                                         "Sniff timeout: 2\r\n"
                                         "Park mode enabled: No\r\n"
                                         "\r\n\r\n"));
    handler.AdvancedShown = 0;
    EXPECT_TRUE(savedSection().isEmpty());

    handler.LoadFromFile(
        SettingsFile("Sniff mode enabled: yes\r\nPark mode enabled: Yes\r\n"
                     "Park max interval: 300\r\nPark min interval: x\r\nSniff timeout: -1\r\n"));
    EXPECT_EQ(handler.SniffEnabled, 1); // "yes" is not "No"
    // The -1 in the file is ignored and the 2 read from the module stays.
    EXPECT_EQ(handler.SniffTimeout, 2);
    EXPECT_EQ(handler.ParkEnabled, 1);
    EXPECT_EQ(handler.BeaconMaxInterval, 300);
    // The x is not a number, and as this profile has park off the minimum was still 0.
    EXPECT_EQ(handler.BeaconMinInterval, 0);
    // No UpdateView is called here, so the load itself has refreshed the page. Park is on now, and
    // its minimum shows as 0, not as an empty field.
    EXPECT_EQ(fields(), (QStringList{"800", "400", "4", "2", "300", "0"}));
    handler.LoadFromFile(SettingsFile("Sniff mode enabled: No\r\nSniff max interval: 99999\r\n"));
    EXPECT_EQ(handler.SniffEnabled, 0);
    // Unlike the power table, whose load ignores numbers beyond 16 bits, this page takes 99999 as
    // it is; the range is checked by validation once sniff is on.
    EXPECT_EQ(handler.SniffMaxInterval, 99999);
    // Switching sniff off empties its fields on the page, although the handler still holds the
    // numbers.
    EXPECT_EQ(fields(), (QStringList{"", "", "", "", "300", "0"}));
}

TEST_F(PowerSavePage, FieldsTakeFiveCharacters)
{
    // Sniff has to be on, otherwise the field is disabled and takes no keys.
    handler.SniffEnabled = 1;
    handler.SniffMaxInterval = 1;
    view.UpdateView();
    view.Page()->show();
    auto* field = control<QLineEdit>("sniffMinInt");
    field->clear();
    field->setFocus();
    // The letter is dropped and uses no room, so 1, 2, 3, 4 and 5 fill the field and the 6 no
    // longer fits.
    QTest::keyClicks(field, QStringLiteral("1a23456")); // the sixth digit is refused with a beep
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
    EXPECT_EQ(handler.SniffMinInterval, 12345);
}

} // namespace

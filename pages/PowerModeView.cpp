/*
 * Carries values both ways between the rows of the form and the power states of the model. A
 * user's edit reaches ControlChanged, which stores it in the model and then calls UpdateView; that
 * shows every row again through showState, because one state's duration can open or close the next
 * state's list. Text changes raised by this showing come back to ControlChanged, which stops at
 * ShowingValues, so the two don't call each other endlessly. Both directions find their controls
 * in controls_, so the constructor fills it before it routes events.
 */
#include "PowerModeView.h"

#include "Accessibility.h"
#include "KeyFilter.h"
#include "SettingsFile.h"
#include "ui_PowerModePage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>

#include <cstddef>

namespace {
constexpr int kMaxTypedCharacters = 5;

// The modes of each list's entries, in the order of the form: Active, Sniff, Passive, Disabled.
constexpr std::array<std::uint8_t, 4> kModeOfEntry{PowerSetHandler::ModeActive, PowerSetHandler::ModeSniff,
                                                   PowerSetHandler::ModePassive,
                                                   PowerSetHandler::ModeDisabledChosen};
} // namespace

PowerModeView::PowerModeView(PowerSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    controls_ = {{
        {ui->Box1, {ui->Edit1_1, ui->Edit1_2, ui->Edit1_3, ui->Edit1_4, ui->Edit1_5}},
        {ui->Box2, {ui->Edit2_1, ui->Edit2_2, ui->Edit2_3, ui->Edit2_4, ui->Edit2_5}},
        {ui->Box3, {ui->Edit3_1, ui->Edit3_2, ui->Edit3_3, ui->Edit3_4, ui->Edit3_5}},
        {ui->Box4, {ui->Edit4_1, ui->Edit4_2, ui->Edit4_3, ui->Edit4_4, ui->Edit4_5}},
        {ui->Box5, {ui->Edit5_1, ui->Edit5_2, ui->Edit5_3, ui->Edit5_4, ui->Edit5_5}},
    }};
    for (const StateControls& state : controls_) {
        // The mode is kept as the entry's item data: showState looks an entry up by it and
        // ControlChanged reads it back. An entry added to the form or moved there needs the same
        // change in kModeOfEntry.
        for (std::size_t entry = 0; entry < kModeOfEntry.size(); ++entry)
            state.mode->setItemData(static_cast<int>(entry), int{kModeOfEntry[entry]});
        // The value columns are as wide as their captions, and at least as wide as six digits.
        for (QLineEdit* edit : state.values) {
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
            // Ignored makes the layout disregard the edit's own width hint, so only the minimum
            // width set above still counts.
            edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            InstallKeyFilter(edit, NumberKeys(kMaxTypedCharacters, true));
        }
    }
    // Each field is named after its state and its column ("State 2, Min interval").
    Accessibility::NameTableCells(*ui->tableLayout);
    RouteControlEvents(Page(), Page());
    model_.SetObserver(this);
}

PowerModeView::~PowerModeView()
{
    // This runs before the base class deletes the page, so the model can't call a view whose
    // controls are gone.
    model_.SetObserver(nullptr);
}

void PowerModeView::UpdateView()
{
    const ShowingView showing(*this);
    for (int i = 0; i < PowerSetHandler::StateCount; ++i)
        showState(i);
    // The first state has no state before it, so showState closes its list when it is not in use.
    // Without this line the user could not switch that state on again.
    controls_[0].mode->setEnabled(true);
}

void PowerModeView::showState(int index)
{
    const PowerSetHandler::PowerState& state = model_.States[static_cast<std::size_t>(index)];
    const StateControls& controls = controls_[static_cast<std::size_t>(index)];
    auto enableValues = [&controls](bool timing, bool duration) {
        for (int column = 0; column < 4; ++column)
            controls.values[static_cast<std::size_t>(column)]->setEnabled(timing);
        controls.values[4]->setEnabled(duration);
    };
    auto showMode = [&controls](std::uint8_t mode) {
        controls.mode->setCurrentIndex(controls.mode->findData(int{mode}));
    };
    if (state.inUse) {
        controls.mode->setEnabled(true);
        switch (state.mode) {
        case PowerSetHandler::ModeActive:
            showMode(PowerSetHandler::ModeActive);
            enableValues(false, true);
            break;
        case PowerSetHandler::ModeSniff:
            showMode(PowerSetHandler::ModeSniff);
            enableValues(true, true);
            break;
        case PowerSetHandler::ModePassive:
            showMode(PowerSetHandler::ModePassive);
            enableValues(false, true);
            break;
        default: // a mode without an entry: the list and the edits stay as they are
            break;
        }
    } else {
        const PowerSetHandler::PowerState* previous =
            index > 0 ? &model_.States[static_cast<std::size_t>(index - 1)] : nullptr;
        // An unused state can be chosen only after a used one that ends: with state 1 in use and
        // duration 0, the list of state 2 is closed; with duration 5 it is open. A state already
        // in use keeps its list open whatever the one before it holds.
        controls.mode->setEnabled(previous && previous->inUse && previous->duration != 0);
        showMode(PowerSetHandler::ModeDisabledChosen);
        enableValues(false, false);
    }
    for (int column = 0; column < PowerSetHandler::ValueColumns; ++column) {
        QLineEdit* edit = controls.values[static_cast<std::size_t>(column)];
        // Text that is no number counts as 0: "007" stays for a held 7, and a field just emptied
        // stays empty for a held 0 instead of turning into "0" under the user's hands.
        const int value = PowerSetHandler::ValueOf(state, column);
        // What is being typed stays as typed while it says the same number.
        if (StrToIntDef(edit->text(), 0) != value)
            edit->setText(QString::asprintf("%d", value));
    }
}

void PowerModeView::ControlChanged(QObject* sender)
{
    model_.Modified = 1;
    // What the view's own showing raises changes no held value.
    if (ShowingValues())
        return;
    for (int i = 0; i < PowerSetHandler::StateCount; ++i) {
        const StateControls& controls = controls_[static_cast<std::size_t>(i)];
        if (sender == controls.mode) {
            // With no entry selected there is no item data, and the held mode stays.
            if (const QVariant mode = controls.mode->currentData(); mode.isValid())
                model_.ChooseMode(i, static_cast<std::uint8_t>(mode.toInt()));
            break;
        }
        PowerSetHandler::PowerState& state = model_.States[static_cast<std::size_t>(i)];
        for (int column = 0; column < PowerSetHandler::ValueColumns; ++column) {
            if (sender == controls.values[static_cast<std::size_t>(column)]) {
                const int typed = StrToIntDef(controls.values[static_cast<std::size_t>(column)]->text(), 0);
                // The model holds 16 bits, but five digits can exceed 65535: 70000 is stored as
                // 4464, and the UpdateView below then puts 4464 in the field.
                PowerSetHandler::ValueOf(state, column) = static_cast<std::uint16_t>(typed & 0xFFFF);
            }
        }
    }
    UpdateView();
}

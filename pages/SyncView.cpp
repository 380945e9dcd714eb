#include "SyncView.h"

#include "CodecGainBars.h"
#include "GreyCaption.h"
#include "ui_SyncPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QVariant>
#include <QWidget>

#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>

namespace {

using Sync = SynchronousConnectionSetHandler;

constexpr qsizetype kMaxLatencyDigits = 5;

// Each entry of `box` carries the value of the choice with its text. The form's entries are shown
// translated: each is matched with the choice's text in the same translation (the form's own), so the
// binding holds in every language.
void bindChoices(QComboBox* box, std::span<const Sync::Choice> choices)
{
    for (int entry = 0; entry < box->count(); ++entry)
        for (const Sync::Choice& choice : choices)
            if (box->itemText(entry) == QCoreApplication::translate("SyncPage", choice.text))
                box->setItemData(entry, choice.value);
}

// The value of the entry the user has chosen in `box`, or none.
std::optional<std::int32_t> chosenValue(const QComboBox* box)
{
    const int entry = ChosenEntry(box);
    if (entry < 0)
        return std::nullopt;
    const QVariant value = box->itemData(entry);
    if (!value.isValid())
        return std::nullopt;
    return value.toInt();
}

// What an edit holds: an unsigned decimal, or nothing when the text holds no number.
std::optional<std::int64_t> typedNumber(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.cbegin(), digits.cend(), value);
    if (digits.isEmpty() || error != std::errc() || end != digits.cend() ||
        value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}
} // namespace

SyncView::SyncView(SynchronousConnectionSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    bindChoices(ui->ComboBoxVoiceSetting, Sync::VoiceSettings());
    bindChoices(ui->ComboBoxRetEffort, Sync::RetransmissionEfforts());
    bindChoices(ui->ComboBoxPacketType, Sync::PacketTypes());
    CodecGains::SetUpBar(ui->TrackBarInputGain, GainChannel::Input);
    CodecGains::SetUpBar(ui->TrackBarOutputGain, GainChannel::Output);
    RouteControlEvents(Page(), Page());
    for (QLineEdit* edit : {ui->EditTxB, ui->EditRxB, ui->EditMaxLatency})
        InstallKeyFilter(edit,
                         [this](QChar typed, const QLineEdit& sender) { return FilterKey(sender, typed); });
    model_.SetObserver(this);
    // The page shows the held values from the start; that showing is no edit.
    UpdateView();
    model_.Modified = 0;
}

SyncView::~SyncView()
{
    model_.SetObserver(nullptr);
}

// Digits and backspace only, in the three edits. The latency takes five digits by typing; its edit has
// no length limit of its own, because it shows "Don't care" while the settings are left open.
KeyVerdict SyncView::FilterKey(const QLineEdit& sender, QChar key) const
{
    if (!IsDigitKey(key) && !IsBackspaceKey(key))
        return KeyVerdict::Refuse;
    const qsizetype kept = sender.text().size() - sender.selectedText().size();
    if (&sender == ui->EditMaxLatency && IsDigitKey(key) && kept >= kMaxLatencyDigits)
        return KeyVerdict::Refuse;
    return KeyVerdict::Accept;
}

GainControls SyncView::inputControls() const
{
    return {ui->TrackBarInputGain, ui->labelSyncInputGainMax, ui->labelSyncInputGainMin,
            ui->labelSyncInputGainValue};
}

GainControls SyncView::outputControls() const
{
    return {ui->TrackBarOutputGain, ui->labelSyncOutputGainMax, ui->labelSyncOutputGainMin,
            ui->labelSyncOutputGainValue};
}

// Setting texts, states and bar positions here raises their change events, which change no held value
// (the page's own showing); the lists' selections raise none. A list keeps its entry while the held
// value is one it has no entry for; the packet types show "ALL packet types" then.
void SyncView::UpdateView()
{
    const ShowingView showing(*this);
    if (const int entry = ui->ComboBoxVoiceSetting->findData(model_.VoiceSetting); entry != -1)
        ui->ComboBoxVoiceSetting->setCurrentIndex(entry);
    const int packetEntry = ui->ComboBoxPacketType->findData(model_.PacketType);
    ui->ComboBoxPacketType->setCurrentIndex(
        packetEntry != -1 ? packetEntry : ui->ComboBoxPacketType->findData(Sync::AllPacketTypes));

    CodecGains::Show(inputControls(), GainChannel::Input, model_.Input);
    CodecGains::Show(outputControls(), GainChannel::Output, model_.Output);
    showConnection();

    if (const int entry = ui->ComboBoxRetEffort->findData(model_.RetransmissionEffort); entry != -1)
        ui->ComboBoxRetEffort->setCurrentIndex(entry);
    noteChosenEntries();
}

// The model learns which lists show an entry, for the check before a write.
void SyncView::noteChosenEntries()
{
    model_.VoiceSettingChosen = ChosenEntry(ui->ComboBoxVoiceSetting) != -1;
    model_.RetransmissionEffortChosen = ChosenEntry(ui->ComboBoxRetEffort) != -1;
    model_.PacketTypeChosen = ChosenEntry(ui->ComboBoxPacketType) != -1;
}

void SyncView::showConnection()
{
    const bool on = model_.Enabled != 0;
    const bool sco = model_.ScoPacketType();
    ui->CheckBoxSyncConnection->setChecked(on);
    ui->CheckBoxDontCare->setChecked(model_.DontCare != 0);

    // The bandwidths, latency and effort can be chosen only on a connection with an eSCO packet type
    // whose settings are not left open.
    const bool parametersOpen = on && !sco && !model_.DontCare;
    for (QWidget* control :
         {static_cast<QWidget*>(ui->LabelTxB), static_cast<QWidget*>(ui->EditTxB),
          static_cast<QWidget*>(ui->LabelRxB), static_cast<QWidget*>(ui->EditRxB),
          static_cast<QWidget*>(ui->LabelMaxLatency), static_cast<QWidget*>(ui->EditMaxLatency),
          static_cast<QWidget*>(ui->LabelRetEffort), static_cast<QWidget*>(ui->ComboBoxRetEffort)})
        control->setEnabled(parametersOpen);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->CheckBoxDontCare), static_cast<QWidget*>(ui->LabelVoiceSetting),
          static_cast<QWidget*>(ui->ComboBoxVoiceSetting), static_cast<QWidget*>(ui->LabelPktType),
          static_cast<QWidget*>(ui->ComboBoxPacketType)})
        control->setEnabled(on);
    SetCaptionGrey(ui->groupSyncCodecGains, !on);
    CodecGains::SetEnabled(inputControls(), on && model_.Input.Adjustable());
    CodecGains::SetEnabled(outputControls(), on && model_.Output.Adjustable());

    if (model_.DontCare) {
        for (QLineEdit* edit : {ui->EditTxB, ui->EditRxB, ui->EditMaxLatency})
            edit->setText(QCoreApplication::translate("SyncPage", "Don't care"));
    } else {
        ui->EditTxB->setText(Sync::NumberText(model_.TransmitBandwidth));
        ui->EditRxB->setText(Sync::NumberText(model_.ReceiveBandwidth));
        ui->EditMaxLatency->setText(Sync::NumberText(model_.MaxLatency));
    }
}

void SyncView::ControlChanged(QObject* sender)
{
    model_.Modified = 1;
    if (ShowingValues())
        return;
    auto takeNumber = [](const QLineEdit* edit, std::int64_t& held) {
        if (const std::optional<std::int64_t> value = typedNumber(edit->text()))
            held = *value;
    };
    if (sender == ui->EditTxB) {
        takeNumber(ui->EditTxB, model_.TransmitBandwidth);
        return;
    }
    if (sender == ui->EditRxB) {
        takeNumber(ui->EditRxB, model_.ReceiveBandwidth);
        return;
    }
    if (sender == ui->EditMaxLatency) {
        takeNumber(ui->EditMaxLatency, model_.MaxLatency);
        return;
    }

    if (sender == ui->CheckBoxSyncConnection) {
        model_.SwitchConnection(ui->CheckBoxSyncConnection->isChecked() ? 1 : 0);
    } else if (sender == ui->CheckBoxDontCare) {
        model_.DontCare = ui->CheckBoxDontCare->isChecked() ? 1 : 0;
    } else if (sender == ui->ComboBoxPacketType) {
        if (const std::optional<std::int32_t> type = chosenValue(ui->ComboBoxPacketType))
            model_.PacketType = *type;
    } else if (sender == ui->ComboBoxRetEffort) {
        if (const std::optional<std::int32_t> effort = chosenValue(ui->ComboBoxRetEffort))
            model_.RetransmissionEffort = *effort;
    } else if (sender == ui->ComboBoxVoiceSetting) {
        const std::optional<std::int32_t> voice = chosenValue(ui->ComboBoxVoiceSetting);
        // Typed text that names no entry changes no held value, and stays in the box while it is typed;
        // the list then shows no voice setting.
        model_.VoiceSettingChosen = voice.has_value();
        if (!voice)
            return;
        model_.VoiceSetting = *voice;
    } else if (sender == ui->TrackBarInputGain) {
        model_.Input.Gain = ui->TrackBarInputGain->value();
    } else if (sender == ui->TrackBarOutputGain) {
        model_.Output.Gain = ui->TrackBarOutputGain->value();
    } else {
        return;
    }
    model_.ApplyConnectionRules();
    UpdateView();
}

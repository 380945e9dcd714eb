#include "AudioView.h"

#include "GreyCaption.h"
#include "ui_AudioPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <cstddef>

AudioView::AudioView(ScoSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    // The list's entries carry the packet type each one stands for.
    for (std::size_t entry = 0; entry < ScoSetHandler::PacketTypes.size(); ++entry)
        ui->comboSCOPacketType->setItemData(static_cast<int>(entry), ScoSetHandler::PacketTypes[entry]);
    CodecGains::SetUpBar(ui->trackInputGain, GainChannel::Input);
    CodecGains::SetUpBar(ui->trackOutputGain, GainChannel::Output);
    RouteControlEvents(Page(), Page());
    // Every change shows the page again: the bars, labels and lists follow the check box and each other.
    SetViewFollowsChanges(true);
    model_.SetObserver(this);
    // The first showing raises change events of its own, which are no edit.
    const std::uint8_t modified = model_.Modified;
    UpdateView();
    model_.Modified = modified;
}

AudioView::~AudioView()
{
    model_.SetObserver(nullptr);
}

GainControls AudioView::inputControls() const
{
    return {ui->trackInputGain, ui->labelInputGainMax, ui->labelInputGainMin, ui->labelInputGainValue};
}

GainControls AudioView::outputControls() const
{
    return {ui->trackOutputGain, ui->labelOutputGainMax, ui->labelOutputGainMin, ui->labelOutputGainValue};
}

// A track bar's position and a check box's state set here raise their change events, which change no
// held value (the page's own showing); the list's selection raises none.
void AudioView::UpdateView()
{
    const ShowingView showing(*this);
    ui->checkEnableSCO->setChecked(model_.ScoEnabled != 0);

    const bool on = model_.ScoEnabled != 0;
    CodecGains::SetEnabled(outputControls(), on && model_.Output.Adjustable());
    CodecGains::SetEnabled(inputControls(), on && model_.Input.Adjustable());
    ui->labelSCOPacketType->setEnabled(on);
    ui->comboSCOPacketType->setEnabled(on);
    SetCaptionGrey(ui->groupCodecGains, !on);

    // A packet type the list does not have leaves the list as it was.
    if (const int entry = ui->comboSCOPacketType->findData(model_.PacketType); entry >= 0)
        ui->comboSCOPacketType->setCurrentIndex(entry);

    CodecGains::Show(inputControls(), GainChannel::Input, model_.Input);
    CodecGains::Show(outputControls(), GainChannel::Output, model_.Output);
}

void AudioView::ControlChanged(QObject* sender)
{
    model_.Modified = 1;
    if (ShowingValues())
        return;
    if (sender == ui->checkEnableSCO) {
        model_.SetScoEnabled(ui->checkEnableSCO->isChecked());
    } else if (sender == ui->trackInputGain) {
        model_.Input.Gain = ui->trackInputGain->value();
    } else if (sender == ui->trackOutputGain) {
        model_.Output.Gain = ui->trackOutputGain->value();
    } else if (sender == ui->comboSCOPacketType) {
        if (ui->comboSCOPacketType->currentIndex() >= 0)
            model_.PacketType = ui->comboSCOPacketType->currentData().toInt();
    }
}

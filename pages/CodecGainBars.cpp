/*
 * Puts one codec gain on a slider and three labels. SetUpBar gives the slider its fixed look and
 * steps, and AudioView calls it once before the first Show; Show then sets range, position and
 * texts from the gain, while SetEnabled switches the four widgets together.
 */
#include "CodecGainBars.h"

#include "NotAvailable.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace {
const QString kNotAvailable = NotAvailableText();
} // namespace

namespace CodecGains {

void Show(const GainControls& controls, GainChannel channel, const CodecGain& gain)
{
    // The channel's name as the page shows it (the check's messages keep the core's own).
    const QString name = channel == GainChannel::Input
                             ? QCoreApplication::translate("CodecGainBars", "Input gain")
                             : QCoreApplication::translate("CodecGainBars", "Output gain");
    controls.minLabel->setText(QStringLiteral("0"));
    if (!gain.Adjustable()) {
        controls.bar->setRange(0, 0);
        controls.bar->setValue(0);
        controls.maxLabel->setText(kNotAvailable);
        controls.valueLabel->setText(name + QStringLiteral(": ") + kNotAvailable);
        return;
    }
    // The range comes before the value because a slider clamps to its current range: after a range
    // of 0 to 0, a gain of 9 set first would end at 0. A negative maximum counts as 0, since
    // std::clamp needs its lower bound not above the upper.
    controls.bar->setRange(0, std::max(gain.Max, 0));
    controls.bar->setValue(std::clamp(gain.Gain, 0, std::max(gain.Max, 0)));
    controls.maxLabel->setText(QString::number(gain.Max));
    controls.valueLabel->setText(name + QStringLiteral(": ") + QString::number(gain.Gain));
}

void SetEnabled(const GainControls& controls, bool enabled)
{
    for (QWidget* control :
         {static_cast<QWidget*>(controls.bar), static_cast<QWidget*>(controls.maxLabel),
          static_cast<QWidget*>(controls.minLabel), static_cast<QWidget*>(controls.valueLabel)})
        control->setEnabled(enabled);
}

void SetUpBar(QSlider* bar, GainChannel channel)
{
    bar->setAccessibleName(ChannelName(channel));
    bar->setOrientation(Qt::Vertical);
    bar->setTickPosition(QSlider::TicksBothSides);
    bar->setTickInterval(1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
}
} // namespace CodecGains

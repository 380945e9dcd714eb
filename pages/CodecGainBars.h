#pragma once
// How both audio pages show a codec gain (CodecGains.h): on a vertical track bar from 0 at the bottom to
// the module's maximum at the top, with three labels. The bar's value is the gain, so its filled part
// shows how high the gain is.

#include "CodecGains.h"

class QLabel;
class QSlider;

// The bar and its three labels of one gain.
struct GainControls
{
    QSlider* bar = nullptr;
    QLabel* maxLabel = nullptr;   // above the bar
    QLabel* minLabel = nullptr;   // below the bar
    QLabel* valueLabel = nullptr; // "Input gain: 5"
};

namespace CodecGains {
// Shows `gain` on its bar and labels: the maximum above, "0" below, the value beside, or "N/A" when the
// gain is not adjustable (the bar then has the range 0 ... 0). A gain outside 0 ... maximum shows the bar
// at its nearest end and the label with the gain held.
void Show(const GainControls& controls, GainChannel channel, const CodecGain& gain);
// Enables or disables the bar with its three labels.
void SetEnabled(const GainControls& controls, bool enabled);
// Sets up a bar as the pages use it: vertical, a tick at every gain, the highest gain at the top, named
// after its gain ("Input gain") for a screen reader.
void SetUpBar(QSlider* bar, GainChannel channel);
} // namespace CodecGains

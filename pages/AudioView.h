#pragma once
// The view of the "Audio settings" page: the audio connection's check box, its packet type list and the
// codec gains' bars. Every change shows the page again, as the bars, labels and list follow the check box
// and each other.

#include "CodecGainBars.h"
#include "PageView.h"
#include "ScoSetHandler.h"

class QWidget;

namespace Ui {
class AudioPage;
}

class AudioView final : public PageViewOf<Ui::AudioPage>
{
public:
    explicit AudioView(ScoSetHandler& model, QWidget* parent = nullptr);
    ~AudioView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    GainControls inputControls() const;
    GainControls outputControls() const;

    ScoSetHandler& model_;
};

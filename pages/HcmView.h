#pragma once
// The view of the "HCM" page: one editable list of the two modes the module may switch to host
// controlled mode in. No entry (typed text that names no mode, or a module's value the list lacks) stands
// for "not allowed".

#include "HCMSetHandler.h"
#include "PageView.h"

class QWidget;

namespace Ui {
class HcmPage;
}

class HcmView final : public PageViewOf<Ui::HcmPage>
{
public:
    explicit HcmView(HCMSetHandler& model, QWidget* parent = nullptr);
    ~HcmView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    HCMSetHandler& model_;
};

#pragma once
// The view of the "General" page: the module's identity, read-only, and the two names other devices see,
// which the user edits.

#include "GenSetHandler.h"
#include "PageView.h"

class QWidget;

namespace Ui {
class GeneralPage;
}

class GeneralView final : public PageViewOf<Ui::GeneralPage>
{
public:
    explicit GeneralView(GenSetHandler& model, QWidget* parent = nullptr);
    ~GeneralView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    GenSetHandler& model_;
    int deviceNameLimit_ = 0; // what the edits take by typing
    int serviceNameLimit_ = 0;
};

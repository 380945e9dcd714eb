#pragma once
// The view of the "Connecting" page: the connecting device mode's radio button, the security list with the
// group of each security mode (the connect address, the paired device) active only while its mode is in
// effect on the connecting side.

#include "ConSetHandler.h"
#include "DeviceModeView.h"

class QWidget;

namespace Ui {
class ConnectingPage;
}

class ConnectingView final : public DeviceModeView<Ui::ConnectingPage>
{
public:
    explicit ConnectingView(ConSetHandler& model, QWidget* parent = nullptr);
    ~ConnectingView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    ConSetHandler& model_;
};

#pragma once
// The view of the "Endpoint" page: the endpoint device mode's radio button, the security list with the
// group of each security mode (the accept address, the passkey, the paired device) active only while its
// mode is in effect on an endpoint.

#include "DeviceModeView.h"
#include "EndpSetHandler.h"

class QWidget;

namespace Ui {
class EndpointPage;
}

class EndpointView final : public DeviceModeView<Ui::EndpointPage>
{
public:
    explicit EndpointView(EndpSetHandler& model, QWidget* parent = nullptr);
    ~EndpointView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    EndpSetHandler& model_;
};

#pragma once
// The view of the generation-4 "Connection" page: the device mode, the row of address edits showing the
// address the mode edits, the security, encryption and passkey, the advanced RFCOMM server channel and
// the paired device. "Find device..." runs the generation-4 device search; the address picked there goes
// into the address being edited.

#include "ConEpSetHandler.h"
#include "InquiryHandler_v4_0.h"
#include "PageView.h"

#include <array>

class QLineEdit;
class QWidget;

namespace Ui {
class ConnectionPage;
}

class ConnectionView final : public PageViewOf<Ui::ConnectionPage>
{
public:
    explicit ConnectionView(ConEpSetHandler& model, QWidget* parent = nullptr);
    ~ConnectionView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

    // "Find device...": the search, and the address picked there into the address being edited.
    void FindDevice();
    InquiryHandler_v4_0& Search() { return search_; }

private:
    ConEpSetHandler& model_;
    std::array<QLineEdit*, 6> addressEdits_{};
    int passkeyTypingLimit_ = 0;
    InquiryHandler_v4_0 search_;
};

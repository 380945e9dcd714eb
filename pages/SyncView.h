#pragma once
// The view of the "Synchronous connection" page: the switch, "don't care", the connection's parameters
// and the two codec gains. The bandwidths, latency and effort can be edited only on a connection with an
// eSCO packet type whose settings are not left open; the rest only while the connection is on.

#include "KeyFilter.h"
#include "PageView.h"
#include "SynchronousConnectionSetHandler.h"

#include <QChar>

class QLineEdit;
class QWidget;
struct GainControls;

namespace Ui {
class SyncPage;
}

class SyncView final : public PageViewOf<Ui::SyncPage>
{
public:
    explicit SyncView(SynchronousConnectionSetHandler& model, QWidget* parent = nullptr);
    ~SyncView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

    // What a typed character does in one of the page's edits (the page's key filter).
    KeyVerdict FilterKey(const QLineEdit& sender, QChar key) const;

private:
    void showConnection();
    void noteChosenEntries();
    GainControls inputControls() const;
    GainControls outputControls() const;

    SynchronousConnectionSetHandler& model_;
};

#pragma once
// The view of the "Scan and Output power" page: the inquiry and page scans, each with its check box and its
// interval and window edits (empty while the scan is off), and the two power edits.

#include "KeyFilter.h"
#include "PageView.h"
#include "SopSetHandler.h"

class QLineEdit;
class QWidget;

namespace Ui {
class ScanOutputPage;
}

class ScanOutputView final : public PageViewOf<Ui::ScanOutputPage>
{
public:
    explicit ScanOutputView(SopSetHandler& model, QWidget* parent = nullptr);
    ~ScanOutputView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

    // What a typed character does in one of the page's edits (the page's key filter).
    KeyVerdict FilterKey(const QLineEdit& sender, QChar key) const;

private:
    void takeFieldTexts();

    SopSetHandler& model_;
};

#pragma once
// The view of the "Other" page: the class-of-device lists and hexadecimal field, serial handshake
// emulation, the link supervision timeout's box and track bar, the performance optimisation and the
// quality of service. Every change shows the page again, as the lists, the field and the bar's label
// follow each other.

#include "OtherSetHandler.h"
#include "PageView.h"

class QWidget;

namespace Ui {
class OtherPage;
}

class OtherView final : public PageViewOf<Ui::OtherPage>
{
public:
    explicit OtherView(OtherSetHandler& model, QWidget* parent = nullptr);
    ~OtherView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    void showClassOfDevice();
    void fillMinorList(int majorEntry);

    OtherSetHandler& model_;
    int minorListMajor_ = 0;     // the major entry the minor list was last filled for
    bool codTextStale_ = false;  // a choice in the lists: the hexadecimal field shows it in full next
    unsigned codShownAfter_ = 0; // the model's count of replaced classes of device the field has shown
};

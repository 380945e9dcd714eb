#pragma once
// The view of the "Power save" page of generation-3 modules: a check box and the value fields of each of
// the sniff and park modes. A mode's fields are open while its box is ticked and empty while it is off or
// has no values yet.

#include "PageView.h"
#include "PsSetHandler.h"

#include <array>

class QLineEdit;
class QWidget;

namespace Ui {
class PowerSavePage;
}

class PowerSaveView final : public PageViewOf<Ui::PowerSavePage>
{
public:
    explicit PowerSaveView(PsSetHandler& model, QWidget* parent = nullptr);
    ~PowerSaveView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    void showValues();

    PsSetHandler& model_;
    // The value fields, in the order of the model's fields.
    std::array<QLineEdit*, PsSetHandler::FieldCount> fields_{};
};

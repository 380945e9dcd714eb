#pragma once
// The view of the "Power mode" page of generation-4 modules: a row per power state with its mode list and
// its five value fields. A state's values are open as its mode uses them, and a state's mode list only
// while the state before it is in use with a duration.

#include "PageView.h"
#include "PowerSetHandler.h"

#include <array>

class QComboBox;
class QLineEdit;
class QWidget;

namespace Ui {
class PowerModePage;
}

class PowerModeView final : public PageViewOf<Ui::PowerModePage>
{
public:
    explicit PowerModeView(PowerSetHandler& model, QWidget* parent = nullptr);
    ~PowerModeView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    struct StateControls
    {
        QComboBox* mode;
        std::array<QLineEdit*, PowerSetHandler::ValueColumns> values; // min, max, attempt, timeout, duration
    };
    void showState(int index);

    PowerSetHandler& model_;
    std::array<StateControls, PowerSetHandler::StateCount> controls_{};
};

#pragma once
// The view of the "Serial port" page: drop-down lists for the module's UART settings and, in the advanced
// settings of modules with software 3.x or 4.x, the user-defined baud rate with its value edit.
//
// The baud list grows with the module's capabilities and keeps the higher rates once they are in it.
// While the user-defined rate is on, the list carries a "User defined" entry after the rates, which is
// selected.

#include "PageView.h"
#include "SerSetHandler.h"

#include <cstdint>

class QWidget;

namespace Ui {
class SerialPage;
}

class SerialView final : public PageViewOf<Ui::SerialPage>
{
public:
    explicit SerialView(SerSetHandler& model, QWidget* parent = nullptr);
    ~SerialView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

    int UserBaudEntry = -1;           // position of "User defined" in the baud list, -1 while there is none
    std::uint8_t ExtraRatesAdded = 0; // once the higher rates are in the list they stay for the run

private:
    void showUserRateControls(bool enabled);
    void addHigherRates();
    void selectBaudEntry();
    int rateEntryCount() const;
    void selectChoices();

    SerSetHandler& model_;
};

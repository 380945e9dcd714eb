#pragma once
// What the views of the two generation-3 device-mode pages, "Connecting" and "Endpoint", share (their
// models share core/DeviceModeModel.h). Each shows its model's address in six edits, with "Find device..."
// searching into that address and "Pair device..." running the pairing wizard for the paired device, and
// its device-mode radio button, which the window acts on for both pages.
//
// A view names its own controls once, from its constructor (TakeParts); the control events and the
// showing that both pages handle in the same way are here.

#include "AddressEdits.h"
#include "DeviceModeModel.h"
#include "InquiryHandler.h"
#include "PageView.h"
#include "PairHandler.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <initializer_list>

template <class UiForm>
class DeviceModeView : public PageViewOf<UiForm>
{
public:
    InquiryHandler Search;
    PairHandler Pairing;

protected:
    // A view's own controls: its mode radio button, the six edits of the model's address, the dialog
    // buttons, and what the address edits do with a key they do not take.
    struct Parts
    {
        QRadioButton& modeRadio;
        AddressEditSet edits;
        QPushButton& findButton;
        QPushButton& pairButton;
        KeyVerdict refusal;
    };

    DeviceModeView(DeviceModeModel& model, QWidget* parent)
        : PageViewOf<UiForm>(model, parent)
        , deviceModel_(model)
    {
        Search.SetDialogOwner(parent);
        Pairing.SetDialogOwner(parent);
    }

    // Routes the page's change events, installs the address editing and connects the mode radio button
    // (the window's to act on: it tells both pages) and the two dialog buttons.
    void TakeParts(const Parts& parts)
    {
        edits_ = parts.edits;
        this->RouteControlEvents(this->Page(), this->Page());
        InstallAddressEditing(edits_, parts.refusal);
        QObject::connect(&parts.modeRadio, &QRadioButton::clicked, this->Page(),
                         [this] { this->TellDeviceModeChosen(); });
        QObject::connect(&parts.findButton, &QPushButton::clicked, this->Page(), [this] { findDevice(); });
        QObject::connect(&parts.pairButton, &QPushButton::clicked, this->Page(), [this] { pairDevice(); });
    }

    // A change event of the address edits or of `others`: marks the page changed and shows typed address
    // digits in upper case; an address edit's emptiness goes to the model as it is. Outside the view's own
    // showing, an address edit's byte goes into the address. Returns whether the page is still to take the
    // event: not for other senders (the device-mode radio button reaches the window through its click), not
    // while the view shows its values, and not once an address edit's byte is taken.
    bool takeControlEvent(const QObject* sender, std::initializer_list<const QObject*> others)
    {
        const int addressByte = AddressEditIndex(edits_, sender);
        if (addressByte < 0 && std::find(others.begin(), others.end(), sender) == others.end())
            return false;
        deviceModel_.Modified = 1;
        const auto byte = static_cast<std::size_t>(addressByte);
        QLineEdit* const edit = addressByte >= 0 ? edits_[byte] : nullptr;
        if (edit) {
            ShowUpperCase(*edit);
            deviceModel_.AddressByteEmpty[byte] = edit->text().isEmpty();
        }
        // What the view's own showing raises marks the page as an edit would, and changes no held value.
        if (this->ShowingValues())
            return false;
        if (!edit)
            return true;
        deviceModel_.EditedAddress()[byte] = AddressByteOf(*edit);
        return false;
    }

    // The address in its edits, and the paired device (or "Device not paired") in `paired`.
    void showAddresses(QLineEdit& paired)
    {
        ShowAddress(edits_, deviceModel_.EditedAddress());
        paired.setText(PairedDeviceText(deviceModel_.PairedDevice));
    }

    static void setEnabled(std::initializer_list<QWidget*> controls, bool enabled)
    {
        for (QWidget* control : controls)
            control->setEnabled(enabled);
    }

private:
    // The search's and the wizard's handlers get the model's Communicator (the wizard its reports too) as
    // they are when they run.
    void findDevice()
    {
        this->RunDialog([this] {
            Search.SearchInto(deviceModel_.Link(), deviceModel_.EditedAddress());
            this->UpdateView();
        });
    }

    void pairDevice()
    {
        this->RunDialog([this] {
            Pairing.SetReports(deviceModel_.Reports());
            Pairing.PairFrom(deviceModel_.Link(), deviceModel_.PairedDevice);
            this->UpdateView();
        });
    }

    DeviceModeModel& deviceModel_;
    AddressEditSet edits_{};
};

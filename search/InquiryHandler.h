#pragma once
// The generation-3 device search for a page: InquiryHandler runs a search (core/DeviceSearch3.h) with its
// search dialog, which lists each device found, and gives the address the user picks back to its page.
// Each of the two generation-3 pages owns one, and each handler owns its dialog (made when first shown,
// a child of the window SetDialogOwner names).
//
// The dialog's buttons tell the handler what the user asked for, and it acts on that at once; the
// search's timer takes what the module has reported.

#include "AddressText.h"
#include "Communicator.h"
#include "DeviceSearch3.h"
#include "SearchLoop.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class TinqForm;

class InquiryHandler
{
public:
    InquiryHandler();
    ~InquiryHandler();
    InquiryHandler(const InquiryHandler&) = delete;
    InquiryHandler& operator=(const InquiryHandler&) = delete;

    int SetCommunicator(Communicator* communicator);
    // The window the dialog is made a child of, and centred on, when it is first needed (none: a window of
    // its own).
    void SetDialogOwner(QWidget* owner) { owner_ = owner; }

    // Shows the dialog, starts a search and returns when the user has ended the dialog: 1 with the chosen
    // device's address in SelectedAddress, -1 when the user cancelled, closed the window or pressed OK with
    // no row selected.
    int RunSearch();
    // The search on `communicator`, for a page: the chosen device's address goes to `address`, which keeps
    // its value when none was chosen. Returns what RunSearch returns.
    int SearchInto(Communicator* communicator, BtAddress& address);

    // Without a window: one search (DeviceSearch3::Run), `found` seeing each device as it is taken.
    // Returns 1 when the module reported the end, -1 when the search was stopped at the deadline, 0 when
    // it was stopped because asked.
    int RunBatchSearch(std::chrono::milliseconds deadline,
                       const std::function<void(const deviceType&)>& found,
                       const std::function<bool()>& stopWanted = {});

    // The search the dialog shows, and the dialog.
    DeviceSearch3& Search() { return search_; }
    TinqForm& Dialog();
    const FoundDevices& Devices() const { return search_.Devices(); }
    int DeviceCount() const { return search_.Count(); }
    bool Searching() const { return search_.Searching(); }

    BtAddress SelectedAddress{};

private:
    void startSearch();
    void actOnRequest();
    void act();
    void endDialog(int result);

    DeviceSearch3 search_;
    QPointer<TinqForm> dialog_;
    SearchLoop::RequestTurns turns_;
    int request_ = 0;
    bool ended_ = false;
    int result_ = -1;
    QPointer<QWidget> owner_;
};

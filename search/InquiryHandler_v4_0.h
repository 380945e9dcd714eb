#pragma once
// The generation-4 device search for a page: it runs a search (core/DeviceSearch4.h) with the parameters
// of its dialog (TinqFormv4_0), which shows the devices as they arrive (in RSSI mode with fresh values on
// every tick, keeping the user's selection), and hands back the address of the device the user picked.
// The handler owns its dialog (made when first needed, a child of the window SetDialogOwner names).
//
// Everything runs on the GUI thread, on Qt's event loop: the search's timer, the dialog's buttons, and the
// short bounded waits of the start and stop sequences, which keep the windows painted.

#include "Communicator.h"
#include "DeviceSearch4.h"
#include "SearchLoop.h"
#include "TinqFormv4_0.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

class InquiryHandler_v4_0
{
public:
    InquiryHandler_v4_0();
    ~InquiryHandler_v4_0();
    InquiryHandler_v4_0(const InquiryHandler_v4_0&) = delete;
    InquiryHandler_v4_0& operator=(const InquiryHandler_v4_0&) = delete;

    int SetCommunicator(Communicator* communicator);
    // The window the dialog is made a child of, and centred on, when it is first needed (none: a window of
    // its own).
    void SetDialogOwner(QWidget* owner) { owner_ = owner; }

    // Shows the dialog and returns when the user has ended it: 1 when a device was chosen (its address is
    // in SelectedAddress), -1 when the user cancelled, closed the window, or pressed OK without a device.
    int RunSearch();
    // The search on `communicator`, for a page: the chosen device's address goes to `address`, which keeps
    // its value when none was chosen. Returns what RunSearch returns.
    int SearchInto(Communicator* communicator, BtAddress& address);

    // How a search run without the dialog being shown ended.
    enum class BatchOutcome
    {
        Completed,   // the module reported the end; Records()[0, ShownCount()) are the devices
        Refused,     // the module refused the start (nothing found)
        NotEnded,    // the module did not report the end in time; the search was stopped
        Interrupted, // `stopWanted` held before the end; the search was stopped
        Unavailable  // no link to run it with
    };
    // One search with `parameters` (DeviceSearch4::Run), its dialog filled but not shown.
    BatchOutcome RunBatch(const InquiryParameters4& parameters, std::chrono::milliseconds endMargin,
                          const std::function<bool()>& stopWanted = {});

    // The search the dialog shows, and the dialog.
    DeviceSearch4& Search() { return search_; }
    TinqFormv4_0& Dialog();

    bool Searching() const { return search_.Searching(); }
    const DeviceSearch4::RecordList& Records() const { return search_.Records(); }
    int ShownCount() const { return search_.Count(); }

    BtAddress SelectedAddress{};

private:
    void actOnRequests();
    void act(TinqFormv4_0::Request request);
    void startRequested();
    void stopRequested();
    void cancelRequested();
    void okRequested();
    void searchEnded(SearchEnd why);
    QString withFullListNote(const QString& status) const;

    DeviceSearch4 search_;
    QPointer<TinqFormv4_0> form_;
    SearchLoop::RequestTurns turns_;
    TinqFormv4_0::Request request_ = TinqFormv4_0::NoRequest;
    int result_ = -1;
    bool ended_ = false;
    QPointer<QWidget> owner_;
};

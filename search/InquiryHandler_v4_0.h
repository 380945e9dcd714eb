#pragma once
// The search logic of the generation-4 device search: it starts and stops the module's inquiry with the
// parameters of the dialog (TinqFormv4_0), shows the devices the link layer records as they arrive (in
// RSSI mode with fresh values on every tick, keeping the user's selection), and hands back the address of
// the device the user picked. The same search runs without the dialog being shown, for the command-line
// tool.
//
// Everything runs on the GUI thread, on Qt's event loop: the dialog's timer ticks, its buttons, and the
// short bounded waits of the start and stop sequences, which keep the windows painted.

#include "Communicator.h"
#include "TinqFormv4_0.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

class QDialog;
class QEventLoop;
class QTimer;

class InquiryHandler_v4_0
{
public:
    InquiryHandler_v4_0() = default;
    InquiryHandler_v4_0(const InquiryHandler_v4_0&) = delete;
    InquiryHandler_v4_0& operator=(const InquiryHandler_v4_0&) = delete;

    int SetCommunicator(Communicator* communicator);

    // Shows the dialog and returns when the user has ended it: 1 when a device was chosen (its address is
    // in SelectedAddress), -1 when the user cancelled, closed the window, or pressed OK without a device.
    int RunSearch();
    // The search on `communicator`, for a page: the chosen device's address goes to `address`, which keeps
    // its value when none was chosen. Returns what RunSearch returns.
    int SearchInto(Communicator* communicator, BtAddress& address);

    // How a search run without the dialog ended.
    enum class BatchOutcome
    {
        Completed,   // the module reported the end; Records[0, ShownCount) are the devices
        Refused,     // the module refused the start (nothing found)
        NotEnded,    // the module did not report the end in time; the search was stopped
        Interrupted, // `stopWanted` held before the end; the search was stopped
        Unavailable  // no dialog or no link to run it with
    };
    // One search with `parameters`, the dialog's ticks and list, without showing it; waits for the
    // module's end up to the inquiry length plus `endMargin`, or until `stopWanted` holds (looked at every
    // tick).
    BatchOutcome RunBatch(const InquiryParameters4& parameters, std::chrono::milliseconds endMargin,
                          const std::function<bool()>& stopWanted = {});

    // Every tick of a running search: the state, the bar, the new (or in RSSI mode all) records.
    void OnSearchTick();

    // Called for each device when it is first shown (in standard mode a row keeps these values).
    std::function<void(const InquiryRecord4&)> NewDevice;

    BtAddress SelectedAddress{};
    std::uint8_t Searching = 0;
    std::array<InquiryRecord4, Communicator::MaxRecords4> Records{};
    int ShownCount = 0; // records shown in the list

private:
    void actOnRequests();
    void act(int request);
    void startRequested();
    bool startSearch(const InquiryParameters4& parameters);
    void stopRequested();
    void cancelRequested();
    void okRequested();
    void runStopSequence();
    void searchEnded(const QString& status);
    QString withFullListNote(const QString& status) const;
    void connectForm();
    void disconnectForm();

    Communicator* comm_ = nullptr;
    TinqFormv4_0* form_ = nullptr;
    int result_ = -1;
    bool acting_ = false;
    bool ended_ = false;
    std::function<void()> onSearchEnd_;
    QMetaObject::Connection tickConnection_;
};

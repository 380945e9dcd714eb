#pragma once
// The generation-3 device search: InquiryHandler runs the module's inquiry, lists each device found in the
// search dialog (inqForm) and gives the address the user picks back to its page. Each of the two
// generation-3 pages owns one; there is one dialog for the whole program.
//
// The dialog's buttons and its timer drive the search: a button sets the dialog's request code and the
// handler acts on it at once; every tick of the dialog's timer takes what the module has reported.

#include "AddressText.h"
#include "Communicator.h"
#include "SearchLoop.h"

#include <QByteArray>
#include <QMetaObject>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

class QTreeWidget;

// One device found by a generation-3 search.
struct deviceType
{
    QByteArray name;     // the Bluetooth name as reported: at most 32 bytes, up to the first zero byte
    BtAddress address{}; // as reported
    int row = 0;         // the list row that shows the device: the record's position
};

// The records a search keeps; a device found after the last one fits is left out.
inline constexpr int kMaxFoundDevices = 20;
using FoundDevices = std::array<deviceType, kMaxFoundDevices>;

// A reported name: its bytes up to the first zero byte, at most the 32 of the record.
QByteArray ReportedName(const std::array<char, 32>& name);
// Takes the result the link received last and lists it: a new record at `count` and a row of `list`
// (address, name). A result beyond the records' room is taken and left out. Returns the results the link
// still holds, or -1 when it held none.
int TakeAndListResult(Communicator& comm, FoundDevices& devices, int& count, QTreeWidget& list);
// Takes and lists every result the link still holds.
void TakeAndListAllResults(Communicator& comm, FoundDevices& devices, int& count, QTreeWidget& list);
// The record shown in `row` of the list, or nullptr.
const deviceType* DeviceInRow(const FoundDevices& devices, int count, int row);

class InquiryHandler
{
public:
    InquiryHandler();
    ~InquiryHandler();
    InquiryHandler(const InquiryHandler&) = delete;
    InquiryHandler& operator=(const InquiryHandler&) = delete;

    int SetCommunicator(Communicator* communicator);

    // Shows the dialog, starts a search and returns when the user has ended the dialog: 1 with the chosen
    // device's address in SelectedAddress, -1 when the user cancelled, closed the window or pressed OK with
    // no row selected.
    int RunSearch();
    // The search on `communicator`, for a page: the chosen device's address goes to `address`, which keeps
    // its value when none was chosen. Returns what RunSearch returns.
    int SearchInto(Communicator* communicator, BtAddress& address);

    // Without a window (the command-line tool): one search, until the module reports its end, `deadline`
    // has passed or `stopWanted` holds (looked at every tick); then the search is stopped, once, as the
    // Stop button stops it. `found` sees each device as it is listed. Returns 1 when the module reported
    // the end, -1 when the search was stopped at the deadline, 0 when it was stopped because asked.
    int RunBatchSearch(std::chrono::milliseconds deadline,
                       const std::function<void(const deviceType&)>& found,
                       const std::function<bool()>& stopWanted = {});

    BtAddress SelectedAddress{};
    FoundDevices Devices{};
    int DeviceCount = 0;
    std::uint8_t Searching = 0;
    // How many results the link still held after the last take; 0 when a take found nothing.
    int PendingResults = 0;

private:
    void startSearch();
    void actOnRequest();
    void act();
    void OnSearchTick();
    int listResult();
    void finishSearch();
    void stopSequence();
    void endDialog(int result);
    void connectDialog();
    void disconnectDialog();

    Communicator* comm = nullptr;
    QMetaObject::Connection tickConnection_;
    QMetaObject::Connection requestConnection_;
    SearchLoop::RequestTurns turns_;
    bool ended_ = false;
    int result_ = -1;
    std::function<void(const deviceType&)> found_;
};

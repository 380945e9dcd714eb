#pragma once
// The generation-3 device search without a window: DeviceSearch3 runs the module's inquiry over the link,
// takes the devices the module reports and tells whoever listens (a dialog's list, the command-line tool)
// about each one and about the end. It owns the search's state and its stop sequence; its timer paces the
// takes, so nothing waits in a loop of its own.

#include "Communicator.h"
#include "DeviceSearch.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>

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
// The record shown in `row` of a list of the records, or nullptr.
const deviceType* DeviceInRow(const FoundDevices& devices, int count, int row);

class DeviceSearch3 : public QObject
{
    Q_OBJECT
public:
    // The timer ticks this often; the dialogs' bars advance one step per tick.
    static constexpr std::chrono::milliseconds kTick{250};

    explicit DeviceSearch3(QObject* parent = nullptr);

    void SetCommunicator(Communicator* communicator) { comm_ = communicator; }
    void SetTick(std::chrono::milliseconds tick) { timer_.setInterval(tick); }
    // Once the module has reported the end, the results it still holds are taken one a tick (the search
    // dialog), or all in that tick (the pairing wizard's search page).
    void SetTakeAllAtEnd(bool all) { takeAllAtEnd_ = all; }

    // Forgets the devices found, asks the module for an inquiry of 12 units (about 15 s on air) for any
    // class of device and starts taking what it reports.
    void Start();
    // The stop sequence: no more takes, the cancel (sent even when the search has ended: the module then
    // reports the end at once), then the wait for the module's report that the search ended. True when the
    // report came; without it the search counts as stopped all the same. Ended(`why`) follows when the
    // search was running.
    bool Stop(SearchEnd why = SearchEnd::Asked);

    // One search to its end, on the event loop: until the module reports the end (Reported), `deadline`
    // has passed (Deadline) or `stopWanted` holds (Asked, looked at whenever an event has run); the last
    // two stop the search once, as Stop does.
    SearchEnd Run(std::chrono::milliseconds deadline, const std::function<bool()>& stopWanted = {});

    bool Searching() const { return searching_; }
    const FoundDevices& Devices() const { return devices_; }
    int Count() const { return count_; }
    const deviceType* DeviceInRow(int row) const { return ::DeviceInRow(devices_, count_, row); }

Q_SIGNALS:
    // Every tick of a running search, before anything is taken.
    void Ticked();
    // A device taken from the link and kept (in the order taken: the most recently reported first).
    void Found(const deviceType& device);
    void Ended(SearchEnd why);

private:
    void tick();
    int take();
    void finish();

    Communicator* comm_ = nullptr;
    QTimer timer_;
    FoundDevices devices_{};
    int count_ = 0;
    int pending_ = 0; // results the link still held after the last take
    bool searching_ = false;
    bool takeAllAtEnd_ = false;
};

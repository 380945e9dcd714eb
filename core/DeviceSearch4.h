#pragma once
// The generation-4 device search without a window: DeviceSearch4 starts the module's inquiry with the
// given parameters, follows the records the link keeps (one per address) and tells whoever listens (the
// search dialog, the command-line tool) about each device and about the end. It owns the search's state
// and its start and stop sequences; its timer paces the looks at the link.

#include "Communicator.h"
#include "DeviceSearch.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

// What a generation-4 search is started with.
struct InquiryParameters4
{
    static constexpr std::uint32_t GeneralAccessCode = 0x9E8B33; // GIAC
    static constexpr std::uint32_t LimitedAccessCode = 0x9E8B00; // LIAC

    std::uint32_t accessCode = GeneralAccessCode;
    std::uint8_t maxResponses = 10;
    std::uint8_t inquiryLength = 10; // units of 1.28 s, 1 to 48
    std::uint32_t classOfDeviceFilter = 0;
    std::uint8_t inquiryMode = 0; // 0 standard, 1 with RSSI
    std::uint8_t nameRequest = 0; // 1: ask each device for its name
};

// The texts of a record's columns, as the search dialog and the command-line tool show them: address,
// class of device, clock offset, page scan repetition mode, page scan mode, RSSI (N/A where the module gave
// none) and name.
QStringList InquiryRecordTexts(const InquiryRecord4& record);

class DeviceSearch4 : public QObject
{
    Q_OBJECT
public:
    using RecordList = std::array<InquiryRecord4, Communicator::MaxRecords4>;
    // The timer ticks this often while a search runs.
    static constexpr std::chrono::milliseconds kTick{640};
    // One unit of inquiry length lasts 1.28 s on air.
    static constexpr std::chrono::milliseconds kInquiryUnit{1280};

    explicit DeviceSearch4(QObject* parent = nullptr);

    void SetCommunicator(Communicator* communicator) { comm_ = communicator; }
    Communicator* Link() const { return comm_; }
    void SetTick(std::chrono::milliseconds tick) { timer_.setInterval(tick); }
    // Every tick shows every record with its current values (the RSSI mode), or only the new ones. A start
    // sets it from the parameters' inquiry mode.
    void SetShowAllEveryTick(bool all) { showAll_ = all; }

    // Forgets the records of the search before, sends the start and waits for the module's answer, which
    // comes at once, long before a search can end. False when the module refused the start (or the line
    // failed): Ended(Refused) has then been emitted.
    bool Start(const InquiryParameters4& parameters);
    // The stop sequence: no more looks, the cancel, then a bounded wait for the module's report that the
    // search ended; when it never comes the search counts as stopped all the same. True when the report
    // came. Ended(`why`) follows when the search was running.
    bool Stop(SearchEnd why = SearchEnd::Asked);

    // One search to its end, on the event loop: until the module reports the end (Reported, or LineFailed),
    // the inquiry length plus `endMargin` has passed (Deadline) or `stopWanted` holds (Asked, looked at
    // every 100 ms); the last two stop the search once, as Stop does. Refused when the start was refused.
    SearchEnd Run(const InquiryParameters4& parameters, std::chrono::milliseconds endMargin,
                  const std::function<bool()>& stopWanted = {});

    bool Searching() const { return searching_; }
    // The records shown so far: [0, Count()) of Records().
    const RecordList& Records() const { return records_; }
    int Count() const { return shown_; }

Q_SIGNALS:
    // A tick of a running search, before the records are shown.
    void Progressed();
    // Record `index` is to be shown with these values: a new device, or in the RSSI mode again with its
    // fresh values.
    void Shown(int index, const InquiryRecord4& record);
    // A device when it is first shown (in the standard mode its row keeps these values).
    void Found(const InquiryRecord4& record);
    // Every tick, after the records are shown.
    void Ticked();
    void Ended(SearchEnd why);

private:
    void tick();

    Communicator* comm_ = nullptr;
    QTimer timer_;
    RecordList records_{};
    int shown_ = 0;  // records shown in this tick's pass (in the RSSI mode from 0 again)
    int listed_ = 0; // devices shown at all since the start
    bool searching_ = false;
    bool showAll_ = false;
};

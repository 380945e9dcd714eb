#include "DeviceSearch4.h"

#include "AddressText.h"
#include "NotAvailable.h"
#include "PrintableText.h"

#include <QEventLoop>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {
using namespace std::chrono_literals;

// How often a search run to its end asks whether it is to stop: far more often than the ticks, so that a
// stop feels at once.
constexpr auto kAskStopInterval = 100ms;

QString pageScanRepetitionText(std::uint8_t mode)
{
    return mode <= 2 ? QStringLiteral("R%1").arg(mode) : QStringLiteral("Unknown");
}

QString pageScanModeText(std::uint8_t mode)
{
    static const std::array<const char*, 4> kModes{"Mandatory", "Optional I", "Optional II", "Optional III"};
    return mode < kModes.size() ? QString::fromLatin1(kModes[mode]) : QStringLiteral("Unknown");
}

QString rssiText(std::uint16_t raw)
{
    const auto rssi = static_cast<std::int16_t>(raw);
    return rssi == kRssiNotAvailable ? NotAvailableText() : QString::number(rssi);
}

bool ended(int state)
{
    return state == SEARCH_ENDED_EMPTY || state == SEARCH_ENDED_FOUND;
}

bool running(int state)
{
    return state == SEARCH_RUNNING || state == SEARCH_FOUND;
}
} // namespace

DeviceSearch4::DeviceSearch4(QObject* parent)
    : QObject(parent)
{
    timer_.setInterval(kTick);
    connect(&timer_, &QTimer::timeout, this, &DeviceSearch4::tick);
}

bool DeviceSearch4::Start(const InquiryParameters4& p)
{
    records_ = {};
    shown_ = 0;
    listed_ = 0;
    showAll_ = p.inquiryMode == 1;
    comm_->StartInquiry4(p.accessCode, p.maxResponses, p.inquiryLength, p.classOfDeviceFilter, p.inquiryMode,
                         p.nameRequest);
    const int state = SearchWaits::PollUntil(
        *comm_, [this] { return comm_->PollInquiry4(); }, [](int s) { return s != SEARCH_REQUESTED; },
        static_cast<int>(comm_->AnswerTimeout() / SearchWaits::kStopPassPause) + 1,
        SearchWaits::kStopPassPause);
    if (state == SEARCH_ENDED_EMPTY) {
        searching_ = false;
        Q_EMIT Ended(SearchEnd::Refused);
        return false;
    }
    searching_ = true;
    timer_.start();
    return true;
}

bool DeviceSearch4::Stop(SearchEnd why)
{
    timer_.stop();
    comm_->CancelInquiry4();
    const int state = SearchWaits::PollUntil(
        *comm_, [this] { return comm_->PollInquiry4(); }, ended, SearchWaits::kStopPasses,
        SearchWaits::kStopPassPause);
    const bool wasSearching = searching_;
    searching_ = false;
    if (wasSearching)
        Q_EMIT Ended(why);
    return ended(state);
}

SearchEnd DeviceSearch4::Run(const InquiryParameters4& parameters, std::chrono::milliseconds endMargin,
                             const std::function<bool()>& stopWanted)
{
    if (!comm_)
        return SearchEnd::Unavailable;
    if (!Start(parameters))
        return SearchEnd::Refused;
    QEventLoop loop;
    SearchEnd reported = SearchEnd::Reported;
    const QMetaObject::Connection end = connect(this, &DeviceSearch4::Ended, &loop, [&](SearchEnd why) {
        reported = why;
        loop.quit();
    });
    QTimer askStop;
    askStop.setInterval(kAskStopInterval);
    bool asked = false;
    connect(&askStop, &QTimer::timeout, &loop, [&] {
        if (stopWanted && stopWanted()) {
            asked = true;
            loop.quit();
        }
    });
    if (stopWanted)
        askStop.start();
    const auto deadline = parameters.inquiryLength * kInquiryUnit + endMargin;
    const bool inTime = SearchWaits::RunEventsUntil(loop, deadline);
    askStop.stop();
    disconnect(end);
    if ((asked || !inTime) && searching_) {
        const SearchEnd why = asked ? SearchEnd::Asked : SearchEnd::Deadline;
        Stop(why);
        return why;
    }
    return reported;
}

// In the RSSI mode every record is shown with its current values; otherwise a record is shown once, with
// what it first held. Records keep their index, so whoever shows them can keep a selection on its device.
void DeviceSearch4::tick()
{
    const int state = comm_->PollInquiry4();
    if (state == SEARCH_REQUESTED)
        return;
    if (running(state))
        Q_EMIT Progressed();
    if (showAll_)
        shown_ = 0;
    const int listedBefore = listed_;
    const int count = std::min(comm_->CopyInquiryResults4(records_, shown_), Communicator::MaxRecords4);
    for (int i = shown_; i < count; ++i) {
        Q_EMIT Shown(i, records_[static_cast<std::size_t>(i)]);
        if (i >= listedBefore) {
            listed_ = i + 1;
            Q_EMIT Found(records_[static_cast<std::size_t>(i)]);
        }
    }
    shown_ = std::max(shown_, count);
    Q_EMIT Ticked();
    if (ended(state)) {
        timer_.stop();
        searching_ = false;
        Q_EMIT Ended(comm_->LineFailed() ? SearchEnd::LineFailed : SearchEnd::Reported);
    }
}

QStringList InquiryRecordTexts(const InquiryRecord4& r)
{
    return {
        AddressText(r.address),
        QString::asprintf("0x%08X", static_cast<unsigned>(r.classOfDevice)),
        QString::asprintf("%04d", static_cast<int>(r.clockOffset)),
        pageScanRepetitionText(r.pageScanRepetitionMode),
        pageScanModeText(r.pageScanMode),
        rssiText(r.rssi),
        PrintableModuleText(r.Name()),
    };
}

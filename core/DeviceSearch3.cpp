#include "DeviceSearch3.h"

#include <QDeadlineTimer>

#include <algorithm>

QByteArray ReportedName(const std::array<char, 32>& name)
{
    return QByteArray(name.data(), static_cast<qsizetype>(qstrnlen(name.data(), name.size())));
}

const deviceType* DeviceInRow(const FoundDevices& devices, int count, int row)
{
    for (int i = 0; i < std::min(count, kMaxFoundDevices); ++i)
        if (devices[static_cast<std::size_t>(i)].row == row)
            return &devices[static_cast<std::size_t>(i)];
    return nullptr;
}

DeviceSearch3::DeviceSearch3(QObject* parent)
    : QObject(parent)
{
    timer_.setInterval(kTick);
    connect(&timer_, &QTimer::timeout, this, &DeviceSearch3::tick);
}

void DeviceSearch3::Start()
{
    constexpr std::uint8_t kInquiryLength = 12;
    constexpr std::uint32_t kNoClassFilter = 0;
    count_ = 0;
    comm_->StartInquiry3(kInquiryLength, kNoClassFilter, true);
    searching_ = true;
    timer_.start();
}

bool DeviceSearch3::Stop(SearchEnd why)
{
    timer_.stop();
    comm_->CancelInquiry3();
    const bool reported = SearchWaits::WaitForSearchEnd([this] { return comm_->PollInquiry3(); });
    const bool wasSearching = searching_;
    searching_ = false;
    if (wasSearching)
        Q_EMIT Ended(why);
    return reported;
}

SearchEnd DeviceSearch3::Run(std::chrono::milliseconds deadline, const std::function<bool()>& stopWanted)
{
    if (!comm_)
        return SearchEnd::Unavailable;
    Start();
    const QDeadlineTimer until(deadline);
    const auto asked = [&stopWanted] { return stopWanted && stopWanted(); };
    SearchWaits::WaitForEvents([&] { return !searching_ || until.hasExpired() || asked(); });
    if (!searching_)
        return SearchEnd::Reported;
    const SearchEnd why = asked() ? SearchEnd::Asked : SearchEnd::Deadline;
    Stop(why);
    return why;
}

// One result per tick while results come in, the most recently received first; once the module has
// reported the end, what it still holds is taken (one a tick, or all at once) before the search ends.
void DeviceSearch3::tick()
{
    Q_EMIT Ticked();
    const int state = comm_->PollInquiry3();
    if (state == SEARCH_FOUND || (!takeAllAtEnd_ && pending_ > 0)) {
        const int remaining = take();
        pending_ = remaining < 0 ? 0 : remaining;
        return;
    }
    if (comm_->PollInquiry3() == SEARCH_ENDED_FOUND) {
        while (take() > 0) {
        }
        pending_ = 0;
        finish();
        return;
    }
    if (comm_->PollInquiry3() == SEARCH_ENDED_EMPTY)
        finish();
}

// Takes the result the link received last: a new record, unless the records are full. Returns the
// results the link still holds, or -1 when it held none.
int DeviceSearch3::take()
{
    BtAddress address{};
    std::array<char, 32> name{};
    const int remaining = comm_->TakeInquiryResult3(address, name);
    if (remaining < 0 || count_ < 0 || count_ >= kMaxFoundDevices)
        return remaining;
    deviceType& record = devices_[static_cast<std::size_t>(count_)];
    record.name = ReportedName(name);
    record.address = address;
    record.row = count_;
    ++count_;
    Q_EMIT Found(record);
    return remaining;
}

void DeviceSearch3::finish()
{
    timer_.stop();
    searching_ = false;
    Q_EMIT Ended(SearchEnd::Reported);
}

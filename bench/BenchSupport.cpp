/*
 * Starts the simulator and times a client's work against the least the line allows. A recorder
 * turns the link's debug messages into exchanges, which the floor client then replays on the same
 * device with bare system calls; the caller divides its own time by the replay's and has the
 * ratios judged by their median. The recorder works through handlers and pointers that the whole
 * process shares, so one recorder at a time may live, and it must be gone before a measured run
 * starts.
 */
#include "BenchSupport.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h> // tcflush
#include <unistd.h>

// Returns only once the simulator has named its device. When it throws, the destructor does not
// run; QProcess's own destructor then ends the child.
PacedSimulator::PacedSimulator(const QString& program, const QString& profile)
{
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("--profile"), profile, QStringLiteral("--pace")});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000))
        throw std::runtime_error("kestrava-sim did not start");
    // The first output may be only part of a line, so this waits for the newline and gives up
    // after 5 s without new data.
    while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
    }
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    if (device_.isEmpty())
        throw std::runtime_error("kestrava-sim printed no device");
}

PacedSimulator::~PacedSimulator()
{
    process_.terminate();
    if (!process_.waitForFinished(3000))
        process_.kill();
}

double ProcessCpuSeconds()
{
    // This clock sums the time of all threads of this process; the simulator, a child process, is
    // not in it.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Stopwatch::Stopwatch()
    : wallStart_(std::chrono::steady_clock::now())
    , cpuStart_(ProcessCpuSeconds())
{
}

double Stopwatch::wallSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

double Stopwatch::cpuSeconds() const
{
    return ProcessCpuSeconds() - cpuStart_;
}

bool Report(const std::string& what, double value, const char* unit, double limit, bool lessIsBetter)
{
    // The limit itself still meets the target: 1.03 against 1.03 is ok either way round.
    const bool met = lessIsBetter ? value <= limit : value >= limit;
    std::printf("%-58s %10.4f %-4s (target %s %g) %s\n", what.c_str(), value, unit,
                lessIsBetter ? "<=" : ">=", limit, met ? "ok" : "MISSED");
    return met;
}

// ---------------------------------------------------------------------------------------------------------
// Recording our frames

namespace {
constexpr char kLinkCategory[] = "kestrava.link";

// Qt calls the filter and the handler as plain functions without a context argument, so what they
// need stands at file scope.
FrameRecorder* activeRecorder = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
QtMessageHandler previousHandler = nullptr;

void enableLinkDebug(QLoggingCategory* category)
{
    // The earlier filter goes first, so that its rules cannot switch the link's messages off
    // again.
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), kLinkCategory) == 0)
        category->setEnabled(QtDebugMsg, true);
}

void recordFrames(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (activeRecorder && type == QtDebugMsg && qstrcmp(context.category, kLinkCategory) == 0) {
        // A recorded frame ends here and is not printed; other messages go on to the earlier
        // handler.
        activeRecorder->take(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

FrameRecorder::FrameRecorder()
{
    activeRecorder = this;
    // The handler is in place before the filter switches the messages on, so none of them reaches
    // the earlier handler.
    previousHandler = qInstallMessageHandler(recordFrames);
    previousFilter = QLoggingCategory::installFilter(enableLinkDebug);
}

FrameRecorder::~FrameRecorder()
{
    // Undone in reverse: the filter goes while the handler still catches link messages.
    QLoggingCategory::installFilter(previousFilter);
    qInstallMessageHandler(previousHandler);
    previousFilter = nullptr;
    previousHandler = nullptr;
    activeRecorder = nullptr;
}

// "send 01 03 ff 00 55", "recv 01 01 01", "timed out with 01": a request starts an exchange, an answer
// gives the last one its length.
void FrameRecorder::take(const QString& message)
{
    auto bytesAfter = [&message](qsizetype prefix) {
        std::vector<std::uint8_t> bytes;
        for (const QString& hex : message.mid(prefix).split(u' ', Qt::SkipEmptyParts))
            bytes.push_back(static_cast<std::uint8_t>(hex.toUInt(nullptr, 16)));
        return bytes;
    };
    if (message.startsWith(QLatin1String("send "))) {
        // The length stays 0 until an answer is logged, and replay() does not wait after such a
        // request.
        exchanges_.push_back({bytesAfter(5), 0});
    } else if (message.startsWith(QLatin1String("recv ")) && !exchanges_.empty()) {
        // "recv 01 01 01" gives 3. An answer logged before any request has no exchange to belong
        // to and is dropped.
        exchanges_.back().answerLength = static_cast<int>(bytesAfter(5).size());
    } else if (message.startsWith(QLatin1String("timed out"))) {
        ++timeouts_;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The floor client

FloorClient::FloorClient(const std::string& device)
{
    // The line settings stay as our port set them on the same terminal: both clients see the same line.
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

FloorClient::~FloorClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

double FloorClient::replay(const std::vector<Exchange>& exchanges, std::chrono::milliseconds answerTimeout)
{
    using Clock = std::chrono::steady_clock;
    if (fd_ < 0)
        return -1;
    // Input left over from earlier traffic would be taken for the start of the first answer.
    tcflush(fd_, TCIFLUSH);
    // Two header bytes and at most 255 announced by the length byte: no answer can overrun this.
    std::uint8_t answer[2 + 255];
    bytesMoved_ = 0;
    const Clock::time_point start = Clock::now();
    for (const Exchange& exchange : exchanges) {
        std::size_t sent = 0;
        while (sent < exchange.request.size()) {
            // The descriptor does not block, so a write may take only part of the request; `sent`
            // marks where the next one goes on.
            const ssize_t n = ::write(fd_, exchange.request.data() + sent, exchange.request.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return -1;
            } else {
                pollfd writable{fd_, POLLOUT, 0};
                ::poll(&writable, 1, static_cast<int>(answerTimeout.count()));
            }
        }
        if (exchange.answerLength == 0)
            continue;
        // The answer is complete once its header and the bytes its length byte announces are in.
        const Clock::time_point deadline = Clock::now() + answerTimeout;
        int received = 0;
        // answer[1] counts only once both header bytes are in. With 1 in it the answer is complete
        // at 3 bytes.
        while (received < 2 || received < answer[1] + 2) {
            // Rounded up, so that a remainder of 0.4 ms still waits 1 ms instead of counting as a
            // time-out.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return -1;
            pollfd readable{fd_, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left)) <= 0)
                continue;
            // Asks for no more than this answer still lacks: with 2 bytes in and a length byte of
            // 5, that is 5.
            const int wanted = received < 2 ? 2 - received : answer[1] + 2 - received;
            const ssize_t n = ::read(fd_, answer + received, static_cast<std::size_t>(wanted));
            if (n > 0)
                received += static_cast<int>(n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return -1;
        }
        bytesMoved_ += exchange.request.size() + static_cast<std::uint64_t>(received);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------------------------
// Ratios

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count takes the mean of the middle two: 1.00, 1.01, 1.02, 1.04 give 1.015.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool ReportRatios(const std::string& what, const std::vector<double>& ratios, std::optional<double> limit)
{
    // Without a round there is nothing to judge, which counts as a miss even where no limit is
    // set.
    if (ratios.empty()) {
        std::printf("%-58s no rounds measured\n", what.c_str());
        return false;
    }
    const double median = Median(ratios);
    bool met = true;
    if (limit)
        met = Report(what + " (median)", median, "x", *limit);
    else
        std::printf("%-58s %10.4f x    (no target)\n", (what + " (median)").c_str(), median);
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-58s %10s      spread %.4f to %.4f over %zu rounds\n", "", "", *lowest, *highest,
                ratios.size());
    return met;
}

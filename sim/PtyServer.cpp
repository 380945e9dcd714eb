#include "PtyServer.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReadChunk = 4096;

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

void closeFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

timespec toTimespec(SimTime t)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    if (ts.tv_sec == 0 && ts.tv_nsec == 0) {
        ts.tv_nsec = 1; // a zero time would disarm the timer
    }
    return ts;
}

} // namespace

PtyServer::PtyServer(ModuleSimulator& simulator, Options options)
    : simulator_(simulator)
    , options_(options)
{
}

PtyServer::~PtyServer()
{
    Stop();
    std::lock_guard lock(mutex_);
    closeLine();
    closeFd(wakeFd_);
    closeFd(timerFd_);
}

// The client's opens and closes of the slave device, seen through inotify. Our own descriptor was opened
// before the watch, so it is not counted. Without inotify the client counts as always there.
void PtyServer::watchClient()
{
    watchFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd_ >= 0 &&
        inotify_add_watch(watchFd_, devicePath_.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        closeFd(watchFd_);
    }
}

void PtyServer::noteClientOpensAndCloses()
{
    if (watchFd_ < 0) {
        return;
    }
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(watchFd_, buffer.data(), buffer.size());
        if (n <= 0) {
            return;
        }
        for (ssize_t at = 0; at < n;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_OPEN) {
                ++clientOpens_;
            } else if ((event.mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && clientOpens_ > 0 &&
                       --clientOpens_ == 0 && heldSlave_ >= 0) {
                // The port was closed: what it had not read yet is gone, and so is what is on its way.
                tcflush(heldSlave_, TCIFLUSH);
                outbound_.clear();
            }
        }
    }
}

std::chrono::nanoseconds PtyServer::ByteTime() const
{
    return std::chrono::nanoseconds(10'000'000'000LL / options_.bitRate);
}

bool PtyServer::Open(std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        std::lock_guard lock(mutex_);
        closeLine();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        return fail(systemError("posix_openpt"));
    }
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return fail(systemError("grantpt/unlockpt"));
    }
    std::array<char, 128> name{};
    if (ptsname_r(master_, name.data(), name.size()) != 0) {
        return fail(systemError("ptsname_r"));
    }
    devicePath_ = name.data();
    // Our own slave descriptor keeps the line up while the client has the device closed.
    heldSlave_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (heldSlave_ < 0) {
        return fail(systemError("open slave"));
    }
    if (!makeRaw(heldSlave_) || !makeRaw(master_)) {
        return fail(systemError("raw mode"));
    }
    if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) {
        return fail(systemError("non-blocking master"));
    }
    if (wakeFd_ < 0) {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    if (timerFd_ < 0) {
        timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    }
    if (wakeFd_ < 0 || timerFd_ < 0) {
        return fail(systemError("eventfd/timerfd"));
    }
    watchClient();
    std::lock_guard lock(mutex_);
    lineOpen_ = true;
    return true;
}

bool PtyServer::LineOpen() const
{
    std::lock_guard lock(mutex_);
    return lineOpen_;
}

void PtyServer::Start()
{
    {
        std::lock_guard lock(mutex_);
        serving_ = true;
        stopRequested_ = false;
    }
    thread_ = std::thread([this] { serve(-1); });
}

bool PtyServer::Run(int stopFd)
{
    {
        std::lock_guard lock(mutex_);
        serving_ = true;
    }
    return serve(stopFd);
}

void PtyServer::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool PtyServer::ClientPresent()
{
    std::lock_guard lock(mutex_);
    noteClientOpensAndCloses();
    return watchFd_ < 0 || clientOpens_ > 0;
}

void PtyServer::HangUp()
{
    std::unique_lock lock(mutex_);
    if (!serving_) {
        closeLine();
        return;
    }
    hangUpRequested_ = true;
    wake();
    lineClosed_.wait(lock, [this] { return !lineOpen_ || !serving_; });
    if (lineOpen_) {
        closeLine(); // the server ended before it saw the request
    }
}

void PtyServer::wake()
{
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    }
}

// Called with mutex_ held.
void PtyServer::closeLine()
{
    closeFd(master_);
    closeFd(heldSlave_);
    closeFd(watchFd_);
    lineOpen_ = false;
    inbound_.clear();
    outbound_.clear();
    lineClosed_.notify_all();
}

// The serving loop: move due request bytes into the simulator, its answers and events onto the line, then
// sleep in poll() until the next byte is due, the client writes, or someone wakes us.
bool PtyServer::serve(int stopFd)
{
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); // deadlines to the microsecond, not the default 50 us
    bool stoppedByRequest = false;
    bool outputBlocked = false;
    // The deadline the timer is set to (a time point and a flag rather than an optional, which g++ 12 takes
    // for uninitialised in release builds).
    SimTime armedAt{};
    bool armed = false;
    for (;;) {
        std::optional<SimTime> deadline;
        {
            std::lock_guard lock(mutex_);
            const SimTime now = SimClock::now();
            if (stopRequested_) {
                stoppedByRequest = true;
                break;
            }
            if (!lineOpen_) {
                break;
            }
            deliverDueRequests(now);
            collectAnswers(now);
            if (simulator_.TakeLineCloseRequest() || hangUpRequested_) {
                writeDueOutput(now);
                hangUpRequested_ = false;
                closeLine();
                break;
            }
            outputBlocked = !writeDueOutput(now);
            deadline = nextDeadline(outputBlocked);
        }
        if (deadline.has_value() != armed || (armed && *deadline != armedAt)) {
            armTimer(deadline);
            armed = deadline.has_value();
            armedAt = deadline.value_or(SimTime{});
        }

        std::array<pollfd, 5> fds{};
        fds[0] = {master_, static_cast<short>(POLLIN | (outputBlocked ? POLLOUT : 0)), 0};
        fds[1] = {wakeFd_, POLLIN, 0};
        fds[2] = {timerFd_, POLLIN, 0};
        fds[3] = {stopFd, POLLIN, 0}; // poll() skips negative descriptors
        fds[4] = {watchFd_, POLLIN, 0};
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            break;
        }
        const SimTime woke = SimClock::now();
        std::uint64_t drained = 0;
        if (fds[1].revents & POLLIN) {
            [[maybe_unused]] const auto n = ::read(wakeFd_, &drained, sizeof drained);
        }
        if (fds[2].revents & POLLIN) {
            [[maybe_unused]] const auto n = ::read(timerFd_, &drained, sizeof drained);
            armed = false;
        }
        if (stopFd >= 0 && (fds[3].revents & (POLLIN | POLLHUP | POLLERR))) {
            stoppedByRequest = true;
            break;
        }
        if ((fds[0].revents & POLLIN) || (fds[4].revents & POLLIN)) {
            std::lock_guard lock(mutex_);
            // Opens before requests: a client that opens and writes at once is never taken for absent.
            noteClientOpensAndCloses();
            if (fds[0].revents & POLLIN) {
                readRequests(woke);
            }
        }
    }
    std::lock_guard lock(mutex_);
    serving_ = false;
    lineClosed_.notify_all();
    return stoppedByRequest;
}

// What the client wrote. With pacing each byte reaches the module one byte time after the one before
// (or after it was written, when the line was idle).
void PtyServer::readRequests(SimTime now)
{
    std::array<std::uint8_t, ReadChunk> buffer{};
    for (;;) {
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n <= 0) {
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            SimTime arrival = now;
            if (options_.paced) {
                arrival = std::max(inboundLineFree_, now) + ByteTime();
                inboundLineFree_ = arrival;
            }
            inbound_.push_back({arrival, buffer[static_cast<std::size_t>(i)]});
        }
    }
}

// Hands the module every request byte that has arrived by `now`, each run of bytes at its own arrival
// time, and puts what the module answers at that time on the line.
void PtyServer::deliverDueRequests(SimTime now)
{
    std::array<std::uint8_t, ReadChunk> run{};
    while (!inbound_.empty() && inbound_.front().due <= now) {
        const SimTime at = inbound_.front().due;
        std::size_t n = 0;
        while (!inbound_.empty() && inbound_.front().due == at && n < run.size()) {
            run[n++] = inbound_.front().byte;
            inbound_.pop_front();
        }
        simulator_.Receive(run.data(), n, at);
        queueOutput(simulator_.TakeOutput(at), at);
    }
}

void PtyServer::collectAnswers(SimTime now)
{
    queueOutput(simulator_.TakeOutput(now), now);
}

// With pacing an answer byte is complete one byte time after the one before it, or after the module
// started sending when the line was idle.
void PtyServer::queueOutput(const SimBytes& bytes, SimTime start)
{
    for (const std::uint8_t b : bytes) {
        SimTime due = start;
        if (options_.paced) {
            due = std::max(outboundLineFree_, start) + ByteTime();
            outboundLineFree_ = due;
        }
        outbound_.push_back({due, b});
    }
}

// Writes every answer byte due by `now`. False when the client's side is full and bytes are waiting.
bool PtyServer::writeDueOutput(SimTime now)
{
    // A close that has happened since the last look must be seen before anything more is written, or the
    // rest of an old answer would wait in the line for the next session.
    noteClientOpensAndCloses();
    if (watchFd_ >= 0 && clientOpens_ == 0) {
        while (!outbound_.empty() && outbound_.front().due <= now) {
            outbound_.pop_front(); // nobody has the port open
        }
        return true;
    }
    std::array<std::uint8_t, ReadChunk> chunk{};
    while (!outbound_.empty() && outbound_.front().due <= now) {
        std::size_t n = 0;
        for (auto it = outbound_.begin(); it != outbound_.end() && it->due <= now && n < chunk.size(); ++it) {
            chunk[n++] = it->byte;
        }
        const ssize_t written = ::write(master_, chunk.data(), n);
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        }
        if (written <= 0) {
            outbound_.clear(); // the line is gone; what was on its way is lost
            return true;
        }
        outbound_.erase(outbound_.begin(), outbound_.begin() + written);
        if (static_cast<std::size_t>(written) < n) {
            return false;
        }
    }
    return true;
}

// Called with mutex_ held.
std::optional<SimTime> PtyServer::nextDeadline(bool outputBlocked) const
{
    std::optional<SimTime> next = simulator_.NextOutputTime();
    const auto consider = [&next](SimTime t) {
        if (!next || t < *next) {
            next = t;
        }
    };
    if (!inbound_.empty()) {
        consider(inbound_.front().due);
    }
    if (!outbound_.empty() && !outputBlocked) {
        consider(outbound_.front().due);
    }
    return next;
}

void PtyServer::armTimer(std::optional<SimTime> deadline)
{
    itimerspec spec{};
    if (deadline) {
        spec.it_value = toTimespec(*deadline);
    }
    timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &spec, nullptr);
}

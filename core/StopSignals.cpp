#include "StopSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t signalled = 0;
const char* volatile noteText = nullptr;
#ifdef Q_OS_UNIX
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};
// The write end of the self-pipe, -1 while nothing watches it.
volatile std::sig_atomic_t pipeWriteEnd = -1;
#else
constexpr std::array<int, 2> kStopSignals = {SIGINT, SIGTERM};
#endif

extern "C" void onStopSignal(int signal)
{
    if (signalled == 0)
        signalled = signal;
#ifdef Q_OS_UNIX
    const int saved = errno;
    if (const char* note = noteText) [[maybe_unused]]
        const ssize_t noted = ::write(STDERR_FILENO, note, std::strlen(note));
    if (pipeWriteEnd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t woken = ::write(pipeWriteEnd, &byte, 1);
    }
    errno = saved;
#else
    std::signal(signal, onStopSignal);
#endif
}

} // namespace

struct StopSignals::Saved
{
#ifdef Q_OS_UNIX
    std::array<struct sigaction, kStopSignals.size()> actions{};
    sigset_t mask{};
    int pipe[2] = {-1, -1};
#else
    std::array<void (*)(int), kStopSignals.size()> handlers{};
#endif
};

StopSignals::StopSignals(const char* note)
    : saved_(std::make_unique<Saved>())
{
    signalled = 0;
    noteText = note;
#ifdef Q_OS_UNIX
    struct sigaction action
    {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t stops;
    sigemptyset(&stops);
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &action, &saved_->actions[i]);
        sigaddset(&stops, kStopSignals[i]);
    }
    // A parent may have started the program with these signals blocked; they must reach the handler.
    ::pthread_sigmask(SIG_UNBLOCK, &stops, &saved_->mask);
#else
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        saved_->handlers[i] = std::signal(kStopSignals[i], onStopSignal);
#endif
}

StopSignals::~StopSignals()
{
    notifier_.reset();
#ifdef Q_OS_UNIX
    ::pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr);
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &saved_->actions[i], nullptr);
    pipeWriteEnd = -1;
    for (const int end : saved_->pipe)
        if (end >= 0)
            ::close(end);
#else
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        std::signal(kStopSignals[i], saved_->handlers[i]);
#endif
    noteText = nullptr;
}

bool StopSignals::Signalled()
{
    return signalled != 0;
}

void StopSignals::NotifyInLoop(std::function<void()> onSignal)
{
    onSignal_ = std::move(onSignal);
#ifdef Q_OS_UNIX
    if (notifier_)
        return;
    if (::pipe2(saved_->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(saved_->pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[16];
        while (::read(saved_->pipe[0], bytes, sizeof bytes) > 0) {
        }
        if (onSignal_)
            onSignal_();
    });
    pipeWriteEnd = saved_->pipe[1];
    // A signal that came before the loop watched: the loop hears of it all the same.
    if (signalled != 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t woken = ::write(saved_->pipe[1], &byte, 1);
    }
#endif
}

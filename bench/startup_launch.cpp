// startup_launch PROGRAM [ARGUMENTS...]: runs the program and writes to descriptor 3, as one line, the
// moments it was started and ended (nanoseconds on the monotonic clock), its exit code (-1 when it did not
// exit normally), its user and system time (microseconds) and its peak resident memory (KiB).
//
// The kernel counts into a process's peak memory that of the process it was forked (or vforked) from, up
// to its exec: started straight from the benchmark, a small program would show the benchmark's size. This
// launcher is small, so what it starts shows its own.

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const long long start = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        ::close(3);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            return 1;
    const long long end = monotonicNanoseconds();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    dprintf(3, "%lld %lld %d %lld %lld %ld\n", start, end, code,
            static_cast<long long>(usage.ru_utime.tv_sec) * 1'000'000 + usage.ru_utime.tv_usec,
            static_cast<long long>(usage.ru_stime.tv_sec) * 1'000'000 + usage.ru_stime.tv_usec,
            usage.ru_maxrss);
    return 0;
}

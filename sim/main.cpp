// kestrava-sim: a simulated Kestrava module on a pseudo-terminal.
//
// Prints the device path of the pseudo-terminal as its first line, serves the module until SIGINT or
// SIGTERM, and exits 0. With --count N it serves N modules at once, one device path a line, each module
// with an address of its own. See sim/README.md.

#include "ModuleSimulator.h"
#include "PtyServer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MaxCount = 64; // modules one run serves at most: a thread and five descriptors each

constexpr const char* Usage =
    "Usage: kestrava-sim --profile NAME|FILE.json [--pace] [--link PATH]\n"
    "       kestrava-sim --profile NAME|FILE.json --count N [--pace] [--link PREFIX]\n"
    "       kestrava-sim --list-profiles | --dump-profile NAME|FILE.json | --help\n"
    "\n"
    "Serves a simulated Kestrava module on a pseudo-terminal. The first line of output is the device\n"
    "path to open as the serial port (with --count, one line per module). The line stays up while the\n"
    "program closes and reopens the port.\n"
    "\n"
    "  --profile NAME|FILE.json  the module to simulate: a built-in profile or a JSON profile file\n"
    "  --pace                    move bytes at 38400 bit/s (10 bits a byte) like a real line\n"
    "  --link PATH               also make PATH a symbolic link to the device (removed on exit)\n"
    "  --count N                 serve N modules (1 to 64), one device path a line; module i has the\n"
    "                            profile's address plus i - 1 in its last three bytes; --link PREFIX\n"
    "                            then makes PREFIX1 to PREFIXN\n"
    "  --list-profiles           print the built-in profiles and exit\n"
    "  --dump-profile NAME       print a profile as JSON (a start for a profile file) and exit\n"
    "  --help                    print this text and exit\n"
    "\n"
    "Ends cleanly on SIGINT, SIGTERM or SIGHUP, or when no module's line is left open.\n";

struct Arguments
{
    std::string profile;
    std::string link;
    std::string dump;
    int count = 0; // 0: --count not given, one module as always
    bool pace = false;
    bool list = false;
    bool help = false;
};

std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kestrava-sim: %s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--profile") {
            if (!value(a.profile)) {
                return std::nullopt;
            }
        } else if (arg == "--link") {
            if (!value(a.link)) {
                return std::nullopt;
            }
        } else if (arg == "--dump-profile") {
            if (!value(a.dump)) {
                return std::nullopt;
            }
        } else if (arg == "--count") {
            std::string text;
            if (!value(text)) {
                return std::nullopt;
            }
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, a.count);
            if (ec != std::errc{} || at != end || a.count < 1 || a.count > MaxCount) {
                std::fprintf(stderr, "kestrava-sim: --count takes a number from 1 to %d, not %s\n", MaxCount,
                             text.c_str());
                return std::nullopt;
            }
        } else if (arg == "--pace") {
            a.pace = true;
        } else if (arg == "--list-profiles") {
            a.list = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else {
            std::fprintf(stderr, "kestrava-sim: unknown argument %s\n", argv[i]);
            return std::nullopt;
        }
    }
    return a;
}

// Prints the lookup's error itself, so callers only have to return 1 on an empty result.
std::optional<ModuleProfile> profileOrComplain(const std::string& nameOrPath)
{
    QString error;
    auto profile = FindProfile(QString::fromStdString(nameOrPath), &error);
    if (!profile) {
        std::fprintf(stderr, "kestrava-sim: %s\n", error.toLocal8Bit().constData());
    }
    return profile;
}

void listProfiles()
{
    for (const std::string& name : BuiltInProfileNames()) {
        std::printf("%-12s %s\n", name.c_str(), BuiltInProfile(name)->description.c_str());
    }
}

// The symbolic link this run made: which file it is, so that only that link is ever removed.
struct MadeLink
{
    // An inode number is unique only within one file system, so the device number is needed with
    // it.
    dev_t device = 0;
    ino_t inode = 0;
};

// A symbolic link PATH -> device; an older symbolic link at PATH is replaced, anything else is kept.
bool makeLink(const std::string& path, const std::string& device, MadeLink* made)
{
    struct stat st
    {
    };
    // lstat looks at the link itself, so a dangling link left by an earlier run is found as well;
    // stat would follow it and fail.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "kestrava-sim: %s exists and is not a symbolic link\n", path.c_str());
            return false;
        }
        // symlink() never overwrites an existing name, so the old link has to go first.
        unlink(path.c_str());
    }
    if (symlink(device.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "kestrava-sim: cannot link %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    if (lstat(path.c_str(), &st) == 0) {
        made->device = st.st_dev;
        made->inode = st.st_ino;
    }
    return true;
}

// On exit: PATH is removed only while it is still the link this run made, pointing at its device; a file
// or another link put there since is the user's and stays.
void removeLink(const std::string& path, const std::string& device, const MadeLink& made)
{
    struct stat st
    {
    };
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_dev != made.device ||
        st.st_ino != made.inode)
        return;
    // readlink cuts a long target without an error and adds no terminator. The spare byte exposes
    // a longer target: for /dev/pts/7 (10 characters) the buffer holds 11, so a link to
    // /dev/pts/70 returns 11 and is kept. The target is compared at all because a file system may
    // give a freed inode number to a new link.
    std::string target(device.size() + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) != device.size() ||
        target.compare(0, device.size(), device) != 0)
        return;
    unlink(path.c_str());
}

// SIGINT, SIGTERM and SIGHUP arrive as readable data on the returned descriptor instead of killing us.
int blockTerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    // A signalfd delivers only signals that are blocked; unblocked, their default action would end
    // the process before the link is removed.
    sigprocmask(SIG_BLOCK, &set, nullptr);
    // With SIGPIPE ignored, writing to a pipe whose reader has gone fails with an error instead of
    // ending the process.
    signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &set, SFD_CLOEXEC);
}

int serve(const Arguments& args, const ModuleProfile& profile, int signalFd)
{
    ModuleSimulator simulator(profile);
    simulator.SetRecordRequests(false); // nobody reads them here, and a long run would pile them up
    PtyServer::Options options;
    options.paced = args.pace;
    PtyServer server(simulator, options);
    std::string error;
    if (!server.Open(&error)) {
        std::fprintf(stderr, "kestrava-sim: %s\n", error.c_str());
        return 1;
    }
    MadeLink made;
    if (!args.link.empty() && !makeLink(args.link, server.DevicePath(), &made)) {
        return 1;
    }
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "kestrava-sim: %s (generation %d)%s on %s%s%s; stop with Ctrl+C\n",
                 profile.name.c_str(), simulator.Generation(), args.pace ? ", paced at 38400 bit/s" : "",
                 server.DevicePath().c_str(), args.link.empty() ? "" : ", linked from ", args.link.c_str());

    const bool stopped = server.Run(signalFd);
    if (!stopped) {
        std::fprintf(stderr, "kestrava-sim: the module closed the line\n");
    }
    if (!args.link.empty()) {
        removeLink(args.link, server.DevicePath(), made);
    }
    return 0;
}

std::string addressText(const SimAddress& address)
{
    std::string text;
    for (const std::uint8_t b : address) {
        char digits[4];
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", b);
        text += digits;
    }
    return text;
}

// One of the modules a --count run serves; the server refers to the simulator, so neither moves.
struct Module
{
    explicit Module(const ModuleProfile& profile, PtyServer::Options options)
        : simulator(profile)
        , server(simulator, options)
    {
        simulator.SetRecordRequests(false);
    }
    ModuleSimulator simulator;
    PtyServer server;
    std::string link;
    MadeLink made;
};

// N modules at once, each on its own pseudo-terminal and its own thread. Every thread serves until the
// termination signal (the signalfd stays readable for all of them, as nobody reads it) or until its own
// line closes, which ends that module alone. The run ends on the signal, or when no line is left.
int serveMany(const Arguments& args, const ModuleProfile& profile, int signalFd)
{
    PtyServer::Options options;
    options.paced = args.pace;
    std::vector<std::unique_ptr<Module>> modules;
    const auto removeLinks = [&modules] {
        for (const auto& m : modules) {
            if (!m->link.empty()) {
                removeLink(m->link, m->server.DevicePath(), m->made);
            }
        }
    };
    for (int i = 1; i <= args.count; ++i) {
        ModuleProfile own = profile;
        own.localAddress = AddressPlus(profile.localAddress, static_cast<std::uint32_t>(i - 1));
        auto& m = *modules.emplace_back(std::make_unique<Module>(own, options));
        std::string error;
        if (!m.server.Open(&error)) {
            std::fprintf(stderr, "kestrava-sim: module %d: %s\n", i, error.c_str());
            removeLinks();
            return 1;
        }
        if (!args.link.empty()) {
            const std::string path = args.link + std::to_string(i);
            if (!makeLink(path, m.server.DevicePath(), &m.made)) {
                removeLinks();
                return 1;
            }
            m.link = path;
        }
    }
    for (const auto& m : modules) {
        std::printf("%s\n", m->server.DevicePath().c_str());
    }
    std::fflush(stdout);
    std::fprintf(stderr, "kestrava-sim: %d module%s %s (generation %d)%s; stop with Ctrl+C\n", args.count,
                 args.count == 1 ? "" : "s", profile.name.c_str(), modules.front()->simulator.Generation(),
                 args.pace ? ", each paced at 38400 bit/s" : "");
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const Module& m = *modules[i];
        std::fprintf(stderr, "kestrava-sim: module %zu, address %s, on %s%s%s\n", i + 1,
                     addressText(m.simulator.Profile().localAddress).c_str(), m.server.DevicePath().c_str(),
                     m.link.empty() ? "" : ", linked from ", m.link.c_str());
    }

    std::vector<std::thread> threads;
    threads.reserve(modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
        threads.emplace_back([&m = *modules[i], i, signalFd] {
            if (!m.server.Run(signalFd)) {
                std::fprintf(stderr, "kestrava-sim: module %zu closed the line\n", i + 1);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    removeLinks();
    return 0;
}

// The module's profile and the termination signals as a descriptor: what one module and many are served
// with.
int serveProfile(const Arguments& args)
{
    const auto profile = profileOrComplain(args.profile);
    if (!profile) {
        return 1;
    }
    const int signalFd = blockTerminationSignals();
    if (signalFd < 0) {
        std::perror("kestrava-sim: signalfd");
        return 1;
    }
    const int code = args.count > 0 ? serveMany(args, *profile, signalFd) : serve(args, *profile, signalFd);
    close(signalFd);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    const auto args = parseArguments(argc, argv);
    if (!args) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (args->help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (args->list) {
        listProfiles();
        return 0;
    }
    if (!args->dump.empty()) {
        const auto profile = profileOrComplain(args->dump);
        if (!profile) {
            return 1;
        }
        std::fputs(ProfileToJson(*profile).constData(), stdout);
        return 0;
    }
    if (args->profile.empty()) {
        std::fputs("kestrava-sim: --profile is needed\n", stderr);
        std::fputs(Usage, stderr);
        return 2;
    }
    return serveProfile(*args);
}

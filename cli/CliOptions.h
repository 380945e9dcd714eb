#pragma once
// The command line of kestrava-cli: which command to run, with which options, and the usage text.

#include <QString>
#include <QStringList>

#include <optional>

namespace Cli {

enum class Command
{
    Ports,
    Info,
    Read,
    Write,
    Search,
    Diff,
    Batch
};

// What the process returns, for scripts to act on.
enum ExitCode : int
{
    ExitSuccess = 0,
    ExitUsage = 2,
    ExitPortError = 3,         // the port cannot be opened
    ExitNoModule = 4,          // no module answers the link check (or a wrong answer)
    ExitInvalidInput = 5,      // a page's validation failed
    ExitCommunication = 6,     // a command failed in a read, a write or a search
    ExitVerifyDifference = 7,  // --verify found a difference; diff found one
    ExitSettingsFileError = 8, // the settings file cannot be read or written
    ExitUnitFailed = 9,        // batch: a unit failed
    ExitInterrupted = 130,     // SIGINT, SIGTERM, SIGHUP: the command on the line finished, nothing more sent
};

inline constexpr int kDefaultAnswerTimeoutMs = 4000;

struct Options
{
    Command command = Command::Ports;
    QString port;
    QStringList ports; // batch: every --port given, in order
    bool hardwareFlow = false;
    bool advanced = false;
    bool verify = false;
    bool noBackup = false; // write: no backup of the module's configuration before it
    bool dryRun = false;   // write: print what would change and send no set command
    bool strict = false;   // write: exit before the write when any line of the file was not taken
    bool rssi = false;     // search: generation 4 in RSSI mode, each device with its latest RSSI
    bool names = false;    // search: generation 4 asks each device for its name
    QString output;        // read: the file to write; empty: standard output
    QString file;          // write: the settings file to load
    QString trace;         // the traffic log's file; empty: none
    int answerTimeoutMs = kDefaultAnswerTimeoutMs;
    bool json = false; // ports, info, read, write --verify, diff, search: the result as one JSON document
    // batch
    bool allPorts = false;
    bool watch = false;
    bool noVerify = false;
    bool force = false;
    QString nameTemplate;
    QString serviceNameTemplate;
    int first = 1;
    QString unitsFile;
    QString logFile;
};

struct ParsedArguments
{
    std::optional<Options> options; // a command to run
    bool help = false;              // --help was given
    bool version = false;           // --version was given (and not --help)
    QString error;                  // why the arguments are not a valid command line
};

// `arguments` without the program's name.
ParsedArguments ParseArguments(const QStringList& arguments);
QString UsageText();
// "kestrava-cli 4.03.00", the line --version prints.
QString VersionText();

} // namespace Cli

/*
 * Turns the argument list into a filled Options, a request for help or version, or one error text.
 * ParseArguments settles help and version first, finds the command by its name and hands the rest
 * to Parser, which checks each option against the kOptions table and stores it at once. Arguments
 * that are not options are judged last, because the rules on them depend on which options were
 * given. An empty error text means success throughout, and the first error ends the parsing.
 * Nothing is printed or opened here; the file system is only asked whether two names mean the same
 * file.
 */
#include "CliOptions.h"

#include "KestravaVersion.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace Cli {
namespace {

// The file a name will reach: the canonical path of a file that exists, else the canonical folder and the
// name as given.
QString canonicalTarget(const QString& name)
{
    const QFileInfo info(name);
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so the absolute path stands
    // in for it. Resolving the folder on its own lets two spellings of a file still to come, say
    // out.bcf and ./out.bcf, end as the same path.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

// Whether writing to `written` would replace the file `other`: the same file (also by another name, a
// symbolic or a hard link) or the same name for a file still to come. Devices and pipes may be shared
// (a trace and the output on one terminal).
bool replacesFile(const QString& written, const QString& other)
{
    // An empty name means that no such file was given, so it cannot clash with anything.
    if (other.isEmpty())
        return false;
    const QFileInfo first(written);
    const QFileInfo second(other);
    if (first.exists() && second.exists()) {
        // isFile() follows symbolic links, so a link to a terminal counts as the terminal and may
        // be shared.
        if (!first.isFile() || !second.isFile())
            return false;
#ifdef Q_OS_UNIX
        struct stat a
        {
        };
        struct stat b
        {
        };
        // On Unix the device and inode numbers together identify a file, which also finds two hard
        // links whose canonical paths differ. If either call fails, the decision falls to the
        // comparison of paths below.
        if (::stat(QFile::encodeName(written).constData(), &a) == 0 &&
            ::stat(QFile::encodeName(other).constData(), &b) == 0)
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#endif
    }
    // Decides when at least one of the files does not exist yet, when stat failed, and on systems
    // other than Unix.
    return canonicalTarget(written) == canonicalTarget(other);
}

// Gives each command its own bit, so that a set of commands fits in one unsigned and is tested
// with a single &. The position is the enum's value: Read is 2 and gives 1u << 2 = 4. Reordering
// Command is harmless, as the masks are built from the names.
constexpr unsigned bit(Command command)
{
    return 1u << static_cast<unsigned>(command);
}

// The commands that work on one module over one port: 2 + 4 + 8 + 16 + 32 = 62. Batch (64) is not
// among them, so an option it shares with them has to add its bit in the table, as --port does.
constexpr unsigned kConnecting =
    bit(Command::Info) | bit(Command::Read) | bit(Command::Write) | bit(Command::Search) | bit(Command::Diff);

// Ties the word typed to its Command. The pairs are read both ways: commandNamed goes from word to
// value, commandText from value to word for the messages.
struct CommandName
{
    const char* name;
    Command command;
};
// A command without an entry here cannot be chosen on the command line. The order does not matter,
// since names are compared whole.
constexpr std::array kCommands{
    CommandName{"ports", Command::Ports},   CommandName{"info", Command::Info},
    CommandName{"read", Command::Read},     CommandName{"write", Command::Write},
    CommandName{"search", Command::Search}, CommandName{"diff", Command::Diff},
    CommandName{"batch", Command::Batch},
};

// Links a row of kOptions to the code that stores the option. setFlag and setValue both end in a
// default that does nothing, so an id without its case there would be accepted and change nothing:
// a new option needs its row and its case.
enum class OptionId
{
    Port,
    HardwareFlow,
    Advanced,
    Verify,
    Output,
    Timeout,
    Rssi,
    Names,
    Json,
    Trace,
    Strict,
    NoBackup,
    DryRun,
    AllPorts,
    Watch,
    NoVerify,
    Name,
    ServiceName,
    First,
    Units,
    Force,
    Log
};

// One row tells takeOption all it checks before a value is stored: that the name exists, that it
// fits the command, and whether a value belongs to it.
struct OptionSpec
{
    const char* name; // without the leading "--"
    OptionId id;
    // True sends the option to setValue, false to setFlag; the id needs its case in that one of
    // the two.
    bool takesValue;
    unsigned commands; // the commands it applies to
};
// The name must be unique, since optionNamed stops at the first match. --help and --version have
// no row because ParseArguments answers them before any option is looked up.
constexpr std::array kOptions{
    OptionSpec{"port", OptionId::Port, true, kConnecting | bit(Command::Batch)},
    OptionSpec{"hardware-flow", OptionId::HardwareFlow, false, kConnecting},
    OptionSpec{"advanced", OptionId::Advanced, false,
               bit(Command::Read) | bit(Command::Write) | bit(Command::Batch)},
    OptionSpec{"verify", OptionId::Verify, false, bit(Command::Write)},
    OptionSpec{"output", OptionId::Output, true, bit(Command::Read)},
    OptionSpec{"timeout", OptionId::Timeout, true, kConnecting},
    OptionSpec{"rssi", OptionId::Rssi, false, bit(Command::Search)},
    OptionSpec{"names", OptionId::Names, false, bit(Command::Search)},
    OptionSpec{"json", OptionId::Json, false,
               bit(Command::Ports) | bit(Command::Info) | bit(Command::Read) | bit(Command::Write) |
                   bit(Command::Diff) | bit(Command::Search) | bit(Command::Batch)},
    OptionSpec{"trace", OptionId::Trace, true, kConnecting},
    OptionSpec{"strict", OptionId::Strict, false, bit(Command::Write)},
    OptionSpec{"no-backup", OptionId::NoBackup, false, bit(Command::Write)},
    OptionSpec{"dry-run", OptionId::DryRun, false, bit(Command::Write)},
    OptionSpec{"all-ports", OptionId::AllPorts, false, bit(Command::Batch)},
    OptionSpec{"watch", OptionId::Watch, false, bit(Command::Batch)},
    OptionSpec{"no-verify", OptionId::NoVerify, false, bit(Command::Batch)},
    OptionSpec{"name", OptionId::Name, true, bit(Command::Batch)},
    OptionSpec{"service-name", OptionId::ServiceName, true, bit(Command::Batch)},
    OptionSpec{"first", OptionId::First, true, bit(Command::Batch)},
    OptionSpec{"units", OptionId::Units, true, bit(Command::Batch)},
    OptionSpec{"force", OptionId::Force, false, bit(Command::Batch)},
    OptionSpec{"log", OptionId::Log, true, bit(Command::Batch)},
};

// The match is exact and case-sensitive, without abbreviations: neither "Read" nor "rea" finds
// Command::Read.
std::optional<Command> commandNamed(const QString& name)
{
    for (const CommandName& entry : kCommands)
        if (name == QLatin1String(entry.name))
            return entry.command;
    return std::nullopt;
}

// Expects the bare name, without dashes and without "=value". The result points into the constant
// table, so it stays valid and belongs to nobody; null means the option is unknown.
const OptionSpec* optionNamed(const QString& name)
{
    for (const OptionSpec& spec : kOptions)
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

// Compares the whole argument, so "--help=x" is not a request for help and goes on as an ordinary,
// unknown option.
bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersion(const QString& argument)
{
    return argument == QLatin1String("--version");
}

// The largest first unit number batch takes.
constexpr int kMaxFirst = 999999999;

// A whole number of milliseconds above 0, at most an hour.
std::optional<int> milliseconds(const QString& text)
{
    bool ok = false;
    // toInt clears ok for text that is no number and for one too large for an int, so both end as
    // nullopt. The limit, 3600 * 1000 = 3600000, is itself accepted.
    const int value = text.toInt(&ok);
    if (!ok || value <= 0 || value > 3600 * 1000)
        return std::nullopt;
    return value;
}

// Fills the Options it is given while it reads, for a single call of Take. The command must be set
// beforehand, because it decides which options apply and which other arguments are needed. After
// an error the Options are partly filled and the caller must drop them.
class Parser
{
public:
    explicit Parser(Options& options)
        : options_(options)
    {
    }

    // Takes the arguments after the command; returns the usage error, or an empty text.
    QString Take(const QStringList& arguments)
    {
        // Collected here and judged after the loop, so FILE may stand before, between or after the
        // options.
        QStringList positional;
        bool optionsEnded = false;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            // A lone "-" counts as an ordinary argument. After "--" everything does, so "write
            // --port COM7 -- -x.bcf" takes -x.bcf as the settings file.
            if (optionsEnded || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
                positional << argument;
            } else if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (const QString error = takeOption(arguments, i); !error.isEmpty()) {
                return error;
            }
        }
        // Must come after the loop: whether --json is allowed with write, for example, depends on
        // a --verify that may stand behind it.
        return takePositional(positional);
    }

private:
    // Checks and stores the option at i. The index is a reference because "--port COM7" uses up
    // two arguments: i is moved to the value here, and the loop in Take then steps past it.
    QString takeOption(const QStringList& arguments, qsizetype& i)
    {
        const QString& argument = arguments[i];
        // No option of the table has a single-dash form, and -h was answered before the parser
        // started.
        if (!argument.startsWith(QLatin1String("--")))
            return QStringLiteral("unknown option %1").arg(argument);
        const qsizetype equals = argument.indexOf(u'=');
        // Skips the two dashes and stops before the equals sign: in "--port=COM7" it is at 6, so
        // mid(2, 4) gives "port". Without one the length is -1, which takes the rest of the
        // argument.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const OptionSpec* spec = optionNamed(name);
        if (!spec)
            return QStringLiteral("unknown option --%1").arg(name);
        // A zero result means the command's bit is not in the row: --verify holds only the bit of
        // Write, 8, so with read, 4, the option is refused.
        if (!(spec->commands & bit(options_.command)))
            return QStringLiteral("option --%1 does not apply to %2").arg(name, commandText());
        if (!spec->takesValue) {
            // Even "--verify=" is refused, as a flag can only be switched on by naming it.
            if (equals >= 0)
                return QStringLiteral("option --%1 takes no value").arg(name);
            setFlag(spec->id);
            return {};
        }
        QString value;
        if (equals >= 0) {
            // Only the first equals sign separates, so the value may hold more of them:
            // "--name=a=b" gives "a=b".
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is the value whatever it starts with: "--first -1" reaches
            // setValue, which refuses it for its range.
            value = arguments[++i];
        } else {
            return QStringLiteral("option --%1 needs a value").arg(name);
        }
        return setValue(spec->id, name, value);
    }

    // Called once the name, the command and the absence of a value have been checked. Flags only
    // go from false to true, so repeating one or changing their order makes no difference.
    void setFlag(OptionId id)
    {
        switch (id) {
        case OptionId::HardwareFlow:
            options_.hardwareFlow = true;
            break;
        case OptionId::Advanced:
            options_.advanced = true;
            break;
        case OptionId::Verify:
            options_.verify = true;
            break;
        case OptionId::Rssi:
            options_.rssi = true;
            break;
        case OptionId::Names:
            options_.names = true;
            break;
        case OptionId::Json:
            options_.json = true;
            break;
        case OptionId::Strict:
            options_.strict = true;
            break;
        case OptionId::NoBackup:
            options_.noBackup = true;
            break;
        case OptionId::DryRun:
            options_.dryRun = true;
            break;
        case OptionId::AllPorts:
            options_.allPorts = true;
            break;
        case OptionId::Watch:
            options_.watch = true;
            break;
        case OptionId::NoVerify:
            options_.noVerify = true;
            break;
        case OptionId::Force:
            options_.force = true;
            break;
        default:
            break;
        }
    }

    // Stores a value and returns the error, or an empty text. Names of files and templates are
    // kept as given; only the two numbers are checked here. A repeated option replaces its earlier
    // value, except that --port is also collected in a list.
    QString setValue(OptionId id, const QString& name, const QString& value)
    {
        // Catches "--port=" as well as an empty argument after the option. Because of this, an
        // empty string in Options can be read as "not given" by later checks.
        if (value.isEmpty())
            return QStringLiteral("option --%1 needs a value").arg(name);
        switch (id) {
        case OptionId::Port:
            // The commands for one module use port, the last one given, while batch uses the whole
            // list: "--port COM3 --port COM4" leaves COM4 in port and both in ports.
            options_.port = value;
            options_.ports << value;
            break;
        case OptionId::Name:
            options_.nameTemplate = value;
            break;
        case OptionId::ServiceName:
            options_.serviceNameTemplate = value;
            break;
        case OptionId::Units:
            options_.unitsFile = value;
            break;
        case OptionId::Log:
            options_.logFile = value;
            break;
        case OptionId::First: {
            bool ok = false;
            const int number = value.toInt(&ok);
            // Zero is a valid first number. Text too large for an int, such as 9999999999, fails
            // in toInt and gets the same message as 1000000000, which is one above the limit.
            if (!ok || number < 0 || number > kMaxFirst)
                return QStringLiteral("option --first needs a whole number from 0 to %1, not \"%2\"")
                    .arg(kMaxFirst)
                    .arg(value);
            options_.first = number;
            break;
        }
        case OptionId::Output:
            options_.output = value;
            break;
        case OptionId::Trace:
            options_.trace = value;
            break;
        case OptionId::Timeout:
            // answerTimeoutMs keeps its default unless the text passes the check, so it is within
            // 1 to 3600000 whenever the option was accepted.
            if (const std::optional<int> ms = milliseconds(value))
                options_.answerTimeoutMs = *ms;
            else
                return QStringLiteral(
                           "option --timeout needs a number of milliseconds from 1 to 3600000, not "
                           "\"%1\"")
                    .arg(value);
            break;
        default:
            break;
        }
        return {};
    }

    // Makes the checks that need the whole command line and reports the first that fails: the
    // settings file, then the port, then combinations of options. Only write and diff take an
    // argument, exactly one; batch follows its own rules.
    QString takePositional(const QStringList& positional)
    {
        if (options_.command == Command::Batch)
            return takeBatchPositional(positional);
        if (options_.command == Command::Write || options_.command == Command::Diff) {
            if (positional.isEmpty())
                return QStringLiteral("%1 needs the settings FILE").arg(commandText());
            // The first argument is taken as the file, so the second is the one named as too many.
            if (positional.size() > 1)
                return QStringLiteral("unexpected argument \"%1\"").arg(positional[1]);
            options_.file = positional.front();
        } else if (!positional.isEmpty()) {
            return QStringLiteral("unexpected argument \"%1\"").arg(positional.front());
        }
        // Of the commands that get this far only ports works without a module; batch has already
        // returned.
        if (options_.command != Command::Ports && options_.port.isEmpty())
            return QStringLiteral("%1 needs --port DEVICE").arg(commandText());
        // A write prints nothing but the report of --verify.
        if (options_.command == Command::Write && options_.json && !options_.verify)
            return QStringLiteral("option --json applies to write only with --verify");
        // The trace would take the place of the file the command reads or writes.
        if (!options_.trace.isEmpty()) {
            // At most one of the two names is set, file with write and diff, output with read. The
            // other is empty, for which replacesFile answers false.
            if (replacesFile(options_.trace, options_.file))
                return QStringLiteral("option --trace names the settings FILE \"%1\"").arg(options_.file);
            if (replacesFile(options_.trace, options_.output))
                return QStringLiteral("option --trace names the --output file \"%1\"").arg(options_.output);
        }
        return {};
    }

    // batch: the recipe, and the ports as --port DEVICE (each as often as it is given) or --all-ports.
    QString takeBatchPositional(const QStringList& positional)
    {
        if (positional.isEmpty())
            return QStringLiteral("batch needs the RECIPE settings file");
        if (positional.size() > 1)
            return QStringLiteral("unexpected argument \"%1\"").arg(positional[1]);
        options_.file = positional.front();
        // The ports must come from exactly one source, so neither and both are errors. --watch
        // names no ports and does not satisfy this on its own.
        if (options_.ports.isEmpty() && !options_.allPorts)
            return QStringLiteral("batch needs --port DEVICE or --all-ports");
        if (!options_.ports.isEmpty() && options_.allPorts)
            return QStringLiteral("options --port and --all-ports exclude each other");
        return {};
    }

    // The reverse of commandNamed. The empty text at the end is not reached for a command that
    // came from the table.
    QString commandText() const
    {
        for (const CommandName& entry : kCommands)
            if (entry.command == options_.command)
                return QString::fromLatin1(entry.name);
        return {};
    }

    // Belongs to the caller and must outlive the parser.
    Options& options_;
};

// What stands where the command belongs: an option the tool does not know is named as such, one it knows
// needs a command before it.
QString unknownCommandError(const QString& first)
{
    // A word without a dash, or a lone "-", is taken for a mistyped command.
    if (!first.startsWith(u'-') || first == QLatin1String("-"))
        return QStringLiteral("unknown command \"%1\"").arg(first);
    // The value is cut off so that it neither spoils the lookup nor shows in the message.
    // "--port=COM7" gives "port", which is known, so a command is asked for before it;
    // "--prot=COM7" and "-x" are reported as unknown options, the latter because a single dash
    // leaves the name empty.
    const QString name = first.startsWith(QLatin1String("--")) ? first.mid(2).section(u'=', 0, 0) : QString();
    if (name.isEmpty() || !optionNamed(name))
        return QStringLiteral("unknown option %1").arg(first.section(u'=', 0, 0));
    return QStringLiteral("a command must come first, before --%1").arg(name);
}

} // namespace

// Exactly one of help, version, error and options is set in the result, whatever the arguments
// are.
ParsedArguments ParseArguments(const QStringList& arguments)
{
    ParsedArguments parsed;
    // Searched among all arguments before any is checked, so help is given even after a mistyped
    // command or where an option's value would stand.
    if (std::any_of(arguments.cbegin(), arguments.cend(), isHelp)) {
        parsed.help = true;
        return parsed;
    }
    // Comes second, so --help wins when both are given.
    if (std::any_of(arguments.cbegin(), arguments.cend(), isVersion)) {
        parsed.version = true;
        return parsed;
    }
    // front() below must not be called on an empty list.
    if (arguments.isEmpty()) {
        parsed.error = QStringLiteral("no command given");
        return parsed;
    }
    const std::optional<Command> command = commandNamed(arguments.front());
    if (!command) {
        parsed.error = unknownCommandError(arguments.front());
        return parsed;
    }
    Options options;
    options.command = *command;
    // The parser writes through its reference into the local options, which are handed on only
    // when it reports no error; a partly filled set never leaves this function.
    parsed.error = Parser(options).Take(arguments.mid(1));
    if (parsed.error.isEmpty())
        parsed.options = options;
    return parsed;
}

// Written by hand beside the tables, with nothing to keep the two in step: a change to kCommands,
// kOptions, kMaxFirst, the timeout's default or range, or ExitCode may need its lines changed here
// too. The text ends with its own line break, and Run writes it out as it is.
QString UsageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  kestrava-cli ports  [--json]\n"
        "  kestrava-cli info   --port DEVICE [--hardware-flow] [--timeout MS] [--json]\n"
        "  kestrava-cli read   --port DEVICE [--hardware-flow] [--advanced] [--output FILE] [--timeout MS]\n"
        "                      [--json]\n"
        "  kestrava-cli write  --port DEVICE [--hardware-flow] [--advanced] [--verify [--json]] [--strict]\n"
        "                      [--no-backup] [--dry-run] [--timeout MS] FILE\n"
        "  kestrava-cli diff   --port DEVICE [--hardware-flow] [--timeout MS] [--json] FILE\n"
        "  kestrava-cli search --port DEVICE [--hardware-flow] [--rssi] [--names] [--timeout MS]\n"
        "                      [--json]\n"
        "  kestrava-cli batch  (--port DEVICE ... | --all-ports) [--watch] [--advanced] [--no-verify]\n"
        "                      [--name TEMPLATE] [--service-name TEMPLATE] [--first N] [--units FILE.csv]\n"
        "                      [--force] [--log FILE] [--json] RECIPE.bcf\n"
        "\n"
        "Commands:\n"
        "  ports    List the serial ports found: the device name, then its description.\n"
        "  info     Print the module's model, hardware and software versions, article number,\n"
        "           Bluetooth address and protocol generation.\n"
        "  read     Read the whole configuration and print it as a settings file (.bcf), or write\n"
        "           it to the file given with --output.\n"
        "  write    Read the whole configuration, take the values of the settings FILE, check every\n"
        "           page and write the configuration to the module.\n"
        "  diff     Read the whole configuration (every section) and print each key whose value\n"
        "           the settings FILE would change as \"KEY: module VALUE, file VALUE\"; exit 7 when\n"
        "           there is any, 0 when none.\n"
        "  search   Search for remote Bluetooth devices; one line per device: address, then name.\n"
        "           With --rssi (modules with software 4.0 and later): address, RSSI in dBm, name.\n"
        "           SIGINT or SIGTERM stops the module's search and ends the session (exit 130).\n"
        "  batch    Configure every module on the ports given (or on every serial port found) at\n"
        "           once, one worker per port: read (with a backup), the settings of RECIPE.bcf and\n"
        "           the unit's own values laid on, written when anything differs, read again to\n"
        "           verify. Each unit ends \"configured\", \"already configured\" (nothing written),\n"
        "           \"skipped\" (not in the units file, untouched) or \"failed\" (with the stage, the\n"
        "           reason, the pages written and the backup), one line each on standard error.\n"
        "           SIGINT or SIGTERM lets the units in progress end, then exits 130.\n"
        "\n"
        "Options:\n"
        "  --port DEVICE     The serial port of the module: /dev/ttyUSB0, COM7, a pseudo-terminal.\n"
        "  --hardware-flow   Open the port with RTS/CTS handshake.\n"
        "  --advanced        Include the advanced settings (as \"Show advanced settings...\" does).\n"
        "  --output FILE     Write the settings file to FILE (the name is used as given).\n"
        "  --verify          After the write, read the module again and print every key that\n"
        "                    differs as \"KEY: wrote VALUE, module reports VALUE\".\n"
        "  --strict          Write nothing when any line of FILE is not taken as it stands (an\n"
        "                    unknown key, a value no page accepts or one a page takes as another\n"
        "                    value, a section of the other protocol generation).\n"
        "  --no-backup       Make no backup of the module's configuration before the write (by\n"
        "                    default one is saved in the user's data folder; its path goes to\n"
        "                    standard error).\n"
        "  --dry-run         Print, per section, each key the write would change as\n"
        "                    \"KEY: module VALUE, new VALUE\" and send no set command; the pages'\n"
        "                    checks run as for the write, which ends with its exit code.\n"
        "  --rssi            Search in RSSI mode and give each device's latest signal strength\n"
        "                    (N/A where the module reports none); modules with software 4.0 and\n"
        "                    later only (exit 2 on others).\n"
        "  --names           Ask each device found for its name (software 4.0 and later; the\n"
        "                    search of older modules always gives the names).\n"
        "  --timeout MS      How long to wait for each answer of the module, in milliseconds\n"
        "                    (default 4000).\n"
        "  --json            Print the result as one JSON document: ports a list of ports, info the\n"
        "                    module's identity, read the settings (with --output the file is saved\n"
        "                    and the JSON printed), write --verify and diff the keys that differ,\n"
        "                    search the devices found (address, name, RSSI and, with software 4.0\n"
        "                    and later, class of device, clock offset and page scan modes); batch\n"
        "                    each unit's record (as --log writes it) on a line of its own.\n"
        "  --trace FILE      Write every frame sent to and received from the module to FILE, one\n"
        "                    line each: time, direction, opcode, bytes (passkeys masked); FILE is\n"
        "                    readable by the user only and complete when the command has ended.\n"
        "  --all-ports       batch: every serial port found (with --watch also those that appear).\n"
        "  --watch           batch: keep going until SIGINT or SIGTERM; every module that appears on\n"
        "                    a port (one that answered no Ping for 2 s is a new one) is configured\n"
        "                    once.\n"
        "  --no-verify       batch: do not read the module again after the write.\n"
        "  --name TEMPLATE   batch: each unit's \"Bluetooth Device Name\": {n} its number ({n:03}\n"
        "                    with three digits at least), {addr} the module's address without spaces,\n"
        "                    {addr4} its last four hex digits, {port} the port's name. A module whose\n"
        "                    name the template made keeps it and its number; new numbers come above\n"
        "                    the highest in this run and in the --log file. With more than one port\n"
        "                    or with --watch a template needs {n}, {addr} or {addr4}.\n"
        "  --service-name TEMPLATE\n"
        "                    batch: each unit's \"Bluetooth Service Name\", as --name.\n"
        "  --first N         batch: the first unit number (default 1).\n"
        "  --units FILE.csv  batch: values per unit: a header row with \"Bluetooth Address\" first and\n"
        "                    settings-file keys after it, a row per module (UTF-8); a module not in\n"
        "                    the file is skipped.\n"
        "  --force           batch: write also a module that holds the recipe and its values.\n"
        "  --log FILE        batch: append one JSON line per unit to FILE as it ends.\n"
        "  --help            Print this text.\n"
        "  --version         Print the program's version.\n"
        "\n"
        "Failures are reported on standard error; progress too, when it is a terminal.\n"
        "\n"
        "Exit codes:\n"
        "  0  success\n"
        "  2  usage error\n"
        "  3  the port cannot be opened\n"
        "  4  no module answers on the port\n"
        "  5  invalid input: a page's check failed, nothing was written\n"
        "  6  communication error in a read, a write or a search\n"
        "  7  --verify found a difference; diff found one\n"
        "  8  the settings file cannot be read or written, holds no known setting, or has\n"
        "     lines that were not taken (with --strict); the backup before a write cannot be\n"
        "     saved (nothing was written); the trace cannot be written; batch: the recipe, the\n"
        "     units file (or one of its columns) or the log cannot be used\n"
        "  9  batch: a unit failed (the others were configured as reported)\n"
        "  130  interrupted (SIGINT, SIGTERM, SIGHUP): the command on the line was finished and nothing\n"
        "       more was sent; standard error says which pages were written (batch: once the units\n"
        "       in progress have ended)\n");
}

// KESTRAVA_VERSION has to be a string literal, because the compiler joins it to the text before
// it; a number or a variable would not compile here.
QString VersionText()
{
    return QStringLiteral("kestrava-cli " KESTRAVA_VERSION);
}

} // namespace Cli

#include "Commands.h"

#include "AddressText.h"
#include "BatchCommand.h"
#include "CheckedFile.h"
#include "Configuration.h"
#include "ConnectFailureText.h"
#include "Console.h"
#include "ConsoleReports.h"
#include "DeviceSearch3.h"
#include "DeviceSearch4.h"
#include "GenSetHandler.h"
#include "JsonReport.h"
#include "ModuleConfiguration.h"
#include "SettingsDiff.h"
#include "SettingsFile.h"
#include "StopSignals.h"
#include "TrafficLog.h"
#include "mSerial.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>

namespace Cli {
namespace {

using namespace std::chrono_literals;

// The device searches: generation 3 with no class filter, generation 4 with the general inquiry access code
// in standard mode, without asking the remote devices for their names.
constexpr std::uint8_t kInquiryLength3 = 12;
constexpr std::uint8_t kInquiryLength4 = 10;
constexpr std::uint8_t kMaxResponses4 = 10;
constexpr std::uint32_t kGeneralInquiryAccessCode = 0x9E8B33;
constexpr std::uint8_t kStandardInquiryMode = 0;
constexpr std::uint8_t kNoRemoteNameRequest = 0;
// One unit of inquiry length lasts 1.28 s on air; the module has ten seconds more to report the end.
constexpr auto kInquiryUnit = 1280ms;
constexpr auto kSearchEndMargin = 10s;

void printFailure(const QString& sentence)
{
    Console::ErrLine(QStringLiteral("kestrava-cli: ") + sentence);
}

// A dialog of the connect sequence as the tool prints it: the caption, then each line of its texts.
void printDialog(const DialogText& dialog, const QString& diagnosis)
{
    Console::ErrLines(QStringList{dialog.caption} + Console::TextLines(dialog.heading) +
                      Console::TextLines(dialog.text) + Console::TextLines(diagnosis));
}

// One module's configuration, its reports on standard error. A connected session is ended as the window's
// close ends it.
class Session
{
public:
    explicit Session(const Options& options)
        : options_(options)
    {
        configuration_.SetReports(&reports_);
        configuration_.SetObserver(&reports_);
        configuration_.SetAdvancedShown(false);
        configuration_.communicator.SetAnswerTimeout(std::chrono::milliseconds(options.answerTimeoutMs));
    }
    ~Session()
    {
        configuration_.Disconnect();
        configuration_.traffic.lineSink = {}; // before the trace file goes
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the port and checks the module as the GUI does. On failure the texts of the dialog the GUI
    // would show go to standard error.
    int Connect()
    {
        const ConnectResult result = configuration_.ConnectPort(options_.port, 0, options_.hardwareFlow);
        for (const QString& notice : configuration_.serPort.OpenNotice())
            printFailure(notice);
        switch (result) {
        case ConnectResult::Connected:
            return ExitSuccess;
        case ConnectResult::PortError:
            printDialog(PortErrorText(), configuration_.serPort.OpenDiagnosis());
            return ExitPortError;
        case ConnectResult::NoAnswer:
            printDialog(NoModuleText(), QString());
            return ExitNoModule;
        }
        return ExitNoModule;
    }

    ModuleConfiguration& Configuration() { return configuration_; }
    ConsoleReports& Reports() { return reports_; }

    // --trace FILE: every frame goes to the file as it is sent or received, a line each, in the traffic
    // log's format (the window's log, which keeps the last 10,000 as well). The file is the user's alone,
    // and it is committed whole (or an old one left as it was) when the command has finished.
    int StartTrace()
    {
        if (options_.trace.isEmpty())
            return ExitSuccess;
        traceFile_ = std::make_unique<CheckedFile>(options_.trace, CheckedFile::Access::OwnerOnly);
        if (!traceFile_->Open()) {
            printFailure(QStringLiteral("the trace file %1 cannot be written: %2.")
                             .arg(options_.trace, traceFile_->Reason()));
            return ExitSettingsFileError;
        }
        configuration_.traffic.lineSink = [this](const QString& line) {
            traceFile_->Write(line.toUtf8() + '\n');
        };
        return ExitSuccess;
    }

    // After the command: the session is ended (the trace holds that too) and the trace file committed. A
    // trace that could not be written whole is said, and a command that succeeded ends with
    // ExitSettingsFileError; what the command did to the module stands.
    int FinishTrace(int code)
    {
        if (!traceFile_)
            return code;
        configuration_.Disconnect();
        configuration_.traffic.lineSink = {};
        if (traceFile_->Commit())
            return code;
        printFailure(QStringLiteral("the trace could not be written to %1: %2.")
                         .arg(options_.trace, traceFile_->Reason()));
        return code == ExitSuccess ? ExitSettingsFileError : code;
    }

private:
    const Options& options_;
    ConsoleReports reports_;
    ModuleConfiguration configuration_;
    std::unique_ptr<CheckedFile> traceFile_;
};

// SIGINT, SIGTERM and SIGHUP during a read or a write: the command on the line is finished and the write
// sends no further command (see StopSignals).
constexpr char kStopNote[] = "kestrava-cli: interrupted; finishing the command on the line.\n";

int exitCodeOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return ExitSuccess;
    case Outcome::InvalidInput:
        return ExitInvalidInput;
    case Outcome::CommunicationError:
    case Outcome::Cancelled: // the tool lets every read start: only a write is cancelled, and said apart
        return ExitCommunication;
    }
    return ExitCommunication;
}

// What the pages could not take whole from the module, told once the whole read is done.
void printReadNotes(const ModuleConfiguration& configuration)
{
    const QStringList notes = configuration.ReadNotes();
    if (!notes.isEmpty())
        Console::ErrMessage(QStringLiteral("Read configuration"), notes.join(u'\n'));
}

int fullRead(ModuleConfiguration& configuration)
{
    const Outcome outcome = configuration.FullRead();
    if (outcome == Outcome::Done)
        printReadNotes(configuration);
    return exitCodeOf(outcome);
}

// ---------------------------------------------------------------------------------------------------------
// --json: the same results as one JSON document on standard output

int printJson(const QJsonObject& document)
{
    if (Console::WriteOut(Json::Text(document)))
        return ExitSuccess;
    printFailure(QStringLiteral("the result could not be written to standard output."));
    return ExitSettingsFileError;
}

int listPortsJson()
{
    return printJson(Json::Ports(mSerial::AvailablePorts()));
}

// The read's settings, after --output has saved them where it was given.
int printSettingsJson(const SettingsWriter& settingsFile)
{
    return printJson(Json::Settings(settingsFile.Bytes(), settingsFile.Uncarried()));
}

// The --verify report; its exit code is the plain report's.
int printVerifyJson(const QByteArray& wrote, const QByteArray& reported)
{
    const QJsonObject report = Json::VerifyReport(wrote, reported);
    if (const int code = printJson(report))
        return code;
    return report.value(QStringLiteral("differences")).toArray().isEmpty() ? ExitSuccess
                                                                           : ExitVerifyDifference;
}

// ---------------------------------------------------------------------------------------------------------
// ports, info, read, write

int listPorts()
{
    for (const SerialPortEntry& port : mSerial::AvailablePorts())
        Console::OutLine(port.description.isEmpty() ? port.device
                                                    : port.device + QStringLiteral("  ") + port.description);
    return ExitSuccess;
}

// Only the General page's read: it is the one that knows the module's identity.
int showInfo(ModuleConfiguration& configuration, ConsoleReports& progress, bool json)
{
    progress.Prepare(QStringLiteral("Reading settings"), 15);
    progress.ShowProgress();
    const GenSetHandler& general = *configuration.genSetHandler;
    if (configuration.genSetHandler->ReadFromDevice() != PageOutcome::Done) {
        progress.CloseProgress();
        return ExitCommunication;
    }
    progress.Finish();
    if (json)
        return printJson(Json::Info(general));
    Console::OutLine(QStringLiteral("Model: ") + general.ModelText);
    Console::OutLine(QStringLiteral("Hardware version: ") + general.HardwareVersionText);
    Console::OutLine(QStringLiteral("Software version: ") + general.SoftwareVersionText);
    Console::OutLine(QStringLiteral("Article number: ") + general.ArticleNumber);
    Console::OutLine(QStringLiteral("Bluetooth address: ") + general.AddressText);
    Console::OutLine(QStringLiteral("Protocol generation: %1").arg(general.ProtocolVersion()));
    return ExitSuccess;
}

// The advanced pages exist only on modules with software 3.x or 4.x, as in the window, whose menu item is
// enabled only for those: on others --advanced is dropped after the read (with a word on standard error),
// so that no section of values never read is saved or written.
void keepAdvancedOnlyWhereItExists(ModuleConfiguration& configuration, const Options& options)
{
    if (!options.advanced || configuration.FirmwareKnown())
        return;
    configuration.SetAdvancedShown(false);
    Console::ErrLine(QStringLiteral("kestrava-cli: this module's software has no advanced settings; "
                                    "--advanced is ignored."));
}

int readConfiguration(ModuleConfiguration& configuration, const Options& options)
{
    const StopSignals signals(kStopNote);
    if (options.advanced)
        configuration.SetAdvancedShown(true);
    const int code = fullRead(configuration);
    if (StopSignals::Signalled()) {
        printFailure(QStringLiteral("interrupted; nothing was saved."));
        return ExitInterrupted;
    }
    if (code != ExitSuccess)
        return code;
    keepAdvancedOnlyWhereItExists(configuration, options);
    const SettingsWriter file = configuration.SettingsFileWriter();
    if (options.json && options.output.isEmpty())
        return printSettingsJson(file);
    if (options.output.isEmpty()) {
        // Standard output carries the settings file byte for byte, so it too holds only what a file can.
        if (const QString refusal = file.Refusal(); !refusal.isEmpty()) {
            printFailure(
                QStringLiteral("the settings cannot be written as a settings file: %1.").arg(refusal));
            return ExitSettingsFileError;
        }
        if (Console::WriteOut(file.Bytes()))
            return ExitSuccess;
        printFailure(QStringLiteral("the settings could not be written to standard output."));
        return ExitSettingsFileError;
    }
    QString error;
    if (!configuration.SaveSettingsTo(options.output, &error)) {
        Console::ErrLine(error);
        return ExitSettingsFileError;
    }
    return options.json ? printSettingsJson(file) : ExitSuccess;
}

// The lines of the settings file that no page took as they stand, on standard error.
void printLoadReport(const Options& options, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    printFailure(QStringLiteral("these lines of %1 were not taken as they stand:").arg(options.file));
    for (const QString& line : lines)
        Console::ErrLine(QStringLiteral("  ") + line);
}

// Before the port is opened: a file with no setting any page knows is refused, and with --strict so is a
// file with any line the pages would not take from it, checked for the module that saved the file.
int checkFileBeforeConnecting(const Options& options, const SettingsFile& file)
{
    const LoadReport report = CheckSettingsFile(file, CapabilitiesOfFile(file));
    if (report.nothingKnown) {
        Console::ErrLine(ModuleConfiguration::NothingKnownError(options.file));
        return ExitSettingsFileError;
    }
    if (options.strict && !report.notTaken.isEmpty()) {
        printLoadReport(options, report.notTaken);
        printFailure(QStringLiteral("--strict: nothing was written."));
        return ExitSettingsFileError;
    }
    return ExitSuccess;
}

// A file saved by another model or by a module of another protocol generation, on standard error.
void printIdentityWarning(const ModuleConfiguration& configuration, const SettingsFile& file)
{
    const GenSetHandler& general = *configuration.genSetHandler;
    const QString warning =
        IdentityWarning(file, general.ModelText, general.SoftwareVersionText, general.Capabilities());
    if (!warning.isEmpty())
        printFailure(QStringLiteral("warning: ") + warning);
}

// After the read, the file is checked again for the module that is there; with --strict any line not
// taken ends the command before the first set command.
int checkFileForModule(ModuleConfiguration& configuration, const Options& options, const SettingsFile& file)
{
    printIdentityWarning(configuration, file);
    const LoadReport report = CheckSettingsFile(file, configuration.genSetHandler->Capabilities(),
                                                configuration.CanonicalSettings());
    printLoadReport(options, report.notTaken);
    if (options.strict && !report.notTaken.isEmpty()) {
        printFailure(QStringLiteral("--strict: nothing was written."));
        return ExitSettingsFileError;
    }
    return ExitSuccess;
}

void printBackup(const ModuleConfiguration& configuration)
{
    if (const QString text = configuration.BackupText(); !text.isEmpty())
        printFailure(text);
}

// The backup before the write could not be saved: nothing was sent.
int backupFailed(const ModuleConfiguration& configuration)
{
    Console::ErrLine(configuration.BackupError());
    printFailure(QStringLiteral("without a backup nothing was written (--no-backup writes without one)."));
    return ExitSettingsFileError;
}

// A write that failed part-way: which pages the module already holds.
void printPartialWrite(const ModuleConfiguration& configuration)
{
    if (const QString text = configuration.PartialWriteText(); !text.isEmpty())
        printFailure(text);
}

// "KEY: module VALUE, new VALUE" for each difference, under its section's title when `bySection`.
void printDifferences(const QList<SettingDifference>& differences, const QString& secondName, bool bySection)
{
    QString section;
    for (const SettingDifference& difference : differences) {
        if (bySection && difference.section != section) {
            section = difference.section;
            Console::OutLine(QStringLiteral("# ") + section);
        }
        Console::OutLine(QStringLiteral("%1: module %2, %3 %4")
                             .arg(difference.key, ShownValue(difference.first), secondName,
                                  ShownValue(difference.second)));
    }
}

// The module's configuration (every section) against what the pages hold once they took the file.
QList<SettingDifference> changesOf(ModuleConfiguration& configuration, const SettingsFile& file)
{
    const QByteArray module = configuration.CanonicalSettings();
    configuration.LoadSettings(file);
    return CompareSettings(module, configuration.CanonicalSettings());
}

int compareWithFile(ModuleConfiguration& configuration, const Options& options, const SettingsFile& file)
{
    if (const int code = fullRead(configuration))
        return code;
    checkFileForModule(configuration, options, file);
    const QByteArray module = configuration.CanonicalSettings();
    configuration.LoadSettings(file);
    const QByteArray withFile = configuration.CanonicalSettings();
    if (options.json) {
        const QJsonArray differences =
            Json::Differences(module, withFile, QStringLiteral("module"), QStringLiteral("file"));
        if (const int code = printJson(QJsonObject{{QStringLiteral("differences"), differences}}))
            return code;
        return differences.isEmpty() ? ExitSuccess : ExitVerifyDifference;
    }
    const QList<SettingDifference> differences = CompareSettings(module, withFile);
    printDifferences(differences, QStringLiteral("file"), false);
    return differences.isEmpty() ? ExitSuccess : ExitVerifyDifference;
}

// After an interrupted write: which pages the module holds the new values of.
int writeInterrupted(const ModuleConfiguration& configuration)
{
    printFailure(configuration.InterruptedWriteText());
    return ExitInterrupted;
}

// The one line a successful write gives on standard error.
void printWritten(const ModuleConfiguration& configuration, const QByteArray& wrote)
{
    const GenSetHandler& general = *configuration.genSetHandler;
    Console::ErrLine(QStringLiteral("kestrava-cli: wrote %1 settings to the %2 %3.")
                         .arg(SettingCount(SettingsFile(wrote)))
                         .arg(general.ModelText, general.AddressText));
}

// A whole read that failed: exit 130 when a signal came while the command on the line went unanswered.
int readFailure(int code)
{
    return StopSignals::Signalled() ? ExitInterrupted : code;
}

// The module work of a write ends (EndSession, the port and its lock released) before anything about it is
// printed, so that a reader who stops reading (a closed pipe) cannot change what the module was sent.
int writeConfiguration(ModuleConfiguration& configuration, const Options& options, const SettingsFile& file)
{
    const StopSignals signals(kStopNote);
    configuration.stopRequested = [] { return StopSignals::Signalled(); };
    configuration.backupBeforeWrite = !options.noBackup;
    if (options.advanced)
        configuration.SetAdvancedShown(true);
    if (const int code = fullRead(configuration))
        return StopSignals::Signalled() ? writeInterrupted(configuration) : code;
    if (StopSignals::Signalled())
        return writeInterrupted(configuration);
    keepAdvancedOnlyWhereItExists(configuration, options);
    if (const int code = checkFileForModule(configuration, options, file))
        return code;
    // A dry run lists what the write would change and runs the checks the write makes before its first set
    // command, ending as the write would end there.
    if (options.dryRun) {
        printDifferences(changesOf(configuration, file), QStringLiteral("new"), true);
        return exitCodeOf(configuration.ValidateAll());
    }
    configuration.LoadSettings(file);
    const QByteArray wrote = configuration.SettingsFileBytes();
    const Outcome outcome = configuration.FullWrite();
    const bool written = outcome == Outcome::Done && !StopSignals::Signalled();
    const int verified = written && options.verify ? readFailure(fullRead(configuration)) : ExitSuccess;
    configuration.Disconnect();
    if (!configuration.BackupError().isEmpty())
        return backupFailed(configuration);
    printBackup(configuration);
    if (configuration.WriteInterrupted())
        return writeInterrupted(configuration);
    if (const int code = exitCodeOf(outcome)) {
        printPartialWrite(configuration);
        return code;
    }
    printWritten(configuration, wrote);
    if (StopSignals::Signalled())
        return writeInterrupted(configuration);
    if (!options.verify || verified != ExitSuccess)
        return verified;
    if (options.json)
        return printVerifyJson(wrote, configuration.SettingsFileBytes());
    const QStringList differences = SettingsDifferences(wrote, configuration.SettingsFileBytes());
    for (const QString& difference : differences)
        Console::OutLine(difference);
    return differences.isEmpty() ? ExitSuccess : ExitVerifyDifference;
}

// ---------------------------------------------------------------------------------------------------------
// search

// "00 07 80 1A 2B 3C  name", or the address alone when the device reported no name. The name's control
// characters are written as \xNN by Console, as in every line it prints.
QString deviceLine(const BtAddress& address, const QByteArray& name)
{
    const QString text = AddressText(address);
    return name.isEmpty() ? text : text + QStringLiteral("  ") + QString::fromLatin1(name);
}

// The search ended because the line to the module failed: the devices found so far are listed, and the
// port's reason is given.
int searchEnd(Communicator& link)
{
    if (!link.LineFailed())
        return ExitSuccess;
    const QString reason = link.Serial() != nullptr ? link.Serial()->LastErrorText : QString();
    printFailure(QStringLiteral("the line to the module failed during the device search: %1.").arg(reason));
    return ExitCommunication;
}

int searchExit(Communicator& link, SearchEnd end)
{
    if (end == SearchEnd::Asked) {
        printFailure(QStringLiteral("interrupted; the module's search was cancelled."));
        return ExitInterrupted;
    }
    // A signal that came as the module reported the end: the list is whole, but the caller asked to stop.
    if (StopSignals::Signalled()) {
        printFailure(QStringLiteral("interrupted; the search had ended."));
        return ExitInterrupted;
    }
    if (link.LineFailed())
        return searchEnd(link);
    switch (end) {
    case SearchEnd::Reported:
    case SearchEnd::LineFailed:
        return ExitSuccess;
    case SearchEnd::Refused:
        printFailure(QStringLiteral("the module refused to start the device search."));
        return ExitCommunication;
    case SearchEnd::Deadline:
    case SearchEnd::Asked:
    case SearchEnd::Unavailable:
        break;
    }
    printFailure(QStringLiteral("the module did not report the end of the device search; the search was "
                                "cancelled."));
    return ExitCommunication;
}

// --json: the devices found, printed once the search is over (also when it was stopped or the line
// failed: what was found so far), before the exit's reason.
int searchExitWithJson(Communicator& link, SearchEnd end, int generation, const QJsonArray& devices)
{
    if (const int code = printJson(Json::SearchResult(generation, devices)))
        return code;
    return searchExit(link, end);
}

// The generation-3 search without a window: each device as it is taken (one a tick, the most recently
// reported first when several wait). A module that never reports the end is stopped once, as the dialog's
// stop button stops it; so is a search that a signal ends.
int search3(Communicator& link, const Options& options)
{
    DeviceSearch3 search;
    search.SetCommunicator(&link);
    const auto deadline = std::chrono::duration_cast<std::chrono::milliseconds>(
        kInquiryLength3 * kInquiryUnit + kSearchEndMargin);
    QJsonArray devices;
    QObject::connect(&search, &DeviceSearch3::Found, &search, [&](const deviceType& device) {
        if (options.json)
            devices.append(Json::FoundDevice(device.address, device.name, std::nullopt));
        else
            Console::OutLine(deviceLine(device.address, device.name));
    });
    const SearchEnd end = search.Run(deadline, [] { return StopSignals::Signalled(); });
    return options.json ? searchExitWithJson(link, end, 3, devices) : searchExit(link, end);
}

// "00 1B DC 0F 22 31  -52  name", the line of a device with its latest RSSI.
QString deviceLineWithRssi(const InquiryRecord4& record)
{
    return AddressText(record.address) + QStringLiteral("  ") + InquiryRecordTexts(record).value(5) +
           QStringLiteral("  ") + QString::fromLatin1(record.Name());
}

// The generation-4 search without a window: each device once, when it first appears among the link's
// records (one record per address); with --rssi each device with its latest RSSI once the search is over;
// with --json every device with all its fields, once the search is over.
int search4(Communicator& link, const Options& options)
{
    InquiryParameters4 parameters;
    parameters.accessCode = kGeneralInquiryAccessCode;
    parameters.maxResponses = kMaxResponses4;
    parameters.inquiryLength = kInquiryLength4;
    parameters.inquiryMode = options.rssi ? 1 : kStandardInquiryMode;
    parameters.nameRequest = options.names ? 1 : kNoRemoteNameRequest;
    DeviceSearch4 search;
    search.SetCommunicator(&link);
    const bool listAtEnd = options.rssi || options.json;
    if (!listAtEnd)
        QObject::connect(&search, &DeviceSearch4::Found, &search, [](const InquiryRecord4& record) {
            Console::OutLine(deviceLine(record.address, record.Name()));
        });
    const SearchEnd end =
        search.Run(parameters, std::chrono::duration_cast<std::chrono::milliseconds>(kSearchEndMargin),
                   [] { return StopSignals::Signalled(); });
    const auto found = [&search] {
        return std::span(search.Records()).first(static_cast<std::size_t>(std::max(search.Count(), 0)));
    };
    if (options.json) {
        QJsonArray devices;
        for (const InquiryRecord4& record : found())
            devices.append(Json::FoundDevice4(record));
        return searchExitWithJson(link, end, 4, devices);
    }
    if (options.rssi)
        for (const InquiryRecord4& record : found())
            Console::OutLine(deviceLineWithRssi(record));
    return searchExit(link, end);
}

// --rssi asks for the generation-4 inquiry mode; an older module has none, and a script that asked for
// the signal strengths must not take a list without them for an answer.
int refuseRssiOnGeneration3(const ModuleConfiguration& configuration)
{
    printFailure(QStringLiteral("--rssi needs a module with software 4.0 or later; this one has %1")
                     .arg(configuration.genSetHandler->SoftwareVersionText));
    return ExitUsage;
}

// SIGINT and SIGTERM stop the module's search (its cancel is sent) and end the session, as the dialog's
// Cancel does; the exit is 130.
int searchDevices(ModuleConfiguration& configuration, const Options& options)
{
    const StopSignals signals(kStopNote);
    if (const int code = fullRead(configuration))
        return code;
    if (StopSignals::Signalled()) {
        printFailure(QStringLiteral("interrupted; no search was started."));
        return ExitInterrupted;
    }
    if (configuration.ProtocolVersion() != 4 && options.rssi)
        return refuseRssiOnGeneration3(configuration);
    return configuration.ProtocolVersion() == 4 ? search4(configuration.communicator, options)
                                                : search3(configuration.communicator, options);
}

int runConnected(Session& session, const Options& options, const std::optional<SettingsFile>& file)
{
    ModuleConfiguration& configuration = session.Configuration();
    switch (options.command) {
    case Command::Info:
        return showInfo(configuration, session.Reports(), options.json);
    case Command::Read:
        return readConfiguration(configuration, options);
    case Command::Write:
        return writeConfiguration(configuration, options, *file);
    case Command::Search:
        return searchDevices(configuration, options);
    case Command::Diff:
        return compareWithFile(configuration, options, *file);
    case Command::Ports:
    case Command::Batch:
        break;
    }
    return ExitSuccess;
}

} // namespace

int RunCommand(const Options& options)
{
    if (options.command == Command::Ports)
        return options.json ? listPortsJson() : listPorts();
    if (options.command == Command::Batch)
        return RunBatch(options);

    // The file is read before the port is opened, so that a wrong name costs the module nothing.
    std::optional<SettingsFile> file;
    if (options.command == Command::Write || options.command == Command::Diff) {
        QString error;
        file = SettingsFile::Load(options.file, &error);
        if (!file) {
            Console::ErrLine(error);
            return ExitSettingsFileError;
        }
    }

    Session session(options);
    if (file)
        if (const int code = checkFileBeforeConnecting(options, *file))
            return code;
    if (const int code = session.StartTrace())
        return code;
    // A run that found no module keeps its trace too: it shows what the line did.
    if (const int code = session.Connect())
        return session.FinishTrace(code);
    return session.FinishTrace(runConnected(session, options, file));
}

int Run(const QStringList& arguments)
{
    const ParsedArguments parsed = ParseArguments(arguments);
    if (parsed.help) {
        Console::WriteOut(UsageText().toLocal8Bit());
        return ExitSuccess;
    }
    if (parsed.version) {
        Console::OutLine(VersionText());
        return ExitSuccess;
    }
    if (!parsed.options) {
        // The complaint and where the whole usage is: a script's log keeps the line that matters.
        printFailure(parsed.error);
        Console::ErrLine(QStringLiteral("Try 'kestrava-cli --help'."));
        return ExitUsage;
    }
    return RunCommand(*parsed.options);
}

} // namespace Cli

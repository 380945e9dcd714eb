#include "BatchUnit.h"

#include "Configuration.h"
#include "ErrorReportText.h"
#include "GenSetHandler.h"
#include "ModuleConfiguration.h"
#include "PrintableText.h"
#include "SendableText.h"
#include "SettingsDiff.h"
#include "SettingsFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMutexLocker>

#include <utility>

// What the pages report while a worker runs them, kept as the unit's error text instead of being shown;
// the questions are answered as a production line wants them: a read goes ahead, a write without its
// backup does not.
class UnitReports final : public PageReports, public OperationObserver
{
public:
    void Clear() { errors_.clear(); }
    // The reports since Clear() in one text; `otherwise` when there were none.
    QString Text(const QString& otherwise) const
    {
        return errors_.isEmpty() ? otherwise : errors_.join(QStringLiteral(" "));
    }

    // PageReports: the error dialog's caption, then its title and description as one sentence.
    void ShowError(const ErrorReport& report) override
    {
        const QStringList lines = ErrorReportLines(report);
        if (lines.isEmpty())
            return;
        QStringList sentences;
        for (const QString& line : lines.mid(1)) {
            const QString sentence = line.trimmed();
            const bool ended = sentence.endsWith(u'.') || sentence.endsWith(u'!') || sentence.endsWith(u'?');
            sentences << (ended ? sentence : sentence + u'.');
        }
        errors_ << (sentences.isEmpty() ? lines.front()
                                        : lines.front() + QStringLiteral(": ") + sentences.join(u' '));
    }
    void ProgressStep() override {}
    void RaiseProgressMaximum(int extra) override { (void)extra; }

    // OperationObserver
    bool ReadMayStart() override { return true; }
    bool GoOnWithoutBackup(const QString& error) override
    {
        (void)error;
        return false;
    }

private:
    QStringList errors_;
};

namespace {

using Values = QList<std::pair<QString, QString>>;

constexpr char kDeviceNameKey[] = "Bluetooth Device Name";
constexpr char kServiceNameKey[] = "Bluetooth Service Name";

// A Ping while watch looks for a module waits this long at most: a port with no module answers nothing.
constexpr std::chrono::milliseconds kPingTimeout{1000};

QString connectError(ConnectResult result, const ModuleConfiguration& configuration)
{
    if (result == ConnectResult::PortError) {
        const QString diagnosis = configuration.serPort.OpenDiagnosis();
        return diagnosis.isEmpty() ? QStringLiteral("The port cannot be opened.")
                                   : QStringLiteral("The port cannot be opened: %1").arg(diagnosis);
    }
    return QStringLiteral("No module answers on the port.");
}

// The section a key stands under in the settings file the module's pages save (every section); empty
// for a key they do not save.
QString sectionOf(const QString& key, const SettingsFile& file)
{
    const QByteArray wanted = key.toLatin1();
    for (const SettingsFile::FileLine& line : file.Lines())
        if (line.setting && line.key == wanted)
            return QString::fromLatin1(line.section);
    return QString();
}

// Why `value` cannot reach the module through a settings file as it is, or empty when it can: a character
// the module has no byte for, or a control character (a line break would end the setting's line there).
QString unsendable(const QString& key, const QString& value)
{
    if (const std::optional<QString> character = FirstUnsendableCharacter(value))
        return QStringLiteral("The value of \"%1\" cannot be used: %2.")
            .arg(key, UnsendableCharacterMessage(*character));
    for (const QChar c : value)
        if (IsLineControlCharacter(c.unicode()))
            return QStringLiteral("The value of \"%1\" cannot be used: it holds a control character (%2).")
                .arg(key, PrintableText(QString(c)));
    return QString();
}

// The line numbers of the first line of each key in `file`.
QHash<QByteArray, int> firstLines(const SettingsFile& file)
{
    QHash<QByteArray, int> lines;
    for (const SettingsFile::FileLine& line : file.Lines())
        if (line.setting && !lines.contains(line.key))
            lines.insert(line.key, line.number);
    return lines;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// BatchShared

bool BatchShared::ClaimName(const QString& key, const QString& given, const QString& address, QString* holder)
{
    const QMutexLocker locked(&mutex_);
    const QString slot = key + u'\n' + given;
    const auto held = names_.constFind(slot);
    if (held != names_.constEnd() && *held != address) {
        *holder = *held;
        return false;
    }
    names_.insert(slot, address);
    return true;
}

void BatchShared::Stop()
{
    const QMutexLocker locked(&mutex_);
    stopping_ = true;
    stopped_.wakeAll();
}

bool BatchShared::Wait(std::chrono::milliseconds time)
{
    const QMutexLocker locked(&mutex_);
    const QDeadlineTimer deadline(time);
    while (!stopping_ && !deadline.hasExpired())
        stopped_.wait(&mutex_, deadline);
    return !stopping_;
}

// ---------------------------------------------------------------------------------------------------------
// BatchUnit

BatchUnit::BatchUnit(std::shared_ptr<BatchShared> shared, QString port, QString usbSerial, BatchEvents events)
    : shared_(std::move(shared))
    , port_(std::move(port))
    , usbSerial_(std::move(usbSerial))
    , events_(std::move(events))
{
    setObjectName(QStringLiteral("batch ") + port_);
}

BatchUnit::~BatchUnit()
{
    wait();
}

void BatchUnit::run()
{
    // Made here, so that the configuration's objects (the port among them) live on this thread, which
    // waits for its commands in event loops of its own.
    ModuleConfiguration configuration;
    UnitReports reports;
    configuration.SetReports(&reports);
    configuration.SetObserver(&reports);
    configuration.backupBeforeWrite = shared_->options.backup;
    const BatchOptions& options = shared_->options;
    if (options.watch) {
        watch(configuration, reports);
        return;
    }
    if (shared_->Stopping())
        return;
    events_.stage(UnitStage::Connecting, QString());
    configuration.communicator.SetAnswerTimeout(std::chrono::milliseconds(options.answerTimeoutMs));
    const ConnectResult connected = configuration.ConnectPort(port_, 0, options.hardwareFlow);
    if (connected == ConnectResult::Connected) {
        configure(configuration, reports);
        return;
    }
    UnitResult result;
    result.port = port_;
    result.usbSerial = usbSerial_;
    result.stage = QStringLiteral("connect");
    result.error = connectError(connected, configuration);
    end(configuration, result);
}

// Every module that answers on the port is configured once; it is the same unit as long as it answers a
// Ping at least every kAbsence. Each Ping is a session of its own (open, Ping, end of session, close), so
// that the module is left as after any connect and the port free between two.
void BatchUnit::watch(ModuleConfiguration& configuration, UnitReports& reports)
{
    const BatchOptions& options = shared_->options;
    const std::chrono::milliseconds answerTimeout(options.answerTimeoutMs);
    const std::chrono::milliseconds pingTimeout = std::min(answerTimeout, kPingTimeout);
    bool served = false;  // a unit was configured on the port, and its module has not been away since
    bool missed = false;  // a Ping went unanswered since the module last answered
    bool waiting = false; // Waiting was told since the last unit
    std::chrono::steady_clock::time_point lastAnswer{};
    do {
        configuration.communicator.SetAnswerTimeout(pingTimeout);
        const bool answered =
            configuration.ConnectPort(port_, 0, options.hardwareFlow) == ConnectResult::Connected;
        const auto now = std::chrono::steady_clock::now();
        // Away: it was asked and did not answer, for kAbsence (a port asked late, on a busy machine, is not).
        const bool away = missed && now - lastAnswer >= kAbsence;
        if (answered && served && !away) {
            configuration.Disconnect();
            lastAnswer = now;
            missed = false;
        } else if (answered) {
            if (shared_->Stopping()) {
                configuration.Disconnect();
                break;
            }
            configuration.communicator.SetAnswerTimeout(answerTimeout);
            events_.stage(UnitStage::Connecting, QString());
            configure(configuration, reports);
            served = true;
            missed = false;
            waiting = false;
            lastAnswer = std::chrono::steady_clock::now();
        } else {
            missed = true;
            if (!waiting && (!served || away)) {
                events_.stage(UnitStage::Waiting, QString());
                waiting = true;
            }
        }
    } while (shared_->Wait(kPollInterval));
}

void BatchUnit::configure(ModuleConfiguration& configuration, UnitReports& reports)
{
    const BatchOptions& options = shared_->options;
    UnitResult result;
    result.port = port_;
    result.usbSerial = usbSerial_;
    const auto fail = [&](const char* stage, const QString& error) {
        result.outcome = UnitOutcome::Failed;
        result.stage = QString::fromLatin1(stage);
        result.error = error;
        end(configuration, result);
    };
    reports.Clear();

    // The whole read.
    configuration.SetAdvancedShown(options.advanced);
    events_.stage(UnitStage::Reading, QString());
    if (configuration.FullRead() != Outcome::Done)
        return fail("read", reports.Text(QStringLiteral("The module's configuration could not be read.")));
    const GenSetHandler& general = configuration.General();
    result.address = general.AddressText;
    result.model = general.ModelText;
    result.softwareVersion = general.SoftwareVersionText;
    result.deviceName = general.DeviceName;
    // Only modules with software 3.x and 4.x have the advanced settings.
    if (options.advanced && !configuration.FirmwareKnown())
        configuration.SetAdvancedShown(false);
    events_.stage(UnitStage::Reading, result.address);

    // The unit's values: from the units file by its address, and the names from the templates.
    std::optional<Values> fromFile;
    if (shared_->units) {
        fromFile = shared_->units->ValuesOf(result.address);
        if (!fromFile) {
            result.outcome = UnitOutcome::Skipped;
            return end(configuration, result);
        }
    }
    Values values;
    const UnitIdentity identity{result.address, port_};
    const NameTemplate* const nameTemplate = shared_->name ? &*shared_->name : nullptr;
    const NameTemplate* const serviceTemplate = shared_->serviceName ? &*shared_->serviceName : nullptr;
    if (nameTemplate || serviceTemplate) {
        const QString currentName = general.DeviceName;
        const QString currentService = general.ServiceName;
        std::optional<int> existing =
            nameTemplate ? nameTemplate->NumberIn(currentName, identity) : std::optional<int>();
        if (!existing && serviceTemplate)
            existing = serviceTemplate->NumberIn(currentService, identity);
        const bool numbered =
            (nameTemplate && nameTemplate->Numbered()) || (serviceTemplate && serviceTemplate->Numbered());
        const int number = numbered ? shared_->numbers.Claim(result.address, existing) : 0;
        if (numbered)
            result.values.insert(QStringLiteral("n"), number);
        // A name made from the template that carries the unit's number stays as it is.
        const auto nameFor = [&](const NameTemplate& given, const QString& current) {
            const std::optional<int> carried = given.NumberIn(current, identity);
            return carried && (!numbered || *carried == number) ? current : given.Expand(number, identity);
        };
        if (nameTemplate)
            values << std::pair(QString::fromLatin1(kDeviceNameKey), nameFor(*nameTemplate, currentName));
        if (serviceTemplate)
            values << std::pair(QString::fromLatin1(kServiceNameKey),
                                nameFor(*serviceTemplate, currentService));
    }
    const Values named = values; // the names the templates made: no two modules of the run share one
    if (fromFile)
        values << *fromFile;
    for (const auto& [key, value] : std::as_const(values)) {
        result.values.insert(key, value);
        if (const QString refusal = unsendable(key, value); !refusal.isEmpty())
            return fail("values", refusal);
    }
    for (const auto& [key, value] : named) {
        QString holder;
        if (!shared_->ClaimName(key, value, result.address, &holder))
            return fail("values",
                        QStringLiteral("The %1 \"%2\" is already given to the module %3 in this run.")
                            .arg(key == QLatin1String(kDeviceNameKey) ? QStringLiteral("name")
                                                                      : QStringLiteral("service name"),
                                 value, holder));
    }

    // The recipe with the unit's values in it, each on its key's line (or added under its section). Every
    // value must be taken by the pages as it stands, and be a setting of this module.
    const QByteArray moduleSettings = configuration.CanonicalSettings();
    const SettingsFile module(moduleSettings);
    QList<SettingDifference> lines;
    for (const auto& [key, value] : std::as_const(values))
        lines << SettingDifference{sectionOf(key, module), key, std::nullopt, value};
    const SettingsFile unitFile(values.isEmpty() ? shared_->recipe : WithValues(shared_->recipe, lines));
    if (!values.isEmpty()) {
        const QHash<QByteArray, int> lineOf = firstLines(unitFile);
        const LoadReport report = CheckSettingsFile(unitFile, general.Capabilities(), moduleSettings);
        for (const auto& [key, value] : std::as_const(values)) {
            const QString where = QStringLiteral("Line %1: ").arg(lineOf.value(key.toLatin1()));
            for (const QString& sentence : report.notTaken)
                if (sentence.startsWith(where))
                    return fail("values", sentence.mid(where.size()));
        }
    }
    configuration.LoadSettings(unitFile);
    result.deviceName = general.DeviceName;

    // What the write would change; nothing when the module holds it all.
    for (const ModuleConfiguration::PageChange& change : configuration.Changes())
        result.differences << change.difference;
    if (result.differences.isEmpty() && !options.force) {
        result.outcome = UnitOutcome::AlreadyConfigured;
        return end(configuration, result);
    }
    reports.Clear();
    if (configuration.ValidateAll() != Outcome::Done)
        return fail("check", reports.Text(QStringLiteral("A page refused its values.")));

    // The write; the backup is made before its first set command.
    events_.stage(UnitStage::Writing, result.deviceName);
    reports.Clear();
    const QByteArray wrote = configuration.SettingsFileBytes();
    const Outcome written = configuration.FullWrite();
    result.backup = configuration.LastBackup();
    result.written = configuration.PagesWritten();
    if (!configuration.PageWrittenInPart().isEmpty())
        result.written << configuration.PageWrittenInPart() + QStringLiteral(" (in part)");
    if (!configuration.BackupError().isEmpty())
        return fail("write", configuration.BackupError() + QStringLiteral(" Nothing was written."));
    if (written == Outcome::InvalidInput)
        return fail("check", reports.Text(QStringLiteral("A page refused its values.")));
    if (written != Outcome::Done) {
        QString error = reports.Text(QStringLiteral("The write failed."));
        // The backup has a field of its own.
        QString partial = configuration.PartialWriteText();
        const QString backupSentence =
            QStringLiteral(" The configuration before the write is in the backup %1.")
                .arg(QDir::toNativeSeparators(result.backup));
        if (!result.backup.isEmpty() && partial.endsWith(backupSentence))
            partial.chop(backupSentence.size());
        if (!partial.isEmpty())
            error += u' ' + partial;
        else if (result.written.isEmpty())
            error += QStringLiteral(" Nothing was written.");
        return fail("write", error);
    }

    // The verifying read: the module must hold what was written.
    if (options.verify) {
        events_.stage(UnitStage::Verifying, result.deviceName);
        reports.Clear();
        if (configuration.FullRead() != Outcome::Done) {
            result.verified = false;
            return fail("verify", reports.Text(QStringLiteral("The module could not be read again.")));
        }
        result.verifyDifferences = SettingsDifferences(wrote, configuration.SettingsFileBytes());
        result.verified = result.verifyDifferences.isEmpty();
        if (!*result.verified)
            return fail("verify", QStringLiteral("The module holds %1 of the settings written otherwise: %2.")
                                      .arg(result.verifyDifferences.size())
                                      .arg(result.verifyDifferences.join(QStringLiteral("; "))));
        result.deviceName = general.DeviceName;
    }
    result.outcome = UnitOutcome::Configured;
    end(configuration, result);
}

// The session ends before anyone hears of the unit; its record goes to the log, then it is told.
void BatchUnit::end(ModuleConfiguration& configuration, UnitResult& result)
{
    configuration.Disconnect();
    result.time = StationTime();
    if (shared_->log.IsOpen()) {
        QString error;
        if (!shared_->log.Append(UnitRecord(result, shared_->recipeName, shared_->recipeSha256), &error)) {
            shared_->Stop();
            events_.logFailed(error);
        }
    }
    events_.stage(UnitStage::Ended, result.deviceName);
    events_.ended(result);
}

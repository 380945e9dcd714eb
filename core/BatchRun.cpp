/*
 * Runs one worker thread per serial port to configure modules from a recipe, and turns what the
 * workers report into signals, a tally and JSON records. Prepare checks the options and fills the
 * state the workers share; Start then creates the workers, and a timer adds more for ports that
 * appear later. Worker callbacks are posted to the run's own thread, so the counters and the port
 * lists are changed there without a lock. The run ends once it has started and no worker is live;
 * with watch it must also have been told to stop.
 */
#include "BatchRun.h"

#include "BatchUnit.h"
#include "Configuration.h"
#include "ModuleConfiguration.h"
#include "SendableText.h"
#include "SettingsFile.h"
#include "mSerial.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMetaObject>
#include <QSet>
#include <QTimer>

#include <vector>

namespace {

// With allPorts and watch, the serial ports are looked for this often.
constexpr int kRescanIntervalMs = 1000;

// A passkey as the records show it.
const QString kMasked = QStringLiteral("**");
// A missing value stays missing, so a record still tells a passkey that was absent (null) from one
// that was there ("**").
std::optional<QString> masked(const std::optional<QString>& value)
{
    return value ? std::optional<QString>(kMasked) : std::nullopt;
}

// Null means there was no value; an empty text is a value and stays "".
QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// The same file given twice (also by another name): two workers would fight over one port.
QString portKey(const QString& port)
{
    // Two names of one device, such as a symbolic link and its target, resolve to the same
    // canonical path and so to one key. A name that is no existing path is its own key.
    const QFileInfo info(port);
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    return canonical.isEmpty() ? port : canonical;
}

} // namespace

// The log and --json are read by whoever runs or checks the station, and others may read them: a passkey
// stands there as the traffic log writes it (the units file and the recipe hold it; a settings file is
// where a configuration is copied whole).
bool HoldsPasskey(const QString& key)
{
    return key == QLatin1String("Passkey") || key == QLatin1String("Require passkey");
}

QString OutcomeWord(UnitOutcome outcome)
{
    // There is no default case, so a compiler can warn when a new outcome is not handled here.
    // Failed breaks out to the shared return, which also answers for a value outside the
    // enumeration.
    switch (outcome) {
    case UnitOutcome::Configured:
        return QStringLiteral("configured");
    case UnitOutcome::AlreadyConfigured:
        return QStringLiteral("already configured");
    case UnitOutcome::Skipped:
        return QStringLiteral("skipped");
    case UnitOutcome::Failed:
        break;
    }
    return QStringLiteral("failed");
}

// Builds the JSON object for one unit, with passkeys masked in both the differences and the
// values. The list in verifyDifferences is ready-made text and is passed on unmasked, as are the
// stage and the error. Prepare reads "values", its "n" and "address" back from earlier logs, so
// those names must stay as they are.
QJsonObject UnitRecord(const UnitResult& result, const QString& recipeName, const QString& recipeSha256)
{
    QJsonArray differences;
    for (const SettingDifference& difference : result.differences) {
        // The setting's key decides, not the value. A passkey the module did not report and the
        // recipe sets is written as module null, new "**".
        const bool secret = HoldsPasskey(difference.key);
        differences.append(QJsonObject{
            {QStringLiteral("section"), difference.section},
            {QStringLiteral("key"), difference.key},
            {QStringLiteral("module"), textOrNull(secret ? masked(difference.first) : difference.first)},
            {QStringLiteral("new"), textOrNull(secret ? masked(difference.second) : difference.second)}});
    }
    // A copy is masked, so the caller's result keeps the real values.
    QJsonObject values = result.values;
    for (auto value = values.begin(); value != values.end(); ++value)
        if (HoldsPasskey(value.key()))
            *value = kMasked;
    return QJsonObject{
        {QStringLiteral("outcome"), OutcomeWord(result.outcome)},
        {QStringLiteral("time"), result.time},
        {QStringLiteral("port"), result.port},
        {QStringLiteral("usbSerial"), result.usbSerial},
        {QStringLiteral("address"), result.address},
        {QStringLiteral("model"), result.model},
        {QStringLiteral("softwareVersion"), result.softwareVersion},
        {QStringLiteral("recipe"), recipeName},
        {QStringLiteral("recipeSha256"), recipeSha256},
        {QStringLiteral("values"), values},
        {QStringLiteral("differences"), differences},
        {QStringLiteral("verified"),
         result.verified ? QJsonValue(*result.verified) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("verifyDifferences"), QJsonArray::fromStringList(result.verifyDifferences)},
        {QStringLiteral("backup"), result.backup},
        {QStringLiteral("stage"), result.stage},
        {QStringLiteral("error"), result.error},
        {QStringLiteral("written"), QJsonArray::fromStringList(result.written)},
        {QStringLiteral("deviceName"), result.deviceName},
    };
}

// The run's state. Apart from shared, which the workers hold too, the members belong to the run's
// own thread.
struct BatchRun::Impl
{
    explicit Impl(BatchRun& run)
        : q(run)
    {
    }

    void addWorker(const QString& port);
    void workerEnded();
    void finishWhenDone();
    void rescan();
    QString usbSerialOf(const QString& port) const;

    BatchRun& q;
    std::shared_ptr<BatchShared> shared;
    QStringList ports;
    // The portKey of each port taken into the run. Keys are compared instead of names, so that a
    // second name for a port does not get it a second worker.
    QSet<QString> portKeys;
    QList<SerialPortEntry> found; // the ports found when Prepare looked
    std::vector<std::unique_ptr<BatchUnit>> workers;
    // Workers started whose finished signal has not been handled yet; at zero the run may end.
    int live = 0;
    bool started = false;
    bool finished = false;
    Counts counts;
    QTimer rescanTimer;
};

// Looks for the name itself first, then for its key, so a port given by a link still gets the
// serial number of the device it points to. Empty when the port is not among those found.
QString BatchRun::Impl::usbSerialOf(const QString& port) const
{
    const QString key = portKey(port);
    for (const SerialPortEntry& entry : found)
        if (entry.device == port || portKey(entry.device) == key)
            return entry.serialNumber;
    return QString();
}

// Creates and starts the worker for one port. The callbacks capture their data by value, because
// they are carried out later, when the worker's own variables may be gone.
void BatchRun::Impl::addWorker(const QString& port)
{
    // Also the context object of the posted calls: they run in its thread, and Qt drops those
    // still waiting when it is destroyed.
    BatchRun* const run = &q;
    BatchEvents events;
    events.stage = [run, port](UnitStage stage, const QString& detail) {
        QMetaObject::invokeMethod(
            run, [run, port, stage, detail] { Q_EMIT run->StageChanged(port, stage, detail); },
            Qt::QueuedConnection);
    };
    events.ended = [run](const UnitResult& result) {
        QMetaObject::invokeMethod(
            run,
            [run, result] {
                // Counted before the signal goes out, so that a slot calling Tally() finds this
                // unit included.
                Counts& tally = run->impl_->counts;
                switch (result.outcome) {
                case UnitOutcome::Configured:
                    ++tally.configured;
                    break;
                case UnitOutcome::AlreadyConfigured:
                    ++tally.alreadyConfigured;
                    break;
                case UnitOutcome::Skipped:
                    ++tally.skipped;
                    break;
                case UnitOutcome::Failed:
                    ++tally.failed;
                    break;
                }
                Q_EMIT run->UnitEnded(result);
            },
            Qt::QueuedConnection);
    };
    events.logFailed = [run](const QString& error) {
        QMetaObject::invokeMethod(
            run,
            [run, error] {
                // Stopping comes first, so a slot for LogFailed already sees Stopping() as true.
                // Stop only posts the check for the end, so Finished cannot overtake LogFailed.
                run->Stop();
                Q_EMIT run->LogFailed(error);
            },
            Qt::QueuedConnection);
    };
    events.noModule = [run, port](const QString& reason) {
        QMetaObject::invokeMethod(
            run, [run, port, reason] { Q_EMIT run->NoModule(port, reason); }, Qt::QueuedConnection);
    };
    // Tells the worker whether the user named this port or it was merely found. The names are
    // compared as written, not by key.
    const bool given = shared->options.ports.contains(port);
    auto worker = std::make_unique<BatchUnit>(shared, port, usbSerialOf(port), given, std::move(events));
    // The signal comes from the worker's thread and is queued to the run. It lines up behind the
    // results that thread posted earlier, so they are in the tally before the worker counts as
    // ended.
    QObject::connect(worker.get(), &QThread::finished, &q, [this] { workerEnded(); });
    ++live;
    worker->start();
    workers.push_back(std::move(worker));
}

void BatchRun::Impl::workerEnded()
{
    --live;
    finishWhenDone();
}

void BatchRun::Impl::finishWhenDone()
{
    // Called whenever something may have ended the run. With watch, zero live workers are not
    // enough, since a new port may still appear; Stop must have been called as well.
    if (finished || !started || live > 0 || (shared->options.watch && !shared->Stopping()))
        return;
    // Both Stop and the last worker's end lead here; this flag makes Finished go out once.
    finished = true;
    rescanTimer.stop();
    Q_EMIT q.Finished();
}

// With watch, every serial port that appears is served from then on.
void BatchRun::Impl::rescan()
{
    if (shared->Stopping())
        return;
    const QList<SerialPortEntry> now = mSerial::AvailablePorts();
    for (const SerialPortEntry& entry : now) {
        // Keys are not removed during a run, so a port that disappears and comes back does not get
        // a second worker.
        if ((shared->options.usbOnly && !entry.hasUsbIds) || portKeys.contains(portKey(entry.device)))
            continue;
        // Must come before addWorker, which looks up the port's USB serial number in this list.
        found << entry;
        ports << entry.device;
        portKeys.insert(portKey(entry.device));
        addWorker(entry.device);
        // The new worker is running by now, but its reports are queued, so listeners hear of the
        // port before its first stage.
        Q_EMIT q.PortAdded(entry.device);
    }
}

BatchRun::BatchRun(QObject* parent)
    : QObject(parent)
    , impl_(std::make_unique<Impl>(*this))
{
    impl_->rescanTimer.setInterval(kRescanIntervalMs);
    connect(&impl_->rescanTimer, &QTimer::timeout, this, [this] { impl_->rescan(); });
}

BatchRun::~BatchRun()
{
    // The stop request must come before the wait below, or a watching worker might not end. There
    // is no shared state if no Prepare succeeded.
    if (impl_->shared)
        impl_->shared->Stop();
    impl_->workers.clear(); // each waits for its thread: the units in progress end
}

// Checks the ports, templates, recipe, units file and log in that order, and refuses at the first
// problem with a sentence and an exit code. The shared state is handed over only at the end, so
// Start does nothing until a Prepare has succeeded.
bool BatchRun::Prepare(const BatchOptions& options, QString* error, int* exitCode)
{
    const auto refuse = [&](int code, const QString& sentence) {
        if (error)
            *error = sentence;
        if (exitCode)
            *exitCode = code;
        return false;
    };
    constexpr int kCommandLine = 2;
    constexpr int kPort = 3;
    constexpr int kFile = 8;
    if (impl_->started)
        return refuse(kCommandLine, QStringLiteral("The run has started already."));
    auto shared = std::make_shared<BatchShared>(options);

    // The ports: each once.
    impl_->ports.clear();
    impl_->portKeys.clear();
    impl_->found = mSerial::AvailablePorts();
    for (const QString& port : options.ports) {
        // Compared by key: a device and a link to it count as the same port given twice.
        if (impl_->portKeys.contains(portKey(port)))
            return refuse(kCommandLine, QStringLiteral("The port %1 is given twice.").arg(port));
        impl_->portKeys.insert(portKey(port));
        impl_->ports << port;
    }
    // Ports already named are passed over here, not refused, so naming a port and asking for all
    // of them can be combined. Named ports come first.
    if (options.allPorts)
        for (const SerialPortEntry& entry : std::as_const(impl_->found))
            if ((!options.usbOnly || entry.hasUsbIds) && !impl_->portKeys.contains(portKey(entry.device))) {
                impl_->portKeys.insert(portKey(entry.device));
                impl_->ports << entry.device;
            }
    // Starting with no port is accepted only when watching all ports, because only then does the
    // rescan timer run and add some.
    if (impl_->ports.isEmpty() && !(options.watch && options.allPorts))
        return refuse(options.allPorts ? kPort : kCommandLine,
                      options.allPorts ? QStringLiteral("No serial port was found.")
                                       : QStringLiteral("No port was given."));

    // The templates: each one parses, and tells units apart when there may be more than one.
    const bool severalUnits = impl_->ports.size() > 1 || options.watch;
    // The members are references: the parsed template goes straight into the shared state,
    // although the table itself is const.
    const struct
    {
        const QString& text;
        std::optional<NameTemplate>& parsed;
        const char* what;
    } templates[] = {{options.nameTemplate, shared->name, "name"},
                     {options.serviceNameTemplate, shared->serviceName, "service name"}};
    for (const auto& given : templates) {
        // An empty template leaves its optional unset, which the units file check below reads as
        // no template given.
        if (given.text.isEmpty())
            continue;
        QString why;
        given.parsed = NameTemplate::Parse(given.text, &why);
        if (!given.parsed)
            return refuse(kCommandLine, QStringLiteral("The %1 template \"%2\" cannot be used: %3")
                                            .arg(QString::fromLatin1(given.what), given.text, why));
        if (severalUnits && !given.parsed->TellsUnitsApart())
            return refuse(kCommandLine,
                          QStringLiteral("The %1 template \"%2\" would give every unit the same %1: it needs "
                                         "{n}, {addr} or {addr4} when more than one unit may be configured.")
                              .arg(QString::fromLatin1(given.what), given.text));
    }

    // The recipe: it holds settings.
    QString why;
    const std::optional<SettingsFile> recipe = SettingsFile::Load(options.recipe, &why);
    if (!recipe)
        return refuse(kFile, why);
    if (CheckSettingsFile(*recipe, CapabilitiesOfFile(*recipe)).nothingKnown)
        return refuse(kFile, ModuleConfiguration::NothingKnownError(options.recipe));
    QFile recipeFile(options.recipe);
    if (!recipeFile.open(QIODevice::ReadOnly))
        return refuse(kFile, QStringLiteral("The settings file \"%1\" could not be opened: %2.")
                                 .arg(options.recipe, recipeFile.errorString()));
    // The read is bounded: one byte over the limit is enough to show that a file is too large. The
    // checksum is taken from these same bytes, so the records name exactly the content the workers
    // are given.
    shared->recipe = recipeFile.read(SettingsFile::MaxFileSize + 1);
    shared->recipeName = QFileInfo(options.recipe).fileName();
    shared->recipeSha256 =
        QString::fromLatin1(QCryptographicHash::hash(shared->recipe, QCryptographicHash::Sha256).toHex());

    // The units file: it reads, and every key of it is one a page knows.
    if (!options.unitsFile.isEmpty()) {
        shared->units = LoadUnitsCsv(options.unitsFile, &why);
        if (!shared->units)
            return refuse(kFile, why);
        const QSet<QByteArray> known = KnownSettingKeys();
        for (const QString& key : std::as_const(shared->units->keys)) {
            // toLatin1 replaces characters outside Latin-1, so the lookup alone could match a
            // different name; the second test looks at the column's own characters.
            if (!known.contains(key.toLatin1()) || FirstUnsendableCharacter(key))
                return refuse(kFile,
                              QStringLiteral("The units file \"%1\" has the column \"%2\", which is no "
                                             "setting any page knows.")
                                  .arg(options.unitsFile, key));
            // A name may come from one source only. With a name template set, a "Bluetooth Device
            // Name" column is refused; without one it is accepted.
            const bool named = key == QLatin1String("Bluetooth Device Name") && shared->name;
            const bool serviceNamed = key == QLatin1String("Bluetooth Service Name") && shared->serviceName;
            if (named || serviceNamed)
                return refuse(kCommandLine,
                              QStringLiteral("The units file \"%1\" gives \"%2\", and so does the template.")
                                  .arg(options.unitsFile, key));
        }
    }

    // The log: the numbers of earlier runs are noted, then it is opened for appending.
    if (!options.logFile.isEmpty()) {
        // Only a file's records are read (a device or a pipe named as the log is written to, never read).
        QFile earlier(options.logFile);
        // A log that does not exist yet is no error: there are no earlier numbers, and Open below
        // decides whether it can be written.
        if (QFileInfo(options.logFile).isFile()) {
            if (!earlier.open(QIODevice::ReadOnly))
                return refuse(kFile, QStringLiteral("The log \"%1\" could not be read: %2.")
                                         .arg(options.logFile, earlier.errorString()));
            for (const QJsonObject& record : StationLog::Records(earlier.readAll())) {
                const QJsonValue number =
                    record.value(QStringLiteral("values")).toObject().value(QStringLiteral("n"));
                // A record with "n": 12 in its values notes 12 together with its address; records
                // without a numeric "n" are passed over. This happens before any worker starts and
                // needs numbers.
                if (number.isDouble())
                    shared->numbers.NoteSeen(number.toInt(),
                                             record.value(QStringLiteral("address")).toString());
            }
        }
        if (!shared->log.Open(options.logFile, &why))
            return refuse(kFile, why);
    }
    impl_->shared = std::move(shared);
    return true;
}

QStringList BatchRun::Ports() const
{
    return impl_->ports;
}

void BatchRun::Start()
{
    // A second call, or one before a successful Prepare, does nothing.
    if (impl_->started || !impl_->shared)
        return;
    // Set before the workers exist, because finishWhenDone ignores everything until the run has
    // started.
    impl_->started = true;
    for (const QString& port : std::as_const(impl_->ports))
        impl_->addWorker(port);
    if (impl_->shared->options.watch && impl_->shared->options.allPorts)
        impl_->rescanTimer.start();
    // A run with no port (watch on every port, none there yet) may end before any worker does.
    QMetaObject::invokeMethod(
        this, [this] { impl_->finishWhenDone(); }, Qt::QueuedConnection);
}

void BatchRun::Stop()
{
    // Asks the workers to stop and returns without waiting for them. Finished follows from the
    // event loop, once the last worker has ended.
    if (!impl_->shared)
        return;
    impl_->shared->Stop();
    impl_->rescanTimer.stop();
    QMetaObject::invokeMethod(
        this, [this] { impl_->finishWhenDone(); }, Qt::QueuedConnection);
}

bool BatchRun::Stopping() const
{
    return impl_->shared && impl_->shared->Stopping();
}

bool BatchRun::Running() const
{
    // Stays true after Stop until the last worker has ended and Finished is sent.
    return impl_->started && !impl_->finished;
}

BatchRun::Counts BatchRun::Tally() const
{
    return impl_->counts;
}

const QString& BatchRun::RecipeName() const
{
    // The function returns a reference, so the empty text for a run not yet prepared needs an
    // object that outlives the call.
    static const QString kNone;
    return impl_->shared ? impl_->shared->recipeName : kNone;
}

const QString& BatchRun::RecipeSha256() const
{
    static const QString kNone;
    return impl_->shared ? impl_->shared->recipeSha256 : kNone;
}

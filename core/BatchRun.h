#pragma once
// A production run: one recipe (a settings file) laid on many modules at once, each unit with values of
// its own, verified and accounted for. kestrava-cli's "batch" command and the window's Production dialog
// both run it.
//
// Every port has a worker of its own (a thread, with a ModuleConfiguration made on it): connect, a whole
// read (the backup is made before the write, as for any write), the recipe loaded, the unit's values
// (templates, the units file), the differences against what the module holds, the whole write, the
// verifying read. A unit ends with one outcome; its record goes to the log (StationLog) before anyone is
// told of it. What the workers tell arrives as signals on the thread that made the BatchRun, in order per
// port.

#include "SettingsDiff.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct BatchOptions
{
    QStringList ports;     // the ports given
    bool allPorts = false; // and every serial port found (with watch: also those that appear later)
    bool usbOnly = false;  // with allPorts: only the ports with USB ids (what the window offers)
    bool watch = false;    // keep going: configure every module that appears, each once, until Stop()
    bool advanced = false; // the advanced settings are part of the recipe and of the checks
    bool verify = true;    // read the module again after the write and compare
    bool force = false;    // write a module that already holds the recipe and its values
    bool backup = true;    // a backup of the module's configuration before its write
    bool hardwareFlow = false;
    QString recipe;              // the settings file
    QString nameTemplate;        // "Bluetooth Device Name"; empty: as the recipe has it
    QString serviceNameTemplate; // "Bluetooth Service Name"; empty: as the recipe has it
    int first = 1;               // the first unit number
    QString unitsFile;           // CSV of per-unit values by address; empty: none
    QString logFile;             // JSON Lines; empty: none
    int answerTimeoutMs = 4000;
};

// Where a unit stands.
enum class UnitStage
{
    Waiting,    // no module answers on the port yet (with watch), or the port is not there yet
    Connecting, // the port is opened and the module pinged
    Reading,
    Writing,
    Verifying,
    Ended // see UnitResult
};

enum class UnitOutcome
{
    Configured,
    AlreadyConfigured,
    Skipped, // not in the units file: left untouched
    Failed
};
// "configured", "already configured", "skipped", "failed": the log's words.
QString OutcomeWord(UnitOutcome outcome);

struct UnitResult
{
    UnitOutcome outcome = UnitOutcome::Failed;
    QString time; // StationTime() when it ended
    QString port;
    QString usbSerial; // the port's USB serial number; empty when not known
    QString address;   // "00 1A 7D DA 71 13"; empty when the module was never read
    QString model;
    QString softwareVersion;
    // The per-unit values laid on the recipe: "n" (the unit number, when a template numbers units) and each
    // settings-file key with the value it got.
    QJsonObject values;
    QList<SettingDifference> differences; // what the write changed: first the module's, second the new
    std::optional<bool> verified;         // none: no verify ran
    QStringList verifyDifferences;        // "KEY: wrote VALUE, module reports VALUE"
    QString backup;                       // the backup's path; empty: none was made
    // Failed: the stage ("connect", "read", "values", "check", "write", "verify"), the reason in a
    // sentence, and the pages the module already holds the new values of.
    QString stage;
    QString error;
    QStringList written;
    QString deviceName; // the name the module has now (given or kept)
};

// What the log and --json write of a unit: every field above under its name, with the recipe's file name
// and SHA-256 ("recipe", "recipeSha256"). "differences" holds {"section", "key", "module", "new"} (null for
// a value one side lacks), "verified" is null when no verify ran; the texts are empty where a unit has
// none.
QJsonObject UnitRecord(const UnitResult& result, const QString& recipeName, const QString& recipeSha256);

class BatchRun : public QObject
{
    Q_OBJECT
public:
    explicit BatchRun(QObject* parent = nullptr);
    ~BatchRun() override; // stops, lets the units in progress end and waits for the workers
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // Everything that can be checked before any port is opened: the recipe can be read and holds settings,
    // the templates parse, a template that cannot tell units apart is not used for more than one unit
    // (several ports, all ports, or watch), the units file reads and every key of it is one a page knows,
    // the log file opens (its numbers are noted). False with `error` (a sentence) and `exitCode` (2 for the
    // command line, 8 for a file, 3 when allPorts without watch finds no port) set. A port given twice (also
    // by another name) and a units file column that a template gives too are refused as the command line.
    bool Prepare(const BatchOptions& options, QString* error, int* exitCode);
    // The ports the run serves (known after Prepare; with allPorts and watch, more may be added).
    QStringList Ports() const;
    // Starts a worker per port. Finished follows once every port has ended its unit (without watch) or
    // after Stop().
    void Start();
    // No unit starts after this; the units in progress end; then Finished.
    void Stop();
    bool Stopping() const;
    bool Running() const;

    struct Counts
    {
        int configured = 0;
        int alreadyConfigured = 0;
        int skipped = 0;
        int failed = 0;
    };
    Counts Tally() const;
    const QString& RecipeName() const;
    const QString& RecipeSha256() const;

Q_SIGNALS:
    // A port that appeared after Start (allPorts with watch); the ports of Ports() are not told again.
    void PortAdded(const QString& port);
    // `detail`: the unit's name while it is written, the module's address once read; may be empty. Ended
    // (with the module's name) comes just before the unit's UnitEnded.
    void StageChanged(const QString& port, UnitStage stage, const QString& detail);
    // After its record went to the log. A unit whose record the log could not take is told too, after
    // LogFailed.
    void UnitEnded(const UnitResult& result);
    // The log could not take a record (the disk is full): the run stops.
    void LogFailed(const QString& error);
    void Finished();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

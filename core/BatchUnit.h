#pragma once
// The worker of one port of a production run (BatchRun.h): a thread of its own with a ModuleConfiguration
// made on it, which configures the module on its port as one unit, or with watch every module that
// appears there, each once.
//
// What every worker of a run shares is a BatchShared: the options, the recipe, the templates and the
// units file as Prepare checked them (read only while workers run), and the parts that are shared while
// they run (the unit numbers, the names handed out, the log, the stop), each safe to use from any thread.

#include "BatchRun.h"
#include "StationLog.h"
#include "UnitValues.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ModuleConfiguration;
class UnitReports;

struct BatchShared
{
    explicit BatchShared(const BatchOptions& given)
        : options(given)
        , numbers(given.first)
    {
    }

    const BatchOptions options;
    QByteArray recipe; // the recipe's bytes as read
    QString recipeName;
    QString recipeSha256;
    std::optional<NameTemplate> name;
    std::optional<NameTemplate> serviceName;
    std::optional<UnitsTable> units;
    UnitNumbers numbers;
    StationLog log; // open when options.logFile is given

    // Gives the name `given` for the setting `key` to the module with `address`, unless another module of the
    // run holds it already: then false, with `holder` set to that module's address.
    bool ClaimName(const QString& key, const QString& given, const QString& address, QString* holder);

    // No unit starts after this; every wait of a worker ends at once.
    void Stop();
    bool Stopping() const { return stopping_; }
    // Waits `time`, or less when the run stops meanwhile; returns whether the run goes on.
    bool Wait(std::chrono::milliseconds time);

private:
    std::atomic<bool> stopping_ = false;
    QMutex mutex_; // the names and the wait
    QWaitCondition stopped_;
    QHash<QString, QString> names_; // key + "\n" + name -> the address that holds it
};

// What a worker tells, called on its thread in the order it happens; whoever gives them hands each to
// the run's thread.
struct BatchEvents
{
    std::function<void(UnitStage stage, const QString& detail)> stage;
    std::function<void(const UnitResult& result)> ended; // after the record went to the log
    std::function<void(const QString& error)> logFailed;
};

class BatchUnit final : public QThread
{
public:
    // How long a module may leave a port's Ping unanswered, with watch, and still be the same unit when it
    // answers again; how often a port is asked meanwhile.
    static constexpr std::chrono::milliseconds kAbsence{2000};
    static constexpr std::chrono::milliseconds kPollInterval{500};

    BatchUnit(std::shared_ptr<BatchShared> shared, QString port, QString usbSerial, BatchEvents events);
    ~BatchUnit() override; // waits for the thread
    BatchUnit(const BatchUnit&) = delete;
    BatchUnit& operator=(const BatchUnit&) = delete;

    const QString& Port() const { return port_; }

protected:
    void run() override;

private:
    void watch(ModuleConfiguration& configuration, UnitReports& reports);
    // One unit on the connected module: read, values, compare, write, verify; the session ends with it.
    void configure(ModuleConfiguration& configuration, UnitReports& reports);
    void end(ModuleConfiguration& configuration, UnitResult& result);

    const std::shared_ptr<BatchShared> shared_;
    const QString port_;
    const QString usbSerial_;
    const BatchEvents events_;
};

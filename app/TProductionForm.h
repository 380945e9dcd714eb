#pragma once
// The production window: one recipe (a settings file) laid on the modules of many ports at once, each unit
// with a name of its own (templates) or values from a units file, verified and logged. It runs the same
// batch engine as "kestrava-cli batch" (BatchRun): the window chooses the recipe, the templates, the
// options and the ports, starts and stops the run, and shows a row per port with the unit's state in words
// and in colour, the counts of each outcome and the log file.
//
// Everything the run does happens on the engine's workers; the window only paints what they tell, so it
// never waits for a module. A non-modal window of the main window, which makes it at its first showing.

#include "BatchRun.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPalette;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The contrast ratio of two colours as the web's accessibility guidelines define it: (L1 + 0.05) /
// (L2 + 0.05) with L1 the relative luminance of the lighter colour; from 1 (the same) to 21 (black on
// white).
double ContrastRatio(const QColor& a, const QColor& b);
// The red the window shows a failed unit in: a clear red, darkened (on a light Base) or lightened (on a
// dark one) until it has at least 4.5:1 contrast against the palette's Base.
QColor FailedColour(const QPalette& palette);

class TProductionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProductionForm(QWidget* parent = nullptr);
    ~TProductionForm() override; // a run still going is stopped and its units in progress end

    // The port the main window holds (empty when none): it is listed unchecked and cannot be chosen, so
    // that the two windows never fight over one port. Asked each time the list is refreshed and at Start.
    std::function<QString()> portInUse;

    // Lists every USB serial port found, checked, keeping the ports added by name and the checks the user
    // made on the ports still there.
    void RefreshPorts();
    // Adds a port by its device name (a pseudo-terminal, a port without USB ids), or checks it when it is
    // listed already.
    void AddPort(const QString& device, bool checked = true);
    // The ports checked, in the list's order.
    QStringList CheckedPorts() const;

    // What the controls say, as the engine takes it.
    BatchOptions Options() const;
    void SetRecipe(const QString& path);
    void SetNameTemplate(const QString& text);
    void SetLogFile(const QString& path);

    // Start: the engine checks everything it can before any port is opened (BatchRun::Prepare); a refusal
    // is shown in the window and nothing starts. Otherwise a row per port, and the run starts.
    void StartClick();
    // Stop: no unit starts any more; the units in progress end, then the run finishes.
    void StopClick();
    bool Running() const { return run_ != nullptr && running_; }
    // The refusal or failure the window shows now; empty when none.
    QString ErrorText() const;
    const BatchRun::Counts& Counts() const { return counts_; }

    // Closing the window, or the main window, while a run goes on: asks whether to stop it; Yes stops it
    // and the window closes once the units in progress have ended (`closed` is then called). False while
    // the run still goes on.
    bool MayClose(const std::function<void()>& closed = {});
    void reject() override;

Q_SIGNALS:
    void RunFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeControls();
    void browseRecipe();
    void browseUnits();
    void browseLog();
    void addTypedPort();
    void showError(const QString& text);
    void setEditable(bool editable);
    void showCounts();
    void showLogPath(const QString& path);
    void showUnitDetail();
    QTreeWidgetItem* rowOf(const QString& port);
    void stageChanged(const QString& port, UnitStage stage, const QString& detail);
    void unitEnded(const UnitResult& result);
    void logFailed(const QString& error);
    void finished();
    void colourRow(QTreeWidgetItem* row) const;
    QString startFolder(const QString& current) const;

    std::unique_ptr<BatchRun> run_;
    bool running_ = false;
    std::function<void()> closeWhenFinished_;
    BatchRun::Counts counts_;
    QStringList addedPorts_; // added by name: kept when the list is refreshed

    QLineEdit* recipe_ = nullptr;
    QLineEdit* nameTemplate_ = nullptr;
    QLineEdit* serviceTemplate_ = nullptr;
    QLabel* hint_ = nullptr;
    QSpinBox* first_ = nullptr;
    QLineEdit* units_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QCheckBox* force_ = nullptr;
    QCheckBox* advanced_ = nullptr;
    QCheckBox* watch_ = nullptr;
    QLineEdit* log_ = nullptr;
    QTreeWidget* ports_ = nullptr;
    QLineEdit* portName_ = nullptr;
    QTreeWidget* unitList_ = nullptr;
    QLabel* unitDetail_ = nullptr;
    QLabel* configured_ = nullptr;
    QLabel* alreadyConfigured_ = nullptr;
    QLabel* skipped_ = nullptr;
    QLabel* failed_ = nullptr;
    QLabel* logShown_ = nullptr;
    QLabel* runState_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QList<QWidget*> settingsControls_; // off while a run goes on
};

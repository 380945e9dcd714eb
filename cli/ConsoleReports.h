#pragma once
// What the configuration reports and tells while kestrava-cli runs it, on standard error: a page's failure
// as the error dialog's report lines, and the progress of a whole operation as a line that counts up, for a
// person watching a terminal (nothing when standard error is not one). Questions are answered as a script
// that started the command wants: a read goes ahead, and a write without its backup does not.

#include "ModuleConfiguration.h"
#include "SetHandler.h"

#include <QString>

class ConsoleReports final : public PageReports, public OperationObserver
{
public:
    // The progress of one operation: its caption, steps made and steps in all.
    void Prepare(const QString& caption, int steps);
    void ShowProgress();
    // The bar filled, and the line ended.
    void Finish();
    // The line ended as the bar stands (after a failure).
    void CloseProgress();

    // PageReports
    void ShowError(const ErrorReport& report) override;
    void ProgressStep() override;
    void RaiseProgressMaximum(int extra) override;

    // OperationObserver
    void ProgressStarted(const QString& caption, const QString& label, int steps) override;
    void ProgressFinished() override { Finish(); }
    void ProgressClosed() override { CloseProgress(); }
    bool GoOnWithoutBackup(const QString& error) override;

private:
    void printProgress(bool done) const;

    // Before the first operation, the progress stands as the progress dialog's form has it.
    QString caption_ = QStringLiteral("Reading information from device");
    int value_ = 0;
    int maximum_ = 8;
};

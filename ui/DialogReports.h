#pragma once
// The pages' reports shown in the program's dialogs: a failure in the error dialog, the progress of a
// whole operation on the progress dialog's bar.

#include "SetHandler.h"

class TErrorForm;
class TProgForm;

class DialogReports final : public PageReports
{
public:
    // Either dialog may be null: no error is shown, no bar advances. The window makes its dialogs after
    // the pages and hands them over then.
    DialogReports(TErrorForm* errorForm, TProgForm* progress);

    void SetErrorDialog(TErrorForm* errorForm) { errorForm_ = errorForm; }
    void SetProgress(TProgForm* progress) { progress_ = progress; }

    void ShowError(const ErrorReport& report) override;
    void ProgressStep() override;
    void RaiseProgressMaximum(int extra) override;

private:
    TErrorForm* errorForm_;
    TProgForm* progress_;
};

#pragma once
// The pages' reports shown in the program's dialogs: a failure in the error dialog, the progress of a
// whole operation on the progress dialog's bar.

#include "SetHandler.h"

class TErrorForm;
class TProgForm;

class DialogReports final : public PageReports
{
public:
    // The error dialog reached through `errorForm` when it is asked for (the dialog may be made after the
    // pages); `progress` may be null (no bar advances).
    DialogReports(TErrorForm* const* errorForm, TProgForm* progress);

    void SetProgress(TProgForm* progress) { progress_ = progress; }

    void ShowError(const ErrorReport& report) override;
    void ProgressStep() override;
    void RaiseProgressMaximum(int extra) override;

private:
    TErrorForm* const* errorForm_;
    TProgForm* progress_;
};

#include "DialogReports.h"

#include "TErrorForm.h"
#include "TProgForm.h"

DialogReports::DialogReports(TErrorForm* errorForm, TProgForm* progress)
    : errorForm_(errorForm)
    , progress_(progress)
{
}

void DialogReports::ShowError(const ErrorReport& report)
{
    TErrorForm* const form = errorForm_;
    if (!form)
        return;
    form->Category = report.category;
    form->ErrorTitle = report.title;
    form->ErrorCode = report.code;
    if (report.helpContext)
        form->ErrorHelpContext = *report.helpContext;
    form->ClearDescription();
    for (const QString& line : report.lines)
        form->AddDescriptionLine(line);
    form->ShowModal();
}

void DialogReports::ProgressStep()
{
    if (progress_)
        progress_->Step();
}

void DialogReports::RaiseProgressMaximum(int extra)
{
    if (progress_)
        progress_->RaiseMaximum(extra);
}

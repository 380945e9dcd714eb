#include "DialogReports.h"

#include "CoreTexts.h"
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
    // The core's texts in the window's language; the report itself stays as the core made it.
    form->Category = CoreTexts::Shown(report.category);
    form->ErrorTitle = CoreTexts::Shown(report.title);
    form->ErrorCode = report.code;
    if (report.helpContext)
        form->ErrorHelpContext = *report.helpContext;
    form->ClearDescription();
    for (const QString& line : report.lines)
        form->AddDescriptionLine(CoreTexts::Shown(line));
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

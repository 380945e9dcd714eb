#include "SetHandler.h"

#include <algorithm>

PageOutcome SetHandler::reportCommandFailure(bool writing, std::uint8_t opcode, CommResult result)
{
    // A command held back by a stop is no failure of the module's: whoever asked for the stop says where
    // it ended.
    if (result == CommResult::Stopped)
        return PageOutcome::Failed;
    if (reports) {
        ErrorReport report;
        report.category = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "communication"));
        report.title = writing ? QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Could not write parameter"))
                               : QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Could not read parameter"));
        report.code = (writing ? 0x0200 : 0x0100) + opcode;
        report.lines
            << (writing ? QStringLiteral(QT_TRANSLATE_NOOP(
                              "CoreText",
                              "A communication error occured when writing information to the device."))
                        : QStringLiteral(QT_TRANSLATE_NOOP(
                              "CoreText",
                              "A communication error occured when reading information from the device.")))
            << QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "The reason was: ")) + comm->ResultText(result);
        reports->ShowError(report);
    }
    return PageOutcome::Failed;
}

PageOutcome SetHandler::ReportReadFailure(std::uint8_t opcode, CommResult result)
{
    return reportCommandFailure(false, opcode, result);
}

PageOutcome SetHandler::ReportWriteFailure(std::uint8_t opcode, CommResult result)
{
    return reportCommandFailure(true, opcode, result);
}

PageOutcome SetHandler::written(std::uint8_t opcode, CommResult result)
{
    if (result != CommResult::Ok)
        return ReportWriteFailure(opcode, result);
    ProgressStep();
    return PageOutcome::Done;
}

PageOutcome SetHandler::ReportInputError(const QString& title, const QString& message,
                                         std::optional<int> helpContext)
{
    if (reports)
        reports->ShowError(ErrorReport{QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid input value")),
                                       title,
                                       0,
                                       helpContext,
                                       {message}});
    return PageOutcome::Failed;
}

void SetHandler::ProgressStep()
{
    if (reports)
        reports->ProgressStep();
}

void SetHandler::RaiseProgressMaximum(int extra)
{
    if (reports)
        reports->RaiseProgressMaximum(extra);
}

void SetHandler::ShowHeldValues()
{
    showInView([this] { observer_->UpdateView(); });
}

void SetHandler::showInView(const std::function<void()>& show)
{
    if (!observer_)
        return;
    if (host_)
        host_->ShowInView(show);
    else
        show();
}

// ---------------------------------------------------------------------------------------------------------
// Validation

void InputCheck::Fail(const QString& field, const QString& title, const QString& message,
                      std::optional<int> helpContext)
{
    faults_.push_back(InputFault{field, title, message, helpContext});
}

bool InputCheck::failed(const QString& field) const
{
    return std::any_of(faults_.cbegin(), faults_.cend(),
                       [&field](const InputFault& fault) { return fault.field == field; });
}

bool InputCheck::Passed(std::initializer_list<QString> fields) const
{
    return std::none_of(fields.begin(), fields.end(), [this](const QString& field) { return failed(field); });
}

std::vector<InputFault> SetHandler::Faults() const
{
    InputCheck check;
    CheckInput(check);
    return check.Faults();
}

bool SetHandler::PrepareFieldCheck()
{
    return host_ ? host_->PrepareFieldCheck(*this) : true;
}

PageOutcome SetHandler::ValidateInput()
{
    PrepareFieldCheck();
    const std::vector<InputFault> faults = Faults();
    showInView([this, &faults] { observer_->FaultsChecked(faults); });
    if (faults.empty())
        return PageOutcome::Done;
    const InputFault& first = faults.front();
    return ReportInputError(first.title, first.message, first.helpContext);
}

#include "HCMSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

namespace {

constexpr int kHelpHcmMode = 94;
constexpr char kNotAllowedText[] = "No";
} // namespace

void HCMSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    WrittenToModule = capabilities.ProtocolVersion() == 4 && capabilities.FirmwareKnown ? 1 : 0;
}

PageOutcome HCMSetHandler::ReadFromDevice()
{
    std::uint8_t mode = 0;
    if (const CommResult result = comm->GetHcmMode(mode); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetHcmMode, result);
    HcmMode = mode;
    HcmModeChosen = 0;
    ProgressStep();
    return PageOutcome::Done;
}

// A value the command does not take is the module's own (validation refuses it otherwise): it is left
// out, and the module keeps it.
PageOutcome HCMSetHandler::WriteToDevice()
{
    if (IsAllowedMode(HcmMode)) {
        if (const CommResult result = comm->SetHcmMode(HcmMode); result != CommResult::Ok)
            return ReportWriteFailure(Opcode::SetHcmMode, result);
    }
    ProgressStep();
    return PageOutcome::Done;
}

void HCMSetHandler::CheckInput(InputCheck& check) const
{
    if (WrittenToModule && HcmModeChosen && !IsAllowedMode(HcmMode))
        check.Fail(QStringLiteral("ComboBoxHCMmode"), QStringLiteral("Invalid HCM mode"),
                   QStringLiteral("The field \"Allowed to switch to HCM\" must be \"Immediately\" "
                                  "or \"After all UART data has been sent out\""),
                   kHelpHcmMode);
}

void HCMSetHandler::ChooseMode(std::uint8_t mode)
{
    HcmMode = IsAllowedMode(mode) ? mode : NotAllowed;
    HcmModeChosen = 1;
}

PageOutcome HCMSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("HCM settings");
    file.Line("Allowed to switch to HCM",
              QString::fromLatin1(IsAllowedMode(HcmMode) ? ModeTexts[HcmMode] : kNotAllowedText));
    file.EndSection();
    return PageOutcome::Done;
}

// Any text but the two choices ("No" included) means not allowed. A module that is not allowed already
// stays as it is: the file asks for nothing the module does not have.
PageOutcome HCMSetHandler::LoadFromFile(const SettingsFile& file)
{
    static constexpr std::array<const char*, 3> kFileTexts{ModeTexts[0], ModeTexts[1], kNotAllowedText};
    const std::optional<int> entry =
        FileValues::ChoiceOr(file, "Allowed to switch to HCM", kFileTexts, kFileTexts.size() - 1);
    if (entry) {
        const std::uint8_t mode =
            IsAllowedMode(static_cast<std::uint8_t>(*entry)) ? static_cast<std::uint8_t>(*entry) : NotAllowed;
        if (IsAllowedMode(mode) || IsAllowedMode(HcmMode)) {
            HcmMode = mode;
            HcmModeChosen = 1;
        }
    }
    ShowHeldValues();
    return PageOutcome::Done;
}

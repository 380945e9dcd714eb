/*
 * Carries one byte, the HCM mode, between the module, the page and the settings file.
 * HcmModeChosen travels with it: a successful read clears the mark, while a choice by the user or
 * a value taken from a file sets it. CheckInput refuses a disallowed mode only if it is marked and
 * TakeCapabilities has found that the page is written to this module.
 */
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
    // Reached only after the command succeeded, so a failed read keeps the old value and mark. The
    // byte is stored unchecked: a reported 7 stays 7.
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
    // The step counts even when no command was sent, so the progress advances equally either way.
    ProgressStep();
    return PageOutcome::Done;
}

void HCMSetHandler::CheckInput(InputCheck& check) const
{
    if (WrittenToModule && HcmModeChosen && !IsAllowedMode(HcmMode))
        check.Fail(QStringLiteral("ComboBoxHCMmode"),
                   QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid HCM mode")),
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The field \"Allowed to switch to HCM\" must be \"Immediately\" "
                                   "or \"After all UART data has been sent out\"")),
                   kHelpHcmMode);
}

void HCMSetHandler::ChooseMode(std::uint8_t mode)
{
    HcmMode = IsAllowedMode(mode) ? mode : NotAllowed;
    HcmModeChosen = 1;
}

const std::vector<SettingRow<HCMSetHandler>>& HCMSetHandler::Rows()
{
    static const std::vector<SettingRow<HCMSetHandler>> rows{
        {.section = "HCM settings",
         .key = "Allowed to switch to HCM",
         .text =
             [](const HCMSetHandler& m) {
                 // The test must precede the indexing: 0xFF would read past the two entries.
                 return QString::fromLatin1(IsAllowedMode(m.HcmMode) ? ModeTexts[m.HcmMode]
                                                                     : kNotAllowedText);
             },
         .load = [](HCMSetHandler& m, const SettingsFile& file,
                    std::string_view key) { m.loadMode(file, key); },
         .control = "ComboBoxHCMmode"},
    };
    return rows;
}

PageOutcome HCMSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome HCMSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}

// Any text but the two choices ("No" included) means not allowed. A module that is not allowed already
// stays as it is: the file asks for nothing the module does not have.
void HCMSetHandler::loadMode(const SettingsFile& file, std::string_view key)
{
    static constexpr std::array<const char*, 3> kFileTexts{ModeTexts[0], ModeTexts[1], kNotAllowedText};
    const std::optional<int> entry = FileValues::ChoiceOr(file, key, kFileTexts, kFileTexts.size() - 1);
    if (!entry)
        return;
    // The texts stand in mode order, so the index is the mode; index 2 ("No") is out of range and
    // becomes 0xFF.
    const std::uint8_t mode =
        IsAllowedMode(static_cast<std::uint8_t>(*entry)) ? static_cast<std::uint8_t>(*entry) : NotAllowed;
    // With 7 held, "No" changes neither value nor mark; with 0 held, it stores 0xFF as chosen,
    // which CheckInput can then refuse.
    if (IsAllowedMode(mode) || IsAllowedMode(HcmMode)) {
        HcmMode = mode;
        HcmModeChosen = 1;
    }
}

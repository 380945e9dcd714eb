/*
 * Keeps one mode byte in step between the module, a combo box and the settings file. The box's
 * entries, kModeTexts and the command's values share one numbering, so a list index is the mode
 * itself. A read clears HcmModeChosen and an edit or a loaded choice sets it, which lets
 * CheckInput tell a wrong choice from a value the module reported. WriteToDevice skips a value
 * that is not allowed and still returns 1, so CheckInput has to run first for the user to hear of
 * it.
 */
#include "HCMSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"
#include "ui_HcmPage.h"

#include <QComboBox>
#include <QWidget>

#include <array>

namespace {

constexpr int kHelpHcmMode = 94;
constexpr std::uint8_t kNotAllowed = 0xFF;

constexpr std::array<const char*, 2> kModeTexts{"Immediately", "After all UART data has been sent out"};
constexpr char kNotAllowedText[] = "No";

bool isAllowedMode(std::uint8_t mode)
{
    return mode < kModeTexts.size();
}
} // namespace

HCMSetHandler::HCMSetHandler(QWidget* parent)
    : PageHandler(parent)
{
    RouteControlEvents(Page(), Page());
}

HCMSetHandler::~HCMSetHandler() = default;

void HCMSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    WrittenToModule = capabilities.ProtocolVersion() == 4 && capabilities.FirmwareKnown ? 1 : 0;
}

int HCMSetHandler::ReadFromDevice()
{
    std::uint8_t mode = 0;
    if (const int result = comm->GetHcmMode(mode); result != COMM_OK)
        return ReportReadFailure(Opcode::GetHcmMode, result);
    // Kept unfiltered, even when it is outside the list: a reported 5 stays 5.
    HcmMode = mode;
    HcmModeChosen = 0;
    ProgressStep();
    return 1;
}

// A value the command does not take is the module's own (validation refuses it otherwise): it is left
// out, and the module keeps it.
int HCMSetHandler::WriteToDevice()
{
    if (isAllowedMode(HcmMode)) {
        if (const int result = comm->SetHcmMode(HcmMode); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetHcmMode, result);
    }
    ProgressStep();
    return 1;
}

void HCMSetHandler::CheckInput(InputCheck& check) const
{
    if (WrittenToModule && HcmModeChosen && !isAllowedMode(HcmMode))
        check.Fail(ui->ComboBoxHCMmode, QStringLiteral("Invalid HCM mode"),
                   QStringLiteral("The field \"Allowed to switch to HCM\" must be \"Immediately\" "
                                  "or \"After all UART data has been sent out\""),
                   kHelpHcmMode);
}

void HCMSetHandler::UpdateView()
{
    const ShowingView showing(*this);
    ui->ComboBoxHCMmode->setCurrentIndex(isAllowedMode(HcmMode) ? HcmMode : -1);
}

void HCMSetHandler::ControlChanged(QObject* sender)
{
    if (sender != ui->ComboBoxHCMmode)
        return;
    Modified = 1;
    // Without this return, showing a reported 5 as entry -1 could come back here as a choice and
    // turn it into 0xFF.
    if (ShowingValues())
        return;
    const int entry = ChosenEntry(ui->ComboBoxHCMmode);
    HcmMode = entry >= 0 ? static_cast<std::uint8_t>(entry) : kNotAllowed;
    HcmModeChosen = 1;
}

int HCMSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("HCM settings");
    // The test also guards the array index; 5 and 0xFF are both saved as "No", so the exact number
    // is not in the file.
    file.Line("Allowed to switch to HCM",
              QString::fromLatin1(isAllowedMode(HcmMode) ? kModeTexts[HcmMode] : kNotAllowedText));
    file.EndSection();
    return 1;
}

// Any text but the two choices ("No" included) means not allowed. A module that is not allowed already
// stays as it is: the file asks for nothing the module does not have.
int HCMSetHandler::LoadFromFile(const SettingsFile& file)
{
    static constexpr std::array<const char*, 3> kFileTexts{kModeTexts[0], kModeTexts[1], kNotAllowedText};
    const std::optional<int> entry =
        FileValues::ChoiceOr(file, "Allowed to switch to HCM", kFileTexts, kFileTexts.size() - 1);
    if (entry) {
        const std::uint8_t mode = isAllowedMode(static_cast<std::uint8_t>(*entry))
                                      ? static_cast<std::uint8_t>(*entry)
                                      : kNotAllowed;
        // With "No" in the file, a held 5 stays 5 and unchosen, while a held 1 becomes 0xFF and
        // chosen, which CheckInput then refuses if the page is written.
        if (isAllowedMode(mode) || isAllowedMode(HcmMode)) {
            HcmMode = mode;
            HcmModeChosen = 1;
        }
    }
    UpdateView();
    return 1;
}

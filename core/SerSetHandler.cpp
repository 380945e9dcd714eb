#include "SerSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <array>

namespace {

constexpr int kHelpUserBaudrate = 94;
constexpr double kBitsPerSecondPerUnit = 244.140625; // value / 0.004096

// The rates of baud indexes 1 to 11, as the list and the settings file show them.
constexpr std::array<const char*, 11> kRates{"2400",   "4800",   "9600",   "19200",  "38400",  "57600",
                                             "115200", "230400", "460800", "921600", "1382400"};
static_assert(kRates.size() == SerSetHandler::RateCount);
constexpr std::array<const char*, 3> kParities{"None", "Odd", "Even"};
constexpr std::array<const char*, 2> kFlowControls{"Off", "On"};

template <std::size_t N>
QString textAt(const std::array<const char*, N>& texts, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return QString();
    return QString::fromLatin1(texts[static_cast<std::size_t>(index)]);
}

// A held value as the command's byte. A value that does not fit a byte becomes 0xFF, which every range
// check of the command refuses, so a number from a file is never sent cut to its low byte.
std::uint8_t commandByte(int value)
{
    return value >= 0 && value <= 0xFF ? static_cast<std::uint8_t>(value) : std::uint8_t{0xFF};
}

// A divisor as the command's 16-bit value, likewise refused by the command when it does not fit.
std::uint16_t commandValue(std::uint32_t value)
{
    return value <= 0xFFFF ? static_cast<std::uint16_t>(value) : std::uint16_t{0xFFFF};
}
} // namespace

void SerSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FirmwareKnown = capabilities.FirmwareKnown;
    FamilyQZ300 = capabilities.FamilyQZ300;
    ProductId5 = capabilities.ProductId5;
    fixFlowControl();
}

// The QZ300 family has hardware handshake always on.
void SerSetHandler::fixFlowControl()
{
    if (FamilyQZ300)
        FlowControl = 1;
}

QString SerSetHandler::RateText(int baudIndex)
{
    return textAt(kRates, baudIndex - 1);
}

QString SerSetHandler::UserRateText(std::uint32_t value)
{
    return QString::asprintf("%10.2f", value * kBitsPerSecondPerUnit);
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome SerSetHandler::ReadFromDevice()
{
    ModuleSerialSettings settings;
    if (const CommResult result = comm->GetSerialSettings(settings); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetSerialSettings, result);
    BaudIndex = settings.baudIndex;
    FlowControl = settings.flowControl;
    Parity = settings.parity;
    DataBits = settings.dataBits;
    StopBits = settings.stopBits;
    fixFlowControl();

    if (FirmwareKnown) {
        std::uint8_t enabled = 0;
        std::uint16_t value = 0;
        if (const CommResult result = comm->GetUserBaudrate(enabled, value); result != CommResult::Ok)
            return ReportReadFailure(Opcode::GetUserBaudrate, result);
        UserBaudEnabled = enabled == 1 ? 1 : 0;
        UserBaudValue = value;
        ProgressStep();
    }
    return PageOutcome::Done;
}

PageOutcome SerSetHandler::WriteToDevice()
{
    const ModuleSerialSettings settings{commandByte(BaudIndex), commandByte(FlowControl), commandByte(Parity),
                                        commandByte(DataBits), commandByte(StopBits)};
    if (const CommResult result = comm->SetSerialSettings(settings); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetSerialSettings, result);
    ProgressStep();

    if (FirmwareKnown) {
        const CommResult result = UserBaudEnabled ? comm->SetUserBaudrate(1, commandValue(UserBaudValue))
                                                  : comm->SetUserBaudrate(0, 0);
        if (result != CommResult::Ok)
            return ReportWriteFailure(Opcode::SetUserBaudrate, result);
        ProgressStep();
    }
    return PageOutcome::Done;
}

// The rates this module lists: the standard ones; 230400 on product 5; all on the QZ300 family.
int SerSetHandler::highestBaudIndex() const
{
    if (FamilyQZ300)
        return RateCount;
    return ProductId5 ? StandardRateCount + 1 : StandardRateCount;
}

// Besides the user-defined rate, the values a loaded file can give that this module's serial command
// refuses (a rate it does not list, a parity, data or stop bits outside the lists) are refused here, so
// that a write never sends the General page and then fails on this one.
void SerSetHandler::CheckInput(InputCheck& check) const
{
    if (BaudIndex < 1 || BaudIndex > highestBaudIndex())
        check.Fail(
            QStringLiteral("BaudrateBox"), QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid baudrate")),
            QStringLiteral("The baudrate %1 is not available on this module; choose one of the rates in "
                           "the list")
                .arg(RateText(BaudIndex).isEmpty() ? QStringLiteral("given") : RateText(BaudIndex)),
            std::nullopt);
    // One fault for the four lists, shown on each list that holds no entry of its own.
    const bool outOfList[] = {Parity < 0 || Parity >= static_cast<int>(kParities.size()),
                              !RangeOf("Serial databits").Holds(DataBits),
                              !RangeOf("Serial stopbits").Holds(StopBits),
                              FlowControl < 0 || FlowControl > 1};
    const QString lists[] = {QStringLiteral("ParityBox"), QStringLiteral("dataBitsBox"),
                             QStringLiteral("stopBitsBox"), QStringLiteral("flowBox")};
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (outOfList[i])
            check.Fail(
                lists[i], QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid serial settings")),
                QStringLiteral(QT_TRANSLATE_NOOP(
                    "CoreText", "Parity, data bits, stop bits and flow control must be chosen from their "
                                "lists")),
                std::nullopt);
    if (UserBaudEnabled && !RangeOf("Value user define baudrate").Holds(UserBaudValue))
        check.Fail(QStringLiteral("baudvalue"),
                   QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid user defined baudrate")),
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The field \"Value\" must have a value between 1 - 6144 when user "
                                   "defined baudrate is enabled")),
                   kHelpUserBaudrate);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// A value without a text of its own writes no line. Numbers that are not numbers (and -1) leave their
// value; choices not recognised leave theirs, except flow control (anything but "Off" is on) and the
// user-defined rate (anything but "Yes" is off). The user-defined keys are saved only for a module whose
// software is known, and read whatever the module's software.
const std::vector<SettingRow<SerSetHandler>>& SerSetHandler::Rows()
{
    using namespace FileValues;
    using Self = SerSetHandler;
    static constexpr char kSection[] = "Serial port settings";
    static const std::vector<SettingRow<Self>> rows{
        {.section = kSection,
         .key = "Serial baudrate",
         .text = [](const Self& m) { return RateText(m.BaudIndex); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> index = Choice(file, key, kRates))
                     m.BaudIndex = *index + 1;
             },
         .saved = [](const Self& m) { return !RateText(m.BaudIndex).isEmpty(); },
         .control = "BaudrateBox"},
        {.section = kSection,
         .key = "Serial parity",
         .text = [](const Self& m) { return textAt(kParities, m.Parity); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> index = Choice(file, key, kParities))
                     m.Parity = *index;
             },
         .saved = [](const Self& m) { return !textAt(kParities, m.Parity).isEmpty(); },
         .control = "ParityBox"},
        {.section = kSection,
         .key = "Serial databits",
         .text = [](const Self& m) { return QString::number(m.DataBits); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> value = Number(file, key))
                     m.DataBits = *value;
             },
         .saved = [](const Self& m) { return RangeOf("Serial databits").Holds(m.DataBits); },
         .range = ValueRange{5, 8},
         .control = "dataBitsBox"},
        {.section = kSection,
         .key = "Serial stopbits",
         .text = [](const Self& m) { return QString::number(m.StopBits); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> value = Number(file, key))
                     m.StopBits = *value;
             },
         .saved = [](const Self& m) { return RangeOf("Serial stopbits").Holds(m.StopBits); },
         .range = ValueRange{1, 2},
         .control = "stopBitsBox"},
        {.section = kSection,
         .key = "Serial flow control",
         .text = [](const Self& m) { return textAt(kFlowControls, m.FlowControl); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> index = ChoiceOr(file, key, kFlowControls, 1))
                     m.FlowControl = *index;
             },
         .saved = [](const Self& m) { return !textAt(kFlowControls, m.FlowControl).isEmpty(); },
         .control = "flowBox"},
        {.section = kSection,
         .key = "User defined baudrate",
         .text = [](const Self& m) { return QString::fromLatin1(m.UserBaudEnabled ? "Yes" : "No"); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<std::uint8_t> enabled = YesOrNo(file, key))
                     m.UserBaudEnabled = *enabled;
             },
         .saved = [](const Self& m) { return m.FirmwareKnown != 0; },
         .control = "udbEnabled"},
        {.section = kSection,
         .key = "Value user define baudrate",
         .text = [](const Self& m) { return QString::asprintf("%d", static_cast<int>(m.UserBaudValue)); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> value = Number(file, key))
                     m.UserBaudValue = static_cast<std::uint32_t>(value.value());
             },
         .saved = [](const Self& m) { return m.FirmwareKnown != 0; },
         .range = ValueRange{1, 6144},
         .control = "baudvalue"},
    };
    return rows;
}

PageOutcome SerSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome SerSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    fixFlowControl();
    ShowHeldValues();
    return PageOutcome::Done;
}

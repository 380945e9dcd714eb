#include "SopSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <limits>
#include <optional>
#include <string>

namespace {

constexpr int kHelpInquiryScan = 72;
constexpr int kHelpPageScan = 73;
constexpr int kHelpPower = 74;
constexpr std::int32_t kMinScan = 18;
constexpr std::int32_t kMaxScan = 4096;
constexpr std::int32_t kMinTxPower = -90;
constexpr std::int32_t kMaxTxPower = 20;
// What StrToIntDef gives for a text that is not a number.
constexpr int kNotAPower = -10000;

// A held scan value as the command's 16 bits; one that does not fit becomes 0xFFFF, which the command
// refuses, so it is never sent cut to its low bits (validation refuses it first).
std::uint16_t scanValue(std::int32_t value)
{
    return value >= 0 && value <= 0xFFFF ? static_cast<std::uint16_t>(value) : std::uint16_t{0xFFFF};
}

// A held power as the command's 16 bits, likewise: out of 16 bits it becomes a value the command refuses.
std::int16_t powerValue(std::int32_t value)
{
    return value >= -0x8000 && value <= 0x7FFF ? static_cast<std::int16_t>(value) : std::int16_t{0x7FFF};
}

QString numberText(std::int32_t value)
{
    return QString::asprintf("%d", value);
}

// The five checks of one scan, in their order: both fields filled in, both values in range, the window
// not above the interval. `scan` names it in the messages ("inquiry scan", "page scan").
struct ScanCheck
{
    const SettingRow<SopSetHandler>& intervalRow;
    const SettingRow<SopSetHandler>& windowRow;
    SopSetHandler::FieldText intervalText;
    SopSetHandler::FieldText windowText;
    std::int32_t interval;
    std::int32_t window;
    const char* scan;
    const char* title;
    int help;
};

void checkScan(InputCheck& check, const ScanCheck& c)
{
    const QString when = QStringLiteral(" when %1 is enabled").arg(QLatin1String(c.scan));
    const QString title = QLatin1String(c.title);
    const auto fail = [&](const QString& field, const QString& message) {
        check.Fail(field, title, message + when, c.help);
    };
    const QString intervalEdit = QString::fromLatin1(c.intervalRow.control);
    const QString windowEdit = QString::fromLatin1(c.windowRow.control);
    if (c.intervalText == SopSetHandler::FieldText::Empty)
        fail(intervalEdit, QStringLiteral("The field \"Scan interval\" must have a value"));
    if (c.windowText == SopSetHandler::FieldText::Empty)
        fail(windowEdit, QStringLiteral("The field \"Scan window\" must have a value"));
    if (!c.intervalRow.range->Holds(c.interval))
        fail(intervalEdit, QStringLiteral("The field \"Scan interval\" must have a value between 18-4096"));
    if (!c.windowRow.range->Holds(c.window))
        fail(windowEdit, QStringLiteral("The field \"Scan window\" must have a value between 18-4096"));
    if (check.Passed({intervalEdit, windowEdit}) && c.window > c.interval)
        fail(windowEdit, QStringLiteral("The field \"Scan window\" must have a value equal or less that "
                                        "\"Scan interval\""));
}
} // namespace

SopSetHandler::FieldText SopSetHandler::FieldTextOf(const QString& text)
{
    if (text.isEmpty())
        return FieldText::Empty;
    return StrToIntDef(text, kNotAPower) == kNotAPower ? FieldText::NotANumber : FieldText::Number;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome SopSetHandler::ReadFromDevice()
{
    // A scan of 0 / 0 is off: its held interval and window stay as they were.
    auto takeScan = [](std::uint16_t interval, std::uint16_t scanWindow, std::uint8_t& enabled,
                       std::int32_t& heldInterval, std::int32_t& heldWindow) {
        if (interval == 0 && scanWindow == 0) {
            enabled = 0;
            return;
        }
        enabled = 1;
        heldInterval = interval;
        heldWindow = scanWindow;
    };
    std::uint16_t interval = 0;
    std::uint16_t scanWindow = 0;
    if (const CommResult result = comm->GetInquiryScan(interval, scanWindow); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetInquiryScan, result);
    takeScan(interval, scanWindow, InquiryScanEnabled, InquiryScanInterval, InquiryScanWindow);
    ProgressStep();

    if (const CommResult result = comm->GetPageScan(interval, scanWindow); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetPageScan, result);
    takeScan(interval, scanWindow, PageScanEnabled, PageScanInterval, PageScanWindow);
    ProgressStep();

    std::int16_t power = 0;
    if (const CommResult result = comm->GetDefaultTxPower(power); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetDefaultTxPower, result);
    DefaultTxPower = power;
    ProgressStep();

    if (const CommResult result = comm->GetMaxTxPower(power); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetMaxTxPower, result);
    MaxTxPower = power;
    ProgressStep();
    return PageOutcome::Done;
}

// A scan that is off goes out as 0 / 0.
PageOutcome SopSetHandler::writeScan(bool inquiry)
{
    const bool enabled = inquiry ? InquiryScanEnabled != 0 : PageScanEnabled != 0;
    const std::uint16_t interval = enabled ? scanValue(inquiry ? InquiryScanInterval : PageScanInterval) : 0;
    const std::uint16_t scanWindow = enabled ? scanValue(inquiry ? InquiryScanWindow : PageScanWindow) : 0;
    const CommResult result =
        inquiry ? comm->SetInquiryScan(interval, scanWindow) : comm->SetPageScan(interval, scanWindow);
    if (result != CommResult::Ok)
        return ReportWriteFailure(inquiry ? Opcode::SetInquiryScan : Opcode::SetPageScan, result);
    ProgressStep();
    return PageOutcome::Done;
}

// The maximum power goes first, so that the module limits the default power to the new maximum.
PageOutcome SopSetHandler::WriteToDevice()
{
    if (writeScan(true) != PageOutcome::Done || writeScan(false) != PageOutcome::Done)
        return PageOutcome::Failed;

    std::int16_t power = powerValue(MaxTxPower);
    if (const CommResult result = comm->SetMaxTxPower(power); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetMaxTxPower, result);
    MaxTxPower = power;
    ProgressStep();

    power = powerValue(DefaultTxPower);
    if (const CommResult result = comm->SetDefaultTxPower(power); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetDefaultTxPower, result);
    DefaultTxPower = power;
    ProgressStep();
    return PageOutcome::Done;
}

// Each fault opens the help topic of its group.
void SopSetHandler::CheckInput(InputCheck& check) const
{
    if (InquiryScanEnabled)
        checkScan(check, {*RowOf("Inquiry scan interval"), *RowOf("Inquiry scan window"), InquiryIntervalText,
                          InquiryWindowText, InquiryScanInterval, InquiryScanWindow, "inquiry scan",
                          "Invalid inquiry scan parameter", kHelpInquiryScan});
    if (PageScanEnabled)
        checkScan(check, {*RowOf("Page scan interval"), *RowOf("Page scan window"), PageIntervalText,
                          PageWindowText, PageScanInterval, PageScanWindow, "page scan",
                          "Invalid page scan parameter", kHelpPageScan});

    const QString max = QString::fromLatin1(RowOf("Max TX Power")->control);
    const QString standard = QString::fromLatin1(RowOf("Default TX Power")->control);
    const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid power settings parameter"));
    const auto fail = [&](const QString& field, const QString& message) {
        check.Fail(field, title, message, kHelpPower);
    };
    if (MaxTxPowerText == FieldText::Empty)
        fail(max,
             QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "The field \"Max TX Power\" must have a value")));
    else if (MaxTxPowerText == FieldText::NotANumber)
        fail(max, QStringLiteral(
                      QT_TRANSLATE_NOOP("CoreText", "The field \"Max TX Power\" has an invalid value")));
    if (DefaultTxPowerText == FieldText::Empty)
        fail(standard, QStringLiteral(QT_TRANSLATE_NOOP("CoreText",
                                                        "The field \"Default TX Power\" must have a value")));
    else if (DefaultTxPowerText == FieldText::NotANumber)
        fail(standard, QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Defualt TX Power\" has an invalid value")));
    if (!RangeOf("Max TX Power").Holds(MaxTxPower))
        fail(max, QStringLiteral(QT_TRANSLATE_NOOP(
                      "CoreText", "The field \"Max TX Power\" must have a value between -90 and 20")));
    if (!RangeOf("Default TX Power").Holds(DefaultTxPower))
        fail(standard,
             QStringLiteral(QT_TRANSLATE_NOOP(
                 "CoreText", "The field \"Default TX Power\" must have a value between -90 and 20")));
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// No range check on loading: validation refuses a bad value before a write. Any text but "Yes" switches
// the inquiry scan off, while the page scan changes only on "Yes" or "No". A scan's interval and window
// are saved while it is on.
const std::vector<SettingRow<SopSetHandler>>& SopSetHandler::Rows()
{
    using Self = SopSetHandler;
    static constexpr char kSection[] = "Scan and Output power settings";
    constexpr auto inquiry = [](const Self& m) { return m.InquiryScanEnabled != 0; };
    constexpr auto page = [](const Self& m) { return m.PageScanEnabled != 0; };
    // Every 32-bit value is a power (-1 included); validation refuses those out of range.
    const auto power = []<std::int32_t Self::*held>(const char* key, const char* control) {
        return SettingRow<Self>{
            .section = kSection,
            .key = key,
            .text = [](const Self& m) { return numberText(m.*held); },
            .load =
                [](Self& m, const SettingsFile& file, std::string_view line) {
                    if (const std::optional<int> value = FileValues::NumberWithin(
                            file, line, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
                        m.*held = *value;
                },
            .range = ValueRange{kMinTxPower, kMaxTxPower},
            .control = control};
    };
    static const std::vector<SettingRow<Self>> rows{
        SwitchRow<Self, &Self::InquiryScanEnabled, &FileValues::YesOrNo>(kSection, "Inquiry scan enabled",
                                                                         "inqScanEnabled"),
        NumberRow<Self, &Self::InquiryScanInterval>(kSection, "Inquiry scan interval",
                                                    ValueRange{kMinScan, kMaxScan}, "inqScanInt", inquiry),
        NumberRow<Self, &Self::InquiryScanWindow>(kSection, "Inquiry scan window",
                                                  ValueRange{kMinScan, kMaxScan}, "inqScanWind", inquiry),
        SwitchRow<Self, &Self::PageScanEnabled, &FileValues::YesNo>(kSection, "Page scan enabled",
                                                                    "pageScanBox"),
        NumberRow<Self, &Self::PageScanInterval>(kSection, "Page scan interval",
                                                 ValueRange{kMinScan, kMaxScan}, "pageScanInt", page),
        NumberRow<Self, &Self::PageScanWindow>(kSection, "Page scan window", ValueRange{kMinScan, kMaxScan},
                                               "pageScanWind", page),
        power.template operator()<&Self::MaxTxPower>("Max TX Power", "maxTxPower"),
        power.template operator()<&Self::DefaultTxPower>("Default TX Power", "defaultTxPowerText"),
    };
    return rows;
}

// The section is saved only while the advanced pages are shown.
PageOutcome SopSetHandler::SaveToFile(SettingsWriter& file)
{
    return AdvancedShown ? SaveRows(file) : PageOutcome::Done;
}

PageOutcome SopSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}

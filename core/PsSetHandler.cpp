#include "PsSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <initializer_list>

namespace {

constexpr int kHelpSniffMode = 82;
constexpr int kHelpParkMode = 83;
constexpr std::uint32_t kFirstGeneration4Version = 0x04000000;

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool fitsU16(int value)
{
    return inRange(value, 0, 0xFFFF);
}
} // namespace

// The settings-file key of each field, in the order of the fields.
const char* PsSetHandler::keyOf(Field field)
{
    static constexpr std::array<const char*, FieldCount> kKeys{"Sniff max interval", "Sniff min interval",
                                                               "Sniff attempt",      "Sniff timeout",
                                                               "Park max interval",  "Park min interval"};
    return kKeys[static_cast<std::size_t>(field)];
}

QString PsSetHandler::FieldName(Field field)
{
    return QString::fromLatin1(RowOf(keyOf(field))->control);
}

bool PsSetHandler::outOfRange(Field field, int value)
{
    return !RangeOf(keyOf(field)).Holds(value);
}

bool PsSetHandler::sendsNothing() const
{
    return SoftwareVersion >= kFirstGeneration4Version;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome PsSetHandler::ReadFromDevice()
{
    if (sendsNothing())
        return PageOutcome::Done;
    SniffModeSettings sniff;
    if (const CommResult result = comm->GetSniffMode(sniff); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetSniffMode, result);
    // Sniff is off when the maximum interval, the attempt and the timeout are 0 (the set command's own
    // rule; the minimum interval then means nothing). Off keeps the values held before.
    SniffEnabled = sniff.maxInterval != 0 || sniff.attempt != 0 || sniff.timeout != 0 ? 1 : 0;
    if (SniffEnabled) {
        SniffMaxInterval = sniff.maxInterval;
        SniffMinInterval = sniff.minInterval;
        SniffAttempt = sniff.attempt;
        SniffTimeout = sniff.timeout;
    }
    ProgressStep();

    std::uint16_t beaconMax = 0;
    std::uint16_t beaconMin = 0;
    if (const CommResult result = comm->GetParkMode(beaconMax, beaconMin); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetParkMode, result);
    ParkEnabled = beaconMax != 0 || beaconMin != 0 ? 1 : 0;
    if (ParkEnabled) {
        BeaconMaxInterval = beaconMax;
        BeaconMinInterval = beaconMin;
    }
    noteFieldsShown();
    ProgressStep();
    return PageOutcome::Done;
}

// A mode that is off, or has no values yet, shows empty fields; the other fields show their numbers.
void PsSetHandler::noteFieldsShown()
{
    const bool sniff = SniffEnabled && SniffMaxInterval != -1;
    const bool park = ParkEnabled && BeaconMaxInterval != -1;
    Blank = {!sniff, !sniff, !sniff, !sniff, !park, !park};
}

// A mode that is off goes out as zeros. A value that does not fit the command's 16 bits is refused, not
// sent cut down (validation finds such values first).
PageOutcome PsSetHandler::WriteToDevice()
{
    if (sendsNothing())
        return PageOutcome::Done;
    SniffModeSettings sniff;
    if (SniffEnabled) {
        for (int value : {SniffMaxInterval, SniffMinInterval, SniffAttempt, SniffTimeout})
            if (!fitsU16(value))
                return ReportWriteFailure(Opcode::SetSniffMode, CommResult::BadParameter);
        sniff = {static_cast<std::uint16_t>(SniffMaxInterval), static_cast<std::uint16_t>(SniffMinInterval),
                 static_cast<std::uint16_t>(SniffAttempt), static_cast<std::uint16_t>(SniffTimeout)};
    }
    if (const CommResult result = comm->SetSniffMode(sniff); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetSniffMode, result);
    ProgressStep();

    std::uint16_t beaconMax = 0;
    std::uint16_t beaconMin = 0;
    if (ParkEnabled) {
        if (!fitsU16(BeaconMaxInterval) || !fitsU16(BeaconMinInterval))
            return ReportWriteFailure(Opcode::SetParkMode, CommResult::BadParameter);
        beaconMax = static_cast<std::uint16_t>(BeaconMaxInterval);
        beaconMin = static_cast<std::uint16_t>(BeaconMinInterval);
    }
    if (const CommResult result = comm->SetParkMode(beaconMax, beaconMin); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetParkMode, result);
    ProgressStep();
    return PageOutcome::Done;
}

// Park mode is checked before sniff mode. Each fault opens the topic of its mode.
void PsSetHandler::CheckInput(InputCheck& check) const
{
    struct Rule
    {
        Field field;
        bool fails;
        const char* message;
    };
    const auto run = [&check](std::initializer_list<Rule> rules, const QString& title, int help) {
        for (const Rule& rule : rules)
            if (rule.fails)
                check.Fail(FieldName(rule.field), title, QString::fromLatin1(rule.message), help);
    };
    const auto blank = [this](Field field) { return Blank[static_cast<std::size_t>(field)]; };
    if (ParkEnabled) {
        const Field max = BeaconMaxField;
        const Field min = BeaconMinField;
        const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid park mode parameter"));
        run({{max, blank(max),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Beacon max interval\" must have a value when park mode is enabled")},
             {min, blank(min),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Beacon min interval\" must have a value when park mode is enabled")},
             {max, outOfRange(max, BeaconMaxInterval),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Beacon max interval\" must have a value between 1-65535 when park mode is "
                  "enabled")},
             {min, outOfRange(min, BeaconMinInterval),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Beacon min interval\" must have a value between 1-65535 when park mode is "
                  "enabled")}},
            title, kHelpParkMode);
        run({{min, check.Passed({FieldName(max), FieldName(min)}) && BeaconMinInterval > BeaconMaxInterval,
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Beacon min interval\" must have a value equal or less that \"Beacon max "
                  "interval\" when park mode is enabled")}},
            title, kHelpParkMode);
    }
    if (SniffEnabled) {
        const Field max = SniffMaxField;
        const Field min = SniffMinField;
        const Field attempt = SniffAttemptField;
        const Field timeout = SniffTimeoutField;
        const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid sniff mode parameter"));
        run({{max, blank(max),
              QT_TRANSLATE_NOOP("CoreText",
                                "The field \"Max interval\" must have a value when sniff mode is enabled")},
             {min, blank(min),
              QT_TRANSLATE_NOOP("CoreText",
                                "The field \"Min interval\" must have a value when sniff mode is enabled")},
             {attempt, blank(attempt),
              QT_TRANSLATE_NOOP("CoreText",
                                "The field \"Attempt\" must have a value when sniff mode is enabled")},
             {timeout, blank(timeout),
              QT_TRANSLATE_NOOP("CoreText",
                                "The field \"Timeout\" must have a value when sniff mode is enabled")},
             {min, outOfRange(min, SniffMinInterval),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Min interval\" must have a value between 1-65535 when sniff mode is enabled")},
             {max, outOfRange(max, SniffMaxInterval),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Max interval\" must have a value between 1-65535 when sniff mode is enabled")},
             {attempt, outOfRange(attempt, SniffAttempt),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Attempt\" must have a value between 1-32767 when sniff mode is enabled")},
             {timeout, outOfRange(timeout, SniffTimeout),
              QT_TRANSLATE_NOOP(
                  "CoreText",
                  "The field \"Timeout\" must have a value between 1-32767 when sniff mode is enabled")}},
            title, kHelpSniffMode);
        run({{min, check.Passed({FieldName(max), FieldName(min)}) && SniffMaxInterval < SniffMinInterval,
              QT_TRANSLATE_NOOP("CoreText", "The field \"Min interval\" must have a value equal or less that "
                                            "\"Max interval\" when park "
                                            "mode is enabled")}},
            title, kHelpSniffMode);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// "Yes" and "No" switch a mode, other text leaves it; numbers that are not numbers (or -1) leave theirs.
// Out-of-range numbers are taken and found by validation. A mode's values are saved while it is on.
const std::vector<SettingRow<PsSetHandler>>& PsSetHandler::Rows()
{
    using Self = PsSetHandler;
    static constexpr char kSection[] = "Power save settings";
    constexpr auto sniff = [](const Self& m) { return m.SniffEnabled != 0; };
    constexpr auto park = [](const Self& m) { return m.ParkEnabled != 0; };
    static const std::vector<SettingRow<Self>> rows{
        SwitchRow<Self, &Self::SniffEnabled, &FileValues::YesNo>(kSection, "Sniff mode enabled",
                                                                 "sniffModeEnabled"),
        NumberRow<Self, &Self::SniffMaxInterval>(kSection, "Sniff max interval", ValueRange{1, 65535},
                                                 "sniffMaxInt", sniff),
        NumberRow<Self, &Self::SniffMinInterval>(kSection, "Sniff min interval", ValueRange{1, 65535},
                                                 "sniffMinInt", sniff),
        NumberRow<Self, &Self::SniffAttempt>(kSection, "Sniff attempt", ValueRange{1, 32767}, "sniffAttempt",
                                             sniff),
        // 0 passes, whatever the check's message says
        NumberRow<Self, &Self::SniffTimeout>(kSection, "Sniff timeout", ValueRange{0, 32767}, "sniffTimeout",
                                             sniff),
        SwitchRow<Self, &Self::ParkEnabled, &FileValues::YesNo>(kSection, "Park mode enabled",
                                                                "parkModeEnabled"),
        NumberRow<Self, &Self::BeaconMaxInterval>(kSection, "Park max interval", ValueRange{1, 65535},
                                                  "parkBeaMax", park),
        NumberRow<Self, &Self::BeaconMinInterval>(kSection, "Park min interval", ValueRange{1, 65535},
                                                  "parkBeaMin", park),
    };
    return rows;
}

// The section is saved only while the advanced pages are shown.
PageOutcome PsSetHandler::SaveToFile(SettingsWriter& file)
{
    return AdvancedShown ? SaveRows(file) : PageOutcome::Done;
}

PageOutcome PsSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}

#include "OtherSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kHelpQosLatency = 22;
constexpr int kHelpSerialHandshake = 94;
constexpr int kHelpLinkTimeout = 95;
constexpr int kSlotsPerBarStep = 1600; // one second
constexpr std::int32_t kMinLatency = 1;
constexpr std::int32_t kMaxLatency = 1000000;

// The major class list: entries 1 to 6 carry their own number as the major class, "Uncategorized" is 31.
constexpr int kMajorMiscellaneous = 0;
constexpr int kMajorUncategorizedEntry = 7;
constexpr std::uint32_t kMajorUncategorized = 31;

// The minor entries of a major class, the minor class (bits 2 to 7, unshifted) each one stands for, and
// the entry a choice of the major class starts with.
struct MinorClasses
{
    std::span<const char* const> entries;
    std::span<const std::uint8_t> values;
    int defaultEntry;
};

constexpr const char* kComputerEntries[] = {"Uncategorized",
                                            "Desktop workstation",
                                            "Server-class computer",
                                            "Laptop",
                                            "Handheld PC/PDA (clam shell)",
                                            "Palm sized PC/PDA",
                                            "Wearable computer (Watch sized)"};
constexpr std::uint8_t kComputerValues[] = {0, 1, 2, 3, 4, 5, 6};
constexpr const char* kPhoneEntries[] = {
    "Uncategorized",     "Cellular", "Cordless", "Smart phone", "Wired modem or voice gateway",
    "Common ISDN Access"};
constexpr std::uint8_t kPhoneValues[] = {0, 1, 2, 3, 4, 5};
constexpr const char* kLanEntries[] = {"Fully available",   "1 - 17% utilized",    "17 - 33% utilized",
                                       "33 - 50% utilized", "50 - 67% utilized",   "67 - 83% utilized",
                                       "83 - 99% utilized", "No service available"};
constexpr std::uint8_t kLanValues[] = {0, 8, 16, 24, 32, 40, 48, 56};
constexpr const char* kAudioVideoEntries[] = {"Uncategorized",
                                              "Device conforms to Headset profile",
                                              "Hands-free",
                                              "Microphone",
                                              "Loudspeaker",
                                              "Headphones",
                                              "Portable Audio",
                                              "Car audio",
                                              "Set-top box",
                                              "HiFi Audio Device",
                                              "VCR",
                                              "Video Camera",
                                              "Camcorder",
                                              "Video Monitor",
                                              "Video Display and Loudspeaker",
                                              "Video Conferencing",
                                              "Gaming/Toy"};
constexpr std::uint8_t kAudioVideoValues[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18};
constexpr const char* kPeripheralEntries[] = {"Keyboard", "Pointing device",
                                              "Combo keyboard/pointing device"};
constexpr std::uint8_t kPeripheralValues[] = {16, 32, 48};
constexpr const char* kImagingEntries[] = {"Display", "Camera", "Scanner", "Printer"};
constexpr std::uint8_t kImagingValues[] = {4, 8, 16, 32};

// Indexed by major entries 1 to 6.
constexpr std::array<MinorClasses, 6> kMinorClasses{{
    {kComputerEntries, kComputerValues, 1},
    {kPhoneEntries, kPhoneValues, 1},
    {kLanEntries, kLanValues, 0},
    {kAudioVideoEntries, kAudioVideoValues, 1},
    {kPeripheralEntries, kPeripheralValues, 0},
    {kImagingEntries, kImagingValues, 0},
}};

const MinorClasses& minorClassesOf(int majorEntry)
{
    return kMinorClasses[static_cast<std::size_t>(majorEntry - 1)];
}

std::uint32_t serviceBits(std::uint32_t cod)
{
    return (cod >> 16) & 0xFF;
}
std::uint32_t majorClass(std::uint32_t cod)
{
    return (cod >> 8) & 0x1F;
}
std::uint32_t minorClass(std::uint32_t cod)
{
    return (cod >> 2) & 0x3F;
}

// The major class replaces bits 8 to 12; bits 24 to 31 are cleared.
std::uint32_t withMajorClass(std::uint32_t cod, std::uint32_t major)
{
    return (cod & 0x00FFE0FFu) | (major << 8);
}

// The minor class replaces bits 0 to 7 (the format bits become 0); bits 24 to 31 are cleared.
std::uint32_t withMinorClass(std::uint32_t cod, std::uint32_t minor)
{
    return (cod & 0x00FFFF00u) | (minor << 2);
}

// As the field's key filter takes them: 0-9, a-f, A-F.
bool isHexDigit(QChar typed)
{
    return (typed >= u'0' && typed <= u'9') || (typed >= u'a' && typed <= u'f') ||
           (typed >= u'A' && typed <= u'F');
}
} // namespace

// The service entry that shows the service bits: none for several bits at once.
int OtherSetHandler::ServiceEntryOf(std::uint32_t cod)
{
    const std::uint32_t bits = serviceBits(cod);
    if (bits == 0)
        return 0;
    for (int entry = 1; entry <= 8; ++entry)
        if (bits == 1u << (entry - 1))
            return entry;
    return -1;
}

// The major entry that shows the major class, or -1 for a class the list does not have.
int OtherSetHandler::MajorEntryOf(std::uint32_t cod)
{
    const std::uint32_t major = majorClass(cod);
    if (major <= 6)
        return static_cast<int>(major);
    return major == kMajorUncategorized ? kMajorUncategorizedEntry : -1;
}

// The minor entry of a major entry (1 to 6) that shows the minor class, or -1 when none does.
int OtherSetHandler::MinorEntryOf(int majorEntry, std::uint32_t cod)
{
    const std::uint32_t minor = minorClass(cod);
    switch (majorEntry) {
    case 1:
        return minor <= 6 ? static_cast<int>(minor) : -1;
    case 2:
        return minor <= 5 ? static_cast<int>(minor) : -1;
    case 3:
        return static_cast<int>(minor / 8);
    case 4:
        if (minor <= 2)
            return static_cast<int>(minor);
        if (minor >= 4 && minor <= 16)
            return static_cast<int>(minor) - 1;
        return minor == 18 ? 16 : -1;
    case 5:
        return minor / 16 >= 1 ? static_cast<int>(minor / 16) - 1 : -1;
    case 6:
        switch (minor / 4) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        default:
            return -1;
        }
    default:
        return -1;
    }
}

bool OtherSetHandler::HasMinorClasses(int majorEntry)
{
    return majorEntry >= 1 && majorEntry <= 6;
}

std::span<const char* const> OtherSetHandler::MinorEntriesOf(int majorEntry)
{
    if (!HasMinorClasses(majorEntry))
        return {};
    return minorClassesOf(majorEntry).entries;
}

std::optional<std::uint32_t> OtherSetHandler::TypedClassOfDevice(const QString& text)
{
    if (text.isEmpty())
        return 0u;
    qsizetype digits = 0;
    while (digits < text.size() && digits < 8 && isHexDigit(text.at(digits)))
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return text.left(digits).toUInt(nullptr, 16);
}

void OtherSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FamilyQZ300 = capabilities.FamilyQZ300;
    Version302 = capabilities.Version302;
}

std::int32_t OtherSetHandler::LinkTimeoutValue() const
{
    return LinkTimeoutEnabled ? LinkTimeout : 0;
}

int OtherSetHandler::LinkTimeoutSeconds(int slots)
{
    // slots x 0.625 ms, rounded to the nearest second
    // A file may give any 32-bit number: the sum is made wide enough for it.
    return slots >= 0 ? static_cast<int>((std::int64_t{slots} + kSlotsPerBarStep / 2) / kSlotsPerBarStep) : 0;
}

// Off sends 0; on, the type held, or the one the list shows when none was chosen yet.
int OtherSetHandler::emulationTypeToSend() const
{
    if (!SerialEmulationEnabled)
        return 0;
    if (SerialEmulationType != 0)
        return SerialEmulationType;
    return ListedEmulationType;
}

// While emulation is on, the list shows the type chosen (DTE or DCE).
void OtherSetHandler::followEmulationType()
{
    if (SerialEmulationEnabled && (SerialEmulationType == 1 || SerialEmulationType == 2))
        ListedEmulationType = SerialEmulationType;
}

// A latency from the module or a file is what the field shows from then on; a negative one is not shown
// and leaves the field as it is.
void OtherSetHandler::takeLatency(std::int32_t latency)
{
    QosLatency = latency;
    if (latency >= 0)
        QosLatencyIsNumber = true;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome OtherSetHandler::ReadFromDevice()
{
    std::uint8_t mode = 0;
    if (const CommResult result = comm->GetPerformanceMode(mode); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetPerformanceMode, result);
    PerformanceMode = mode == 1 ? 1 : 0;
    ProgressStep();

    std::uint32_t cod = 0;
    if (const CommResult result = comm->GetClassOfDevice(cod); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetClassOfDevice, result);
    ClassOfDevice = cod;
    ++ClassOfDeviceReplaced;
    ProgressStep();

    if (FamilyQZ300) {
        std::uint8_t emulation = 0;
        if (const CommResult result = comm->GetSerialEmulation(emulation); result != CommResult::Ok)
            return ReportReadFailure(Opcode::GetSerialEmulation, result);
        SerialEmulationType = emulation;
        SerialEmulationEnabled = emulation != 0 ? 1 : 0;
        followEmulationType();
        ProgressStep();
    }

    std::uint16_t timeout = 0;
    if (const CommResult result = comm->GetLinkTimeout(timeout); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetLinkTimeout, result);
    // 0 is the module's "off"; the timeout held before stays for when it is switched on again.
    LinkTimeoutEnabled = timeout != 0 ? 1 : 0;
    if (timeout != 0)
        LinkTimeout = timeout;
    ProgressStep();

    if (Version302) {
        std::uint8_t qosMode = 0;
        std::uint32_t latency = 0;
        if (const CommResult result = comm->GetQualityOfService(qosMode, latency); result != CommResult::Ok)
            return ReportReadFailure(Opcode::GetQualityOfService, result);
        QosMode = qosMode;
        takeLatency(static_cast<std::int32_t>(latency));
        ProgressStep();
    }
    return PageOutcome::Done;
}

PageOutcome OtherSetHandler::WriteToDevice()
{
    if (const CommResult result = comm->SetPerformanceMode(PerformanceMode ? 1 : 2); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetPerformanceMode, result);
    ProgressStep();

    // The command carries bits 0 to 23; the byte above them goes out as 0.
    if (const CommResult result = comm->SetClassOfDevice(ClassOfDevice & 0x00FFFFFFu);
        result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetClassOfDevice, result);
    ProgressStep();

    if (FamilyQZ300) {
        // A type that does not fit the command's byte goes out as one the command refuses.
        const int type = emulationTypeToSend();
        const auto emulation = static_cast<std::uint8_t>(type >= 0 && type <= 0xFF ? type : 0xFF);
        if (const CommResult result = comm->SetSerialEmulation(emulation); result != CommResult::Ok)
            return ReportWriteFailure(Opcode::SetSerialEmulation, result);
        ProgressStep();
    }

    if (!LinkTimeoutEnabled)
        LinkTimeout = 0;
    if (LinkTimeout < 0 || LinkTimeout > 0xFFFF)
        return ReportWriteFailure(Opcode::SetLinkTimeout, CommResult::BadParameter);
    if (const CommResult result = comm->SetLinkTimeout(static_cast<std::uint16_t>(LinkTimeout));
        result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetLinkTimeout, result);
    ProgressStep();

    if (Version302) {
        if (QosMode < 0 || QosMode > 0xFF)
            return ReportWriteFailure(Opcode::SetQualityOfService, CommResult::BadParameter);
        const auto mode = static_cast<std::uint8_t>(QosMode);
        const std::uint32_t latency = mode == 0 ? 0u : static_cast<std::uint32_t>(QosLatency);
        if (const CommResult result = comm->SetQualityOfService(mode, latency); result != CommResult::Ok)
            return ReportWriteFailure(Opcode::SetQualityOfService, result);
        ProgressStep();
    }
    return PageOutcome::Done;
}

void OtherSetHandler::CheckInput(InputCheck& check) const
{
    // The command takes DTE, DCE or off; a type the module reported outside those would be refused.
    if (FamilyQZ300) {
        const int type = emulationTypeToSend();
        if (type < 0 || type > 2)
            check.Fail(QStringLiteral("emuSerChoose"),
                       QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid serial handshake emulation")),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Local device emulates\" must be \"DTE\" or \"DCE\" when "
                                       "serial handshake is emulated")),
                       kHelpSerialHandshake);
    }
    // An enabled timeout of 0 would switch it off, and one above 16 bits does not fit the command: both can
    // come only from a settings file.
    if (const auto& timeout = *RowOf("Link timeout value");
        LinkTimeoutEnabled && !timeout.range->Holds(LinkTimeout))
        check.Fail(
            QString::fromLatin1(timeout.control),
            QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid link supervision timeout")),
            QStringLiteral(QT_TRANSLATE_NOOP(
                "CoreText", "The field \"Link timeout value\" must be between 1 - 65535 when link timeout "
                            "is enabled")),
            kHelpLinkTimeout);
    if (!Version302 || QosMode == 0)
        return;
    const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Quality of service latency"));
    if (!QosLatencyIsNumber)
        check.Fail(QStringLiteral("textQoSLatency"), title,
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The field \"Latency\" does not contain a valid integer value")),
                   kHelpQosLatency);
    if (!RangeOf("Quality of service latency").Holds(QosLatency))
        check.Fail(QStringLiteral("textQoSLatency"), title,
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The field \"Latency\" must be an integer between 1 - 1000000")),
                   kHelpQosLatency);
}

// ---------------------------------------------------------------------------------------------------------
// The user's edits

void OtherSetHandler::SetLinkTimeoutEnabled(bool enabled)
{
    LinkTimeoutEnabled = enabled ? 1 : 0;
    if (LinkTimeoutEnabled && LinkTimeout <= 0)
        LinkTimeout = kSlotsPerBarStep;
}

void OtherSetHandler::SetLinkTimeoutSeconds(int seconds)
{
    LinkTimeout = seconds * kSlotsPerBarStep;
}

// One service class: bits 13 to 31 become that class's bit alone (none for "Miscellaneous").
void OtherSetHandler::ChooseService(int entry)
{
    if (entry < 0 || entry > 8)
        return;
    const std::uint32_t bit = entry == 0 ? 0u : 1u << (15 + entry);
    ClassOfDevice = (ClassOfDevice & 0x1FFFu) | bit;
}

// A major class comes with its default minor class; "Uncategorized" keeps the minor bits as they are.
void OtherSetHandler::ChooseMajor(int entry)
{
    if (entry == kMajorMiscellaneous) {
        ClassOfDevice = withMinorClass(withMajorClass(ClassOfDevice, 0), 0);
    } else if (HasMinorClasses(entry)) {
        const MinorClasses& minor = minorClassesOf(entry);
        ClassOfDevice = withMajorClass(ClassOfDevice, static_cast<std::uint32_t>(entry));
        ClassOfDevice =
            withMinorClass(ClassOfDevice, minor.values[static_cast<std::size_t>(minor.defaultEntry)]);
    } else if (entry == kMajorUncategorizedEntry) {
        ClassOfDevice = withMajorClass(ClassOfDevice, kMajorUncategorized);
    }
}

void OtherSetHandler::ChooseMinor(int majorEntry, int entry)
{
    if (!HasMinorClasses(majorEntry))
        return;
    const MinorClasses& minor = minorClassesOf(majorEntry);
    if (entry < 0 || entry >= static_cast<int>(minor.values.size()))
        return;
    ClassOfDevice = withMinorClass(ClassOfDevice, minor.values[static_cast<std::size_t>(entry)]);
}

// "00000124" is 0x124, whatever the lists can show.
void OtherSetHandler::TakeTypedClassOfDevice(const QString& text)
{
    if (const std::optional<std::uint32_t> typed = TypedClassOfDevice(text))
        ClassOfDevice = *typed;
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// A missing key keeps its value. Numbers that are not numbers (or -1) keep theirs. The quality-of-service
// keys are read whatever the module, and saved only for software 3.02 and later.
const std::vector<SettingRow<OtherSetHandler>>& OtherSetHandler::Rows()
{
    using namespace FileValues;
    using Self = OtherSetHandler;
    static constexpr char kSection[] = "Other settings";
    static constexpr std::array<const char*, 2> kEmulationTypes{"DTE", "DCE"};
    static constexpr std::array<const char*, 2> kPerformanceModes{"Latency", "Throughput"};
    static constexpr std::array<const char*, 3> kQosModes{"Disabled", "Best effort", "Guaranteed"};
    static constexpr char kQosMode[] = "Quality of service mode";
    static const std::vector<SettingRow<Self>> rows{
        {.section = kSection,
         .key = "Class of device",
         .text = [](const Self& m) { return QString::number(static_cast<int>(m.ClassOfDevice)); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> value = Number(file, key)) {
                     m.ClassOfDevice = static_cast<std::uint32_t>(*value);
                     ++m.ClassOfDeviceReplaced;
                 }
             }},
        SwitchRow<Self, &Self::SerialEmulationEnabled, &YesOrNo>(kSection, "Emulate serial handshake",
                                                                 "emuSerEnabled"),
        // Any text but "DTE" is DCE. The type is saved while the emulation is on.
        {.section = kSection,
         .key = "Emulate serial type",
         .text =
             [](const Self& m) {
                 const int type = m.SerialEmulationType != 0 ? m.SerialEmulationType : m.ListedEmulationType;
                 return QString::fromLatin1(type == 1 ? "DTE" : "DCE");
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> type = ChoiceOr(file, key, kEmulationTypes, 1))
                     m.SerialEmulationType = *type + 1;
             },
         .saved = [](const Self& m) { return m.SerialEmulationEnabled != 0; },
         .control = "emuSerChoose"},
        SwitchRow<Self, &Self::LinkTimeoutEnabled, &YesOrNo>(kSection, "Link timeout enabled",
                                                             "linkTimeoutEnabled"),
        // Taken as it stands; validation refuses an enabled timeout the command cannot carry or that means
        // off.
        NumberRow<Self, &Self::LinkTimeout>(kSection, "Link timeout value", ValueRange{1, 0xFFFF}, "lstBar",
                                            [](const Self& m) { return m.LinkTimeoutEnabled != 0; }),
        {.section = kSection,
         .key = "Performance optimazation",
         .text =
             [](const Self& m) { return QString::fromLatin1(m.PerformanceMode ? "Throughput" : "Latency"); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = Choice(file, key, kPerformanceModes))
                     m.PerformanceMode = static_cast<std::uint8_t>(*mode);
             },
         .control = "optTp",
         .alsoControl = "optLa"},
        {.section = kSection,
         .key = kQosMode,
         .text =
             [](const Self& m) {
                 return m.QosMode >= 0 && m.QosMode < 3
                            ? QString::fromLatin1(kQosModes[static_cast<std::size_t>(m.QosMode)])
                            : QString::number(m.QosMode);
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = Choice(file, key, kQosModes)) {
                     m.QosMode = *mode;
                     if (m.QosMode == 0)
                         m.takeLatency(0);
                 }
             },
         .saved = [](const Self& m) { return m.Version302 && m.QosMode >= 0 && m.QosMode < 3; },
         .control = "comboQoS"},
        // The latency of a mode other than "Disabled", from a file that names such a mode.
        {.section = kSection,
         .key = "Quality of service latency",
         .text = [](const Self& m) { return QString::number(m.QosLatency); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 const std::optional<QString> mode = LookupSetting(file, kQosMode);
                 if (!mode || (*mode != QLatin1String(kQosModes[1]) && *mode != QLatin1String(kQosModes[2])))
                     return;
                 if (const std::optional<int> latency = Number(file, key))
                     m.takeLatency(*latency);
             },
         .saved = [](const Self& m) { return m.Version302 && (m.QosMode == 1 || m.QosMode == 2); },
         .range = ValueRange{kMinLatency, kMaxLatency},
         .control = "textQoSLatency"},
    };
    return rows;
}

// The section is saved only while the advanced pages are shown.
PageOutcome OtherSetHandler::SaveToFile(SettingsWriter& file)
{
    return AdvancedShown ? SaveRows(file) : PageOutcome::Done;
}

PageOutcome OtherSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    followEmulationType();
    ShowHeldValues();
    return PageOutcome::Done;
}

#include "GenSetHandler.h"

#include "AddressText.h"
#include "NotAvailable.h"
#include "Opcodes.h"
#include "SendableText.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A full read of a module with software 3.x makes this many more steps than the bar's first range.
constexpr int kExtraStepsForSoftware3 = 7;
constexpr int kArticleNumberLength = 20;

constexpr int kHelpDeviceName = 22;
constexpr int kHelpServiceName = 23;

const QString kNotAvailable = NotAvailableText();

int high(std::uint8_t byte)
{
    return byte >> 4;
}

int low(std::uint8_t byte)
{
    return byte & 0x0F;
}

// A byte's two nibbles as decimal numbers, one after the other: 0x12 gives "12", 0xA3 gives "103".
QString nibbles(std::uint8_t byte)
{
    return QString::number(high(byte)) + QString::number(low(byte));
}

// The module's text up to its first zero byte, at most `limit` characters.
template <std::size_t N>
QString moduleText(const ModuleText<N>& text, int limit = ModuleText<N>::Capacity)
{
    const QByteArray bytes = text.toByteArray();
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.left(std::min<qsizetype>(zero < 0 ? bytes.size() : zero, limit)));
}

// A name as the set commands send it: its characters and one terminating zero byte.
QByteArray nameWithTerminator(const QString& name)
{
    QByteArray bytes = SentBytes(name);
    bytes.append('\0');
    return bytes;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome GenSetHandler::ReadFromDevice()
{
    std::array<std::uint8_t, 12> info{};
    if (const CommResult result = comm->GetProductInfo(info); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetProductInfo, result);
    takeProductInfo(info);
    comm->SetProtocolGeneration(ProtocolVersion());
    if (FirmwareKnown && SoftwareVersion < 0x04000000u)
        RaiseProgressMaximum(kExtraStepsForSoftware3);
    ProgressStep();

    if (FirmwareKnown) {
        ModuleText<20> number;
        if (const CommResult result = comm->GetArticleNumber(number); result != CommResult::Ok)
            return ReportReadFailure(Opcode::GetArticleNumber, result);
        ArticleNumber = moduleText(number, kArticleNumberLength);
        ProgressStep();
    } else {
        ArticleNumber = kNotAvailable;
    }
    ArticleNumberAvailable = FirmwareKnown != 0;

    ModuleText<32> deviceName;
    if (const CommResult result = comm->GetDeviceName(deviceName); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetDeviceName, result);
    DeviceName = moduleText(deviceName);
    ProgressStep();

    ModuleText<18> serviceName;
    if (const CommResult result = comm->GetServiceName(serviceName); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetServiceName, result);
    ServiceName = moduleText(serviceName);
    ProgressStep();

    BtAddress address{};
    if (const CommResult result = comm->GetLocalAddress(address); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetLocalAddress, result);
    AddressText = ::AddressText(address);
    ProgressStep();

    Modified = 0;
    return PageOutcome::Done;
}

PageOutcome GenSetHandler::WriteToDevice()
{
    if (const CommResult result = comm->SetDeviceName(nameWithTerminator(DeviceName));
        result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetDeviceName, result);
    ProgressStep();
    if (const CommResult result = comm->SetServiceName(nameWithTerminator(ServiceName));
        result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetServiceName, result);
    ProgressStep();
    return PageOutcome::Done;
}

// The edits keep the maximum lengths by typing; a loaded file can give longer names, which the module's set
// commands refuse, so they are refused here, before the first set command of a write.
// Only what the names hold is checked here; their lengths are kept by the edits and by the commands.
void GenSetHandler::CheckInput(InputCheck& check) const
{
    const struct
    {
        const char* key;
        const QString& name;
        QString title;
        QString message;
        int help;
    } names[] = {
        {"Bluetooth Device Name", DeviceName,
         QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Bluetooth name")),
         QStringLiteral(QT_TRANSLATE_NOOP(
             "CoreText", "The field \"Bluetooth name\" must be a string with 1-31 characters")),
         kHelpDeviceName},
        {"Bluetooth Service Name", ServiceName,
         QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Bluetooth service name")),
         QStringLiteral(QT_TRANSLATE_NOOP(
             "CoreText", "The field \"Bluetooth service name\" must be a string with 1-17 characters")),
         kHelpServiceName},
    };
    for (const auto& name : names) {
        const SettingRow<GenSetHandler>& row = *RowOf(name.key);
        const QString field = QString::fromLatin1(row.control);
        if (!row.range->Holds(SentBytes(name.name).size()))
            check.Fail(field, name.title, name.message, name.help);
        if (const std::optional<QString> character = FirstUnsendableCharacter(name.name))
            check.Fail(field, name.title, UnsendableCharacterMessage(*character), name.help);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Product information

void GenSetHandler::takeProductInfo(const std::array<std::uint8_t, 12>& info)
{
    const int productNumber = 1000 * high(info[0]) + 100 * low(info[0]) + 10 * high(info[1]) + low(info[1]);
    takeModel(productNumber);
    HardwareVersionText = HardwareVersionTextOf(info);
    SoftwareVersion = (std::uint32_t{info[8]} << 24) | (std::uint32_t{info[9]} << 16) |
                      (std::uint32_t{info[10]} << 8) | std::uint32_t{info[11]};
    SoftwareVersionText = SoftwareVersionTextOf(info);
    deriveCapabilities();
}

// Products 1 and 5 are both shown as QZ100; only ProductId5 tells them apart. An unknown product is taken
// for a member of the QZ300 family.
void GenSetHandler::takeModel(int productNumber)
{
    struct Row
    {
        int product;
        const char* model;
        bool family300;
        bool product5;
    };
    static constexpr Row kProducts[] = {
        {1, "QZ100", 0, 0}, {2, "QZ310", 1, 0}, {3, "QZ320", 1, 0}, {4, "QZ325", 1, 0},
        {5, "QZ100", 0, 1}, {8, "QZ340", 1, 0}, {9, "QZ345", 1, 0}, {10, "QZ350", 1, 0},
    };
    FamilyQZ300 = true;
    ProductId5 = false;
    ModelText = kNotAvailable;
    for (const Row& row : kProducts) {
        if (row.product == productNumber) {
            ModelText = QString::fromLatin1(row.model);
            FamilyQZ300 = row.family300;
            ProductId5 = row.product5;
            return;
        }
    }
}

void GenSetHandler::deriveCapabilities()
{
    static_cast<ModuleCapabilities&>(*this) = CapabilitiesFor(SoftwareVersion, FamilyQZ300, ProductId5);
}

ModuleCapabilities GenSetHandler::CapabilitiesFor(std::uint32_t softwareVersion, bool familyQZ300,
                                                  bool productId5)
{
    ModuleCapabilities c;
    c.SoftwareVersion = softwareVersion;
    c.FamilyQZ300 = familyQZ300;
    c.ProductId5 = productId5;
    const std::uint32_t v = softwareVersion;
    if (v >= 0x03000000u && v < 0x04000000u) {
        c.FirmwareKnown = true;
        c.Version302 = v >= 0x03020000u;
        c.AudioCapable = c.Version302 && familyQZ300;
    } else if (v >= 0x04000000u && v < 0x05000000u) {
        c.FirmwareKnown = true;
        c.Version302 = true;
        c.SyncCapable = familyQZ300;
    }
    return c;
}

// Nibbles of bytes 2, 3, 4, 5 and 7 as "dddd.dd.dd-dd"; byte 6 is not shown.
QString GenSetHandler::HardwareVersionTextOf(const std::array<std::uint8_t, 12>& info)
{
    return nibbles(info[2]) + nibbles(info[3]) + u'.' + nibbles(info[4]) + u'.' + nibbles(info[5]) + u'-' +
           nibbles(info[7]);
}

// Major and minor as "3.02"; then the nibbles of byte 10 when byte 10 or 11 is set, and those of byte 11
// when it is set: "4.01.12", "3.02.00.05".
QString GenSetHandler::SoftwareVersionTextOf(const std::array<std::uint8_t, 12>& info)
{
    QString text = QString::asprintf("%u.%02u", unsigned{info[8]}, unsigned{info[9]});
    if (info[10] != 0 || info[11] != 0)
        text += u'.' + nibbles(info[10]);
    if (info[11] != 0)
        text += u'.' + nibbles(info[11]);
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// Only the two names come back from a file, unchanged and unchecked; the identity a file records is never
// shown in place of the module's.
const std::vector<SettingRow<GenSetHandler>>& GenSetHandler::Rows()
{
    using Row = SettingRow<GenSetHandler>;
    static constexpr char kSection[] = "Name and information parameters";
    static const std::vector<Row> rows{
        {.section = kSection,
         .key = "Bluetooth Device Name",
         .text = [](const GenSetHandler& m) { return m.DeviceName; },
         .load = [](GenSetHandler& m, const SettingsFile& file,
                    std::string_view key) { takeText(file, key, m.DeviceName); },
         .range = ValueRange{1, 31},
         .control = "genDeviceName"},
        {.section = kSection,
         .key = "Bluetooth Service Name",
         .text = [](const GenSetHandler& m) { return m.ServiceName; },
         .load = [](GenSetHandler& m, const SettingsFile& file,
                    std::string_view key) { takeText(file, key, m.ServiceName); },
         .range = ValueRange{1, 17},
         .control = "genServName"},
        {.section = kSection,
         .key = "Product ID",
         .text = [](const GenSetHandler& m) { return m.ModelText; }},
        {.section = kSection,
         .key = "Article number",
         .text = [](const GenSetHandler& m) { return m.ArticleNumber; }},
        {.section = kSection,
         .key = "Hardware version",
         .text = [](const GenSetHandler& m) { return m.HardwareVersionText; }},
        {.section = kSection,
         .key = "Software version",
         .text = [](const GenSetHandler& m) { return m.SoftwareVersionText; }},
        {.section = kSection,
         .key = "Bluetooth Address",
         .text = [](const GenSetHandler& m) { return m.AddressText; }},
    };
    return rows;
}

void GenSetHandler::takeText(const SettingsFile& file, std::string_view key, QString& held)
{
    if (const auto text = LookupSetting(file, key))
        held = *text;
}

PageOutcome GenSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome GenSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}

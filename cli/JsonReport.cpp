#include "JsonReport.h"

#include "AddressText.h"
#include "DeviceSearch4.h"
#include "GenSetHandler.h"
#include "SettingsDiff.h"
#include "mSerial.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include <cstdint>

namespace Cli::Json {
namespace {

struct Line
{
    enum class Kind
    {
        Comment, // "# ..."
        Setting, // "key: value"
        Other    // empty, or text without a colon
    };
    Kind kind = Kind::Other;
    QString key;   // Setting: the text before the first colon; Comment: the text after "#" and one blank
    QString value; // Setting: the text after the colon and one blank
};

// The lines of a settings file as SettingsWriter writes them and the program's reader reads them: the key
// is what stands before the first colon, the value what follows it without one leading blank, without
// the line end. The file's bytes are Latin-1, as the reader takes them.
QList<Line> linesOf(const QByteArray& file)
{
    QList<Line> lines;
    for (QByteArray text : file.split('\n')) {
        if (text.endsWith('\r'))
            text.chop(1);
        Line line;
        const qsizetype colon = text.indexOf(':');
        if (text.startsWith('#')) {
            line.kind = Line::Kind::Comment;
            QByteArray title = text.mid(1);
            if (title.startsWith(' '))
                title.remove(0, 1);
            line.key = QString::fromLatin1(title);
        } else if (colon >= 0) {
            QByteArray value = text.mid(colon + 1);
            if (value.startsWith(' '))
                value.remove(0, 1);
            line.kind = Line::Kind::Setting;
            line.key = QString::fromLatin1(text.left(colon));
            line.value = QString::fromLatin1(value);
        }
        lines.append(line);
    }
    return lines;
}

QJsonObject section(const QString& title, const QJsonArray& settings)
{
    return QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("settings"), settings}};
}

} // namespace

QJsonObject Ports(const QList<SerialPortEntry>& ports)
{
    QJsonArray list;
    for (const SerialPortEntry& port : ports)
        list.append(QJsonObject{{QStringLiteral("device"), port.device},
                                {QStringLiteral("description"), port.description}});
    return QJsonObject{{QStringLiteral("ports"), list}};
}

QJsonObject Info(const GenSetHandler& general)
{
    return QJsonObject{
        {QStringLiteral("model"), general.ModelText},
        {QStringLiteral("hardwareVersion"), general.HardwareVersionText},
        {QStringLiteral("softwareVersion"), general.SoftwareVersionText},
        {QStringLiteral("articleNumber"), general.ArticleNumber},
        {QStringLiteral("bluetoothAddress"), general.AddressText},
        {QStringLiteral("protocolGeneration"), general.ProtocolVersion()},
    };
}

QJsonObject Settings(const QByteArray& file, const QList<SettingsWriter::HeldValue>& exact)
{
    const auto valueOf = [&exact](const Line& line) {
        for (const SettingsWriter::HeldValue& held : exact)
            if (held.key == line.key)
                return held.value;
        return line.value;
    };
    QJsonObject document;
    QJsonArray sections;
    QJsonObject firstValues;
    QString title;
    QJsonArray settings;
    bool inSection = false;
    bool headerSeen = false;
    for (const Line& line : linesOf(file)) {
        switch (line.kind) {
        case Line::Kind::Comment:
            if (!headerSeen) {
                document.insert(QStringLiteral("header"), QStringLiteral("# ") + line.key);
                headerSeen = true;
                break;
            }
            if (inSection)
                sections.append(section(title, settings));
            title = line.key;
            settings = QJsonArray();
            inSection = true;
            break;
        case Line::Kind::Setting:
            settings.append(
                QJsonObject{{QStringLiteral("key"), line.key}, {QStringLiteral("value"), valueOf(line)}});
            if (!firstValues.contains(line.key))
                firstValues.insert(line.key, valueOf(line));
            break;
        case Line::Kind::Other:
            break;
        }
    }
    // Settings before the first section title, if any, are in a section without a title.
    if (inSection || !settings.isEmpty())
        sections.append(section(title, settings));
    document.insert(QStringLiteral("sections"), sections);
    document.insert(QStringLiteral("settings"), firstValues);
    return document;
}

// The differences CompareSettings finds, as the plain --verify report lists them.
QJsonArray Differences(const QByteArray& first, const QByteArray& second, const QString& firstName,
                       const QString& secondName)
{
    const auto valueOf = [](const std::optional<QString>& value) {
        return value ? QJsonValue(*value) : QJsonValue();
    };
    QJsonArray differences;
    for (const SettingDifference& difference : CompareSettings(first, second))
        differences.append(QJsonObject{{QStringLiteral("key"), difference.key},
                                       {firstName, valueOf(difference.first)},
                                       {secondName, valueOf(difference.second)}});
    return differences;
}

QJsonObject VerifyReport(const QByteArray& wrote, const QByteArray& reported)
{
    return QJsonObject{{QStringLiteral("differences"), Differences(wrote, reported, QStringLiteral("wrote"),
                                                                   QStringLiteral("moduleReports"))}};
}

QJsonObject FoundDevice(const BtAddress& address, const QByteArray& name, std::optional<int> rssi)
{
    return {
        {QStringLiteral("address"), AddressText(address)},
        {QStringLiteral("name"), name.isEmpty() ? QJsonValue() : QJsonValue(QString::fromLatin1(name))},
        {QStringLiteral("rssi"), rssi ? QJsonValue(*rssi) : QJsonValue()},
    };
}

QJsonObject FoundDevice4(const InquiryRecord4& record)
{
    const auto rssi = static_cast<std::int16_t>(record.rssi);
    QJsonObject device = FoundDevice(record.address, record.Name(),
                                     rssi == kRssiNotAvailable ? std::nullopt : std::optional<int>(rssi));
    // The dialog's columns: address, class of device, clock offset, the two page scan modes, RSSI, name.
    const QStringList texts = InquiryRecordTexts(record);
    device.insert(QStringLiteral("classOfDevice"), texts.value(1));
    device.insert(QStringLiteral("clockOffset"), static_cast<int>(record.clockOffset));
    device.insert(QStringLiteral("pageScanRepetitionMode"), texts.value(3));
    device.insert(QStringLiteral("pageScanMode"), texts.value(4));
    return device;
}

QJsonObject SearchResult(int protocolGeneration, const QJsonArray& devices)
{
    return {{QStringLiteral("protocolGeneration"), protocolGeneration}, {QStringLiteral("devices"), devices}};
}

namespace {
// JSON text with 0x7F and 0x80 to 0x9F escaped too.
QByteArray escapedControls(const QByteArray& text)
{
    // In UTF-8, 0x7F is itself and 0x80 to 0x9F are C2 80 to C2 9F; only strings hold them.
    QByteArray escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<std::uint8_t>(text[i + 1]) >= 0x80 &&
                        static_cast<std::uint8_t>(text[i + 1]) <= 0x9F;
        if (byte == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<std::uint8_t>(text[++i]) : byte;
            escaped += QByteArray("\\u00") + QByteArray::number(code, 16).rightJustified(2, '0');
        } else {
            escaped += text[i];
        }
    }
    return escaped;
}
} // namespace

QByteArray Text(const QJsonObject& document)
{
    return escapedControls(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

QByteArray OneLine(const QJsonObject& document)
{
    return escapedControls(QJsonDocument(document).toJson(QJsonDocument::Compact)) + '\n';
}

} // namespace Cli::Json

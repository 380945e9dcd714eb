#pragma once
// The --json forms of kestrava-cli's results: one JSON document each, for scripts to parse. The plain
// forms stay as they are; these are built from the same data.

#include "SettingsFile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <array>
#include <cstdint>
#include <optional>

class GenSetHandler;
struct InquiryRecord4;
struct SerialPortEntry;
using BtAddress = std::array<std::uint8_t, 6>;

namespace Cli::Json {

// {"ports": [{"device": ..., "description": ...}, ...]}
QJsonObject Ports(const QList<SerialPortEntry>& ports);

// {"model", "hardwareVersion", "softwareVersion", "articleNumber", "bluetoothAddress" (texts as info
// prints them), "protocolGeneration" (3 or 4)}
QJsonObject Info(const GenSetHandler& general);

// A settings file as keys and values:
// {"header": the first line,
//  "sections": [{"title": ..., "settings": [{"key": ..., "value": ...}, ...]}, ...] (every line in order),
//  "settings": {key: value, ...} (each key's first value, the one the program's reader takes)}
// The values in `exact` (those the file holds with their control characters written as \xNN) are given as
// they are, escaped as JSON escapes them.
QJsonObject Settings(const QByteArray& file, const QList<SettingsWriter::HeldValue>& exact = {});

// Every setting whose value differs between two settings files, as {"key": ..., firstName: value in the
// first, secondName: value in the second}, null where a file has no such key: occurrence by occurrence,
// in the first file's order, keys only the second has last (as SettingsDifferences pairs them).
QJsonArray Differences(const QByteArray& first, const QByteArray& second, const QString& firstName,
                       const QString& secondName);

// The --verify report: {"differences": [{"key": ..., "wrote": ..., "moduleReports": ...}, ...]}, in the
// order of the plain report; a value missing on one side is null.
QJsonObject VerifyReport(const QByteArray& wrote, const QByteArray& reported);

// One device a search found: {"address": "00 1B DC 0F 22 31", "name": the name as reported (null when it
// reported none), "rssi": dBm (null where the module gives none)}.
QJsonObject FoundDevice(const BtAddress& address, const QByteArray& name, std::optional<int> rssi);
// A device of a generation-4 search: FoundDevice's keys and "classOfDevice" ("0x%08X"), "clockOffset"
// (a number), "pageScanRepetitionMode" ("R0" to "R2", "Unknown") and "pageScanMode" ("Mandatory",
// "Optional I" to "Optional III", "Unknown"), as the search dialog shows them.
QJsonObject FoundDevice4(const InquiryRecord4& record);
// {"protocolGeneration": 3 or 4, "devices": [...]}
QJsonObject SearchResult(int protocolGeneration, const QJsonArray& devices);

// The document as printed: indented, one final new line. Control characters in values are escaped, the
// ones JSON leaves as they are (0x7F, 0x80 to 0x9F) too, so that none reaches a terminal.
QByteArray Text(const QJsonObject& document);
// The same on one line (compact), ended by a new line: a line of JSON Lines.
QByteArray OneLine(const QJsonObject& document);

} // namespace Cli::Json

// The built-in module profiles and the JSON profile format (described in sim/README.md).

#include "ModuleSimulator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>

namespace {

// The most power states an answer carries: its length byte (up to 255) counts the status, the count and
// 11 bytes a state.
constexpr qsizetype kMaxPowerStates = (255 - 2) / 11;

// Bytes stand in the order the module sends them, which is also the order hexBytes writes them, so
// addr(0x00, 0x07, 0x80, 0x01, 0x10, 0x09) appears in a JSON profile as "00 07 80 01 10 09".
SimAddress addr(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e,
                std::uint8_t f)
{
    return {a, b, c, d, e, f};
}

// One row of a device list. The clock offset and the signal strength are neighbouring integers, so
// swapping them still compiles: keep the order class, clock, rssi. The page scan mode has no
// parameter and stays at its default of 0.
RemoteDevice remote(SimAddress a, std::string name, std::uint32_t cod, std::uint16_t clock, std::int16_t rssi,
                    std::uint8_t repetition = 1)
{
    RemoteDevice d;
    d.address = a;
    d.name = std::move(name);
    d.classOfDevice = cod;
    d.clockOffset = clock;
    d.rssi = rssi;
    d.pageScanRepetitionMode = repetition;
    return d;
}

// A QZ100 with pre-3.0 software: no article number, no user baud rate, UART up to 115200, a class 2 radio.
ModuleProfile qz100_209()
{
    // Starts from the defaults in ModuleProfile. What this builder leaves alone, such as the
    // performance mode or the scan windows, follows the header, so changing a default there
    // changes this profile too.
    ModuleProfile p;
    p.name = "qz100-2.09";
    p.description = "QZ100, software 2.09: endpoint accepting all units, no article number";
    p.productId = 1;
    p.hardwareVersion = {0x10, 0x01, 0x02, 0x03, 0x00, 0x01};
    p.softwareVersion = 0x02090000;
    p.articleNumber = "";
    p.localAddress = addr(0x00, 0x07, 0x80, 0x01, 0x10, 0x09);
    p.deviceName = "QZ100 Serial";
    p.serviceName = "SPP";
    p.deviceMode = 2;
    p.baudIndex = 3; // 9600
    p.flowControl = 0;
    p.maxBaudIndex = 7;
    p.linkTimeout = 16000;
    p.classOfDevice = 0x001F00;
    p.defaultTxPower = 0;
    p.maxTxPower = 4;
    p.txPowerFloor = -20;
    p.txPowerCeiling = 4;
    // All four gains are zeroed together because the header defaults are 7 and 4, which would
    // otherwise show up on a module without adjustable gains.
    p.maxOutputGain = p.outputGain = p.maxInputGain = p.inputGain = 0;
    p.passkey = "1234";
    p.remoteDevices = {
        remote(addr(0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31), "Workshop PC", 0x02010C, 0, -48),
        remote(addr(0x00, 0x02, 0x72, 0xC4, 0x19, 0x05), "", 0x001F00, 0, -71),
        remote(addr(0x00, 0x80, 0x37, 0x55, 0x01, 0xA2), "Scale 3", 0x001F00, 0, -63),
        remote(addr(0x00, 0x12, 0x6F, 0x20, 0x7E, 0x44), "Printer Hall B", 0x040680, 0, -80),
    };
    // Must follow the assignment of remoteDevices: on an empty vector, index 0 is undefined
    // behaviour. The other profile builders depend on the same order. The address is copied, so
    // editing the list later does not change the pairing partner.
    p.pairingRemote = p.remoteDevices[0].address;
    return p;
}

// A QZ310 with 3.01: known firmware but before 3.02 (no QoS, no audio); connecting to a paired scanner.
ModuleProfile qz310_301()
{
    ModuleProfile p;
    p.name = "qz310-3.01";
    p.description = "QZ310, software 3.01: connecting (master) to its paired device, sniff mode on";
    p.productId = 2;
    p.hardwareVersion = {0x20, 0x03, 0x01, 0x04, 0x00, 0x03};
    p.softwareVersion = 0x03010000;
    p.articleNumber = "QZ310-2201-B";
    p.localAddress = addr(0x00, 0x07, 0x80, 0x31, 0x0A, 0x5E);
    p.deviceName = "Warehouse Scanner 07";
    p.serviceName = "Scanner Port";
    p.deviceMode = 1;
    p.baudIndex = 7; // 115200
    p.flowControl = 1;
    p.connectAddress = addr(0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D);
    // A copy of the address set on the line before, so connectAddress has to be set first. It is
    // also the first remote device below, so a search can find the unit this profile is paired
    // with.
    p.pairedDevice = p.connectAddress;
    p.performanceMode = 2;
    p.linkTimeout = 8000;
    p.inquiryScanInterval = 4096;
    p.inquiryScanWindow = 36;
    p.pageScanInterval = 1024;
    p.pageScanWindow = 36;
    p.sniffMaxInterval = 800;
    p.sniffMinInterval = 400;
    p.sniffAttempt = 4;
    p.sniffTimeout = 2;
    p.classOfDevice = 0x000540;
    p.defaultTxPower = 6;
    p.maxTxPower = 12;
    p.serialEmulation = 1;
    p.encryption = p.authentication = true;
    p.passkey = "7766";
    p.userBaudEnabled = false;
    // The rate is kept although userBaudEnabled is false. The two fields are independent, so the
    // value can be read back while the user rate is off.
    p.userBaudValue = 225;
    p.remoteDevices = {
        remote(addr(0x00, 0x0B, 0xCE, 0x04, 0x71, 0x2D), "Scanner Dock", 0x002540, 0, -45),
        remote(addr(0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13), "LAPTOP-7F3K", 0x5A010C, 0, -58),
        remote(addr(0x00, 0x23, 0x4D, 0x9A, 0x0C, 0x71), "", 0x000000, 0, -77),
        remote(addr(0x00, 0x07, 0x80, 0x31, 0x0B, 0x01), "Warehouse Scanner 08", 0x000540, 0, -52),
        remote(addr(0x00, 0x19, 0x0E, 0x11, 0x27, 0x9C), "Forklift 12 Terminal", 0x001F00, 0, -66),
        remote(addr(0x00, 0x25, 0x56, 0xB3, 0x40, 0x08), "", 0x200404, 0, -84),
    };
    p.pairingRemote = p.remoteDevices[0].address;
    return p;
}

// A QZ345 with 3.02: audio capable; an endpoint that requires a passkey, not paired.
ModuleProfile qz345_302()
{
    ModuleProfile p;
    p.name = "qz345-3.02";
    p.description = "QZ345, software 3.02: endpoint requiring a passkey, audio on, nothing paired";
    // This and several fields below repeat the header defaults on purpose of being explicit:
    // changing a default in ModuleProfile does not move them here.
    p.productId = 9;
    p.hardwareVersion = {0x12, 0x34, 0x05, 0x01, 0x00, 0x02};
    p.softwareVersion = 0x03020000;
    p.articleNumber = "QZ345-101-A";
    p.localAddress = addr(0x00, 0x07, 0x80, 0x1A, 0x2B, 0x3C);
    p.deviceName = "Kestrava QZ345";
    p.serviceName = "Serial Port";
    p.deviceMode = 2;
    p.baudIndex = 5; // 38400
    p.flowControl = 1;
    // The same address as the first remote device below, so the unit named here also turns up in a
    // search. pairedDevice stays empty all the same: accepting an address and being paired are
    // separate settings.
    p.acceptAddress = addr(0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31);
    p.encryption = p.authentication = p.passkeyRequired = true;
    p.passkey = "4321";
    p.linkTimeout = 32000;
    p.parkMaxInterval = 400;
    p.parkMinInterval = 200;
    p.classOfDevice = 0x240404;
    p.defaultTxPower = 4;
    p.maxTxPower = 17;
    p.serialEmulation = 2;
    p.qosMode = 1;
    p.qosLatency = 10000;
    p.scoEnabled = true;
    p.scoPacketType = 0x80;
    p.maxOutputGain = 7;
    p.outputGain = 5;
    p.maxInputGain = 7;
    p.inputGain = 3;
    p.remoteDevices = {
        remote(addr(0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31), "Headset HS-20", 0x240404, 0, -50),
        remote(addr(0x00, 0x0A, 0x3A, 0x6B, 0x8C, 0x11), "", 0x5A020C, 0, -69),
        remote(addr(0x00, 0x16, 0x38, 0xC2, 0x55, 0x90), "Car Kit 500", 0x200408, 0, -61),
        remote(addr(0x00, 0x07, 0x80, 0x1A, 0x2B, 0x40), "Kestrava QZ345 (2)", 0x240404, 0, -42),
        remote(addr(0x00, 0x21, 0x4F, 0x77, 0x03, 0xEE), "", 0x000000, 0, -88),
    };
    p.pairingRemote = p.remoteDevices[0].address;
    return p;
}

// A QZ345 with 4.01.12: generation 4, connecting with security, a power table, synchronous connection.
ModuleProfile qz345_401()
{
    ModuleProfile p;
    p.name = "qz345-4.01";
    p.description = "QZ345, software 4.01.12: generation 4 master, power table, synchronous connection";
    p.productId = 9;
    p.hardwareVersion = {0x12, 0x34, 0x06, 0x02, 0x00, 0x01};
    // The bytes are 4, 1, then 0x12 in BCD, then 0, which softwareVersionText writes as "4.01.12".
    // The third byte reads as the digits 1 and 2, not as the number 18.
    p.softwareVersion = 0x04011200;
    p.articleNumber = "QZ345-104-C";
    p.localAddress = addr(0x00, 0x07, 0x80, 0x4C, 0x01, 0x9F);
    p.deviceName = "Kestrava QZ345 v4";
    p.serviceName = "Data Link";
    p.connectNotificationMode = 1;
    p.connectNotification = "CONNECT";
    p.disconnectNotificationMode = 3;
    p.disconnectNotification = "NO CARRIER";
    p.hcmMode = 1;
    p.deviceMode = 1;
    p.baudIndex = 8; // 230400
    p.flowControl = 1;
    p.userBaudEnabled = true;
    p.userBaudValue = 2400;
    p.connectAddress = addr(0x00, 0x1E, 0x3D, 0x58, 0xA0, 0x07);
    p.acceptAddress = {};
    p.remoteServerChannelEnabled = true;
    p.remoteServerChannel = 3;
    p.linkTimeout = 3200;
    p.inquiryScanInterval = 2048;
    p.inquiryScanWindow = 18;
    p.pageScanInterval = 0;
    p.pageScanWindow = 0;
    p.classOfDevice = 0x001F00;
    p.defaultTxPower = 0;
    p.maxTxPower = 10;
    p.serialEmulation = 0;
    p.qosMode = 2;
    p.qosLatency = 25000;
    p.securityMode = 2;
    p.encryptionMode = 1;
    p.passkey = "2468";
    // Copies connectAddress, so that must already hold its final value.
    p.pairedDevice = p.connectAddress;
    // Each row lists mode, minInterval, maxInterval, attempt, timeout and duration by position.
    // The last five share one type, so the compiler cannot catch a swap. With 11 bytes a state,
    // these three rows make an answer length of 2 + 3 * 11 = 35.
    p.powerTable = {
        PowerState{0, 0, 0, 0, 0, 50},
        PowerState{1, 400, 800, 4, 1, 300},
        PowerState{255, 0, 0, 0, 0, 0},
    };
    // enabled, transmit and receive bandwidth 8000 B/s, max latency 10 ms, CVSD, effort 1, all eSCO
    p.syncConnection = {0x01, 0x00, 0x00, 0x1F, 0x40, 0x00, 0x00, 0x1F,
                        0x40, 0x00, 0x0A, 0x00, 0x00, 0x01, 0x00, 0x38};
    p.maxOutputGain = 15;
    p.outputGain = 9;
    p.maxInputGain = 15;
    p.inputGain = 8;
    // Rows with a last argument set the page scan repetition mode to 2 or 0, the others take 1.
    // The third device carries the same name as this module and differs from it only in the last
    // address byte, so code that tells devices apart by name alone would confuse the two.
    p.remoteDevices = {
        remote(addr(0x00, 0x1E, 0x3D, 0x58, 0xA0, 0x07), "Gateway GW-4", 0x020300, 0x1A2B, -40),
        remote(addr(0x00, 0x24, 0x7E, 0x01, 0x93, 0xC6), "Tablet T8", 0x5A020C, 0x0440, -55, 2),
        remote(addr(0x00, 0x07, 0x80, 0x4C, 0x01, 0xA0), "Kestrava QZ345 v4", 0x001F00, 0x7F01, -47),
        remote(addr(0x00, 0x0D, 0x18, 0x3A, 0x67, 0x21), "", 0x000000, 0x0011, -83, 0),
        remote(addr(0x00, 0x1F, 0x20, 0xB1, 0x2C, 0x4D), "Label Printer LP2", 0x042680, 0x2200, -70),
        remote(addr(0x00, 0x26, 0x5E, 0x0A, 0x88, 0x32), "Handheld HH-10", 0x00250C, 0x0A0A, -58),
        remote(addr(0x00, 0x19, 0x5D, 0x44, 0x12, 0x03), "", 0x240404, 0x3003, -90, 2),
        remote(addr(0x00, 0x15, 0x83, 0x7C, 0xE9, 0x5A), "Lab Laptop", 0x10010C, 0x0101, -64),
    };
    p.pairingRemote = p.remoteDevices[0].address;
    return p;
}

// Product 5 (shown as QZ100) with 4.00: generation 4 outside the QZ300 family: no serial emulation, no
// synchronous connection, no adjustable gains, UART up to 230400.
ModuleProfile p5_400()
{
    ModuleProfile p;
    p.name = "p5-4.00";
    p.description = "product 5 (QZ100 model text), software 4.00: generation 4 endpoint, empty power table";
    p.productId = 5;
    p.hardwareVersion = {0x50, 0x00, 0x01, 0x00, 0x00, 0x04};
    p.softwareVersion = 0x04000000;
    p.articleNumber = "P5-400-0001";
    p.localAddress = addr(0x00, 0x07, 0x80, 0x05, 0x40, 0x00);
    p.deviceName = "P5 Sensor Link";
    p.serviceName = "Sensor";
    p.connectNotificationMode = 0;
    p.connectNotification = "";
    p.disconnectNotificationMode = 2;
    p.disconnectNotification = "";
    p.hcmMode = 0xFF;
    p.deviceMode = 2;
    p.baudIndex = 6; // 57600
    p.flowControl = 0;
    p.parity = 2;
    p.stopBits = 2;
    p.maxBaudIndex = 8;
    p.acceptAddress = addr(0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13);
    // Zero means the link timeout is disabled, not that a link ends at once.
    p.linkTimeout = 0;
    p.classOfDevice = 0x000500;
    // Power levels are signed dBm values, so negative ones are ordinary. This one lies between the
    // floor of -30 and the ceiling of 8 set below.
    p.defaultTxPower = -6;
    p.maxTxPower = 4;
    p.txPowerFloor = -30;
    p.txPowerCeiling = 8;
    p.securityMode = 1;
    p.encryptionMode = 0;
    p.passkey = "";
    p.maxOutputGain = p.outputGain = p.maxInputGain = p.inputGain = 0;
    p.remoteDevices = {
        remote(addr(0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13), "Sensor Hub", 0x002500, 0x0B0B, -44),
        remote(addr(0x00, 0x22, 0x58, 0x03, 0x3C, 0x10), "", 0x000000, 0x0003, -79, 0),
        remote(addr(0x00, 0x11, 0x67, 0x9E, 0x40, 0x2F), "Service Laptop", 0x5A010C, 0x0777, -60),
        remote(addr(0x00, 0x07, 0x80, 0x05, 0x40, 0x01), "P5 Sensor Link 2", 0x000500, 0x1004, -51),
    };
    p.pairingRemote = p.remoteDevices[0].address;
    return p;
}

// ---- JSON ----------------------------------------------------------------------------------------------

template <std::size_t N>
using ByteArrayField = std::array<std::uint8_t, N>;

// One scalar or fixed-size field of the profile and its JSON name.
using FieldRef =
    std::variant<bool ModuleProfile::*, std::uint8_t ModuleProfile::*, std::uint16_t ModuleProfile::*,
                 std::int16_t ModuleProfile::*, std::uint32_t ModuleProfile::*, int ModuleProfile::*,
                 std::string ModuleProfile::*, ByteArrayField<6> ModuleProfile::*,
                 ByteArrayField<16> ModuleProfile::*>;
// Ties a JSON key to a pointer to member instead of to a value, so one table serves any profile
// object. The type of the member held in ref decides how readField parses it and how writeField
// prints it.
struct Field
{
    const char* key;
    FieldRef ref;
    // Affects writing only, and only integer fields. Reading accepts a number or a "0x" text for
    // any integer field, whatever this flag says.
    bool hex = false; // written as a "0x..." text
};

// The shared list behind reading and writing: profileFrom makes a reader from each row and
// ProfileToJson writes each row, so a field added here works in both directions. Its type must be
// one of the FieldRef alternatives. softwareVersion, pairedDevice, powerTable, remoteDevices and
// faults are absent because their JSON forms need code of their own.
const std::vector<Field>& fields()
{
    using P = ModuleProfile;
    // Static, so it is built once, on the first call, and its rows stay in place. The readers in
    // profileFrom hold references to these rows.
    static const std::vector<Field> table = {
        {"name", &P::name},
        {"description", &P::description},
        {"productId", &P::productId},
        {"hardwareVersion", &P::hardwareVersion},
        {"articleNumber", &P::articleNumber},
        {"localAddress", &P::localAddress},
        {"deviceName", &P::deviceName},
        {"serviceName", &P::serviceName},
        {"connectNotificationMode", &P::connectNotificationMode},
        {"connectNotification", &P::connectNotification},
        {"disconnectNotificationMode", &P::disconnectNotificationMode},
        {"disconnectNotification", &P::disconnectNotification},
        {"hcmMode", &P::hcmMode},
        {"deviceMode", &P::deviceMode},
        {"baudIndex", &P::baudIndex},
        {"flowControl", &P::flowControl},
        {"parity", &P::parity},
        {"dataBits", &P::dataBits},
        {"stopBits", &P::stopBits},
        {"maxBaudIndex", &P::maxBaudIndex},
        {"userBaudEnabled", &P::userBaudEnabled},
        {"userBaudValue", &P::userBaudValue},
        {"connectAddress", &P::connectAddress},
        {"acceptAddress", &P::acceptAddress},
        {"remoteServerChannelEnabled", &P::remoteServerChannelEnabled},
        {"remoteServerChannel", &P::remoteServerChannel},
        {"performanceMode", &P::performanceMode},
        {"linkTimeout", &P::linkTimeout},
        {"inquiryScanInterval", &P::inquiryScanInterval},
        {"inquiryScanWindow", &P::inquiryScanWindow},
        {"pageScanInterval", &P::pageScanInterval},
        {"pageScanWindow", &P::pageScanWindow},
        {"sniffMaxInterval", &P::sniffMaxInterval},
        {"sniffMinInterval", &P::sniffMinInterval},
        {"sniffAttempt", &P::sniffAttempt},
        {"sniffTimeout", &P::sniffTimeout},
        {"parkMaxInterval", &P::parkMaxInterval},
        {"parkMinInterval", &P::parkMinInterval},
        {"classOfDevice", &P::classOfDevice, true},
        {"defaultTxPower", &P::defaultTxPower},
        {"maxTxPower", &P::maxTxPower},
        {"txPowerFloor", &P::txPowerFloor},
        {"txPowerCeiling", &P::txPowerCeiling},
        {"serialEmulation", &P::serialEmulation},
        {"qosMode", &P::qosMode},
        {"qosLatency", &P::qosLatency},
        {"maxOutputGain", &P::maxOutputGain},
        {"outputGain", &P::outputGain},
        {"maxInputGain", &P::maxInputGain},
        {"inputGain", &P::inputGain},
        {"encryption", &P::encryption},
        {"authentication", &P::authentication},
        {"passkeyRequired", &P::passkeyRequired},
        {"passkey", &P::passkey},
        {"scoEnabled", &P::scoEnabled},
        {"scoPacketType", &P::scoPacketType, true},
        {"securityMode", &P::securityMode},
        {"encryptionMode", &P::encryptionMode},
        {"syncConnection", &P::syncConnection},
        {"reportIntervalMs", &P::reportIntervalMs},
        {"inquiryUnitMs", &P::inquiryUnitMs},
        {"pairingOutcome", &P::pairingOutcome},
        {"pairingDelayMs", &P::pairingDelayMs},
        {"pairingRemote", &P::pairingRemote},
    };
    return table;
}

// Thrown by the parsing helpers with a text that starts with the field concerned, and turned into
// the caller's error text by ProfileFromJson. It does not derive from std::exception, so a handler
// for that type would not catch it; call the helpers only beneath a handler for JsonError.
struct JsonError
{
    QString text;
};

// The counterpart of bytesFrom, which drops the spaces again: the bytes 0, 7 and 128 become "00 07
// 80".
QString hexBytes(const std::uint8_t* bytes, std::size_t n)
{
    QStringList parts;
    for (std::size_t i = 0; i < n; ++i) {
        // The width of 2 with zero fill keeps the leading zero of small bytes. Without it 7 would
        // be written as "7", and bytesFrom would reject the whole text for its length.
        parts << QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return parts.join(QLatin1Char(' '));
}

// A whole number from a JSON number or a text ("0x1F00" or "7936"), within [min, max].
long long integerFrom(const QJsonValue& v, long long min, long long max, const QString& what)
{
    long long value = 0;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The range is tested on the double, before the cast below, because converting a double
        // that does not fit into long long is undefined. 3.0 passes as 3, while 3.5 fails the
        // floor test. The bounds used in this code are at most 32 bits wide, so they are exact as
        // doubles.
        if (d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max)) {
            throw JsonError{what + ": " + QString::number(d) + " is not a whole number in range"};
        }
        value = static_cast<long long>(d);
    } else if (v.isString()) {
        bool ok = false;
        const QString text = v.toString().trimmed();
        // "0x1F00" loses its first two characters and is read in base 16, giving 7936. Anything
        // else is read as decimal, so "-6" is accepted, but "-0x6" is not, since it does not start
        // with "0x".
        value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                          : text.toLongLong(&ok, 10);
        if (!ok) {
            throw JsonError{what + ": \"" + text + "\" is not a number"};
        }
    } else if (v.isBool()) {
        // true and false count as 1 and 0 wherever an integer is expected. The reverse does not
        // hold: readField refuses 0 and 1 for a bool field.
        value = v.toBool() ? 1 : 0;
    } else {
        throw JsonError{what + ": a number is expected"};
    }
    // Numbers were already checked above; this catches texts and booleans. For a byte field, "300"
    // parses well and is stopped here.
    if (value < min || value > max) {
        throw JsonError{what + ": " + QString::number(value) + " is out of range"};
    }
    return value;
}

// Reads exactly N bytes from hexadecimal text. Spaces, colons and hyphens are dropped wherever
// they stand, so "00:07:80:1A:2B:3C", "00 07 80 1A 2B 3C" and "0007801A2B3C" give the same
// address.
template <std::size_t N>
std::array<std::uint8_t, N> bytesFrom(const QJsonValue& v, const QString& what)
{
    if (!v.isString()) {
        throw JsonError{what + ": a text of " + QString::number(N) + " hexadecimal bytes is expected"};
    }
    QString text = v.toString();
    text.remove(QLatin1Char(' ')).remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    // Checked after the separators are gone and before the loop, so each two-character slice lies
    // inside the text. An address needs 12 characters left, the synchronous connection 32.
    if (text.size() != static_cast<qsizetype>(2 * N)) {
        throw JsonError{what + ": " + QString::number(N) + " hexadecimal bytes are expected"};
    }
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        bool ok = false;
        out[i] = static_cast<std::uint8_t>(text.mid(static_cast<qsizetype>(2 * i), 2).toUInt(&ok, 16));
        if (!ok) {
            throw JsonError{what + ": \"" + v.toString() + "\" is not hexadecimal"};
        }
    }
    return out;
}

// A text is a JSON string (kept as its UTF-8 bytes) or, for any bytes at all, an array of byte values: a
// module's texts are bytes with a length.
std::string textFrom(const QJsonValue& v, const QString& what)
{
    if (v.isArray()) {
        // std::string carries its length, so zero bytes survive: [67, 79, 0] becomes a text of
        // three bytes. An empty array gives an empty text, and an element outside 0 to 255 rejects
        // the field.
        std::string bytes;
        for (const QJsonValue& byte : v.toArray())
            bytes.push_back(static_cast<char>(integerFrom(byte, 0, 255, what)));
        return bytes;
    }
    if (!v.isString()) {
        throw JsonError{what + ": a text or an array of byte values is expected"};
    }
    return v.toString().toStdString();
}

// The JSON form of a text: a string when it is UTF-8, else the array of its byte values.
QJsonValue textJson(const std::string& text)
{
    const QString decoded = QString::fromStdString(text);
    // Decoding replaces invalid UTF-8 with a replacement character, so encoding again gives other
    // bytes than the original. A lone byte 0xE9 comes back as EF BF BD, the comparison fails, and
    // the text is written as [233] instead of being silently altered.
    if (decoded.toStdString() == text)
        return decoded;
    QJsonArray bytes;
    // The cast to an unsigned byte comes first because char may be signed: 0xE9 would otherwise be
    // written as -23, which textFrom rejects when it reads the profile back.
    for (const char byte : text)
        bytes.append(static_cast<int>(static_cast<std::uint8_t>(byte)));
    return bytes;
}

// Takes the allowed range from the target type itself, so the cast cannot lose anything: a
// std::int16_t field accepts -32768 to 32767, a std::uint8_t field 0 to 255. Fields with a
// narrower meaning are not checked any further here.
template <class T>
T integerOf(const QJsonValue& v, const QString& what)
{
    return static_cast<T>(integerFrom(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), what));
}

// Parses one value into the member that the row points to. std::visit hands over the pointer in
// its real type, and the compile-time branches choose the parser for that type. A value that does
// not fit throws JsonError and leaves the member as it was.
void readField(ModuleProfile& p, const Field& f, const QJsonValue& v)
{
    const QString what = QString::fromLatin1(f.key);
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(p.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                p.*member = textFrom(v, what);
            } else if constexpr (std::is_same_v<T, bool>) {
                // bool is itself an integral type, so this branch has to stand before the integral
                // one; otherwise numbers and texts would be accepted for flags.
                if (!v.isBool()) {
                    throw JsonError{what + ": true or false is expected"};
                }
                p.*member = v.toBool();
            } else if constexpr (std::is_integral_v<T>) {
                p.*member = integerOf<T>(v, what);
            } else {
                // What remains are the byte arrays, whose size, 6 or 16, comes from the type and
                // becomes the number of bytes demanded.
                p.*member = bytesFrom<std::tuple_size_v<T>>(v, what);
            }
        },
        f.ref);
}

// The mirror of readField, with the same order of branches for the same reason: each form written
// here must be one that readField accepts for that type.
QJsonValue writeField(const ModuleProfile& p, const Field& f)
{
    return std::visit(
        [&](auto member) -> QJsonValue {
            using T = std::remove_cvref_t<decltype(p.*member)>;
            const T& value = p.*member;
            if constexpr (std::is_same_v<T, std::string>) {
                return textJson(value);
            } else if constexpr (std::is_same_v<T, bool>) {
                return value;
            } else if constexpr (std::is_integral_v<T>) {
                if (f.hex) {
                    // Four-byte fields get six digits, which suits a 24-bit class of device, and
                    // smaller ones four: 0x001F00 is written as "0x001f00" and 0x80 as "0x0080".
                    // The width is a minimum, so a larger value is written in full.
                    return QStringLiteral("0x%1").arg(static_cast<qulonglong>(value), sizeof(T) >= 4 ? 6 : 4,
                                                      16, QLatin1Char('0'));
                }
                // Widened to 64 bits so that negative power levels and the upper half of the
                // 32-bit unsigned range both keep their value.
                return static_cast<qint64>(value);
            } else {
                return hexBytes(value.data(), value.size());
            }
        },
        f.ref);
}

// "4.01.12" (major, two-digit minor, then up to two bytes of two BCD digits each) or "0x04011200".
std::uint32_t softwareVersionFrom(const QJsonValue& v)
{
    const QString what = QStringLiteral("softwareVersion");
    // A bare JSON number is taken as the whole 32-bit value, not as a dotted version. Writing 3.02
    // without quotes therefore fails as not whole, and 3 would mean 0x00000003, not version 3.
    if (!v.isString()) {
        return static_cast<std::uint32_t>(integerFrom(v, 0, 0xFFFFFFFFLL, what));
    }
    const QString text = v.toString().trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        return static_cast<std::uint32_t>(integerFrom(v, 0, 0xFFFFFFFFLL, what));
    }
    const QStringList parts = text.split(QLatin1Char('.'));
    // At least major and minor are needed, so "4" alone is refused, and four parts fill the four
    // bytes.
    if (parts.size() < 2 || parts.size() > 4) {
        throw JsonError{what + ": \"" + text + "\" is not like 3.02 or 4.01.12"};
    }
    std::uint32_t version = 0;
    // Goes over all four bytes, not just the parts given. Missing parts stay 0, so "3.02" becomes
    // 0x03020000.
    for (qsizetype i = 0; i < 4; ++i) {
        std::uint32_t byte = 0;
        if (i < parts.size()) {
            bool ok = false;
            const unsigned number = parts[i].toUInt(&ok, 10);
            const bool bcdPart = i >= 2;
            // Major and minor are plain decimal numbers up to 255, so "4.1" means the same as
            // "4.01". The later parts must have exactly two characters, because "4.01.5" would
            // leave open whether 05 or 50 is meant.
            if (!ok || (bcdPart && (parts[i].size() != 2 || number > 99)) || number > 255) {
                throw JsonError{what + ": \"" + text + "\" is not like 3.02 or 4.01.12"};
            }
            // For a later part "12" this gives (1 << 4) | 2 = 0x12, where the plain number would
            // be 0x0C.
            byte = bcdPart ? ((number / 10) << 4) | (number % 10) : number;
        }
        // The first part goes to the top byte: for "4.01.12" the shifts of 24, 16 and 8 give
        // 0x04000000, 0x00010000 and 0x00001200, together 0x04011200.
        version |= byte << (24 - 8 * i);
    }
    return version;
}

// Gives a text that softwareVersionFrom turns back into the same value. The dotted form is used
// when the two low bytes are valid BCD, otherwise the hexadecimal one.
QString softwareVersionText(std::uint32_t v)
{
    const unsigned b8 = v >> 24, b9 = (v >> 16) & 0xFF, b10 = (v >> 8) & 0xFF, b11 = v & 0xFF;
    const auto bcd = [](unsigned b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; };
    // A low byte such as 0x1A has no two-digit decimal form, so the whole version is written as
    // hexadecimal, for example "0x04011a00". The two high bytes need no such test because they are
    // printed as ordinary numbers.
    if (!bcd(b10) || !bcd(b11)) {
        return QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0'));
    }
    QString text = QStringLiteral("%1.%2").arg(b8).arg(b9, 2, 10, QLatin1Char('0'));
    if (b10 != 0 || b11 != 0) {
        text += QStringLiteral(".%1%2").arg(b10 >> 4).arg(b10 & 0x0F);
    }
    if (b11 != 0) {
        text += QStringLiteral(".%1%2").arg(b11 >> 4).arg(b11 & 0x0F);
    }
    return text;
}

// The type is tested because QJsonValue::toObject returns an empty object for other types, and an
// empty object would pass as an entry with nothing but defaults.
QJsonObject objectFrom(const QJsonValue& v, const QString& what)
{
    if (!v.isObject()) {
        throw JsonError{what + ": an object is expected"};
    }
    return v.toObject();
}

// As with objectFrom, toArray would turn a value of the wrong type into an empty list, and the
// error would look like a deliberate wish for no entries.
QJsonArray arrayFrom(const QJsonValue& v, const QString& what)
{
    if (!v.isArray()) {
        throw JsonError{what + ": a list is expected"};
    }
    return v.toArray();
}

// Reads the keys of `o` with the readers given; any other key is an error, so a misspelt key is noticed.
void readKeys(const QJsonObject& o, const QString& where,
              const std::vector<std::pair<QString, std::function<void(const QJsonValue&)>>>& readers)
{
    // Follows the keys present in the object, in its own order and not that of the readers, so no
    // reader may rely on another having run. A key that is absent calls nothing and leaves its
    // field at the value it had. The first error ends the reading.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const auto reader =
            std::find_if(readers.begin(), readers.end(), [&](const auto& r) { return r.first == it.key(); });
        if (reader == readers.end()) {
            throw JsonError{where + ": unknown field \"" + it.key() + "\""};
        }
        reader->second(it.value());
    }
}

// All keys are optional: a missing one keeps the default of RemoteDevice, such as -60 for rssi.
// The readers refer to the local d, which works because readKeys calls them before this function
// returns. The prefix in where, such as "remoteDevices[2]", leads the error text to the right
// entry.
RemoteDevice remoteFrom(const QJsonValue& v, const QString& where)
{
    RemoteDevice d;
    readKeys(objectFrom(v, where), where,
             {
                 {"address", [&](const QJsonValue& x) { d.address = bytesFrom<6>(x, where + ".address"); }},
                 {"name", [&](const QJsonValue& x) { d.name = textFrom(x, where + ".name"); }},
                 {"classOfDevice",
                  [&](const QJsonValue& x) {
                      d.classOfDevice = integerOf<std::uint32_t>(x, where + ".classOfDevice");
                  }},
                 {"clockOffset",
                  [&](const QJsonValue& x) {
                      d.clockOffset = integerOf<std::uint16_t>(x, where + ".clockOffset");
                  }},
                 {"pageScanRepetitionMode",
                  [&](const QJsonValue& x) {
                      d.pageScanRepetitionMode =
                          integerOf<std::uint8_t>(x, where + ".pageScanRepetitionMode");
                  }},
                 {"pageScanMode",
                  [&](const QJsonValue& x) {
                      d.pageScanMode = integerOf<std::uint8_t>(x, where + ".pageScanMode");
                  }},
                 {"rssi", [&](const QJsonValue& x) { d.rssi = integerOf<std::int16_t>(x, where + ".rssi"); }},
             });
    return d;
}

PowerState powerStateFrom(const QJsonValue& v, const QString& where)
{
    PowerState s;
    // Builds the reader for one 16-bit field. The returned function outlives this call, so it
    // holds copies of where and key, while out refers to a member of s, which lives until readKeys
    // has finished.
    const auto u16 = [&](std::uint16_t& out, const char* key) {
        return std::pair<QString, std::function<void(const QJsonValue&)>>{
            QString::fromLatin1(key), [&out, where, key](const QJsonValue& x) {
                out = integerOf<std::uint16_t>(x, where + "." + key);
            }};
    };
    readKeys(objectFrom(v, where), where,
             {
                 {"mode", [&](const QJsonValue& x) { s.mode = integerOf<std::uint8_t>(x, where + ".mode"); }},
                 u16(s.minInterval, "minInterval"),
                 u16(s.maxInterval, "maxInterval"),
                 u16(s.attempt, "attempt"),
                 u16(s.timeout, "timeout"),
                 u16(s.duration, "duration"),
             });
    return s;
}

// Used in both directions: faultFrom looks up by name, ProfileToJson by kind. ProfileToJson uses
// the row it finds without testing for a miss, so a Kind added to the enum needs a row here, and
// its name belongs in the error text of faultFrom as well.
const std::vector<std::pair<const char*, SimFault::Kind>>& faultKinds()
{
    static const std::vector<std::pair<const char*, SimFault::Kind>> kinds = {
        {"noAnswer", SimFault::Kind::NoAnswer},   {"status", SimFault::Kind::Status},
        {"opcode", SimFault::Kind::Opcode},       {"short", SimFault::Kind::Short},
        {"closeLine", SimFault::Kind::CloseLine},
    };
    return kinds;
}

// Adds one entry of the fault list to the profile. Only the opcode is required; without the other
// keys the fault is NoAnswer with times 0, so the command is ignored on every request.
void faultFrom(ModuleProfile& p, const QJsonValue& v, const QString& where)
{
    SimFault f;
    // An optional, because 0 is a valid opcode value and could not mark a missing key.
    std::optional<std::uint8_t> opcode;
    readKeys(
        objectFrom(v, where), where,
        {
            {"opcode", [&](const QJsonValue& x) { opcode = integerOf<std::uint8_t>(x, where + ".opcode"); }},
            {"kind",
             [&](const QJsonValue& x) {
                 const std::string kind = textFrom(x, where + ".kind");
                 const auto& kinds = faultKinds();
                 const auto it =
                     std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return kind == k.first; });
                 if (it == kinds.end()) {
                     throw JsonError{where + ".kind: \"" + QString::fromStdString(kind) +
                                     "\" is not noAnswer, status, opcode, short or closeLine"};
                 }
                 f.kind = it->second;
             }},
            {"value", [&](const QJsonValue& x) { f.value = integerOf<std::uint8_t>(x, where + ".value"); }},
            {"count",
             [&](const QJsonValue& x) {
                 // 257 is the longest frame there is: opcode, length byte and at most 255 bytes
                 // counted by it.
                 f.count = static_cast<std::size_t>(integerFrom(x, 0, 257, where + ".count"));
             }},
            {"times",
             [&](const QJsonValue& x) {
                 // 1 << 30 still fits into an int, so the cast keeps the value. 0 is allowed and
                 // means that the fault does not clear itself.
                 f.times = static_cast<int>(integerFrom(x, 0, 1 << 30, where + ".times"));
             }},
        });
    if (!opcode) {
        throw JsonError{where + ": \"opcode\" is missing"};
    }
    // The map holds one fault per opcode, so a later entry in the list replaces an earlier one for
    // the same opcode.
    p.faults[*opcode] = f;
}

ModuleProfile profileFrom(const QJsonObject& o)
{
    ModuleProfile p;
    // The base is applied before any other key, because copying it in replaces the whole profile.
    // Left to readKeys, it would come in the object's key order, and a field read earlier, such as
    // articleNumber, would be overwritten again.
    if (o.contains(QLatin1String("base"))) {
        const std::string base = textFrom(o.value(QLatin1String("base")), QStringLiteral("base"));
        const auto builtIn = BuiltInProfile(base);
        if (!builtIn) {
            throw JsonError{"base: \"" + QString::fromStdString(base) + "\" is not a built-in profile"};
        }
        p = *builtIn;
    }
    std::vector<std::pair<QString, std::function<void(const QJsonValue&)>>> readers;
    // The base has been dealt with above. This empty reader only keeps readKeys from rejecting the
    // key as unknown.
    readers.push_back({QStringLiteral("base"), [](const QJsonValue&) {}});
    for (const Field& f : fields()) {
        // The references are good for as long as the readers are used: p lives until this function
        // returns, and f is a row of the static table.
        readers.push_back(
            {QString::fromLatin1(f.key), [&p, &f](const QJsonValue& v) { readField(p, f, v); }});
    }
    readers.push_back({QStringLiteral("softwareVersion"),
                       [&p](const QJsonValue& v) { p.softwareVersion = softwareVersionFrom(v); }});
    readers.push_back({QStringLiteral("pairedDevice"), [&p](const QJsonValue& v) {
                           // Cleared first, so null means not paired even when the base is a
                           // paired profile such as qz345-4.01. Leaving the key out keeps the
                           // pairing of the base.
                           p.pairedDevice.reset();
                           if (!v.isNull()) {
                               p.pairedDevice = bytesFrom<6>(v, QStringLiteral("pairedDevice"));
                           }
                       }});
    readers.push_back(
        {QStringLiteral("powerTable"), [&p](const QJsonValue& v) {
             // A list in the file replaces that of the base instead of adding to it, so [] empties
             // it. remoteDevices and faults below work the same way.
             p.powerTable.clear();
             const QJsonArray list = arrayFrom(v, QStringLiteral("powerTable"));
             // The limit is (255 - 2) / 11 = 23 states, which fill the length byte exactly: 2 + 23
             // * 11 = 255. One more would need 266.
             if (list.size() > kMaxPowerStates) {
                 throw JsonError{
                     QStringLiteral("powerTable: at most %1 states fit in an answer").arg(kMaxPowerStates)};
             }
             for (qsizetype i = 0; i < list.size(); ++i) {
                 p.powerTable.push_back(powerStateFrom(list[i], QStringLiteral("powerTable[%1]").arg(i)));
             }
         }});
    readers.push_back({QStringLiteral("remoteDevices"), [&p](const QJsonValue& v) {
                           p.remoteDevices.clear();
                           const QJsonArray list = arrayFrom(v, QStringLiteral("remoteDevices"));
                           for (qsizetype i = 0; i < list.size(); ++i) {
                               p.remoteDevices.push_back(
                                   remoteFrom(list[i], QStringLiteral("remoteDevices[%1]").arg(i)));
                           }
                       }});
    readers.push_back({QStringLiteral("faults"), [&p](const QJsonValue& v) {
                           p.faults.clear();
                           const QJsonArray list = arrayFrom(v, QStringLiteral("faults"));
                           for (qsizetype i = 0; i < list.size(); ++i) {
                               faultFrom(p, list[i], QStringLiteral("faults[%1]").arg(i));
                           }
                       }});
    readKeys(o, QStringLiteral("profile"), readers);
    // Tested only after all keys are read, since the name may come from the base or from the file.
    // A file with a base and no name of its own therefore keeps the name of the base.
    if (p.name.empty()) {
        throw JsonError{QStringLiteral("name: a profile needs a name")};
    }
    return p;
}

} // namespace

// Kept in step by hand with the comparisons in BuiltInProfile and with the name each builder sets.
// FindProfile shows the names in this order in its error text.
std::vector<std::string> BuiltInProfileNames()
{
    return {"qz100-2.09", "qz310-3.01", "qz345-3.02", "qz345-4.01", "p5-4.00"};
}

// Matches the exact name, case included, and builds a new profile on each call, so the caller may
// change the result freely. The default argument of the ModuleSimulator constructor dereferences
// the result for "qz345-3.02", so that name must stay known.
std::optional<ModuleProfile> BuiltInProfile(std::string_view name)
{
    if (name == "qz100-2.09") {
        return qz100_209();
    }
    if (name == "qz310-3.01") {
        return qz310_301();
    }
    if (name == "qz345-3.02") {
        return qz345_302();
    }
    if (name == "qz345-4.01") {
        return qz345_401();
    }
    if (name == "p5-4.00") {
        return p5_400();
    }
    return std::nullopt;
}

std::optional<ModuleProfile> ProfileFromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    try {
        // fromJson returns a null document when the text cannot be parsed; only then do the error
        // text and offset say anything useful. Throwing here sends syntax errors and field errors
        // through the same handler.
        if (doc.isNull()) {
            throw JsonError{QStringLiteral("not JSON: %1 at offset %2")
                                .arg(parseError.errorString())
                                .arg(parseError.offset)};
        }
        if (!doc.isObject()) {
            throw JsonError{QStringLiteral("a profile is a JSON object")};
        }
        return profileFrom(doc.object());
    } catch (const JsonError& e) {
        // The error pointer may be null. It is written only on failure, so after a success it
        // still holds whatever the caller had in it.
        if (error) {
            *error = e.text;
        }
        return std::nullopt;
    }
}

std::optional<ModuleProfile> LoadProfileFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    // A local text, so that the path can be put in front of the reason: a nameless profile in
    // a.json gives "a.json: name: a profile needs a name". It also leaves the caller's text alone
    // when the profile loads.
    QString why;
    auto profile = ProfileFromJson(file.readAll(), &why);
    if (!profile && error) {
        *error = path + ": " + why;
    }
    return profile;
}

std::optional<ModuleProfile> FindProfile(const QString& nameOrPath, QString* error)
{
    // Built-in names come first, so a file with exactly such a name is reached only by a different
    // path, for example with "./" in front.
    if (auto p = BuiltInProfile(nameOrPath.toStdString())) {
        return p;
    }
    // A text ending in ".json" goes on to LoadProfileFile even when no such file exists, because
    // "cannot read" with the system's reason helps more there than a list of built-in names. A
    // file that exists is loaded whatever its ending.
    if (!nameOrPath.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) && !QFile::exists(nameOrPath)) {
        if (error) {
            *error = QStringLiteral("no built-in profile \"%1\" (built in: %2), and no such JSON file")
                         .arg(nameOrPath, QString::fromStdString([] {
                                  // Called on the spot to join the names with commas. Both texts
                                  // go into a single arg call, so a "%2" inside the name the user
                                  // typed is not taken for a placeholder.
                                  std::string all;
                                  for (const auto& n : BuiltInProfileNames()) {
                                      all += (all.empty() ? "" : ", ") + n;
                                  }
                                  return all;
                              }()));
        }
        return std::nullopt;
    }
    return LoadProfileFile(nameOrPath, error);
}

// Writes the table fields first, then the five that need their own form. No "base" is written: the
// values are all spelled out, so the result does not change when a built-in profile does.
QByteArray ProfileToJson(const ModuleProfile& p)
{
    QJsonObject o;
    for (const Field& f : fields()) {
        o.insert(QString::fromLatin1(f.key), writeField(p, f));
    }
    o.insert(QStringLiteral("softwareVersion"), softwareVersionText(p.softwareVersion));
    // An unpaired profile gets an explicit null instead of a missing key, which the reader in
    // profileFrom takes as not paired.
    o.insert(QStringLiteral("pairedDevice"),
             p.pairedDevice ? QJsonValue(hexBytes(p.pairedDevice->data(), 6)) : QJsonValue(QJsonValue::Null));
    QJsonArray table;
    for (const PowerState& s : p.powerTable) {
        // These keys must match those in powerStateFrom, because readKeys rejects any other key;
        // the same goes for the remote devices with remoteFrom and for the faults with faultFrom.
        table.append(QJsonObject{{"mode", s.mode},
                                 {"minInterval", s.minInterval},
                                 {"maxInterval", s.maxInterval},
                                 {"attempt", s.attempt},
                                 {"timeout", s.timeout},
                                 {"duration", s.duration}});
    }
    o.insert(QStringLiteral("powerTable"), table);
    QJsonArray remotes;
    for (const RemoteDevice& d : p.remoteDevices) {
        remotes.append(QJsonObject{
            {"address", hexBytes(d.address.data(), 6)},
            {"name", textJson(d.name)},
            {"classOfDevice", QStringLiteral("0x%1").arg(d.classOfDevice, 6, 16, QLatin1Char('0'))},
            {"clockOffset", d.clockOffset},
            {"pageScanRepetitionMode", d.pageScanRepetitionMode},
            {"pageScanMode", d.pageScanMode},
            {"rssi", d.rssi},
        });
    }
    o.insert(QStringLiteral("remoteDevices"), remotes);
    QJsonArray faults;
    // The map is ordered, so faults are written by rising opcode, whatever order they were added
    // in, and equal profiles give equal text.
    for (const auto& [opcode, f] : p.faults) {
        const auto& kinds = faultKinds();
        const auto wanted = f.kind; // clang before 16 cannot capture a structured binding
        const auto kind =
            std::find_if(kinds.begin(), kinds.end(), [wanted](const auto& k) { return k.second == wanted; });
        // The opcode is written as a text such as "0x40", which integerFrom accepts as well as a
        // plain number. value, count and times are written for every kind, even where the kind
        // does not use them.
        faults.append(QJsonObject{{"opcode", QStringLiteral("0x%1").arg(opcode, 2, 16, QLatin1Char('0'))},
                                  {"kind", QString::fromLatin1(kind->first)},
                                  {"value", f.value},
                                  {"count", static_cast<qint64>(f.count)},
                                  {"times", f.times}});
    }
    o.insert(QStringLiteral("faults"), faults);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

#include "DependentSettings.h"

#include <algorithm>

namespace {

const QString kYes = QStringLiteral("Yes");

SettingCondition is(const QString& key, std::initializer_list<QString> values)
{
    return SettingCondition{key, values, false, true};
}

SettingCondition isNot(const QString& key, std::initializer_list<QString> values)
{
    return SettingCondition{key, values, true, true};
}

SettingCondition on(const QString& key)
{
    return is(key, {kYes});
}

// Each row comes from the write of its page: the setting is not sent, or sent as zeros, unless its
// conditions hold.
std::vector<DependentSetting> table()
{
    const QString serial = QStringLiteral("Serial port settings");
    const QString endpoint = QStringLiteral("Endpoint settings");
    const QString connecting = QStringLiteral("Connecting settings");
    const QString connection = QStringLiteral("Connection settings");
    const QString powerMode = QStringLiteral("Power mode settings");
    const QString powerSave = QStringLiteral("Power save settings");
    const QString scan = QStringLiteral("Scan and Output power settings");
    const QString audio = QStringLiteral("Audio settings");
    const QString other = QStringLiteral("Other settings");
    const QString notification = QStringLiteral("Notification settings");
    const QString sync = QStringLiteral("Synchronous connection settings");

    // Generation 3: the Endpoint and Connecting pages share one device mode, and only the chosen mode's
    // page writes; within it, the security mode decides which of its values go out.
    const SettingCondition endpointChosen = is(QStringLiteral("Device mode"), {QStringLiteral("Endpoint")});
    const SettingCondition connectingChosen =
        is(QStringLiteral("Device mode"), {QStringLiteral("Connecting")});
    const QString endpointSecurity = QStringLiteral("Endpoint Security mode");
    const QString connectingSecurity = QStringLiteral("Connecting security mode");
    // Generation 4: the Connection page writes the server channel and the connect address as master only,
    // the accepted unit as slave only, and the passkey only with a security mode above "Non secure".
    const SettingCondition master =
        is(QStringLiteral("Device mode"), {QStringLiteral("Connecting (master)")});
    const SettingCondition slave =
        isNot(QStringLiteral("Device mode"), {QStringLiteral("Connecting (master)")});
    const SettingCondition passkeySent =
        is(connectingSecurity, {QStringLiteral("Service"), QStringLiteral("Link")});
    const SettingCondition syncOn = on(QStringLiteral("Synchronous connection enabled"));

    std::vector<DependentSetting> rows = {
        {serial, QStringLiteral("Value user define baudrate"), {on(QStringLiteral("User defined baudrate"))}},

        {endpoint, endpointSecurity, {endpointChosen}},
        {endpoint,
         QStringLiteral("Accepted address"),
         {endpointChosen, is(endpointSecurity, {QStringLiteral("No authentication")})}},
        {endpoint,
         QStringLiteral("Require encryption when require pincode"),
         // the one key a load takes the encryption flag from: sent with either mode that authenticates
         {endpointChosen, is(endpointSecurity,
                             {QStringLiteral("Require passkey"), QStringLiteral("Require paired device")})}},
        {endpoint,
         QStringLiteral("Passkey"),
         {endpointChosen, is(endpointSecurity, {QStringLiteral("Require passkey")})}},
        {endpoint,
         QStringLiteral("Require encryption when paired"),
         {endpointChosen, is(endpointSecurity, {QStringLiteral("Require paired device")})}},

        {connecting, connectingSecurity, {connectingChosen}},
        {connecting,
         QStringLiteral("Connect to address"),
         {connectingChosen, is(connectingSecurity, {QStringLiteral("Connect without passkey")})}},
        {connecting,
         QStringLiteral("Require encryption when connecting paired"),
         {connectingChosen, is(connectingSecurity, {QStringLiteral("Connect to paired device")})}},

        {connection, QStringLiteral("Remote RFCOMM server channel enabled"), {master}},
        {connection,
         QStringLiteral("Remote RFCOMM server channel"),
         {master, on(QStringLiteral("Remote RFCOMM server channel enabled"))}},
        {connection, QStringLiteral("Require passkey"), {passkeySent}},
        {connection, QStringLiteral("Select connect unit"), {master}},
        {connection, QStringLiteral("Accept all units"), {slave}},
        {connection, QStringLiteral("Select accepted unit"), {slave}},
    };

    // The power states the table holds in use; a state out of use is not sent.
    for (int state = 1; state <= 5; ++state) {
        const QString prefix = QStringLiteral("Power state %1 - ").arg(state);
        SettingCondition inUse =
            is(prefix + QStringLiteral("Power mode"),
               {QStringLiteral("Active"), QStringLiteral("Sniff"), QStringLiteral("Passive")});
        inUse.holdsWhenAbsent = false; // a state without its mode line is out of use
        for (const char* value :
             {"Power mode", "Min interval", "Max interval", "Attempt", "Timeout", "Duration"})
            rows.push_back({powerMode, prefix + QString::fromLatin1(value), {inUse}});
    }

    const std::vector<DependentSetting> rest = {
        {powerSave, QStringLiteral("Sniff max interval"), {on(QStringLiteral("Sniff mode enabled"))}},
        {powerSave, QStringLiteral("Sniff min interval"), {on(QStringLiteral("Sniff mode enabled"))}},
        {powerSave, QStringLiteral("Sniff attempt"), {on(QStringLiteral("Sniff mode enabled"))}},
        {powerSave, QStringLiteral("Sniff timeout"), {on(QStringLiteral("Sniff mode enabled"))}},
        {powerSave, QStringLiteral("Park max interval"), {on(QStringLiteral("Park mode enabled"))}},
        {powerSave, QStringLiteral("Park min interval"), {on(QStringLiteral("Park mode enabled"))}},

        {scan, QStringLiteral("Inquiry scan interval"), {on(QStringLiteral("Inquiry scan enabled"))}},
        {scan, QStringLiteral("Inquiry scan window"), {on(QStringLiteral("Inquiry scan enabled"))}},
        {scan, QStringLiteral("Page scan interval"), {on(QStringLiteral("Page scan enabled"))}},
        {scan, QStringLiteral("Page scan window"), {on(QStringLiteral("Page scan enabled"))}},

        {audio, QStringLiteral("SCO Packet type"), {on(QStringLiteral("SCO Connection enabled"))}},

        {other, QStringLiteral("Emulate serial type"), {on(QStringLiteral("Emulate serial handshake"))}},
        {other, QStringLiteral("Link timeout value"), {on(QStringLiteral("Link timeout enabled"))}},
        {other,
         QStringLiteral("Quality of service latency"),
         {isNot(QStringLiteral("Quality of service mode"), {QStringLiteral("Disabled")})}},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());

    // A notification's text goes out only with the modes that show it.
    for (const QString& which : {QStringLiteral("established"), QStringLiteral("closed")}) {
        const QString base = QStringLiteral("Connection %1 notification").arg(which);
        const SettingCondition enabled = on(base + QStringLiteral(" enabled"));
        rows.push_back({notification, base + QStringLiteral(" mode"), {enabled}});
        rows.push_back({notification,
                        base,
                        {enabled, is(base + QStringLiteral(" mode"),
                                     {QStringLiteral("Notification"),
                                      QStringLiteral("Notification + remote Bluetooth address")})}});
    }

    for (const char* value : {"don't care", "transmit bandwidth", "receive bandwidth", "max latency",
                              "voice setting", "retransmission effort", "packet type"})
        rows.push_back(
            {sync, QStringLiteral("Synchronous connection ") + QString::fromLatin1(value), {syncOn}});
    // A gain goes out only when the module has one to set.
    rows.push_back({sync,
                    QStringLiteral("Coded gain settings - Input gain"),
                    {isNot(QStringLiteral("Coded gain settings - Max input gain"), {QStringLiteral("0")})}});
    rows.push_back({sync,
                    QStringLiteral("Coded gain settings - Output gain"),
                    {isNot(QStringLiteral("Coded gain settings - Max output gain"), {QStringLiteral("0")})}});
    return rows;
}

} // namespace

bool SettingCondition::HoldsFor(const std::optional<QString>& value) const
{
    if (!value)
        return holdsWhenAbsent;
    const bool listed = std::find(values.cbegin(), values.cend(), *value) != values.cend();
    return listed != unless;
}

const std::vector<DependentSetting>& DependentSettings()
{
    static const std::vector<DependentSetting> rows = table();
    return rows;
}

const DependentSetting* DependentSettingOf(const QString& section, const QString& key)
{
    for (const DependentSetting& row : DependentSettings())
        if (row.key == key && row.section == section)
            return &row;
    return nullptr;
}

bool InEffect(const DependentSetting& setting,
              const std::function<std::optional<QString>(const QString& key)>& valueOf)
{
    return std::all_of(
        setting.inEffectWhen.cbegin(), setting.inEffectWhen.cend(),
        [&valueOf](const SettingCondition& condition) { return condition.HoldsFor(valueOf(condition.key)); });
}

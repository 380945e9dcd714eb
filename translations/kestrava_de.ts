<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AudioPage</name>
    <message>
        <source>SCO Connection</source>
        <translation>SCO-Verbindung</translation>
    </message>
    <message>
        <source>Enable Audio (SCO) connection</source>
        <translation>Audioverbindung (SCO) aktivieren</translation>
    </message>
    <message>
        <source>SCO packet type:</source>
        <translation>SCO-Pakettyp:</translation>
    </message>
    <message>
        <source>HV1</source>
        <translation>HV1</translation>
    </message>
    <message>
        <source>HV2</source>
        <translation>HV2</translation>
    </message>
    <message>
        <source>HV3</source>
        <translation>HV3</translation>
    </message>
    <message>
        <source>DV</source>
        <translation>DV</translation>
    </message>
    <message>
        <source>Coded gain settings</source>
        <translation>Verstärkung des Codecs</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Input gain: 12</source>
        <translation>Eingangsverstärkung: 12</translation>
    </message>
    <message>
        <source>Output gain: 12</source>
        <translation>Ausgangsverstärkung: 12</translation>
    </message>
</context>
<context>
    <name>ChangeMarks</name>
    <message>
        <source>checked</source>
        <translation>aktiviert</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>nicht aktiviert</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>Changed; the module holds: %1</source>
        <translation>Geändert; im Modul steht: %1</translation>
    </message>
    <message>
        <source>Revert this field</source>
        <translation>Dieses Feld zurücksetzen</translation>
    </message>
    <message>
        <source>Revert this page</source>
        <translation>Diese Seite zurücksetzen</translation>
    </message>
    <message>
        <source>Revert all changes</source>
        <translation>Alle Änderungen zurücksetzen</translation>
    </message>
</context>
<context>
    <name>CodecGainBars</name>
    <message>
        <source>Input gain</source>
        <translation>Eingangsverstärkung</translation>
    </message>
    <message>
        <source>Output gain</source>
        <translation>Ausgangsverstärkung</translation>
    </message>
</context>
<context>
    <name>ConnectingPage</name>
    <message>
        <source>Device mode settings</source>
        <translation>Gerätemodus</translation>
    </message>
    <message>
        <source>Device mode:</source>
        <translation>Gerätemodus:</translation>
    </message>
    <message>
        <source>Connecting (Bluetooth master)</source>
        <translation>Verbindungsaufbau (Bluetooth-Master)</translation>
    </message>
    <message>
        <source>Configure to initiate Bluetooth connections</source>
        <translation>Für den Aufbau von Bluetooth-Verbindungen einrichten</translation>
    </message>
    <message>
        <source>Security mode:</source>
        <translation>Sicherheitsmodus:</translation>
    </message>
    <message>
        <source>Choose mode</source>
        <translation>Modus wählen</translation>
    </message>
    <message>
        <source>Connect without passkey</source>
        <translation>Ohne PIN verbinden</translation>
    </message>
    <message>
        <source>Connect to paired device</source>
        <translation>Mit gekoppeltem Gerät verbinden</translation>
    </message>
    <message>
        <source>Connect to (Bluetooth address):</source>
        <translation>Verbinden mit (Bluetooth-Adresse):</translation>
    </message>
    <message>
        <source>00</source>
        <translation>00</translation>
    </message>
    <message>
        <source>Find device...</source>
        <translation>Gerät suchen...</translation>
    </message>
    <message>
        <source>Device paired with:</source>
        <translation>Gerät gekoppelt mit:</translation>
    </message>
    <message>
        <source>Device not paired</source>
        <translation>Gerät nicht gekoppelt</translation>
    </message>
    <message>
        <source>Pair device...</source>
        <translation>Gerät koppeln...</translation>
    </message>
    <message>
        <source>Require encryption</source>
        <translation>Verschlüsselung erforderlich</translation>
    </message>
    <message>
        <source>Remote RFCOMM server channel mode</source>
        <translation>RFCOMM-Serverkanal der Gegenstelle</translation>
    </message>
    <message>
        <source>RFCOMM server channel enabled</source>
        <translation>RFCOMM-Serverkanal aktiviert</translation>
    </message>
    <message>
        <source>Server channel (0-255):</source>
        <translation>Serverkanal (0-255):</translation>
    </message>
</context>
<context>
    <name>ConnectionPage</name>
    <message>
        <source>Device mode settings</source>
        <translation>Gerätemodus</translation>
    </message>
    <message>
        <source>Device mode:</source>
        <translation>Gerätemodus:</translation>
    </message>
    <message>
        <source>Connecting (master)</source>
        <translation>Verbindungsaufbau (Master)</translation>
    </message>
    <message>
        <source>Configure to initiate Bluetooth connections</source>
        <translation>Für den Aufbau von Bluetooth-Verbindungen einrichten</translation>
    </message>
    <message>
        <source>Endpoint (slave)</source>
        <translation>Endpunkt (Slave)</translation>
    </message>
    <message>
        <source>Configure to Accept Bluetooth Connection</source>
        <translation>Für die Annahme von Bluetooth-Verbindungen einrichten</translation>
    </message>
    <message>
        <source>Accept all units</source>
        <translation>Alle Geräte annehmen</translation>
    </message>
    <message>
        <source>Security mode:</source>
        <translation>Sicherheitsmodus:</translation>
    </message>
    <message>
        <source>Choose mode</source>
        <translation>Modus wählen</translation>
    </message>
    <message>
        <source>Security off</source>
        <translation>Sicherheit aus</translation>
    </message>
    <message>
        <source>Non secure</source>
        <translation>Nicht gesichert</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Encryption mode:</source>
        <translation>Verschlüsselungsmodus:</translation>
    </message>
    <message>
        <source>Encryption off</source>
        <translation>Verschlüsselung aus</translation>
    </message>
    <message>
        <source>Encryption point to point</source>
        <translation>Verschlüsselung Punkt zu Punkt</translation>
    </message>
    <message>
        <source>Encryption point to point and broadcast</source>
        <translation>Verschlüsselung Punkt zu Punkt und Broadcast</translation>
    </message>
    <message>
        <source>Remote Bluetooth unit</source>
        <translation>Bluetooth-Gegenstelle</translation>
    </message>
    <message>
        <source>Select accepted unit (Bluetooth address)</source>
        <translation>Angenommenes Gerät wählen (Bluetooth-Adresse)</translation>
    </message>
    <message>
        <source>00</source>
        <translation>00</translation>
    </message>
    <message>
        <source>Find device...</source>
        <translation>Gerät suchen...</translation>
    </message>
    <message>
        <source>Require Passkey</source>
        <translation>PIN erforderlich</translation>
    </message>
    <message>
        <source>Passkey:</source>
        <translation>PIN:</translation>
    </message>
    <message>
        <source>Device paired with:</source>
        <translation>Gerät gekoppelt mit:</translation>
    </message>
    <message>
        <source>Device not paired</source>
        <translation>Gerät nicht gekoppelt</translation>
    </message>
    <message>
        <source>Remote RFCOMM server channel</source>
        <translation>RFCOMM-Serverkanal der Gegenstelle</translation>
    </message>
    <message>
        <source>RFCOMM server channel enabled</source>
        <translation>RFCOMM-Serverkanal aktiviert</translation>
    </message>
    <message>
        <source>Server channel (0-255):</source>
        <translation>Serverkanal (0-255):</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>The field &quot;Passkey&quot; must be a string with 1-16 characters</source>
        <translation>Das Feld „PIN“ muss 1 bis 16 Zeichen enthalten</translation>
    </message>
    <message>
        <source>Invalid remote RFCOMM server channel</source>
        <translation>Ungültiger RFCOMM-Serverkanal der Gegenstelle</translation>
    </message>
    <message>
        <source>The field &quot;Server channel&quot; must have a value between 0 - 255 when remote RFCOMM server channel mode is enabled</source>
        <translation>Das Feld „Serverkanal“ muss einen Wert von 0 bis 255 haben, wenn der RFCOMM-Serverkanal der Gegenstelle aktiviert ist</translation>
    </message>
    <message>
        <source>Invalid connecting security setting</source>
        <translation>Ungültige Sicherheitseinstellung für den Verbindungsaufbau</translation>
    </message>
    <message>
        <source>The device is configured to connect to paired device, but the device is not paired</source>
        <translation>Das Gerät ist für die Verbindung mit einem gekoppelten Gerät eingerichtet, ist aber nicht gekoppelt</translation>
    </message>
    <message>
        <source>The PIN code can have at most 16 characters</source>
        <translation>Die PIN darf höchstens 16 Zeichen haben</translation>
    </message>
    <message>
        <source>Invalid endpoint security setting</source>
        <translation>Ungültige Sicherheitseinstellung für den Endpunkt</translation>
    </message>
    <message>
        <source>The device is configured to accept connection from a paired device, but the device is not paired</source>
        <translation>Das Gerät ist für die Annahme von Verbindungen eines gekoppelten Geräts eingerichtet, ist aber nicht gekoppelt</translation>
    </message>
    <message>
        <source>Invalid Bluetooth name</source>
        <translation>Ungültiger Bluetooth-Name</translation>
    </message>
    <message>
        <source>The field &quot;Bluetooth name&quot; must be a string with 1-31 characters</source>
        <translation>Das Feld „Bluetooth-Gerätename“ muss 1 bis 31 Zeichen enthalten</translation>
    </message>
    <message>
        <source>Invalid Bluetooth service name</source>
        <translation>Ungültiger Bluetooth-Dienstname</translation>
    </message>
    <message>
        <source>The field &quot;Bluetooth service name&quot; must be a string with 1-17 characters</source>
        <translation>Das Feld „Bluetooth-Dienstname“ muss 1 bis 17 Zeichen enthalten</translation>
    </message>
    <message>
        <source>Invalid HCM mode</source>
        <translation>Ungültiger HCM-Modus</translation>
    </message>
    <message>
        <source>The field &quot;Allowed to switch to HCM&quot; must be &quot;Immediately&quot; or &quot;After all UART data has been sent out&quot;</source>
        <translation>Das Feld „Wechsel in den HCM erlaubt“ muss „Sofort“ oder „Nachdem alle UART-Daten gesendet wurden“ sein</translation>
    </message>
    <message>
        <source>Invalid notification mode</source>
        <translation>Ungültiger Meldungsmodus</translation>
    </message>
    <message>
        <source>The field &quot;Notification mode&quot; must be selected</source>
        <translation>Im Feld „Meldungsmodus“ muss ein Eintrag gewählt sein</translation>
    </message>
    <message>
        <source>Invalid notification text</source>
        <translation>Ungültiger Meldungstext</translation>
    </message>
    <message>
        <source>The field &quot;Notification&quot; must be a string with 1-20 characters</source>
        <translation>Das Feld „Meldung“ muss 1 bis 20 Zeichen enthalten</translation>
    </message>
    <message>
        <source>Invalid serial handshake emulation</source>
        <translation>Ungültige Emulation des seriellen Handshakes</translation>
    </message>
    <message>
        <source>The field &quot;Local device emulates&quot; must be &quot;DTE&quot; or &quot;DCE&quot; when serial handshake is emulated</source>
        <translation>Das Feld „Lokales Gerät emuliert“ muss „DTE“ oder „DCE“ sein, wenn der serielle Handshake emuliert wird</translation>
    </message>
    <message>
        <source>Invalid link supervision timeout</source>
        <translation>Ungültiger Timeout der Verbindungsüberwachung</translation>
    </message>
    <message>
        <source>The field &quot;Link timeout value&quot; must be between 1 - 65535 when link timeout is enabled</source>
        <translation>Der Verbindungs-Timeout muss zwischen 1 und 65535 liegen, wenn er aktiviert ist</translation>
    </message>
    <message>
        <source>Invalid Quality of service latency</source>
        <translation>Ungültige Latenz der Dienstgüte (QoS)</translation>
    </message>
    <message>
        <source>The field &quot;Latency&quot; does not contain a valid integer value</source>
        <translation>Das Feld „Latenz“ enthält keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>The field &quot;Latency&quot; must be an integer between 1 - 1000000</source>
        <translation>Das Feld „Latenz“ muss eine ganze Zahl von 1 bis 1000000 sein</translation>
    </message>
    <message>
        <source>Invalid Min/Max parameter</source>
        <translation>Ungültiger Min./Max.-Wert</translation>
    </message>
    <message>
        <source>The field &quot;Max interval&quot; must be more than &quot; Min interval&quot;</source>
        <translation>Das Feld „Max. Intervall“ muss größer sein als „Min. Intervall“</translation>
    </message>
    <message>
        <source>Invalid Attempt parameter</source>
        <translation>Ungültiger Wert für „Versuch“</translation>
    </message>
    <message>
        <source>The field &quot;Attempt&quot; must be more than 0 and less or equal to 32767</source>
        <translation>Das Feld „Versuch“ muss größer als 0 und höchstens 32767 sein</translation>
    </message>
    <message>
        <source>Invalid Timeout parameter</source>
        <translation>Ungültiger Wert für „Timeout“</translation>
    </message>
    <message>
        <source>The field &quot;Timeout&quot; must be less or equal to 32767</source>
        <translation>Das Feld „Timeout“ darf höchstens 32767 sein</translation>
    </message>
    <message>
        <source>Invalid Minimum interval</source>
        <translation>Ungültiges Mindestintervall</translation>
    </message>
    <message>
        <source>The field &quot;Minimum interval&quot; must be less than the &quot;Link Supervision Timeout&quot; value on the &quot;Other&quot; tab</source>
        <translation>Das Feld „Min. Intervall“ muss kleiner sein als der Verbindungs-Timeout auf der Seite „Sonstiges“</translation>
    </message>
    <message>
        <source>Too many power states</source>
        <translation>Zu viele Energiezustände</translation>
    </message>
    <message>
        <source>The module takes at most 4 power states: set the &quot;Power mode&quot; of state 5 to &quot;Disabled&quot;</source>
        <translation>Das Modul nimmt höchstens 4 Energiezustände an: Setzen Sie den Energiemodus von Zustand 5 auf „Deaktiviert“</translation>
    </message>
    <message>
        <source>Invalid park mode parameter</source>
        <translation>Ungültiger Wert im Park-Modus</translation>
    </message>
    <message>
        <source>The field &quot;Beacon max interval&quot; must have a value when park mode is enabled</source>
        <translation>Das Feld „Max. Beacon-Intervall“ muss einen Wert haben, wenn der Park-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Beacon min interval&quot; must have a value when park mode is enabled</source>
        <translation>Das Feld „Min. Beacon-Intervall“ muss einen Wert haben, wenn der Park-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Beacon max interval&quot; must have a value between 1-65535 when park mode is enabled</source>
        <translation>Das Feld „Max. Beacon-Intervall“ muss einen Wert von 1 bis 65535 haben, wenn der Park-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Beacon min interval&quot; must have a value between 1-65535 when park mode is enabled</source>
        <translation>Das Feld „Min. Beacon-Intervall“ muss einen Wert von 1 bis 65535 haben, wenn der Park-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Beacon min interval&quot; must have a value equal or less that &quot;Beacon max interval&quot; when park mode is enabled</source>
        <translation>Das Feld „Min. Beacon-Intervall“ darf nicht größer sein als „Max. Beacon-Intervall“, wenn der Park-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>Invalid sniff mode parameter</source>
        <translation>Ungültiger Wert im Sniff-Modus</translation>
    </message>
    <message>
        <source>The field &quot;Max interval&quot; must have a value when sniff mode is enabled</source>
        <translation>Das Feld „Max. Intervall“ muss einen Wert haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Min interval&quot; must have a value when sniff mode is enabled</source>
        <translation>Das Feld „Min. Intervall“ muss einen Wert haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Attempt&quot; must have a value when sniff mode is enabled</source>
        <translation>Das Feld „Versuch“ muss einen Wert haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Timeout&quot; must have a value when sniff mode is enabled</source>
        <translation>Das Feld „Timeout“ muss einen Wert haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Min interval&quot; must have a value between 1-65535 when sniff mode is enabled</source>
        <translation>Das Feld „Min. Intervall“ muss einen Wert von 1 bis 65535 haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Max interval&quot; must have a value between 1-65535 when sniff mode is enabled</source>
        <translation>Das Feld „Max. Intervall“ muss einen Wert von 1 bis 65535 haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Attempt&quot; must have a value between 1-32767 when sniff mode is enabled</source>
        <translation>Das Feld „Versuch“ muss einen Wert von 1 bis 32767 haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Timeout&quot; must have a value between 1-32767 when sniff mode is enabled</source>
        <translation>Das Feld „Timeout“ muss einen Wert von 1 bis 32767 haben, wenn der Sniff-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>The field &quot;Min interval&quot; must have a value equal or less that &quot;Max interval&quot; when park mode is enabled</source>
        <translation>Das Feld „Min. Intervall“ darf nicht größer sein als „Max. Intervall“, wenn der Park-Modus aktiviert ist</translation>
    </message>
    <message>
        <source>Invalid SCO packet type</source>
        <translation>Ungültiger SCO-Pakettyp</translation>
    </message>
    <message>
        <source>The field &quot;SCO packet type&quot; must be HV1, HV2, HV3 or DV when audio (SCO) connection is enabled</source>
        <translation>Das Feld „SCO-Pakettyp“ muss HV1, HV2, HV3 oder DV sein, wenn die Audioverbindung (SCO) aktiviert ist</translation>
    </message>
    <message>
        <source>Invalid PIN code</source>
        <translation>Ungültige PIN</translation>
    </message>
    <message>
        <source>When the device is configured to require PIN code, a PIN code must be entered</source>
        <translation>Wenn das Gerät eine PIN verlangt, muss eine PIN eingegeben werden</translation>
    </message>
    <message>
        <source>Invalid baudrate</source>
        <translation>Ungültige Baudrate</translation>
    </message>
    <message>
        <source>Invalid serial settings</source>
        <translation>Ungültige Einstellungen der seriellen Schnittstelle</translation>
    </message>
    <message>
        <source>Parity, data bits, stop bits and flow control must be chosen from their lists</source>
        <translation>Parität, Datenbits, Stoppbits und Flusssteuerung müssen aus ihren Listen gewählt werden</translation>
    </message>
    <message>
        <source>Invalid user defined baudrate</source>
        <translation>Ungültige benutzerdefinierte Baudrate</translation>
    </message>
    <message>
        <source>The field &quot;Value&quot; must have a value between 1 - 6144 when user defined baudrate is enabled</source>
        <translation>Das Feld „Wert“ muss einen Wert von 1 bis 6144 haben, wenn die benutzerdefinierte Baudrate aktiviert ist</translation>
    </message>
    <message>
        <source>communication</source>
        <translation>Kommunikation</translation>
    </message>
    <message>
        <source>Could not write parameter</source>
        <translation>Parameter konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Could not read parameter</source>
        <translation>Parameter konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>A communication error occured when writing information to the device.</source>
        <translation>Beim Schreiben von Daten auf das Gerät ist ein Kommunikationsfehler aufgetreten.</translation>
    </message>
    <message>
        <source>A communication error occured when reading information from the device.</source>
        <translation>Beim Lesen von Daten vom Gerät ist ein Kommunikationsfehler aufgetreten.</translation>
    </message>
    <message>
        <source>The reason was: </source>
        <translation>Die Ursache war: </translation>
    </message>
    <message>
        <source>Invalid input value</source>
        <translation>Ungültige Eingabe</translation>
    </message>
    <message>
        <source>Invalid power settings parameter</source>
        <translation>Ungültiger Wert der Sendeleistung</translation>
    </message>
    <message>
        <source>The field &quot;Max TX Power&quot; must have a value</source>
        <translation>Das Feld „Max. Sendeleistung“ muss einen Wert haben</translation>
    </message>
    <message>
        <source>The field &quot;Max TX Power&quot; has an invalid value</source>
        <translation>Das Feld „Max. Sendeleistung“ hat einen ungültigen Wert</translation>
    </message>
    <message>
        <source>The field &quot;Default TX Power&quot; must have a value</source>
        <translation>Das Feld „Standard-Sendeleistung“ muss einen Wert haben</translation>
    </message>
    <message>
        <source>The field &quot;Defualt TX Power&quot; has an invalid value</source>
        <translation>Das Feld „Standard-Sendeleistung“ hat einen ungültigen Wert</translation>
    </message>
    <message>
        <source>The field &quot;Max TX Power&quot; must have a value between -90 and 20</source>
        <translation>Das Feld „Max. Sendeleistung“ muss einen Wert von -90 bis 20 haben</translation>
    </message>
    <message>
        <source>The field &quot;Default TX Power&quot; must have a value between -90 and 20</source>
        <translation>Das Feld „Standard-Sendeleistung“ muss einen Wert von -90 bis 20 haben</translation>
    </message>
    <message>
        <source>Invalid maximum latency</source>
        <translation>Ungültige maximale Latenz</translation>
    </message>
    <message>
        <source>The field &quot;Voice setting&quot; must be selected</source>
        <translation>Im Feld „Spracheinstellung“ muss ein Eintrag gewählt sein</translation>
    </message>
    <message>
        <source>The field &quot;Retransmission effort&quot; must be selected</source>
        <translation>Im Feld „Wiederholungsaufwand“ muss ein Eintrag gewählt sein</translation>
    </message>
    <message>
        <source>The field &quot;Packet type&quot; must be selected</source>
        <translation>Im Feld „Pakettyp“ muss ein Eintrag gewählt sein</translation>
    </message>
    <message>
        <source>The field &quot;Maximum latency&quot; must be an integer between 4 - 65535</source>
        <translation>Das Feld „Maximale Latenz“ muss eine ganze Zahl von 4 bis 65535 sein</translation>
    </message>
    <message>
        <source>Invalid transmit bandwidth</source>
        <translation>Ungültige Sendebandbreite</translation>
    </message>
    <message>
        <source>The field &quot;Transmit bandwidth&quot; must be an integer between 0 - 4294967295</source>
        <translation>Das Feld „Sendebandbreite“ muss eine ganze Zahl von 0 bis 4294967295 sein</translation>
    </message>
    <message>
        <source>Invalid receive bandwidth</source>
        <translation>Ungültige Empfangsbandbreite</translation>
    </message>
    <message>
        <source>The field &quot;Receive bandwidth&quot; must be an integer between 0 - 4294967295</source>
        <translation>Das Feld „Empfangsbandbreite“ muss eine ganze Zahl von 0 bis 4294967295 sein</translation>
    </message>
    <message>
        <source>Bad parameter</source>
        <translation>Ungültiger Parameter</translation>
    </message>
    <message>
        <source>Got invalid response</source>
        <translation>Ungültige Antwort erhalten</translation>
    </message>
    <message>
        <source>Communication timeout</source>
        <translation>Zeitüberschreitung der Kommunikation</translation>
    </message>
    <message>
        <source>Stopped before the command was sent</source>
        <translation>Angehalten, bevor der Befehl gesendet wurde</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>Reading settings</source>
        <translation>Einstellungen werden gelesen</translation>
    </message>
    <message>
        <source>Please wait, reading settings from device</source>
        <translation>Bitte warten, die Einstellungen werden vom Gerät gelesen</translation>
    </message>
    <message>
        <source>Writing settings</source>
        <translation>Einstellungen werden geschrieben</translation>
    </message>
    <message>
        <source>Please wait, writing settings to device</source>
        <translation>Bitte warten, die Einstellungen werden in das Gerät geschrieben</translation>
    </message>
</context>
<context>
    <name>EndpointPage</name>
    <message>
        <source>Device mode settings</source>
        <translation>Gerätemodus</translation>
    </message>
    <message>
        <source>Device mode:</source>
        <translation>Gerätemodus:</translation>
    </message>
    <message>
        <source>Endpoint (Bluetooth slave)</source>
        <translation>Endpunkt (Bluetooth-Slave)</translation>
    </message>
    <message>
        <source>Configure to Accept Bluetooth Connection</source>
        <translation>Für die Annahme von Bluetooth-Verbindungen einrichten</translation>
    </message>
    <message>
        <source>Security mode:</source>
        <translation>Sicherheitsmodus:</translation>
    </message>
    <message>
        <source>Choose mode</source>
        <translation>Modus wählen</translation>
    </message>
    <message>
        <source>No authentication</source>
        <translation>Keine Authentifizierung</translation>
    </message>
    <message>
        <source>Require passkey</source>
        <translation>PIN erforderlich</translation>
    </message>
    <message>
        <source>Require paired device</source>
        <translation>Gekoppeltes Gerät erforderlich</translation>
    </message>
    <message>
        <source>Accept all units</source>
        <translation>Alle Geräte annehmen</translation>
    </message>
    <message>
        <source>Select accepted unit (Bluetooth address)</source>
        <translation>Angenommenes Gerät wählen (Bluetooth-Adresse)</translation>
    </message>
    <message>
        <source>00</source>
        <translation>00</translation>
    </message>
    <message>
        <source>Find device...</source>
        <translation>Gerät suchen...</translation>
    </message>
    <message>
        <source>Require Passkey</source>
        <translation>PIN erforderlich</translation>
    </message>
    <message>
        <source>Passkey</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>Require encryption</source>
        <translation>Verschlüsselung erforderlich</translation>
    </message>
    <message>
        <source>Device paired with:</source>
        <translation>Gerät gekoppelt mit:</translation>
    </message>
    <message>
        <source>Device not paired</source>
        <translation>Gerät nicht gekoppelt</translation>
    </message>
    <message>
        <source>Pair device...</source>
        <translation>Gerät koppeln...</translation>
    </message>
</context>
<context>
    <name>GeneralPage</name>
    <message>
        <source>Local device information</source>
        <translation>Angaben zum lokalen Gerät</translation>
    </message>
    <message>
        <source>Product ID:</source>
        <translation>Produkt-ID:</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Hardware version:</source>
        <translation>Hardwareversion:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Softwareversion:</translation>
    </message>
    <message>
        <source>Requires software version v3.0 </source>
        <translation>Erfordert Softwareversion v3.0 </translation>
    </message>
    <message>
        <source>Article number:</source>
        <translation>Artikelnummer:</translation>
    </message>
    <message>
        <source>Bluetooth Device Address:</source>
        <translation>Bluetooth-Geräteadresse:</translation>
    </message>
    <message>
        <source>Device name settings</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Bluetooth Device Name:</source>
        <translation>Bluetooth-Gerätename:</translation>
    </message>
    <message>
        <source>Bluetooth Service Name:</source>
        <translation>Bluetooth-Dienstname:</translation>
    </message>
</context>
<context>
    <name>HcmPage</name>
    <message>
        <source>Host Controlled Mode (HCM)</source>
        <translation>Hostgesteuerter Modus (HCM)</translation>
    </message>
    <message>
        <source>Allowed to switch to HCM:</source>
        <translation>Wechsel in den HCM erlaubt:</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>After all UART data has been sent out</source>
        <translation>Nachdem alle UART-Daten gesendet wurden</translation>
    </message>
</context>
<context>
    <name>HelpTopic</name>
    <message>
        <source>Audio connection</source>
        <translation>Audioverbindung</translation>
    </message>
    <message>
        <source>Audio parameters and codec gain settings</source>
        <translation>Audioparameter und Verstärkung des Codecs</translation>
    </message>
    <message>
        <source>Audio settings</source>
        <translation>Audioeinstellungen</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Bluetooth Device Name</source>
        <translation>Bluetooth-Gerätename</translation>
    </message>
    <message>
        <source>Bluetooth Service Name</source>
        <translation>Bluetooth-Dienstname</translation>
    </message>
    <message>
        <source>Class of device</source>
        <translation>Geräteklasse</translation>
    </message>
    <message>
        <source>Codec gains</source>
        <translation>Verstärkung des Codecs</translation>
    </message>
    <message>
        <source>Command reference, protocol generation 3</source>
        <translation>Befehlsreferenz, Protokollgeneration 3</translation>
    </message>
    <message>
        <source>Command reference, protocol generation 4</source>
        <translation>Befehlsreferenz, Protokollgeneration 4</translation>
    </message>
    <message>
        <source>Connecting settings</source>
        <translation>Einstellungen für den Verbindungsaufbau</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Could not read parameter</source>
        <translation>Parameter konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Could not write parameter</source>
        <translation>Parameter konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <source>Device mode settings</source>
        <translation>Gerätemodus</translation>
    </message>
    <message>
        <source>Device paired with</source>
        <translation>Gekoppeltes Gerät</translation>
    </message>
    <message>
        <source>Device search</source>
        <translation>Gerätesuche</translation>
    </message>
    <message>
        <source>Endpoint (slave)</source>
        <translation>Endpunkt (Slave)</translation>
    </message>
    <message>
        <source>Endpoint settings</source>
        <translation>Einstellungen des Endpunkts</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Flusssteuerung</translation>
    </message>
    <message>
        <source>Inquiry scan parameters</source>
        <translation>Inquiry-Scan</translation>
    </message>
    <message>
        <source>Invalid connecting address</source>
        <translation>Ungültige Verbindungsadresse</translation>
    </message>
    <message>
        <source>Invalid user defined baudrate</source>
        <translation>Ungültige benutzerdefinierte Baudrate</translation>
    </message>
    <message>
        <source>Kestrava Configuration software</source>
        <translation>Kestrava-Konfigurationsprogramm</translation>
    </message>
    <message>
        <source>Link supervision timeout</source>
        <translation>Verbindungsüberwachung (Timeout)</translation>
    </message>
    <message>
        <source>Local device information</source>
        <translation>Angaben zum lokalen Gerät</translation>
    </message>
    <message>
        <source>Modes</source>
        <translation>Modi</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Sonstige Einstellungen</translation>
    </message>
    <message>
        <source>Page scan parameters</source>
        <translation>Page-Scan</translation>
    </message>
    <message>
        <source>Pairing wizard</source>
        <translation>Assistent zum Koppeln</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>Park mode</source>
        <translation>Park-Modus</translation>
    </message>
    <message>
        <source>Passkey</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Power mode table</source>
        <translation>Tabelle der Energiezustände</translation>
    </message>
    <message>
        <source>Power save settings</source>
        <translation>Energiesparen</translation>
    </message>
    <message>
        <source>Power settings</source>
        <translation>Sendeleistung</translation>
    </message>
    <message>
        <source>Remote Bluetooth unit</source>
        <translation>Bluetooth-Gegenstelle</translation>
    </message>
    <message>
        <source>Require paired device</source>
        <translation>Gekoppeltes Gerät erforderlich</translation>
    </message>
    <message>
        <source>Scan and Output power settings</source>
        <translation>Scan und Sendeleistung</translation>
    </message>
    <message>
        <source>Security mode (endpoint)</source>
        <translation>Sicherheitsmodus (Endpunkt)</translation>
    </message>
    <message>
        <source>Serial port settings</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>Sniff mode</source>
        <translation>Sniff-Modus</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>User defined baudrate</source>
        <translation>Benutzerdefinierte Baudrate</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Kestrava Configuration Help</source>
        <translation>Kestrava-Konfiguration – Hilfe</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
</context>
<context>
    <name>InquiryHandler_v4_0</name>
    <message>
        <source>Ready - Click &quot;Start search&quot; to begin searching for devices</source>
        <translation>Bereit – Klicken Sie auf „Suche starten“, um nach Geräten zu suchen</translation>
    </message>
    <message>
        <source>The module refused the search. Check the settings and start again</source>
        <translation>Das Modul hat die Suche abgelehnt. Prüfen Sie die Einstellungen und starten Sie erneut</translation>
    </message>
    <message>
        <source>The line to the module failed</source>
        <translation>Die Verbindung zum Modul ist ausgefallen</translation>
    </message>
    <message>
        <source> - the list is full (%1 devices); further devices are not shown</source>
        <translation> – die Liste ist voll (%1 Geräte); weitere Geräte werden nicht angezeigt</translation>
    </message>
</context>
<context>
    <name>NotificationPage</name>
    <message>
        <source>Connection established notification</source>
        <translation>Meldung bei aufgebauter Verbindung</translation>
    </message>
    <message>
        <source>Notification enabled</source>
        <translation>Meldung aktiviert</translation>
    </message>
    <message>
        <source>Notification mode:</source>
        <translation>Meldungsmodus:</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Remote Bluetooth address</source>
        <translation>Bluetooth-Adresse der Gegenstelle</translation>
    </message>
    <message>
        <source>Notification + remote Bluetooth address</source>
        <translation>Meldung + Bluetooth-Adresse der Gegenstelle</translation>
    </message>
    <message>
        <source>Notification:</source>
        <translation>Meldung:</translation>
    </message>
    <message>
        <source>Connection closed notification</source>
        <translation>Meldung bei getrennter Verbindung</translation>
    </message>
    <message>
        <source>Choose mode</source>
        <translation>Modus wählen</translation>
    </message>
</context>
<context>
    <name>OtherPage</name>
    <message>
        <source>Class Of Device</source>
        <translation>Geräteklasse (CoD)</translation>
    </message>
    <message>
        <source>Major service class:</source>
        <translation>Hauptdienstklasse:</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Positioning (Location identification)</source>
        <translation>Positionsbestimmung (Standorterkennung)</translation>
    </message>
    <message>
        <source>Networking (LAN, Ad hoc, ...)</source>
        <translation>Netzwerk (LAN, Ad hoc, ...)</translation>
    </message>
    <message>
        <source>Rendering (Printing, Speaker, ...) </source>
        <translation>Ausgabe (Drucker, Lautsprecher, ...) </translation>
    </message>
    <message>
        <source>Capturing (Scanner, Microphone, ...)</source>
        <translation>Erfassung (Scanner, Mikrofon, ...)</translation>
    </message>
    <message>
        <source>Object Transfer (v-Inbox, ...)</source>
        <translation>Objektübertragung (v-Inbox, ...)</translation>
    </message>
    <message>
        <source>Audio (Speaker, Microphone, ...)</source>
        <translation>Audio (Lautsprecher, Mikrofon, ...)</translation>
    </message>
    <message>
        <source>Telephony (Cordless, Modem, ...)</source>
        <translation>Telefonie (Schnurlos, Modem, ...)</translation>
    </message>
    <message>
        <source>Information (WEB-server, ...)</source>
        <translation>Information (Webserver, ...)</translation>
    </message>
    <message>
        <source>Major device class:</source>
        <translation>Hauptgeräteklasse:</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>LAN /Network Access point</source>
        <translation>LAN-/Netzwerkzugangspunkt</translation>
    </message>
    <message>
        <source>Audio/Video</source>
        <translation>Audio/Video</translation>
    </message>
    <message>
        <source>Peripheral </source>
        <translation>Peripheriegerät </translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>Bildverarbeitung</translation>
    </message>
    <message>
        <source>Uncategorized</source>
        <translation>Nicht kategorisiert</translation>
    </message>
    <message>
        <source>Minor device class:</source>
        <translation>Untergeräteklasse:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Enter CoD value manually</source>
        <translation>CoD-Wert von Hand eingeben</translation>
    </message>
    <message>
        <source>CoD Value (hex):</source>
        <translation>CoD-Wert (hex):</translation>
    </message>
    <message>
        <source>00001F00</source>
        <translation>00001F00</translation>
    </message>
    <message>
        <source>Emulate serial handshake</source>
        <translation>Seriellen Handshake emulieren</translation>
    </message>
    <message>
        <source>Local device emulates:</source>
        <translation>Lokales Gerät emuliert:</translation>
    </message>
    <message>
        <source>DTE</source>
        <translation>DTE</translation>
    </message>
    <message>
        <source>DCE</source>
        <translation>DCE</translation>
    </message>
    <message>
        <source>Link supervision timeout</source>
        <translation>Verbindungsüberwachung (Timeout)</translation>
    </message>
    <message>
        <source>Link timeout enabled</source>
        <translation>Verbindungs-Timeout aktiviert</translation>
    </message>
    <message>
        <source>20 sec</source>
        <translation>20 s</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <source>40</source>
        <translation>40</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Optimize device for:</source>
        <translation>Gerät optimieren für:</translation>
    </message>
    <message>
        <source>Throughput</source>
        <translation>Durchsatz</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenz</translation>
    </message>
    <message>
        <source>Quality of service mode:</source>
        <translation>Dienstgütemodus (QoS):</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Best effort</source>
        <translation>Best Effort</translation>
    </message>
    <message>
        <source>Guaranteed</source>
        <translation>Garantiert</translation>
    </message>
    <message>
        <source>Latency (1-1000000 microseconds)</source>
        <translation>Latenz (1-1000000 Mikrosekunden)</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>PageTable</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>Endpunkt</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbindungsaufbau</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Power save</source>
        <translation>Energiesparen</translation>
    </message>
    <message>
        <source>Power mode</source>
        <translation>Energiemodus</translation>
    </message>
    <message>
        <source>Scan and Output power</source>
        <translation>Scan und Sendeleistung</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Audio settings</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>HCM</source>
        <translation>HCM</translation>
    </message>
    <message>
        <source>Synchronous connection</source>
        <translation>Synchrone Verbindung</translation>
    </message>
</context>
<context>
    <name>PairHandler</name>
    <message>
        <source>Pairing failed due to timeout</source>
        <translation>Kopplung wegen Zeitüberschreitung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Pairing failed</source>
        <translation>Kopplung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Pairing canceled</source>
        <translation>Kopplung abgebrochen</translation>
    </message>
    <message>
        <source>Pairing error</source>
        <translation>Fehler bei der Kopplung</translation>
    </message>
    <message>
        <source>Invalid input value</source>
        <translation>Ungültige Eingabe</translation>
    </message>
    <message>
        <source>Invalid passkey</source>
        <translation>Ungültige PIN</translation>
    </message>
    <message>
        <source>Device not paired</source>
        <translation>Gerät nicht gekoppelt</translation>
    </message>
    <message>
        <source>Pairing...</source>
        <translation>Kopplung läuft...</translation>
    </message>
    <message>
        <source>Pairing complete</source>
        <translation>Kopplung abgeschlossen</translation>
    </message>
    <message>
        <source>Enter passkey and press pair button</source>
        <translation>PIN eingeben und auf „Koppeln“ klicken</translation>
    </message>
    <message>
        <source>Waiting for remote device to pair</source>
        <translation>Warten auf die Kopplung durch das andere Gerät</translation>
    </message>
    <message>
        <source>Device paired with </source>
        <translation>Gerät gekoppelt mit </translation>
    </message>
</context>
<context>
    <name>PowerModePage</name>
    <message>
        <source>Power table</source>
        <translation>Energiezustände</translation>
    </message>
    <message>
        <source>Power mode</source>
        <translation>Energiemodus</translation>
    </message>
    <message>
        <source>Min interval</source>
        <translation>Min. Intervall</translation>
    </message>
    <message>
        <source>Max interval</source>
        <translation>Max. Intervall</translation>
    </message>
    <message>
        <source>Attempt</source>
        <translation>Versuch</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>State 1</source>
        <translation>Zustand 1</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Sniff</source>
        <translation>Sniff</translation>
    </message>
    <message>
        <source>Passive</source>
        <translation>Passiv</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>65535</source>
        <translation>65535</translation>
    </message>
    <message>
        <source>State 2</source>
        <translation>Zustand 2</translation>
    </message>
    <message>
        <source>State 3</source>
        <translation>Zustand 3</translation>
    </message>
    <message>
        <source>State 4</source>
        <translation>Zustand 4</translation>
    </message>
    <message>
        <source>State 5</source>
        <translation>Zustand 5</translation>
    </message>
</context>
<context>
    <name>PowerSavePage</name>
    <message>
        <source>Sniff mode</source>
        <translation>Sniff-Modus</translation>
    </message>
    <message>
        <source>Sniff mode enabled</source>
        <translation>Sniff-Modus aktiviert</translation>
    </message>
    <message>
        <source>Time = value * 0.625ms</source>
        <translation>Zeit = Wert * 0,625 ms</translation>
    </message>
    <message>
        <source>Max interval (1-65535):</source>
        <translation>Max. Intervall (1-65535):</translation>
    </message>
    <message>
        <source>Min interval (1-65535):</source>
        <translation>Min. Intervall (1-65535):</translation>
    </message>
    <message>
        <source>Time = (2*value-1) * 0.625ms</source>
        <translation>Zeit = (2*Wert-1) * 0,625 ms</translation>
    </message>
    <message>
        <source>Attempt (1-32767):</source>
        <translation>Versuch (1-32767):</translation>
    </message>
    <message>
        <source>Timeout (0-32767):</source>
        <translation>Timeout (0-32767):</translation>
    </message>
    <message>
        <source>Park mode</source>
        <translation>Park-Modus</translation>
    </message>
    <message>
        <source>Park mode enabled</source>
        <translation>Park-Modus aktiviert</translation>
    </message>
    <message>
        <source>Beacon max interval (1-65535):</source>
        <translation>Max. Beacon-Intervall (1-65535):</translation>
    </message>
    <message>
        <source>Beacon min interval (1-65535):</source>
        <translation>Min. Beacon-Intervall (1-65535):</translation>
    </message>
</context>
<context>
    <name>ScanOutputPage</name>
    <message>
        <source>Inquiry scan paramters (Used when endpoint)</source>
        <translation>Inquiry-Scan (für Endpunkt)</translation>
    </message>
    <message>
        <source>Inquiry scan enabled</source>
        <translation>Inquiry-Scan aktiviert</translation>
    </message>
    <message>
        <source>Time = value * 0,625ms</source>
        <translation>Zeit = Wert * 0,625 ms</translation>
    </message>
    <message>
        <source>Scan interval (18-4096):</source>
        <translation>Scan-Intervall (18-4096):</translation>
    </message>
    <message>
        <source>Scan window (18-4096):</source>
        <translation>Scan-Fenster (18-4096):</translation>
    </message>
    <message>
        <source>Page scan paramters (Used when endpoint)</source>
        <translation>Page-Scan (für Endpunkt)</translation>
    </message>
    <message>
        <source>Page scan enabled</source>
        <translation>Page-Scan aktiviert</translation>
    </message>
    <message>
        <source>Power settings</source>
        <translation>Sendeleistung</translation>
    </message>
    <message>
        <source>Range: -90 to 20 dBm</source>
        <translation>Bereich: -90 bis 20 dBm</translation>
    </message>
    <message>
        <source>Max TX Power:</source>
        <translation>Max. Sendeleistung:</translation>
    </message>
    <message>
        <source>Default TX Power:</source>
        <translation>Standard-Sendeleistung:</translation>
    </message>
</context>
<context>
    <name>SearchLoop</name>
    <message>
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message>
        <source>Canceling search</source>
        <translation>Suche wird abgebrochen</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Suche abgebrochen</translation>
    </message>
    <message>
        <source>Search completed</source>
        <translation>Suche abgeschlossen</translation>
    </message>
</context>
<context>
    <name>SerialPage</name>
    <message>
        <source>Serial port settings</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>Baudrate:</source>
        <translation>Baudrate:</translation>
    </message>
    <message>
        <source>Choose baudrate</source>
        <translation>Baudrate wählen</translation>
    </message>
    <message>
        <source>2400</source>
        <translation>2400</translation>
    </message>
    <message>
        <source>4800</source>
        <translation>4800</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>Choose parity</source>
        <translation>Parität wählen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Ungerade</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Data bits (not configurable)</source>
        <translation>Datenbits (nicht einstellbar)</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>Choose stop bits</source>
        <translation>Stoppbits wählen</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Flusssteuerung</translation>
    </message>
    <message>
        <source>Choose flow control</source>
        <translation>Flusssteuerung wählen</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>User defined baudrate</source>
        <translation>Benutzerdefinierte Baudrate</translation>
    </message>
    <message>
        <source>Use non standard baudrate</source>
        <translation>Nicht standardmäßige Baudrate verwenden</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Wert:</translation>
    </message>
    <message>
        <source>Range of value: 1-6144</source>
        <translation>Wertebereich: 1-6144</translation>
    </message>
    <message>
        <source>Baudrate = value / 0,004096</source>
        <translation>Baudrate = Wert / 0,004096</translation>
    </message>
    <message>
        <source>Calculated baudrate:</source>
        <translation>Berechnete Baudrate:</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>User defined</source>
        <translation>Benutzerdefiniert</translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <source>Synchronous connection</source>
        <translation>Synchrone Verbindung</translation>
    </message>
    <message>
        <source>Enable synchronous connection</source>
        <translation>Synchrone Verbindung aktivieren</translation>
    </message>
    <message>
        <source>Don&apos;t care about settings</source>
        <translation>Einstellungen offen lassen</translation>
    </message>
    <message>
        <source>Transmit bandwidth:</source>
        <translation>Sendebandbreite:</translation>
    </message>
    <message>
        <source>Receive bandwidth:</source>
        <translation>Empfangsbandbreite:</translation>
    </message>
    <message>
        <source>Maximum latency:</source>
        <translation>Maximale Latenz:</translation>
    </message>
    <message>
        <source>Voice setting:</source>
        <translation>Spracheinstellung:</translation>
    </message>
    <message>
        <source>CVSD</source>
        <translation>CVSD</translation>
    </message>
    <message>
        <source>u-law</source>
        <translation>u-law</translation>
    </message>
    <message>
        <source>A-law</source>
        <translation>A-law</translation>
    </message>
    <message>
        <source>Transparent data</source>
        <translation>Transparente Daten</translation>
    </message>
    <message>
        <source>Retransmission effort:</source>
        <translation>Wiederholungsaufwand:</translation>
    </message>
    <message>
        <source>No retransmissions</source>
        <translation>Keine Wiederholungen</translation>
    </message>
    <message>
        <source>At least one retransmission, optimize for power consumption</source>
        <translation>Mindestens eine Wiederholung, auf Energieverbrauch optimiert</translation>
    </message>
    <message>
        <source>At least one retransmission, optimize for link quality</source>
        <translation>Mindestens eine Wiederholung, auf Verbindungsqualität optimiert</translation>
    </message>
    <message>
        <source>Don&apos;t care</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>Packet type:</source>
        <translation>Pakettyp:</translation>
    </message>
    <message>
        <source>HV1 (SCO)</source>
        <translation>HV1 (SCO)</translation>
    </message>
    <message>
        <source>HV2 (SCO)</source>
        <translation>HV2 (SCO)</translation>
    </message>
    <message>
        <source>HV3 (SCO)</source>
        <translation>HV3 (SCO)</translation>
    </message>
    <message>
        <source>ALL SCO</source>
        <translation>ALLE SCO</translation>
    </message>
    <message>
        <source>EV3 (eSCO)</source>
        <translation>EV3 (eSCO)</translation>
    </message>
    <message>
        <source>EV4 (eSCO)</source>
        <translation>EV4 (eSCO)</translation>
    </message>
    <message>
        <source>EV5 (eSCO)</source>
        <translation>EV5 (eSCO)</translation>
    </message>
    <message>
        <source>ALL eSCO</source>
        <translation>ALLE eSCO</translation>
    </message>
    <message>
        <source>2-EV3 (EDR eSCO)</source>
        <translation>2-EV3 (EDR eSCO)</translation>
    </message>
    <message>
        <source>3-EV3 (EDR eSCO)</source>
        <translation>3-EV3 (EDR eSCO)</translation>
    </message>
    <message>
        <source>2-EV5 (EDR eSCO)</source>
        <translation>2-EV5 (EDR eSCO)</translation>
    </message>
    <message>
        <source>3-EV5 (EDR eSCO)</source>
        <translation>3-EV5 (EDR eSCO)</translation>
    </message>
    <message>
        <source>ALL EDR eSCO</source>
        <translation>ALLE EDR eSCO</translation>
    </message>
    <message>
        <source>ALL packet types</source>
        <translation>ALLE Pakettypen</translation>
    </message>
    <message>
        <source>Coded gain settings</source>
        <translation>Verstärkung des Codecs</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Input gain:</source>
        <translation>Eingangsverstärkung:</translation>
    </message>
    <message>
        <source>Output gain:</source>
        <translation>Ausgangsverstärkung:</translation>
    </message>
</context>
<context>
    <name>TBackupForm</name>
    <message>
        <source>Restore backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Before every write the configuration read from the module is kept in %1. Choose one to load into the pages; write it to restore it.</source>
        <translation>Vor jedem Schreiben wird die aus dem Modul gelesene Konfiguration in %1 aufbewahrt. Wählen Sie eine, um sie in die Seiten zu laden; schreiben Sie sie, um sie wiederherzustellen.</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
</context>
<context>
    <name>TComOpenError</name>
    <message>
        <source>Error while opening COM port</source>
        <translation>Fehler beim Öffnen des COM-Ports</translation>
    </message>
    <message>
        <source>COM port could not be opened!</source>
        <translation>Der COM-Port konnte nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Opening the selected COM port failed. Make sure that the
selected COM port exists and that no other program is using
it. </source>
        <translation>Der gewählte COM-Port konnte nicht geöffnet werden. Stellen Sie sicher,
dass der gewählte COM-Port vorhanden ist und dass kein anderes
Programm ihn verwendet. </translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>TCompareForm</name>
    <message>
        <source>Compare with file</source>
        <translation>Mit Datei vergleichen</translation>
    </message>
    <message>
        <source>The module and the file &quot;%1&quot; hold the same settings.</source>
        <translation>Das Modul und die Datei „%1“ enthalten dieselben Einstellungen.</translation>
    </message>
    <message>
        <source>These settings of the module (as last read or written) differ in &quot;%1&quot;. Choose the rows to take into the pages; write them to change the module.</source>
        <translation>Diese Einstellungen des Moduls (wie zuletzt gelesen oder geschrieben) weichen in „%1“ ab. Wählen Sie die Zeilen, die in die Seiten übernommen werden sollen; schreiben Sie sie, um das Modul zu ändern.</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>The file has no value for this setting.</source>
        <translation>Die Datei enthält für diese Einstellung keinen Wert.</translation>
    </message>
    <message>
        <source>Choose all</source>
        <translation>Alle wählen</translation>
    </message>
    <message>
        <source>Choose none</source>
        <translation>Keine wählen</translation>
    </message>
    <message>
        <source>Take chosen</source>
        <translation>Gewählte übernehmen</translation>
    </message>
</context>
<context>
    <name>TConnectErrorForm</name>
    <message>
        <source>Local Bluetooth unit not found</source>
        <translation>Lokales Bluetooth-Gerät nicht gefunden</translation>
    </message>
    <message>
        <source>Kestrava Bluetooth unit not found!</source>
        <translation>Kestrava-Bluetooth-Gerät nicht gefunden!</translation>
    </message>
    <message>
        <source>Please ensure that you have selected the correct com port
and that your Kestrava Bluetooth unit is correctly powered.
Also note that it is not possible to configure your unit while it
has an established Bluetooth connection.</source>
        <translation>Bitte stellen Sie sicher, dass Sie den richtigen COM-Port gewählt haben
und dass Ihr Kestrava-Bluetooth-Gerät richtig mit Strom versorgt ist.
Beachten Sie auch, dass sich das Gerät nicht konfigurieren lässt,
solange es eine aufgebaute Bluetooth-Verbindung hat.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>TErrorForm</name>
    <message>
        <source>Error - </source>
        <translation>Fehler – </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TLoadReportForm</name>
    <message>
        <source>Load settings</source>
        <translation>Einstellungen laden</translation>
    </message>
    <message>
        <source>These lines of &quot;%1&quot; were not taken as they stand; each says what the pages made of it (a setting whose value was not taken keeps its value):</source>
        <translation>Diese Zeilen von „%1“ wurden nicht so übernommen, wie sie stehen; jede sagt, was die Seiten daraus gemacht haben (eine Einstellung, deren Wert nicht übernommen wurde, behält ihren Wert):</translation>
    </message>
    <message>
        <source>Every line of &quot;%1&quot; was taken.</source>
        <translation>Jede Zeile von „%1“ wurde übernommen.</translation>
    </message>
    <message>
        <source>Show this after every load</source>
        <translation>Nach jedem Laden anzeigen</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Kestrava configuration software</source>
        <translation>Kestrava-Konfigurationsprogramm</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>Endpunkt</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbindungsaufbau</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Scan and Output power</source>
        <translation>Scan und Sendeleistung</translation>
    </message>
    <message>
        <source>Power save</source>
        <translation>Energiesparen</translation>
    </message>
    <message>
        <source>Power mode</source>
        <translation>Energiemodus</translation>
    </message>
    <message>
        <source>Synchronous connection</source>
        <translation>Synchrone Verbindung</translation>
    </message>
    <message>
        <source>Audio settings</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>HCM</source>
        <translation>HCM</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Read configuration</source>
        <translation>Konfiguration lesen</translation>
    </message>
    <message>
        <source>Write configuration</source>
        <translation>Konfiguration schreiben</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Load settings...</source>
        <translation>Einstellungen &amp;laden...</translation>
    </message>
    <message>
        <source>&amp;Save settings...</source>
        <translation>Einstellungen &amp;speichern...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Read from device</source>
        <translation>Vom Gerät &amp;lesen</translation>
    </message>
    <message>
        <source>&amp;Write to device</source>
        <translation>Auf das Gerät &amp;schreiben</translation>
    </message>
    <message>
        <source>&amp;Show advanced settings...</source>
        <translation>&amp;Erweiterte Einstellungen anzeigen...</translation>
    </message>
    <message>
        <source>Requires software version v3.0 </source>
        <translation>Erfordert Softwareversion v3.0 </translation>
    </message>
    <message>
        <source>&amp;Show online datasheet</source>
        <translation>&amp;Online-Datenblatt anzeigen</translation>
    </message>
    <message>
        <source>&amp;Kestrava website</source>
        <translation>&amp;Kestrava-Website</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Configuration has changed

Changes that has not been written to device will be lost. Continue?</source>
        <translation>Die Konfiguration wurde geändert

Änderungen, die nicht auf das Gerät geschrieben wurden, gehen verloren. Fortfahren?</translation>
    </message>
    <message>
        <source>Changing the advanced settings can affect
the performance of the device. Please read
the manual carefully before changing values in
this section.

Proceed?</source>
        <translation>Das Ändern der erweiterten Einstellungen kann
die Leistung des Geräts beeinträchtigen. Bitte lesen Sie
das Handbuch sorgfältig, bevor Sie Werte in
diesem Bereich ändern.

Fortfahren?</translation>
    </message>
    <message>
        <source>Connecting to %1...</source>
        <translation>Verbindung mit %1 wird hergestellt...</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>

Write to the module without a backup?</source>
        <translation>

Ohne Sicherung auf das Modul schreiben?</translation>
    </message>
    <message>
        <source>No module is connected. Choose its port with File &gt; Change port... or Read configuration first.</source>
        <translation>Es ist kein Modul verbunden. Wählen Sie seinen Port mit Datei &gt; Port wechseln... oder lesen Sie zuerst die Konfiguration.</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Load settings</source>
        <translation>Einstellungen laden</translation>
    </message>
    <message>
        <source>Change &amp;port...</source>
        <translation>&amp;Port wechseln...</translation>
    </message>
    <message>
        <source>&amp;Traffic log...</source>
        <translation>&amp;Datenverkehrsprotokoll...</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Changed: </source>
        <translation>Geändert: </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Read settings</source>
        <translation>Einstellungen lesen</translation>
    </message>
    <message>
        <source>Reading the settings from the module failed.
Do you want to try again? No closes the window.</source>
        <translation>Die Einstellungen konnten nicht aus dem Modul gelesen werden.
Möchten Sie es erneut versuchen? Nein schließt das Fenster.</translation>
    </message>
    <message>
        <source>Configuration file (*.bcf);;All files (*.*)</source>
        <translation>Konfigurationsdatei (*.bcf);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Revert &amp;all changes</source>
        <translation>&amp;Alle Änderungen zurücksetzen</translation>
    </message>
    <message>
        <source>Re&amp;view changes...</source>
        <translation>Änderungen &amp;prüfen...</translation>
    </message>
    <message>
        <source>Veri&amp;fy after every write</source>
        <translation>Nach jedem Schreiben &amp;kontrollieren</translation>
    </message>
    <message>
        <source>Review &amp;changes before every write</source>
        <translation>Änderungen vor jedem Schreiben &amp;zeigen</translation>
    </message>
    <message>
        <source>%1 settings written.</source>
        <translation>%1 Einstellungen geschrieben.</translation>
    </message>
    <message>
        <source>%1 settings written and verified.</source>
        <translation>%1 Einstellungen geschrieben und kontrolliert.</translation>
    </message>
    <message>
        <source>%1 settings written; the module did not take %2 of them.</source>
        <translation>%1 Einstellungen geschrieben; das Modul hat %2 davon nicht übernommen.</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Kontrolle</translation>
    </message>
    <message>
        <source>The module holds these settings otherwise than written:

</source>
        <translation>Diese Einstellungen stehen im Modul anders als geschrieben:

</translation>
    </message>
    <message>
        <source>Restore &amp;backup...</source>
        <translation>Sicherung &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>&amp;Keep a backup before every write</source>
        <translation>Vor jedem Schreiben eine Sicherung &amp;anlegen</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Compare with file...</source>
        <translation>Mit &amp;Datei vergleichen...</translation>
    </message>
    <message>
        <source>Compare with file</source>
        <translation>Mit Datei vergleichen</translation>
    </message>
    <message>
        <source>%1 of %2 chosen settings of %3 taken into the pages.</source>
        <translation>%1 von %2 gewählten Einstellungen aus %3 in die Seiten übernommen.</translation>
    </message>
    <message>
        <source>The pages did not take these settings of the file; each takes effect only together with another row (such as the one that switches its feature on):

</source>
        <translation>Diese Einstellungen der Datei haben die Seiten nicht übernommen; jede wirkt nur zusammen mit einer anderen Zeile (etwa der, die ihre Funktion einschaltet):

</translation>
    </message>
    <message>
        <source>&amp;Read configuration</source>
        <translation>Konfiguration &amp;lesen</translation>
    </message>
    <message>
        <source>&amp;Write configuration</source>
        <translation>Konfiguration &amp;schreiben</translation>
    </message>
    <message>
        <source>P&amp;roduction...</source>
        <translation>P&amp;roduktion...</translation>
    </message>
</context>
<context>
    <name>TProductionForm</name>
    <message>
        <source>Production</source>
        <translation>Produktion</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>verbindet</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>liest</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>schreibt</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>prüft</translation>
    </message>
    <message>
        <source>configured</source>
        <translation>konfiguriert</translation>
    </message>
    <message>
        <source>already configured</source>
        <translation>bereits konfiguriert</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>geprüft</translation>
    </message>
    <message>
        <source>verify found differences</source>
        <translation>die Prüfung fand Abweichungen</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>nicht geprüft</translation>
    </message>
    <message>
        <source>1 setting changed</source>
        <translation>1 Einstellung geändert</translation>
    </message>
    <message numerus="yes">
        <source>%n settings changed</source>
        <translation>
            <numerusform>%n Einstellung geändert</numerusform>
            <numerusform>%n Einstellungen geändert</numerusform>
        </translation>
    </message>
    <message>
        <source>holds the recipe; nothing written</source>
        <translation>hat das Rezept schon; nichts geschrieben</translation>
    </message>
    <message>
        <source>not in the units file; left untouched</source>
        <translation>nicht in der Einheitendatei; unverändert gelassen</translation>
    </message>
    <message>
        <source>written: %1</source>
        <translation>geschrieben: %1</translation>
    </message>
    <message>
        <source>backup: %1</source>
        <translation>Sicherung: %1</translation>
    </message>
    <message>
        <source>Recipe</source>
        <translation>Rezept</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>as the recipe has it</source>
        <translation>wie im Rezept</translation>
    </message>
    <message>
        <source>{n:03} the unit&apos;s number with 3 digits (007), {n} without zeros,
{addr} the module&apos;s address, {addr4} its last 4 digits, {port} the port</source>
        <translation>{n:03} die Nummer der Einheit mit 3 Stellen (007), {n} ohne Nullen,
{addr} die Adresse des Moduls, {addr4} ihre letzten 4 Stellen, {port} der Port</translation>
    </message>
    <message>
        <source>none: every module gets the recipe</source>
        <translation>keine: jedes Modul erhält das Rezept</translation>
    </message>
    <message>
        <source>&amp;Verify after writing</source>
        <translation>Nach dem Schreiben &amp;prüfen</translation>
    </message>
    <message>
        <source>&amp;Force the write</source>
        <translation>Schreiben er&amp;zwingen</translation>
    </message>
    <message>
        <source>Write also a module that holds the recipe and its values already.</source>
        <translation>Auch ein Modul schreiben, das das Rezept und seine Werte schon hat.</translation>
    </message>
    <message>
        <source>A&amp;dvanced settings</source>
        <translation>Er&amp;weiterte Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Watch for new modules</source>
        <translation>Auf &amp;neue Module achten</translation>
    </message>
    <message>
        <source>Keep going until Stop: a module that appears on a port is configured once.</source>
        <translation>Weiterlaufen bis „Stopp“: ein Modul, das an einem Port erscheint, wird einmal konfiguriert.</translation>
    </message>
    <message>
        <source>none: no log is kept</source>
        <translation>keine: es wird kein Log geführt</translation>
    </message>
    <message>
        <source>Settings f&amp;ile:</source>
        <translation>Einstellungs&amp;datei:</translation>
    </message>
    <message>
        <source>Device &amp;name:</source>
        <translation>&amp;Gerätename:</translation>
    </message>
    <message>
        <source>Service na&amp;me:</source>
        <translation>D&amp;ienstname:</translation>
    </message>
    <message>
        <source>First n&amp;umber:</source>
        <translation>Erste N&amp;ummer:</translation>
    </message>
    <message>
        <source>Units fil&amp;e (CSV):</source>
        <translation>&amp;Einheitendatei (CSV):</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>&amp;Log file:</source>
        <translation>&amp;Logdatei:</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>a port by name</source>
        <translation>Port nach Namen</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Unit name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>in use by the main window</source>
        <translation>vom Hauptfenster belegt</translation>
    </message>
    <message>
        <source>serial number %1</source>
        <translation>Seriennummer %1</translation>
    </message>
    <message>
        <source>added by name</source>
        <translation>nach Namen hinzugefügt</translation>
    </message>
    <message>
        <source>Units file</source>
        <translation>Einheitendatei</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*.*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>Logdatei</translation>
    </message>
    <message>
        <source>Production logs (*.jsonl);;All files (*.*)</source>
        <translation>Produktionslogs (*.jsonl);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Choose the ports to configure: check them in the list or add one by name.</source>
        <translation>Wählen Sie die Ports, die konfiguriert werden sollen: haken Sie sie in der Liste an oder fügen Sie einen nach Namen hinzu.</translation>
    </message>
    <message>
        <source>Running on 1 port</source>
        <translation>Läuft an 1 Port</translation>
    </message>
    <message numerus="yes">
        <source>Running on %n ports</source>
        <translation>
            <numerusform>Läuft an %n Port</numerusform>
            <numerusform>Läuft an %n Ports</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the units in progress are finished</source>
        <translation>Wird angehalten: die laufenden Einheiten werden zu Ende geführt</translation>
    </message>
    <message>
        <source>The log cannot take the records: %1 The run stops.</source>
        <translation>Das Log kann die Datensätze nicht aufnehmen: %1 Der Lauf endet.</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Beendet</translation>
    </message>
    <message numerus="yes">
        <source>Configured: %n</source>
        <translation>
            <numerusform>Konfiguriert: %n</numerusform>
            <numerusform>Konfiguriert: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Already configured: %n</source>
        <translation>
            <numerusform>Bereits konfiguriert: %n</numerusform>
            <numerusform>Bereits konfiguriert: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Skipped: %n</source>
        <translation>
            <numerusform>Übersprungen: %n</numerusform>
            <numerusform>Übersprungen: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed: %n</source>
        <translation>
            <numerusform>Fehlgeschlagen: %n</numerusform>
            <numerusform>Fehlgeschlagen: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Log: none</source>
        <translation>Log: keines</translation>
    </message>
    <message>
        <source>Log: %1</source>
        <translation>Log: %1</translation>
    </message>
    <message>
        <source>A production run is going on.

Stop it? The units in progress are finished first, then the window closes.</source>
        <translation>Ein Produktionslauf ist im Gang.

Anhalten? Die laufenden Einheiten werden zuerst zu Ende geführt, dann schließt sich das Fenster.</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
</context>
<context>
    <name>TProgForm</name>
    <message>
        <source>Reading information from device</source>
        <translation>Daten werden vom Gerät gelesen</translation>
    </message>
    <message>
        <source>Please wait, reading information from Bluetooth device</source>
        <translation>Bitte warten, Daten werden vom Bluetooth-Gerät gelesen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TReviewForm</name>
    <message>
        <source>Review changes</source>
        <translation>Änderungen prüfen</translation>
    </message>
    <message>
        <source>No setting differs from what the module holds. A write sends the same values again.</source>
        <translation>Keine Einstellung weicht vom Inhalt des Moduls ab. Ein Schreiben sendet dieselben Werte erneut.</translation>
    </message>
    <message>
        <source>1 setting differs from what the module holds; a write sends it:</source>
        <translation>1 Einstellung weicht vom Inhalt des Moduls ab; ein Schreiben sendet sie:</translation>
    </message>
    <message>
        <source>%1 settings differ from what the module holds; a write sends them:</source>
        <translation>%1 Einstellungen weichen vom Inhalt des Moduls ab; ein Schreiben sendet sie:</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Neuer Wert</translation>
    </message>
    <message>
        <source>Show this before every write</source>
        <translation>Vor jedem Schreiben anzeigen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
</context>
<context>
    <name>TSerChooseForm</name>
    <message>
        <source>Kestrava Bluetooth Configuration</source>
        <translation>Kestrava-Bluetooth-Konfiguration</translation>
    </message>
    <message>
        <source>Choose serial port</source>
        <translation>Serielle Schnittstelle wählen</translation>
    </message>
    <message>
        <source>Choose the com port that the Kestrava Bluetooth</source>
        <translation>Wählen Sie den COM-Port, an dem das Kestrava-Bluetooth-</translation>
    </message>
    <message>
        <source>device is connected to:</source>
        <translation>Gerät angeschlossen ist:</translation>
    </message>
    <message>
        <source>Use hardware flow control (QZ300 only)</source>
        <translation>Hardware-Flusssteuerung verwenden (nur QZ300)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>S/N </source>
        <translation>S/N </translation>
    </message>
    <message>
        <source>Device: </source>
        <translation>Gerät: </translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>Beschreibung: </translation>
    </message>
    <message>
        <source>Manufacturer: </source>
        <translation>Hersteller: </translation>
    </message>
    <message>
        <source>USB vendor:product id: </source>
        <translation>USB-Hersteller-:Produkt-ID: </translation>
    </message>
    <message>
        <source>Serial number: </source>
        <translation>Seriennummer: </translation>
    </message>
</context>
<context>
    <name>TTrafficLogForm</name>
    <message>
        <source>Traffic log</source>
        <translation>Datenverkehrsprotokoll</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 frames (the last %2 are kept)</source>
        <translation>%1 Frames (die letzten %2 werden aufbewahrt)</translation>
    </message>
    <message>
        <source>Save traffic log</source>
        <translation>Datenverkehrsprotokoll speichern</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>TaboutForm</name>
    <message>
        <source>About Kestrava Configuration software</source>
        <translation>Über das Kestrava-Konfigurationsprogramm</translation>
    </message>
    <message>
        <source>Kestrava Configuration software</source>
        <translation>Kestrava-Konfigurationsprogramm</translation>
    </message>
    <message>
        <source>Version 4.03.00</source>
        <translation>Version 4.03.00</translation>
    </message>
    <message>
        <source>Copyright © Kestrava. All rights reserved.</source>
        <translation>Copyright © Kestrava. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Open the Kestrava website</source>
        <translation>Die Kestrava-Website öffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>TformPair1</name>
    <message>
        <source>Pair device wizard</source>
        <translation>Assistent zum Koppeln von Geräten</translation>
    </message>
    <message>
        <source>Pair information</source>
        <translation>Kopplung</translation>
    </message>
    <message>
        <source>Local device initiates pairing</source>
        <translation>Lokales Gerät startet die Kopplung</translation>
    </message>
    <message>
        <source>Remote device initiates pairing</source>
        <translation>Anderes Gerät startet die Kopplung</translation>
    </message>
    <message>
        <source>&amp;Next&gt;</source>
        <translation>&amp;Weiter&gt;</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Pair device wizard (Step 1/3)</source>
        <translation>Assistent zum Koppeln von Geräten (Schritt 1/3)</translation>
    </message>
    <message>
        <source>Pair device wizard (Step 1/2)</source>
        <translation>Assistent zum Koppeln von Geräten (Schritt 1/2)</translation>
    </message>
</context>
<context>
    <name>TformPairLocal2</name>
    <message>
        <source>Pair device wizard (Local device initiates, step 2/3)</source>
        <translation>Assistent zum Koppeln von Geräten (lokales Gerät startet, Schritt 2/3)</translation>
    </message>
    <message>
        <source>Device search</source>
        <translation>Gerätesuche</translation>
    </message>
    <message>
        <source>Found devices</source>
        <translation>Gefundene Geräte</translation>
    </message>
    <message>
        <source>BT Address</source>
        <translation>BT-Adresse</translation>
    </message>
    <message>
        <source>Bluetooth name</source>
        <translation>Bluetooth-Name</translation>
    </message>
    <message>
        <source>&amp;Search again</source>
        <translation>&amp;Erneut suchen</translation>
    </message>
    <message>
        <source>Cancel s&amp;earch</source>
        <translation>Suche a&amp;bbrechen</translation>
    </message>
    <message>
        <source>&lt;&amp;Back</source>
        <translation>&lt;&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next&gt;</source>
        <translation>&amp;Weiter&gt;</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TformPairLocal3</name>
    <message>
        <source>Pair device wizard (Local device initiates, step 3/3)</source>
        <translation>Assistent zum Koppeln von Geräten (lokales Gerät startet, Schritt 3/3)</translation>
    </message>
    <message>
        <source>Pair with remote device</source>
        <translation>Mit anderem Gerät koppeln</translation>
    </message>
    <message>
        <source>Configure remote device in pairable mode, enter a passkey and</source>
        <translation>Versetzen Sie das andere Gerät in den Kopplungsmodus, geben Sie eine PIN ein und</translation>
    </message>
    <message>
        <source>press the &quot;Pair&quot; button.</source>
        <translation>klicken Sie auf „Koppeln“.</translation>
    </message>
    <message>
        <source>Remote device:</source>
        <translation>Anderes Gerät:</translation>
    </message>
    <message>
        <source>Passkey:</source>
        <translation>PIN:</translation>
    </message>
    <message>
        <source>&amp;Pair</source>
        <translation>&amp;Koppeln</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Device not paired</source>
        <translation>Gerät nicht gekoppelt</translation>
    </message>
    <message>
        <source>&lt;&amp;Back</source>
        <translation>&lt;&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TformPairRemote2</name>
    <message>
        <source>Pair device wizard (Remote device initiates, stop 2/2)</source>
        <translation>Assistent zum Koppeln von Geräten (anderes Gerät startet, Schritt 2/2)</translation>
    </message>
    <message>
        <source>Remote device initiates pairing</source>
        <translation>Anderes Gerät startet die Kopplung</translation>
    </message>
    <message>
        <source>Enter a passkey below and press the &quot;Pair&quot; button.</source>
        <translation>Geben Sie unten eine PIN ein und klicken Sie auf „Koppeln“.</translation>
    </message>
    <message>
        <source>Initiate pairing on the remote device. When asked for passkey</source>
        <translation>Starten Sie die Kopplung am anderen Gerät. Geben Sie bei der Frage nach der PIN</translation>
    </message>
    <message>
        <source>enter the same passkey as entered below. </source>
        <translation>dieselbe PIN ein wie unten. </translation>
    </message>
    <message>
        <source>Passkey:</source>
        <translation>PIN:</translation>
    </message>
    <message>
        <source>&amp;Pair</source>
        <translation>&amp;Koppeln</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>&lt;&amp;Back</source>
        <translation>&lt;&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TinqForm</name>
    <message>
        <source>Device search</source>
        <translation>Gerätesuche</translation>
    </message>
    <message>
        <source>Found devices</source>
        <translation>Gefundene Geräte</translation>
    </message>
    <message>
        <source>BT Address</source>
        <translation>BT-Adresse</translation>
    </message>
    <message>
        <source>Bluetooth name</source>
        <translation>Bluetooth-Name</translation>
    </message>
    <message>
        <source>Search again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>Cancel search</source>
        <translation>Suche abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TinqFormv4_0</name>
    <message>
        <source>Device search</source>
        <translation>Gerätesuche</translation>
    </message>
    <message>
        <source>Scan for device&apos;s settings</source>
        <translation>Einstellungen der Gerätesuche</translation>
    </message>
    <message>
        <source>Inquiry access code:</source>
        <translation>Inquiry Access Code:</translation>
    </message>
    <message>
        <source>0x9E8B33 - General/Unlimited Inquiry Access Code (GIAC)</source>
        <translation>0x9E8B33 – allgemeiner/unbegrenzter Inquiry Access Code (GIAC)</translation>
    </message>
    <message>
        <source>0x9E8B00 - Limited Dedicated Inquiry Access Code (LIAC)</source>
        <translation>0x9E8B00 – begrenzter Inquiry Access Code (LIAC)</translation>
    </message>
    <message>
        <source>Inquiry mode:</source>
        <translation>Inquiry-Modus:</translation>
    </message>
    <message>
        <source>Standard inquiry mode (no RSSI)</source>
        <translation>Standard-Inquiry (ohne RSSI)</translation>
    </message>
    <message>
        <source>Inquiry with Receive Signal Strength Indication (RSSI)</source>
        <translation>Inquiry mit Empfangssignalstärke (RSSI)</translation>
    </message>
    <message>
        <source>Class of device filter (hex):</source>
        <translation>Filter Geräteklasse (hex):</translation>
    </message>
    <message>
        <source>00000000</source>
        <translation>00000000</translation>
    </message>
    <message>
        <source>Time out:</source>
        <translation>Timeout:</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Max resp:</source>
        <translation>Max. Antw.:</translation>
    </message>
    <message>
        <source>Enable Remote Name Request</source>
        <translation>Namen der Geräte abfragen (Remote Name Request)</translation>
    </message>
    <message>
        <source>Start search</source>
        <translation>Suche starten</translation>
    </message>
    <message>
        <source>Cancel search</source>
        <translation>Suche abbrechen</translation>
    </message>
    <message>
        <source>BT Address</source>
        <translation>BT-Adresse</translation>
    </message>
    <message>
        <source>Class of device</source>
        <translation>Geräteklasse</translation>
    </message>
    <message>
        <source>Clock offset</source>
        <translation>Clock-Offset</translation>
    </message>
    <message>
        <source>Page scan repetition mode</source>
        <translation>Page-Scan-Wiederholmodus</translation>
    </message>
    <message>
        <source>Page scan mode</source>
        <translation>Page-Scan-Modus</translation>
    </message>
    <message>
        <source>RSSI</source>
        <translation>RSSI</translation>
    </message>
    <message>
        <source>Bluetooth name</source>
        <translation>Bluetooth-Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The field &quot;Time out&quot; must be a number from 1 to 48 (units of 1.28 s)</source>
        <translation>Das Feld „Timeout“ muss eine Zahl von 1 bis 48 sein (in Einheiten von 1,28 s)</translation>
    </message>
    <message>
        <source>The field &quot;Max resp&quot; must be a number from 0 to 99, or empty</source>
        <translation>Das Feld „Max. Antw.“ muss eine Zahl von 0 bis 99 sein oder leer</translation>
    </message>
    <message>
        <source>The field &quot;Class of device filter&quot; must hold up to 8 hexadecimal digits</source>
        <translation>Das Feld „Filter Geräteklasse“ darf bis zu 8 Hexadezimalziffern enthalten</translation>
    </message>
    <message>
        <source>Search again</source>
        <translation>Erneut suchen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Offer DEVICE first in the port chooser.</source>
        <translation>DEVICE in der Portauswahl zuerst anbieten.</translation>
    </message>
    <message>
        <source>Show the program in the language CODE (such as de or en) for this run instead of the system&apos;s.</source>
        <translation>Das Programm für diesen Lauf in der Sprache CODE (etwa de oder en) statt in der des Systems zeigen.</translation>
    </message>
    <message>
        <source>Open the production window (many modules at once from one recipe); the main window then starts without a module.</source>
        <translation>Das Produktionsfenster öffnen (viele Module auf einmal nach einem Rezept); das Hauptfenster startet dann ohne Modul.</translation>
    </message>
    <message>
        <source>Add DEVICE to the production window&apos;s ports, checked (repeatable; implies --production).</source>
        <translation>DEVICE angehakt zu den Ports des Produktionsfensters hinzufügen (wiederholbar; schließt --production ein).</translation>
    </message>
    <message>
        <source>The production window&apos;s recipe, a settings file (implies --production).</source>
        <translation>Das Rezept des Produktionsfensters, eine Einstellungsdatei (schließt --production ein).</translation>
    </message>
    <message>
        <source>The production window&apos;s device name template, e.g. &quot;Scanner {n:03}&quot; (implies --production).</source>
        <translation>Die Vorlage des Gerätenamens im Produktionsfenster, z. B. &quot;Scanner {n:03}&quot; (schließt --production ein).</translation>
    </message>
    <message>
        <source>The production window&apos;s log file (JSON Lines; implies --production).</source>
        <translation>Die Logdatei des Produktionsfensters (JSON Lines; schließt --production ein).</translation>
    </message>
</context>
</TS>

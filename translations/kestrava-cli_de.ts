<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Cli</name>
    <message>
        <source>kestrava-cli: interrupted; the units in progress end, no new unit starts.</source>
        <translation>kestrava-cli: unterbrochen; die laufenden Einheiten werden beendet, keine neue Einheit beginnt.</translation>
    </message>
    <message>
        <source>waiting for a module</source>
        <translation>wartet auf ein Modul</translation>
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
        <source>reading %1</source>
        <translation>liest %1</translation>
    </message>
    <message>
        <source>writing %1</source>
        <translation>schreibt %1</translation>
    </message>
    <message>
        <source>verifying %1</source>
        <translation>prüft %1</translation>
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
    <message numerus="yes">
        <source> (%n settings changed)</source>
        <translation>
            <numerusform> (%n Einstellung geändert)</numerusform>
            <numerusform> (%n Einstellungen geändert)</numerusform>
        </translation>
    </message>
    <message>
        <source>: not in the units file, left untouched</source>
        <translation>: nicht in der Einheitendatei, unverändert gelassen</translation>
    </message>
    <message>
        <source>, stage %1: %2</source>
        <translation>, Schritt %1: %2</translation>
    </message>
    <message>
        <source> Written: %1.</source>
        <translation> Geschrieben: %1.</translation>
    </message>
    <message>
        <source> Backup: %1</source>
        <translation> Sicherung: %1</translation>
    </message>
    <message>
        <source>starting</source>
        <translation>startet</translation>
    </message>
    <message>
        <source>kestrava-cli: %1: no unit: %2</source>
        <translation>kestrava-cli: %1: keine Einheit: %2</translation>
    </message>
    <message>
        <source>kestrava-cli: the log cannot take the unit&apos;s record: %1 The run stops.</source>
        <translation>kestrava-cli: der Datensatz der Einheit lässt sich nicht ins Log schreiben: %1 Der Lauf endet.</translation>
    </message>
    <message>
        <source>kestrava-cli: %1 configured, %2 already configured, %3 skipped, %4 failed.</source>
        <translation>kestrava-cli: %1 konfiguriert, %2 bereits konfiguriert, %3 übersprungen, %4 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>kestrava-cli: interrupted; the units in progress have ended.</source>
        <translation>kestrava-cli: unterbrochen; die laufenden Einheiten sind beendet.</translation>
    </message>
    <message>
        <source>kestrava-cli: the records could not be written to standard output.</source>
        <translation>kestrava-cli: die Datensätze konnten nicht auf die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>unknown option --%1</source>
        <translation>unbekannte Option --%1</translation>
    </message>
    <message>
        <source>option --%1 does not apply to %2</source>
        <translation>Option --%1 gilt nicht für %2</translation>
    </message>
    <message>
        <source>option --%1 takes no value</source>
        <translation>Option --%1 erwartet keinen Wert</translation>
    </message>
    <message>
        <source>option --%1 needs a value</source>
        <translation>Option --%1 erwartet einen Wert</translation>
    </message>
    <message>
        <source>option --first needs a whole number from 0 to %1, not &quot;%2&quot;</source>
        <translation>Option --first erwartet eine ganze Zahl von 0 bis %1, nicht „%2“</translation>
    </message>
    <message>
        <source>option --timeout needs a number of milliseconds from 1 to 3600000, not &quot;%1&quot;</source>
        <translation>Option --timeout erwartet eine Anzahl Millisekunden von 1 bis 3600000, nicht „%1“</translation>
    </message>
    <message>
        <source>%1 needs the settings FILE</source>
        <translation>%1 erwartet die Einstellungsdatei FILE</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>%1 needs --port DEVICE</source>
        <translation>%1 erwartet --port DEVICE</translation>
    </message>
    <message>
        <source>option --json applies to write only with --verify</source>
        <translation>Option --json gilt für write nur mit --verify</translation>
    </message>
    <message>
        <source>option --trace names the settings FILE &quot;%1&quot;</source>
        <translation>Option --trace nennt die Einstellungsdatei FILE „%1“</translation>
    </message>
    <message>
        <source>option --trace names the --output file &quot;%1&quot;</source>
        <translation>Option --trace nennt die Datei von --output „%1“</translation>
    </message>
    <message>
        <source>batch needs the RECIPE settings file</source>
        <translation>batch erwartet die Einstellungsdatei RECIPE</translation>
    </message>
    <message>
        <source>batch needs --port DEVICE or --all-ports</source>
        <translation>batch erwartet --port DEVICE oder --all-ports</translation>
    </message>
    <message>
        <source>options --port and --all-ports exclude each other</source>
        <translation>die Optionen --port und --all-ports schließen einander aus</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>a command must come first, before --%1</source>
        <translation>vor --%1 muss zuerst ein Befehl stehen</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>Commands:
  ports    List the serial ports found: the device name, then its description.
  info     Print the module&apos;s model, hardware and software versions, article number,
           Bluetooth address and protocol generation.
  read     Read the whole configuration and print it as a settings file (.bcf), or write
           it to the file given with --output.
  write    Read the whole configuration, take the values of the settings FILE, check every
           page and write the configuration to the module.
  diff     Read the whole configuration (every section) and print each key whose value
           the settings FILE would change as &quot;KEY: module VALUE, file VALUE&quot;; exit 7 when
           there is any, 0 when none.
  search   Search for remote Bluetooth devices; one line per device: address, then name.
           With --rssi (modules with software 4.0 and later): address, RSSI in dBm, name.
           SIGINT or SIGTERM stops the module&apos;s search and ends the session (exit 130).
  batch    Configure every module on the ports given (or on every serial port found) at
           once, one worker per port: read (with a backup), the settings of RECIPE.bcf and
           the unit&apos;s own values laid on, written when anything differs, read again to
           verify. Each unit ends &quot;configured&quot;, &quot;already configured&quot; (nothing written),
           &quot;skipped&quot; (not in the units file, untouched) or &quot;failed&quot; (with the stage, the
           reason, the pages written and the backup), one line each on standard error.
           SIGINT or SIGTERM lets the units in progress end, then exits 130.
</source>
        <translation>Befehle:
  ports    Die gefundenen seriellen Schnittstellen auflisten: den Gerätenamen, dann seine
           Beschreibung.
  info     Modell, Hardware- und Softwareversion, Artikelnummer, Bluetooth-Adresse und
           Protokollgeneration des Moduls ausgeben.
  read     Die ganze Konfiguration lesen und als Einstellungsdatei (.bcf) ausgeben oder in
           die mit --output genannte Datei schreiben.
  write    Die ganze Konfiguration lesen, die Werte der Einstellungsdatei FILE übernehmen,
           jede Seite prüfen und die Konfiguration in das Modul schreiben.
  diff     Die ganze Konfiguration (jeden Abschnitt) lesen und jeden Schlüssel, dessen Wert
           die Einstellungsdatei FILE ändern würde, als &quot;KEY: module VALUE, file VALUE&quot;
           ausgeben; Exit-Code 7, wenn es einen gibt, 0, wenn keinen.
  search   Nach entfernten Bluetooth-Geräten suchen; eine Zeile je Gerät: Adresse, dann Name.
           Mit --rssi (Module mit Software 4.0 und neuer): Adresse, RSSI in dBm, Name.
           SIGINT oder SIGTERM beendet die Suche des Moduls und die Sitzung (Exit-Code 130).
  batch    Jedes Modul an den genannten Schnittstellen (oder an jeder gefundenen seriellen
           Schnittstelle) gleichzeitig konfigurieren, je Schnittstelle ein eigener Ablauf:
           lesen (mit einer Sicherung), die Einstellungen von RECIPE.bcf und die eigenen Werte
           der Einheit übernehmen, schreiben, wenn sich etwas unterscheidet, zur Prüfung erneut
           lesen. Jede Einheit endet „konfiguriert“, „bereits konfiguriert“ (nichts
           geschrieben), „übersprungen“ (nicht in der Einheitendatei, unberührt) oder
           „fehlgeschlagen“ (mit dem Schritt, dem Grund, den geschriebenen Seiten und der
           Sicherung), mit je einer Zeile auf der Standardfehlerausgabe.
           SIGINT oder SIGTERM lässt die laufenden Einheiten enden, dann Exit-Code 130.
</translation>
    </message>
    <message>
        <source>Options:
  --port DEVICE     The serial port of the module: /dev/ttyUSB0, COM7, a pseudo-terminal.
  --hardware-flow   Open the port with RTS/CTS handshake.
  --advanced        Include the advanced settings (as &quot;Show advanced settings...&quot; does).
  --output FILE     Write the settings file to FILE (the name is used as given).
  --verify          After the write, read the module again and print every key that
                    differs as &quot;KEY: wrote VALUE, module reports VALUE&quot;.
  --strict          Write nothing when any line of FILE is not taken as it stands (an
                    unknown key, a value no page accepts or one a page takes as another
                    value, a section of the other protocol generation).
  --no-backup       Make no backup of the module&apos;s configuration before the write (by
                    default one is saved in the user&apos;s data folder; its path goes to
                    standard error).
  --dry-run         Print, per section, each key the write would change as
                    &quot;KEY: module VALUE, new VALUE&quot; and send no set command; the pages&apos;
                    checks run as for the write, which ends with its exit code.
  --rssi            Search in RSSI mode and give each device&apos;s latest signal strength
                    (N/A where the module reports none); modules with software 4.0 and
                    later only (exit 2 on others).
  --names           Ask each device found for its name (software 4.0 and later; the
                    search of older modules always gives the names).
  --timeout MS      How long to wait for each answer of the module, in milliseconds
                    (default 4000).
  --json            Print the result as one JSON document: ports a list of ports, info the
                    module&apos;s identity, read the settings (with --output the file is saved
                    and the JSON printed), write --verify and diff the keys that differ,
                    search the devices found (address, name, RSSI and, with software 4.0
                    and later, class of device, clock offset and page scan modes); batch
                    each unit&apos;s record (as --log writes it) on a line of its own.
  --trace FILE      Write every frame sent to and received from the module to FILE, one
                    line each: time, direction, opcode, bytes (passkeys masked); FILE is
                    readable by the user only and complete when the command has ended.
  --all-ports       batch: every serial port found (with --watch also those that appear);
                    a port found with no module answering is no unit and fails nothing.
  --watch           batch: keep going until SIGINT or SIGTERM; every module that appears on
                    a port (one that answered no Ping for 2 s is a new one) is configured
                    once.
  --no-verify       batch: do not read the module again after the write.
  --name TEMPLATE   batch: each unit&apos;s &quot;Bluetooth Device Name&quot;: {n} its number ({n:03}
                    with three digits at least), {addr} the module&apos;s address without spaces,
                    {addr4} its last four hex digits, {port} the port&apos;s name. A module whose
                    name the template made keeps it and its number; new numbers come above
                    the highest in this run and in the --log file. With more than one port
                    or with --watch a template needs {n}, {addr} or {addr4}.
  --service-name TEMPLATE
                    batch: each unit&apos;s &quot;Bluetooth Service Name&quot;, as --name.
  --first N         batch: the first unit number (default 1).
  --units FILE.csv  batch: values per unit: a header row with &quot;Bluetooth Address&quot; first and
                    settings-file keys after it, a row per module (UTF-8); a module not in
                    the file is skipped.
  --force           batch: write also a module that holds the recipe and its values.
  --log FILE        batch: append one JSON line per unit to FILE as it ends.
  --lang CODE       Any command: the language of this text and of the messages on standard
                    error for this run (such as de or en) instead of the system&apos;s. Standard
                    output, the files written and the trace are the same in every language.
  --help            Print this text.
  --version         Print the program&apos;s version.
</source>
        <translation>Optionen:
  --port DEVICE     Die serielle Schnittstelle des Moduls: /dev/ttyUSB0, COM7, ein Pseudo-Terminal.
  --hardware-flow   Die Schnittstelle mit RTS/CTS-Handshake öffnen.
  --advanced        Die erweiterten Einstellungen einbeziehen (wie „Erweiterte Einstellungen
                    anzeigen...“).
  --output FILE     Die Einstellungsdatei in FILE schreiben (der Name gilt, wie er angegeben ist).
  --verify          Nach dem Schreiben das Modul erneut lesen und jeden abweichenden Schlüssel
                    als &quot;KEY: wrote VALUE, module reports VALUE&quot; ausgeben.
  --strict          Nichts schreiben, wenn eine Zeile von FILE nicht so übernommen wird, wie sie
                    steht (ein unbekannter Schlüssel, ein Wert, den keine Seite annimmt oder den
                    eine Seite als anderen Wert übernimmt, ein Abschnitt der anderen
                    Protokollgeneration).
  --no-backup       Vor dem Schreiben keine Sicherung der Konfiguration des Moduls anlegen
                    (sonst wird eine im Datenordner des Benutzers gespeichert; ihr Pfad steht
                    auf der Standardfehlerausgabe).
  --dry-run         Je Abschnitt jeden Schlüssel, den das Schreiben ändern würde, als
                    &quot;KEY: module VALUE, new VALUE&quot; ausgeben und keinen Set-Befehl senden; die
                    Prüfungen der Seiten laufen wie beim Schreiben, und der Exit-Code ist der,
                    mit dem es dort enden würde.
  --rssi            Im RSSI-Modus suchen und die letzte Signalstärke jedes Geräts angeben (N/A,
                    wo das Modul keine meldet); nur Module mit Software 4.0 und neuer (bei
                    anderen Exit-Code 2).
  --names           Jedes gefundene Gerät nach seinem Namen fragen (Software 4.0 und neuer; die
                    Suche älterer Module liefert die Namen immer).
  --timeout MS      Wie lange auf jede Antwort des Moduls gewartet wird, in Millisekunden
                    (Standard 4000).
  --json            Das Ergebnis als ein JSON-Dokument ausgeben: ports eine Liste der
                    Schnittstellen, info die Identität des Moduls, read die Einstellungen (mit
                    --output wird die Datei gespeichert und das JSON ausgegeben), write --verify
                    und diff die abweichenden Schlüssel, search die gefundenen Geräte (Adresse,
                    Name, RSSI und, bei Software 4.0 und neuer, Geräteklasse, Taktversatz und
                    Page-Scan-Modi); batch den Datensatz jeder Einheit (wie --log ihn schreibt)
                    in einer eigenen Zeile.
  --trace FILE      Jeden an das Modul gesendeten und von ihm empfangenen Frame in FILE
                    schreiben, je eine Zeile: Zeit, Richtung, Opcode, Bytes (Passkeys maskiert);
                    FILE ist nur für den Benutzer lesbar und vollständig, wenn der Befehl
                    geendet hat.
  --all-ports       batch: jede gefundene serielle Schnittstelle (mit --watch auch die, die
                    hinzukommen); eine Schnittstelle, an der kein Modul antwortet, ist keine
                    Einheit und lässt nichts fehlschlagen.
  --watch           batch: weiterlaufen bis SIGINT oder SIGTERM; jedes Modul, das an einer
                    Schnittstelle erscheint (eines, das 2 s lang auf keinen Ping antwortete,
                    gilt als neues), wird einmal konfiguriert.
  --no-verify       batch: das Modul nach dem Schreiben nicht erneut lesen.
  --name TEMPLATE   batch: der &quot;Bluetooth Device Name&quot; jeder Einheit: {n} ihre Nummer ({n:03}
                    mit mindestens drei Ziffern), {addr} die Adresse des Moduls ohne
                    Leerzeichen, {addr4} ihre letzten vier Hex-Ziffern, {port} der Name der
                    Schnittstelle. Ein Modul, dessen Namen die Vorlage erzeugt hat, behält ihn
                    und seine Nummer; neue Nummern liegen über der höchsten dieses Laufs und der
                    --log-Datei. Mit mehr als einer Schnittstelle oder mit --watch braucht eine
                    Vorlage {n}, {addr} oder {addr4}.
  --service-name TEMPLATE
                    batch: der &quot;Bluetooth Service Name&quot; jeder Einheit, wie bei --name.
  --first N         batch: die erste Nummer der Einheiten (Standard 1).
  --units FILE.csv  batch: Werte je Einheit: eine Kopfzeile mit &quot;Bluetooth Address&quot; zuerst und
                    Schlüsseln der Einstellungsdatei danach, eine Zeile je Modul (UTF-8); ein
                    Modul, das nicht in der Datei steht, wird übersprungen.
  --force           batch: auch ein Modul schreiben, das das Rezept und seine Werte schon hat.
  --log FILE        batch: je Einheit eine JSON-Zeile an FILE anhängen, sobald sie endet.
  --lang CODE       Jeder Befehl: die Sprache dieses Textes und der Meldungen auf der
                    Standardfehlerausgabe für diesen Lauf (etwa de oder en) statt der des
                    Systems. Die Standardausgabe, die geschriebenen Dateien und der Trace sind
                    in jeder Sprache gleich.
  --help            Diesen Text ausgeben.
  --version         Die Version des Programms ausgeben.
</translation>
    </message>
    <message>
        <source>Failures are reported on standard error; progress too, when it is a terminal.
</source>
        <translation>Fehler werden auf der Standardfehlerausgabe gemeldet, ebenso der Fortschritt, wenn sie ein
Terminal ist.
</translation>
    </message>
    <message>
        <source>Exit codes:
  0  success
  2  usage error
  3  the port cannot be opened
  4  no module answers on the port
  5  invalid input: a page&apos;s check failed, nothing was written
  6  communication error in a read, a write or a search
  7  --verify found a difference; diff found one
  8  the settings file cannot be read or written, holds no known setting, or has
     lines that were not taken (with --strict); the backup before a write cannot be
     saved (nothing was written); the trace cannot be written; batch: the recipe, the
     units file (or one of its columns) or the log cannot be used
  9  batch: a unit failed (the others were configured as reported)
  130  interrupted (SIGINT, SIGTERM, SIGHUP): the command on the line was finished and nothing
       more was sent; standard error says which pages were written (batch: once the units
       in progress have ended)
</source>
        <translation>Exit-Codes:
  0  Erfolg
  2  Fehler im Aufruf
  3  die Schnittstelle kann nicht geöffnet werden
  4  an der Schnittstelle antwortet kein Modul
  5  ungültige Eingabe: die Prüfung einer Seite schlug fehl, nichts wurde geschrieben
  6  Kommunikationsfehler beim Lesen, Schreiben oder Suchen
  7  --verify fand eine Abweichung; diff fand eine
  8  die Einstellungsdatei kann nicht gelesen oder geschrieben werden, enthält keine bekannte
     Einstellung oder hat Zeilen, die nicht übernommen wurden (mit --strict); die Sicherung vor
     dem Schreiben kann nicht gespeichert werden (nichts wurde geschrieben); der Trace kann
     nicht geschrieben werden; batch: das Rezept, die Einheitendatei (oder eine ihrer Spalten)
     oder das Log ist nicht verwendbar
  9  batch: eine Einheit schlug fehl (die anderen wurden wie gemeldet konfiguriert)
  130  unterbrochen (SIGINT, SIGTERM, SIGHUP): der Befehl auf der Leitung wurde abgeschlossen
       und nichts weiter gesendet; die Standardfehlerausgabe nennt die geschriebenen Seiten
       (batch: sobald die laufenden Einheiten geendet haben)
</translation>
    </message>
    <message>
        <source>the trace file %1 cannot be written: %2.</source>
        <translation>die Trace-Datei %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>the trace could not be written to %1: %2.</source>
        <translation>der Trace konnte nicht in %1 geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>kestrava-cli: interrupted; finishing the command on the line.</source>
        <translation>kestrava-cli: unterbrochen; der Befehl auf der Leitung wird abgeschlossen.</translation>
    </message>
    <message>
        <source>Read configuration</source>
        <translation>Konfiguration lesen</translation>
    </message>
    <message>
        <source>the result could not be written to standard output.</source>
        <translation>das Ergebnis konnte nicht auf die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <source>kestrava-cli: this module&apos;s software has no advanced settings; --advanced is ignored.</source>
        <translation>kestrava-cli: die Software dieses Moduls hat keine erweiterten Einstellungen; --advanced wird nicht beachtet.</translation>
    </message>
    <message>
        <source>interrupted; nothing was saved.</source>
        <translation>unterbrochen; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>the settings cannot be written as a settings file: %1.</source>
        <translation>die Einstellungen lassen sich nicht als Einstellungsdatei schreiben: %1.</translation>
    </message>
    <message>
        <source>the settings could not be written to standard output.</source>
        <translation>die Einstellungen konnten nicht auf die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <source>these lines of %1 were not taken as they stand:</source>
        <translation>diese Zeilen von %1 wurden nicht so übernommen, wie sie stehen:</translation>
    </message>
    <message>
        <source>--strict: nothing was written.</source>
        <translation>--strict: nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>without a backup nothing was written (--no-backup writes without one).</source>
        <translation>ohne Sicherung wurde nichts geschrieben (--no-backup schreibt ohne Sicherung).</translation>
    </message>
    <message>
        <source>kestrava-cli: wrote %1 settings to the %2 %3.</source>
        <translation>kestrava-cli: %1 Einstellungen in %2 %3 geschrieben.</translation>
    </message>
    <message>
        <source>the line to the module failed during the device search: %1.</source>
        <translation>die Leitung zum Modul ist während der Gerätesuche ausgefallen: %1.</translation>
    </message>
    <message>
        <source>interrupted; the module&apos;s search was cancelled.</source>
        <translation>unterbrochen; die Suche des Moduls wurde abgebrochen.</translation>
    </message>
    <message>
        <source>interrupted; the search had ended.</source>
        <translation>unterbrochen; die Suche war bereits beendet.</translation>
    </message>
    <message>
        <source>the module refused to start the device search.</source>
        <translation>das Modul hat den Start der Gerätesuche abgelehnt.</translation>
    </message>
    <message>
        <source>the module did not report the end of the device search; the search was cancelled.</source>
        <translation>das Modul hat das Ende der Gerätesuche nicht gemeldet; die Suche wurde abgebrochen.</translation>
    </message>
    <message>
        <source>--rssi needs a module with software 4.0 or later; this one has %1</source>
        <translation>--rssi setzt ein Modul mit Software 4.0 oder neuer voraus; dieses hat %1</translation>
    </message>
    <message>
        <source>interrupted; no search was started.</source>
        <translation>unterbrochen; es wurde keine Suche gestartet.</translation>
    </message>
    <message>
        <source>Try &apos;kestrava-cli --help&apos;.</source>
        <translation>Weitere Informationen mit &apos;kestrava-cli --help&apos;.</translation>
    </message>
    <message>
        <source>Reading settings</source>
        <translation>Einstellungen werden gelesen</translation>
    </message>
    <message>
        <source>Writing settings</source>
        <translation>Einstellungen werden geschrieben</translation>
    </message>
    <message>
        <source>Reading information from device</source>
        <translation>Daten werden vom Gerät gelesen</translation>
    </message>
    <message>
        <source>Error - </source>
        <translation>Fehler – </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
</context>
</TS>

#pragma once
// Settings files (.bcf): lines of key, colon, space and value; "#" comment and section title lines.
//
// SettingsFile holds a whole file in memory and indexes it once, so that every page can look up its keys
// anywhere in the file without the file being scanned again for each key. SettingsWriter builds a file
// section by section and saves it with CR LF line ends, atomically (through CheckedFile).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

inline constexpr char kSettingsFileHeader[] =
    "# Configuration file saved by Kestrava Configuration Software 4.00";

class SettingsFile
{
public:
    // One line of the file that is not a comment, section title or empty line, as the line machine of the
    // format read it: a setting ("key: value") or a line of text without a colon.
    struct FileLine
    {
        int number = 0;      // 1 for the first line of the file
        bool setting = true; // false: text without a colon ("Device not paired"), never read as a setting
        QByteArray key;      // the key of a setting; the text of a line without a colon
        QByteArray value;    // without a final carriage return
        QByteArray section;  // the title of the last section line before it ("# title" without "# ")
    };

    SettingsFile() = default;
    explicit SettingsFile(QByteArray contents);

    // The largest file Load() reads: far above any real settings file.
    static constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;

    // Reads the whole file (at most MaxFileSize bytes). On failure returns nullopt and sets `error` to a
    // sentence for the user.
    static std::optional<SettingsFile> Load(const QString& path, QString* error = nullptr);

    // The value of the first line whose key is exactly `key`, with one final carriage return removed;
    // nullopt when no line has that key.
    std::optional<QString> Value(std::string_view key) const;

    // The file's lines in order (see FileLine).
    const QList<FileLine>& Lines() const { return lines_; }
    // Every key Value() was asked for, found or not (a copy starts with its original's): which lines the
    // pages read is known from what they asked.
    const QSet<QByteArray>& AskedKeys() const { return asked_; }
    // Forgets the asked keys and the load notes.
    void ForgetAskedKeys() const
    {
        asked_.clear();
        notes_.clear();
    }

    // What a page made of a line whose text it did not take as it stands, noted by the page as it loaded
    // (see FileValues.h): the value the setting took instead, as the page saves it, or none when the setting
    // stayed as it was; and the texts the page knows for the key (none for a number or an address).
    struct LoadNote
    {
        std::optional<QString> takenAs;
        QStringList known;
    };
    // The first note of a key stands (two pages that read one key make the same of it).
    void NoteLoad(std::string_view key, LoadNote note) const;
    const QHash<QByteArray, LoadNote>& LoadNotes() const { return notes_; }

    // Whether the file holds the section title line "# `title`".
    bool HoldsSection(std::string_view title) const;

private:
    void index();

    QByteArray contents_;
    QHash<QByteArray, QByteArray> values_;
    QList<FileLine> lines_;
    QSet<QByteArray> sections_;
    mutable QSet<QByteArray> asked_;
    mutable QHash<QByteArray, LoadNote> notes_;
};

// The whole file at `path`, read in pieces up to `maxSize` bytes, so that an endless source (a device, a
// pipe) or a huge file is refused without ever being held whole. On failure nullopt, with `error` set to a
// sentence naming the file as `kind` ("settings file", "units file") with the system's reason, or saying
// that it is larger than `maxSize` (a whole number of MiB).
std::optional<QByteArray> ReadFileUpTo(const QString& path, qsizetype maxSize, const QString& kind,
                                       QString* error);

// The one settings-file reader every page uses (see SettingsFile::Value).
std::optional<QString> LookupSetting(const SettingsFile& file, std::string_view key);

// The text read as a signed 32-bit decimal whole number, or nothing when it is not such a number.
std::optional<int> WholeNumberOf(const QString& text);
// The same, with `fallback` for a text that is not such a number.
int StrToIntDef(const QString& text, int fallback);

class SettingsWriter
{
public:
    // The header line and two empty lines.
    void Header();
    // "# title"
    void Section(std::string_view title);
    // "key: value". A value holding a control character (a line feed, a carriage return, an escape, any
    // byte below 0x20 or 0x7F: a module's name may hold them) cannot stand on a line of the file as it is:
    // its line holds the value with each such character as \xNN, so that the bytes stay one line per
    // setting for everything that reads them, and the file cannot be saved (Refusal()). Nor can a file with
    // a value holding a character beyond the first 256 code points (typed, "€"): it has no byte of its own.
    void Line(std::string_view key, const QString& value);
    void Line(std::string_view key, int value);
    // A line written as it stands, without key and colon.
    void Text(std::string_view line);
    // The two empty lines that end a section.
    void EndSection();

    // The file as it is stored: every line ended by CR LF.
    const QByteArray& Bytes() const { return bytes_; }
    // The settings whose values hold a control character or a character without a byte, with those values
    // as they are.
    struct HeldValue
    {
        QString key;
        QString value;
    };
    const QList<HeldValue>& Uncarried() const { return uncarried_; }
    // Why the file cannot be saved, naming each such setting ("\"Bluetooth Device Name\" holds control
    // characters (\x0A) that a settings file cannot hold", "... holds \"€\", which a settings file cannot
    // hold"); empty when it can.
    QString Refusal() const;
    // Writes the file. A regular file is replaced atomically, only by a complete new one that is on the
    // disk, keeping its permission bits; a target that exists and is not a regular file (a device, a FIFO) is
    // written directly. On failure returns false, leaves an old file as it was and sets `error` to a
    // sentence for the user with the system's reason. A file with a Refusal() is not written.
    bool SaveTo(const QString& path, QString* error = nullptr) const;

private:
    void endLine();

    QByteArray bytes_;
    QList<HeldValue> uncarried_;
};

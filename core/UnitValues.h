#pragma once
// The values a production run gives each unit of its own: the name templates ("Scanner {n:03}"), the
// numbers they hand out, and the per-unit table of a CSV file keyed by Bluetooth address.
//
// Everything here is plain data and text: no module, no port. The batch run (BatchRun.h) asks it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What a template may take from the unit it is expanded for.
struct UnitIdentity
{
    QString address; // the module's Bluetooth address as the settings file writes it: "00 1A 7D DA 71 13"
    QString port;    // the port's name as given: "/dev/ttyUSB0", "COM7"
};

// A name template: literal text with the placeholders {n} (the unit's number), {n:0W} (the number with at
// least W digits, zero-padded: {n:03} gives 007), {addr} (the address without spaces, "001A7DDA7113"),
// {addr4} (its last four hex digits, "7113") and {port} (the port's name). "{{" and "}}" stand for a brace
// of their own. Anything else in braces is refused.
class NameTemplate
{
public:
    // The template, or nullopt with `error` set to a sentence naming what is wrong.
    static std::optional<NameTemplate> Parse(const QString& text, QString* error);

    const QString& Text() const { return text_; }
    // Whether it holds {n} (in any width).
    bool Numbered() const;
    // Whether two units can get different names from it: it holds {n}, {addr} or {addr4}.
    bool TellsUnitsApart() const;
    // The name for the unit with `number`.
    QString Expand(int number, const UnitIdentity& unit) const;
    // The number a name made from this template for `unit` carries (its {addr}, {addr4} and {port} parts
    // are this unit's, its {n} part is digits; a width is a minimum, so "Scanner 1234" matches
    // "Scanner {n:03}"); nullopt when the name was not made from it. A template without {n} gives 0 for a
    // name it makes.
    std::optional<int> NumberIn(const QString& name, const UnitIdentity& unit) const;

private:
    struct Piece
    {
        enum class Kind
        {
            Text,
            Number,
            Address,
            Address4,
            Port
        } kind = Kind::Text;
        QString text;  // Kind::Text
        int width = 0; // Kind::Number: the minimum number of digits
    };
    QString text_;
    QList<Piece> pieces_;
};

// The unit numbers of one run, shared by its workers (every call is thread-safe). A number belongs to one
// address: a unit keeps the number its name already carries unless another unit of the run holds it; a new
// number is above the highest number seen in this run and in the log given, and never below `first`.
class UnitNumbers
{
public:
    explicit UnitNumbers(int first);
    // A number seen in the log of earlier runs (held by `address` there; empty when unknown).
    void NoteSeen(int number, const QString& address = QString());
    // The number for the unit with `address`: `existing` when it is free or already this address's,
    // otherwise (or without one) the address's number from earlier in this run, or the next new one.
    int Claim(const QString& address, std::optional<int> existing);

private:
    mutable QMutex mutex_;
    int next_;
    QHash<int, QString> holders_; // number -> address (empty: seen in the log without one)
    QHash<QString, int> numbers_; // address -> its number in this run
};

// "00 1A 7D DA 71 13" for an address written with spaces, ':' or '-' between its bytes or with no
// separator, in either case; nullopt when the text is not six bytes in hex.
std::optional<QString> NormalisedAddress(const QString& text);

// The per-unit table of a CSV file (RFC 4180: comma-separated fields, double quotes around a field that
// holds a comma, a quote or a line break, "" for a quote inside one; CR LF or LF line ends; UTF-8, a byte
// order mark allowed). The header row's first column is "Bluetooth Address"; the other columns are
// settings-file keys. Every row's first field is an address (NormalisedAddress); rows have as many fields as
// the header. An empty field leaves that setting as the recipe has it.
struct UnitsTable
{
    // The largest units file read: far above any real one (a line per unit).
    static constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;

    QStringList keys; // the header's columns after the first
    // For each address (normalised), the values in the order of `keys`; an empty value is not applied.
    QHash<QString, QStringList> rows;

    // The values of the unit with `address` as key -> value (empty fields left out); nullopt when the table
    // has no row for it.
    std::optional<QList<std::pair<QString, QString>>> ValuesOf(const QString& address) const;
};
// The table, or nullopt with `error` set to a sentence naming the line (and column) at fault: a wrong
// header, a row of another length, an address that is not one or that comes twice, a quote not closed,
// bytes that are not UTF-8.
std::optional<UnitsTable> ReadUnitsCsv(const QByteArray& bytes, QString* error);
// The table of the file at `path` (at most MaxFileSize bytes are read); nullopt with `error` set to a
// sentence naming the file and what is wrong with it.
std::optional<UnitsTable> LoadUnitsCsv(const QString& path, QString* error);

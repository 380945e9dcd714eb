#include "UnitValues.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <climits>

namespace {

// The widest {n:0W}: an int has at most ten digits.
constexpr int kMaxWidth = 10;

// The most columns a units file's header may have: far more than the settings of any module, and few enough
// that a header of nothing but commas is refused before it is held as millions of keys.
constexpr qsizetype kMaxColumns = 4096;

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Text from outside (a template, a field of the units file) as an error message quotes it: long texts cut.
QString quoted(const QString& text)
{
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QLatin1Char('"') + text.left(kShown) + QStringLiteral("...\"");
}

QString addressWithoutSpaces(const QString& address)
{
    QString compact = address;
    compact.remove(QLatin1Char(' '));
    return compact;
}

QString numberText(int number, int width)
{
    // Negative numbers do not come from a run (it starts at 1 or at --first), but they expand sensibly.
    const bool negative = number < 0;
    QString digits = QString::number(negative ? -static_cast<qint64>(number) : static_cast<qint64>(number));
    if (digits.size() < width)
        digits = QString(width - digits.size(), QLatin1Char('0')) + digits;
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

// ---- NameTemplate -------------------------------------------------------------------------------------

std::optional<NameTemplate> NameTemplate::Parse(const QString& text, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<NameTemplate> {
        if (error)
            *error = QStringLiteral("The template %1 cannot be used: %2.").arg(quoted(text), why);
        return std::nullopt;
    };
    NameTemplate result;
    result.text_ = text;
    QString literal;
    auto endLiteral = [&] {
        if (!literal.isEmpty())
            result.pieces_.append(Piece{Piece::Kind::Text, literal, 0});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            return refuse(QStringLiteral("the \"}\" at position %1 closes no placeholder (write \"}}\" for a "
                                         "brace of its own)")
                              .arg(i + 1));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            return refuse(
                QStringLiteral("the \"{\" at position %1 is not closed (write \"{{\" for a brace of "
                               "its own)")
                    .arg(i + 1));
        const QString name = text.mid(i + 1, close - i - 1);
        Piece piece;
        if (name == QLatin1String("n")) {
            piece.kind = Piece::Kind::Number;
        } else if (name.startsWith(QLatin1String("n:0")) && name.size() > 3) {
            const QString width = name.mid(3);
            if (width.size() > 2 || !std::all_of(width.begin(), width.end(), isDigit))
                return refuse(
                    QStringLiteral("%1 is no width (write {n:03} for three digits)").arg(quoted(name)));
            piece.kind = Piece::Kind::Number;
            piece.width = width.toInt();
            if (piece.width < 1 || piece.width > kMaxWidth)
                return refuse(QStringLiteral("a number has from 1 to %1 digits, not %2")
                                  .arg(kMaxWidth)
                                  .arg(piece.width));
        } else if (name == QLatin1String("addr")) {
            piece.kind = Piece::Kind::Address;
        } else if (name == QLatin1String("addr4")) {
            piece.kind = Piece::Kind::Address4;
        } else if (name == QLatin1String("port")) {
            piece.kind = Piece::Kind::Port;
        } else {
            return refuse(
                QStringLiteral("{%1} is not a placeholder; the placeholders are {n}, {n:03}, {addr}, "
                               "{addr4} and {port}")
                    .arg(name.size() > 40 ? name.left(40) + QStringLiteral("...") : name));
        }
        endLiteral();
        result.pieces_.append(piece);
        i = close;
    }
    endLiteral();
    return result;
}

bool NameTemplate::Numbered() const
{
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [](const Piece& piece) { return piece.kind == Piece::Kind::Number; });
}

bool NameTemplate::TellsUnitsApart() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& piece) {
        return piece.kind == Piece::Kind::Number || piece.kind == Piece::Kind::Address ||
               piece.kind == Piece::Kind::Address4;
    });
}

QString NameTemplate::Expand(int number, const UnitIdentity& unit) const
{
    QString name;
    for (const Piece& piece : pieces_) {
        switch (piece.kind) {
        case Piece::Kind::Text:
            name += piece.text;
            break;
        case Piece::Kind::Number:
            name += numberText(number, piece.width);
            break;
        case Piece::Kind::Address:
            name += addressWithoutSpaces(unit.address);
            break;
        case Piece::Kind::Address4:
            name += addressWithoutSpaces(unit.address).right(4);
            break;
        case Piece::Kind::Port:
            name += unit.port;
            break;
        }
    }
    return name;
}

// A name was made from the template when expanding the template with the number its first {n} holds gives
// the name back. Everything before the first {n} is fixed for the unit, so the number starts at a known
// place; only its length is open (the text after it may begin with digits), and an int has at most ten.
std::optional<int> NameTemplate::NumberIn(const QString& name, const UnitIdentity& unit) const
{
    const auto firstNumber = std::find_if(
        pieces_.begin(), pieces_.end(), [](const Piece& piece) { return piece.kind == Piece::Kind::Number; });
    if (firstNumber == pieces_.end()) {
        if (Expand(0, unit) == name)
            return 0;
        return std::nullopt;
    }
    NameTemplate head;
    head.pieces_ = QList<Piece>(pieces_.begin(), firstNumber);
    const QString prefix = head.Expand(0, unit);
    if (!name.startsWith(prefix))
        return std::nullopt;
    qsizetype digits = 0;
    while (prefix.size() + digits < name.size() && digits < kMaxWidth &&
           isDigit(name.at(prefix.size() + digits)))
        ++digits;
    for (qsizetype length = 1; length <= digits; ++length) {
        bool ok = false;
        const qint64 number = QStringView(name).mid(prefix.size(), length).toLongLong(&ok);
        if (!ok || number > INT_MAX)
            break;
        if (Expand(static_cast<int>(number), unit) == name)
            return static_cast<int>(number);
    }
    return std::nullopt;
}

// ---- UnitNumbers --------------------------------------------------------------------------------------

UnitNumbers::UnitNumbers(int first)
    : next_(first)
{
}

void UnitNumbers::NoteSeen(int number, const QString& address)
{
    const QMutexLocker lock(&mutex_);
    holders_.insert(number, address);
    // The highest number cannot be passed: new numbers then stay where they are and skip the held ones.
    if (number >= next_ && number < INT_MAX)
        next_ = number + 1;
}

int UnitNumbers::Claim(const QString& address, std::optional<int> existing)
{
    const QMutexLocker lock(&mutex_);
    if (existing) {
        const auto holder = holders_.constFind(*existing);
        // A number the log saw without an address may be this unit's: its name carries it.
        if (holder == holders_.constEnd() || holder->isEmpty() || *holder == address) {
            holders_.insert(*existing, address);
            numbers_.insert(address, *existing);
            if (*existing >= next_ && *existing < INT_MAX)
                next_ = *existing + 1;
            return *existing;
        }
    }
    if (const auto own = numbers_.constFind(address); own != numbers_.constEnd())
        return *own;
    int number = next_;
    while (holders_.contains(number) && number < INT_MAX)
        ++number;
    next_ = number < INT_MAX ? number + 1 : number;
    holders_.insert(number, address);
    numbers_.insert(address, number);
    return number;
}

// ---- Addresses ----------------------------------------------------------------------------------------

std::optional<QString> NormalisedAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString hex;
    if (trimmed.size() == 12) {
        hex = trimmed;
    } else if (trimmed.size() == 17) {
        // One separator throughout: "00 1A 7D DA 71 13", "00:1a:7d:da:71:13", "00-1A-7D-DA-71-13".
        const QChar separator = trimmed.at(2);
        if (separator != QLatin1Char(' ') && separator != QLatin1Char(':') && separator != QLatin1Char('-'))
            return std::nullopt;
        for (int i = 0; i < 6; ++i) {
            if (i > 0 && trimmed.at(i * 3 - 1) != separator)
                return std::nullopt;
            hex += trimmed.mid(i * 3, 2);
        }
    } else {
        return std::nullopt;
    }
    if (!std::all_of(hex.begin(), hex.end(), isHexDigit))
        return std::nullopt;
    hex = hex.toUpper();
    QString address;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            address += QLatin1Char(' ');
        address += hex.mid(i * 2, 2);
    }
    return address;
}

// ---- The units file -----------------------------------------------------------------------------------

std::optional<QList<std::pair<QString, QString>>> UnitsTable::ValuesOf(const QString& address) const
{
    const auto row = rows.constFind(NormalisedAddress(address).value_or(address));
    if (row == rows.constEnd())
        return std::nullopt;
    QList<std::pair<QString, QString>> values;
    for (qsizetype i = 0; i < keys.size() && i < row->size(); ++i) {
        if (!row->at(i).isEmpty())
            values.append({keys.at(i), row->at(i)});
    }
    return values;
}

namespace {

// The length of the UTF-8 sequence at `p` (at most `left` bytes there), or 0 when it is not one: overlong
// forms, surrogates and code points past U+10FFFF are refused.
int utf8SequenceLength(const unsigned char* p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    if (p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

// The line (1 for the first) of the first byte that is not UTF-8; 0 when every byte is.
int firstLineNotUtf8(const QByteArray& bytes, qsizetype from)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    int line = 1;
    for (qsizetype i = 0; i < from; ++i)
        line += data[i] == '\n';
    for (qsizetype i = from; i < bytes.size();) {
        const int length = utf8SequenceLength(data + i, bytes.size() - i);
        if (length == 0)
            return line;
        line += data[i] == '\n';
        i += length;
    }
    return 0;
}

// One pass over the file's records: fields separated by commas, records by CR LF or LF. Each field is
// copied once, so the pass is linear in the file's size; a row is refused as soon as it has a field more
// than the header, so no row is held longer than the header allows.
class CsvReader
{
public:
    CsvReader(const QByteArray& bytes, qsizetype start)
        : bytes_(bytes)
        , at_(start)
    {
    }

    bool AtEnd() const { return at_ >= bytes_.size(); }
    int Line() const { return line_; }
    const QString& Error() const { return error_; }

    // Skips lines with nothing on them; true when a record follows.
    bool SkipEmptyLines()
    {
        for (;;) {
            if (AtEnd())
                return false;
            if (bytes_.at(at_) == '\n') {
                ++at_;
                ++line_;
            } else if (bytes_.at(at_) == '\r' && at_ + 1 < bytes_.size() && bytes_.at(at_ + 1) == '\n') {
                at_ += 2;
                ++line_;
            } else {
                return true;
            }
        }
    }

    // The next record's fields (at most `limit` + 1 of them: one more ends the reading); false with Error()
    // set when it is not well formed.
    bool ReadRecord(QStringList* fields, qsizetype limit)
    {
        fields->clear();
        const int recordLine = line_;
        for (;;) {
            QByteArray field;
            const int column = static_cast<int>(fields->size()) + 1;
            if (!AtEnd() && bytes_.at(at_) == '"') {
                const int openedOn = line_;
                ++at_;
                for (;;) {
                    if (AtEnd()) {
                        error_ = QStringLiteral("Line %1, column %2: the quote that opens the field is never "
                                                "closed.")
                                     .arg(openedOn)
                                     .arg(column);
                        return false;
                    }
                    const qsizetype quote = bytes_.indexOf('"', at_);
                    const qsizetype end = quote < 0 ? bytes_.size() : quote;
                    field.append(bytes_.constData() + at_, end - at_);
                    line_ += static_cast<int>(
                        std::count(bytes_.constBegin() + at_, bytes_.constBegin() + end, '\n'));
                    at_ = end;
                    if (quote < 0)
                        continue;
                    if (quote + 1 < bytes_.size() && bytes_.at(quote + 1) == '"') {
                        field.append('"');
                        at_ = quote + 2;
                        continue;
                    }
                    at_ = quote + 1;
                    break;
                }
                if (!AtEnd() && bytes_.at(at_) != ',' && bytes_.at(at_) != '\n' &&
                    !(bytes_.at(at_) == '\r' && at_ + 1 < bytes_.size() && bytes_.at(at_ + 1) == '\n')) {
                    error_ =
                        QStringLiteral("Line %1, column %2: text follows the quote that closes the field "
                                       "(a quote inside a quoted field is written twice: \"\").")
                            .arg(line_)
                            .arg(column);
                    return false;
                }
            } else {
                const qsizetype start = at_;
                while (!AtEnd()) {
                    const char c = bytes_.at(at_);
                    if (c == ',' || c == '\n')
                        break;
                    if (c == '\r') {
                        if (at_ + 1 < bytes_.size() && bytes_.at(at_ + 1) == '\n')
                            break;
                        error_ = QStringLiteral("Line %1, column %2: a carriage return that does not end the "
                                                "line must be inside a quoted field.")
                                     .arg(line_)
                                     .arg(column);
                        return false;
                    }
                    if (c == '"') {
                        error_ = QStringLiteral("Line %1, column %2: a quote inside a field must be in a "
                                                "quoted field (\"like \"\"this\"\"\").")
                                     .arg(line_)
                                     .arg(column);
                        return false;
                    }
                    ++at_;
                }
                field = QByteArray::fromRawData(bytes_.constData() + start, at_ - start);
            }
            fields->append(QString::fromUtf8(field));
            if (fields->size() > limit) {
                error_ = QStringLiteral("Line %1 has more fields than the header's %2.")
                             .arg(recordLine)
                             .arg(limit);
                return false;
            }
            if (AtEnd())
                return true;
            const char separator = bytes_.at(at_);
            if (separator == ',') {
                ++at_;
                continue;
            }
            at_ += separator == '\r' ? 2 : 1;
            ++line_;
            return true;
        }
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
    int line_ = 1;
    QString error_;
};

} // namespace

std::optional<UnitsTable> ReadUnitsCsv(const QByteArray& bytes, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<UnitsTable> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > UnitsTable::MaxFileSize)
        return refuse(QStringLiteral("The units file is larger than 16 MiB."));
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (const int line = firstLineNotUtf8(bytes, start); line > 0)
        return refuse(QStringLiteral("Line %1 holds bytes that are not UTF-8; save the units file as UTF-8.")
                          .arg(line));

    const QString addressHeader = QStringLiteral("Bluetooth Address");
    CsvReader reader(bytes, start);
    QStringList header;
    if (reader.AtEnd())
        return refuse(QStringLiteral("The units file is empty; its first line is the header, starting with "
                                     "\"Bluetooth Address\"."));
    if (!reader.ReadRecord(&header, kMaxColumns)) {
        if (header.size() > kMaxColumns)
            return refuse(
                QStringLiteral("Line 1: the header has more than %1 columns, far more than a module "
                               "has settings.")
                    .arg(kMaxColumns));
        return refuse(reader.Error());
    }
    if (header.first() != addressHeader)
        return refuse(QStringLiteral("Line 1, column 1: the header's first column is %1, not \"Bluetooth "
                                     "Address\".")
                          .arg(quoted(header.first())));
    UnitsTable table;
    QHash<QString, int> columnOf;
    columnOf.insert(addressHeader, 1);
    for (qsizetype i = 1; i < header.size(); ++i) {
        const QString& key = header.at(i);
        if (key.isEmpty())
            return refuse(QStringLiteral("Line 1, column %1: the header names no setting.").arg(i + 1));
        if (const auto other = columnOf.constFind(key); other != columnOf.constEnd())
            return refuse(QStringLiteral("Line 1, column %1: the header names %2 a second time (first in "
                                         "column %3).")
                              .arg(QString::number(i + 1), quoted(key), QString::number(*other)));
        columnOf.insert(key, static_cast<int>(i) + 1);
        table.keys.append(key);
    }

    QHash<QString, int> lineOf;
    QStringList fields;
    while (reader.SkipEmptyLines()) {
        const int line = reader.Line();
        if (!reader.ReadRecord(&fields, header.size()))
            return refuse(reader.Error());
        if (fields.size() != header.size())
            return refuse(QStringLiteral("Line %1 has %2 fields; the header has %3.")
                              .arg(line)
                              .arg(fields.size())
                              .arg(header.size()));
        const std::optional<QString> address = NormalisedAddress(fields.first());
        if (!address)
            return refuse(
                QStringLiteral("Line %1, column 1: %2 is not a Bluetooth address (six bytes in hex, "
                               "as \"00 1A 7D DA 71 13\").")
                    .arg(line)
                    .arg(quoted(fields.first())));
        if (const auto earlier = lineOf.constFind(*address); earlier != lineOf.constEnd())
            return refuse(QStringLiteral("Line %1: the address %2 comes a second time (first on line %3).")
                              .arg(line)
                              .arg(*address)
                              .arg(*earlier));
        lineOf.insert(*address, line);
        fields.removeFirst();
        table.rows.insert(*address, fields);
    }
    return table;
}

std::optional<UnitsTable> LoadUnitsCsv(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The units file \"%1\" could not be opened: %2.")
                         .arg(path, file.errorString());
        return std::nullopt;
    }
    // Read in pieces up to one byte past the limit, so that a huge file or an endless source (a device, a
    // pipe) is refused without ever being held whole.
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray bytes;
    for (;;) {
        const QByteArray piece =
            file.read(std::min<qint64>(kPiece, UnitsTable::MaxFileSize + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError) {
            if (error)
                *error = QStringLiteral("The units file \"%1\" could not be read: %2.")
                             .arg(path, file.errorString());
            return std::nullopt;
        }
        if (piece.isEmpty())
            break;
        bytes.append(piece);
        if (bytes.size() > UnitsTable::MaxFileSize)
            break; // refused below
    }
    QString why;
    std::optional<UnitsTable> table = ReadUnitsCsv(bytes, &why);
    if (!table && error)
        *error = QStringLiteral("The units file \"%1\" cannot be used: %2").arg(path, why);
    return table;
}

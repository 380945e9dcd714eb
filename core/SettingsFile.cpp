#include "SettingsFile.h"

#include "CheckedFile.h"
#include "PrintableText.h"
#include "SendableText.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <charconv>

namespace {
// Keys and values keep at most this many characters; what follows on the line is dropped.
constexpr qsizetype kMaxFieldLength = 99;

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void appendLimited(QByteArray& field, char c)
{
    if (field.size() < kMaxFieldLength)
        field.append(c);
}

// Files are read in pieces of this size.
constexpr qint64 kReadPiece = 64 * 1024;

QString saveFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("The settings could not be saved to \"%1\": %2.").arg(path, reason);
}

} // namespace

SettingsFile::SettingsFile(QByteArray contents)
    : contents_(std::move(contents))
{
    index();
}

std::optional<QByteArray> ReadFileUpTo(const QString& path, qsizetype maxSize, const QString& kind,
                                       QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("The %1 \"%2\" could not be opened: %3.").arg(kind, path, file.errorString());
        return std::nullopt;
    }
    QByteArray contents;
    for (;;) {
        const qint64 wanted = std::min<qint64>(kReadPiece, maxSize + 1 - contents.size());
        const QByteArray piece = file.read(wanted);
        if (file.error() != QFileDevice::NoError) {
            if (error)
                *error = QStringLiteral("The %1 \"%2\" could not be read: %3.")
                             .arg(kind, path, file.errorString());
            return std::nullopt;
        }
        if (piece.isEmpty())
            break;
        contents.append(piece);
        if (contents.size() > maxSize) {
            if (error)
                *error = QStringLiteral("The %1 \"%2\" could not be read: it is larger than %3 MiB.")
                             .arg(kind, path, QString::number(maxSize / (1024 * 1024)));
            return std::nullopt;
        }
    }
    return contents;
}

std::optional<SettingsFile> SettingsFile::Load(const QString& path, QString* error)
{
    std::optional<QByteArray> contents =
        ReadFileUpTo(path, MaxFileSize, QStringLiteral("settings file"), error);
    if (!contents)
        return std::nullopt;
    return SettingsFile(std::move(*contents));
}

// One pass over the file with the line machine of the format: a line is a comment when "#" comes before
// its first letter; otherwise its key runs from the first letter to the first colon, spaces after the colon
// are skipped, and the value runs to the line feed. The first line of a key wins. A line feed inside a key
// ends that line unread; a colon at the end of a line gives an empty value; the last line counts even
// without a final line feed.
void SettingsFile::index()
{
    enum class State
    {
        LineStart,
        Comment,
        Key,
        SkipSpaces,
        Value
    };
    State state = State::LineStart;
    QByteArray key;
    QByteArray value;
    // For Lines(): the line number, where the current key started and the current section title.
    int lineNumber = 1;
    int keyLine = 1;
    QByteArray comment;
    QByteArray section;
    auto completeLine = [&] {
        if (!values_.contains(key))
            values_.insert(key, value);
        QByteArray shown = value;
        if (shown.endsWith('\r'))
            shown.chop(1);
        lines_.append(FileLine{keyLine, true, key, shown, section});
        key.clear();
        value.clear();
        state = State::LineStart;
    };

    for (const char c : std::as_const(contents_)) {
        switch (state) {
        case State::LineStart:
            if (c == '#') {
                comment.clear();
                state = State::Comment;
            } else if (isLetter(c)) {
                keyLine = lineNumber;
                key.append(c);
                state = State::Key;
            }
            break;
        case State::Comment:
            if (c == '\n') {
                if (comment.endsWith('\r'))
                    comment.chop(1);
                section = comment.trimmed();
                sections_.insert(section);
                state = State::LineStart;
            } else {
                appendLimited(comment, c);
            }
            break;
        case State::Key:
            if (c == ':') {
                state = State::SkipSpaces;
            } else if (c == '\n') {
                if (key.endsWith('\r'))
                    key.chop(1);
                lines_.append(FileLine{keyLine, false, key, {}, section});
                key.clear();
                state = State::LineStart;
            } else {
                appendLimited(key, c);
            }
            break;
        case State::SkipSpaces:
            if (c == '\n') {
                completeLine();
            } else if (c != ' ') {
                appendLimited(value, c);
                state = State::Value;
            }
            break;
        case State::Value:
            if (c == '\n')
                completeLine();
            else
                appendLimited(value, c);
            break;
        }
        if (c == '\n')
            ++lineNumber;
    }
    if (state == State::Comment)
        sections_.insert(comment.trimmed());
    if (state == State::SkipSpaces || state == State::Value)
        completeLine();
    else if (state == State::Key)
        lines_.append(FileLine{keyLine, false, key, {}, section});
}

std::optional<QString> SettingsFile::Value(std::string_view key) const
{
    // The key is looked up where it stands; a copy is kept only the first time it is asked for.
    const QByteArray wanted = QByteArray::fromRawData(key.data(), static_cast<qsizetype>(key.size()));
    if (!asked_.contains(wanted))
        asked_.insert(QByteArray(key.data(), static_cast<qsizetype>(key.size())));
    const auto found = values_.constFind(wanted);
    if (found == values_.constEnd())
        return std::nullopt;
    const QByteArrayView value(found.value()); // a null value stays a null text
    return QString::fromLatin1(value.endsWith('\r') ? value.chopped(1) : value);
}

void SettingsFile::NoteLoad(std::string_view key, LoadNote note) const
{
    const QByteArray noted(key.data(), static_cast<qsizetype>(key.size()));
    if (!notes_.contains(noted))
        notes_.insert(noted, std::move(note));
}

bool SettingsFile::HoldsSection(std::string_view title) const
{
    return sections_.contains(QByteArray(title.data(), static_cast<qsizetype>(title.size())));
}

std::optional<QString> LookupSetting(const SettingsFile& file, std::string_view key)
{
    return file.Value(key);
}

std::optional<int> WholeNumberOf(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    const char* first = digits.constData();
    const char* last = first + digits.size();
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

int StrToIntDef(const QString& text, int fallback)
{
    return WholeNumberOf(text).value_or(fallback);
}

void SettingsWriter::Header()
{
    bytes_.append(kSettingsFileHeader);
    endLine();
    endLine();
    endLine();
}

void SettingsWriter::Section(std::string_view title)
{
    bytes_.append("# ");
    bytes_.append(title.data(), static_cast<qsizetype>(title.size()));
    endLine();
}

void SettingsWriter::Line(std::string_view key, const QString& value)
{
    bytes_.append(key.data(), static_cast<qsizetype>(key.size()));
    bytes_.append(": ");
    const bool controls = std::any_of(value.cbegin(), value.cend(),
                                      [](QChar c) { return IsLineControlCharacter(c.unicode()); });
    // A character typed beyond the first 256 code points has no byte: as "?" the file would hold
    // another text than the page shows.
    if (controls || FirstUnsendableCharacter(value))
        uncarried_.append({QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())), value});
    bytes_.append(controls ? PrintableText(value).toLatin1() : value.toLatin1());
    endLine();
}

QString SettingsWriter::Refusal() const
{
    QStringList reasons;
    for (const HeldValue& held : uncarried_) {
        QStringList controls;
        for (const QChar c : held.value) {
            if (!IsLineControlCharacter(c.unicode()))
                continue;
            const QString shown = PrintableText(QStringView(&c, 1));
            if (!controls.contains(shown))
                controls << shown;
        }
        if (!controls.isEmpty())
            reasons << QStringLiteral("\"%1\" holds control characters (%2) that a settings file cannot hold")
                           .arg(held.key, controls.join(u' '));
        if (const std::optional<QString> character = FirstUnsendableCharacter(held.value))
            reasons << QStringLiteral("\"%1\" holds \"%2\", which a settings file cannot hold")
                           .arg(held.key, *character);
    }
    return reasons.join(QStringLiteral("; "));
}

void SettingsWriter::Line(std::string_view key, int value)
{
    Line(key, QString::number(value));
}

void SettingsWriter::Text(std::string_view line)
{
    bytes_.append(line.data(), static_cast<qsizetype>(line.size()));
    endLine();
}

void SettingsWriter::EndSection()
{
    endLine();
    endLine();
}

void SettingsWriter::endLine()
{
    bytes_.append("\r\n");
}

bool SettingsWriter::SaveTo(const QString& path, QString* error) const
{
    QString reason = Refusal();
    if (reason.isEmpty() && CheckedFile::WriteWhole(path, bytes_, CheckedFile::Access::UmaskDefault, &reason))
        return true;
    if (error)
        *error = saveFailure(path, reason);
    return false;
}

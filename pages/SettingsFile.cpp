#include "SettingsFile.h"

#include <QFile>
#include <QSaveFile>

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
} // namespace

SettingsFile::SettingsFile(QByteArray contents)
    : contents_(std::move(contents))
{
    index();
}

std::optional<SettingsFile> SettingsFile::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The settings file \"%1\" could not be opened: %2.")
                         .arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("The settings file \"%1\" could not be read: %2.")
                         .arg(path, file.errorString());
        return std::nullopt;
    }
    return SettingsFile(std::move(contents));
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
    auto completeLine = [&] {
        if (!values_.contains(key))
            values_.insert(key, value);
        key.clear();
        value.clear();
        state = State::LineStart;
    };

    for (const char c : std::as_const(contents_)) {
        switch (state) {
        case State::LineStart:
            if (c == '#') {
                state = State::Comment;
            } else if (isLetter(c)) {
                key.append(c);
                state = State::Key;
            }
            break;
        case State::Comment:
            if (c == '\n')
                state = State::LineStart;
            break;
        case State::Key:
            if (c == ':') {
                state = State::SkipSpaces;
            } else if (c == '\n') {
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
    }
    if (state == State::SkipSpaces || state == State::Value)
        completeLine();
}

std::optional<QString> SettingsFile::Value(std::string_view key) const
{
    const auto found = values_.constFind(QByteArray(key.data(), static_cast<qsizetype>(key.size())));
    if (found == values_.constEnd())
        return std::nullopt;
    QByteArray value = found.value();
    if (value.endsWith('\r'))
        value.chop(1);
    return QString::fromLatin1(value);
}

std::optional<QString> LookupSetting(const SettingsFile& file, std::string_view key)
{
    return file.Value(key);
}

int StrToIntDef(const QString& text, int fallback)
{
    const QByteArray digits = text.toLatin1();
    const char* first = digits.constData();
    const char* last = first + digits.size();
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return fallback;
    return value;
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
    bytes_.append(value.toLatin1());
    endLine();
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("The settings could not be saved to \"%1\": %2.")
                         .arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

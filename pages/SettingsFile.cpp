#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

QString systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString saveFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("The settings could not be saved to \"%1\": %2.").arg(path, reason);
}

// Hands all of `bytes` to the device and pushes them out of Qt's buffer, so that an error the system reports
// only for the last piece (a full disk, a file size limit) is seen here and not lost in close().
bool writeAll(QFileDevice& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
}

// A target that exists and is not a regular file (a terminal, /dev/null, a FIFO a reader waits on) is
// written where it is: replacing it would put a regular file in the place of the device or the pipe.
bool writeInPlace(const QString& path, const QByteArray& bytes, QString* error)
{
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = saveFailure(path, systemReason(EISDIR));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, bytes)) {
        if (error)
            *error = saveFailure(path, file.errorString());
        return false;
    }
    file.close();
    return true;
}

// A regular file is replaced by a complete new one (QSaveFile renames it into place only on commit, and
// follows a symbolic link to the file it names). Every write error fails the save before the rename, also
// one that a buffered device would report only when flushed, and the data are on the disk before the rename
// makes them the file. An existing file keeps its permission bits and, where the process may set it, its
// owner; a file the user may not write is not replaced. A file with further hard links is replaced under
// this name only: the other names keep the old contents (the rename cuts the link).
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = saveFailure(path, reason);
        return false;
    };
#ifdef Q_OS_UNIX
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat old
    {
    };
    const bool replacing = ::stat(nativePath.constData(), &old) == 0;
    if (replacing && ::faccessat(AT_FDCWD, nativePath.constData(), W_OK, AT_EACCESS) != 0)
        return fail(systemReason(errno));
#endif
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const auto cancel = [&](const QString& reason) {
        file.cancelWriting();
        return fail(reason);
    };
#ifdef Q_OS_UNIX
    // The bytes go straight to the temporary file's descriptor, past Qt's buffer, so that each error comes
    // with the system's own reason.
    const int fd = file.handle();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return cancel(systemReason(written < 0 ? errno : EIO));
        done += written;
    }
    if (replacing) {
        // The owner first: changing it clears the set-user and set-group bits that the mode then restores.
        // Where the process may not give the file away, the new file is the user's own.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return cancel(systemReason(errno));
    }
    if (::fsync(fd) != 0)
        return cancel(systemReason(errno));
#else
    if (!writeAll(file, bytes))
        return cancel(file.errorString());
#endif
    if (!file.commit())
        return fail(file.errorString());
    return true;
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
    // Read in pieces up to one byte past the limit, so that an endless source (a device, a pipe) or a huge
    // file is refused without ever being held whole.
    QByteArray contents;
    for (;;) {
        const qint64 wanted = std::min<qint64>(kReadPiece, MaxFileSize + 1 - contents.size());
        const QByteArray piece = file.read(wanted);
        if (file.error() != QFileDevice::NoError) {
            if (error)
                *error = QStringLiteral("The settings file \"%1\" could not be read: %2.")
                             .arg(path, file.errorString());
            return std::nullopt;
        }
        if (piece.isEmpty())
            break;
        contents.append(piece);
        if (contents.size() > MaxFileSize) {
            if (error)
                *error =
                    QStringLiteral("The settings file \"%1\" could not be read: it is larger than 16 MiB.")
                        .arg(path);
            return std::nullopt;
        }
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
    const QByteArray wanted(key.data(), static_cast<qsizetype>(key.size()));
    asked_.insert(wanted);
    const auto found = values_.constFind(wanted);
    if (found == values_.constEnd())
        return std::nullopt;
    QByteArray value = found.value();
    if (value.endsWith('\r'))
        value.chop(1);
    return QString::fromLatin1(value);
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
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return writeInPlace(path, bytes_, error);
    return replaceFile(path, bytes_, error);
}

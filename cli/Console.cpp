#include "Console.h"

#include "PrintableText.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Console {
namespace {
bool write(std::FILE* stream, QByteArrayView bytes)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    const bool written = size == 0 || std::fwrite(bytes.data(), 1, size, stream) == size;
    return std::fflush(stream) == 0 && written;
}

// A line stays one line and carries no terminal control, whatever text from a module or a file it holds.
void writeLine(std::FILE* stream, const QString& line)
{
    write(stream, (PrintableText(line) + u'\n').toLocal8Bit());
}
} // namespace

bool WriteOut(QByteArrayView bytes)
{
    return write(stdout, bytes);
}

void OutLine(const QString& line)
{
    writeLine(stdout, line);
}

void ErrLine(const QString& line)
{
    writeLine(stderr, line);
}

void ErrLines(const QStringList& lines)
{
    for (const QString& line : lines)
        ErrLine(line);
}

QStringList TextLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1].isSpace())
            --end;
        if (end > 0)
            lines << line.left(end);
    }
    return lines;
}

void ErrMessage(const QString& caption, const QString& text)
{
    QStringList lines;
    if (!caption.isEmpty())
        lines << caption;
    ErrLines(lines + TextLines(text));
}

bool ErrIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

} // namespace Console

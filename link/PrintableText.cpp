/*
 * Replaces control characters with visible hexadecimal escapes, one character at a time.
 */
#include "PrintableText.h"

bool IsLineControlCharacter(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

bool IsControlCharacter(char16_t c)
{
    return IsLineControlCharacter(c) || (c >= 0x80 && c <= 0x9F);
}

QString PrintableText(QStringView text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (IsControlCharacter(code)) {
            shown += QLatin1String("\\x");
            // Control characters end at 0x9F, so code >> 4 is at most 9 and stays inside kHex;
            // 0x1B becomes \x1B.
            shown += QLatin1Char(kHex[code >> 4]);
            shown += QLatin1Char(kHex[code & 0xF]);
        } else {
            shown += c;
        }
    }
    return shown;
}

QString PrintableModuleText(const QByteArray& bytes)
{
    return PrintableText(QString::fromLatin1(bytes));
}

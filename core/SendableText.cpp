#include "SendableText.h"

QByteArray SentBytes(const QString& text)
{
    return text.toLatin1();
}

std::optional<QString> FirstUnsendableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0xFF)
            continue;
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return std::nullopt;
}

QString UnsendableCharacterMessage(const QString& character)
{
    return QStringLiteral("\"%1\" cannot be sent to the module").arg(character);
}

#include "SendableText.h"

#include "SetHandler.h"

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

void CheckPasskey(InputCheck& check, const QString& field, const QString& passkey, const QString& tooLong)
{
    constexpr int kHelpPasskey = 45;
    constexpr qsizetype kMaxPasskeyBytes = 16;
    const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid PIN code"));
    const qsizetype length = SentBytes(passkey).size();
    if (length == 0)
        check.Fail(field, title,
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "When the device is configured to require PIN code, a PIN code "
                                   "must be entered")),
                   kHelpPasskey);
    if (length > kMaxPasskeyBytes)
        check.Fail(field, title, tooLong, kHelpPasskey);
    if (const std::optional<QString> character = FirstUnsendableCharacter(passkey))
        check.Fail(field, title, UnsendableCharacterMessage(*character), kHelpPasskey);
}

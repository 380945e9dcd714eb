#pragma once
// The texts a module takes (its names, passkeys, notification texts) are bytes, one a character: the
// program holds them as the first 256 code points, so that a text read from the module or a settings file
// goes back out as the same bytes. A character typed beyond those has no byte of its own and must be
// refused before anything is sent, not sent as "?".

#include <QByteArray>
#include <QString>

#include <optional>

class InputCheck;

// The text as the module is sent it, one byte a character.
QByteArray SentBytes(const QString& text);
// The first character of `text` that has no byte (a whole character, also one of two UTF-16 units), or
// nothing when every character can be sent.
std::optional<QString> FirstUnsendableCharacter(const QString& text);
// What the error dialog says of such a character: "\"€\" cannot be sent to the module".
QString UnsendableCharacterMessage(const QString& character);

// The rules of a passkey the module is to be sent (its edit is `field`): 1 to 16 bytes as it is sent, each
// character one the module can take. `tooLong` is what the page says of a longer one.
void CheckPasskey(InputCheck& check, const QString& field, const QString& passkey, const QString& tooLong);

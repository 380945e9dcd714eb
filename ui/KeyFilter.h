#pragma once
// Key filters for the pages' numeric and address edits: a rule sees each typed character before the edit
// does and may refuse it, with or without the system beep. Keys that type no character (arrows, Tab,
// Return, Escape, Delete, shortcuts) always pass; Backspace reaches the rule.

#include <QChar>

#include <functional>

class QLineEdit;

enum class KeyVerdict
{
    Accept,
    Refuse,
    RefuseWithBeep
};

// `typed` is the character of the key; Backspace arrives as '\b'.
using KeyRule = std::function<KeyVerdict(QChar typed, const QLineEdit& edit)>;

// Installs `rule` on `edit` for the edit's lifetime.
void InstallKeyFilter(QLineEdit* edit, KeyRule rule);

// What sounds when a rule refuses a key with a beep: the system beep, unless replaced (tests count the
// beeps). An empty function puts the system beep back. Returns the one replaced.
using KeyBeep = std::function<void()>;
KeyBeep SetKeyBeep(KeyBeep beep);
// The same sound for input refused otherwise than by a key (a paste).
void BeepForRefusedInput();

// Common rules.
// Digits (and '-' where `minus` is set) and Backspace: any other key is refused without a sound, a
// character beyond the `maxTyped` the edit holds already with the beep.
KeyRule NumberKeys(int maxTyped, bool minus = false);
// Hexadecimal digits and Backspace; any other key gets `refusal` (Refuse or RefuseWithBeep).
KeyRule HexKeys(KeyVerdict refusal);

bool IsDigitKey(QChar typed);
bool IsHexDigitKey(QChar typed);
inline bool IsBackspaceKey(QChar typed)
{
    return typed == QChar(u'\b');
}

/*
 * Intercepts key presses on a line edit before the edit handles them and lets a rule accept or
 * refuse the character. InstallKeyFilter attaches a filter object that holds the rule; NumberKeys
 * and HexKeys build ready-made rules as lambdas. One replaceable beep function, shared by all
 * filters, sounds when a rule asks for it.
 */
#include "KeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace {
KeyBeep& keyBeep()
{
    static KeyBeep beep;
    return beep;
}

void beepForRefusedKey()
{
    if (const KeyBeep& beep = keyBeep())
        beep();
    else
        QApplication::beep();
}

class KeyFilterObject final : public QObject
{
public:
    // The edit is also the QObject parent, so Qt deletes the filter together with it and edit_
    // needs no separate clean-up.
    KeyFilterObject(QLineEdit* edit, KeyRule rule)
        : QObject(edit)
        , edit_(edit)
        , rule_(std::move(rule))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Ctrl, Alt and Meta combinations bypass the rule, so a paste with Ctrl+V is not checked
        // here.
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // Backspace is passed as '\b' whatever text the key event carries, because IsBackspaceKey
        // tests for exactly that value.
        const QChar typed = key->key() == Qt::Key_Backspace ? QChar(u'\b') : text.at(0);
        // Tab, Return, Escape and Delete move, confirm or edit: they type nothing, so no rule sees them.
        if (typed.category() == QChar::Other_Control && !IsBackspaceKey(typed))
            return false;
        switch (rule_(typed, *edit_)) {
        case KeyVerdict::Accept:
            return false;
        case KeyVerdict::RefuseWithBeep:
            beepForRefusedKey();
            // Returning true consumes the event, so the edit never receives the key.
            return true;
        case KeyVerdict::Refuse:
            return true;
        }
        return false;
    }

private:
    QLineEdit* edit_;
    KeyRule rule_;
};
} // namespace

void InstallKeyFilter(QLineEdit* edit, KeyRule rule)
{
    edit->installEventFilter(new KeyFilterObject(edit, std::move(rule)));
}

void BeepForRefusedInput()
{
    beepForRefusedKey();
}

KeyBeep SetKeyBeep(KeyBeep beep)
{
    return std::exchange(keyBeep(), std::move(beep));
}

KeyRule NumberKeys(int maxTyped, bool minus)
{
    return [maxTyped, minus](QChar typed, const QLineEdit& edit) {
        if (!IsDigitKey(typed) && !IsBackspaceKey(typed) && !(minus && typed == u'-'))
            return KeyVerdict::Refuse;
        // The size is the one before this key: with maxTyped 4, the fourth digit sees 3 and
        // passes, the fifth sees 4 and beeps.
        if (!IsBackspaceKey(typed) && edit.text().size() >= maxTyped)
            return KeyVerdict::RefuseWithBeep;
        return KeyVerdict::Accept;
    };
}

KeyRule HexKeys(KeyVerdict refusal)
{
    return [refusal](QChar typed, const QLineEdit&) {
        return IsHexDigitKey(typed) || IsBackspaceKey(typed) ? KeyVerdict::Accept : refusal;
    };
}

bool IsDigitKey(QChar typed)
{
    return typed >= u'0' && typed <= u'9';
}

bool IsHexDigitKey(QChar typed)
{
    return IsDigitKey(typed) || (typed >= u'a' && typed <= u'f') || (typed >= u'A' && typed <= u'F');
}

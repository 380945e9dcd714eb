// Key filters: what a rule refuses never reaches the edit, a refusal with a beep sounds once per key and a
// plain refusal is silent, and keys that type nothing pass whatever the rule says.

#include "KeyFilter.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the beeps of refused keys while it lives.
class BeepCounter
{
public:
    BeepCounter()
        : previous_(SetKeyBeep([this] { ++beeps; }))
    {
    }
    ~BeepCounter() { SetKeyBeep(previous_); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int beeps = 0;

private:
    KeyBeep previous_;
};

// Digits only, at most four: a fifth character is refused with a beep, anything else but a digit silently.
KeyVerdict fourDigits(QChar typed, const QLineEdit& edit)
{
    if (IsBackspaceKey(typed))
        return KeyVerdict::Accept;
    if (edit.text().size() >= 4)
        return KeyVerdict::RefuseWithBeep;
    return IsDigitKey(typed) ? KeyVerdict::Accept : KeyVerdict::Refuse;
}

TEST(KeyFilter, RefusesWithOrWithoutTheBeep)
{
    struct Row
    {
        const char* name;
        const char* before;
        const char* typed;
        const char* after;
        int beeps;
    };
    const Row rows[] = {
        {"digits pass", "", "123", "123", 0},
        {"letters and signs are refused silently", "1", "a-+ x", "1", 0},
        {"a fifth digit beeps", "1234", "5", "1234", 1},
        {"each key beyond the fourth beeps", "1234", "5a6", "1234", 3},
        {"mixed", "", "9x87y65", "9876", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit edit;
        InstallKeyFilter(&edit, fourDigits);
        edit.setText(QString::fromLatin1(row.before));
        BeepCounter counter;
        QTest::keyClicks(&edit, QString::fromLatin1(row.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(row.after));
        EXPECT_EQ(counter.beeps, row.beeps);
    }
}

// Backspace reaches the rule; keys that type nothing (moves, Delete, shortcuts) never do.
TEST(KeyFilter, KeysThatTypeNothingPass)
{
    QLineEdit edit;
    int asked = 0;
    InstallKeyFilter(&edit, [&asked](QChar typed, const QLineEdit&) {
        ++asked;
        return IsBackspaceKey(typed) ? KeyVerdict::Accept : KeyVerdict::RefuseWithBeep;
    });
    edit.setText(QStringLiteral("abc"));
    BeepCounter counter;
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier); // select all
    EXPECT_EQ(asked, 0);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(counter.beeps, 0);
}

} // namespace

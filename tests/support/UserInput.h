#pragma once
// What a user does to the controls, done the way the tests do it.

#include <QComboBox>

// The user picks entry `entry` of a combo box: it is selected and its activation raised, as a choice from
// the list does (a page takes a combo box's value only on the user's choice).
inline void ChooseEntry(QComboBox& box, int entry)
{
    box.setCurrentIndex(entry);
    Q_EMIT box.activated(entry);
}

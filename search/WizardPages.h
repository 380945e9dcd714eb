#pragma once
// The pairing wizard's pages look like one window that changes its contents: every step has the same size
// and opens in the same place, centred on the main window; and Return presses the step's default button,
// which on a passkey page is Finish once the pairing has made it available (Pair before).

#include <initializer_list>

class QDialog;
class QPushButton;

// Gives every page the size of the largest one.
void GiveWizardPagesOneSize(std::initializer_list<QDialog*> pages);
// Centres `page` on the window that owns it (the main window), inside the screen.
void PlaceWizardPage(QDialog& page);
// `finish` is the default button while it is enabled, `otherwise` while it is not.
void MakeFinishDefaultWhenEnabled(QPushButton& finish, QPushButton& otherwise);

#pragma once
// The device search dialogs and the pairing wizard belong to whoever runs them (the search and pairing
// handlers create them when first needed). They are children of one owner, the main window, on which they
// are centred; the window names itself here as it makes its dialogs, in its order among them.

class QWidget;

// The window the search dialogs and the pairing wizard's pages are made children of (nullptr: none).
QWidget* SearchDialogOwner();

// The owner of the generation-3 search dialogs and the pairing wizard's pages from now on; nullptr again
// with Destroy.
void CreateGen3SearchForms(QWidget* owner);
void DestroyGen3SearchForms();

// The owner of the generation-4 search dialogs from now on; nullptr again with Destroy.
void CreateGen4SearchForms(QWidget* owner);
void DestroyGen4SearchForms();

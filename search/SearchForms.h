#pragma once
// The device search dialogs and the pairing wizard's pages. Each exists once, from start-up to exit, reached
// through one global pointer of its class; start-up creates them in its order, between the program's other
// forms (app/Forms.cpp).

class QWidget;

// The generation-3 search dialog, then the pairing wizard's pages, as children of `owner` (the main
// window, on which they are centred).
void CreateGen3SearchForms(QWidget* owner);
void DestroyGen3SearchForms();

// The generation-4 search dialog, a child of `owner`.
void CreateGen4SearchForms(QWidget* owner);
void DestroyGen4SearchForms();

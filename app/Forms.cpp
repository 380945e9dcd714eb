/*
 * Creates and deletes the program's forms, which other code reaches through global pointers.
 * MainForm comes first because several of the others take it as their parent. DestroyForms runs
 * the creation order backwards and nulls each pointer after its delete, so a late check of a
 * pointer finds null.
 */
#include "Forms.h"

#include "ConnectDialogs.h"
#include "SearchForms.h"
#include "TErrorForm.h"
#include "TMainForm.h"
#include "TProgForm.h"
#include "TaboutForm.h"
#include "WindowPlacement.h"

TMainForm* MainForm = nullptr;
TSerChooseForm* SerChooseForm = nullptr;
TConnectErrorForm* ConnectErrorForm = nullptr;
TComOpenError* ComOpenError = nullptr;

// The main window's creation runs before the other forms exist; the dialogs that are centred on the main
// window are its children.
void CreateForms()
{
    WindowPlacement::Install();
    MainForm = new TMainForm;
    SerChooseForm = new TSerChooseForm;
    ErrorForm = new TErrorForm(MainForm);
    ProgForm = new TProgForm(MainForm);
    CreateGen3SearchForms(MainForm);
    aboutForm = new TaboutForm(MainForm);
    ConnectErrorForm = new TConnectErrorForm;
    ComOpenError = new TComOpenError;
    CreateGen4SearchForms(MainForm);
}

void DestroyForms()
{
    DestroyGen4SearchForms();
    delete ComOpenError;
    ComOpenError = nullptr;
    delete ConnectErrorForm;
    ConnectErrorForm = nullptr;
    delete aboutForm;
    aboutForm = nullptr;
    DestroyGen3SearchForms();
    delete ProgForm;
    ProgForm = nullptr;
    delete ErrorForm;
    ErrorForm = nullptr;
    delete SerChooseForm;
    SerChooseForm = nullptr;
    // Must stay last: a Qt parent deletes its remaining children, and deleting those again through
    // their own pointers would free them twice.
    delete MainForm;
    MainForm = nullptr;
}

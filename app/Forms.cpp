/*
 * Window placement is installed before the window is made. The window owns the three dialogs, so
 * their pointers are only borrowed, and are cleared before it is deleted.
 */
#include "Forms.h"

#include "TMainForm.h"
#include "WindowPlacement.h"

TMainForm* MainForm = nullptr;
TProgForm* ProgForm = nullptr;
TConnectErrorForm* ConnectErrorForm = nullptr;
TComOpenError* ComOpenError = nullptr;

void CreateForms()
{
    WindowPlacement::Install();
    MainForm = new TMainForm;
    ProgForm = &MainForm->ProgressDialog();
    ConnectErrorForm = &MainForm->ConnectErrorDialog();
    ComOpenError = &MainForm->PortErrorDialog();
}

void DestroyForms()
{
    ComOpenError = nullptr;
    ConnectErrorForm = nullptr;
    ProgForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

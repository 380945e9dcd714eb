#include "Forms.h"

#include "ConnectDialogs.h"
#include "TMainForm.h"

TMainForm* MainForm = nullptr;
TSerChooseForm* SerChooseForm = nullptr;
TConnectErrorForm* ConnectErrorForm = nullptr;
TComOpenError* ComOpenError = nullptr;

void CreateForms()
{
    MainForm = new TMainForm;
    SerChooseForm = new TSerChooseForm;
    ConnectErrorForm = new TConnectErrorForm;
    ComOpenError = new TComOpenError;
}

void DestroyForms()
{
    delete ComOpenError;
    ComOpenError = nullptr;
    delete ConnectErrorForm;
    ConnectErrorForm = nullptr;
    delete SerChooseForm;
    SerChooseForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

#pragma once
// The program's forms: each exists once, from start-up to exit, reached through one global pointer.

class TMainForm;
class TSerChooseForm;
class TComOpenError;
class TConnectErrorForm;

extern TMainForm* MainForm;
extern TSerChooseForm* SerChooseForm;
extern TConnectErrorForm* ConnectErrorForm;
extern TComOpenError* ComOpenError;

// Creates every form in the program's start-up order; DestroyForms deletes them in the opposite order.
void CreateForms();
void DestroyForms();

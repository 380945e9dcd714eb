#pragma once
// kestrava-cli's hidden main window, until the tool runs on the configuration alone: CreateForms makes one
// window as the program makes it at start-up, and these names reach it and the dialogs it owns;
// DestroyForms deletes it (its dialogs with it). Nothing else uses them: the program keeps its window in
// main, and whoever needs a dialog is handed it by the window.

class TMainForm;
class TProgForm;
class TComOpenError;
class TConnectErrorForm;

extern TMainForm* MainForm;
extern TProgForm* ProgForm;
extern TConnectErrorForm* ConnectErrorForm;
extern TComOpenError* ComOpenError;

void CreateForms();
void DestroyForms();

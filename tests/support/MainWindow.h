#pragma once
// The main window made as the program makes it at start-up (where windows open looked after first), with
// the dialogs it owns, for tests and tools that drive a window of their own.

#include "ConnectDialogs.h"
#include "TErrorForm.h"
#include "TMainForm.h"
#include "TProgForm.h"
#include "TaboutForm.h"
#include "WindowPlacement.h"

#include <memory>

inline std::unique_ptr<TMainForm> MakeMainWindow()
{
    WindowPlacement::Install();
    return std::make_unique<TMainForm>();
}

// A test's own window: CreateForms makes it, DestroyForms deletes it (nothing when there is none), and
// the names below reach it and its dialogs meanwhile.
class TestWindow
{
protected:
    void CreateForms()
    {
        window = MakeMainWindow();
        MainForm = window.get();
        SerChooseForm = &MainForm->PortChooser();
        ErrorForm = &MainForm->ErrorDialog();
        ProgForm = &MainForm->ProgressDialog();
        aboutForm = &MainForm->AboutBox();
        ConnectErrorForm = &MainForm->ConnectErrorDialog();
        ComOpenError = &MainForm->PortErrorDialog();
    }
    void DestroyForms()
    {
        ComOpenError = nullptr;
        ConnectErrorForm = nullptr;
        aboutForm = nullptr;
        ProgForm = nullptr;
        ErrorForm = nullptr;
        SerChooseForm = nullptr;
        window.reset();
        MainForm = nullptr;
    }

    std::unique_ptr<TMainForm> window;
    TMainForm* MainForm = nullptr;
    TSerChooseForm* SerChooseForm = nullptr;
    TErrorForm* ErrorForm = nullptr;
    TProgForm* ProgForm = nullptr;
    TaboutForm* aboutForm = nullptr;
    TConnectErrorForm* ConnectErrorForm = nullptr;
    TComOpenError* ComOpenError = nullptr;
};

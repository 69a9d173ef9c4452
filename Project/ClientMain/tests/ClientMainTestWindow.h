// The main window's class and the client object around the client tests: registered before a test, and after it
// the window destroyed, the client deleted, the queue emptied and the class removed.
#pragma once

#include "CAppClientMain.h"
#include "windows.h"

inline void RegisterClientWindowClass()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &NiApplication::StaticWndProc;
    kClass.lpszClassName = NiApplication::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
}

template <class T> void DestroyClientAndWindowClass(T*& pkApp)
{
    if (pkApp && pkApp->GetWindowHandle())
        DestroyWindow(pkApp->GetWindowHandle());
    delete pkApp;
    pkApp = nullptr;
    MSG kMsg;
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    UnregisterClassA(NiApplication::WINDOW_CLASS_NAME, nullptr);
}

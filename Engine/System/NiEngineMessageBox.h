// NiEngineMessageBox: the engine's replaceable message hook, through which engine code reports failures that a
// person should see (a font page that cannot be made, for example).
//
// The default hook shows a top-most message box with no owner and answers 0; a program or a test installs its
// own hook, and a null hook shows nothing. Install hooks at start-up; calls may come from any thread.
#pragma once

using NiEngineMessageBoxFunction = int (*)(const char* pcText, const char* pcCaption, void* pvReserved);

// Calls the installed hook; 0 when there is none.
int NiEngineMessageBox(const char* pcText, const char* pcCaption, void* pvReserved = nullptr);

// Installs a hook (null: none) and answers the previous one.
NiEngineMessageBoxFunction NiSetEngineMessageBox(NiEngineMessageBoxFunction pfnHook);
// The hook that shows MessageBoxA (no owner, MB_TOPMOST) and answers 0.
int NiDefaultEngineMessageBox(const char* pcText, const char* pcCaption, void* pvReserved);

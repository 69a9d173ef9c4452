/*
 * Keeps one process-wide message hook in an atomic pointer, which calls read and installs swap.
 */
#include "NiEngineMessageBox.h"

#include <atomic>

#include "winuser.h"

namespace
{
std::atomic<NiEngineMessageBoxFunction> s_pfnHook{&NiDefaultEngineMessageBox};
} // namespace

int NiDefaultEngineMessageBox(const char* pcText, const char* pcCaption, void*)
{
    MessageBoxA(nullptr, pcText, pcCaption, MB_TOPMOST);
    return 0;
}

int NiEngineMessageBox(const char* pcText, const char* pcCaption, void* pvReserved)
{
    // Read once, so that the null test and the call use the same hook even if another thread swaps
    // it.
    NiEngineMessageBoxFunction pfnHook = s_pfnHook.load();
    return pfnHook ? pfnHook(pcText, pcCaption, pvReserved) : 0;
}

NiEngineMessageBoxFunction NiSetEngineMessageBox(NiEngineMessageBoxFunction pfnHook)
{
    return s_pfnHook.exchange(pfnHook);
}

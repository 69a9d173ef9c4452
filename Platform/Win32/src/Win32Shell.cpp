// DragAcceptFiles and the component library's start-up count.
#include "objbase.h"
#include "shellapi.h"
#include "winerror.h"
#include "winuser_wnd.h"

namespace
{
thread_local int t_iComInitCount = 0;
} // namespace

extern "C" void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    if (!IsWindow(hWnd))
        return;
    const LONG_PTR iStyle = GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    SetWindowLongPtrA(hWnd, GWL_EXSTYLE, fAccept ? (iStyle | WS_EX_ACCEPTFILES) : (iStyle & ~WS_EX_ACCEPTFILES));
}

extern "C" HRESULT WINAPI CoInitialize(LPVOID)
{
    // The first call on a thread gets S_OK, later ones S_FALSE, and both raise the count.
    return t_iComInitCount++ == 0 ? S_OK : S_FALSE;
}

extern "C" void WINAPI CoUninitialize(void)
{
    // An unmatched call must not push the count to -1, or the next CoInitialize would answer
    // S_FALSE.
    if (t_iComInitCount > 0)
        --t_iComInitCount;
}

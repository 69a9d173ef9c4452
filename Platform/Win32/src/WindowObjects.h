// The objects behind window handles, the window-layer lock and the per-thread message queues of the headless
// window backend. Shared by the window sources of the layer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GdiObjects.h"
#include "winuser_wnd.h"

namespace detail
{

struct WindowObject
{
    HWND m_hWnd = nullptr;
    std::string m_kClassName;
    WNDPROC m_pfnProc = nullptr;
    HBRUSH m_hClassBrush = nullptr;
    DWORD m_uiStyle = 0;
    UINT m_uiClassStyle = 0; // the class's CS_* style (CS_DBLCLKS: presses may arrive as double clicks)
    DWORD m_uiExStyle = 0;
    HWND m_hParent = nullptr;
    UINT m_uiId = 0;
    HINSTANCE m_hInstance = nullptr;
    RECT m_kRect = {0, 0, 0, 0}; // in the parent's client coordinates (screen for top-level windows)
    std::string m_kText;
    LONG_PTR m_lUserData = 0;
    std::vector<uint8_t> m_kExtra; // the class's extra window bytes
    HGDIOBJ m_hFont = nullptr;
    DWORD m_uiThreadId = 0;
    std::vector<HWND> m_kChildren;
    std::shared_ptr<GdiBitmap> m_spSurface; // top-level windows only
    std::shared_ptr<GdiRegion> m_spRegion;  // window region, window coordinates (may be null)
    RECT m_kUpdate = {0, 0, 0, 0};          // client coordinates; empty = valid
    bool m_bErase = false;
    bool m_bDestroying = false;
    // Built-in control state.
    UINT m_uiButtonState = 0;
    std::vector<std::string> m_kItems;
    std::vector<LONG_PTR> m_kItemData; // one value per entry of m_kItems (CB_SETITEMDATA, LB_SETITEMDATA)
    int m_iCurSel = -1;

    bool IsVisible() const { return (m_uiStyle & WS_VISIBLE) != 0; }
    bool IsEnabled() const { return (m_uiStyle & WS_DISABLED) == 0; }
    int Width() const { return m_kRect.right - m_kRect.left; }
    int Height() const { return m_kRect.bottom - m_kRect.top; }
};

// Held while window state is read or changed and while a window procedure runs.
std::recursive_mutex& WindowLock();
// The window of a handle, or null. Takes only the handle table's own lock, never the window lock, so any thread
// may look a window up (to post to it) while holding locks that window procedures also take.
std::shared_ptr<WindowObject> FindWindowObject(HWND hWnd);

struct MessageQueue
{
    struct Timer
    {
        HWND m_hWnd;
        UINT_PTR m_uiId;
        UINT m_uiElapse;
        TIMERPROC m_pfnProc;
        uint64_t m_ulDue;
    };
    std::mutex m_kLock;
    std::condition_variable m_kSignal;
    std::deque<MSG> m_kPosted;
    std::vector<Timer> m_kTimers;
    bool m_bQuit = false;
    int m_iQuitCode = 0;
};

std::shared_ptr<MessageQueue> QueueOf(DWORD threadId);
void WakeQueue(DWORD threadId);

// Built-in window classes (Win32WindowControls.cpp).
LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The entry lists of combo and list boxes: insertion (sorted when asked) keeping each entry's item value with it.
// Index -1 appends. Returns the entry's index.
int InsertListItem(WindowObject& window, int iIndex, const char* pcText, bool bSorted);
void DeleteListItem(WindowObject& window, size_t uiIndex);
// The first entry from after iStart (wrapping) equal to the text (bExact) or beginning with it, case-insensitive;
// -1 when none.
int FindListItem(const WindowObject& window, int iStart, const char* pcText, bool bExact);

// The window's top-left corner in its top-level window's surface, and that top-level window.
POINT SurfaceOffset(const WindowObject& window, std::shared_ptr<WindowObject>& topLevel);

// Sends WM_WINDOWPOSCHANGED with the window's place (frame included) and size as they stand (Win32Window.cpp).
// Called outside the window lock's other work, after the window moved or was sized.
void SendWindowPosChanged(HWND hWnd);

} // namespace detail

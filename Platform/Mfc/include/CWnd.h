// CWnd: the dialog framework's window object. It wraps one HWND, receives that window's messages through the
// framework's window procedure (a window created elsewhere is subclassed: its procedure is replaced and the old
// one kept for Default()), and hands each message to a virtual handler named after it.
//
// Owner: the object is owned by its creator (a dialog member); the window is destroyed by its own lifetime rules
// and only detached from the object on WM_NCDESTROY. Threads: the window layer's lock serialises every handler.
// Failure: BOOL results as the framework's; nothing throws.
#pragma once

#include <string>

#include <windows.h>

class CDC;

class CWnd
{
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Binds the object to an existing window and routes its messages here. FALSE when either is bound already.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    // The object bound to a window, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // The framework's window procedure (installed on every bound window).
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // The previous window procedure for the message being handled.
    LRESULT Default();
    LRESULT DefWindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // Thin shells over the window functions.
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint);
    }
    BOOL SetWindowPos(const CWnd* pAfter, int x, int y, int cx, int cy, UINT uiFlags)
    {
        return ::SetWindowPos(m_hWnd, pAfter != nullptr ? pAfter->m_hWnd : nullptr, x, y, cx, cy, uiFlags);
    }
    void SetWindowText(const char* pcText) { ::SetWindowTextA(m_hWnd, pcText); }
    std::string GetWindowText() const;
    void GetClientRect(LPRECT pkRect) const { ::GetClientRect(m_hWnd, pkRect); }
    void GetWindowRect(LPRECT pkRect) const { ::GetWindowRect(m_hWnd, pkRect); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(const RECT* pkRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, pkRect, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(const RECT* pkRect = nullptr, HRGN hRgn = nullptr,
                      UINT uiFlags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, pkRect, hRgn, uiFlags);
    }
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE)
    {
        ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
    }
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT uiElapse, TIMERPROC pfnTimer = nullptr)
    {
        return ::SetTimer(m_hWnd, nIDEvent, uiElapse, pfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
    LRESULT SendMessage(UINT uiMsg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_hWnd, uiMsg, wParam, lParam);
    }
    BOOL PostMessage(UINT uiMsg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::PostMessageA(m_hWnd, uiMsg, wParam, lParam);
    }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    HWND GetParentHwnd() const { return ::GetParent(m_hWnd); }
    DWORD GetStyle() const { return DWORD(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    BOOL ModifyStyle(DWORD uiRemove, DWORD uiAdd, UINT uiFlags = 0);
    BOOL ModifyStyleEx(DWORD uiRemove, DWORD uiAdd, UINT uiFlags = 0);
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    BOOL DestroyWindow();

protected:
    // Message handlers; each default passes the message to Default().
    virtual void OnPaint() { Default(); }
    virtual BOOL OnEraseBkgnd(CDC* pDC) { return BOOL(Default()); }
    virtual void OnTimer(UINT_PTR nIDEvent) { Default(); }
    virtual void OnSize(UINT nType, int cx, int cy) { Default(); }
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) { return FALSE; }
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) { return reinterpret_cast<HBRUSH>(Default()); }
    virtual LRESULT OnNcHitTest(POINT kPoint) { return Default(); }
    virtual void OnDestroy() { Default(); }
    virtual void OnMouseMove(UINT nFlags, POINT kPoint) { Default(); }
    virtual void OnLButtonDown(UINT nFlags, POINT kPoint) { Default(); }
    virtual void OnLButtonUp(UINT nFlags, POINT kPoint) { Default(); }
    virtual void OnLButtonDblClk(UINT nFlags, POINT kPoint) { Default(); }
    virtual void OnKillFocus(HWND hNew) { Default(); }
    virtual void OnEnable(BOOL bEnable) { Default(); }
    virtual void OnCaptureChanged(HWND hWnd) { Default(); }
    virtual void OnCancelMode() { Default(); }
    virtual void OnSysColorChange() { Default(); }
    virtual HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
    virtual void OnSetFocus(HWND hOld) { Default(); }
    virtual void OnActivate(UINT nState, HWND hOther, BOOL bMinimized) { Default(); }
    virtual void OnClose() { Default(); }
    // Called by SubclassWindow once the window is bound (a control may adjust its styles here).
    virtual void PreSubclassWindow() {}
    // An owner-drawn control draws itself: the parent reflects WM_DRAWITEM to the control's object.
    virtual void DrawItem(LPDRAWITEMSTRUCT pkDrawItem) {}
    // Called after the window is gone (WM_NCDESTROY).
    virtual void PostNcDestroy() {}

    WNDPROC m_pfnSuper = nullptr;

private:
    struct CurrentMessage
    {
        UINT m_uiMsg;
        WPARAM m_wParam;
        LPARAM m_lParam;
    };
    CurrentMessage m_kCurrent = {0, 0, 0};
};

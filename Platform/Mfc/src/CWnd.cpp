// CWnd: message routing of the dialog-framework stand-in.
#include "CWnd.h"

#include <map>
#include <mutex>

#include "CDC.h"

namespace
{
std::mutex& MapLock()
{
    static std::mutex s_kLock;
    return s_kLock;
}

std::map<HWND, CWnd*>& WindowMap()
{
    static std::map<HWND, CWnd*> s_kMap;
    return s_kMap;
}
} // namespace

CWnd::~CWnd()
{
    // Only detaches: the window itself lives on with its former procedure.
    if (m_hWnd != nullptr)
        UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    std::lock_guard<std::mutex> guard(MapLock());
    auto it = WindowMap().find(hWnd);
    return it == WindowMap().end() ? nullptr : it->second;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // One object holds one window, and one window has one object. FromHandlePermanent takes the
    // map lock itself and std::mutex is not recursive, so this check runs before the block below
    // locks it.
    if (m_hWnd != nullptr || !::IsWindow(hWnd) || FromHandlePermanent(hWnd) != nullptr)
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(MapLock());
        // Registered before the procedure is swapped, so that AfxWndProc finds the object from its
        // first message.
        WindowMap()[hWnd] = this;
    }
    m_hWnd = hWnd;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    // If AfxWndProc were already installed, chaining to it would call it again without end; the
    // system's default takes its place.
    if (m_pfnSuper == &CWnd::AfxWndProc)
        m_pfnSuper = &::DefWindowProcA;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    HWND hItem = ::GetDlgItem(pParent->m_hWnd, int(nID));
    return hItem != nullptr && SubclassWindow(hItem);
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return nullptr;
    // A destroyed window has no procedure to restore, but its map entry must still go, since the
    // system may reuse the handle.
    if (::IsWindow(hWnd) && m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    {
        std::lock_guard<std::mutex> guard(MapLock());
        WindowMap().erase(hWnd);
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::DestroyWindow()
{
    // A subclassed window clears m_hWnd on the way, through WM_NCDESTROY in AfxWndProc.
    return m_hWnd != nullptr && ::DestroyWindow(m_hWnd);
}

std::string CWnd::GetWindowText() const
{
    const int iLength = ::GetWindowTextLengthA(m_hWnd);
    std::string kText(size_t(iLength) + 1, '\0');
    kText.resize(size_t(::GetWindowTextA(m_hWnd, kText.data(), iLength + 1)));
    return kText;
}

BOOL CWnd::ModifyStyle(DWORD uiRemove, DWORD uiAdd, UINT)
{
    const DWORD uiStyle = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 6 with remove 2 and add 3
    // gives 7.
    const DWORD uiNew = (uiStyle & ~uiRemove) | uiAdd;
    if (uiNew == uiStyle)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, LONG_PTR(uiNew));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD uiRemove, DWORD uiAdd, UINT)
{
    const DWORD uiStyle = DWORD(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
    const DWORD uiNew = (uiStyle & ~uiRemove) | uiAdd;
    if (uiNew == uiStyle)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, LONG_PTR(uiNew));
    return TRUE;
}

// The procedure of each subclassed window: it maps the handle to its object and keeps the message
// in m_kCurrent while WindowProc handles it, so that Default can pass it on.
LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pkWnd = FromHandlePermanent(hWnd);
    if (pkWnd == nullptr)
        return ::DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    // A handler may send another message to the same window; restoring the saved one afterwards
    // lets the outer handler still call Default for its own message.
    const CurrentMessage kSaved = pkWnd->m_kCurrent;
    pkWnd->m_kCurrent = {uiMsg, wParam, lParam};
    const LRESULT lResult = pkWnd->WindowProc(uiMsg, wParam, lParam);
    if (uiMsg == WM_NCDESTROY)
    {
        // The last message of a window. PostNcDestroy comes at the very end because an override
        // may delete the object, which is also why m_kCurrent is not restored on this path.
        pkWnd->UnsubclassWindow();
        pkWnd->PostNcDestroy();
    }
    else
    {
        pkWnd->m_kCurrent = kSaved;
    }
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Null until SubclassWindow has stored the former procedure.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, uiMsg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, uiMsg, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Uses the undecoded parameters, which a handler such as OnSize does not receive.
    return DefWindowProc(m_kCurrent.m_uiMsg, m_kCurrent.m_wParam, m_kCurrent.m_lParam);
}

LRESULT CWnd::WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Signed, since coordinates can be negative: a low word of 0xFFFF gives x = -1, where LOWORD
    // would give 65535. Only the mouse cases and WM_NCHITTEST use it.
    const POINT kPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uiMsg)
    {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
    {
        CDC kDc(reinterpret_cast<HDC>(wParam));
        const BOOL bErased = OnEraseBkgnd(&kDc);
        // With m_hDC null the destructor has nothing to delete; the DC belongs to the message's
        // sender.
        kDc.m_hDC = nullptr;
        return bErased;
    }
    case WM_TIMER:
        OnTimer(UINT_PTR(wParam));
        return 0;
    case WM_SIZE:
        OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam) ? 0 : Default();
    case WM_DRAWITEM:
    {
        auto* pkItem = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        // The message arrives at the parent, but the control's own object does the drawing. A
        // control without an object falls to Default.
        CWnd* pkControl = pkItem != nullptr ? FromHandlePermanent(pkItem->hwndItem) : nullptr;
        if (pkControl == nullptr)
            return Default();
        pkControl->DrawItem(pkItem);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    {
        CDC kDc(reinterpret_cast<HDC>(wParam));
        // For WM_CTLCOLORDLG lParam is the dialog itself, so pkControl can be this object.
        CWnd* pkControl = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        const UINT uiKind = uiMsg == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC
                            : uiMsg == WM_CTLCOLORBTN  ? CTLCOLOR_BTN
                                                       : CTLCOLOR_DLG;
        const HBRUSH hBrush = OnCtlColor(&kDc, pkControl, uiKind);
        kDc.m_hDC = nullptr;
        return reinterpret_cast<LRESULT>(hBrush);
    }
    case WM_NCHITTEST:
        return OnNcHitTest(kPoint);
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(UINT(wParam), kPoint);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(UINT(wParam), kPoint);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(UINT(wParam), kPoint);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(UINT(wParam), kPoint);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_ENABLE:
        OnEnable(BOOL(wParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CANCELMODE:
        OnCancelMode();
        return 0;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(UINT(LOWORD(wParam)), reinterpret_cast<HWND>(lParam), BOOL(HIWORD(wParam)));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    default:
        return Default();
    }
}

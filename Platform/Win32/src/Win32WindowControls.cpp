// The built-in control classes of the headless window backend: "Button" (push buttons, check boxes, group boxes
// and owner-drawn buttons) and "Static" ("ComboBox", "ListBox" and "Edit" are in Win32WindowListControls.cpp).
// They keep the state the platform's controls keep and notify their parent with the platform's messages.
#include <cstring>
#include <strings.h>

#include "WindowObjects.h"
#include "windows.h"

namespace detail
{
namespace
{
// Each window procedure looks its window object up by handle, changes the press and check bits
// kept there, and requests a repaint; drawing waits for WM_PAINT. Painting sends messages back to
// the parent, which draws owner-drawn buttons itself and supplies the background brush for other
// buttons and for labels. A button click is completed on release rather than on press, and reaches
// the parent as WM_COMMAND.
void NotifyParent(HWND hWnd, const WindowObject& window, WORD code)
{
    if (window.m_hParent != nullptr)
        SendMessageA(window.m_hParent, WM_COMMAND, MAKEWPARAM(window.m_uiId, code), reinterpret_cast<LPARAM>(hWnd));
}

// The type is a number in the low style bits, not a set of flags, so callers compare it with ==.
// BS_CHECKBOX (2) and BS_AUTOCHECKBOX (3) share a bit and an & test would mix them up.
UINT ButtonType(const WindowObject& window)
{
    return window.m_uiStyle & BS_TYPEMASK;
}

void PaintButton(HWND hWnd, WindowObject& window)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hWnd, &paint);
    if (hdc == nullptr)
        return;
    RECT client;
    GetClientRect(hWnd, &client);
    if (ButtonType(window) == BS_OWNERDRAW)
    {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = window.m_uiId;
        item.itemAction = ODA_DRAWENTIRE;
        // The flags combine: a pushed, enabled button with the focus gives ODS_SELECTED |
        // ODS_FOCUS, 0x01 | 0x10 = 0x11.
        item.itemState = ((window.m_uiButtonState & BST_PUSHED) ? ODS_SELECTED : 0) |
                         ((window.m_uiButtonState & BST_CHECKED) ? ODS_CHECKED : 0) |
                         (window.IsEnabled() ? 0 : ODS_DISABLED) | (GetFocus() == hWnd ? ODS_FOCUS : 0);
        item.hwndItem = hWnd;
        item.hDC = hdc;
        item.rcItem = client;
        // The item lives on this stack frame and its DC ends with EndPaint, so the message must be
        // sent, not posted.
        if (window.m_hParent != nullptr)
            SendMessageA(window.m_hParent, WM_DRAWITEM, WPARAM(window.m_uiId), reinterpret_cast<LPARAM>(&item));
    }
    else if (ButtonType(window) == BS_GROUPBOX)
    {
        // A frame with the caption over its top edge; the inside stays the parent's.
        RECT frame = client;
        // Half of the 14-pixel caption strip, so the top line runs behind the middle of the text.
        frame.top += 7;
        FrameRect(hdc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
        if (window.m_hFont != nullptr)
            SelectObject(hdc, window.m_hFont);
        // Opaque text background blanks the frame line behind the caption, which is why the frame
        // is drawn first.
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        RECT caption = {client.left + 8, client.top, client.right - 8, client.top + 14};
        DrawTextA(hdc, window.m_kText.c_str(), -1, &caption, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    else
    {
        HBRUSH brush =
            window.m_hParent != nullptr
                ? reinterpret_cast<HBRUSH>(SendMessageA(window.m_hParent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc),
                                                        reinterpret_cast<LPARAM>(hWnd)))
                : GetSysColorBrush(COLOR_BTNFACE);
        if (brush != nullptr)
            FillRect(hdc, &client, brush);
        FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
        if (window.m_hFont != nullptr)
            SelectObject(hdc, window.m_hFont);
        // Set after the parent's WM_CTLCOLORBTN reply, so these override a text colour or
        // background mode the parent chose. PaintStatic leaves the parent's choices in place.
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(window.IsEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        const UINT type = ButtonType(window);
        std::string text = window.m_kText;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
            text = std::string((window.m_uiButtonState & BST_CHECKED) ? "[x] " : "[ ] ") + text;
        DrawTextA(hdc, text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(hWnd, &paint);
}

void PaintStatic(HWND hWnd, WindowObject& window)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hWnd, &paint);
    if (hdc == nullptr)
        return;
    RECT client;
    GetClientRect(hWnd, &client);
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    // The parent's reply replaces the default brush even when it is null, and then nothing is
    // filled.
    if (window.m_hParent != nullptr)
        brush = reinterpret_cast<HBRUSH>(SendMessageA(window.m_hParent, WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hWnd)));
    if (brush != nullptr)
        FillRect(hdc, &client, brush);
    if (window.m_hFont != nullptr)
        SelectObject(hdc, window.m_hFont);
    // The low two bits hold the alignment; a value that is neither right nor centre draws
    // left-aligned.
    const DWORD align = window.m_uiStyle & 0x3;
    const UINT format = (align == SS_RIGHT ? DT_RIGHT : align == SS_CENTER ? DT_CENTER : DT_LEFT) | DT_NOPREFIX;
    DrawTextA(hdc, window.m_kText.c_str(), -1, &client, format);
    EndPaint(hWnd, &paint);
}
} // namespace

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The shared pointer keeps the object alive for the whole call, even if the parent destroys
    // the window while handling a notification.
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    switch (msg)
    {
    case WM_PAINT:
        PaintButton(hWnd, *window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click; handling it as a press lets its
    // release count as a click too.
    case WM_LBUTTONDBLCLK:
        if (ButtonType(*window) == BS_GROUPBOX)
            return 0; // a group box is no button: it takes no press and sends nothing
        window->m_uiButtonState |= BST_PUSHED;
        // With the capture, the release arrives here even when the pointer has left the button, so
        // the pushed look is cleared.
        SetCapture(hWnd);
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
    {
        const bool pushed = (window->m_uiButtonState & BST_PUSHED) != 0;
        window->m_uiButtonState &= ~UINT(BST_PUSHED);
        if (GetCapture() == hWnd)
            ReleaseCapture();
        InvalidateRect(hWnd, nullptr, FALSE);
        RECT client;
        GetClientRect(hWnd, &client);
        // The coordinates are signed: under capture, a release 3 pixels left of the button gives x
        // = -3, which PtInRect rejects.
        const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (pushed && PtInRect(&client, point) && window->IsEnabled())
        {
            // The check flips before the parent hears of the click, so BM_GETCHECK in its handler
            // returns the new state. A plain BS_CHECKBOX is left for the parent to change.
            if (ButtonType(*window) == BS_AUTOCHECKBOX)
                window->m_uiButtonState ^= BST_CHECKED;
            NotifyParent(hWnd, *window, BN_CLICKED);
        }
        return 0;
    }
    case BM_GETCHECK:
        return window->m_uiButtonState & BST_CHECKED;
    case BM_SETCHECK:
        // Values other than BST_CHECKED clear the check; the pushed bit is kept and the parent is
        // not notified.
        window->m_uiButtonState = (window->m_uiButtonState & ~UINT(BST_CHECKED)) | (wParam == BST_CHECKED ? 1u : 0u);
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case BM_GETSTATE:
        return window->m_uiButtonState;
    case BM_SETSTATE:
        // Takes no capture and sends nothing, but a later release inside the button counts as a
        // click because the pushed bit is set.
        if (wParam)
            window->m_uiButtonState |= BST_PUSHED;
        else
            window->m_uiButtonState &= ~UINT(BST_PUSHED);
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case BM_SETSTYLE:
        // Only the low word, the button's own styles, is replaced: 0x50000000 with wParam 3
        // becomes 0x50000003, keeping the WS_ bits.
        window->m_uiStyle = (window->m_uiStyle & 0xFFFF0000u) | DWORD(LOWORD(wParam));
        if (LOWORD(lParam) != 0)
            InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    switch (msg)
    {
    case WM_PAINT:
        PaintStatic(hWnd, *window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONUP:
        if ((window->m_uiStyle & SS_NOTIFY) != 0)
            NotifyParent(hWnd, *window, STN_CLICKED);
        return 0;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the label is transparent to the mouse: ChildAt skips it and tries the
        // siblings below, then falls back to the parent.
        return (window->m_uiStyle & SS_NOTIFY) != 0 ? HTCLIENT : HTTRANSPARENT;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

} // namespace detail

// winuser_wnd.h: windows, window classes, messages and the message pump, timers, painting, window regions and
// the user-side drawing helpers (FillRect, DrawTextA, system colours, bitmap resources) of the Win32 stand-in layer.
//
// Purpose: windows are objects with a message queue per thread, whether or not a display exists (the headless
//          backend; detail::... in Win32WindowDetail.h injects input and reads a window's pixels). Top-level
//          windows own a 32-bit surface; child windows paint into their top-level window's surface at their
//          place, clipped to themselves and to the window region.
// Threads: any thread. A window belongs to the thread that created it: messages posted to it wait in that thread's
//          queue. Window procedures run under one window-layer lock (SendMessageA from another thread runs the
//          procedure on the sending thread, under that lock), so control updates from a worker thread never
//          overlap the owner's painting.
// Failure: NULL / FALSE / 0 with the last-error code as the platform reports; nothing throws.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"
#include "wingdi.h"
#include "winuser_msg.h"

// Window-manager error codes (the rest are in winerror.h).
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

// Dialogs: the extra window bytes of the dialog class "#32770" (64-bit offsets).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DLGWINDOWEXTRA 48
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CAPTION 0x00C00000L
#define WS_DLGFRAME 0x00400000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_BORDER 0x00800000L
#define WS_SYSMENU 0x00080000L
#define WS_TABSTOP 0x00010000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_ACCEPTFILES 0x00000010L
// Button styles.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_GROUPBOX 0x00000007L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
// Static styles.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_NOTIFY 0x00000100L
// Combo box styles.
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
// List box styles.
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_HASSTRINGS 0x0040L
#define LBS_STANDARD 0x00A00003L
// Edit control styles.
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define ES_NUMBER 0x2000L

#define CW_USEDEFAULT ((int)0x80000000)

// GetWindowLongPtr indices.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define SWP_HIDEWINDOW 0x0080

// RedrawWindow.
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200

// PeekMessage.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// DrawText.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

// System colours.
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22

// DrawFrameControl.
#define DFC_BUTTON 4
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_CHECKED 0x0400
#define DFCS_MONO 0x8000

// System metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXHTHUMB 10
#define SM_CYSIZE 31    // height of a caption button: 18
#define SM_CMONITORS 80 // display monitors: 0 while windows run headless

// Images.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

typedef struct tagMSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

typedef struct tagWNDCLASSA
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;

typedef struct tagCREATESTRUCTA
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

// WM_WINDOWPOSCHANGED's record: the window's new place (its parent's client coordinates, the screen's for a
// top-level window, frame included) and size.
typedef struct tagWINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagPAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagDRAWITEMSTRUCT
{
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

extern "C"
{

    // Classes and windows.
    ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
    BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
    HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                                int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                                LPVOID lpParam);
    BOOL WINAPI DestroyWindow(HWND hWnd);
    // The desktop is no window object here: its handle is a fixed non-null value that window functions refuse
    // quietly (IsWindow is FALSE for it).
    HWND WINAPI GetDesktopWindow(void);
    // A modeless dialog from a template registered in code under its resource id (Win32DialogDetail.h); the
    // dialog procedure gets WM_INITDIALOG with dwInitParam once the controls exist. NULL with
    // ERROR_RESOURCE_NAME_NOT_FOUND for an unknown template.
    HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                                   LPARAM dwInitParam);
    LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
    // Dialog control helpers: 0 / FALSE when the dialog has no control of the number.
    LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
    UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
    BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
    BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
    UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
    BOOL WINAPI IsWindow(HWND hWnd);
    LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex);
    LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
    int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
    HWND WINAPI GetParent(HWND hWnd);
    HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
    // Calls the function for every child window, depth first in creation order, until it returns FALSE.
    BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
    int WINAPI GetDlgCtrlID(HWND hWnd);
    BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd);
    BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString);
    int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
    int WINAPI GetWindowTextLengthA(HWND hWnd);
    BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
    BOOL WINAPI IsWindowVisible(HWND hWnd);
    BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
    BOOL WINAPI IsWindowEnabled(HWND hWnd);
    BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
    BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
    BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
    // Grows a client rectangle to the window rectangle of a top-level window of that style (this layer's own
    // frame metrics: caption 22, menu bar 19, sizing frame 4, fixed frame 3, border 1). Window sizes passed to
    // CreateWindowExA and SetWindowPos for top-level windows include that frame; GetClientRect answers without it.
    BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
    BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
    BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
    BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
    BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
    HWND WINAPI SetFocus(HWND hWnd);
    HWND WINAPI GetFocus(void);
    HWND WINAPI SetCapture(HWND hWnd);
    HWND WINAPI GetCapture(void);
    BOOL WINAPI ReleaseCapture(void);
    HWND WINAPI GetActiveWindow(void);
    HWND WINAPI WindowFromPoint(POINT Point);
    BOOL WINAPI GetCursorPos(LPPOINT lpPoint);
    SHORT WINAPI GetKeyState(int nVirtKey);
    SHORT WINAPI GetAsyncKeyState(int vKey);
    // The 256 key states (bit 0x80 down, bit 0x01 toggled). The headless backend keeps one state for the whole
    // program, so a state set here is also what GetAsyncKeyState answers.
    BOOL WINAPI GetKeyboardState(PBYTE lpKeyState);
    BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState);

    // Messages.
    LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
    void WINAPI PostQuitMessage(int nExitCode);
    BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
    BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
    BOOL WINAPI TranslateMessage(const MSG* lpMsg);
    // No accelerator table can be loaded in this layer: always 0 (not translated).
    int WINAPI TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
    LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);
    UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
    BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent);

    // Painting.
    HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
    BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
    HDC WINAPI GetDC(HWND hWnd);
    int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
    BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
    BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
    BOOL WINAPI UpdateWindow(HWND hWnd);
    BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
    int WINAPI SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
    int WINAPI GetWindowRgn(HWND hWnd, HRGN hRgn);

    // Drawing helpers of the window side.
    int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
    int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
    int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
    BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);
    BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
    DWORD WINAPI GetSysColor(int nIndex);
    HBRUSH WINAPI GetSysColorBrush(int nIndex);
    int WINAPI GetSystemMetrics(int nIndex);
    HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
    HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
    HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
    // Cursors: files through LoadImageA (IMAGE_CURSOR, LR_LOADFROMFILE; ".cur" and the first frame of ".ani"),
    // the stock arrow (IDC_ARROW); shown by the window backend when windows are shown.
    HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
    HCURSOR WINAPI SetCursor(HCURSOR hCursor);
    HCURSOR WINAPI GetCursor(void);
    BOOL WINAPI DestroyCursor(HCURSOR hCursor);
    BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
    BOOL WINAPI IsIconic(HWND hWnd);

    // Rectangles.
    BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
    BOOL WINAPI SetRectEmpty(LPRECT lprc);
    BOOL WINAPI IsRectEmpty(const RECT* lprc);
    BOOL WINAPI PtInRect(const RECT* lprc, POINT pt);
    BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
    BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy);
    BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
    BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

} // extern "C"

// The generic names: references to the A functions, not macros, so members of the same name stay untouched.
inline constexpr auto& RegisterClass = RegisterClassA;
inline constexpr auto& UnregisterClass = UnregisterClassA;
inline constexpr auto& CreateWindowEx = CreateWindowExA;
inline constexpr auto& DefWindowProc = DefWindowProcA;
inline constexpr auto& CallWindowProc = CallWindowProcA;
inline constexpr auto& GetWindowLongPtr = GetWindowLongPtrA;
inline constexpr auto& SetWindowLongPtr = SetWindowLongPtrA;
// A function rather than a reference: the game declares a GetClassName of its own (a class index's name), which
// overloads this one.
inline int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    return GetClassNameA(hWnd, lpClassName, nMaxCount);
}
inline constexpr auto& SetWindowText = SetWindowTextA;
inline constexpr auto& GetWindowText = GetWindowTextA;
inline constexpr auto& GetWindowTextLength = GetWindowTextLengthA;
inline constexpr auto& SendMessage = SendMessageA;
inline constexpr auto& PostMessage = PostMessageA;
inline constexpr auto& PostThreadMessage = PostThreadMessageA;
inline constexpr auto& GetMessage = GetMessageA;
inline constexpr auto& PeekMessage = PeekMessageA;
inline constexpr auto& DispatchMessage = DispatchMessageA;
inline constexpr auto& TranslateAccelerator = TranslateAcceleratorA;
inline constexpr auto& DrawText = DrawTextA;
inline constexpr auto& LoadBitmap = LoadBitmapA;
inline constexpr auto& LoadImage = LoadImageA;
inline constexpr auto& LoadIcon = LoadIconA;
inline constexpr auto& LoadCursor = LoadCursorA;
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Windows, classes and window state of the headless window backend.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "Win32WindowDetail.h"
#include "WindowBackend.h"
#include "WindowObjects.h"
#include "windows.h"

namespace detail
{
namespace
{
// One registered class. CreateWindowExA copies these values into the new window, so removing a
// class leaves its existing windows working.
struct WindowClass
{
    std::string m_kName;
    WNDPROC m_pfnProc = nullptr;
    HBRUSH m_hBrush = nullptr;
    UINT m_uiStyle = 0;
    int m_iWndExtra = 0; // extra window bytes (GetWindowLongPtrA with offsets)
};

// Maps handle values to windows; take WindowTableLock around any use. The entry is one shared
// owner, so a window erased here lives on until code still holding a pointer lets go.
std::map<uintptr_t, std::shared_ptr<WindowObject>>& WindowTable()
{
    static std::map<uintptr_t, std::shared_ptr<WindowObject>> s_kTable;
    return s_kTable;
}

// Guards the handle table alone and is never held while anything else is taken or called, so that looking a
// window up (PostMessageA, IsWindow) from any thread takes no lock that a window procedure may be running under.
std::mutex& WindowTableLock()
{
    static std::mutex s_kLock;
    return s_kLock;
}

// Makes class names compare without regard to case. A null name becomes the empty string.
std::string LowerName(const char* name)
{
    std::string lower = name != nullptr ? name : "";
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Keyed by the lower-cased name, while m_kName keeps the spelling that GetClassNameA reports. The
// built-in classes are entered on the first call. Callers hold WindowLock, since the map has no
// lock of its own.
std::map<std::string, WindowClass>& ClassTable()
{
    static std::map<std::string, WindowClass> s_kClasses = []
    {
        std::map<std::string, WindowClass> classes;
        classes["button"] = WindowClass{"Button", &ButtonProc, nullptr};
        classes["static"] = WindowClass{"Static", &StaticProc, nullptr};
        classes["combobox"] = WindowClass{"ComboBox", &ComboBoxProc, nullptr};
        classes["listbox"] = WindowClass{"ListBox", &ListBoxProc, nullptr};
        classes["edit"] = WindowClass{"Edit", &EditProc, nullptr};
        classes["msctls_progress32"] = WindowClass{"msctls_progress32", &StaticProc, nullptr};
        // The dialog class: DefDlgProcA hands messages to the dialog procedure kept in its extra bytes.
        classes["#32770"] = WindowClass{"#32770", &DefDlgProcA, GetSysColorBrush(COLOR_BTNFACE), 0, DLGWINDOWEXTRA};
        return classes;
    }();
    return s_kClasses;
}

// Guards the map from threads to queues; what is inside a queue is guarded by that queue's own
// m_kLock.
std::mutex& QueueTableLock()
{
    static std::mutex s_kLock;
    return s_kLock;
}

// These three handles have no lock of their own; the functions that change them run under
// WindowLock. DestroyTree clears those that name a window being destroyed.
HWND g_hFocus = nullptr;
HWND g_hCapture = nullptr;
HWND g_hActive = nullptr;

// Gives a top-level window a bitmap the size of its client area. Children have none; SurfaceOffset
// finds their place within the top-level window. A change of size makes a new bitmap, and the old
// pixels are not carried over.
void ResizeSurface(WindowObject& window)
{
    if (window.m_hParent != nullptr)
        return;
    // A client area may be empty, but the bitmap is kept at least one pixel in each direction.
    const int width = std::max(1, window.Width());
    const int height = std::max(1, window.Height());
    if (window.m_spSurface && window.m_spSurface->m_iWidth == width && window.m_spSurface->m_iHeight == height)
        return;
    auto surface = std::make_shared<GdiBitmap>();
    surface->Init(width, height, 32, true);
    window.m_spSurface = surface;
}

// Destroys a window and everything below it: WM_DESTROY goes to the parent before its children,
// WM_NCDESTROY after them. The handle stays valid until the last step, so the window procedure can
// still use it while handling both messages.
void DestroyTree(HWND hWnd)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window || window->m_bDestroying)
        return;
    // Set before the first message, so a procedure that calls DestroyWindow again from WM_DESTROY
    // does not start a second teardown.
    window->m_bDestroying = true;
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    // Copied because each child removes itself from the parent's m_kChildren as it goes, which
    // would invalidate a loop over the original.
    const std::vector<HWND> children = window->m_kChildren;
    for (HWND child : children)
        DestroyTree(child);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    if (std::shared_ptr<WindowObject> parent = FindWindowObject(window->m_hParent))
        parent->m_kChildren.erase(std::remove(parent->m_kChildren.begin(), parent->m_kChildren.end(), hWnd),
                                  parent->m_kChildren.end());
    if (g_hFocus == hWnd)
        g_hFocus = nullptr;
    if (g_hCapture == hWnd)
        g_hCapture = nullptr;
    if (g_hActive == hWnd)
        g_hActive = nullptr;
    // Timers sit in the queue of the window's own thread, which may not be the calling one. Left
    // behind, they would keep naming a handle that no longer exists.
    if (std::shared_ptr<MessageQueue> queue = QueueOf(window->m_uiThreadId))
    {
        std::lock_guard<std::mutex> guard(queue->m_kLock);
        auto& timers = queue->m_kTimers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [hWnd](const MessageQueue::Timer& timer) { return timer.m_hWnd == hWnd; }),
                     timers.end());
    }
    // The backend hears of top-level windows alone, and before the table entry goes, so the handle
    // can still be looked up during the call.
    if (window->m_hParent == nullptr)
        if (WindowBackend* backend = ChosenWindowBackend())
            backend->OnDestroyed(hWnd);
    // Taken only now, with all messages sent: this mutex is not recursive, and the lookups made by
    // window procedures take it too.
    std::lock_guard<std::mutex> tableGuard(WindowTableLock());
    WindowTable().erase(reinterpret_cast<uintptr_t>(hWnd));
}
} // namespace

// Recursive because window procedures can run while it is held and call back into these functions
// on the same thread. Where both are needed, WindowLock is taken before the table lock.
std::recursive_mutex& WindowLock()
{
    static std::recursive_mutex s_kLock;
    return s_kLock;
}

// Returns a shared owner, so the window stays usable even if it is destroyed meanwhile; being
// found is no promise that it still exists later. Handles start at 0x200000, so null finds
// nothing, which is what ends the loops that climb from child to parent.
std::shared_ptr<WindowObject> FindWindowObject(HWND hWnd)
{
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto it = WindowTable().find(reinterpret_cast<uintptr_t>(hWnd));
    return it == WindowTable().end() ? nullptr : it->second;
}

// Creates the queue on first request, so a thread can be sent something before it has ever asked
// for its own queue. Entries are not removed here, and the result is never empty.
std::shared_ptr<MessageQueue> QueueOf(DWORD threadId)
{
    static std::map<DWORD, std::shared_ptr<MessageQueue>> s_kQueues;
    std::lock_guard<std::mutex> guard(QueueTableLock());
    std::shared_ptr<MessageQueue>& queue = s_kQueues[threadId];
    if (!queue)
        queue = std::make_shared<MessageQueue>();
    return queue;
}

void WakeQueue(DWORD threadId)
{
    std::shared_ptr<MessageQueue> queue = QueueOf(threadId);
    // Notifying under the queue's lock means that a waiter testing its condition under the same
    // lock cannot miss the signal between the test and the wait.
    std::lock_guard<std::mutex> guard(queue->m_kLock);
    queue->m_kSignal.notify_all();
}

// Adds up positions from the window to its top-level ancestor, leaving out the ancestor's own,
// which is a screen position. A child at (10, 20) inside a child at (5, 5) gives (15, 25); a
// top-level window gives (0, 0).
POINT SurfaceOffset(const WindowObject& window, std::shared_ptr<WindowObject>& topLevel)
{
    POINT offset = {0, 0};
    std::shared_ptr<WindowObject> current = FindWindowObject(window.m_hWnd);
    while (current && current->m_hParent != nullptr)
    {
        offset.x += current->m_kRect.left;
        offset.y += current->m_kRect.top;
        current = FindWindowObject(current->m_hParent);
    }
    // Empty when the window or one of its ancestors is no longer in the table, so callers must
    // test it before use.
    topLevel = current;
    return offset;
}

HWND FocusWindow()
{
    return g_hFocus;
}

HWND CaptureWindowHandle()
{
    return g_hCapture;
}

// A snapshot in creation order, since the map is sorted by handle and handles only grow. A window
// in the list may be gone by the time the caller reaches it.
std::vector<HWND> TopLevelWindows()
{
    std::lock_guard<std::mutex> guard(WindowTableLock());
    std::vector<HWND> result;
    for (const auto& entry : WindowTable())
        if (entry.second->m_hParent == nullptr)
            result.push_back(entry.second->m_hWnd);
    return result;
}

} // namespace detail

using detail::FindWindowObject;
using detail::WindowObject;

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || lpWndClass->lpfnWndProc == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    const std::string key = detail::LowerName(lpWndClass->lpszClassName);
    auto& classes = detail::ClassTable();
    // The comparison ignores case and covers the built-in classes, so "BUTTON" cannot be
    // registered again.
    if (classes.count(key) != 0)
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The extra bytes are held between 0 and 4096: a request for -8 gives 0, one for 10000 gives
    // 4096.
    classes[key] = detail::WindowClass{lpWndClass->lpszClassName, lpWndClass->lpfnWndProc, lpWndClass->hbrBackground,
                                       lpWndClass->style, std::clamp(lpWndClass->cbWndExtra, 0, 4096)};
    return ATOM(0xC000 + classes.size());
}

// Windows of this class keep running, since they hold their own copies of its procedure and brush;
// only new ones can no longer be created.
extern "C" BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    return detail::ClassTable().erase(detail::LowerName(lpClassName)) != 0 ? TRUE : FALSE;
}

namespace
{
// Frame metrics of this layer (pixels): thin border, fixed (dialog) frame, sizing frame, caption bar, menu bar.
constexpr LONG kBorder = 1;
constexpr LONG kFixedFrame = 3;
constexpr LONG kSizingFrame = 4;
constexpr LONG kCaption = 22;
constexpr LONG kMenuBar = 19;

// How far a top-level window of this style reaches beyond its client area on each side (AdjustWindowRectEx of an
// empty rectangle, negated on the left and top). Child windows, and windows without frame styles, have no frame.
RECT FrameInsets(DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    RECT insets = {0, 0, 0, 0};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present. A plain
    // non-zero test would give a caption to a window that merely has a border.
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        insets.top += kCaption;
    if (bMenu)
        insets.top += kMenuBar;
    // One frame width applies, and the first match wins: sizing, then fixed, then thin. WS_CAPTION
    // alone includes WS_DLGFRAME, so it gets 3 on each side and 3 + 22 = 25 on top; with
    // WS_THICKFRAME it gets 4 and 26.
    LONG frame = 0;
    if ((dwStyle & WS_THICKFRAME) != 0)
        frame = kSizingFrame;
    else if ((dwExStyle & WS_EX_DLGMODALFRAME) != 0 || (dwStyle & WS_DLGFRAME) != 0)
        frame = kFixedFrame;
    else if ((dwStyle & WS_BORDER) != 0)
        frame = kBorder;
    insets.left += frame;
    insets.top += frame;
    insets.right += frame;
    insets.bottom += frame;
    return insets;
}

// Links the two rectangles of a window: m_kRect holds the client area, and adding these insets
// gives the whole window. For a child the two are the same.
RECT TopLevelInsets(const WindowObject& window)
{
    if ((window.m_uiStyle & WS_CHILD) != 0)
        return RECT{0, 0, 0, 0};
    return FrameInsets(window.m_uiStyle, FALSE, window.m_uiExStyle);
}
} // namespace

// Turns a wanted client area into the window size to ask for: {0, 0, 100, 100} with WS_CAPTION
// becomes {-3, -25, 103, 103}. CreateWindowExA takes the same insets off again.
extern "C" BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (lpRect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT insets = FrameInsets(dwStyle, bMenu, dwExStyle);
    lpRect->left -= insets.left;
    lpRect->top -= insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

extern "C" BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

// Builds the window, enters it in the table and only then sends WM_NCCREATE, WM_CREATE and
// WM_SIZE, in that order. WindowLock is held throughout, including while the window procedure
// runs.
extern "C" HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                                       int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam)
{
    // Handles grow by 4 and are not reused, so a stale handle does not come to mean a newer
    // window. Guarded by WindowLock.
    static uintptr_t s_uiNextHandle = 0x200000;
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    auto classIt = detail::ClassTable().find(detail::LowerName(lpClassName));
    if (classIt == detail::ClassTable().end())
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::shared_ptr<WindowObject> parent;
    if (hWndParent != nullptr)
    {
        // Checked before anything is built, so a bad parent leaves no half-made window behind.
        parent = FindWindowObject(hWndParent);
        if (!parent)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    auto window = std::make_shared<WindowObject>();
    window->m_hWnd = reinterpret_cast<HWND>(s_uiNextHandle);
    s_uiNextHandle += 4;
    // Everything needed from the class is copied now, before any message is sent, because a window
    // procedure may register or unregister classes.
    window->m_kClassName = classIt->second.m_kName;
    window->m_pfnProc = classIt->second.m_pfnProc;
    window->m_hClassBrush = classIt->second.m_hBrush;
    window->m_uiClassStyle = classIt->second.m_uiStyle;
    window->m_kExtra.assign(size_t(classIt->second.m_iWndExtra), 0);
    window->m_uiStyle = dwStyle;
    window->m_uiExStyle = dwExStyle;
    // A child window's menu handle is its control id; a top-level window's parent is only its owner.
    const bool isChild = (dwStyle & WS_CHILD) != 0 && parent;
    // An owner is not recorded, so GetParent returns null for an owned top-level window.
    window->m_hParent = isChild ? hWndParent : nullptr;
    window->m_uiId = isChild ? UINT(reinterpret_cast<uintptr_t>(hMenu)) : 0;
    window->m_hInstance = hInstance;
    // The default marker in X settles both coordinates and the one in nWidth both sizes, whatever
    // Y and nHeight say.
    if (X == CW_USEDEFAULT)
        X = 0, Y = 0;
    if (nWidth == CW_USEDEFAULT)
        nWidth = 640, nHeight = 480;
    // The size asked for is the whole window: a top-level window's frame takes its part, the rest is client area.
    const RECT insets = TopLevelInsets(*window);
    // Stores the client area. A WS_CAPTION window at (100, 100) sized 200 by 150 has insets of 3,
    // 25, 3 and 3, so it becomes {103, 125, 297, 247}, or 194 by 122. The maximums stop a window
    // smaller than its frame from getting a negative size.
    window->m_kRect = {LONG(X + insets.left), LONG(Y + insets.top),
                       LONG(X + std::max(insets.left, LONG(nWidth) - insets.right)),
                       LONG(Y + std::max(insets.top, LONG(nHeight) - insets.bottom))};
    window->m_kText = lpWindowName != nullptr ? lpWindowName : "";
    // The creating thread owns the window, and its queue is the one DestroyTree clears of timers.
    window->m_uiThreadId = GetCurrentThreadId();
    {
        // The entry must exist before the first message, because the functions a procedure calls
        // look the window up by handle. The inner block releases the table lock before anything is
        // sent.
        std::lock_guard<std::mutex> tableGuard(detail::WindowTableLock());
        detail::WindowTable()[reinterpret_cast<uintptr_t>(window->m_hWnd)] = window;
    }
    if (isChild)
        parent->m_kChildren.push_back(window->m_hWnd);
    detail::ResizeSurface(*window);
    HWND hWnd = window->m_hWnd;

    // Carries the whole-window position and size with defaults filled in, not the client area. It
    // lives on the stack, so a procedure must copy what it wants to keep.
    CREATESTRUCTA create = {};
    create.lpCreateParams = lpParam;
    create.hInstance = hInstance;
    create.hMenu = hMenu;
    create.hwndParent = hWndParent;
    create.cx = nWidth;
    create.cy = nHeight;
    create.x = X;
    create.y = Y;
    create.style = LONG(dwStyle);
    create.lpszName = lpWindowName;
    create.lpszClass = lpClassName;
    create.dwExStyle = dwExStyle;
    SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));
    // A result of -1 is the procedure refusing the window. It is then taken down the normal way,
    // so the procedure still gets WM_DESTROY and WM_NCDESTROY.
    if (SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
    {
        DestroyWindow(hWnd);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE. The local pointer would still
    // be valid, so the table has to be asked.
    if (!IsWindow(hWnd))
        return nullptr;
    // Reports the client size, not the size asked for.
    SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    if (window->IsVisible())
    {
        if (!isChild)
            detail::g_hActive = hWnd;
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    return hWnd;
}

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Done before the teardown, while the child's place in its parent is still known, so that the
    // parent repaints the uncovered area.
    if (window->m_hParent != nullptr && window->IsVisible())
    {
        RECT area = window->m_kRect;
        InvalidateRect(window->m_hParent, &area, TRUE);
    }
    detail::DestroyTree(hWnd);
    return TRUE;
}

extern "C" BOOL WINAPI IsWindow(HWND hWnd)
{
    return FindWindowObject(hWnd) ? TRUE : FALSE;
}

// Lets a replacement procedure pass messages on to the one it replaced. The call runs under
// WindowLock, which the thread may already hold.
extern "C" LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (lpPrevWndFunc == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

// Negative indexes name fixed fields, while zero and above are byte offsets into the window's
// extra bytes. A result of 0 may be a real value, so only the last error shows a failure.
extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->m_pfnProc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->m_hInstance);
    case GWLP_ID:
        return LONG_PTR(window->m_uiId);
    case GWL_STYLE:
        return LONG_PTR(window->m_uiStyle);
    case GWL_EXSTYLE:
        return LONG_PTR(window->m_uiExStyle);
    case GWLP_USERDATA:
        return window->m_lUserData;
    default:
        // The whole value must fit: with 16 extra bytes and an 8-byte LONG_PTR, offset 8 is
        // accepted and 9 is not.
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG_PTR) <= window->m_kExtra.size())
        {
            LONG_PTR value = 0;
            // Copied bytewise because the offset need not be aligned for a LONG_PTR.
            memcpy(&value, window->m_kExtra.data() + nIndex, sizeof(value));
            return value;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

// Stores the value and returns the one it replaced. Changing a style here only changes the bits:
// no message is sent and nothing is repainted, unlike ShowWindow and EnableWindow. GWLP_HINSTANCE
// can be read but not set.
extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before the switch overwrites it. The nested call takes WindowLock again, which a
    // recursive mutex allows.
    LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        window->m_pfnProc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GWLP_ID:
        window->m_uiId = UINT(dwNewLong);
        break;
    case GWL_STYLE:
        window->m_uiStyle = DWORD(dwNewLong);
        break;
    case GWL_EXSTYLE:
        window->m_uiExStyle = DWORD(dwNewLong);
        break;
    case GWLP_USERDATA:
        window->m_lUserData = dwNewLong;
        break;
    default:
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG_PTR) <= window->m_kExtra.size())
        {
            memcpy(window->m_kExtra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return previous;
}

// Truncates to fit and always terminates: "Button" with room for 4 gives "But" and returns 3. The
// terminator is not counted.
extern "C" int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window || lpClassName == nullptr || nMaxCount <= 0)
        return 0;
    const size_t count = std::min(window->m_kClassName.size(), size_t(nMaxCount - 1));
    memcpy(lpClassName, window->m_kClassName.data(), count);
    lpClassName[count] = '\0';
    return int(count);
}

extern "C" HWND WINAPI GetParent(HWND hWnd)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    return window ? window->m_hParent : nullptr;
}

// Searches direct children only, in creation order, so the first one wins when two share an id.
extern "C" HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> dialog = FindWindowObject(hDlg);
    if (!dialog)
        return nullptr;
    for (HWND child : dialog->m_kChildren)
        if (std::shared_ptr<WindowObject> window = FindWindowObject(child))
            if (int(window->m_uiId) == nIDDlgItem)
                return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

extern "C" BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    // The children (and theirs, depth first) in creation order; a copy, so the callback may destroy windows.
    std::vector<HWND> children;
    {
        // Held just for the copy; the callbacks run after this block has released it.
        std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
        std::shared_ptr<WindowObject> parent = FindWindowObject(hWndParent);
        if (!parent || lpEnumFunc == nullptr)
            return FALSE;
        children = parent->m_kChildren;
    }
    for (HWND child : children)
    {
        // An earlier callback may have destroyed this child, so the copied handle is checked again
        // before use.
        if (!IsWindow(child))
            continue;
        if (!lpEnumFunc(child, lParam))
            return FALSE;
        EnumChildWindows(child, lpEnumFunc, lParam);
    }
    return TRUE;
}

extern "C" int WINAPI GetDlgCtrlID(HWND hWnd)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    return window ? int(window->m_uiId) : 0;
}

// Starts at the parent, so a window is not its own child; descendants at any depth count.
extern "C" BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    for (HWND current = GetParent(hWnd); current != nullptr; current = GetParent(current))
        if (current == hWndParent)
            return TRUE;
    return FALSE;
}

// The text goes through the window procedure, so a control may treat it in its own way;
// DefWindowProcA is what stores it in m_kText.
extern "C" BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd))
        return FALSE;
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

// The count includes the terminator, and the result is whatever the window procedure answers;
// DefWindowProcA returns the characters copied without the terminator.
extern "C" int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    return int(SendMessageA(hWnd, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    return int(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was visible before, not whether the call worked. Any command other
// than SW_HIDE means show.
extern "C" BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    const BOOL wasVisible = window->IsVisible() ? TRUE : FALSE;
    const bool show = nCmdShow != SW_HIDE;
    // No change means no message and no repaint.
    if (show == (wasVisible != FALSE))
        return wasVisible;
    if (show)
        window->m_uiStyle |= WS_VISIBLE;
    else
        window->m_uiStyle &= ~DWORD(WS_VISIBLE);
    SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The parent repaints in both cases: after hiding, it has to fill in what the child covered.
    if (window->m_hParent != nullptr)
    {
        RECT area = window->m_kRect;
        InvalidateRect(window->m_hParent, &area, TRUE);
    }
    else if (show)
    {
        detail::g_hActive = hWnd;
    }
    if (show)
        InvalidateRect(hWnd, nullptr, TRUE);
    return wasVisible;
}

// A window is visible only if it and all its ancestors are. The last return is reached when a
// handle is not in the table.
extern "C" BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    for (std::shared_ptr<WindowObject> window = FindWindowObject(hWnd); window;
         window = FindWindowObject(window->m_hParent))
    {
        if (!window->IsVisible())
            return FALSE;
        if (window->m_hParent == nullptr)
            return TRUE;
    }
    return FALSE;
}

// Returns TRUE if the window was disabled before the call, so enabling a disabled window gives
// TRUE. Asking for the state it already has sends no message.
extern "C" BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    const BOOL wasDisabled = window->IsEnabled() ? FALSE : TRUE;
    if ((bEnable != FALSE) == window->IsEnabled())
        return wasDisabled;
    if (bEnable)
        window->m_uiStyle &= ~DWORD(WS_DISABLED);
    else
        window->m_uiStyle |= WS_DISABLED;
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    InvalidateRect(hWnd, nullptr, TRUE);
    return wasDisabled;
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    return window && window->IsEnabled() ? TRUE : FALSE;
}

// Takes whole-window positions and sizes, like CreateWindowExA, and converts them to the client
// area kept in m_kRect. The rectangle and the surface are updated before any message goes out, so
// handlers see the new state. The stacking argument is ignored.
extern "C" BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    const RECT before = window->m_kRect;
    const RECT insets = TopLevelInsets(*window);
    RECT after = before;
    // Moves the client area so that the frame's corner lands on X and Y: with insets of 3 and 25,
    // a request for (100, 100) puts it at (103, 125).
    if ((uFlags & SWP_NOMOVE) == 0)
        OffsetRect(&after, X + insets.left - before.left, Y + insets.top - before.top);
    if ((uFlags & SWP_NOSIZE) == 0)
    {
        // Measured from the corner already moved above, so the move must come first. A width of
        // 200 with 3 on each side leaves 194, and a size below the frame's gives 0.
        after.right = after.left + std::max(LONG(0), LONG(cx) - insets.left - insets.right);
        after.bottom = after.top + std::max(LONG(0), LONG(cy) - insets.top - insets.bottom);
    }
    window->m_kRect = after;
    detail::ResizeSurface(*window);
    const bool sized = (after.right - after.left) != (before.right - before.left) ||
                       (after.bottom - after.top) != (before.bottom - before.top);
    // Comes after the rectangle is stored, so ShowWindow invalidates the parent at the new place.
    if ((uFlags & SWP_SHOWWINDOW) != 0)
        ShowWindow(hWnd, SW_SHOW);
    if ((uFlags & SWP_HIDEWINDOW) != 0)
        ShowWindow(hWnd, SW_HIDE);
    if (sized)
        SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    if ((uFlags & SWP_NOREDRAW) == 0 && window->IsVisible())
    {
        if (window->m_hParent != nullptr)
        {
            // Both places need painting: the old one was uncovered and the new one is now covered.
            InvalidateRect(window->m_hParent, &before, TRUE);
            InvalidateRect(window->m_hParent, &after, TRUE);
        }
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    // Sent only on a real change, so a handler that sets the same position again does not start an
    // endless exchange.
    if (before.left != after.left || before.top != after.top || before.right != after.right ||
        before.bottom != after.bottom)
        detail::SendWindowPosChanged(hWnd);
    return TRUE;
}

// Reports the whole window, frame included, as it stands now rather than as it was asked for.
void detail::SendWindowPosChanged(HWND hWnd)
{
    RECT kWhole;
    if (!GetWindowRect(hWnd, &kWhole))
        return;
    // A child's place is in its parent's client area.
    if (HWND hParent = GetParent(hWnd))
    {
        // GetWindowRect works in screen coordinates, so the parent's client origin is subtracted
        // for a child. With the parent's client area at (103, 125), a child at screen (113, 145)
        // is reported at (10, 20).
        POINT kOrigin = {0, 0};
        ClientToScreen(hParent, &kOrigin);
        OffsetRect(&kWhole, -kOrigin.x, -kOrigin.y);
    }
    WINDOWPOS kPos = {hWnd,
                      nullptr,
                      int(kWhole.left),
                      int(kWhole.top),
                      int(kWhole.right - kWhole.left),
                      int(kWhole.bottom - kWhole.top),
                      SWP_NOZORDER};
    SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&kPos));
}

extern "C" BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | (bRepaint ? 0 : SWP_NOREDRAW));
}

// The client area starts at (0, 0) in its own coordinates, so right and bottom are its width and
// height.
extern "C" BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window || lpRect == nullptr)
        return FALSE;
    *lpRect = {0, 0, LONG(window->Width()), LONG(window->Height())};
    return TRUE;
}

// Adds the client origins from the window up to its top-level ancestor, whose own is a screen
// position. With a top-level client area at (103, 125) and a child at (10, 20), the child's (0, 0)
// becomes (113, 145).
extern "C" BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    if (lpPoint == nullptr || !IsWindow(hWnd))
        return FALSE;
    for (std::shared_ptr<WindowObject> window = FindWindowObject(hWnd); window;
         window = FindWindowObject(window->m_hParent))
    {
        lpPoint->x += window->m_kRect.left;
        lpPoint->y += window->m_kRect.top;
    }
    return TRUE;
}

// Finds where the client origin lies on the screen and subtracts it, leaving the point untouched
// on failure.
extern "C" BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    POINT origin = {0, 0};
    if (lpPoint == nullptr || !ClientToScreen(hWnd, &origin))
        return FALSE;
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

extern "C" BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    POINT origin = {0, 0};
    if (!window || lpRect == nullptr || !ClientToScreen(hWnd, &origin))
        return FALSE;
    // Puts back the frame that creation took off: a client area of 194 by 122 at (103, 125) with
    // insets of 3, 25, 3 and 3 gives {100, 100, 300, 250}.
    const RECT insets = TopLevelInsets(*window);
    *lpRect = {origin.x - insets.left, origin.y - insets.top, LONG(origin.x + window->Width() + insets.right),
               LONG(origin.y + window->Height() + insets.bottom)};
    return TRUE;
}

// Returns the window that had the focus, or null for a bad handle, which leaves the focus alone.
// Passing null takes the focus away from all windows.
extern "C" HWND WINAPI SetFocus(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    HWND previous = detail::g_hFocus;
    if (hWnd != nullptr && !IsWindow(hWnd))
        return nullptr;
    if (previous == hWnd)
        return previous;
    // Changed before the messages go out, so a handler that calls GetFocus already sees the new
    // window. The old window hears of its loss before the new one is told.
    detail::g_hFocus = hWnd;
    if (previous != nullptr && IsWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd != nullptr)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

extern "C" HWND WINAPI GetFocus(void)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    return detail::g_hFocus;
}

extern "C" HWND WINAPI SetCapture(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    HWND previous = detail::g_hCapture;
    // Anything that is not a window, null included, ends the capture.
    detail::g_hCapture = IsWindow(hWnd) ? hWnd : nullptr;
    if (previous != nullptr && previous != hWnd && IsWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

extern "C" HWND WINAPI GetCapture(void)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    return detail::g_hCapture;
}

extern "C" BOOL WINAPI ReleaseCapture(void)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    HWND previous = detail::g_hCapture;
    // Cleared before the message, so a handler that calls ReleaseCapture itself finds no capture
    // and sends nothing more.
    detail::g_hCapture = nullptr;
    if (previous != nullptr && IsWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

extern "C" HWND WINAPI GetActiveWindow(void)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    return IsWindow(detail::g_hActive) ? detail::g_hActive : nullptr;
}

// Returns 1 on success and 0 on failure. A null region removes the one in force.
extern "C" int WINAPI SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    if (hRgn == nullptr)
    {
        window->m_spRegion.reset();
    }
    else
    {
        auto region = detail::LookupGdi<detail::GdiRegion>(hRgn, detail::GdiKind::Region);
        if (!region)
            return 0;
        // The system owns the region from now on.
        window->m_spRegion = std::make_shared<detail::GdiRegion>(*region);
        // The window keeps its own copy, so the caller's handle is deleted and must not be used
        // after success. When the lookup above fails, nothing is deleted.
        DeleteObject(hRgn);
    }
    if (bRedraw)
        InvalidateRect(hWnd, nullptr, TRUE);
    return 1;
}

// Copies the window's region into one the caller has already created. A window without a region
// gives ERROR, and the caller's region is then left as it was.
extern "C" int WINAPI GetWindowRgn(HWND hWnd, HRGN hRgn)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    auto target = detail::LookupGdi<detail::GdiRegion>(hRgn, detail::GdiKind::Region);
    if (!window || !target || !window->m_spRegion)
        return ERROR;
    target->m_kBands = window->m_spRegion->m_kBands;
    return target->Complexity();
}

// This layer keeps no minimised state, so no window is ever iconic.
extern "C" BOOL WINAPI IsIconic(HWND)
{
    return FALSE;
}

// The fallback for messages a window procedure does not handle. Window text and font are stored
// here, so a procedure that keeps these messages to itself must store them too.
extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    switch (Msg)
    {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        window->m_kText = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(hWnd, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT:
    {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        // The count includes the terminator, so "Cancel" with room for 4 gives "Can" and returns
        // 3. Zero was turned away above, so the subtraction cannot wrap.
        const size_t count = std::min(window->m_kText.size(), size_t(wParam) - 1);
        memcpy(buffer, window->m_kText.data(), count);
        buffer[count] = '\0';
        return LRESULT(count);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(window->m_kText.size());
    case WM_SETFONT:
        window->m_hFont = reinterpret_cast<HGDIOBJ>(wParam);
        // The low word of lParam says whether to repaint at once with the new font.
        if (LOWORD(lParam) != 0)
            InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->m_hFont);
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        // Nothing is drawn, but the pair is still needed to answer the paint request; on the
        // platform, an update area left unanswered brings WM_PAINT back again.
        BeginPaint(hWnd, &paint);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
    {
        // Without a class brush nothing is painted, and 0 tells the sender that the background was
        // not erased.
        if (window->m_hClassBrush == nullptr)
            return 0;
        RECT client;
        GetClientRect(hWnd, &client);
        // The class brush may be a system colour index plus one instead of a handle, which
        // FillRect translates.
        FillRect(reinterpret_cast<HDC>(wParam), &client, window->m_hClassBrush);
        return 1;
    }
    case WM_CLOSE:
        // Closing destroys by default; a procedure that wants to stay open must not pass WM_CLOSE
        // on to here.
        DestroyWindow(hWnd);
        return 0;
    case WM_NCHITTEST:
        // Every point counts as client area, so the frame and caption have no hit zones of their
        // own here.
        return HTCLIENT;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // This is the cached brush shared by all users of the colour, so the receiver must not
        // delete it.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        return 0;
    }
}

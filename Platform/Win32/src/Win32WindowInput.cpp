// Injected input of the headless window backend: mouse clicks and moves routed to the control under the point
// (or to the window holding the capture), keys to the focus window, and the key and cursor state they leave.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Win32WindowDetail.h"
#include "WindowObjects.h"
#include "windows.h"

namespace detail
{
std::vector<HWND> TopLevelWindows();

namespace
{
POINT g_kCursor = {0, 0};
bool g_bLeftDown = false;

// The deepest visible child under a point given in the window's client coordinates; the point is converted.
HWND ChildAt(HWND hWnd, POINT& point)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return nullptr;
    // Later children lie on top.
    for (auto it = window->m_kChildren.rbegin(); it != window->m_kChildren.rend(); ++it)
    {
        std::shared_ptr<WindowObject> child = FindWindowObject(*it);
        if (!child || !child->IsVisible() || !PtInRect(&child->m_kRect, point))
            continue;
        POINT inner = {point.x - child->m_kRect.left, point.y - child->m_kRect.top};
        if (SendMessageA(*it, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) == HTTRANSPARENT)
            continue;
        point = inner;
        return ChildAt(*it, point);
    }
    return hWnd;
}

bool RouteMouse(HWND topLevel, int x, int y, UINT message)
{
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    std::shared_ptr<WindowObject> top = FindWindowObject(topLevel);
    if (!top)
        return false;
    POINT screen = {x + top->m_kRect.left, y + top->m_kRect.top};
    g_kCursor = screen;
    HWND capture = GetCapture();
    if (capture != nullptr)
    {
        POINT point = screen;
        ScreenToClient(capture, &point);
        return PostMessageA(capture, message, g_bLeftDown ? 1 : 0, MAKELPARAM(point.x, point.y)) != FALSE;
    }
    RECT client = {0, 0, LONG(top->Width()), LONG(top->Height())};
    POINT point = {x, y};
    if (!PtInRect(&client, point) || (top->m_spRegion && !top->m_spRegion->Contains(x, y)))
        return false;
    HWND target = ChildAt(topLevel, point);
    if (!IsWindowEnabled(target))
        return true; // a disabled control swallows the input
    return PostMessageA(target, message, g_bLeftDown ? 1 : 0, MAKELPARAM(point.x, point.y)) != FALSE;
}
} // namespace

bool IsHeadless()
{
    const char* headless = std::getenv("TALUVESTA_HEADLESS");
    if (headless != nullptr && std::strcmp(headless, "1") == 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0');
}

bool InjectMouseButton(HWND topLevel, int x, int y, bool down)
{
    g_bLeftDown = down;
    return RouteMouse(topLevel, x, y, down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
}

bool InjectClick(HWND topLevel, int x, int y)
{
    return InjectMouseButton(topLevel, x, y, true) && InjectMouseButton(topLevel, x, y, false);
}

bool InjectMouseMove(HWND topLevel, int x, int y)
{
    return RouteMouse(topLevel, x, y, WM_MOUSEMOVE);
}

bool InjectKey(HWND target, UINT virtualKey)
{
    if (target == nullptr)
        target = GetFocus();
    if (target == nullptr)
        return false;
    return PostMessageA(target, WM_KEYDOWN, virtualKey, 1) && PostMessageA(target, WM_KEYUP, virtualKey, 1);
}

} // namespace detail

extern "C" SHORT WINAPI GetKeyState(int nVirtKey)
{
    return nVirtKey == VK_LBUTTON && detail::g_bLeftDown ? SHORT(0x8000) : SHORT(0);
}

extern "C" SHORT WINAPI GetAsyncKeyState(int vKey)
{
    return GetKeyState(vKey);
}

extern "C" BOOL WINAPI GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    *lpPoint = detail::g_kCursor;
    return TRUE;
}

extern "C" HWND WINAPI WindowFromPoint(POINT Point)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    for (HWND top : detail::TopLevelWindows())
    {
        std::shared_ptr<detail::WindowObject> window = detail::FindWindowObject(top);
        if (!window || !window->IsVisible() || !PtInRect(&window->m_kRect, Point))
            continue;
        POINT point = {Point.x - window->m_kRect.left, Point.y - window->m_kRect.top};
        if (window->m_spRegion && !window->m_spRegion->Contains(point.x, point.y))
            continue;
        return detail::ChildAt(top, point);
    }
    return nullptr;
}

// Injected input of the headless window backend: mouse clicks and moves routed to the control under the point
// (or to the window holding the capture), keys to the focus window, and the key and cursor state they leave.
#include <atomic>
#include <cstdint>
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

// Key state as the input devices left it, one entry per virtual key: bit 0x80 down, bit 0x01 toggled (flipped
// on every press). Atomic so any thread may ask while the input thread records.
constexpr uint8_t kKeyDownBit = 0x80;
constexpr uint8_t kKeyToggledBit = 0x01;
std::atomic<uint8_t> g_aucKeyState[256] = {};

void RecordKey(UINT virtualKey, bool down)
{
    if (virtualKey > 0xFF)
        return;
    std::atomic<uint8_t>& state = g_aucKeyState[virtualKey];
    uint8_t current = state.load();
    uint8_t next;
    do
    {
        const bool press = down && (current & kKeyDownBit) == 0;
        next = uint8_t((down ? kKeyDownBit : 0) | ((current & kKeyToggledBit) ^ (press ? kKeyToggledBit : 0)));
    } while (!state.compare_exchange_weak(current, next));
}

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

// The MK_* flags of a mouse message from the key state the input left.
WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    const struct
    {
        UINT vk;
        WPARAM flag;
    } kFlags[] = {{VK_LBUTTON, MK_LBUTTON},
                  {VK_RBUTTON, MK_RBUTTON},
                  {VK_MBUTTON, MK_MBUTTON},
                  {VK_SHIFT, MK_SHIFT},
                  {VK_CONTROL, MK_CONTROL}};
    for (const auto& entry : kFlags)
    {
        if ((g_aucKeyState[entry.vk].load() & kKeyDownBit) != 0)
            flags |= entry.flag;
    }
    return flags;
}

// The last press, for telling double clicks: a second press of the same button on the same window within the
// double-click time and inside the double-click rectangle around the first (4 x 4 pixels) is a double click when
// the window's class asks for them (CS_DBLCLKS).
constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickHalfSize = 2;
struct LastPress
{
    UINT downMessage = 0;
    HWND target = nullptr;
    POINT screen = {0, 0};
    DWORD time = 0;
};
LastPress g_kLastPress;

// The double-click message of a press message, 0 for other messages.
UINT DoubleClickOf(UINT message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
        return WM_LBUTTONDBLCLK;
    case WM_RBUTTONDOWN:
        return WM_RBUTTONDBLCLK;
    case WM_MBUTTONDOWN:
        return WM_MBUTTONDBLCLK;
    default:
        return 0;
    }
}

// A press becomes a double click when it completes one; the press after a double click starts afresh.
UINT PressMessage(HWND target, UINT message, POINT screen)
{
    const UINT dblclk = DoubleClickOf(message);
    if (dblclk == 0)
        return message;
    const DWORD now = GetTickCount();
    std::shared_ptr<WindowObject> window = FindWindowObject(target);
    const bool wants = window && (window->m_uiClassStyle & CS_DBLCLKS) != 0;
    const bool second = wants && g_kLastPress.downMessage == message && g_kLastPress.target == target &&
                        now - g_kLastPress.time <= kDoubleClickTime &&
                        std::abs(screen.x - g_kLastPress.screen.x) <= kDoubleClickHalfSize &&
                        std::abs(screen.y - g_kLastPress.screen.y) <= kDoubleClickHalfSize;
    if (second)
    {
        g_kLastPress = LastPress{};
        return dblclk;
    }
    g_kLastPress = LastPress{message, target, screen, now};
    return message;
}

bool RouteMouse(HWND topLevel, int x, int y, UINT message)
{
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    std::shared_ptr<WindowObject> top = FindWindowObject(topLevel);
    if (!top)
        return false;
    POINT screen = {x + top->m_kRect.left, y + top->m_kRect.top};
    g_kCursor = screen;
    const WPARAM flags = MouseKeyFlags();
    HWND capture = GetCapture();
    if (capture != nullptr)
    {
        POINT point = screen;
        ScreenToClient(capture, &point);
        return PostMessageA(capture, PressMessage(capture, message, screen), flags, MAKELPARAM(point.x, point.y)) !=
               FALSE;
    }
    RECT client = {0, 0, LONG(top->Width()), LONG(top->Height())};
    POINT point = {x, y};
    if (!PtInRect(&client, point) || (top->m_spRegion && !top->m_spRegion->Contains(x, y)))
        return false;
    HWND target = ChildAt(topLevel, point);
    if (!IsWindowEnabled(target))
        return true; // a disabled control swallows the input
    return PostMessageA(target, PressMessage(target, message, screen), flags, MAKELPARAM(point.x, point.y)) != FALSE;
}

// The scan-code and extended-key bits (16-24) of a key message: the keyboard's set-1 scan codes of the keys the
// program reads; other keys carry 0.
uint32_t ScanCodeBits(UINT vk)
{
    static const char kLetters[] =
        "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
    static const uint8_t kDigits[] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    static const uint8_t kNumpad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    uint32_t scan = 0;
    bool extended = false;
    if (vk >= 'A' && vk <= 'Z')
        scan = uint8_t(kLetters[vk - 'A']);
    else if (vk >= '0' && vk <= '9')
        scan = kDigits[vk - '0'];
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        scan = kNumpad[vk - VK_NUMPAD0];
    else if (vk >= VK_F1 && vk <= VK_F10)
        scan = 0x3B + (vk - VK_F1);
    else
    {
        switch (vk)
        {
        case VK_ESCAPE:
            scan = 0x01;
            break;
        case VK_BACK:
            scan = 0x0E;
            break;
        case VK_TAB:
            scan = 0x0F;
            break;
        case VK_RETURN:
            scan = 0x1C;
            break;
        case VK_CONTROL:
            scan = 0x1D;
            break;
        case VK_SHIFT:
            scan = 0x2A;
            break;
        case VK_MENU:
            scan = 0x38;
            break;
        case VK_SPACE:
            scan = 0x39;
            break;
        case VK_MULTIPLY:
            scan = 0x37;
            break;
        case VK_SUBTRACT:
            scan = 0x4A;
            break;
        case VK_ADD:
            scan = 0x4E;
            break;
        case VK_DECIMAL:
            scan = 0x53;
            break;
        case VK_F11:
            scan = 0x57;
            break;
        case VK_F12:
            scan = 0x58;
            break;
        case VK_DIVIDE:
            scan = 0x35;
            extended = true;
            break;
        case VK_UP:
            scan = 0x48;
            extended = true;
            break;
        case VK_DOWN:
            scan = 0x50;
            extended = true;
            break;
        case VK_LEFT:
            scan = 0x4B;
            extended = true;
            break;
        case VK_RIGHT:
            scan = 0x4D;
            extended = true;
            break;
        case VK_HOME:
            scan = 0x47;
            extended = true;
            break;
        case VK_END:
            scan = 0x4F;
            extended = true;
            break;
        case VK_PRIOR:
            scan = 0x49;
            extended = true;
            break;
        case VK_NEXT:
            scan = 0x51;
            extended = true;
            break;
        case VK_INSERT:
            scan = 0x52;
            extended = true;
            break;
        case VK_DELETE:
            scan = 0x53;
            extended = true;
            break;
        default:
            break;
        }
    }
    return (scan << 16) | (extended ? 0x01000000u : 0u);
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
    return InjectMouseButtonOf(topLevel, x, y, MOUSE_LEFT, down);
}

bool InjectMouseButtonOf(HWND topLevel, int x, int y, MouseButton button, bool down)
{
    static const UINT kKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    const int index = int(button);
    if (index < 0 || index > 2)
        return false;
    RecordKey(kKeys[index], down);
    return RouteMouse(topLevel, x, y, down ? kDown[index] : kUp[index]);
}

bool InjectMouseWheel(HWND topLevel, int x, int y, int delta)
{
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    std::shared_ptr<WindowObject> top = FindWindowObject(topLevel);
    if (!top)
        return false;
    // The wheel goes to the focus window with the pointer's screen position, as on the platform.
    const POINT screen = {x + top->m_kRect.left, y + top->m_kRect.top};
    g_kCursor = screen;
    HWND target = GetFocus();
    if (target == nullptr)
        target = topLevel;
    const WPARAM wParam = MAKEWPARAM(WORD(MouseKeyFlags()), WORD(short(delta)));
    return PostMessageA(target, WM_MOUSEWHEEL, wParam, MAKELPARAM(screen.x, screen.y)) != FALSE;
}

bool InjectClick(HWND topLevel, int x, int y)
{
    return InjectMouseButton(topLevel, x, y, true) && InjectMouseButton(topLevel, x, y, false);
}

bool InjectMouseMove(HWND topLevel, int x, int y)
{
    return RouteMouse(topLevel, x, y, WM_MOUSEMOVE);
}

bool InjectKeyEvent(HWND target, UINT virtualKey, bool down)
{
    // A press of a key that is already down is an auto-repeat: bit 30 (previous state) is set.
    const bool wasDown = virtualKey <= 0xFF && (g_aucKeyState[virtualKey].load() & kKeyDownBit) != 0;
    // The key changes state like a keyboard's would, whether or not a window takes the message.
    RecordKey(virtualKey, down);
    if (target == nullptr)
        target = GetFocus();
    if (target == nullptr)
        return false;
    // Repeat count 1, the scan code in bits 16-23 and the extended-key bit 24; key-up carries the previous-state
    // and transition bits (30 and 31).
    LPARAM lParam = LPARAM(1u | ScanCodeBits(virtualKey));
    if (down)
        lParam |= wasDown ? LPARAM(0x40000000u) : 0;
    else
        lParam |= LPARAM(0xC0000000u);
    return PostMessageA(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, lParam) != FALSE;
}

bool InjectKey(HWND target, UINT virtualKey)
{
    const bool pressed = InjectKeyEvent(target, virtualKey, true);
    return InjectKeyEvent(target, virtualKey, false) && pressed;
}

} // namespace detail

// The headless backend keeps one key state for the whole program, so the message-synchronous state equals the
// asynchronous one, plus the toggle bit (Caps Lock and the like).
extern "C" SHORT WINAPI GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 0xFF)
        return 0;
    const uint8_t state = detail::g_aucKeyState[nVirtKey].load();
    return SHORT(((state & detail::kKeyDownBit) != 0 ? 0x8000 : 0) | (state & detail::kKeyToggledBit));
}

extern "C" SHORT WINAPI GetAsyncKeyState(int vKey)
{
    if (vKey < 0 || vKey > 0xFF)
        return 0;
    return (detail::g_aucKeyState[vKey].load() & detail::kKeyDownBit) != 0 ? SHORT(0x8000) : SHORT(0);
}

extern "C" BOOL WINAPI GetKeyboardState(PBYTE lpKeyState)
{
    if (lpKeyState == nullptr)
        return FALSE;
    for (int key = 0; key < 256; ++key)
        lpKeyState[key] = BYTE(detail::g_aucKeyState[key].load() & (detail::kKeyDownBit | detail::kKeyToggledBit));
    return TRUE;
}

extern "C" BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState)
{
    if (lpKeyState == nullptr)
        return FALSE;
    for (int key = 0; key < 256; ++key)
        detail::g_aucKeyState[key].store(uint8_t(lpKeyState[key] & (detail::kKeyDownBit | detail::kKeyToggledBit)));
    return TRUE;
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

/*
 * Converts the client point to screen coordinates to find the window there, then to that child's
 * coordinates, and sends the message synchronously.
 */
#include "AppChildMouse.h"

#include <cstdint>

#include <windows.h>

bool SendMouseToChildUnder(HWND hWindow, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    // The signed casts keep points left of or above the client area negative: 0xFFFF is -1, not
    // 65535.
    POINT kPoint = {static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
    const HWND hUnder = hWindow && ClientToScreen(hWindow, &kPoint) ? WindowFromPoint(kPoint) : nullptr;
    if (!hUnder || hUnder == hWindow || !IsChild(hWindow, hUnder) || !ScreenToClient(hUnder, &kPoint))
        return false;
    SendMessageA(hUnder, uiMessage, wParam, MAKELPARAM(kPoint.x, kPoint.y));
    return true;
}

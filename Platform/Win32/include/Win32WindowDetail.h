// Win32WindowDetail.h: the headless window backend's own controls, for tests and the program's terminal face.
//
// Purpose: inject mouse and key input into the message queues as a user would produce it, read back what a
//          top-level window shows, and choose where bitmap resources are read from.
// Threads: any thread. Failure: false / null results; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windef.h"

namespace detail
{

// The folder holding bitmap resources "<number>.bmp" (LoadBitmapA); empty = the program's folder + "res".
void SetResourceFolder(const std::string& folder);
std::string GetResourceFolder();
// Decodes the bytes of a bitmap resource file (what LoadBitmapA reads from "<number>.bmp") into a new bitmap.
// NULL with ERROR_INVALID_DATA for anything malformed or unsupported. The caller deletes it with DeleteObject.
HBITMAP LoadBmpFromMemory(const uint8_t* data, size_t size);

// Whether windows are asked to run headless: TALUVESTA_HEADLESS=1, or no DISPLAY / WAYLAND_DISPLAY.
bool IsHeadless();
// Whether top-level windows appear on a display (the SDL backend). The first call chooses the backend for the
// process (call it from the thread that will own the windows, usually the main thread); when no display opens,
// windows stay headless and the answer is false.
bool HasWindowDisplay();
// A copy of what the display shows of a top-level window, as a 32-bit bitmap; NULL when headless or before it
// was first shown. The caller deletes it with DeleteObject.
HBITMAP CaptureDisplayedWindow(HWND topLevel);

// Posts the mouse messages a click at a point of a top-level window's client area produces (button down and up
// to the visible, enabled child under the point, in that child's coordinates). False when the point lies
// outside the window or its region.
bool InjectClick(HWND topLevel, int x, int y);
bool InjectMouseButton(HWND topLevel, int x, int y, bool down);
// Any of the three buttons. A press that completes a double click (same button and window, within 500 ms and
// 2 pixels of the first press) arrives as WM_xBUTTONDBLCLK when the window's class has CS_DBLCLKS. Mouse
// messages carry the MK_* flags of the buttons, Shift and Ctrl held.
enum MouseButton
{
    MOUSE_LEFT = 0,
    MOUSE_RIGHT = 1,
    MOUSE_MIDDLE = 2
};
bool InjectMouseButtonOf(HWND topLevel, int x, int y, MouseButton button, bool down);
// Turns the wheel by 'delta' (WHEEL_DELTA per notch, negative toward the user) with the pointer at a point of the
// window's client area: WM_MOUSEWHEEL to the focus window (else the window), the delta in wParam's high word and
// the key flags in its low word, the pointer's screen position in lParam.
bool InjectMouseWheel(HWND topLevel, int x, int y, int delta);
bool InjectMouseMove(HWND topLevel, int x, int y);
// Presses (down) or releases a virtual key: the key state that GetAsyncKeyState and GetKeyState answer changes at
// once, and WM_KEYDOWN or WM_KEYUP is posted to the focus window (or to 'target' when it is not NULL). False when
// no window took the message; the key state has changed all the same. The message's lParam carries the key's
// scan code (bits 16-24), and a press of a key already down is an auto-repeat (bit 30 set).
bool InjectKeyEvent(HWND target, UINT virtualKey, bool down);
// A press and release of a virtual key (InjectKeyEvent down, then up).
bool InjectKey(HWND target, UINT virtualKey);

// A copy of what a top-level window shows, as a 32-bit top-down bitmap of its size; pixels outside the window
// region are black. NULL for an unknown window. The caller deletes it with DeleteObject.
HBITMAP CaptureWindow(HWND topLevel);

// Paints every invalid window of the calling thread now (what the pump would do when idle).
void PaintPendingWindows();

// The keyboard layout GetKeyboardLayout answers. Until one is set it comes from TALUVESTA_KEYBOARD_LAYOUT (hex,
// e.g. "0411" or "04110411"), else from the language of the ANSI code page (949 Korean 0x0412, 932 Japanese 0x0411,
// 936 0x0804, 950 0x0404, anything else 0x0409). With postChange, WM_INPUTLANGCHANGE (the character set in
// wParam, the layout in lParam) is posted to every top-level window, as a user switching the layout causes.
void SetKeyboardLayout(HKL layout, bool postChange);
// The character set of a layout's language (129 Korean, 128 Japanese, 134 and 136 Chinese, else 0).
UINT CharSetOfLayout(HKL layout);

// The system caret as the program left it: false when there is none.
bool GetCaretState(HWND& owner, RECT& rect, bool& shown);

// Text typed into shown windows (SDL2's text editing and text input events) goes to this handler when one is set
// (the input-method layer sets it): editing events carry the composition (UTF-8) with its cursor, input events
// the committed text. Without a handler, typed ASCII characters become WM_CHAR. Returns the handler it replaces.
struct TextInputEvent
{
    bool m_bEditing = false;
    const char* m_pcUtf8 = "";
    int m_iCursor = 0; // characters (code points) of the composition before the cursor
};
using TextInputHandler = void (*)(HWND target, const TextInputEvent& event);
TextInputHandler SetTextInputHandler(TextInputHandler handler);
TextInputHandler GetTextInputHandler();

// Empties the in-process clipboard (tests; the SDL clipboard is the display's).
void ResetClipboard();

} // namespace detail

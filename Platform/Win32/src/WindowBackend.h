// The window backends of the window layer: where top-level windows appear. The headless backend (always there)
// keeps windows as objects only; the SDL backend shows each visible top-level window as a borderless SDL window,
// presents its surface after painting and turns SDL input into the window messages. The backend is chosen once,
// at the first use, from the environment (TALUVESTA_HEADLESS, the display) and falls back to headless.
// Threads: OnPainted and OnDestroyed may come from any thread; Pump runs on the thread that owns the windows and
// is the only place that calls SDL.
#pragma once

#include <memory>

#include "windef.h"

struct SDL_Window;

namespace detail
{

class WindowBackend
{
public:
    virtual ~WindowBackend() = default;
    virtual bool ShowsWindows() const = 0;
    // A top-level window's surface changed (it is presented at the next Pump of its thread).
    virtual void OnPainted(HWND topLevel) = 0;
    virtual void OnDestroyed(HWND topLevel) = 0;
    // Called by the message pump of a thread: input in, changed windows out.
    virtual void Pump(DWORD threadId) = 0;
    // A copy of what the display shows of a window (NULL when it shows nothing).
    virtual HBITMAP CaptureShown(HWND topLevel) = 0;
    // The window's SDL window remade for OpenGL, for a device presenting into it (Win32GLWindowDetail.h).
    virtual SDL_Window* AcquireGLWindow(HWND) { return nullptr; }
    virtual void ReleaseGLWindow(HWND) {}
};

// Chooses the backend at the first call (on the thread that will own the windows).
WindowBackend& ActiveWindowBackend();
// The backend when one was chosen already, else null (for calls from any thread that must not choose).
WindowBackend* ChosenWindowBackend();
// The SDL backend, or null when SDL's video cannot start.
std::unique_ptr<WindowBackend> CreateWindowBackendSDL();

// The platform's close path for a request from outside (a signal, a lost display): WM_CLOSE posted to each shown
// top-level window (to every top-level window when none is shown), as the user closing them. False when there
// was no window. Any thread.
bool PostCloseToTopLevelWindows();
// Headless: SIGINT and SIGTERM (where they are at their default action) post that close; a second one, or one
// while the program has no window, ends the process as the signal's default action would. Once per process.
void InstallCloseSignals();

} // namespace detail

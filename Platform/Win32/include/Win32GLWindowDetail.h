// Win32GLWindowDetail.h: the seam between the window layer and the Direct3D 9 stand-in's windowed GL context.
//
// Purpose: when top-level windows appear on a display (the SDL backend), a device that presents into a window
//          draws into the very SDL window that shows it: AcquireGLWindow remakes that window's SDL window as an
//          OpenGL window of its client size and hands it over; the window layer keeps owning it (its position,
//          size and visibility follow the window, and its events become the window's messages), the device only
//          creates a GL context on it. Set the SDL GL attributes before the call: the window takes its pixel
//          format from them. While acquired, the window's GDI surface is no longer presented.
// Threads: the thread that owns the window (the one whose message pump runs the SDL backend).
// Failure: AcquireGLWindow answers null when windows are headless, for an unknown, child or foreign-thread
//          window, or when SDL cannot make the window; the caller then renders elsewhere.
#pragma once

#include "windef.h"

struct SDL_Window;

namespace detail
{

// The OpenGL SDL window that shows a top-level window; each successful call is matched by ReleaseGLWindow.
SDL_Window* AcquireGLWindow(HWND topLevel);
// Gives an acquired window back (after its GL context is gone). When the window still exists it is shown again
// through its GDI surface; when it was destroyed meanwhile, its SDL window goes now. Any thread.
void ReleaseGLWindow(HWND topLevel);

// Watches the display connection of an SDL window (once per process; X11 only): when the display goes away the
// connection is marked lost instead of the display library ending the process. Any thread.
void WatchDisplayConnection(SDL_Window* pkWindow);
// True once the display connection is lost: nothing may be drawn into, shown on or destroyed through the display
// any more (its windows are gone with it); the window layer closes the program's windows. Any thread.
bool IsDisplayLost();

} // namespace detail

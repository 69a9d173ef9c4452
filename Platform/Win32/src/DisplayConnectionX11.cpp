// Watching the display connection. When the X server ends, Xlib would end the process from inside whatever call
// met the broken connection or the window taken down with it (or a caller would loop on it); these handlers (I/O
// errors and protocol errors) mark the connection lost and return
// instead, and the window layer then stops talking to the display and closes the windows through the platform's
// close path. Kept out of unity builds: Xlib's macros must not reach the platform headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

#include "Win32GLWindowDetail.h"

namespace detail
{
namespace
{
std::atomic<bool> g_bDisplayLost{false};

int OnDisplayIOError(Display*)
{
    g_bDisplayLost = true;
    return 0;
}

void OnDisplayIOErrorExit(Display*, void*)
{
    // Returning keeps the process; Xlib answers every later call on this connection as failed.
    g_bDisplayLost = true;
}

// A protocol error: when the X server ends it takes its windows down first, so a call on a window or GL drawable
// can fail before the connection breaks (GLXBadDrawable on a buffer swap). Xlib's default handler would print it
// and end the process from inside that call (exit 1, with the program's threads still running); the display
// counts as lost instead, and the windows close through the platform's close path. Handlers that SDL or the GL
// driver set around their own probing calls take precedence while they are installed.
int OnDisplayError(Display*, XErrorEvent*)
{
    g_bDisplayLost = true;
    return 0;
}
} // namespace

void WatchDisplayConnection(SDL_Window* pkWindow)
{
    static std::once_flag s_kOnce;
    if (pkWindow == nullptr)
        return;
    SDL_SysWMinfo kInfo;
    SDL_VERSION(&kInfo.version);
    if (!SDL_GetWindowWMInfo(pkWindow, &kInfo) || kInfo.subsystem != SDL_SYSWM_X11 || kInfo.info.x11.display == nullptr)
        return;
    Display* pkDisplay = kInfo.info.x11.display;
    std::call_once(s_kOnce,
                   [pkDisplay]
                   {
                       XSetIOErrorHandler(&OnDisplayIOError);
                       XSetIOErrorExitHandler(pkDisplay, &OnDisplayIOErrorExit, nullptr);
                       XSetErrorHandler(&OnDisplayError);
                   });
}

bool IsDisplayLost()
{
    return g_bDisplayLost.load();
}

} // namespace detail

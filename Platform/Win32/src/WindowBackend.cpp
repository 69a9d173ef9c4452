// The choice of the window backend and the headless backend.
#include "WindowBackend.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "Win32GLWindowDetail.h"
#include "Win32WindowDetail.h"

namespace detail
{
namespace
{
// Picks one window backend for the process on first use and forwards display requests to it. Calls
// that may trigger the choice go through ActiveWindowBackend; a release reads the atomic pointer
// instead, which stays null until the choice is complete.
class WindowBackendNull : public WindowBackend
{
public:
    bool ShowsWindows() const override { return false; }
    void OnPainted(HWND) override {}
    void OnDestroyed(HWND) override {}
    void Pump(DWORD) override {}
    HBITMAP CaptureShown(HWND) override { return nullptr; }
};
std::atomic<WindowBackend*> g_pkChosen{nullptr};
} // namespace

WindowBackend* ChosenWindowBackend()
{
    return g_pkChosen.load();
}

WindowBackend& ActiveWindowBackend()
{
    static std::unique_ptr<WindowBackend> s_spBackend;
    static std::once_flag s_kOnce;
    std::call_once(s_kOnce,
                   []
                   {
                       if (!IsHeadless())
                       {
                           s_spBackend = CreateWindowBackendSDL();
                           if (!s_spBackend)
                               std::fprintf(stderr, "windows: no display could be opened, running headless\n");
                       }
                       // Reached with a null pointer both when headless was asked for and when SDL
                       // failed to start.
                       if (!s_spBackend)
                       {
                           s_spBackend = std::make_unique<WindowBackendNull>();
                           // SDL reports SIGINT and SIGTERM as SDL_QUIT; without it the headless
                           // case needs its own handlers.
                           InstallCloseSignals();
                       }
                       g_pkChosen = s_spBackend.get();
                   });
    return *s_spBackend;
}

bool HasWindowDisplay()
{
    // Asking can make the choice, which ties an SDL backend to the calling thread.
    return ActiveWindowBackend().ShowsWindows();
}

HBITMAP CaptureDisplayedWindow(HWND topLevel)
{
    return ActiveWindowBackend().CaptureShown(topLevel);
}

SDL_Window* AcquireGLWindow(HWND topLevel)
{
    return ActiveWindowBackend().AcquireGLWindow(topLevel);
}

void ReleaseGLWindow(HWND topLevel)
{
    // With no backend chosen nothing was acquired, so a release has nothing to do.
    if (WindowBackend* pkBackend = ChosenWindowBackend())
        pkBackend->ReleaseGLWindow(topLevel);
}

} // namespace detail

// Requests from outside the program to end it, turned into the platform's close path: a WM_CLOSE to each top-level
// window, as the user closing it, so that the program's own handling (saving, joining, WM_QUIT) runs.
// - Signals: with a display, SDL turns SIGINT and SIGTERM into its quit event (WindowBackendSDL); headless, the
//   handler below only writes the signal's number into a pipe, and a thread of its own posts the close.
// - A lost display: the SDL backend closes the windows the same way (DisplayConnectionX11.cpp notices the loss).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "WindowBackend.h"
#include "windows.h"

namespace detail
{
std::vector<HWND> TopLevelWindows();

namespace
{
int g_aiSignalPipe[2] = {-1, -1};

// Only async-signal-safe calls: one write that never blocks (a full pipe already holds a request).
extern "C" void OnCloseSignal(int iSignal)
{
    const int iSaved = errno;
    const unsigned char ucSignal = static_cast<unsigned char>(iSignal);
    [[maybe_unused]] const ssize_t iWritten = write(g_aiSignalPipe[1], &ucSignal, 1);
    errno = iSaved;
}

// Ends the process as the signal's default action would.
void EndAsSignalled(int iSignal)
{
    signal(iSignal, SIG_DFL);
    kill(getpid(), iSignal);
}

void RunSignalCloser()
{
    bool bClosing = false;
    for (;;)
    {
        unsigned char ucSignal = 0;
        const ssize_t iRead = read(g_aiSignalPipe[0], &ucSignal, 1);
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead != 1)
            return;
        // A second request while the windows close (a second Ctrl+C), or one that finds no window to close, ends
        // the process at once: nothing else would.
        if (bClosing || !PostCloseToTopLevelWindows())
        {
            EndAsSignalled(ucSignal);
            continue;
        }
        bClosing = true;
        std::fprintf(stderr, "windows: %s received, closing the windows\n", ucSignal == SIGINT ? "SIGINT" : "SIGTERM");
    }
}
} // namespace

bool PostCloseToTopLevelWindows()
{
    // The windows a user could close; with none shown, every top-level window.
    std::vector<HWND> kTargets;
    const std::vector<HWND> kAll = TopLevelWindows();
    for (HWND hWnd : kAll)
        if (IsWindowVisible(hWnd))
            kTargets.push_back(hWnd);
    if (kTargets.empty())
        kTargets = kAll;
    bool bPosted = false;
    for (HWND hWnd : kTargets)
        bPosted = PostMessageA(hWnd, WM_CLOSE, 0, 0) != FALSE || bPosted;
    return bPosted;
}

void InstallCloseSignals()
{
    static std::once_flag s_kOnce;
    std::call_once(s_kOnce,
                   []
                   {
                       if (pipe2(g_aiSignalPipe, O_CLOEXEC) != 0)
                           return;
                       fcntl(g_aiSignalPipe[1], F_SETFL, O_NONBLOCK);
                       std::thread(&RunSignalCloser).detach();
                       for (int iSignal : {SIGINT, SIGTERM})
                       {
                           // A signal the program's starter ignores (a background job's SIGINT) stays ignored, and a
                           // handler installed by someone else stays theirs.
                           struct sigaction kOld = {};
                           if (sigaction(iSignal, nullptr, &kOld) != 0 || (kOld.sa_flags & SA_SIGINFO) != 0 ||
                               kOld.sa_handler != SIG_DFL)
                               continue;
                           struct sigaction kAction = {};
                           kAction.sa_handler = &OnCloseSignal;
                           sigemptyset(&kAction.sa_mask);
                           kAction.sa_flags = SA_RESTART;
                           sigaction(iSignal, &kAction, nullptr);
                       }
                   });
}

} // namespace detail

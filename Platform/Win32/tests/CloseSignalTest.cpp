// Headless windows and the end requests of a terminal: SIGTERM posts WM_CLOSE to the shown top-level window (the
// window procedure decides what follows), and a second request while the windows close ends the process as the
// signal's default action. Runs in a child process: the handlers belong to the process.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ChildTest.h"
#include "Win32WindowDetail.h"
#include "windows.h"

namespace
{
int g_iCloses = 0;

LRESULT CALLBACK KeepOpenProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_CLOSE)
    {
        ++g_iCloses; // kept open, as a program that asks first would
        return 0;
    }
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

TEST(CloseSignalTest, SigtermClosesTheWindowsThenASecondOneEndsTheProcess)
{
    // The child ends by the second signal; any other end (an exit code) means a step failed.
    EXPECT_EQ(RunTestInChildProcess("CloseSignalTest.ChildClosesOnSigterm", {"TALUVESTA_CLOSE_CHILD=1"}), -1)
        << "the child's output above tells what failed";
}

TEST(CloseSignalTest, ChildClosesOnSigterm)
{
    const char* pcChild = std::getenv("TALUVESTA_CLOSE_CHILD");
    if (pcChild == nullptr || std::string(pcChild) != "1")
        GTEST_SKIP() << "runs in the child process of SigtermClosesTheWindowsThenASecondOneEndsTheProcess";
    ASSERT_FALSE(detail::HasWindowDisplay());
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &KeepOpenProc;
    kClass.lpszClassName = "CloseSignalTest";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    HWND hShown = CreateWindowExA(0, "CloseSignalTest", "shown", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND hHidden = CreateWindowExA(0, "CloseSignalTest", "hidden", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(hShown, nullptr);
    ASSERT_NE(hHidden, nullptr);

    raise(SIGTERM);
    MSG kMsg;
    HWND hClosed = nullptr;
    const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_iCloses == 0 && std::chrono::steady_clock::now() < kEnd)
    {
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        {
            if (kMsg.message == WM_CLOSE)
                hClosed = kMsg.hwnd;
            DispatchMessageA(&kMsg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (g_iCloses != 1 || hClosed != hShown)
    {
        ADD_FAILURE() << g_iCloses << " closes; only the shown window is asked";
        std::_Exit(3);
    }
    // The program kept its window: the next request ends it.
    raise(SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ADD_FAILURE() << "still running after the second SIGTERM";
    std::_Exit(4);
}
} // namespace

// The SDL window backend, run in a child process of this test program on SDL's offscreen video driver (the
// backend is chosen once per process; TALUVESTA_SDL_DRIVER picks another driver, e.g. x11 under Xvfb): a painted
// window is presented, its SDL window takes SDL mouse input as
// window messages, and closing it from the window manager reaches the window. On an X display of its own (Xvfb,
// skipped where it cannot start), a window with a region appears centred on the screen with that shape.
#include <gtest/gtest.h>

#include "ChildTest.h"
#include "XvfbDisplay.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "Win32WindowDetail.h"
#include "windows.h"

namespace
{
std::vector<int> g_kSdlCommands;
bool g_bSdlClosed = false;

LRESULT CALLBACK SdlTestProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_COMMAND)
        g_kSdlCommands.push_back(LOWORD(wParam));
    if (uiMsg == WM_CLOSE)
        g_bSdlClosed = true;
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

void PumpSdlRounds(int iRounds)
{
    MSG kMsg;
    for (int i = 0; i < iRounds; ++i)
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
}

SDL_Window* ShownWindowOf(HWND hWnd)
{
    for (Uint32 uiId = 1; uiId < 64; ++uiId)
        if (SDL_Window* pkWindow = SDL_GetWindowFromID(uiId))
            if (SDL_GetWindowData(pkWindow, "hwnd") == hWnd)
                return pkWindow;
    return nullptr;
}

TEST(WindowBackendSDLTest, RunsShownWindowsInAChildProcess)
{
    const char* pcDriver = std::getenv("TALUVESTA_SDL_DRIVER");
    const std::string kDriver = pcDriver != nullptr ? pcDriver : "offscreen";
    // The display driver's libraries keep allocations for the life of the process, so the child does not look
    // for leaks; this program's own window code is leak-checked in the parent, where it runs headless.
    std::vector<std::string> kEnvironment = {"SDL_VIDEODRIVER=" + kDriver, "TALUVESTA_SDL_CHILD=1"};
    const char* pcDisplay = std::getenv("DISPLAY");
    kEnvironment.push_back(std::string("DISPLAY=") +
                           (kDriver != "offscreen" && pcDisplay != nullptr ? pcDisplay : ":0"));
    EXPECT_EQ(RunTestInChildProcess("WindowBackendSDLTest.ChildShowsPaintsAndTakesInput", kEnvironment), 0)
        << "the child's output above tells what failed";
}

TEST(WindowBackendSDLTest, ChildShowsPaintsAndTakesInput)
{
    const char* pcChild = std::getenv("TALUVESTA_SDL_CHILD");
    if (pcChild == nullptr || std::string(pcChild) != "1")
        GTEST_SKIP() << "runs in the child process of RunsShownWindowsInAChildProcess";
    ASSERT_TRUE(detail::HasWindowDisplay()) << SDL_GetError();

    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &SdlTestProc;
    kClass.hbrBackground = CreateSolidBrush(RGB(200, 0, 0));
    kClass.lpszClassName = "SdlTestWindow";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    HWND hWnd = CreateWindowExA(0, "SdlTestWindow", "shown", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HWND hButton = CreateWindowExA(0, "Button", "go", WS_CHILD | WS_VISIBLE, 50, 30, 60, 30, hWnd,
                                   reinterpret_cast<HMENU>(INT_PTR(5)), nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    // Shaped where the video driver can (the offscreen one cannot: the whole rectangle is drawn).
    ASSERT_NE(SetWindowRgn(hWnd, CreateRectRgn(5, 0, 200, 100), TRUE), 0);
    PumpSdlRounds(3);

    HBITMAP hShown = detail::CaptureDisplayedWindow(hWnd);
    ASSERT_NE(hShown, nullptr);
    HDC hDc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDc, hShown);
    EXPECT_EQ(GetPixel(hDc, 10, 10), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(hDc, 50, 30), GetSysColor(COLOR_BTNSHADOW)); // the button's frame
    SelectObject(hDc, hOld);
    DeleteDC(hDc);
    DeleteObject(hShown);

    SDL_Window* pkShown = ShownWindowOf(hWnd);
    ASSERT_NE(pkShown, nullptr);
    for (Uint32 uiType : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)})
    {
        SDL_Event kEvent = {};
        kEvent.type = uiType;
        kEvent.button.windowID = SDL_GetWindowID(pkShown);
        kEvent.button.button = SDL_BUTTON_LEFT;
        kEvent.button.state = uiType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        kEvent.button.x = 80;
        kEvent.button.y = 45;
        ASSERT_EQ(SDL_PushEvent(&kEvent), 1);
        PumpSdlRounds(2);
    }
    EXPECT_EQ(g_kSdlCommands, std::vector<int>{5});

    SDL_Event kClose = {};
    kClose.type = SDL_WINDOWEVENT;
    kClose.window.windowID = SDL_GetWindowID(pkShown);
    kClose.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&kClose), 1);
    PumpSdlRounds(2);
    EXPECT_TRUE(g_bSdlClosed);
    EXPECT_FALSE(IsWindow(hWnd));
    PumpSdlRounds(1);
    EXPECT_EQ(ShownWindowOf(hWnd), nullptr);
}
TEST(WindowBackendSDLTest, AShapedWindowIsCentredOnAnXDisplayWithItsShape)
{
    XvfbDisplay kDisplay(640, 480);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << "no X display for the test: " << kDisplay.GetError();
    EXPECT_EQ(RunTestInChildProcess("WindowBackendSDLTest.ChildShowsAShapedWindow",
                                    {"SDL_VIDEODRIVER=x11", "TALUVESTA_SDL_CHILD=1", "DISPLAY=" + kDisplay.GetName()}),
              0)
        << "the child's output above tells what failed";
}

TEST(WindowBackendSDLTest, ChildShowsAShapedWindow)
{
    const char* pcChild = std::getenv("TALUVESTA_SDL_CHILD");
    const char* pcDisplay = std::getenv("DISPLAY");
    if (pcChild == nullptr || std::string(pcChild) != "1" || pcDisplay == nullptr)
        GTEST_SKIP() << "runs in the child process of AShapedWindowIsCentredOnAnXDisplayWithItsShape";
    ASSERT_TRUE(detail::HasWindowDisplay()) << SDL_GetError();

    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &DefWindowProcA;
    kClass.hbrBackground = CreateSolidBrush(RGB(0, 0, 200));
    kClass.lpszClassName = "SdlShapedWindow";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    // Made at the top left and shaped before it is shown, as the launcher's dialog is: the window without its
    // top-left 40 x 40 corner.
    HWND hWnd =
        CreateWindowExA(0, "SdlShapedWindow", "shaped", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HRGN hShape = CreateRectRgn(0, 40, 200, 100);
    HRGN hTop = CreateRectRgn(40, 0, 200, 40);
    CombineRgn(hShape, hShape, hTop, RGN_OR);
    DeleteObject(hTop);
    ASSERT_NE(SetWindowRgn(hWnd, hShape, TRUE), 0);
    ShowWindow(hWnd, SW_SHOW);
    UpdateWindow(hWnd);

    // The screen shows the window centred, (220, 190) to (420, 290), and the black root through the corner.
    const auto Pixel = [](const std::vector<uint32_t>& kScreen, int x, int y) { return kScreen[size_t(y) * 640 + x]; };
    std::vector<uint32_t> kScreen;
    for (int i = 0; i < 100; ++i)
    {
        PumpSdlRounds(1);
        ASSERT_TRUE(XvfbDisplay::CaptureScreen(pcDisplay, 0, 0, 640, 480, kScreen));
        if (Pixel(kScreen, 300, 250) == 0x0000c8)
            break;
        SDL_Delay(20);
    }
    struct Place
    {
        int x, y;
        uint32_t uiColor;
    };
    const Place akPlaces[] = {{300, 250, 0x0000c8}, {221, 289, 0x0000c8}, {419, 191, 0x0000c8}, {261, 191, 0x0000c8},
                              {221, 191, 0},        {258, 228, 0},        {219, 250, 0},        {300, 189, 0},
                              {420, 250, 0},        {300, 290, 0}};
    for (const Place& kPlace : akPlaces)
        EXPECT_EQ(Pixel(kScreen, kPlace.x, kPlace.y), kPlace.uiColor) << kPlace.x << "," << kPlace.y;
    RECT kRect = {};
    ASSERT_TRUE(GetWindowRect(hWnd, &kRect));
    EXPECT_EQ(kRect.left, 220);
    EXPECT_EQ(kRect.top, 190);
    DestroyWindow(hWnd);
    PumpSdlRounds(1);
}
} // namespace

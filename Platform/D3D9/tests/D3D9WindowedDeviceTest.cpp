// A windowed GL device on a display: it presents into the SDL window that shows its device window (one window,
// not two), and that window's display events reach the window procedure as window messages. Runs in a child
// process of this test program on SDL's offscreen video driver (window backend and context kind are chosen once
// per process); TALUVESTA_SDL_DRIVER picks another driver, e.g. x11 under Xvfb. On an X display of its own (Xvfb,
// skipped with a message where it cannot start) the context's swap interval follows the presentation interval, and
// presents that wait for the refresh are paced.
#include <gtest/gtest.h>

#include "ChildTest.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "D3D9Backend.h"
#include "Win32WindowDetail.h"
#include "XvfbDisplay.h"
#include "d3d9.h"
#include "windows.h"

namespace
{
struct Received
{
    UINT m_uiMsg;
    WPARAM m_wParam;
    LPARAM m_lParam;
};
std::vector<Received> g_kReceived;

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_KEYDOWN || uiMsg == WM_KEYUP || uiMsg == WM_SIZE || uiMsg == WM_CLOSE || uiMsg == WM_SETCURSOR)
        g_kReceived.push_back({uiMsg, wParam, lParam});
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

void Pump(int iRounds = 2)
{
    MSG kMsg;
    for (int i = 0; i < iRounds; ++i)
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
}

std::vector<SDL_Window*> AllSdlWindows()
{
    std::vector<SDL_Window*> kWindows;
    for (Uint32 uiId = 1; uiId < 64; ++uiId)
        if (SDL_Window* pkWindow = SDL_GetWindowFromID(uiId))
            kWindows.push_back(pkWindow);
    return kWindows;
}

SDL_Window* ShownWindowOf(HWND hWnd)
{
    for (SDL_Window* pkWindow : AllSdlWindows())
        if (SDL_GetWindowData(pkWindow, "hwnd") == hWnd)
            return pkWindow;
    return nullptr;
}

const Received* Last(UINT uiMsg)
{
    for (auto it = g_kReceived.rbegin(); it != g_kReceived.rend(); ++it)
        if (it->m_uiMsg == uiMsg)
            return &*it;
    return nullptr;
}

void PushKey(SDL_Window* pkWindow, Uint32 uiType, SDL_Keycode iKey)
{
    SDL_Event kEvent = {};
    kEvent.type = uiType;
    kEvent.key.windowID = SDL_GetWindowID(pkWindow);
    kEvent.key.state = uiType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    kEvent.key.keysym.sym = iKey;
    ASSERT_EQ(SDL_PushEvent(&kEvent), 1);
    Pump();
}

D3DPRESENT_PARAMETERS WindowedParameters(UINT uiInterval)
{
    D3DPRESENT_PARAMETERS kP{};
    kP.Windowed = TRUE;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.BackBufferCount = 1;
    kP.PresentationInterval = uiInterval;
    return kP;
}

IDirect3DDevice9* CreateWindowedDevice(IDirect3D9* pkD3D, HWND hWnd, UINT uiInterval = D3DPRESENT_INTERVAL_IMMEDIATE)
{
    D3DPRESENT_PARAMETERS kP = WindowedParameters(uiInterval);
    IDirect3DDevice9* pkDevice = nullptr;
    if (FAILED(pkD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd,
                                   D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &kP, &pkDevice)))
        return nullptr;
    return pkDevice;
}

TEST(D3D9WindowedDeviceTest, RunsOnADisplayInAChildProcess)
{
    const char* pcDriver = std::getenv("TALUVESTA_SDL_DRIVER");
    const std::string kDriver = pcDriver != nullptr ? pcDriver : "offscreen";
    // The display driver's libraries keep allocations for the life of the process: the child does not look for
    // leaks.
    std::vector<std::string> kEnvironment = {"SDL_VIDEODRIVER=" + kDriver, "TALUVESTA_SDL_CHILD=1"};
    const char* pcDisplay = std::getenv("DISPLAY");
    kEnvironment.push_back(std::string("DISPLAY=") +
                           (kDriver != "offscreen" && pcDisplay != nullptr ? pcDisplay : ":0"));
    EXPECT_EQ(RunTestInChildProcess("D3D9WindowedDeviceTest.ChildPresentsIntoTheWindowItShows", kEnvironment), 0)
        << "the child's output above tells what failed";
}

TEST(D3D9WindowedDeviceTest, ChildPresentsIntoTheWindowItShows)
{
    const char* pcChild = std::getenv("TALUVESTA_SDL_CHILD");
    if (pcChild == nullptr || std::string(pcChild) != "1")
        GTEST_SKIP() << "runs in the child process of RunsOnADisplayInAChildProcess";
    ASSERT_TRUE(detail::HasWindowDisplay()) << SDL_GetError();
    ASSERT_EQ(detail::GetGLContextKind(), detail::GLContextKind::SDL);
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);

    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &MainWindowProc;
    kClass.lpszClassName = "WindowedDeviceTest";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    const DWORD uiStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    RECT kRect = {0, 0, 320, 240};
    AdjustWindowRect(&kRect, uiStyle, FALSE);
    HWND hWnd = CreateWindowExA(0, "WindowedDeviceTest", "main", uiStyle, 0, 0, kRect.right - kRect.left,
                                kRect.bottom - kRect.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    Pump();
    ASSERT_NE(ShownWindowOf(hWnd), nullptr);

    IDirect3D9* pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(pkD3D, nullptr);
    IDirect3DDevice9* pkDevice = CreateWindowedDevice(pkD3D, hWnd);
    ASSERT_NE(pkDevice, nullptr);

    // One window: the one that shows the device window, now an OpenGL window of its client size.
    SDL_Window* pkShown = ShownWindowOf(hWnd);
    ASSERT_NE(pkShown, nullptr);
    EXPECT_EQ(AllSdlWindows().size(), 1u);
    EXPECT_NE(SDL_GetWindowFlags(pkShown) & SDL_WINDOW_OPENGL, 0u);
    int iWidth = 0;
    int iHeight = 0;
    SDL_GetWindowSize(pkShown, &iWidth, &iHeight);
    EXPECT_EQ(iWidth, 320);
    EXPECT_EQ(iHeight, 240);
    // A windowed device without a size takes the client area.
    IDirect3DSurface9* pkBackBuffer = nullptr;
    ASSERT_EQ(pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBackBuffer), D3D_OK);
    D3DSURFACE_DESC kDesc{};
    pkBackBuffer->GetDesc(&kDesc);
    pkBackBuffer->Release();
    EXPECT_EQ(kDesc.Width, 320u);
    EXPECT_EQ(kDesc.Height, 240u);

    EXPECT_EQ(pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(200, 0, 0), 1.0f, 0), D3D_OK);
    EXPECT_EQ(pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), pkShown);
    Pump();
    EXPECT_EQ(ShownWindowOf(hWnd), pkShown) << "the window layer does not remake a window a device draws into";

    // Keys: keypad keys as VK_NUMPAD*, the scan code in bits 16-23, bit 30 on a repeat.
    g_kReceived.clear();
    PushKey(pkShown, SDL_KEYDOWN, SDLK_KP_5);
    PushKey(pkShown, SDL_KEYDOWN, SDLK_KP_5);
    PushKey(pkShown, SDL_KEYUP, SDLK_KP_5);
    PushKey(pkShown, SDL_KEYDOWN, SDLK_KP_DIVIDE);
    PushKey(pkShown, SDL_KEYUP, SDLK_KP_DIVIDE);
    ASSERT_EQ(g_kReceived.size(), 5u);
    const UINT auiMessages[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP};
    const WPARAM awKeys[] = {VK_NUMPAD5, VK_NUMPAD5, VK_NUMPAD5, VK_DIVIDE, VK_DIVIDE};
    const bool abRepeat[] = {false, true, true, false, true};
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_kReceived[i].m_uiMsg, auiMessages[i]);
        EXPECT_EQ(g_kReceived[i].m_wParam, awKeys[i]);
        EXPECT_EQ((g_kReceived[i].m_lParam >> 30) & 1, abRepeat[i] ? 1 : 0);
    }
    EXPECT_EQ((g_kReceived[0].m_lParam >> 16) & 0xFF, 0x4C);
    EXPECT_EQ((g_kReceived[3].m_lParam >> 16) & 0xFF, 0x35);

    // The pointer over the window asks it for the cursor.
    SDL_Event kMotion = {};
    kMotion.type = SDL_MOUSEMOTION;
    kMotion.motion.windowID = SDL_GetWindowID(pkShown);
    kMotion.motion.x = 10;
    kMotion.motion.y = 20;
    ASSERT_EQ(SDL_PushEvent(&kMotion), 1);
    Pump();
    const Received* pkCursor = Last(WM_SETCURSOR);
    ASSERT_NE(pkCursor, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(pkCursor->m_wParam), hWnd);
    EXPECT_EQ(LOWORD(pkCursor->m_lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(pkCursor->m_lParam), WM_MOUSEMOVE);

    // The display resizes the window: the window takes the client size and hears WM_SIZE.
    g_kReceived.clear();
    SDL_SetWindowSize(pkShown, 400, 300);
    Pump();
    const Received* pkSize = Last(WM_SIZE);
    ASSERT_NE(pkSize, nullptr);
    EXPECT_EQ(pkSize->m_wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(pkSize->m_lParam), 400);
    EXPECT_EQ(HIWORD(pkSize->m_lParam), 300);
    RECT kClient = {};
    ASSERT_TRUE(GetClientRect(hWnd, &kClient));
    EXPECT_EQ(kClient.right, 400);
    EXPECT_EQ(kClient.bottom, 300);
    // ... and the program resizing the window resizes what the display shows.
    SetWindowPos(hWnd, nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    ASSERT_TRUE(GetClientRect(hWnd, &kClient));
    SDL_GetWindowSize(pkShown, &iWidth, &iHeight);
    EXPECT_EQ(iWidth, kClient.right);
    EXPECT_EQ(iHeight, kClient.bottom);

    // The device lets go: the window is shown through its GDI surface again (a new SDL window).
    EXPECT_EQ(detail::CaptureDisplayedWindow(hWnd), nullptr) << "a device's window has no GDI face";
    const Uint32 uiGLWindowId = SDL_GetWindowID(pkShown);
    pkDevice->Release();
    Pump();
    SDL_Window* pkAfter = ShownWindowOf(hWnd);
    ASSERT_NE(pkAfter, nullptr);
    EXPECT_NE(SDL_GetWindowID(pkAfter), uiGLWindowId);
    EXPECT_EQ(AllSdlWindows().size(), 1u);
    HBITMAP hShown = detail::CaptureDisplayedWindow(hWnd);
    EXPECT_NE(hShown, nullptr);
    DeleteObject(hShown);

    // A second device; the display closes the window while the device still draws: WM_CLOSE destroys the window,
    // its SDL window stays (hidden) until the device lets go.
    pkDevice = CreateWindowedDevice(pkD3D, hWnd);
    ASSERT_NE(pkDevice, nullptr);
    pkShown = ShownWindowOf(hWnd);
    ASSERT_NE(pkShown, nullptr);
    SDL_Event kClose = {};
    kClose.type = SDL_WINDOWEVENT;
    kClose.window.windowID = SDL_GetWindowID(pkShown);
    kClose.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&kClose), 1);
    Pump();
    EXPECT_NE(Last(WM_CLOSE), nullptr);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(ShownWindowOf(hWnd), pkShown);
    EXPECT_EQ(pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    pkDevice->Release();
    Pump();
    EXPECT_EQ(ShownWindowOf(hWnd), nullptr);
    pkD3D->Release();
}
} // namespace

namespace
{
TEST(D3D9WindowedDeviceTest, SwapIntervalFollowsThePresentationIntervalOnAnXDisplay)
{
    XvfbDisplay kDisplay(640, 480);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << "no X display for the test: " << kDisplay.GetError();
    EXPECT_EQ(RunTestInChildProcess("D3D9WindowedDeviceTest.ChildFollowsThePresentationInterval",
                                    {"SDL_VIDEODRIVER=x11", "DISPLAY=" + kDisplay.GetName(), "TALUVESTA_SDL_CHILD=1"}),
              0)
        << "the child's output above tells what failed";
}

// Seconds that a number of presents of a cleared frame take.
double SecondsForPresents(IDirect3DDevice9* pkDevice, int iCount)
{
    const auto kStart = std::chrono::steady_clock::now();
    for (int i = 0; i < iCount; ++i)
    {
        pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 200), 1.0f, 0);
        EXPECT_EQ(pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

TEST(D3D9WindowedDeviceTest, ChildFollowsThePresentationInterval)
{
    const char* pcChild = std::getenv("TALUVESTA_SDL_CHILD");
    if (pcChild == nullptr || std::string(pcChild) != "1")
        GTEST_SKIP() << "runs in the child process of SwapIntervalFollowsThePresentationIntervalOnAnXDisplay";
    ASSERT_TRUE(detail::HasWindowDisplay()) << SDL_GetError();
    ASSERT_EQ(detail::GetGLContextKind(), detail::GLContextKind::SDL);
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &DefWindowProcA;
    kClass.lpszClassName = "SwapIntervalTest";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    HWND hWnd = CreateWindowExA(0, "SwapIntervalTest", "swap", WS_CAPTION | WS_VISIBLE, 0, 0, 160, 120, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    Pump();
    IDirect3D9* pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(pkD3D, nullptr);

    // ONE waits for every refresh (adaptively where the driver offers it): at most one frame a refresh, and the
    // display's rate is at most 60 Hz here (Xvfb names none; the context then counts 60 Hz).
    IDirect3DDevice9* pkDevice = CreateWindowedDevice(pkD3D, hWnd, D3DPRESENT_INTERVAL_ONE);
    ASSERT_NE(pkDevice, nullptr);
    const int iWaiting = detail::GetD3D9SwapInterval(pkDevice);
    EXPECT_TRUE(iWaiting == 1 || iWaiting == -1) << iWaiting;
    SecondsForPresents(pkDevice, 1);
    EXPECT_GE(SecondsForPresents(pkDevice, 13), 12.0 / 60.0 * 0.9);

    // A reset to IMMEDIATE stops waiting; DEFAULT waits again.
    D3DPRESENT_PARAMETERS kP = WindowedParameters(D3DPRESENT_INTERVAL_IMMEDIATE);
    ASSERT_EQ(pkDevice->Reset(&kP), D3D_OK);
    EXPECT_EQ(detail::GetD3D9SwapInterval(pkDevice), 0);
    kP = WindowedParameters(D3DPRESENT_INTERVAL_DEFAULT);
    ASSERT_EQ(pkDevice->Reset(&kP), D3D_OK);
    const int iDefault = detail::GetD3D9SwapInterval(pkDevice);
    EXPECT_TRUE(iDefault == 1 || iDefault == -1) << iDefault;
    pkDevice->Release();

    // Created IMMEDIATE: presents at once.
    pkDevice = CreateWindowedDevice(pkD3D, hWnd, D3DPRESENT_INTERVAL_IMMEDIATE);
    ASSERT_NE(pkDevice, nullptr);
    EXPECT_EQ(detail::GetD3D9SwapInterval(pkDevice), 0);
    pkDevice->Release();
    pkD3D->Release();
    DestroyWindow(hWnd);
    Pump();
}
} // namespace

/*
 * Runs the application object against real window messages and a recording Direct3D 9 backend, and
 * checks message routing, window styles and sizes, device parameters and failure paths.
 * TestApplication notes what reaches its overrides. The fixture registers a window class whose
 * procedure is StaticWndProc, and afterwards takes down the window, the application, the queued
 * messages and the class in that order. A test that deletes the application itself has to null
 * m_pkApp, or TearDown would delete it a second time.
 */
#include "NiApplication.h"

#include "CAppScreenSettings.h"
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiAlphaAccumulator.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiImageTranscoder.h"
#include "NiMainWindow.h"
#include "NiTextureDefaults.h"
#include "NiTypeRecord.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The client's object as far as the framework sees it: records what the virtual operations receive.
class TestApplication : public NiApplication
{
public:
    TestApplication() : NiApplication("Taluvesta ver2.00.01") {}

    bool WndProc(HWND, UINT uiMsg, WPARAM, LPARAM) override
    {
        // Recorded before the answer is chosen, so unhandled messages show up as well; only
        // WM_USER + 1 counts as handled.
        m_kWndProcMessages.push_back(uiMsg);
        return uiMsg == WM_USER + 1;
    }
    void OnDisplayChange(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiBits) override
    {
        m_kDisplayChanges.push_back({uiWidth, uiHeight, uiBits});
    }

    std::vector<UINT> m_kWndProcMessages;
    std::vector<std::vector<uint32_t>> m_kDisplayChanges;
};

class NiApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &NiApplication::StaticWndProc;
        kClass.lpszClassName = NiApplication::WINDOW_CLASS_NAME;
        RegisterClassA(&kClass);
        // The settings instance is shared by the whole run, so full screen left on by an earlier
        // test is switched off before an application reads it.
        CAppScreenSettings::GetInstance()->m_bFullScreen = false;
    }
    void TearDown() override
    {
        // The window goes while the application still exists: DestroyWindow sends WM_DESTROY at
        // once, and StaticWndProc answers it by posting a quit message.
        if (m_pkApp && m_pkApp->GetWindowHandle())
            DestroyWindow(m_pkApp->GetWindowHandle());
        delete m_pkApp;
        // A quit message left in the thread's queue would end the message loop of the next test.
        DrainQueue();
        // Windows refuses to unregister a class while a window of it still exists, hence the
        // order.
        UnregisterClassA(NiApplication::WINDOW_CLASS_NAME, nullptr);
        // Reset here and not in the test that sets it, so that it also happens after a failed
        // assertion.
        detail::SetDirect3DCreate9ResolverFails(false);
    }

    HWND MakeApplication()
    {
        m_pkApp = new TestApplication;
        return m_pkApp->CreateMainWindow(SW_SHOW, nullptr);
    }

    static void DrainQueue()
    {
        MSG kMsg;
        // PeekMessageA does not block on an empty queue and, unlike GetMessageA, answers nonzero
        // for WM_QUIT, so the loop removes that message too.
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }

    TestApplication* m_pkApp = nullptr;
};

TEST_F(NiApplicationTest, ConstructionSetsTheEngineUp)
{
    EXPECT_EQ(NiApplication::ms_pkCurrentApp, nullptr);
    // Set to the opposite first, so that the later check proves the constructor changed it.
    NiSetMipmapByDefault(false);
    m_pkApp = new TestApplication;
    EXPECT_EQ(NiApplication::ms_pkCurrentApp, m_pkApp);
    EXPECT_TRUE(NiGetMipmapByDefault());
    EXPECT_EQ(m_pkApp->GetScreenWidth(), 1024u);
    EXPECT_EQ(m_pkApp->GetScreenHeight(), 768u);
    EXPECT_STREQ(m_pkApp->GetMainWindow()->GetTitle(), "Taluvesta ver2.00.01");
    // This is the style the frame is measured with; WS_SYSMENU is added only when the window is
    // created.
    EXPECT_EQ(m_pkApp->GetMainWindow()->GetStyle(), static_cast<uint32_t>(WS_CAPTION | WS_MINIMIZEBOX));
    EXPECT_EQ(m_pkApp->GetRenderer(), nullptr);
    // Kept for its address alone: the destructor has to install a different transcoder.
    NiImageTranscoder* pkAppTranscoder = NiImageTranscoder::GetImageTranscoder();
    delete m_pkApp;
    m_pkApp = nullptr;
    EXPECT_EQ(NiApplication::ms_pkCurrentApp, nullptr);
    EXPECT_NE(NiImageTranscoder::GetImageTranscoder(), pkAppTranscoder);
}

TEST_F(NiApplicationTest, WindowProcedureTable)
{
    HWND hWnd = MakeApplication();
    ASSERT_NE(hWnd, nullptr);
    // Creating and showing the window has already sent messages through WndProc.
    m_pkApp->m_kWndProcMessages.clear();
    struct Case
    {
        UINT uiMsg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT lExpected;
        bool bReachesWndProc;
    };
    const Case akCases[] = {
        {WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600), 0, false}, // answered here, never passed on
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), 0, false},
        {WM_USER + 1, 0, 0, 0, true},                                         // handled by the client
        {WM_NCHITTEST, 0, 0, DefWindowProcA(hWnd, WM_NCHITTEST, 0, 0), true}, // not handled: DefWindowProcA
    };
    for (const Case& kCase : akCases)
    {
        m_pkApp->m_kWndProcMessages.clear();
        // SendMessageA calls the window procedure directly on this thread, so the result and the
        // recorded messages are complete when it returns.
        EXPECT_EQ(SendMessageA(hWnd, kCase.uiMsg, kCase.wParam, kCase.lParam), kCase.lExpected) << kCase.uiMsg;
        EXPECT_EQ(!m_pkApp->m_kWndProcMessages.empty(), kCase.bReachesWndProc) << kCase.uiMsg;
    }
    EXPECT_EQ(m_pkApp->m_kDisplayChanges, (std::vector<std::vector<uint32_t>>{{800, 600, 32}}));
    // These numbers come from the WM_SIZE row: the base OnResize stores what the message says,
    // although the real window was not resized.
    EXPECT_EQ(m_pkApp->GetMainWindow()->GetClientWidth(), 640u);
    EXPECT_EQ(m_pkApp->GetMainWindow()->GetClientHeight(), 480u);

    // WM_DESTROY ends the message loop with exit code 0.
    DrainQueue();
    EXPECT_EQ(SendMessageA(hWnd, WM_DESTROY, 0, 0), 0);
    MSG kMsg;
    // GetMessageA answers 0 for WM_QUIT, which the WM_DESTROY above made StaticWndProc post.
    EXPECT_EQ(GetMessageA(&kMsg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(kMsg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(kMsg.wParam, 0u);

    // Without an application object every message goes to DefWindowProcA.
    NiApplication* pkSaved = NiApplication::ms_pkCurrentApp;
    // Imitates the time before construction and after destruction. The pointer is put back below
    // because TearDown still destroys the window through the application.
    NiApplication::ms_pkCurrentApp = nullptr;
    EXPECT_EQ(NiApplication::StaticWndProc(hWnd, WM_DESTROY, 0, 0), DefWindowProcA(hWnd, WM_DESTROY, 0, 0));
    // No quit message may be waiting, which shows that the application's own WM_DESTROY branch was
    // not taken.
    EXPECT_FALSE(PeekMessageA(&kMsg, nullptr, 0, 0, PM_NOREMOVE));
    NiApplication::ms_pkCurrentApp = pkSaved;
}

TEST_F(NiApplicationTest, RequestQuitEndsTheMessageLoop)
{
    ASSERT_NE(MakeApplication(), nullptr);
    DrainQueue();
    m_pkApp->RequestQuit();
    MSG kMsg;
    int iMessages = 0;
    while (GetMessageA(&kMsg, nullptr, 0, 0))
    {
        DispatchMessageA(&kMsg);
        // Stops the test if messages keep coming without a quit message among them.
        ASSERT_LT(++iMessages, 100);
    }
    EXPECT_EQ(kMsg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(kMsg.wParam, 0u);
}

TEST_F(NiApplicationTest, MainWindowSizes)
{
    HWND hWnd = MakeApplication();
    ASSERT_NE(hWnd, nullptr);
    RECT kClient;
    GetClientRect(hWnd, &kClient);
    // The frame was added around the requested size, so the client area comes out at exactly 1024
    // x 768.
    EXPECT_EQ(kClient.right, 1024);
    EXPECT_EQ(kClient.bottom, 768);
    const LONG_PTR iStyle = GetWindowLongPtrA(hWnd, GWL_STYLE);
    EXPECT_EQ(iStyle & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(iStyle & WS_POPUP, 0);
    char acClass[32];
    GetClassNameA(hWnd, acClass, sizeof(acClass));
    EXPECT_STREQ(acClass, "Taluvesta");
    EXPECT_TRUE(IsWindowVisible(hWnd));
    // The first window and application go before the second pair is made, and draining removes the
    // quit message that the destruction posted.
    DestroyWindow(hWnd);
    delete m_pkApp;
    m_pkApp = nullptr;
    DrainQueue();

    // Full screen: a popup whose size is still that of the captioned window.
    CAppScreenSettings::GetInstance()->m_bFullScreen = true;
    hWnd = MakeApplication();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_TRUE(m_pkApp->IsFullscreen());
    RECT kGrown = {0, 0, 1024, 768};
    AdjustWindowRect(&kGrown, WS_CAPTION | WS_MINIMIZEBOX, FALSE);
    GetClientRect(hWnd, &kClient);
    EXPECT_EQ(kClient.right, kGrown.right - kGrown.left);
    EXPECT_EQ(kClient.bottom, kGrown.bottom - kGrown.top);
    // A popup has no frame, so the space measured for borders and caption becomes client area.
    EXPECT_GT(kClient.right, 1024);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
}

TEST_F(NiApplicationTest, CreateRendererAsksForAMultithreadedLockableDevice)
{
    // Cleared so that the last recorded call, checked further down, belongs to this test.
    detail::GetD3D9Recording()->ClearCalls();
    CAppScreenSettings::GetInstance()->m_kBackgroundColor = NiColorA(0.25f, 0.5f, 0.75f, 0.0f);
    HWND hWnd = MakeApplication();
    ASSERT_TRUE(m_pkApp->CreateRenderer()) << NiDX9Renderer::GetLastErrorString();
    auto* pkRenderer = static_cast<NiDX9Renderer*>(m_pkApp->GetRenderer());
    ASSERT_NE(pkRenderer, nullptr);
    ASSERT_TRUE(NiIsKindOf(NiDX9Renderer::ms_kTypeRecord, static_cast<NiRenderer*>(pkRenderer)));
    const NiDX9Renderer::CreationParams& kParams = pkRenderer->GetCreationParams();
    EXPECT_EQ(kParams.uiWidth, 0u);
    EXPECT_EQ(kParams.uiHeight, 0u);
    EXPECT_EQ(kParams.uiFlags, static_cast<uint32_t>(NiDX9Renderer::CREATEFLAG_MULTITHREADED));
    EXPECT_EQ(kParams.hDeviceWindow, hWnd);
    EXPECT_EQ(kParams.hFocusWindow, hWnd);
    EXPECT_EQ(kParams.uiAdapter, 0u);
    EXPECT_EQ(kParams.uiDeviceType, static_cast<uint32_t>(NiDX9Renderer::DEVICE_HAL_HWVP));
    EXPECT_EQ(kParams.uiFramebufferFormat, 0u);
    EXPECT_EQ(kParams.uiDepthStencilFormat, 0u);
    EXPECT_EQ(kParams.uiPresentInterval, static_cast<uint32_t>(NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE));
    EXPECT_EQ(kParams.uiSwapEffect, static_cast<uint32_t>(NiDX9Renderer::SWAPEFFECT_DISCARD));
    EXPECT_EQ(kParams.uiFramebufferMode, 1u);
    EXPECT_EQ(kParams.uiBackBufferCount, 1u);
    EXPECT_EQ(kParams.uiRefreshRate, 0u);
    EXPECT_EQ(pkRenderer->GetPresentParameters().Flags, static_cast<DWORD>(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
    EXPECT_STREQ(pkRenderer->GetVertexProcessingTags(), " MT HWVP");

    EXPECT_TRUE(NiIsKindOf(NiAlphaAccumulator::ms_kTypeRecord, pkRenderer->GetSorter()));
    NiColorA kBackground;
    pkRenderer->GetBackgroundColor(kBackground);
    // The tolerance is one step of an 8-bit channel, about 0.004, as the colour may have been
    // rounded to bytes.
    EXPECT_NEAR(kBackground.r, 0.25f, 1.0f / 255.0f);
    EXPECT_NEAR(kBackground.b, 0.75f, 1.0f / 255.0f);
    EXPECT_EQ(kBackground.a, 0.0f);
    // The dialog-box mode is switched on, after the device exists.
    const std::vector<detail::D3D9RecordedCall> kCalls = detail::GetD3D9Recording()->GetCalls();
    ASSERT_FALSE(kCalls.empty());
    EXPECT_STREQ(kCalls.back().pcMethod, "SetDialogBoxMode");
    EXPECT_EQ(kCalls.back().kArgs, std::vector<uint64_t>{TRUE});

    // The frame bracket follows the renderer's frame state.
    EXPECT_FALSE(m_pkApp->EndFrame());
    EXPECT_TRUE(m_pkApp->BeginFrame());
    EXPECT_FALSE(m_pkApp->BeginFrame());
    // The frame opened above has not ended yet, so there is nothing to present.
    EXPECT_FALSE(m_pkApp->PresentFrame());
    EXPECT_TRUE(m_pkApp->EndFrame());
    EXPECT_TRUE(m_pkApp->PresentFrame());

    delete m_pkApp;
    m_pkApp = nullptr;
}

TEST_F(NiApplicationTest, CreateRendererFailuresLeaveNoRenderer)
{
    MakeApplication();
    // No renderer exists yet, so the call answers false before reaching one.
    EXPECT_FALSE(m_pkApp->BeginFrame());

    // Device creation fails for every vertex-processing kind: false, no renderer, no dialog-box mode.
    detail::GetD3D9Recording()->ClearCalls();
    detail::GetD3D9Recording()->Script(
        "CreateDevice", {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE});
    EXPECT_FALSE(m_pkApp->CreateRenderer());
    EXPECT_EQ(m_pkApp->GetRenderer(), nullptr);
    // A single refusal must not end the attempt: the renderer goes on to the other kinds first.
    EXPECT_GE(detail::GetD3D9Recording()->CountCalls("CreateDevice"), 3u);
    EXPECT_EQ(detail::GetD3D9Recording()->CountCalls("SetDialogBoxMode"), 0u);
    detail::GetD3D9Recording()->Script("CreateDevice", {});

    // Direct3D 9 cannot be loaded: no catalog, so creation is not even tried.
    NiDX9AdapterCatalog::ReleaseCatalog();
    detail::SetDirect3DCreate9ResolverFails(true);
    detail::GetD3D9Recording()->ClearCalls();
    EXPECT_FALSE(m_pkApp->CreateRenderer());
    EXPECT_EQ(m_pkApp->GetRenderer(), nullptr);
    EXPECT_EQ(detail::GetD3D9Recording()->CountCalls("CreateDevice"), 0u);
    EXPECT_EQ(detail::GetD3D9Recording()->CountCalls("SetDialogBoxMode"), 0u);
}

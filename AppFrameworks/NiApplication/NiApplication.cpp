/*
 * Connects one application object to its window, its renderer and the window procedure. The
 * constructor publishes the object in ms_pkCurrentApp, and StaticWndProc reads that pointer to
 * turn window messages into virtual calls. The window object exists from construction on, but its
 * handle only after CreateMainWindow; CreateRenderer hands that handle to the device, so the
 * window has to be created first. The frame calls forward to the renderer and answer false while
 * there is none.
 */
#include "NiApplication.h"

#include <cstdio>

#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "NiAlphaAccumulator.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiExtendedImageTranscoder.h"
#include "NiGeneratedShaderFolder.h"
#include "NiMainWindow.h"
#include "NiPNGFileReader.h"
#include "NiRenderer.h"
#include "NiTextureDefaults.h"
#include "d3d9.h"
#include "windows.h"

NiApplication* NiApplication::ms_pkCurrentApp = nullptr;
HINSTANCE NiApplication::ms_hModule = nullptr;

NiApplication::NiApplication(const char* pcTitle)
{
    // A missing settings instance is tolerated: the application is then windowed at 1024 x 768,
    // and CreateRenderer falls back in the same way.
    const CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer();
    m_uiScreenWidth = pkSettings ? pkSettings->m_uiScreenWidth : 1024;
    m_uiScreenHeight = pkSettings ? pkSettings->m_uiScreenHeight : 768;
    m_pkMainWindow = new NiMainWindow(pcTitle, m_uiScreenWidth, m_uiScreenHeight, MAIN_WINDOW_STYLE);

    // Image files, PNG included, load through the full transcoder while the application exists.
    NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
    pkTranscoder->RegisterReader(new NiPNGFileReader);
    NiImageTranscoder::SetImageTranscoder(pkTranscoder);

    // Has to be set before the window is created: NiMainWindow::Create reads the menu flag and the
    // full-screen state through it, and window creation already sends messages to StaticWndProc.
    ms_pkCurrentApp = this;
    NiSetMipmapByDefault(true);
    m_bFullscreen = pkSettings && pkSettings->m_bFullScreen;
}

NiApplication::~NiApplication()
{
    // A plain transcoder takes the place of the extended one, so that one stays installed after
    // the application is gone.
    NiImageTranscoder::SetImageTranscoder(new NiImageTranscoder);
    delete m_pkMainWindow;
    m_pkMainWindow = nullptr;
    // From here on late window messages go to DefWindowProcA instead of a half-destroyed object,
    // also those sent while the renderer is released below.
    ms_pkCurrentApp = nullptr;
    m_spRenderer = nullptr;
}

bool NiApplication::Initialize(const char*)
{
    return false;
}

void NiApplication::Terminate() {}

void NiApplication::MainLoop() {}

void NiApplication::OnIdle() {}

bool NiApplication::BeginFrame()
{
    return m_spRenderer && m_spRenderer->BeginFrame();
}

void NiApplication::Render() {}

bool NiApplication::EndFrame()
{
    return m_spRenderer && m_spRenderer->EndFrame();
}

bool NiApplication::PresentFrame()
{
    return m_spRenderer && m_spRenderer->DisplayFrame();
}

bool NiApplication::OnResize(uint32_t uiWidth, uint32_t uiHeight, WPARAM, int32_t)
{
    // Only the recorded client size changes; the screen size used by CreateRenderer stays as it
    // was.
    m_pkMainWindow->SetClientSize(uiWidth, uiHeight);
    return true;
}

bool NiApplication::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void NiApplication::OnDisplayChange(uint32_t, uint32_t, uint32_t) {}

bool NiApplication::CreateRenderer()
{
    if (g_pkAppPathManager)
    {
        // The 16 extra bytes hold the nine characters of the suffix and the terminator. No
        // separator is inserted, so the shader path has to end with one for the folder to lie
        // inside it.
        char acFolder[CAppPathManager::PATH_SIZE + 16];
        std::snprintf(acFolder, sizeof(acFolder), "%sGenerated", g_pkAppPathManager->m_szShaderPath);
        SetGeneratedShaderFolder(acFolder);
    }

    // The renderer library starts on its first use; its adapter catalog loads Direct3D 9, without which there is
    // no renderer.
    NiDX9RendererLibrary::Register();
    if (NiDX9AdapterCatalog::GetCatalog() == nullptr)
        return false;

    // Always a multithreaded device: the loader threads precache through the renderer. The presentation interval
    // is the one the screen settings ask for (immediate unless the window settings say otherwise).
    const HWND hWnd = GetWindowHandle();
    const CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer();
    // A windowed device is asked for with 0 x 0, a full-screen one with the stored size, for
    // example 1024 x 768. One window serves as both device and focus window.
    NiDX9Renderer* pkRenderer = NiDX9Renderer::Create(
        m_bFullscreen ? m_uiScreenWidth : 0, m_bFullscreen ? m_uiScreenHeight : 0,
        NiDX9Renderer::CREATEFLAG_MULTITHREADED |
            (m_bFullscreen ? std::uint32_t(NiDX9Renderer::CREATEFLAG_FULLSCREEN) : 0u),
        hWnd, hWnd, 0, NiDX9Renderer::DEVICE_HAL_HWVP, 0, 0,
        pkSettings ? pkSettings->m_uiPresentInterval : std::uint32_t(NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE),
        NiDX9Renderer::SWAPEFFECT_DISCARD, 1 /* lockable back buffer */, 1, 0);
    // A failed creation stores null here, which also lets go of a renderer held before. The raw
    // pointer stays in use because GetD3DDevice is called on the derived type.
    m_spRenderer = pkRenderer;
    if (!m_spRenderer)
        return false;

    m_spRenderer->SetSorter(new NiAlphaAccumulator);
    const NiColorA kBackground = pkSettings ? pkSettings->m_kBackgroundColor : NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    // Alpha is forced to 0 whatever the settings hold: (0.25, 0.5, 0.75, 1) becomes (0.25, 0.5,
    // 0.75, 0).
    m_spRenderer->SetBackgroundColor(NiColorA(kBackground.r, kBackground.g, kBackground.b, 0.0f));
    // Message boxes and dialogs of the system can show over the device.
    if (IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice())
        pkDevice->SetDialogBoxMode(TRUE);
    return true;
}

HWND NiApplication::CreateMainWindow(int iShowCommand, HWND hParent)
{
    return m_pkMainWindow->Create(iShowCommand, hParent);
}

HWND NiApplication::GetWindowHandle() const
{
    return m_pkMainWindow ? m_pkMainWindow->GetWindowHandle() : nullptr;
}

void NiApplication::RequestQuit()
{
    // Posted, not sent, so the caller returns first and the message is handled when the loop next
    // dispatches.
    PostMessageA(GetWindowHandle(), WM_DESTROY, 0, 0);
}

LRESULT CALLBACK NiApplication::StaticWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    NiApplication* pkApp = ms_pkCurrentApp;
    if (pkApp == nullptr)
        return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    switch (uiMsg)
    {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // The low word is the width and the high word the height: 0x01E00280 gives 640 x 480.
        if (pkApp->OnResize(LOWORD(lParam), HIWORD(lParam), wParam, 0))
            return 0;
        return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    case WM_DISPLAYCHANGE:
        pkApp->OnDisplayChange(LOWORD(lParam), HIWORD(lParam), static_cast<uint32_t>(wParam));
        return 0;
    default:
        // A handled message answers 0, so an override cannot return another result this way.
        return pkApp->WndProc(hWnd, uiMsg, wParam, lParam) ? 0 : DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    }
}

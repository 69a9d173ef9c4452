#include "NiApplication.h"

#include <cstdio>

#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "NiAlphaAccumulator.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9CreationParams.h"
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
NiApplication::RendererCreateFunction NiApplication::ms_pfnCreateRenderer = nullptr;

NiApplication::NiApplication(const char* pcTitle)
{
    const CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer();
    m_uiScreenWidth = pkSettings ? pkSettings->m_uiScreenWidth : 1024;
    m_uiScreenHeight = pkSettings ? pkSettings->m_uiScreenHeight : 768;
    m_pkMainWindow = new NiMainWindow(pcTitle, m_uiScreenWidth, m_uiScreenHeight, MAIN_WINDOW_STYLE);

    // Image files, PNG included, load through the full transcoder while the application exists.
    NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
    pkTranscoder->RegisterReader(new NiPNGFileReader);
    NiImageTranscoder::SetImageTranscoder(pkTranscoder);

    ms_pkCurrentApp = this;
    NiSetMipmapByDefault(true);
    m_bFullscreen = pkSettings && pkSettings->m_bFullScreen;
}

NiApplication::~NiApplication()
{
    NiImageTranscoder::SetImageTranscoder(new NiImageTranscoder);
    delete m_pkMainWindow;
    m_pkMainWindow = nullptr;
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
        char acFolder[CAppPathManager::PATH_SIZE + 16];
        std::snprintf(acFolder, sizeof(acFolder), "%sGenerated", g_pkAppPathManager->m_szShaderPath);
        SetGeneratedShaderFolder(acFolder);
    }

    // The adapter catalog loads Direct3D 9 on first use; without it there is no renderer.
    if (NiDX9AdapterCatalog::GetCatalog() == nullptr)
        return false;

    NiDX9CreationParams kParams;
    kParams.m_uiWidth = m_bFullscreen ? m_uiScreenWidth : 0;
    kParams.m_uiHeight = m_bFullscreen ? m_uiScreenHeight : 0;
    kParams.m_uiFlags = CREATEFLAG_MULTITHREADED | (m_bFullscreen ? static_cast<uint32_t>(CREATEFLAG_FULLSCREEN) : 0u);
    kParams.m_hDeviceWnd = GetWindowHandle();
    kParams.m_hFocusWnd = GetWindowHandle();
    kParams.m_uiAdapter = 0;
    kParams.m_eDeviceType = DEVICE_HAL_HWVP;
    kParams.m_uiFramebufferFormat = 0;
    kParams.m_uiDepthStencilFormat = 0;
    kParams.m_ePresentationInterval = PRESENT_INTERVAL_IMMEDIATE;
    kParams.m_eSwapEffect = SWAPEFFECT_DISCARD;
    kParams.m_uiFramebufferMode = FBMODE_LOCKABLE;
    kParams.m_uiBackBufferCount = 1;
    kParams.m_uiRefreshRate = 0;

    IDirect3DDevice9* pkDevice = nullptr;
    m_spRenderer = ms_pfnCreateRenderer ? ms_pfnCreateRenderer(kParams, &pkDevice) : nullptr;
    if (!m_spRenderer)
        return false;

    m_spRenderer->SetSorter(new NiAlphaAccumulator);
    const CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer();
    const NiColorA kBackground = pkSettings ? pkSettings->m_kBackgroundColor : NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    m_spRenderer->SetBackgroundColor(NiColorA(kBackground.r, kBackground.g, kBackground.b, 0.0f));
    // Message boxes and dialogs of the system can show over the device.
    if (pkDevice)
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
        if (pkApp->OnResize(LOWORD(lParam), HIWORD(lParam), wParam, 0))
            return 0;
        return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    case WM_DISPLAYCHANGE:
        pkApp->OnDisplayChange(LOWORD(lParam), HIWORD(lParam), static_cast<uint32_t>(wParam));
        return 0;
    default:
        return pkApp->WndProc(hWnd, uiMsg, wParam, lParam) ? 0 : DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    }
}

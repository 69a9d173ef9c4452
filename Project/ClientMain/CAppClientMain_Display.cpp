// Display-mode and texture switches while the client runs.
#include "CAppClientMain.h"
#include "CAppExpBarView.h"

#include <atomic>
#include <string>

#include "AppIniUtil.h"
#include "CAppActorResourceData.h"
#include "CAppCameraManager.h"
#include "CAppChattingSystem.h"
#include "CAppDisplayModeList.h"
#include "CAppEffectManager.h"
#include "CAppLoginStage.h"
#include "CAppScreenEffectManager.h"
#include "CAppScreenSettings.h"
#include "CAppShipControlHud.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "NiDX9Renderer.h"
#include "NiMainWindow.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiSourceTexture.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "UIObjectBase.h"
#include "windows.h"

namespace
{
// NiDX9Renderer::Recreate's answer when the new parameters are in effect.
constexpr uint32_t NEW_MODE_IN_EFFECT = 2;

// 0 normal textures, 1 low textures; read by the map and actor loaders when they build texture paths.
std::atomic<int32_t> s_iTextureQuality{0};

// The one place that renames a texture's file: the engine keeps the name to itself once loaded.
struct SourceTextureFile : NiSourceTexture
{
    static void Rename(NiSourceTexture& kTexture, const char* pcFileName)
    {
        kTexture.*(&SourceTextureFile::m_kFileName) = pcFileName;
        NiSourceTexture::ResolvePlatformFileName(pcFileName, kTexture.*(&SourceTextureFile::m_kPlatformFileName));
    }
};
} // namespace

bool CAppClientMain::SetFullscreen(bool bFullscreen, bool bOnlyIfChanged)
{
    if (bOnlyIfChanged && IsFullscreen() == bFullscreen)
        return true;
    // The display-mode list's selected mode; the current size when there is no list.
    CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer();
    uint32_t uiWidth = pkSettings ? pkSettings->m_uiScreenWidth : GetScreenWidth();
    uint32_t uiHeight = pkSettings ? pkSettings->m_uiScreenHeight : GetScreenHeight();
    if (const CAppDisplayModeList* pkModes = CAppDisplayModeList::GetInstancePointer())
        pkModes->GetSelectedMode(uiWidth, uiHeight);
    const bool bResult = ChangeDisplayMode(uiWidth, uiHeight, bFullscreen, bOnlyIfChanged);
    if (bResult)
    {
        NiApplication::SetFullscreen(bFullscreen);
        if (pkSettings)
            pkSettings->m_bFullScreen = bFullscreen;
    }
    return bResult;
}

bool CAppClientMain::ChangeDisplayMode(uint32_t uiWidth, uint32_t uiHeight, bool bFullscreen, bool bOnlyIfChanged)
{
    const CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer();
    if (bOnlyIfChanged && pkSettings && pkSettings->m_uiScreenWidth == uiWidth &&
        pkSettings->m_uiScreenHeight == uiHeight && pkSettings->m_bFullScreen == bFullscreen)
        return false;
    if (!ApplyDisplayMode(uiWidth, uiHeight, bFullscreen))
        return false;
    m_iWidth = static_cast<int32_t>(uiWidth);
    m_iHeight = static_cast<int32_t>(uiHeight);
    OnDisplayResized();
    return true;
}

bool CAppClientMain::ApplyDisplayMode(uint32_t& uiWidth, uint32_t& uiHeight, bool bFullscreen)
{
    NiDX9Renderer* pkRenderer = NiCastTo<NiDX9Renderer>(GetRenderer());
    if (!pkRenderer)
        return false;
    const HWND hWnd = GetWindowHandle();
    // The window as it is, for a switch the device refuses.
    const LONG_PTR iOldStyle = GetWindowLongPtrA(hWnd, GWL_STYLE);
    RECT kOldRect = {};
    GetWindowRect(hWnd, &kOldRect);
    const uint32_t uiAskedWidth = uiWidth;
    const uint32_t uiAskedHeight = uiHeight;

    SetFocus(GetDesktopWindow());
    ShowWindow(hWnd, SW_HIDE);
    UpdateWindow(GetDesktopWindow());
    SetFocus(hWnd);
    if (bFullscreen)
    {
        SetWindowLongPtrA(hWnd, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    }
    else
    {
        const DWORD uiStyle = GetMainWindow()->GetStyle() | WS_VISIBLE;
        RECT kRect = {0, 0, static_cast<LONG>(uiWidth), static_cast<LONG>(uiHeight)};
        AdjustWindowRect(&kRect, uiStyle, FALSE);
        SetWindowLongPtrA(hWnd, GWL_STYLE, uiStyle | WS_SYSMENU | WS_MINIMIZEBOX);
        SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, kRect.right - kRect.left, kRect.bottom - kRect.top, SWP_SHOWWINDOW);
        RECT kClient;
        if (GetClientRect(hWnd, &kClient))
        {
            uiWidth = static_cast<uint32_t>(kClient.right - kClient.left);
            uiHeight = static_cast<uint32_t>(kClient.bottom - kClient.top);
        }
    }
    ShowWindow(hWnd, SW_SHOWNORMAL);
    // The device takes the new parameters, or it is back on the old ones, which counts as a failed switch.
    if (pkRenderer->Recreate(uiWidth, uiHeight, !bFullscreen, hWnd) == NEW_MODE_IN_EFFECT)
        return true;
    SetWindowLongPtrA(hWnd, GWL_STYLE, iOldStyle);
    SetWindowPos(hWnd, HWND_NOTOPMOST, kOldRect.left, kOldRect.top, kOldRect.right - kOldRect.left,
                 kOldRect.bottom - kOldRect.top, SWP_SHOWWINDOW);
    uiWidth = uiAskedWidth;
    uiHeight = uiAskedHeight;
    return false;
}

void CAppClientMain::OnDisplayResized()
{
    NiRenderer* pkRenderer = GetRenderer();
    NiRenderTargetGroup* pkGroup = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (!pkGroup)
        return;
    const uint32_t uiWidth = pkGroup->GetWidth(0);
    const uint32_t uiHeight = pkGroup->GetHeight(0);
    if (CAppScreenSettings* pkSettings = CAppScreenSettings::GetInstancePointer())
    {
        pkSettings->m_uiScreenWidth = uiWidth;
        pkSettings->m_uiScreenHeight = uiHeight;
        pkSettings->m_fAspectRatio = uiHeight ? float(uiWidth) / float(uiHeight) : 0.0f;
    }
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->OnResize(static_cast<int32_t>(uiWidth), static_cast<int32_t>(uiHeight));
    // The current camera's frustum takes the new aspect, so the scene is not stretched on the new screen.
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->UpdateAspect(uiWidth, uiHeight);
    // The screen effects' full-screen textures follow the new back buffer.
    if (CAppScreenEffectManager* pkEffects = CAppScreenEffectManager::GetInstancePointer())
        pkEffects->ResizeEffects(uiWidth, uiHeight);
    // The ship control HUD, when the sea has built it, lays its needles and speed bar out for the new size.
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer(); pkHud && pkHud->IsInitialised())
        pkHud->Reinit(static_cast<int32_t>(uiWidth), static_cast<int32_t>(uiHeight));
    // A screen below 1024 pixels high shows the chat window at most 5 pages tall.
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->OnScreenHeightChanged(static_cast<std::int32_t>(uiHeight));
    // In a world stage the radar, the world map, the screen effects, the NPC portrait and the experience bar follow
    // here once they take a new size.
    if (UICenterMultiLineSysMsgManager* pkTickers = UICenterMultiLineSysMsgManager::GetInstancePointer())
        pkTickers->OnScreenResized();
    if (CAppUIManager::GetInstancePointer())
        CAppExpBarView::GetInstance()->ShowForScreen();
}

int32_t CAppClientMain::GetTextureQuality()
{
    return s_iTextureQuality.load();
}

bool CAppClientMain::SetTextureQuality(int32_t iLevel)
{
    if (iLevel == s_iTextureQuality.load())
        return false;
    s_iTextureQuality = iLevel;
    CAppEffectManager::SetTextureQuality(iLevel);
    CAppActorResourceDataManager::SetTextureQuality(iLevel);
    ReloadTextures();
    return true;
}

bool CAppClientMain::SetTextureSkipLevel(int32_t iLevels)
{
    NiRenderer* pkRenderer = GetRenderer();
    if (!pkRenderer || iLevels < 0 || static_cast<uint32_t>(iLevels) == pkRenderer->GetMipmapSkipLevel())
        return false;
    pkRenderer->SetMipmapSkipLevel(static_cast<uint32_t>(iLevels));
    ReloadTextures();
    return true;
}

std::string CAppClientMain::MakeQualityTextureName(const char* pcFileName, int32_t iLevel)
{
    std::string kName = pcFileName ? pcFileName : "";
    const char* pcFrom = iLevel == 1 ? "\\Textures\\" : iLevel == 0 ? "\\Textures_Low\\" : nullptr;
    const char* pcTo = iLevel == 1 ? "\\Textures_Low\\" : "\\Textures\\";
    if (!pcFrom)
        return kName;
    const size_t stAt = kName.find(pcFrom);
    if (stAt != std::string::npos)
        kName.replace(stAt, std::char_traits<char>::length(pcFrom), pcTo);
    return kName;
}

void CAppClientMain::ReloadTextures()
{
    NiRenderer* pkRenderer = GetRenderer();
    const int32_t iLevel = s_iTextureQuality.load();
    NiTexture::LockList();
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetNext())
    {
        NiSourceTexture* pkSource = NiCastTo<NiSourceTexture>(pkTexture);
        if (!pkSource || !pkSource->GetRendererData())
            continue;
        const char* pcName = pkSource->GetFileName();
        if (!pcName || !*pcName || !std::strstr(pcName, "\\Textures"))
            continue;
        // A name the level leaves unchanged is rebuilt too: the skip level may have changed.
        const std::string kNewName = MakeQualityTextureName(pcName, iLevel);
        if (!IsFileExist(kNewName.c_str()))
            continue;
        SourceTextureFile::Rename(*pkSource, kNewName.c_str());
        pkSource->DropPixelData();
        delete pkSource->DetachRendererData();
        if (pkRenderer)
            pkSource->PrepareForRenderer();
        pkSource->DropPixelData();
    }
    NiTexture::UnlockList();
}

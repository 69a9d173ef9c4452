// seademo: ships at sea, drawn headless on the offscreen OpenGL device and saved as a PNG picture:
//
//   seademo [--out FOLDER] [--size WxH] [--frames N] [--scene sea|port|dock]
//
// Builds a generated installation in a scratch folder, creates the local player's ship, an NPC ship and a monster
// ship, sails and turns the player's ship for N frames (default 120), lets the monster fire a broadside at it
// halfway, and saves FOLDER/SeaDemo.png (default folder: the current one), printing its path. The ship control HUD
// shows in the lower right corner over the sea: the ship's heading, the wind and the compass needles, the throttle
// needle at 60 percent and the speed bar at 70 percent, from a form built here with generated pictures. Exit code
// 0 on success, 1 when the demo cannot be set up or the picture written, 2 on usage.
//
// --scene port draws the harbour instead (FOLDER/SeaDemoPort.png): the port ship display moors the player's ship on
// the scene's "main ship" spot at 2.5 times its size, seen through the harbour's "main Camera". --scene dock draws
// the dock (FOLDER/SeaDemoDock.png): the dock panel's preview of the ship at "ship_dummy", ten times its size.
#include "SeaDemo.h"
#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppShipControlHud.h"
#include "CAppUIManager.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiPixelData.h"
#include "NiRenderer.h"
#include "OffscreenViewer.h"
#include "ToolUsage.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIProgressBar.h"
#include "UIStaticImage.h"
#include "UITextureCache.h"
#include "UITooltipManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: seademo [--out FOLDER] [--size WxH] [--frames N] [--scene sea|port|dock]\n"
    "Draws ships at sea, in the harbour or in the dock headless and saves the picture as PNG.\n"
    "  --out FOLDER       where SeaDemo.png (SeaDemoPort.png, SeaDemoDock.png) goes (default: the current folder)\n"
    "  --size WxH         the picture's size\n"
    "  --frames N         frames to sail (default 120)\n"
    "  --scene NAME       sea (default), port or dock\n";

namespace
{
// One RGBA texel per pixel of a square picture, from the pixel's offset to the centre (x right, y down) and the
// picture's half size.
using HudPixel = std::uint32_t (*)(float fX, float fY, float fHalf);

UIStaticImage* AddHudImage(UINode* pkParent, const char* pcUID, std::int16_t sX, std::int16_t sY, std::int16_t sWidth,
                           std::int16_t sHeight, HudPixel pfnPixel)
{
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(sWidth, sHeight, NiTexelFormat::RGBA32);
    auto* puiTexels = reinterpret_cast<std::uint32_t*>(spPixels->GetPixels());
    const float fHalf = sWidth / 2.0f;
    for (std::int32_t iY = 0; iY < sHeight; ++iY)
        for (std::int32_t iX = 0; iX < sWidth; ++iX)
            puiTexels[iY * sWidth + iX] = pfnPixel(iX + 0.5f - fHalf, iY + 0.5f - sHeight / 2.0f, fHalf);
    auto* pkImage = new UIStaticImage;
    pkImage->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
    pkImage->SetImageFromPixelData(spPixels, sWidth, sHeight);
    UIRect kRect;
    kRect.Set(sX, sY, sWidth, sHeight);
    pkImage->SetRect(kRect);
    if (pkParent)
        pkParent->AddChildNode(pkImage);
    return pkImage;
}

// A needle pointing up from the centre in the colour (texel 0xAABBGGRR), clear elsewhere.
template <std::uint32_t COLOUR> std::uint32_t HudNeedle(float fX, float fY, float fHalf)
{
    return fY < 0.0f && std::fabs(fX) <= 3.0f * (1.0f + fY / fHalf) + 1.0f && -fY < fHalf * 0.9f ? COLOUR : 0u;
}

// The compass rose: a thin ring with a red north mark.
std::uint32_t HudCompass(float fX, float fY, float fHalf)
{
    const float fRadius = std::sqrt(fX * fX + fY * fY);
    if (fY < -fHalf * 0.7f && fY > -fHalf * 0.95f && std::fabs(fX) < 3.0f)
        return 0xFF2020E0u;
    return fRadius > fHalf * 0.85f && fRadius < fHalf * 0.95f ? 0xFFE0E0E0u : 0u;
}

// The form's backdrop, clear over the compass (centred 20 pixels right of the backdrop's centre) so that the ship
// needle drawn before the form shows through.
std::uint32_t HudBackdrop(float fX, float fY, float)
{
    return (fX - 20.0f) * (fX - 20.0f) + fY * fY < 62.0f * 62.0f ? 0u : 0xA0402010u;
}

std::uint32_t HudBar(float, float, float)
{
    return 0xFF40D040u;
}

// The sea HUD's form in the lower right corner of the screen, as the game's layout places it.
void BuildShipHudForm(std::int16_t sWidth, std::int16_t sHeight)
{
    auto* pkForm = new UIForm;
    pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_SHIPCONTROL_VIEW"));
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(sWidth - 220), static_cast<std::int16_t>(sHeight - 180), 210, 170);
    pkForm->SetRect(kRect);
    AddHudImage(pkForm, "UID_SHIPCONTROL_BACK", 0, 0, 210, 170, &HudBackdrop);
    AddHudImage(pkForm, "UID_CARDINAL_POINTS", 60, 20, 130, 130, &HudCompass);
    AddHudImage(pkForm, "UID_SHIP_DIRECTION", 60, 20, 130, 130, &HudNeedle<0xFFFFFFFFu>);
    AddHudImage(pkForm, "UID_WIND_DIRECTION", 75, 35, 100, 100, &HudNeedle<0xFFFFB040u>);
    AddHudImage(pkForm, "UID_THROTTLE_SPEED", 75, 35, 100, 100, &HudNeedle<0xFF3030FFu>);
    auto* pkBar = new UIProgressBar;
    pkBar->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_SHIPSPEED_PROGRESSBAR"));
    kRect.Set(15, 20, 16, 130);
    pkBar->SetRect(kRect);
    pkBar->SetBarImage(AddHudImage(nullptr, "UID_SHIPSPEED_BAR", 0, 0, 16, 130, &HudBar));
    pkBar->SetRange(0.0, 1.0, 0.0);
    pkBar->SetValue(1.0);
    pkForm->AddChildNode(pkBar);
    CAppUIManager::GetInstance()->AddForm(2, pkForm);
    pkForm->UpdateRect();
}

void DrawShipHud(NiRenderer* pkRenderer, CAppAvatarShip* pkShip, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    UIObjectBase::SetScreenSize(static_cast<std::int16_t>(uiWidth), static_cast<std::int16_t>(uiHeight));
    BuildShipHudForm(static_cast<std::int16_t>(uiWidth), static_cast<std::int16_t>(uiHeight));
    SetAvatar(pkShip);
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(static_cast<std::int32_t>(uiWidth), static_cast<std::int32_t>(uiHeight));
    pkHud->SetWindDirection(0.8f);
    pkHud->SetThrottle(0.6f);
    pkHud->SetSpeedTarget(0.7f);
    pkHud->Update(1.0f);
    pkRenderer->SetScreenSpaceCameraData();
    pkHud->Render(pkRenderer);
    CAppShipControlHud::DestroyInstance();
    UITooltipManager::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    UITextureCache::DestroyInstance();
    UIObjectBase::SetScreenSize(0, 0);
}

int Run(const std::string& kOut, std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFrames,
        const std::string& kScene)
{
    OffscreenViewer kViewer;
    if (!kViewer.Start(uiWidth, uiHeight))
    {
        std::fprintf(stderr, "seademo: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    const std::filesystem::path kScratch =
        std::filesystem::temp_directory_path() / ("seademo_" + std::to_string(getpid()));
    int iResult = 0;
    {
        SeaDemo kDemo;
        std::string kError;
        if (!kDemo.Start(kScratch.string(), kError))
        {
            std::fprintf(stderr, "seademo: %s\n", kError.c_str());
            iResult = 1;
        }
        const bool bHarbour = kScene != "sea";
        const std::string kName = kScene == "port"   ? "SeaDemoPort.png"
                                  : kScene == "dock" ? "SeaDemoDock.png"
                                                     : "SeaDemo.png";
        const std::string kPicture = (std::filesystem::path(kOut) / kName).string();
        if (iResult == 0 && bHarbour && !kDemo.StartHarbour(kScene == "dock", kScratch.string(), kError))
        {
            std::fprintf(stderr, "seademo: %s\n", kError.c_str());
            iResult = 1;
        }
        if (iResult == 0 && bHarbour)
        {
            const bool bDrawn = kViewer.BeginFrame(NiColor(0.5f, 0.7f, 0.9f));
            if (bDrawn)
                kDemo.DrawHarbour(kViewer.GetRenderer(), static_cast<float>(uiWidth) / static_cast<float>(uiHeight));
            if (!bDrawn || !kViewer.EndFrame() || !kViewer.SaveCapture(kPicture.c_str()))
            {
                std::fprintf(stderr, "seademo: cannot write %s (%s)\n", kPicture.c_str(), kViewer.GetError().c_str());
                iResult = 1;
            }
            else
            {
                std::printf("seademo: %s\n", std::filesystem::absolute(kPicture).c_str());
            }
        }
        else if (iResult == 0)
        {
            kDemo.Run(uiFrames);
            const NiVector3 kOver = kDemo.GetAvatar()->GetNode()->GetTranslate();
            if (kViewer.BeginFrame(NiColor(0.5f, 0.7f, 0.9f)))
            {
                kDemo.Draw(kViewer.GetRenderer(), NiVector3(kOver.x - 100.0f, kOver.y + 100.0f, 0.0f), 3000.0f,
                           static_cast<float>(uiWidth) / static_cast<float>(uiHeight));
                DrawShipHud(kViewer.GetRenderer(), kDemo.GetAvatar(), uiWidth, uiHeight);
            }
            if (!kViewer.EndFrame() || !kViewer.SaveCapture(kPicture.c_str()))
            {
                std::fprintf(stderr, "seademo: cannot write %s (%s)\n", kPicture.c_str(), kViewer.GetError().c_str());
                iResult = 1;
            }
            else
            {
                std::printf("seademo: %s\n", std::filesystem::absolute(kPicture).c_str());
            }
        }
    }
    kViewer.Stop();
    std::error_code kIgnored;
    std::filesystem::remove_all(kScratch, kIgnored);
    return iResult;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--out", "--size", "--frames", "--scene"});
        iExit >= 0)
        return iExit;
    std::string kOut = ".";
    std::uint32_t uiWidth = 1024;
    std::uint32_t uiHeight = 768;
    std::uint32_t uiFrames = 120;
    std::string kScene = "sea";
    for (int i = 1; i < iArgc; ++i)
    {
        if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--out") == 0)
            kOut = ppcArgv[++i];
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--size") == 0 &&
                 ParseViewerSize(ppcArgv[i + 1], uiWidth, uiHeight))
            ++i;
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--frames") == 0 && std::atoi(ppcArgv[i + 1]) > 0)
            uiFrames = static_cast<std::uint32_t>(std::atoi(ppcArgv[++i]));
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--scene") == 0 &&
                 (std::strcmp(ppcArgv[i + 1], "sea") == 0 || std::strcmp(ppcArgv[i + 1], "port") == 0 ||
                  std::strcmp(ppcArgv[i + 1], "dock") == 0))
            kScene = ppcArgv[++i];
        else
        {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    std::error_code kIgnored;
    std::filesystem::create_directories(kOut, kIgnored);
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    const int iResult = Run(kOut, uiWidth, uiHeight, uiFrames, kScene);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

// mapview: loads a map as the client's map loader does and saves what its scene draws as a JPEG picture:
//
//   mapview [--map MAPFOLDER] [--folder NAME] [--file NAME] [--res NAME] [--type N] [--frames N] [--size WxH]
//           [--out SHOT.jpg] [--shaders FOLDER] [--window] [--glow | --sepia]
//   mapview --loader RESNAME [--camera NAME] [--map MAPFOLDER] [--frames N] [--size WxH] [--out SHOT.jpg] [--window]
//   mapview --fight [the first form's options]
//
// With --loader the map comes from the map folder's map table through the client's map loader and is seen
// through the scene's camera of that name (default "main Camera").
//
// The shaders come from the demo installation's Data/Shader/ folder (or --shaders), loaded as the client loads them.
// Defaults: the demo installation's Data/Map/ folder and its demo town (map_town/town, resource map_town, type 0),
// 3 frames offscreen at 640x480, saved as mapview.jpg. The view is the game's: the camera list is rebuilt on the
// map, and the target camera orbits the map's node "marker" (the player) while scripted messages drag it round
// (the right button's turn, first half of the frames) and turn the wheel one notch out (half way); the last frame is
// the shot.
// Then every other camera of the list (the map's own cameras and the free copy of the target camera) is made
// current for one frame and saved beside it as SHOT-<camera name>.jpg. On the demo town two characters stand on its
// streets, another player and the local avatar, and the avatar walks toward the demo's target point by click-to-move,
// at 300 units a second of the frames' clock (30 frames a second). With --window the frames are shown in a window of
// their own (on a display; headless the window is one without a screen and the frames render offscreen), one frame per
// display refresh; closing the window ends the run early. Prints the picture's path. Exit code 0 on success, 1 when the
// map cannot be loaded or the picture cannot be made or written, 2 on usage.
// --fight (demo town only): a monster stands beside the other player, who attacks it through written act records
// (the attack pose, the result pending until the hit half way through the frames, then the monster's hit reaction
// and knock-back), and a buff puts its effect (a green box) on the monster's "buff" node.
// --glow draws the frames through the screen effects that the demo installation's viewer settings switch on
// (Bin/Setting/DevDataSetting_Effects.ini: the glow, and the colour filter left off); --sepia does the same with the
// colour filter on sepia tones.
#include "MapView.h"
#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppMouseState.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenSettings.h"
#include "CAppTargetCamera.h"
#include "DemoTown.h"
#include "NiAnimationLibrary.h"
#include "NiDX92DBufferData.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "OffscreenViewer.h"
#include "ToolUsage.h"
#include "ViewerFolders.h"
#include "d3dx9tex.h"
#include "windows.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: mapview [--map MAPFOLDER] [--folder NAME] [--file NAME] [--res NAME] [--type N] [--frames N]\n"
    "               [--size WxH] [--out SHOT.jpg] [--shaders FOLDER] [--window] [--glow | --sepia] [--fight]\n"
    "       mapview --loader RESNAME [--camera NAME] [--map MAPFOLDER] [--frames N] [--size WxH] [--out SHOT.jpg]\n"
    "               [--window]\n"
    "Loads a map as the client's map loader does and saves what its scene draws as a JPEG picture.\n"
    "  --map MAPFOLDER    the Map folder (default: the demo installation's Data/Map/)\n"
    "  --folder, --file, --res, --type   the map's folder, scene file, resource name and type (default: the demo "
    "town)\n"
    "  --frames N         frames to run (default 3); --size WxH the picture (default 640x480)\n"
    "  --out SHOT.jpg     the picture (default mapview.jpg); each other camera's beside it as SHOT-<camera>.jpg\n"
    "  --shaders FOLDER   the shader folder (default: the demo installation's Data/Shader/)\n"
    "  --window           show the frames in a window\n"
    "  --glow, --sepia    draw through the glow, or the glow and the sepia colour filter\n"
    "  --fight            the other player attacks a monster (demo town only)\n"
    "  --loader RESNAME   load the map of the map table's resource name through the map loader\n"
    "  --camera NAME      the scene's camera to look through with --loader (default \"main Camera\")\n";

namespace
{
struct Options
{
    std::string kMap = std::string(ViewerDemoInstallFolder()) + "/Data/Map/";
    std::string kFolder = DemoTown::FOLDER;
    std::string kFile = DemoTown::FILE_NAME;
    std::string kRes = DemoTown::RES_NAME;
    int32_t iType = 0;
    int iFrames = 3;
    std::uint32_t uiWidth = 640;
    std::uint32_t uiHeight = 480;
    std::string kOut = "mapview.jpg";
    std::string kShaders = std::string(ViewerDemoInstallFolder()) + "/Data/Shader/";
    bool bWindow = false;
    // -1 without screen effects, else the colour filter value of --glow (0) or --sepia (2).
    int32_t iScreenEffects = -1;
    std::string kLoader;
    std::string kCamera = "main Camera";
    bool bFight = false;
};

constexpr const char* WINDOW_CLASS = "mapview";
bool s_bClosed = false;

LRESULT CALLBACK WindowProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    if (uiMessage == WM_CLOSE)
    {
        s_bClosed = true;
        return 0;
    }
    return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
}

// A shown window whose client area has the picture's size; null when it cannot be made.
HWND MakeWindow(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &WindowProc;
    kClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kClass.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&kClass);
    const DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT kRect = {0, 0, LONG(uiWidth), LONG(uiHeight)};
    AdjustWindowRect(&kRect, dwStyle, FALSE);
    HWND hWnd = CreateWindowExA(0, WINDOW_CLASS, "mapview", dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                kRect.right - kRect.left, kRect.bottom - kRect.top, nullptr, nullptr, nullptr, nullptr);
    if (hWnd)
        ShowWindow(hWnd, SW_SHOW);
    return hWnd;
}

void PumpMessages()
{
    MSG kMessage;
    while (PeekMessageA(&kMessage, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&kMessage);
        DispatchMessageA(&kMessage);
    }
}

bool ParseOptions(int iArgc, char** ppcArgv, Options& kOptions)
{
    for (int i = 1; i < iArgc; ++i)
    {
        const char* pcArg = ppcArgv[i];
        if (std::strcmp(pcArg, "--window") == 0)
        {
            kOptions.bWindow = true;
            continue;
        }
        if (std::strcmp(pcArg, "--fight") == 0)
        {
            kOptions.bFight = true;
            continue;
        }
        if (std::strcmp(pcArg, "--glow") == 0 || std::strcmp(pcArg, "--sepia") == 0)
        {
            kOptions.iScreenEffects = std::strcmp(pcArg, "--glow") == 0 ? 0 : 2;
            continue;
        }
        if (i + 1 >= iArgc)
            return false;
        const char* pcValue = ppcArgv[++i];
        if (std::strcmp(pcArg, "--map") == 0)
            kOptions.kMap = std::string(pcValue) + "/";
        else if (std::strcmp(pcArg, "--folder") == 0)
            kOptions.kFolder = pcValue;
        else if (std::strcmp(pcArg, "--file") == 0)
            kOptions.kFile = pcValue;
        else if (std::strcmp(pcArg, "--res") == 0)
            kOptions.kRes = pcValue;
        else if (std::strcmp(pcArg, "--type") == 0)
            kOptions.iType = std::atoi(pcValue);
        else if (std::strcmp(pcArg, "--frames") == 0)
        {
            kOptions.iFrames = std::atoi(pcValue);
            if (kOptions.iFrames < 1 || kOptions.iFrames > 100000)
                return false;
        }
        else if (std::strcmp(pcArg, "--size") == 0)
        {
            if (!ParseViewerSize(pcValue, kOptions.uiWidth, kOptions.uiHeight))
                return false;
        }
        else if (std::strcmp(pcArg, "--loader") == 0)
            kOptions.kLoader = pcValue;
        else if (std::strcmp(pcArg, "--camera") == 0)
            kOptions.kCamera = pcValue;
        else if (std::strcmp(pcArg, "--out") == 0)
            kOptions.kOut = pcValue;
        else if (std::strcmp(pcArg, "--shaders") == 0)
            kOptions.kShaders = std::string(pcValue) + "/";
        else
            return false;
    }
    return true;
}

// The scripted input of a frame: a drag (the right button held, the mouse moved) through the first half of the
// frames, one wheel notch away from the target half way. The drag turns the camera a little round the marker and
// lifts it a little, so the street beyond the marker shows past it, and the notch draws it back: the last frame looks
// over the town (sky, house, trees, both walkers) with the marker in its middle.
constexpr int DRAG_STEP = 3;
constexpr int DRAG_LIFT = 2;

void ScriptInput(int iFrame, int iFrames)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    if (!pkTarget)
        return;
    CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    if (iFrame < (iFrames + 1) / 2)
    {
        pkTarget->SetMouseRotating(true);
        pkMouse->SetPosition(320, 240);
        pkMouse->OnMouseMove(LPARAM((320 + DRAG_STEP) | ((240 + DRAG_LIFT) << 16)));
        pkCameras->WndProc(nullptr, WM_MOUSEMOVE, 0, LPARAM((320 + DRAG_STEP) | ((240 + DRAG_LIFT) << 16)));
        return;
    }
    if (pkTarget->IsMouseRotating())
        pkCameras->WndProc(nullptr, WM_RBUTTONUP, 0, 0);
    if (iFrame == (iFrames + 1) / 2)
        pkCameras->OnMouseWheel(nullptr, WM_MOUSEWHEEL, WPARAM(std::uint32_t(-WHEEL_DELTA) << 16), 0);
}

// SHOT-<name>.jpg beside SHOT.jpg.
std::string CameraShotName(const std::string& kShot, const char* pcCamera)
{
    const std::string::size_type uiDot = kShot.rfind('.');
    const std::string kStem = uiDot == std::string::npos ? kShot : kShot.substr(0, uiDot);
    return kStem + "-" + pcCamera + ".jpg";
}

// The back buffer of the open frame as a JPEG file.
bool SaveJPEG(NiRenderer* pkRenderer, const char* pcPath)
{
    NiRenderTargetGroup* pkGroup = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
    auto* pkData = pkBuffer ? static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
    return pkData && pkData->GetSurface() &&
           SUCCEEDED(D3DXSaveSurfaceToFileA(pcPath, D3DXIFF_JPG, pkData->GetSurface(), nullptr, nullptr));
}

int Run(const Options& kOptions)
{
    HWND hWindow = nullptr;
    if (kOptions.bWindow && !(hWindow = MakeWindow(kOptions.uiWidth, kOptions.uiHeight)))
    {
        std::fprintf(stderr, "mapview: the window cannot be made\n");
        return 1;
    }
    OffscreenViewer kViewer;
    if (!kViewer.Start(kOptions.uiWidth, kOptions.uiHeight, hWindow))
    {
        std::fprintf(stderr, "mapview: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    int iResult = 0;
    {
        MapView kView;
        kView.LoadShaders(kOptions.kShaders);
        if (kOptions.iScreenEffects >= 0)
            kView.UseScreenEffects(std::string(ViewerDemoInstallFolder()) + "/Bin/Setting/DevDataSetting_Effects.ini",
                                   kOptions.iScreenEffects);
        std::string kError;
        const bool bLoaded = kOptions.kLoader.empty()
                                 ? kView.Load(kOptions.kMap.c_str(), kOptions.kFolder.c_str(), kOptions.kFile.c_str(),
                                              kOptions.kRes.c_str(), kOptions.iType, kError)
                                 : kView.LoadThroughLoader(kOptions.kMap.c_str(), kOptions.kLoader.c_str(),
                                                           kOptions.kCamera.c_str(), kError);
        if (!bLoaded)
        {
            std::fprintf(stderr, "mapview: %s\n", kError.c_str());
            return 1;
        }
        if (kOptions.kLoader.empty() && kOptions.kFolder == DemoTown::FOLDER)
        {
            if (!kView.PlaceActors(kError) || !kView.WalkAvatarTo(DemoTown::AVATAR_TARGET))
            {
                std::fprintf(stderr, "mapview: the demo characters cannot be placed: %s\n", kError.c_str());
                return 1;
            }
            if (kOptions.bFight && !kView.StartFight(kError))
            {
                std::fprintf(stderr, "mapview: the fight cannot start: %s\n", kError.c_str());
                return 1;
            }
        }
        if (kOptions.kLoader.empty() && !kView.UseGameCameras("marker", kError))
        {
            std::fprintf(stderr, "mapview: %s\n", kError.c_str());
            return 1;
        }
        // One frame into the open frame with the map's background colour, saved when a name is given.
        auto Draw = [&](int iFrame, const std::string* pkShot)
        {
            const NiColorA& kBackground = CAppScreenSettings::GetInstance()->m_kBackgroundColor;
            if (!kViewer.BeginFrame(NiColor(kBackground.r, kBackground.g, kBackground.b)))
            {
                std::fprintf(stderr, "mapview: %s\n", kViewer.GetError().c_str());
                return false;
            }
            kView.RenderFrame(float(iFrame) / 30.0f, 1.0f / 30.0f);
            bool bOk = true;
            if (pkShot && !SaveJPEG(kViewer.GetRenderer(), pkShot->c_str()))
            {
                std::fprintf(stderr, "mapview: cannot write %s\n", pkShot->c_str());
                bOk = false;
            }
            if (!kViewer.EndFrame())
            {
                std::fprintf(stderr, "mapview: %s\n", kViewer.GetError().c_str());
                bOk = false;
            }
            return bOk;
        };
        int iFrame = 0;
        for (; iFrame < kOptions.iFrames && iResult == 0; ++iFrame)
        {
            if (hWindow)
                PumpMessages();
            const bool bLast = iFrame + 1 == kOptions.iFrames || s_bClosed;
            ScriptInput(iFrame, kOptions.iFrames);
            if (kOptions.bFight && iFrame == kOptions.iFrames / 2)
                kView.LandFightHit();
            if (!Draw(iFrame, bLast ? &kOptions.kOut : nullptr))
                iResult = 1;
            if (bLast)
                break;
        }
        if (iResult == 0)
            std::printf("mapview: %s\n", kOptions.kOut.c_str());
        CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
        for (uint32_t i = 1; i < pkCameras->GetCameraCount() && iResult == 0; i++)
        {
            pkCameras->SetCurrent(i);
            const std::string kShot = CameraShotName(kOptions.kOut, pkCameras->GetCamera(i)->GetName());
            if (!Draw(++iFrame, &kShot))
                iResult = 1;
            else
                std::printf("mapview: %s\n", kShot.c_str());
        }
    }
    ReleaseSceneSingletons();
    kViewer.Stop();
    if (hWindow)
        DestroyWindow(hWindow);
    return iResult;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit =
            ToolUsage::Check(iArgc, ppcArgv, USAGE,
                             {"--map", "--folder", "--file", "--res", "--type", "--frames", "--size", "--out",
                              "--shaders", "--window", "--glow", "--sepia", "--fight", "--loader", "--camera"});
        iExit >= 0)
        return iExit;
    Options kOptions;
    if (!ParseOptions(iArgc, ppcArgv, kOptions))
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    CreateDataRegistries();
    // The screen the cameras take their aspect from, and whose background the map's settings set.
    auto* pkScreen = new CAppScreenSettings("");
    pkScreen->m_uiScreenWidth = kOptions.uiWidth;
    pkScreen->m_uiScreenHeight = kOptions.uiHeight;
    pkScreen->m_fAspectRatio = float(kOptions.uiWidth) / float(kOptions.uiHeight);
    const int iResult = Run(kOptions);
    CAppScreenSettings::DestroyInstance();
    DestroyDataRegistries();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

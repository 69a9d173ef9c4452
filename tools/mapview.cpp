// mapview: loads a map as the client's map loader does and saves what its scene draws as a JPEG picture:
//
//   mapview [--map MAPFOLDER] [--folder NAME] [--file NAME] [--res NAME] [--type N] [--frames N] [--size WxH]
//           [--out SHOT.jpg] [--window]
//
// Defaults: the demo installation's Data/Map/ folder and its demo town (map_town/town, resource map_town, type 0),
// seen from the demo's viewpoint with the player standing in front of the camera, 3 frames offscreen at 640x480,
// saved as mapview.jpg. On the demo town two characters stand on its streets, another player and the local avatar,
// and the avatar walks toward the demo's target point by click-to-move, at 300 units a second of the frames' clock
// (30 frames a second). With --window the frames are shown in a window of their own (on a display; headless the
// window is one without a screen and the frames render offscreen), one frame per display refresh; closing the
// window ends the run early. Prints the picture's path. Exit code 0 on success, 1 when the map cannot be loaded or the
// picture cannot be made or written, 2 on usage.
#include "MapView.h"
#include "CAppDataRegistry.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "DemoTown.h"
#include "NiDX92DBufferData.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "OffscreenViewer.h"
#include "ViewerFolders.h"
#include "d3dx9tex.h"
#include "windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    bool bWindow = false;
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
        else if (std::strcmp(pcArg, "--out") == 0)
            kOptions.kOut = pcValue;
        else
            return false;
    }
    return true;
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
        std::string kError;
        if (!kView.Load(kOptions.kMap.c_str(), kOptions.kFolder.c_str(), kOptions.kFile.c_str(), kOptions.kRes.c_str(),
                        kOptions.iType, kError))
        {
            std::fprintf(stderr, "mapview: %s\n", kError.c_str());
            return 1;
        }
        kView.SetCamera(DemoTown::CAMERA, DemoTown::LOOK_AT, float(kOptions.uiWidth) / float(kOptions.uiHeight));
        kView.SetPlayer(DemoTown::PLAYER);
        if (kOptions.kFolder == DemoTown::FOLDER)
        {
            if (!kView.PlaceActors(kError) || !kView.WalkAvatarTo(DemoTown::AVATAR_TARGET))
            {
                std::fprintf(stderr, "mapview: the demo characters cannot be placed: %s\n", kError.c_str());
                return 1;
            }
        }
        for (int iFrame = 0; iFrame < kOptions.iFrames && iResult == 0; ++iFrame)
        {
            if (hWindow)
                PumpMessages();
            const bool bLast = iFrame + 1 == kOptions.iFrames || s_bClosed;
            if (!kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)))
            {
                std::fprintf(stderr, "mapview: %s\n", kViewer.GetError().c_str());
                iResult = 1;
                break;
            }
            kView.RenderFrame(iFrame / 30.0f, 1.0f / 30.0f);
            if (bLast && !SaveJPEG(kViewer.GetRenderer(), kOptions.kOut.c_str()))
            {
                std::fprintf(stderr, "mapview: cannot write %s\n", kOptions.kOut.c_str());
                iResult = 1;
            }
            if (!kViewer.EndFrame())
            {
                std::fprintf(stderr, "mapview: %s\n", kViewer.GetError().c_str());
                iResult = 1;
            }
            if (bLast)
                break;
        }
        if (iResult == 0)
            std::printf("mapview: %s\n", kOptions.kOut.c_str());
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
    Options kOptions;
    if (!ParseOptions(iArgc, ppcArgv, kOptions))
    {
        std::fprintf(stderr, "usage: mapview [--map MAPFOLDER] [--folder NAME] [--file NAME] [--res NAME] [--type N] "
                             "[--frames N] [--size WxH] [--out SHOT.jpg] [--window]\n");
        return 2;
    }
    NiMainLibrary::Register();
    NiEngineStartup();
    CreateDataRegistries();
    const int iResult = Run(kOptions);
    DestroyDataRegistries();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

// sceneview: renders a scene file offscreen through the Direct3D 9 renderer and saves the picture as PNG.
//
//   sceneview FILE [--out IMAGE.png] [--size WxH] [--camera NAME | --auto] [--time SECONDS] [--background RRGGBB]
//
// The file is loaded as the client loads scene files (every class of the engine libraries, textures beside the
// file), updated at the time (default 0) and seen through the named camera, else the file's first camera, else
// (and with --auto) a camera framing the whole scene with a 60 degree view from the front-right and above. A scene
// without lights gets a default ambient and directional light. The picture is 640x480 on a dark grey background
// unless asked otherwise, saved as IMAGE.png (default: the file's name with ".png", in the current folder).
// Prints the objects drawn, their triangles and the time to load and to draw. Exit code 0 on success, 1 when the
// file is refused (the loader's message), the camera is missing or the picture cannot be made or written, 2 on
// usage.
#include "SceneView.h"
#include "OffscreenViewer.h"
#include "ToolUsage.h"

#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiCamera.h"
#include "NiCollisionLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiParticleLibrary.h"
#include "NiPortalLibrary.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: sceneview FILE [--out IMAGE.png] [--size WxH] [--camera NAME | --auto] [--time SECONDS]\n"
    "                 [--background RRGGBB]\n"
    "Draws a scene file offscreen through the Direct3D 9 renderer and saves the picture as PNG.\n"
    "  --out IMAGE.png        the picture (default: the file's name with .png)\n"
    "  --size WxH             the picture's size (default 640x480)\n"
    "  --camera NAME          the scene's camera to look through (default: its first camera)\n"
    "  --auto                 a camera framing the whole scene\n"
    "  --time SECONDS         the time the scene's controllers are updated to (default 0)\n"
    "  --background RRGGBB    the background colour (default dark grey)\n";

namespace
{
struct Options
{
    const char* pcFile = nullptr;
    std::string kOut;
    std::uint32_t uiWidth = 640;
    std::uint32_t uiHeight = 480;
    SceneViewSettings kSettings;
    NiColor kBackground = NiColor(0.25f, 0.25f, 0.25f);
};

bool ParseTime(const char* pcText, float& fTime)
{
    char* pcEnd = nullptr;
    const double dValue = std::strtod(pcText, &pcEnd);
    if (pcEnd == pcText || *pcEnd || !std::isfinite(dValue) || std::fabs(dValue) > 1.0e6)
        return false;
    fTime = float(dValue);
    return true;
}

bool ParseOptions(int iArgc, char** ppcArgv, Options& kOptions)
{
    bool bCamera = false;
    for (int i = 1; i < iArgc; ++i)
    {
        const char* pcArg = ppcArgv[i];
        const char* pcValue = i + 1 < iArgc ? ppcArgv[i + 1] : nullptr;
        if (std::strcmp(pcArg, "--auto") == 0)
            kOptions.kSettings.bAuto = true;
        else if (std::strcmp(pcArg, "--out") == 0 && pcValue)
            kOptions.kOut = ppcArgv[++i];
        else if (std::strcmp(pcArg, "--size") == 0 && pcValue)
        {
            if (!ParseViewerSize(ppcArgv[++i], kOptions.uiWidth, kOptions.uiHeight))
                return false;
        }
        else if (std::strcmp(pcArg, "--camera") == 0 && pcValue && *pcValue)
        {
            kOptions.kSettings.kCamera = ppcArgv[++i];
            bCamera = true;
        }
        else if (std::strcmp(pcArg, "--time") == 0 && pcValue)
        {
            if (!ParseTime(ppcArgv[++i], kOptions.kSettings.fTime))
                return false;
        }
        else if (std::strcmp(pcArg, "--background") == 0 && pcValue)
        {
            if (!ParseViewerColor(ppcArgv[++i], kOptions.kBackground))
                return false;
        }
        else if (pcArg[0] != '-' && !kOptions.pcFile)
            kOptions.pcFile = pcArg;
        else
            return false;
    }
    if (!kOptions.pcFile || (bCamera && kOptions.kSettings.bAuto))
        return false;
    if (kOptions.kOut.empty())
        kOptions.kOut = DefaultViewerImageName(kOptions.pcFile);
    return true;
}

double MillisecondsSince(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
}

int Run(const Options& kOptions)
{
    OffscreenViewer kViewer;
    if (!kViewer.Start(kOptions.uiWidth, kOptions.uiHeight))
    {
        std::fprintf(stderr, "sceneview: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    SceneView kView;
    std::string kError;
    const auto kLoadStart = std::chrono::steady_clock::now();
    if (!kView.Load(kOptions.pcFile, kError))
    {
        std::fprintf(stderr, "sceneview: %s: %s\n", kOptions.pcFile, kError.c_str());
        return 1;
    }
    const double dLoad = MillisecondsSince(kLoadStart);
    if (!kView.Prepare(kOptions.kSettings, float(kOptions.uiWidth) / float(kOptions.uiHeight), kError))
    {
        std::fprintf(stderr, "sceneview: %s: %s\n", kOptions.pcFile, kError.c_str());
        return 1;
    }

    const auto kDrawStart = std::chrono::steady_clock::now();
    SceneViewStats kStats;
    if (!kViewer.BeginFrame(kOptions.kBackground))
    {
        std::fprintf(stderr, "sceneview: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    kView.Draw(kViewer.GetRenderer(), kStats);
    if (!kViewer.EndFrame())
    {
        std::fprintf(stderr, "sceneview: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    const double dDraw = MillisecondsSince(kDrawStart);
    if (!kViewer.SaveCapture(kOptions.kOut.c_str()))
    {
        std::fprintf(stderr, "sceneview: cannot write %s\n", kOptions.kOut.c_str());
        return 1;
    }
    const char* pcCamera = kView.GetCamera() ? static_cast<const char*>(kView.GetCamera()->GetName()) : nullptr;
    std::printf("camera: %s\n", pcCamera && *pcCamera ? pcCamera : "(unnamed)");
    std::printf("lights: %s\n", kView.UsesDefaultLights() ? "default ambient and directional" : "the scene's");
    std::printf("objects drawn: %u\ntriangles: %u\n", kStats.uiObjects, kStats.uiTriangles);
    std::printf("load: %.1f ms\ndraw: %.1f ms\n", dLoad, dDraw);
    std::printf("image: %s (%ux%u)\n", kOptions.kOut.c_str(), kOptions.uiWidth, kOptions.uiHeight);
    return 0;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE,
                                           {"--out", "--size", "--camera", "--auto", "--time", "--background"});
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
    NiParticleLibrary::Register();
    NiCollisionLibrary::Register();
    NiAudioLibrary::Register();
    NiPortalLibrary::Register();
    NiEngineStartup();
    const int iResult = Run(kOptions);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

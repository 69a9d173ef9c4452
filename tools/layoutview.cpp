// layoutview: renders a UI layout offscreen as the client's UI draws it and saves the picture as PNG.
//
//   layoutview LAYOUT.xml [--out IMAGE.png] [--size WxH] [--data FOLDER] [--list]
//
// The layout is read by the layout reader into the UI manager (includes beside the file), every top-level form is
// shown, and one frame of the UI is drawn on a UI screen of the picture's size (1024x768 unless asked otherwise)
// with the demo installation's fonts and UI pictures, or those of FOLDER laid out as the installation's Data
// folder. The picture is saved as IMAGE.png (default: the layout's name with ".png", in the current folder).
// --list prints every object with whether it drew, and the image files the layout named that are missing.
// Exit code 0 on success, 1 when the layout is refused or the picture cannot be made or written, 2 on usage.
#include "LayoutView.h"
#include "OffscreenViewer.h"
#include "ToolUsage.h"
#include "ViewerFolders.h"

#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <cstdio>
#include <cstring>
#include <string>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: layoutview LAYOUT.xml [--out IMAGE.png] [--size WxH] [--data FOLDER] [--list]\n"
    "Draws a UI layout offscreen as the client's UI draws it and saves the picture as PNG.\n"
    "  --out IMAGE.png   the picture (default: the layout's name with .png)\n"
    "  --size WxH        the UI screen's size (default 1024x768)\n"
    "  --data FOLDER     the fonts and UI pictures of FOLDER instead of the demo installation's\n"
    "  --list            print every object with whether it drew, and the missing image files\n";

namespace
{
struct Options
{
    const char* pcFile = nullptr;
    const char* pcData = nullptr;
    std::string kOut;
    std::uint32_t uiWidth = 1024;
    std::uint32_t uiHeight = 768;
    bool bList = false;
};

bool ParseOptions(int iArgc, char** ppcArgv, Options& kOptions)
{
    for (int i = 1; i < iArgc; ++i)
    {
        const char* pcArg = ppcArgv[i];
        const bool bValue = i + 1 < iArgc;
        if (std::strcmp(pcArg, "--list") == 0)
            kOptions.bList = true;
        else if (std::strcmp(pcArg, "--out") == 0 && bValue)
            kOptions.kOut = ppcArgv[++i];
        else if (std::strcmp(pcArg, "--data") == 0 && bValue)
            kOptions.pcData = ppcArgv[++i];
        else if (std::strcmp(pcArg, "--size") == 0 && bValue)
        {
            // The UI screen's coordinates are 16-bit.
            if (!ParseViewerSize(ppcArgv[++i], kOptions.uiWidth, kOptions.uiHeight))
                return false;
        }
        else if (pcArg[0] != '-' && !kOptions.pcFile)
            kOptions.pcFile = pcArg;
        else
            return false;
    }
    if (!kOptions.pcFile)
        return false;
    if (kOptions.kOut.empty())
        kOptions.kOut = DefaultViewerImageName(kOptions.pcFile);
    return true;
}

int Draw(const Options& kOptions, OffscreenViewer& kViewer)
{
    LayoutView kView;
    std::string kError;
    if (!kView.Load(kOptions.pcFile, std::int16_t(kOptions.uiWidth), std::int16_t(kOptions.uiHeight), kError))
    {
        std::fprintf(stderr, "layoutview: %s\n", kError.c_str());
        return 1;
    }
    if (!kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)))
    {
        std::fprintf(stderr, "layoutview: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    kView.Draw(kViewer.GetRenderer());
    if (!kViewer.EndFrame())
    {
        std::fprintf(stderr, "layoutview: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    if (!kViewer.SaveCapture(kOptions.kOut.c_str()))
    {
        std::fprintf(stderr, "layoutview: cannot write %s\n", kOptions.kOut.c_str());
        return 1;
    }
    std::printf("%s: %u forms\n", kOptions.pcFile, kView.GetFormCount());
    if (kOptions.bList)
    {
        for (const std::string& kLine : kView.ListObjects())
            std::printf("%s\n", kLine.c_str());
        for (const std::string& kImage : kView.MissingImages())
            std::printf("missing image: %s\n", kImage.c_str());
    }
    std::printf("image: %s (%ux%u)\n", kOptions.kOut.c_str(), kOptions.uiWidth, kOptions.uiHeight);
    return 0;
}

int Run(const Options& kOptions)
{
    std::string kError;
    if (!SetUpViewerFolders(kOptions.pcData, kError))
    {
        std::fprintf(stderr, "layoutview: %s\n", kError.c_str());
        return 1;
    }
    OffscreenViewer kViewer;
    int iResult = 1;
    if (kViewer.Start(kOptions.uiWidth, kOptions.uiHeight))
        iResult = Draw(kOptions, kViewer); // the UI goes before the renderer
    else
        std::fprintf(stderr, "layoutview: %s\n", kViewer.GetError().c_str());
    kViewer.Stop();
    TearDownViewerFolders();
    return iResult;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--out", "--size", "--data", "--list"}); iExit >= 0)
        return iExit;
    Options kOptions;
    if (!ParseOptions(iArgc, ppcArgv, kOptions))
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiEngineStartup();
    const int iResult = Run(kOptions);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

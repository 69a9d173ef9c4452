// seademo: ships at sea, drawn headless on the offscreen OpenGL device and saved as a PNG picture:
//
//   seademo [--out FOLDER] [--size WxH] [--frames N]
//
// Builds a generated installation in a scratch folder, creates the local player's ship, an NPC ship and a monster
// ship, sails and turns the player's ship for N frames (default 120), lets the monster fire a broadside at it
// halfway, and saves FOLDER/SeaDemo.png (default folder: the current one), printing its path. Exit code 0 on
// success, 1 when the demo cannot be set up or the picture written, 2 on usage.
#include "SeaDemo.h"
#include "CAppAvatarShip.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "OffscreenViewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
int Run(const std::string& kOut, std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFrames)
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
        const std::string kPicture = (std::filesystem::path(kOut) / "SeaDemo.png").string();
        if (iResult == 0)
        {
            kDemo.Run(uiFrames);
            const NiVector3 kOver = kDemo.GetAvatar()->GetNode()->GetTranslate();
            if (kViewer.BeginFrame(NiColor(0.5f, 0.7f, 0.9f)))
                kDemo.Draw(kViewer.GetRenderer(), NiVector3(kOver.x - 100.0f, kOver.y + 100.0f, 0.0f), 3000.0f,
                           static_cast<float>(uiWidth) / static_cast<float>(uiHeight));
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
    std::string kOut = ".";
    std::uint32_t uiWidth = 1024;
    std::uint32_t uiHeight = 768;
    std::uint32_t uiFrames = 120;
    for (int i = 1; i < iArgc; ++i)
    {
        if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--out") == 0)
            kOut = ppcArgv[++i];
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--size") == 0 &&
                 ParseViewerSize(ppcArgv[i + 1], uiWidth, uiHeight))
            ++i;
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--frames") == 0 && std::atoi(ppcArgv[i + 1]) > 0)
            uiFrames = static_cast<std::uint32_t>(std::atoi(ppcArgv[++i]));
        else
        {
            std::fprintf(stderr, "usage: seademo [--out FOLDER] [--size WxH] [--frames N]\n");
            return 2;
        }
    }
    std::error_code kIgnored;
    std::filesystem::create_directories(kOut, kIgnored);
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    const int iResult = Run(kOut, uiWidth, uiHeight, uiFrames);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

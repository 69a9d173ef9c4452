// hudshot: draws the game windows headless on the offscreen OpenGL device, with a demo avatar and objects over a
// generated mini-map, and saves one PNG picture per window:
//
//   hudshot [--out FOLDER] [--size WxH] [--layouts FOLDER]
//
// Writes FOLDER/radar.png and the world map's pictures worldmap.png (the town with NPC markers, a party member, a
// mission marker and a tooltip line), worldmap-chart.png (the world chart) and worldmap-sea.png (a sea chart in the
// area view), areaname.png (an area's name with its discovery line) and countdown.png (the battle-area
// countdown), and the windows of the demo layouts (FOLDER given by --layouts, default the source tree's data/UI)
// with the demo character: inventory.png (one window on its second page), inventory-views.png (three bag views),
// character.png, ship.png, target.png (a wounded monster), skills.png (the skill window and a half-full casting
// bar), equipview.png (another player's equipment view opened beside the pointer), shippopup.png (the demo ship's
// popup, its hull over the silhouette's cells) and tooltip-weapon.png (the information window of a +3 knife with seal
// and fusion options, left of its icon at the screen's right edge), inventory-equipment.png (the first view with the
// character panel's gun and linked bullets, the goods list and the owned ship) and inventory-commerce.png (the same
// with the port's goods prices), loot.png (the loot window of a dead crab with 1500 money, a gun and bullets), the
// information windows tooltip-ring.png (a ring with the two worn rings compared), tooltip-shell.png (a shell bundle's
// price in an open shop), tooltip-pet.png (a dead combat pet) and tooltip-skill.png (a skill needing swords the
// character does not hold), leveltrial-result.png (the level trial's result window with the best party's pictures),
// randombox.png (the random box window after its opening, showing the gun it gave), banner-win.png (the win
// banner), buffs.png (the own buff and debuff rows with their times), quiz.png (the bonus-skill quiz on three
// cards) and skills-pet.png (the skill window's pet part: a summoned pet's face, name, skills and opened slots)
// (default folder: the current one) and prints each picture's path. Exit code 0 on
// success, 1 when a window cannot be drawn or a picture written, 2 on usage.
#include "HudShot.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "OffscreenViewer.h"
#include "ToolUsage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: hudshot [--out FOLDER] [--size WxH] [--layouts FOLDER]\n"
    "Draws the game windows headless with a demo character and saves one PNG picture per window.\n"
    "  --out FOLDER       where the pictures go (default: the current folder)\n"
    "  --size WxH         the screen size the windows are laid out on\n"
    "  --layouts FOLDER   the UI layouts (default: the source tree's data/UI)\n";

namespace
{
constexpr int WINDOW_SHOT = 100;

int Run(const std::string& kOut, std::uint32_t uiWidth, std::uint32_t uiHeight, const std::string& kLayouts)
{
    OffscreenViewer kViewer;
    if (!kViewer.Start(uiWidth, uiHeight))
    {
        std::fprintf(stderr, "hudshot: %s\n", kViewer.GetError().c_str());
        return 1;
    }
    const std::filesystem::path kScratch =
        std::filesystem::temp_directory_path() / ("hudshot_" + std::to_string(getpid()));
    int iResult = 0;
    {
        HudShot kShot;
        if (!kLayouts.empty())
            kShot.SetLayoutFolder(kLayouts);
        std::string kError;
        if (!kShot.Start(kScratch.string(), kError))
        {
            std::fprintf(stderr, "hudshot: %s\n", kError.c_str());
            iResult = 1;
        }
        struct Shot
        {
            const char* m_pcFile;
            int m_iWorldMap; // -1: the radar, -2 and -3: the area name and the countdown, from WINDOW_SHOT a window
        } const akShots[] = {{"radar.png", -1},
                             {"worldmap.png", HudShot::eTownMap},
                             {"worldmap-chart.png", HudShot::eWorldChart},
                             {"worldmap-sea.png", HudShot::eSeaChart},
                             {"areaname.png", -2},
                             {"countdown.png", -3},
                             {"inventory.png", WINDOW_SHOT + HudShot::eInventory},
                             {"inventory-views.png", WINDOW_SHOT + HudShot::eInventoryViews},
                             {"character.png", WINDOW_SHOT + HudShot::eCharacter},
                             {"ship.png", WINDOW_SHOT + HudShot::eShip},
                             {"target.png", WINDOW_SHOT + HudShot::eTarget},
                             {"skills.png", WINDOW_SHOT + HudShot::eSkills},
                             {"equipview.png", WINDOW_SHOT + HudShot::eEquipView},
                             {"shippopup.png", WINDOW_SHOT + HudShot::eShipPopup},
                             {"tooltip-weapon.png", WINDOW_SHOT + HudShot::eItemTooltip},
                             {"quickslot-land.png", WINDOW_SHOT + HudShot::eQuickSlotLand},
                             {"quickslot-sea.png", WINDOW_SHOT + HudShot::eQuickSlotSea},
                             {"inventory-equipment.png", WINDOW_SHOT + HudShot::eEquipPanel},
                             {"inventory-commerce.png", WINDOW_SHOT + HudShot::eCommercePrices},
                             {"loot.png", WINDOW_SHOT + HudShot::eLoot},
                             {"tooltip-ring.png", WINDOW_SHOT + HudShot::eRingTooltip},
                             {"tooltip-shell.png", WINDOW_SHOT + HudShot::eShellTooltip},
                             {"tooltip-pet.png", WINDOW_SHOT + HudShot::ePetTooltip},
                             {"tooltip-skill.png", WINDOW_SHOT + HudShot::eSkillTooltip},
                             {"leveltrial-result.png", WINDOW_SHOT + HudShot::eLevelTrialResult},
                             {"randombox.png", WINDOW_SHOT + HudShot::eRandomBox},
                             {"banner-win.png", -4},
                             {"buffs.png", WINDOW_SHOT + HudShot::eBuffRows},
                             {"quiz.png", WINDOW_SHOT + HudShot::eQuiz},
                             {"skills-pet.png", WINDOW_SHOT + HudShot::eSkillPet}};
        for (const Shot& kShotFile : akShots)
        {
            if (iResult != 0)
                break;
            const std::string kPath = (std::filesystem::path(kOut) / kShotFile.m_pcFile).string();
            if (!kViewer.BeginFrame(NiColor(0.2f, 0.25f, 0.3f)))
            {
                std::fprintf(stderr, "hudshot: %s\n", kViewer.GetError().c_str());
                iResult = 1;
                break;
            }
            if (kShotFile.m_iWorldMap >= WINDOW_SHOT)
                kShot.DrawWindows(kViewer.GetRenderer(), HudShot::WindowShot(kShotFile.m_iWorldMap - WINDOW_SHOT));
            else if (kShotFile.m_iWorldMap <= -2)
                kShot.DrawScreenMessage(kViewer.GetRenderer(), kShotFile.m_iWorldMap == -2   ? HudShot::eAreaName
                                                               : kShotFile.m_iWorldMap == -3 ? HudShot::eCountdown
                                                                                             : HudShot::eWinBanner);
            else if (kShotFile.m_iWorldMap < 0)
                kShot.DrawRadar(kViewer.GetRenderer());
            else
                kShot.DrawWorldMap(kViewer.GetRenderer(), HudShot::WorldMapShot(kShotFile.m_iWorldMap));
            if (!kViewer.EndFrame() || !kViewer.SaveCapture(kPath.c_str()))
            {
                std::fprintf(stderr, "hudshot: cannot write %s (%s)\n", kPath.c_str(), kViewer.GetError().c_str());
                iResult = 1;
            }
            else
                std::printf("hudshot: %s\n", kPath.c_str());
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
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--out", "--size", "--layouts"}); iExit >= 0)
        return iExit;
    std::string kOut = ".";
    std::string kLayouts;
    std::uint32_t uiWidth = 1024;
    std::uint32_t uiHeight = 768;
    for (int i = 1; i < iArgc; ++i)
    {
        if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--out") == 0)
            kOut = ppcArgv[++i];
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--layouts") == 0)
            kLayouts = ppcArgv[++i];
        else if (i + 1 < iArgc && std::strcmp(ppcArgv[i], "--size") == 0 &&
                 ParseViewerSize(ppcArgv[i + 1], uiWidth, uiHeight))
            ++i;
        else
        {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    std::error_code kIgnored;
    std::filesystem::create_directories(kOut, kIgnored);
    NiMainLibrary::Register();
    NiEngineStartup();
    const int iResult = Run(kOut, uiWidth, uiHeight, kLayouts);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}

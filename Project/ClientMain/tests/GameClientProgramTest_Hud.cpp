// The installed client against demoserver, for the HUD windows: the status windows' run shows the money and the
// consumables the server's download sent in the inventory, and the first bag item's information window when the
// mouse rests on it, whatever window layout an earlier run saved in the installation's settings; the HUD run shows
// the radar in the town, fills the world map's area list for the island chosen in its island list, counts down the
// battle-area warning the server's ring-out notice starts and opens the player's menu in its frame. Neither run asks
// the string table for a text it lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace hudprogram
{
namespace fs = std::filesystem;

using namespace scriptrun;

bool Near(int iValue, int iWanted, int iTolerance = 28)
{
    return std::abs(iValue - iWanted) <= iTolerance;
}

// The information windows' and menus' frame: its gold edge (0xBF9940).
bool IsFrameGold(int iR, int iG, int iB)
{
    return Near(iR, 0xBF) && Near(iG, 0x99) && Near(iB, 0x40);
}
} // namespace hudprogram

// The status windows' script: the inventory shows the 12345 gelt and the three consumables of the server's
// download (icons in the first bag cells where the crossed-out empty cell would be), and resting the mouse on the
// first opens its information window in the gold frame beside it. A window layout saved in the installation's
// settings, which would move the inventory, is not read: the run starts from a settings folder of its own, and
// the installation's file stays as it was.
TEST(GameClientProgramTest, TheStatusWindowsShowTheServersItemsAndTheirInformation)
{
    const std::filesystem::path kSettings =
        std::filesystem::path(TestPath("GAMECLIENT_PATH")).parent_path() / "Setting" / "UI.ini";
    const std::string kSaved = "[UID_CHARINVENVIEW]\nLEFT=0\nTOP=70\nRIGHT=228\nBOTTOM=546\nOPEN=1\nOPENMODE=0\n";
    {
        std::ofstream kFile(kSettings, std::ios::binary);
        kFile << kSaved;
    }
    hudprogram::ScriptRun kRun;
    hudprogram::RunScript("gameclient_statuswindows", "STATUSWINDOWS_SCRIPT_PATH", 3000, kRun);
    EXPECT_EQ(hudprogram::ReadText(kSettings), kSaved);
    std::filesystem::remove(kSettings);
    if (HasFatalFailure())
        return;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_MONEY 12,345\n"), std::string::npos) << kRun.kOut;
    // The three consumables fill the first bag cells: two at their slots, the one sent without a slot in the first free
    // cell.
    const std::string kIcons = "gameclient: item DID_INVENITEMLIST 120 places ";
    const std::size_t stIcons = kRun.kOut.find(kIcons);
    ASSERT_NE(stIcons, std::string::npos) << kRun.kOut;
    EXPECT_GE(std::atoi(kRun.kOut.c_str() + stIcons + kIcons.size()), 3) << kRun.kOut;

    hudprogram::Picture kInventory;
    hudprogram::Picture kTooltip;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "inventory", kInventory));
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "tooltip", kTooltip));
    // The information window's gold frame stands beside the hovered first bag item, and not before the hover.
    const int iGoldBefore = kInventory.Count(0, 0, kInventory.uiWidth, kInventory.uiHeight, hudprogram::IsFrameGold);
    const int iGoldAfter = kTooltip.Count(0, 0, kTooltip.uiWidth, kTooltip.uiHeight, hudprogram::IsFrameGold);
    EXPECT_GT(iGoldAfter, iGoldBefore + 400) << iGoldBefore << " " << iGoldAfter;
    EXPECT_TRUE(hudprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// The HUD script: the radar in the upper right corner, the world map's lists and the menu.
TEST(GameClientProgramTest, TheTownShowsTheRadarTheWorldMapListsAndThePlayersMenu)
{
    hudprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(hudprogram::RunScript("gameclient_hudwindows", "HUDWINDOWS_SCRIPT_PATH", 3000, kRun));
    hudprogram::Picture kRadar;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "radar", kRadar));
    ASSERT_EQ(kRadar.uiWidth, 1024u);
    // The radar's square about its centre (81.5 pixels from the right edge, 96.5 from the top): the backdrop's
    // sand (0.784, 0.729, 0.533) or the mini-map over it fills it, where the town's sky would be without it.
    const int iSquare = kRadar.Count(1024 - 81 - 60, 96 - 60, 1024 - 81 + 60, 96 + 60,
                                     [](int iR, int iG, int iB) { return iR > iB + 40 && iG > iB + 20; });
    EXPECT_GT(iSquare, 6000) << kRun.kOut;
    // The monster's red marker lies within the radar (the server's monster stands beside the entry point, so its
    // marker sits by the centre, partly under the other player's marker and the arrow); nothing else there is red.
    const int iMonster = kRadar.Count(1024 - 81 - 52, 96 - 52, 1024 - 81 + 52, 96 + 52,
                                      [](int iR, int iG, int iB) { return iR > 200 && iG < 90 && iB < 90; });
    EXPECT_GT(iMonster, 5) << kRun.kOut;
    // The heading arrow's white at the centre.
    const int iArrow = kRadar.Count(1024 - 81 - 8, 96 - 10, 1024 - 81 + 8, 96 + 10,
                                    [](int iR, int iG, int iB) { return iR > 220 && iG > 220 && iB > 220; });
    EXPECT_GT(iArrow, 20) << kRun.kOut;

    // The world map's island list names the demo's islands; choosing the second one lists its two areas.
    const std::string kAreas = "gameclient: item DID_WORLDMAP_AREALIST 2 rows: ";
    const std::size_t stWorldMap = kRun.kOut.find("gameclient: shot worldmap");
    ASSERT_NE(stWorldMap, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_WORLDMAP_ISLANDLIST 4 rows: "), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find(kAreas + "Coral Bay | Lantern Cove\n"), std::string::npos) << kRun.kOut;

    // The ring-out cheat's countdown: the battle-area warning's white line across the middle of the screen, 30% down,
    // where the town shows no text without it.
    hudprogram::Picture kCountdown;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "countdown", kCountdown));
    const auto White = [](int iR, int iG, int iB) { return iR > 200 && iG > 200 && iB > 200; };
    EXPECT_GT(kCountdown.Count(430, 228, 600, 248, White), 60) << kRun.kOut;
    EXPECT_LT(kRadar.Count(430, 228, 600, 248, White), 10);

    // The player's menu opened at the click in its gold frame, its entries named by their texts.
    hudprogram::Picture kMenu;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "player-menu", kMenu));
    EXPECT_GT(kMenu.Count(490, 30, 640, 330, hudprogram::IsFrameGold), 300);
    EXPECT_LT(kRadar.Count(490, 30, 640, 330, hudprogram::IsFrameGold), 30);

    // The J key opens the quest window (and closes it before the menu): the tree's dark field (8, 28 into the window at 180, 80) stands
    // where the town showed before, its count of running quests is 0, and the quest index below it lists the demo's
    // quests around the character's level (light title text in its first child row, 100 pixels under the tree).
    hudprogram::Picture kQuests;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "quest-window", kQuests));
    const auto Dark = [](int iR, int iG, int iB) { return iR < 30 && iG < 30 && iB < 40; };
    EXPECT_GT(kQuests.Count(190, 112, 450, 300, Dark), 40000) << kRun.kOut;
    EXPECT_LT(kMenu.Count(190, 112, 450, 300, Dark), 20000);
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_PCUITOTALCNT 0\n"), std::string::npos) << kRun.kOut;
    const auto Light = [](int iR, int iG, int iB) { return iR > 170 && iG > 170 && iB > 170; };
    EXPECT_GT(kQuests.Count(230, 392, 330, 408, Light), 40) << kRun.kOut;
    // The index's rows are the installation's quests, read at start-up from its quest folder with their titles
    // from the region's texts file.
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_TREEINDEX 2 nodes: lv 1 [qt0001 title (En)] | "
                             "lv 3 [qt0003 title (En)]\n"),
              std::string::npos)
        << kRun.kOut;

    EXPECT_TRUE(hudprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

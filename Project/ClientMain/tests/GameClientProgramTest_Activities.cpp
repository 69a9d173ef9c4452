// The installed client against demoserver, the demo pet summoned: the command bar's summon action asks the server,
// whose record, summon and stats show the pet's mini view at the screen's left edge; the command bar and the pet
// window, opened, show the action icons and the pet's bars and trait bars at the values the server sent.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

TEST(GameClientActivitiesProgramTest, TheSummonedPetShowsItsMiniViewCommandBarAndWindow)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_activities", "ACTIVITIES_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("world: family 6 subtype 100"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("pet 8101 summoned"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: object 8101 at 60 -600\n"), std::string::npos)
        << "the pet's actor" << kRun.kOut;
    for (const char* pcLine : {"gameclient: item DID_PET_LEVEL 3\n", "gameclient: item DID_PET_HP_CUR 90 / 120\n",
                               "gameclient: item DID_PET_MP_CUR 45 / 60\n", "gameclient: item DID_PET_ATTACK 12 ~ 18\n",
                               "gameclient: item DID_PET_MV_HP_STR 75%\n"})
        EXPECT_NE(kRun.kOut.find(pcLine), std::string::npos) << pcLine << kRun.kOut;

    // The demo pictures' colours: the panels' slate, the HP bars' amber, the MP bars' bronze, the empty bars'
    // near-black and the action icons' magenta (JPEG shifts them a little).
    const auto kSlate = [](int r, int g, int b) { return r < 70 && g > 40 && g < 90 && b > 65 && b < 115; };
    const auto kAmber = [](int r, int g, int b) { return r > 190 && g > 120 && g < 200 && b < 80; };
    const auto kBronze = [](int r, int g, int b) { return r > 100 && r < 160 && g > 60 && g < 115 && b < 80; };
    const auto kDark = [](int r, int g, int b) { return r < 40 && g < 40 && b < 50; };
    const auto kMagenta = [](int r, int g, int b) { return r > 160 && g < 120 && b > 160; };
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "pet-bar", kShot));

    // The mini view at (8, 140): its panel; the HP bar (48, 156, 96 x 6) three quarters amber, then empty; the MP
    // bar (48, 164) three quarters bronze.
    EXPECT_GT(kShot.Count(8, 140, 188, 180, kSlate), 2500) << "the mini view's panel";
    EXPECT_GT(kShot.Count(50, 157, 116, 161, kAmber), 200) << "the mini view's HP";
    EXPECT_GT(kShot.Count(124, 157, 142, 161, kDark), 50) << "the mini view's missing HP";
    EXPECT_GT(kShot.Count(50, 165, 116, 169, kBronze), 200) << "the mini view's MP";
    EXPECT_EQ(kShot.Count(124, 157, 142, 161, kAmber), 0) << "no HP past three quarters";

    // The command bar at (732, 656): eight pet action icons of 32 pixels in its first row, the three AI modes in the
    // second; nothing of the icons' colour between the AI modes and the manager actions.
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_GT(kShot.Count(740 + 34 * i, 678, 768 + 34 * i, 706, kMagenta), 600) << "pet action " << 8 + i;
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_GT(kShot.Count(740 + 34 * i, 716, 768 + 34 * i, 744, kMagenta), 600) << "AI mode " << 16 + i;
    EXPECT_EQ(kShot.Count(842, 716, 938, 744, kMagenta), 0) << "no icon between the AI modes and the manager";
    EXPECT_GT(kShot.Count(732, 656, 1016, 752, kSlate), 3000) << "the command bar's panel";

    // The pet window at (764, 220): HP (804, 302) and MP (804, 318) bars of 120 pixels at three quarters, the
    // courage, patience and wisdom bars (836, 460 / 484 / 508, 140 pixels) at 60, 45 and 30 percent.
    EXPECT_GT(kShot.Count(764, 220, 1016, 550, kSlate), 30000) << "the pet window's panel";
    EXPECT_GT(kShot.Count(806, 303, 890, 309, kAmber), 300) << "the window's HP";
    EXPECT_EQ(kShot.Count(900, 303, 922, 309, kAmber), 0) << "the window's HP stops at three quarters";
    EXPECT_GT(kShot.Count(806, 319, 890, 325, kBronze), 300) << "the window's MP";
    const int aiTraitEnds[3] = {836 + 84, 836 + 63, 836 + 42};
    for (int i = 0; i < 3; ++i)
    {
        const auto uiY = static_cast<std::uint32_t>(460 + 24 * i);
        const auto uiEnd = static_cast<std::uint32_t>(aiTraitEnds[i]);
        EXPECT_GT(kShot.Count(838, uiY + 2, uiEnd - 4, uiY + 12, kAmber), 9 * int(uiEnd - 842)) << "trait " << i;
        EXPECT_EQ(kShot.Count(uiEnd + 4, uiY + 2, 972, uiY + 12, kAmber), 0) << "trait " << i << " ends";
    }
}

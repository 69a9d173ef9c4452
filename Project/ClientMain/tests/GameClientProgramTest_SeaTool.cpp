// The installed client's test ships without a server, on the demo sea: the developer stage's sea effect test places
// its first test ship (record 0) under the cursor, and the tool stage's sea skill tool spawns the test ship of the
// key 3 (record 9) as the avatar slot's ship. Both draw the sea scene (its day-night light bound), and the ship's
// hull stands on the water there. The demo tables hold the sixteen player and hull rows the tool's ships name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ScriptRunSteps.h"

namespace
{
// The window's middle, where the cursor put the ship, and the strips of sea left and right of it.
constexpr std::uint32_t MIDDLE_X0 = 384;
constexpr std::uint32_t MIDDLE_X1 = 640;
constexpr std::uint32_t MIDDLE_Y0 = 256;
constexpr std::uint32_t MIDDLE_Y1 = 576;
constexpr std::uint32_t STRIP = 128;

bool IsHull(int iR, int iG, int iB)
{
    return iR > iB + 60 && iG > iB + 20;
}

bool IsWater(int iR, int iG, int iB)
{
    return iB > iR + 60 && iB > iG + 20;
}

// The sea in both shots (the strips beside the middle all but wholly water, and the middle too before the ship);
// after the ship, its brown hull in the middle with the water around it.
void ExpectTheShipOnTheSea(const scriptrun::Picture& kEmpty, const scriptrun::Picture& kShot)
{
    ASSERT_EQ(kEmpty.uiWidth, 1024u);
    ASSERT_EQ(kShot.uiWidth, kEmpty.uiWidth);
    ASSERT_EQ(kShot.uiHeight, kEmpty.uiHeight);
    const int iStrip = int(STRIP * (MIDDLE_Y1 - MIDDLE_Y0));
    const int iMiddle = int((MIDDLE_X1 - MIDDLE_X0) * (MIDDLE_Y1 - MIDDLE_Y0));
    for (const scriptrun::Picture* pkShot : {&kEmpty, &kShot})
    {
        EXPECT_GT(pkShot->Count(MIDDLE_X0 - STRIP, MIDDLE_Y0, MIDDLE_X0, MIDDLE_Y1, IsWater), iStrip * 9 / 10);
        EXPECT_GT(pkShot->Count(MIDDLE_X1, MIDDLE_Y0, MIDDLE_X1 + STRIP, MIDDLE_Y1, IsWater), iStrip * 9 / 10);
    }
    EXPECT_GT(kEmpty.Count(MIDDLE_X0, MIDDLE_Y0, MIDDLE_X1, MIDDLE_Y1, IsWater), iMiddle * 9 / 10);
    EXPECT_EQ(kEmpty.Count(MIDDLE_X0, MIDDLE_Y0, MIDDLE_X1, MIDDLE_Y1, IsHull), 0);
    EXPECT_GT(kShot.Count(MIDDLE_X0, MIDDLE_Y0, MIDDLE_X1, MIDDLE_Y1, IsHull), 2000);
    EXPECT_GT(kShot.Count(MIDDLE_X0, MIDDLE_Y0, MIDDLE_X1, MIDDLE_Y1, IsWater), iMiddle * 3 / 4);
}
} // namespace

TEST(GameClientSeaToolProgramTest, TheDevelopersSeaTestPlacesItsFirstTestShipUnderTheCursor)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunServerless("gameclient_devsea", "DEVSEA_SCRIPT_PATH", 200, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppDevStage state CAppDevOceanEffectTestState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    EXPECT_EQ(kRun.kErr.find("DATA ERROR"), std::string::npos) << kRun.kErr;
    // Without guns the battle mode is refused with the game's own notice.
    EXPECT_NE(kRun.kOut.find("gameclient: centre message No naval weapon is equipped.\n"), std::string::npos)
        << kRun.kOut;

    scriptrun::Picture kEmpty;
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "devsea-empty", kEmpty));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "devsea", kShot));
    ExpectTheShipOnTheSea(kEmpty, kShot);
}

TEST(GameClientSeaToolProgramTest, TheSeaToolSpawnsTheTestShipUnderTheCursorAsTheUserShip)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunServerless("gameclient_seatool", "SEATOOL_SCRIPT_PATH", 200, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppToolStage state CAppOceanSkillToolState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kRun.kErr;
    EXPECT_EQ(kRun.kErr.find("DATA ERROR"), std::string::npos) << kRun.kErr;
    // In this state the control builds the tool's battle mode without guns: no notice of missing ones.
    EXPECT_EQ(kRun.kOut.find("No naval weapon is equipped."), std::string::npos) << kRun.kOut;
    // The tool stage places nothing at the map's start: the avatar slot holds the ship "3" spawned, off the start.
    const std::size_t stAvatar = kRun.kOut.find("gameclient: avatar at ");
    ASSERT_NE(stAvatar, std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.find("gameclient: avatar at 0 -600 0\n"), std::string::npos) << kRun.kOut;

    scriptrun::Picture kEmpty;
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "seatool-empty", kEmpty));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "seatool", kShot));
    ExpectTheShipOnTheSea(kEmpty, kShot);
}

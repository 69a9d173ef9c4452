// The installed client's test ships without a server: the developer stage's sea effect test places its first test
// ship (record 0) under the cursor, and the tool stage's sea skill tool spawns the test ship of the key 3 (record
// 9) as the avatar slot's ship; the target camera turns to each. The demo tables hold the sixteen player and hull
// rows the tool's ships name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"

namespace
{
// The pixels of the window's middle third that differ clearly between two shots of one size.
int ChangedInTheMiddle(const scriptrun::Picture& kA, const scriptrun::Picture& kB)
{
    int iChanged = 0;
    for (std::uint32_t uiY = kA.uiHeight / 3; uiY < kA.uiHeight * 2 / 3; ++uiY)
        for (std::uint32_t uiX = kA.uiWidth / 3; uiX < kA.uiWidth * 2 / 3; ++uiX)
        {
            const std::uint8_t* pA = kA.At(uiX, uiY);
            const std::uint8_t* pB = kB.At(uiX, uiY);
            iChanged += std::abs(pA[0] - pB[0]) + std::abs(pA[1] - pB[1]) + std::abs(pA[2] - pB[2]) > 60 ? 1 : 0;
        }
    return iChanged;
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

    // The view before the ship and after it, the target camera following it, differ in the middle of the window.
    scriptrun::Picture kEmpty;
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "devsea-empty", kEmpty));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "devsea", kShot));
    ASSERT_EQ(kShot.uiWidth, kEmpty.uiWidth);
    ASSERT_EQ(kShot.uiHeight, kEmpty.uiHeight);
    EXPECT_GT(ChangedInTheMiddle(kShot, kEmpty), 200);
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

    // The view before the spawn and after it, orbiting the new ship, differ in the middle of the window.
    scriptrun::Picture kEmpty;
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "seatool-empty", kEmpty));
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "seatool", kShot));
    ASSERT_EQ(kShot.uiWidth, kEmpty.uiWidth);
    ASSERT_EQ(kShot.uiHeight, kEmpty.uiHeight);
    EXPECT_GT(ChangedInTheMiddle(kShot, kEmpty), 200);
}

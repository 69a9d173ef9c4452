// The installed client against demoserver, the guild war's pieces on the port-war field: the game master's cheats
// have the server hand two points beside the start point to the defence and the offence, and the field shows each
// point's model in its owner's colour on the ground on either side of the avatar; then announce the wait before a
// battle, and the start area's wall rises ahead of the avatar with the score window over the keep.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace portwarpointsprogram
{
using namespace scriptrun;

bool Offence(int r, int g, int b)
{
    return r > 200 && g < 70 && b < 70;
}

bool Defence(int r, int g, int b)
{
    return r < 60 && g > 60 && g < 140 && b > 190;
}

bool Wall(int r, int g, int b)
{
    return r < 80 && g > 200 && b < 80;
}

bool ScorePanel(int r, int g, int b)
{
    return r < 70 && g > 40 && g < 95 && b > 65 && b < 125;
}
} // namespace portwarpointsprogram

TEST(GameClientPortWarProgramTest, TheCapturePointsAndTheWallShowOnTheField)
{
    using namespace portwarpointsprogram;
    ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(RunScript("gameclient_portwarpoints", "PORTWAR_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("port-war field: two capture points taken"), std::string::npos) << kRun.kServerLog;

    // Before the cheat the ground beside the avatar is the plain field.
    Picture kBefore;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "portwar", kBefore));
    ASSERT_EQ(kBefore.uiWidth, 1024u);
    EXPECT_LT(kBefore.Count(380, 360, 480, 410, Offence), 20) << "no offence point yet";
    EXPECT_LT(kBefore.Count(545, 360, 645, 410, Defence), 20) << "no defence point yet";

    // The offence's red point south of the start point (left of the avatar), the defence's blue one north of it
    // (right of the avatar), each in its place only.
    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "portwar-points", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    EXPECT_GT(kShot.Count(380, 360, 480, 410, Offence), 300) << "the offence's point";
    EXPECT_GT(kShot.Count(545, 360, 645, 410, Defence), 300) << "the defence's point";
    EXPECT_LT(kShot.Count(545, 360, 645, 410, Offence), 20) << "no red on the defence's side";
    EXPECT_LT(kShot.Count(380, 360, 480, 410, Defence), 20) << "no blue on the offence's side";
    EXPECT_LT(kShot.Count(545, 310, 665, 356, Wall), 20) << "no wall yet";
    EXPECT_LT(kShot.Count(362, 0, 662, 62, ScorePanel), 200) << "no score window yet";

    // The wait before a battle: the green wall on the ground ahead of the avatar and right of it, the score window.
    EXPECT_NE(kRun.kServerLog.find("port-war field: the wait before a battle"), std::string::npos) << kRun.kServerLog;
    Picture kWall;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "portwar-wall", kWall));
    ASSERT_EQ(kWall.uiWidth, 1024u);
    EXPECT_GT(kWall.Count(545, 310, 665, 356, Wall), 2000) << "the wall";
    EXPECT_LT(kWall.Count(0, 400, 1024, 768, Wall), 20) << "the wall in its place only";
    EXPECT_GT(kWall.Count(362, 0, 662, 62, ScorePanel), 12000) << "the score window";
    EXPECT_GT(kWall.Count(380, 360, 480, 410, Offence), 100) << "the offence's point stays";
    EXPECT_TRUE(MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// The installed client against demoserver, the guild war's capture points on the port-war field: the game master's
// cheat has the server hand two points beside the start point to the defence and the offence, and the field shows
// each point's model in its owner's colour on the ground on either side of the avatar.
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
} // namespace portwarpointsprogram

TEST(GameClientPortWarProgramTest, TheCapturePointsShowTheirOwnersColoursOnTheField)
{
    using namespace portwarpointsprogram;
    ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(RunScript("gameclient_portwarpoints", "PORTWAR_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("port-war field: two capture points taken"), std::string::npos)
        << kRun.kServerLog;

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
    EXPECT_TRUE(MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

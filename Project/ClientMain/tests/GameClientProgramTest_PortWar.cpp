// The installed client against demoserver, the port-war field and the sea tutorial: the game master warps from the
// sea ashore and into the field, where the field's loading reports the loaded world and the server's placement puts
// the avatar on the olive field; the demo character asks for the sea tutorial from the town and reaches its idle
// state, its ship on the tutorial's sea under the ship control HUD, the server hearing only the request.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace portwarprogram
{
using namespace scriptrun;
} // namespace portwarprogram

TEST(GameClientPortWarProgramTest, TheGameMasterWarpsIntoThePortWarField)
{
    portwarprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(portwarprogram::RunScript("gameclient_portwar", "PORTWAR_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppPortWarStage state CAppPortWarIdleState\n"), std::string::npos)
        << kRun.kOut;
    // The field's loading reported the loaded world (3, 19) after the warp; the server's placement moved the avatar
    // kept from the town to the field's start point.
    const std::size_t stWarp = kRun.kServerLog.find("warp to pw1");
    ASSERT_NE(stWarp, std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("world: family 3 subtype 19 length 1\nport-war field: character", stWarp),
              std::string::npos)
        << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar at 300 -200 0\n"), std::string::npos) << kRun.kOut;

    // The olive field under the sky with the field's grey keep and its two towers ahead, the avatar in the middle of
    // the view (drawn, not only placed).
    portwarprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(portwarprogram::ReadShot(kRun.kOut, "portwar", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    const auto kField = [](int r, int g, int b) { return r > 60 && r < 95 && g > 90 && g < 125 && b > 30 && b < 65; };
    const auto kSky = [](int r, int g, int b) { return b > 200 && r < 140 && g > 140; };
    EXPECT_GT(kShot.Count(0, 400, 1024, 750, kField), 300000) << "the field";
    EXPECT_GT(kShot.Count(0, 0, 1024, 100, kSky), 40000) << "the sky";
    const auto kKeep = [](int r, int g, int b)
    { return r > 100 && r < 160 && g > r - 12 && g < r + 12 && b >= r && b < r + 25; };
    EXPECT_GT(kShot.Count(380, 20, 640, 205, kKeep), 40000) << "the keep";
    EXPECT_GT(kShot.Count(250, 100, 370, 190, kKeep), 8000) << "the left tower";
    EXPECT_GT(kShot.Count(470, 280, 560, 370, [&](int r, int g, int b) { return !kField(r, g, b); }), 800)
        << "the avatar";
    EXPECT_TRUE(portwarprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

TEST(GameClientPortWarProgramTest, TheSeaTutorialIsEnteredFromTheTown)
{
    portwarprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(portwarprogram::RunScript("gameclient_tutorial", "SEATUTORIAL_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppOceanTutorialStage state CAppOceanTutorialIdleState\n"),
              std::string::npos)
        << kRun.kOut;
    // The request (14, 200) was allowed; the tutorial's loading tells the server nothing (no world-loaded report).
    const std::size_t stEntered = kRun.kServerLog.find("sea tutorial: entered");
    ASSERT_NE(stEntered, std::string::npos) << kRun.kServerLog;
    EXPECT_EQ(kRun.kServerLog.find("world: family 3 subtype 19", stEntered), std::string::npos) << kRun.kServerLog;

    // The tutorial's sea over the whole view, the tutorial ship's brown hull in its middle and nowhere else, and
    // the ship control HUD's dark blue panel along the bottom.
    portwarprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(portwarprogram::ReadShot(kRun.kOut, "tutorial", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    const auto kSea = [](int r, int g, int b) { return b > 150 && r < 110 && g > 70 && g < 150 && b > r + 80; };
    const auto kHull = [](int r, int g, int b) { return r > 120 && g > 60 && g < 120 && b < 70; };
    const auto kPanel = [](int r, int g, int b) { return r < 60 && g > 45 && g < 80 && b > 70 && b < 110; };
    EXPECT_GT(kShot.Count(0, 100, 1024, 650, kSea), 450000) << "the sea";
    const int iHull = kShot.Count(0, 100, 1024, 650, kHull);
    EXPECT_GT(iHull, 1500) << "the tutorial ship";
    EXPECT_EQ(kShot.Count(440, 340, 600, 520, kHull), iHull) << "the ship in the middle of the view";
    EXPECT_GT(kShot.Count(362, 660, 562, 760, kPanel), 15000) << "the ship control HUD";
}

// The installed client against demoserver, the guild war's change-over: the demo character in the town is called
// in and joins; the connection moves to the battle server (the demo server's world set playing it) while the
// port-war loading state waits, the field's battle shows its timer and score, then its result, and the server's
// notice sends the character home to the town over the home server again.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace guildwarprogram
{
using namespace scriptrun;

// The guild-war windows' dark blue panel, their light texts and the sides' orange markers.
bool Panel(int r, int g, int b)
{
    return r > 30 && r < 50 && g > 50 && g < 70 && b > 77 && b < 97;
}
bool Text(int r, int g, int b)
{
    return r > 110 && g > 110 && b > 110;
}
bool Marker(int r, int g, int b)
{
    return r > 200 && g > 130 && g < 190 && b < 70;
}
} // namespace guildwarprogram

TEST(GameClientGuildWarProgramTest, TheCharacterGoesToTheBattleServerFightsAndComesHome)
{
    using namespace guildwarprogram;
    ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(RunScript("gameclient_guildwar", "GUILDWAR_SCRIPT_PATH", 5000, kRun));

    // The server saw the change-over in its order: the call-in, the way to the battle server, the battle on the
    // field, and the way home.
    std::size_t stAt = 0;
    for (const char* pcLine :
         {"guild war: called in", "guild war: battle portal", "guild war: battle server address",
          "guild war: moving to the battle server", "guild war: logged in on the battle server",
          "guild war: placed on the battle field", "guild war: entered the field", "guild war: the battle starts",
          "guild war: the offence takes a capture point", "guild war: the battle is over", "guild war: everyone home",
          "guild war: home portal", "guild war: moving home", "guild war: logged in at home"})
    {
        stAt = kRun.kServerLog.find(pcLine, stAt);
        ASSERT_NE(stAt, std::string::npos) << pcLine << "\n" << kRun.kServerLog;
    }
    // The client entered the field (its field entry told the server, above) and ended in the town, at its place
    // there.
    const std::size_t stShots = kRun.kOut.find("gameclient: shot gw-result ");
    ASSERT_NE(stShots, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppTownStage state CAppTownIdleState\n", stShots), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar at 0 -600 0\n"), std::string::npos) << kRun.kOut;

    // In the battle: the timer and score window along the top, its texts (the time left and the two scores) and
    // both sides' markers, over the field.
    Picture kTimer;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "gw-timer", kTimer));
    ASSERT_EQ(kTimer.uiWidth, 1024u);
    EXPECT_GT(kTimer.Count(220, 0, 662, 63, Panel), 20000) << "the timer and score window";
    EXPECT_GT(kTimer.Count(220, 0, 662, 63, Text), 300) << "its texts";
    EXPECT_GT(kTimer.Count(365, 0, 392, 20, Marker), 120) << "the defence's marker";
    EXPECT_GT(kTimer.Count(517, 0, 544, 20, Marker), 120) << "the offence's marker";
    EXPECT_LT(kTimer.Count(232, 209, 792, 558, Panel), 1000) << "no result yet";

    // After it: the result window in the middle with both sides' lines; the timer window is gone.
    Picture kResult;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "gw-result", kResult));
    EXPECT_GT(kResult.Count(232, 209, 792, 558, Panel), 150000) << "the result window";
    EXPECT_GT(kResult.Count(232, 235, 512, 300, Text), 200) << "the defence's lines";
    EXPECT_GT(kResult.Count(512, 235, 792, 300, Text), 200) << "the offence's lines";
    EXPECT_LT(kResult.Count(220, 0, 662, 63, Panel), 1000) << "the timer window hidden";
    EXPECT_TRUE(MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// The installed client against demoserver, fishing in the demo town: the demo fisher uses the fishing skill at the
// start point, the cast finds the entry town's pond, the server answers with a bite and a catch, the loot window
// offers the fish and its first line takes it into the bag.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

TEST(GameClientFishingProgramTest, TheFishersCastIsAnsweredWithABiteAndACatchThatGoesIntoTheBag)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_fishing", "FISHING_SCRIPT_PATH", 3000, kRun));
    // The cast reached the server with the pond's point, and the take with the offered fish.
    EXPECT_NE(kRun.kServerLog.find("world: family 29 subtype 1 length 17\nfishing: cast\n"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("fishing: caught\n"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("world: family 29 subtype 10 length 13\nfishing: catch taken\n"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_EQ(kRun.kServerLog.find("cast refused"), std::string::npos) << kRun.kServerLog;
    EXPECT_EQ(kRun.kOut.find("FISHINGMSG"), std::string::npos) << kRun.kOut;

    // "fishing": the catch's loot window, its slate blue panel where the looting system places it (90 % of the free
    // width, 35 % of the free height) with the fish's name in white on its first row.
    scriptrun::Picture kCatch;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "fishing", kCatch));
    const auto Panel = [](int r, int g, int b)
    { return std::abs(r - 40) < 14 && std::abs(g - 60) < 14 && std::abs(b - 87) < 14; };
    const auto White = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(kCatch.Count(730, 280, 936, 390, Panel), 15000);
    EXPECT_GT(kCatch.Count(770, 236, 936, 262, White), 20);

    // The bag: the three consumables and the bait before the take, the fish beside them after it.
    EXPECT_EQ(scriptrun::BagIconCounts(kRun.kOut), (std::vector<int>{4, 5})) << kRun.kOut;
    EXPECT_TRUE(scriptrun::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

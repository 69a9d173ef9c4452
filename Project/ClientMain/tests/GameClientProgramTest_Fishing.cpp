// The installed client against demoserver, fishing in the demo town: the demo fisher casts into the pond behind the
// entry point, the server answers with a bite and a catch, the loot window offers the fish and its first line takes
// it into the bag.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

TEST(GameClientFishingProgramTest, TheFishersCastIsAnsweredWithABiteAndACatchThatGoesIntoTheBag)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_fishing", "FISHING_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("fishing: cast\n"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("fishing: catch taken\n"), std::string::npos) << kRun.kServerLog;
    ADD_FAILURE() << kRun.kOut;
}

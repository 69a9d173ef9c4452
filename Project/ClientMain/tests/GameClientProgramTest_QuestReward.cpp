// The installed client against demoserver, a quest completed and rewarded: the merchant's first quest taken, the
// town monster's kill completing its hunt, the report at the merchant's quest list opening the reward form, and the
// reward's answers taking the quest off the lists.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

TEST(GameClientQuestRewardProgramTest, AQuestCompletedByTheHuntIsRewardedAtTheMerchant)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_questreward", "QUESTREWARD_SCRIPT_PATH", 5000, kRun));
    // The kill completed the quest; at the merchant its row is among the quests to report, and its report opened
    // the reward form.
    EXPECT_NE(kRun.kServerLog.find("quest 0 complete"), std::string::npos) << kRun.kServerLog;
    const std::size_t stReport =
        kRun.kOut.find("gameclient: item DID_QUEST_RUNCOMTITLELIST 1 rows: 1/qt0001 title (En)\n");
    ASSERT_NE(stReport, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_TITLE qt0001 title (En)\n", stReport), std::string::npos)
        << kRun.kOut;

    // The reward form over the dialog: its panel, the quest's title and its two reward lines in light text, and the
    // captions of its two buttons; nothing of the form below its buttons.
    const auto kPanel = [](int r, int g, int b) { return b > 70 && b < 110 && r < 60 && g < 80; };
    const auto kLight = [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; };
    const auto kCaption = [&](int r, int g, int b) { return kLight(r, g, b) || (r > 150 && g > 120 && r - b > 60); };
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "quest-reward", kShot));
    EXPECT_GT(kShot.Count(300, 200, 600, 320, kPanel), 15000) << "the reward form's panel";
    EXPECT_GT(kShot.Count(310, 208, 590, 226, kLight), 30) << "the quest's title";
    EXPECT_GT(kShot.Count(310, 232, 590, 250, kLight), 30) << "the first reward line";
    EXPECT_GT(kShot.Count(310, 252, 590, 270, kLight), 30) << "the second reward line";
    EXPECT_GT(kShot.Count(380, 292, 440, 310, kCaption), 10) << "the reward button's caption";
    EXPECT_EQ(kShot.Count(310, 270, 590, 290, kLight), 0) << "no third line";

    // The reward asked was given: the quest ended, and neither the list nor the quest window holds it any more.
    EXPECT_NE(kRun.kServerLog.find("world: family 13 subtype 130"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("quest 0 rewarded"), std::string::npos) << kRun.kServerLog;
    const std::size_t stAfter = kRun.kOut.find("gameclient: item DID_QUEST_RUNCOMTITLELIST 0 rows\n", stReport);
    ASSERT_NE(stAfter, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_PCUITOTALCNT 0\n", stAfter), std::string::npos) << kRun.kOut;
    for (const std::string& kKey : scriptrun::MissingTexts(kRun.kOut))
        EXPECT_EQ(kKey.find("QUEST"), std::string::npos) << kKey;
}

// The installed client against demoserver, mail and the party-recruiting board in the demo town: the received
// list loads its pages until it holds the server's 17 letters, shows the game master's letter and the red days of
// the letter with 3 days left, and the board lists the server's two posts.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace mailprogram
{
using namespace scriptrun;
} // namespace mailprogram

TEST(GameClientMailProgramTest, TheMailListLoadsItsPagesAndTheBoardListsItsPosts)
{
    mailprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(mailprogram::RunScript("gameclient_mail", "MAIL_SCRIPT_PATH", 3000, kRun));
    // The client asked for every page until it held the total, and opened the board.
    for (const char* pcLine : {"mail: page 0, 8 letters", "mail: page 1, 8 letters", "mail: page 2, 1 letters",
                               "mail: 2 read", "board: 2 posts listed"})
        EXPECT_NE(kRun.kServerLog.find(pcLine), std::string::npos) << pcLine << "\n" << kRun.kServerLog;

    // The received list: the game master's name in its colour, the 3 days left in red.
    mailprogram::Picture kList;
    ASSERT_NO_FATAL_FAILURE(mailprogram::ReadShot(kRun.kOut, "mail-list", kList));
    ASSERT_EQ(kList.uiWidth, 1024u);
    const int iRed =
        kList.Count(330, 150, 870, 420, [](int r, int g, int b) { return r > 150 && r > g + 40 && r > b + 40; });
    EXPECT_GT(iRed, 5) << "days left in red";
    const int iGameMaster =
        kList.Count(330, 150, 870, 420, [](int r, int g, int b) { return r < 180 && g > 200 && b > 190; });
    EXPECT_GT(iGameMaster, 10) << "the game master's name";
    const int iRows = kList.Count(330, 150, 870, 420, [](int r, int g, int b) { return r + g + b > 450; });
    EXPECT_GT(iRows, 300) << "the page's rows";

    // The opened letter: the HUD's mail icon (the generated white cell) under the radar counts the unread letters.
    mailprogram::Picture kRead;
    ASSERT_NO_FATAL_FAILURE(mailprogram::ReadShot(kRun.kOut, "mail", kRead));
    const int iIcon =
        kRead.Count(914, 202, 946, 234, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    EXPECT_GT(iIcon, 400) << "the mail icon";

    // The board: its two rows of text.
    mailprogram::Picture kBoard;
    ASSERT_NO_FATAL_FAILURE(mailprogram::ReadShot(kRun.kOut, "board", kBoard));
    const int iPosts = kBoard.Count(256, 285, 770, 330, [](int r, int g, int b) { return r + g + b > 600; });
    EXPECT_GT(iPosts, 100) << "the two posts";
    EXPECT_TRUE(mailprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

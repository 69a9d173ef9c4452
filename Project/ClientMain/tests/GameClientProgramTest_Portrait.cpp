// The installed client against demoserver, the NPC portrait dialog: a right click on the citizen beside the town's
// entry point (the mouse's pick finds it under the pointer; nothing made it the target before) has the avatar act on
// it and opens its dialog with its portrait, name, script's first page and two buttons; the first button turns the
// page, the save-point request names the NPC the dialog talks to, and once the dialog is closed the request names
// none and is not sent.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace portraitprogram
{
using namespace scriptrun;

std::size_t CountOf(const std::string& kText, const std::string& kPart)
{
    std::size_t stCount = 0;
    for (std::size_t stAt = kText.find(kPart); stAt != std::string::npos; stAt = kText.find(kPart, stAt + 1))
        ++stCount;
    return stCount;
}
} // namespace portraitprogram

TEST(GameClientPortraitProgramTest, ARightClickOnACitizenOpensItsDialog)
{
    portraitprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(portraitprogram::RunScript("gameclient_portrait", "PORTRAIT_SCRIPT_PATH", 3000, kRun));
    // The dialog names the citizen and shows its script's pages: the first on opening, the second after the button.
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_PORTRAIT_NAME Lamplighter Wenna\n"), std::string::npos) << kRun.kOut;
    const std::size_t stFirst = kRun.kOut.find("gameclient: item DID_PORTRAIT_SCRIPT cz0001 page 0\n");
    ASSERT_NE(stFirst, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_PORTRAIT_SCRIPT cz0001 page 1\n", stFirst), std::string::npos)
        << kRun.kOut;
    // The save-point request names the citizen talked to; the one after the dialog closed is not sent.
    EXPECT_NE(kRun.kServerLog.find("save point at npc 5002 (second id "), std::string::npos) << kRun.kServerLog;
    EXPECT_EQ(portraitprogram::CountOf(kRun.kServerLog, "world: family 5 subtype 180 length 18"), 1u)
        << kRun.kServerLog;

    // The dialog along the screen's bottom: its dark blue panel, the name in light text, two captions in the
    // buttons' yellow and the other buttons hidden.
    portraitprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(portraitprogram::ReadShot(kRun.kOut, "portrait", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    const auto kPanel = [](int r, int g, int b) { return b > 70 && b < 110 && r < 60 && g < 80; };
    const auto kLight = [](int r, int g, int b) { return r + g + b > 450; };
    const auto kCaption = [](int r, int g, int b) { return r > 120 && g > 100 && r > b + 40; };
    EXPECT_GT(kShot.Count(60, 600, 960, 680, kPanel), 50000) << "the dialog's panel";
    EXPECT_GT(kShot.Count(60, 568, 300, 588, kLight), 50) << "the NPC's name";
    EXPECT_GT(kShot.Count(70, 690, 350, 714, kCaption), 20) << "the first button's caption";
    EXPECT_GT(kShot.Count(370, 690, 650, 714, kCaption), 20) << "the second button's caption";
    EXPECT_EQ(kShot.Count(670, 690, 950, 714, kCaption), 0) << "the third button is hidden";
    EXPECT_EQ(kShot.Count(70, 724, 950, 748, kCaption), 0) << "the second row is hidden";
    // The citizen's portrait on the dialog's left end: the picture's teal backdrop and pale face.
    const auto kBackdrop = [](int r, int g, int b) { return r < 70 && g > 100 && g < 160 && b > 80 && b < 140; };
    const auto kFace = [](int r, int g, int b) { return r > 200 && g > 170 && g < 230 && b > 130 && b < 190; };
    EXPECT_GT(kShot.Count(50, 400, 178, 560, kBackdrop), 5000) << "the portrait's backdrop";
    EXPECT_GT(kShot.Count(50, 400, 178, 560, kFace), 2000) << "the portrait's face";
    EXPECT_TRUE(portraitprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// A quest taken from the merchant beside the entry point: the dialog's third button opens the quest list, which
// offers the demo's first quest (its title in the list's white); a click on the row shows the offer, accepting it
// sends the request, the server's quest moves to the quests under way, and the quest window lists it.
TEST(GameClientPortraitProgramTest, AQuestIsTakenFromTheMerchantsList)
{
    portraitprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(portraitprogram::RunScript("gameclient_quest", "QUEST_SCRIPT_PATH", 3000, kRun));
    // The list before: one new quest, nothing under way; the offer shows its title.
    const std::size_t stBefore =
        kRun.kOut.find("gameclient: item DID_QUEST_NEWPOTTITLELIST 1 rows: 1/qt0001 title (En)\n");
    ASSERT_NE(stBefore, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_RUNCOMTITLELIST 0 rows\n", stBefore), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_TITLE qt0001 title (En)\n", stBefore), std::string::npos)
        << kRun.kOut;
    // The request names the merchant and the quest; the server's quest is under way at that NPC afterwards.
    EXPECT_NE(kRun.kServerLog.find("world: family 13 subtype 10 length 10"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("quest 0 taken at npc 5001"), std::string::npos) << kRun.kServerLog;
    const std::size_t stAfter = kRun.kOut.find("gameclient: item DID_QUEST_NEWPOTTITLELIST 0 rows\n", stBefore);
    ASSERT_NE(stAfter, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_RUNCOMTITLELIST 1 rows: 1/qt0001 title (En)\n", stAfter),
              std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_QUEST_PCUITOTALCNT 1\n", stAfter), std::string::npos) << kRun.kOut;

    // The list form above the dialog: its dark blue panel and the quest's title in white in the first row.
    const auto kPanel = [](int r, int g, int b) { return b > 70 && b < 110 && r < 60 && g < 80; };
    const auto kLight = [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; };
    portraitprogram::Picture kList;
    ASSERT_NO_FATAL_FAILURE(portraitprogram::ReadShot(kRun.kOut, "npc-quests", kList));
    EXPECT_GT(kList.Count(590, 360, 980, 550, kPanel), 30000) << "the list form's panel";
    EXPECT_GT(kList.Count(634, 327, 800, 345, kLight), 40) << "the quest's title in the first row";
    EXPECT_EQ(kList.Count(634, 347, 800, 425, kLight), 0) << "no second row";

    // The quest window: the running quest's row under its area's heading in the tree.
    portraitprogram::Picture kWindow;
    ASSERT_NO_FATAL_FAILURE(portraitprogram::ReadShot(kRun.kOut, "quest-taken", kWindow));
    EXPECT_GT(kWindow.Count(230, 130, 440, 146, kLight), 40) << "the quest's row in the tree";
    EXPECT_TRUE(portraitprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

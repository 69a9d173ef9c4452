// The installed client against demoserver, the request notices and the player trade in the demo town: the cheat
// brings two party invitations and a trade request; the party request dialog shows the first, the HUD's party icon
// counts the waiting second, the trade request's box asks; the dialog's Yes makes the party and refuses the waiting
// invitation with code 2; the box's Accept opens the trade window beside the inventory with the walker's two items,
// his gelt and both halves locked; the confirmed trade is done, and with the option that refuses trade requests on
// the next request is refused at once.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace tradeprogram
{
using namespace scriptrun;

// The panels' slate (the generated "LoginPanel.png").
bool Slate(int r, int g, int b)
{
    return r < 70 && g > 40 && g < 90 && b > 70 && b < 120;
}
// The notice icons' party green and the trade's lock mark amber (the generated "NoticeIcons.png").
bool PartyGreen(int r, int g, int b)
{
    return g > 140 && r < 90 && b < 110;
}
bool LockAmber(int r, int g, int b)
{
    return r > 200 && g > 140 && g < 210 && b < 90;
}
// The generated consumable icons' red.
bool IconRed(int r, int g, int b)
{
    return r > 170 && g < 90 && b < 90;
}
} // namespace tradeprogram

TEST(GameClientTradeProgramTest, TheNoticesLeadToATradeWithBothHalvesLockedAndTheRefusingOptionRefuses)
{
    tradeprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(tradeprogram::RunScript("gameclient_trade", "TRADE_SCRIPT_PATH", 3000, kRun));
    // What reached the server, in order: Rowan accepted, Marin's waiting invitation refused with code 2, the trade
    // accepted, the gelt, the lock, the confirmation, and the refusing option's answer (code 1) to the second request.
    std::size_t stAt = 0;
    for (const char* pcLine :
         {"trade: Rowan's and Marin's invitations and Rowan's trade request sent", "joined Rowan's party",
          "answered the invitation of 6101 with code 2", "accepted Rowan's request", "trade: 250 gelt offered",
          "trade: own half locked", "trade: confirmed, exchange done",
          "trade: Rowan's and Marin's invitations and Rowan's trade request sent",
          "answered Rowan's request with code 1"})
    {
        const std::size_t stFound = kRun.kServerLog.find(pcLine, stAt);
        ASSERT_NE(stFound, std::string::npos) << pcLine << "\n" << kRun.kServerLog;
        stAt = stFound + 1;
    }

    // "notices": the dialog at (40, 250, 300 x 176), the party icon in its cell under the radar (912, 200) with the
    // one waiting invitation, the trade request's box in the middle above.
    tradeprogram::Picture kNotices;
    ASSERT_NO_FATAL_FAILURE(tradeprogram::ReadShot(kRun.kOut, "notices", kNotices));
    ASSERT_EQ(kNotices.uiWidth, 1024u);
    EXPECT_GT(kNotices.Count(40, 250, 340, 426, tradeprogram::Slate), 30000) << "the request dialog";
    EXPECT_GT(kNotices.Count(914, 202, 946, 234, tradeprogram::PartyGreen), 500) << "the party icon";
    EXPECT_GT(kNotices.Count(352, 100, 672, 250, tradeprogram::Slate), 30000) << "the trade request's box";
    // The dialog names the requester (light text in its name line).
    EXPECT_GT(kNotices.Count(124, 260, 290, 278, [](int r, int g, int b) { return r + g > 300 && r > b + 50; }), 5)
        << "Rowan's name";

    // "party": the dialog and the party icon are gone once Yes made the party; the mini views stand at the left.
    tradeprogram::Picture kParty;
    ASSERT_NO_FATAL_FAILURE(tradeprogram::ReadShot(kRun.kOut, "party", kParty));
    EXPECT_LT(kParty.Count(914, 202, 946, 234, tradeprogram::PartyGreen), 50) << "no party icon";
    EXPECT_GT(kParty.Count(8, 140, 188, 204, tradeprogram::Slate), 3000) << "Rowan's mini view";
    EXPECT_LT(kParty.Count(190, 360, 340, 426, tradeprogram::Slate), 500) << "the dialog closed";

    // "trade": the window docked at (512, 208, 300 x 330) beside the inventory; the walker's two items in the first
    // cells of the upper half, none in the own half; both lock marks shown.
    tradeprogram::Picture kTrade;
    ASSERT_NO_FATAL_FAILURE(tradeprogram::ReadShot(kRun.kOut, "trade", kTrade));
    EXPECT_GT(kTrade.Count(512, 208, 812, 538, tradeprogram::Slate), 20000) << "the trade window";
    EXPECT_GT(kTrade.Count(526, 240, 562, 276, tradeprogram::IconRed), 600) << "the first item";
    EXPECT_GT(kTrade.Count(562, 240, 598, 276, tradeprogram::IconRed), 600) << "the second item";
    EXPECT_LT(kTrade.Count(598, 240, 774, 344, tradeprogram::IconRed), 50) << "no third item";
    EXPECT_LT(kTrade.Count(526, 380, 774, 484, tradeprogram::IconRed), 50) << "nothing on the own half";
    EXPECT_GT(kTrade.Count(786, 236, 802, 252, tradeprogram::LockAmber), 100) << "the walker's lock";
    EXPECT_GT(kTrade.Count(786, 376, 802, 392, tradeprogram::LockAmber), 100) << "the own lock";
    EXPECT_LT(kTrade.Count(352, 100, 512, 200, tradeprogram::Slate), 8000) << "the box closed on Accept";
    EXPECT_TRUE(tradeprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// The installed client against demoserver, the demo character's guild and a duel: the guild window lists the
// server's ten members and three applicants with an applicant's introduction, the emblem window the first tab's
// emblems cut from the generated atlas, a member's window its information and the guild list its first page of
// two (Guild.txt); the heads show the guilds'
// names, the walking player's duel request accepted starts the duel and its finish shows the win banner
// (GuildDuel.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace guildprogram
{
using namespace scriptrun;

// The head points "object ID" printed for the id, in order.
std::vector<std::pair<int, int>> Heads(const std::string& kOut, const char* pcID)
{
    std::vector<std::pair<int, int>> kHeads;
    const std::string kTag = std::string("gameclient: object ") + pcID + " head at ";
    for (std::size_t stAt = kOut.find(kTag); stAt != std::string::npos; stAt = kOut.find(kTag, stAt + 1))
    {
        int iX = 0;
        int iY = 0;
        if (std::sscanf(kOut.c_str() + stAt + kTag.size(), "%d %d", &iX, &iY) == 2)
            kHeads.emplace_back(iX, iY);
    }
    return kHeads;
}

// The pixels of the box about the head points printed just before and just after a shot (a walking player moves
// between them), clipped to the picture.
int AroundHead(const Picture& kShot, std::pair<int, int> kBefore, std::pair<int, int> kAfter, int iHalfWidth,
               int iAbove, int iBelow, const std::function<bool(int, int, int)>& kTest)
{
    const auto Clip = [](int i, std::uint32_t uiMax) { return std::uint32_t(std::clamp<int>(i, 0, int(uiMax))); };
    return kShot.Count(Clip(std::min(kBefore.first, kAfter.first) - iHalfWidth, kShot.uiWidth),
                       Clip(std::min(kBefore.second, kAfter.second) - iAbove, kShot.uiHeight),
                       Clip(std::max(kBefore.first, kAfter.first) + iHalfWidth, kShot.uiWidth),
                       Clip(std::max(kBefore.second, kAfter.second) + iBelow, kShot.uiHeight), kTest);
}

bool Bright(int r, int g, int b)
{
    return r + g + b > 360;
}
} // namespace guildprogram

TEST(GameClientGuildProgramTest, TheGuildWindowsListTheMembersApplicantsEmblemsAndGuilds)
{
    guildprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(guildprogram::RunScript("gameclient_guild", "GUILD_SCRIPT_PATH", 3000, kRun));
    // The character data's guild record and the lists the window shows.
    for (const char* pcLine :
         {"gameclient: item DID_GUILDNAME Harbour Watch\n", "gameclient: item DID_GUILDGRADESTRING 4\n",
          "gameclient: item DID_GUILDMAXMEMBER 60\n", "gameclient: item DID_GUILDMEMBERCOUNT 10\n",
          "gameclient: item DID_GUILDCANDIDATECOUNT 3\n"})
        EXPECT_NE(kRun.kOut.find(pcLine), std::string::npos) << pcLine << kRun.kOut;

    guildprogram::Picture kMembers;
    ASSERT_NO_FATAL_FAILURE(guildprogram::ReadShot(kRun.kOut, "guild-members", kMembers));
    ASSERT_EQ(kMembers.uiWidth, 1024u);
    const auto kWhite = [](int r, int g, int b) { return r + g + b > 600; };
    const auto kOnlineMark = [](int r, int g, int b) { return r > 180 && g > 90 && g < 190 && b < 90; };
    // Eight member rows of text, the master first; the online mark fills its box for the online members only
    // (the server's members 1, 2, 3, 5 and 7 of the rows shown are online).
    const bool abOnline[8] = {true, true, true, false, true, false, true, false};
    for (std::uint32_t i = 0; i < 8; ++i)
    {
        const std::uint32_t uiY = 222 + 26 * i;
        EXPECT_GT(kMembers.Count(240, uiY, 560, uiY + 24, kWhite), 25) << "member row " << i;
        const int iMark = kMembers.Count(562, uiY, 580, uiY + 24, kOnlineMark);
        if (abOnline[i])
            EXPECT_GT(iMark, 30) << "member row " << i;
        else
            EXPECT_LT(iMark, 5) << "member row " << i;
    }
    // The three applicants beside them and no fourth row.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_GT(kMembers.Count(606, 222 + 16 * i, 794, 238 + 16 * i, kWhite), 25) << "applicant " << i;
    EXPECT_LT(kMembers.Count(606, 270, 794, 286, kWhite), 3);
    // The first applicant chosen: the self-introduction the server sent, under the applicants.
    EXPECT_GT(kMembers.Count(606, 418, 794, 448, kWhite), 40) << "the applicant's introduction";

    // The emblem window: the first tab's emblems 0 to 19, four to a row, each in its atlas cell's own colour (the
    // cell's corner, outside its number's bars), as the generated atlas holds them.
    guildprogram::Picture kEmblems;
    ASSERT_NO_FATAL_FAILURE(guildprogram::ReadShot(kRun.kOut, "emblems", kEmblems));
    for (std::uint32_t n = 0; n < 20; ++n)
    {
        const std::uint32_t uiX = 824 + 36 * (n % 4) + 3;
        const std::uint32_t uiY = 258 + 36 * (n / 4) + 3;
        const int aiColour[3] = {int(40 + (n * 53) % 200), int(40 + (n * 97) % 200), int(60 + n * 3)};
        const int iNear = kEmblems.Count(uiX, uiY, uiX + 4, uiY + 4,
                                         [&](int r, int g, int b) {
                                             return std::abs(r - aiColour[0]) < 20 && std::abs(g - aiColour[1]) < 20 &&
                                                    std::abs(b - aiColour[2]) < 20;
                                         });
        EXPECT_GE(iNear, 12) << "emblem " << n;
    }
    // The second member's row asked for its information: the member's window over the member list in the middle
    // of the screen, with its name (70, 30 into the window) and the self-introduction the server sent.
    const auto kPanel = [](int r, int g, int b) { return b > 60 && b < 110 && r < 60 && g < 80; };
    EXPECT_LT(kMembers.Count(400, 300, 560, 420, kPanel), 500) << "no member window before";
    EXPECT_GT(kEmblems.Count(400, 300, 560, 420, kPanel), 15000) << "the member's window";
    EXPECT_GT(kEmblems.Count(452, 279, 632, 297, kWhite), 15) << "the member's name";
    EXPECT_GT(kEmblems.Count(390, 383, 640, 400, kWhite), 60) << "the member's introduction";

    // The guild list: its first eleven of the server's fifteen guilds (name and master per row); the second page
    // was asked for at once on the first's more-pages flag.
    guildprogram::Picture kList;
    ASSERT_NO_FATAL_FAILURE(guildprogram::ReadShot(kRun.kOut, "guild-list", kList));
    for (std::uint32_t i = 0; i < 11; ++i)
    {
        const std::uint32_t uiY = 40 + 20 * i;
        EXPECT_GT(kList.Count(312, uiY, 480, uiY + 20, kWhite), 15) << "guild row " << i;
        EXPECT_GT(kList.Count(532, uiY, 690, uiY + 20, kWhite), 8) << "master of row " << i;
    }
    for (const char* pcLine : {"guild: list page 0, 11 guilds", "guild: list page 1, 4 guilds"})
        EXPECT_NE(kRun.kServerLog.find(pcLine), std::string::npos) << pcLine << "\n" << kRun.kServerLog;
    EXPECT_TRUE(guildprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

TEST(GameClientGuildProgramTest, GuildNamesShowOverTheHeadsAndTheWalkersDuelIsFoughtAndWon)
{
    guildprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(guildprogram::RunScript("gameclient_guildduel", "GUILDDUEL_SCRIPT_PATH", 3000, kRun));
    const std::vector<std::pair<int, int>> kOwn = guildprogram::Heads(kRun.kOut, "1001");
    const std::vector<std::pair<int, int>> kWalker = guildprogram::Heads(kRun.kOut, "6001");
    ASSERT_EQ(kOwn.size(), 2u) << kRun.kOut;
    ASSERT_EQ(kWalker.size(), 4u) << kRun.kOut;

    // The guild lines (green, above the names) over the character's head and the walker's.
    const auto kGreen = [](int r, int g, int b) { return g > 140 && g > r + 20 && g > b + 20; };
    const auto kRed = [](int r, int g, int b) { return r > 140 && r > g + 60 && r > b + 60; };
    guildprogram::Picture kGuild;
    ASSERT_NO_FATAL_FAILURE(guildprogram::ReadShot(kRun.kOut, "guild", kGuild));
    ASSERT_EQ(kGuild.uiWidth, 1024u);
    EXPECT_EQ(kOwn[0], kOwn[1]) << "the avatar stands still";
    EXPECT_GT(guildprogram::AroundHead(kGuild, kOwn[0], kOwn[1], 50, 40, 0, kGreen), 40) << "Harbour Watch";
    EXPECT_GT(guildprogram::AroundHead(kGuild, kWalker[0], kWalker[1], 50, 40, 0, kGreen), 15) << "Gulls";
    EXPECT_LT(guildprogram::AroundHead(kGuild, kWalker[0], kWalker[1], 40, 25, 0, kRed), 5) << "no duel yet";

    // The duel under way: the countdown window over the town counting from the server's 5 seconds, the walker's
    // name in the opponent's red.
    const std::size_t stCount = kRun.kOut.find("gameclient: item DID_PVPSTARTCOUNT ");
    ASSERT_NE(stCount, std::string::npos) << kRun.kOut;
    const int iCount = std::atoi(kRun.kOut.c_str() + stCount + 35);
    EXPECT_GE(iCount, 1);
    EXPECT_LE(iCount, 5);
    const auto kPanel = [](int r, int g, int b) { return b > 60 && b < 110 && r < 60 && g < 80; };
    guildprogram::Picture kDuel;
    ASSERT_NO_FATAL_FAILURE(guildprogram::ReadShot(kRun.kOut, "duel", kDuel));
    EXPECT_LT(kGuild.Count(417, 185, 607, 265, kPanel), 1000) << "no window before the duel";
    EXPECT_GT(kDuel.Count(417, 185, 607, 265, kPanel), 10000) << "the countdown window";
    EXPECT_GE(kDuel.Count(416, 220, 446, 246, guildprogram::Bright), 8) << "the count";
    EXPECT_GT(guildprogram::AroundHead(kDuel, kWalker[2], kWalker[3], 40, 25, 0, kRed), 20) << "the opponent's name";

    // The finish: the countdown gone, the win banner's text in its panel.
    guildprogram::Picture kWon;
    ASSERT_NO_FATAL_FAILURE(guildprogram::ReadShot(kRun.kOut, "duel-won", kWon));
    EXPECT_EQ(kDuel.Count(360, 228, 392, 248, guildprogram::Bright), 0) << "no banner during the duel";
    EXPECT_GT(kWon.Count(360, 228, 392, 248, guildprogram::Bright), 15) << "the banner's text";
    EXPECT_LT(kWon.Count(416, 220, 446, 246, guildprogram::Bright), 3) << "no count after the finish";
    EXPECT_TRUE(guildprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

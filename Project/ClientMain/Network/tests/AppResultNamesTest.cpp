/*
 * Checks the functions that turn a numeric result code into its text name, one function per
 * message family. A table drives a scan over each family's codes, a second test pins single codes,
 * and a third pins the buffer rules. Each function returns a pointer into storage it reuses on its
 * next call, so a caller who needs a name for longer passes a destination or copies it.
 */
#include "AppResultNames.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace
{
struct NameSet
{
    const char* m_pcPrefix;
    char* (*m_pfnName)(std::int32_t, char*);
    // Number of codes from 0 to 299 that have a name, not the highest code: ground has 16 names,
    // yet 22 is named, because codes such as 9 are gaps.
    int m_iCount;
    // Length without the zero byte, so a destination needs one more: trade's 39 characters take 40
    // bytes.
    std::size_t m_stLongest;
};

const NameSet kSets[] = {
    {"login", &LoginResultName, 25, 28},
    {"lobby", &LobbyResultName, 16, 29},
    {"down", &DownResultName, 2, 17},
    {"pos", &PosResultName, 24, 34},
    {"act", &ActResultName, 44, 34},
    {"item", &ItemResultName, 31, 28},
    {"ground", &GroundResultName, 16, 30},
    {"chat", &ChatResultName, 9, 23},
    {"trade", &TradeResultName, 34, 39},
    {"param", &ParamResultName, 23, 31},
    {"ship", &ShipResultName, 52, 31},
    {"use", &UseResultName, 37, 37},
    {"link", &LinkResultName, 4, 32},
    {"party", &PartyResultName, 19, 38},
    {"notice", &NoticeResultName, 7, 26},
    {"user", &UserResultName, 14, 30},
    {"oper", &OperResultName, 5, 24},
    {"quest", &QuestResultName, 24, 30},
    {"history", &HistoryResultName, 3, 17},
    {"mail", &MailResultName, 23, 23},
    {"friend", &FriendResultName, 17, 26},
    {"guild", &GuildResultName, 20, 28},
    {"freemarket", &FreeMarketResultName, 40, 34},
    {"fishing", &FishingResultName, 13, 33},
    {"war", &WarResultName, 27, 25},
};
} // namespace

TEST(AppResultNamesTest, EverySetHasItsCountLongestNameAndSuccessCode)
{
    for (const NameSet& kSet : kSets)
    {
        int iNamed = 0;
        std::size_t stLongest = 0;
        for (std::int32_t iCode = 0; iCode < 300; ++iCode)
        {
            // Copied into a string because the next call of the same function overwrites the
            // returned text.
            const std::string kName = kSet.m_pfnName(iCode, nullptr);
            if (kName == "unknown")
                continue;
            ++iNamed;
            stLongest = std::max(stLongest, kName.size());
        }
        EXPECT_EQ(iNamed, kSet.m_iCount) << kSet.m_pcPrefix;
        EXPECT_EQ(stLongest, kSet.m_stLongest) << kSet.m_pcPrefix;
        // Only code 0 is held to the prefix; other names may differ, as full_user_login_server
        // does.
        EXPECT_EQ(std::string(kSet.m_pfnName(0, nullptr)), std::string(kSet.m_pcPrefix) + "_success");
        EXPECT_STREQ(kSet.m_pfnName(-1, nullptr), "unknown") << kSet.m_pcPrefix;
    }
}

TEST(AppResultNamesTest, NamesOfTheListedCodes)
{
    struct Case
    {
        char* (*m_pfnName)(std::int32_t, char*);
        std::int32_t m_iCode;
        const char* m_pcName;
    };
    const Case akCases[] = {
        {&WarResultName, 2, "war_war_now"},
        {&WarResultName, 27, "unknown"},
        {&GroundResultName, 9, "unknown"},
        {&LobbyResultName, 12, "unknown"},
        {&GroundResultName, 22, "ground_error"},
        {&LoginResultName, -1, "unknown"},
        {&LoginResultName, 16, "lonin_no_cbt_user"},
        {&LoginResultName, 24, "full_user_login_server"},
        {&LoginResultName, 22, "login_not_exist_globalID"},
        {&TradeResultName, 32, "trade_volatility_version_does_not_match"},
    };
    for (const Case& kCase : akCases)
        EXPECT_STREQ(kCase.m_pfnName(kCase.m_iCode, nullptr), kCase.m_pcName) << kCase.m_pcName;
}

TEST(AppResultNamesTest, EachFunctionOwnsOneBufferAndCopiesToTheDestination)
{
    char acDest[40];
    // Filled with a visible byte so that a write past the terminator, such as zero padding, shows
    // up at index 12.
    std::memset(acDest, 'x', sizeof acDest);
    char* pcWar = WarResultName(2, acDest);
    EXPECT_STREQ(acDest, "war_war_now");
    EXPECT_EQ(acDest[std::strlen("war_war_now") + 1], 'x'); // the zero byte and nothing after it
    char* pcLobby = LobbyResultName(3, nullptr);
    EXPECT_NE(static_cast<void*>(pcWar), static_cast<void*>(pcLobby));
    EXPECT_STREQ(pcWar, "war_war_now"); // another function leaves it alone
    // The same pointer comes back, so the earlier result now reads as the new name while acDest
    // keeps the old one.
    EXPECT_EQ(WarResultName(3, nullptr), pcWar);
    EXPECT_STREQ(pcWar, "war_not_war_now");
    EXPECT_STREQ(acDest, "war_war_now");
}

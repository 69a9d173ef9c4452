// The installed client against demoserver, a duel in the demo town: the walking player made the target is asked for
// a duel through its command, the server takes the request and accepts it, and the client's countdown window opens
// and counts the seconds down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace duelprogram
{
using namespace scriptrun;

// The values "item DID_PVPSTARTCOUNT" printed, in order.
std::vector<int> Counts(const std::string& kOut)
{
    std::vector<int> kCounts;
    const std::string kTag = "gameclient: item DID_PVPSTARTCOUNT ";
    for (std::size_t stAt = kOut.find(kTag); stAt != std::string::npos; stAt = kOut.find(kTag, stAt + 1))
        kCounts.push_back(std::atoi(kOut.c_str() + stAt + kTag.size()));
    return kCounts;
}
} // namespace duelprogram

TEST(GameClientDuelProgramTest, ADuelRequestAtTheWalkerOpensTheCountdown)
{
    duelprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(duelprogram::RunScript("gameclient_duel", "DUEL_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_TARGETSERIAL 6001\n"), std::string::npos) << kRun.kOut;
    // The request reached the server with the walker's ids and no stake (12 bytes), and was accepted.
    EXPECT_NE(kRun.kServerLog.find("world: family 25 subtype 10 length 12"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("duel: request of 6001 (second id 0) at rate 0"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("duel: 6001 accepted, countdown 10000 ms"), std::string::npos) << kRun.kServerLog;

    // The countdown counts down from the server's 10 seconds.
    const std::vector<int> kCounts = duelprogram::Counts(kRun.kOut);
    ASSERT_EQ(kCounts.size(), 2u) << kRun.kOut;
    EXPECT_GE(kCounts[0], 9);
    EXPECT_LE(kCounts[0], 10);
    EXPECT_LT(kCounts[1], kCounts[0]);
    EXPECT_GE(kCounts[1], 6);

    // The window on screen, absent before the request: its dark blue panel and the white count on it.
    const auto kPanel = [](int r, int g, int b) { return b > 60 && b < 110 && r < 60 && g < 80; };
    const auto kWhite = [](int r, int g, int b) { return r + g + b > 600; };
    duelprogram::Picture kBefore;
    ASSERT_NO_FATAL_FAILURE(duelprogram::ReadShot(kRun.kOut, "target", kBefore));
    duelprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(duelprogram::ReadShot(kRun.kOut, "countdown", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    EXPECT_LT(kBefore.Count(417, 185, 607, 265, kPanel), 1000) << "no window before the request";
    EXPECT_GT(kShot.Count(417, 185, 607, 265, kPanel), 10000) << "the window's panel";
    EXPECT_EQ(kBefore.Count(420, 218, 440, 240, kWhite), 0) << "no count before the request";
    EXPECT_GE(kShot.Count(420, 218, 440, 240, kWhite), 5) << "the count";
    EXPECT_TRUE(duelprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

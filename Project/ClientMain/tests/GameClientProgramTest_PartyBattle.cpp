// The installed client against demoserver, the party battle in the demo town: after Rowan's invitation the script
// ticks the consent check box and sends the consent; the server grants it and starts the battle against Corwin's
// party. The line-up window shows the own side's three records (Rowan, the leader, in the first row with the leader
// mark) and the opposing side's two, every other row hidden, each shown row with its class face; the count window
// shows both sides' counts.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace partybattleprogram
{
using namespace scriptrun;

// A shown row's dark field, the window's slate around it, the leader mark's amber.
bool Field(int r, int g, int b)
{
    return r < 30 && g < 35 && b < 50;
}
bool Slate(int r, int g, int b)
{
    return r < 70 && g > 40 && g < 90 && b > 70 && b < 120;
}
bool Amber(int r, int g, int b)
{
    return r > 170 && g > 90 && b < 110 && r > g + 30;
}
bool Skin(int r, int g, int b)
{
    return r > 200 && g > 150 && g < 215 && b > 100 && b < 170;
}
bool Light(int r, int g, int b)
{
    return r + g + b > 450;
}
} // namespace partybattleprogram

TEST(GameClientPartyProgramTest, TheGrantedConsentOpensTheLineUpWithTheLeaderFirstAndTheCounts)
{
    partybattleprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(
        partybattleprogram::RunScript("gameclient_party_battle", "PARTY_BATTLE_SCRIPT_PATH", 3000, kRun));
    partybattleprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(partybattleprogram::ReadShot(kRun.kOut, "party-battle", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);

    // The line-up window at (312, 180): rows of 188 x 32 every 34 pixels from y 208, the own side at x 320, the
    // opposing side at x 516.
    constexpr std::uint32_t OWN_X = 320;
    constexpr std::uint32_t OPP_X = 516;
    const auto RowField = [&](std::uint32_t uiX, std::uint32_t uiRow)
    {
        const std::uint32_t uiY = 208 + 34 * uiRow;
        return kShot.Count(uiX + 40, uiY + 2, uiX + 186, uiY + 30, partybattleprogram::Field);
    };
    const auto RowSlate = [&](std::uint32_t uiX, std::uint32_t uiRow)
    {
        const std::uint32_t uiY = 208 + 34 * uiRow;
        return kShot.Count(uiX, uiY, uiX + 188, uiY + 32, partybattleprogram::Slate);
    };
    for (std::uint32_t uiRow = 0; uiRow < 6; ++uiRow)
    {
        const bool bOwnShown = uiRow < 3;
        const bool bOppShown = uiRow < 2;
        if (bOwnShown)
            EXPECT_GT(RowField(OWN_X, uiRow), 146 * 28 / 2) << "own row " << uiRow;
        else
            EXPECT_GT(RowSlate(OWN_X, uiRow), 188 * 32 * 9 / 10) << "own row " << uiRow << " hidden";
        if (bOppShown)
            EXPECT_GT(RowField(OPP_X, uiRow), 146 * 28 / 2) << "opposing row " << uiRow;
        else
            EXPECT_GT(RowSlate(OPP_X, uiRow), 188 * 32 * 9 / 10) << "opposing row " << uiRow << " hidden";
    }
    // Each shown row's face (28 x 28 at x + 2, y + 2) is the class's party picture; its name and level are light.
    for (const auto& [uiX, uiRows] : {std::pair<std::uint32_t, std::uint32_t>{OWN_X, 3}, {OPP_X, 2}})
        for (std::uint32_t uiRow = 0; uiRow < uiRows; ++uiRow)
        {
            const std::uint32_t uiY = 208 + 34 * uiRow;
            EXPECT_GT(kShot.Count(uiX + 2, uiY + 2, uiX + 30, uiY + 30, partybattleprogram::Skin), 60)
                << "a face at " << uiX << ", " << uiY;
            EXPECT_GT(kShot.Count(uiX + 36, uiY + 6, uiX + 186, uiY + 24, partybattleprogram::Light), 20)
                << "a name and a level at " << uiX << ", " << uiY;
        }
    // The leader marks (16 x 16 at 24, 26 and 220, 26 in the window) over the first rows.
    EXPECT_GT(kShot.Count(312 + 26, 180 + 28, 312 + 38, 180 + 40, partybattleprogram::Amber), 40) << "own leader";
    EXPECT_GT(kShot.Count(312 + 222, 180 + 28, 312 + 234, 180 + 40, partybattleprogram::Amber), 40)
        << "opposing leader";

    // The count window at (432, 8): four counts (3 and 3, 2 and 2) in their places.
    EXPECT_GT(kShot.Count(432, 8, 592, 32, partybattleprogram::Slate), 160 * 24 / 2) << "the count window";
    for (const std::uint32_t uiX : {8u, 40u, 96u, 128u})
        EXPECT_GT(kShot.Count(432 + uiX, 12, 432 + uiX + 16, 28, [](int r, int g, int b) { return r + g + b > 380; }),
                  6)
            << "a count at " << 432 + uiX;
    EXPECT_TRUE(partybattleprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

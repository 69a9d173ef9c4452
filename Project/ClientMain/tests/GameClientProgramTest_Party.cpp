// The installed client against demoserver, the party's mini views in the demo town: the character accepts Rowan's
// invitation, the server lists the party, and the party system's three members stand in the column at the left,
// each in its own panel: Rowan on land with full HP and MP at 80 %, Marin aboard her ship with the durability bar at
// 60 % in place of the HP bar, and Tide logged off with empty bars. The O key opens the community window on the
// friend list of the character download (Rowan on-line in green, Tide and Mira off-line in grey), and Rowan's head
// notice as the party's leader stands over him as an amber board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace partyprogram
{
using namespace scriptrun;

bool Amber(int r, int g, int b)
{
    return r > 170 && g > 90 && b < 110 && r > g + 30;
}
bool Bronze(int r, int g, int b)
{
    return r > 100 && r < 165 && g > 60 && g < 115 && b < 80;
}
bool Green(int r, int g, int b)
{
    return g > 160 && r < 120 && b < 120;
}
bool Slate(int r, int g, int b)
{
    return r < 70 && g > 40 && g < 90 && b > 70 && b < 120;
}
// The friend list's text in its row colours over the window's slate: on-line (213, 251, 202) light and greenish,
// off-line (179, 179, 179) dimmer.
bool OnlineText(int r, int g, int b)
{
    return r + g + b > 620 && g > r;
}
bool OfflineText(int r, int g, int b)
{
    return r + g + b > 430 && r + g + b < 600;
}
} // namespace partyprogram

TEST(GameClientPartyProgramTest, TheAcceptedInvitationShowsEveryMembersMiniView)
{
    partyprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(partyprogram::RunScript("gameclient_party", "PARTY_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("joined Rowan's party"), std::string::npos) << kRun.kServerLog;

    partyprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(partyprogram::ReadShot(kRun.kOut, "party-views", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    // The layout's column starts at (8, 140), a panel of 180 x 64 every 68 pixels: Rowan, Marin, Tide.
    constexpr std::uint32_t X = 8;
    constexpr std::uint32_t ROWS[3] = {140, 208, 276};
    for (const std::uint32_t uiRow : ROWS)
        EXPECT_GT(kShot.Count(X, uiRow, X + 180, uiRow + 64, partyprogram::Slate), 3000) << "a panel at y " << uiRow;
    EXPECT_LT(kShot.Count(X, 344, X + 180, 408, partyprogram::Slate), 500) << "no fourth panel";
    // The bars: HP at (62, y + 20, 120 x 8), durability in its place, MP at (62, y + 30).
    const auto Bar = [&](std::uint32_t uiRow, std::uint32_t uiOffset, bool (*pfnTest)(int, int, int))
    { return kShot.Count(X + 54, uiRow + uiOffset, X + 174, uiRow + uiOffset + 8, pfnTest); };
    EXPECT_GT(Bar(ROWS[0], 20, partyprogram::Amber), 120 * 8 * 8 / 10) << "Rowan's full HP";
    EXPECT_GT(Bar(ROWS[0], 30, partyprogram::Bronze), 96 * 8 * 8 / 10) << "Rowan's MP";
    EXPECT_LT(Bar(ROWS[0], 30, partyprogram::Bronze), 110 * 8) << "MP at 80 %";
    EXPECT_GT(Bar(ROWS[1], 20, partyprogram::Green), 72 * 8 * 8 / 10) << "Marin's ship durability";
    EXPECT_LT(Bar(ROWS[1], 20, partyprogram::Green), 84 * 8) << "durability at 60 %";
    EXPECT_LT(Bar(ROWS[1], 20, partyprogram::Amber), 40) << "no HP bar at sea";
    EXPECT_LT(Bar(ROWS[2], 20, partyprogram::Amber), 40) << "Tide sent no status";
    // The faces (4, 4, 44 x 44): the class's party picture, a head over a red backdrop, for the members on line;
    // its grey "logout_" form for Tide.
    const auto Face = [&](std::uint32_t uiRow, bool (*pfnTest)(int, int, int))
    { return kShot.Count(X + 4, uiRow + 4, X + 48, uiRow + 48, pfnTest); };
    const auto Skin = [](int r, int g, int b) { return r > 200 && g > 150 && g < 215 && b > 100 && b < 170; };
    const auto Red = [](int r, int g, int b) { return r > 160 && g < 100 && b < 90; };
    const auto Grey = [](int r, int g, int b)
    { return r > 90 && r < 135 && std::abs(r - g) < 14 && std::abs(r - b) < 14; };
    for (const std::uint32_t uiRow : {ROWS[0], ROWS[1]})
    {
        EXPECT_GT(Face(uiRow, Skin), 200) << "a face at y " << uiRow;
        EXPECT_GT(Face(uiRow, Red), 300) << "the face's backdrop at y " << uiRow;
    }
    EXPECT_GT(Face(ROWS[2], Grey), 300) << "the logged-off face";
    EXPECT_LT(Face(ROWS[2], Red), 50) << "the logged-off face";
    // Each panel writes its member's name (light text) beside the face.
    for (const std::uint32_t uiRow : ROWS)
        EXPECT_GT(
            kShot.Count(X + 54, uiRow + 2, X + 144, uiRow + 18, [](int r, int g, int b) { return r + g + b > 450; }),
            20)
            << "a name at y " << uiRow;

    // The community window at (716, 420) on the friend tab: its rows at y 510 + 22 r, names from x 724.
    constexpr std::uint32_t WX = 716;
    constexpr std::uint32_t WY = 420;
    EXPECT_GT(kShot.Count(WX, WY, WX + 300, WY + 300, partyprogram::Slate), 300 * 300 / 2) << "the window's backdrop";
    const auto Row = [&](std::uint32_t uiRow, bool (*pfnTest)(int, int, int))
    { return kShot.Count(WX + 8, WY + 90 + 22 * uiRow, WX + 118, WY + 110 + 22 * uiRow, pfnTest); };
    EXPECT_GT(Row(0, partyprogram::OnlineText), 8) << "Rowan on-line";
    for (const std::uint32_t uiRow : {1u, 2u})
    {
        EXPECT_GT(Row(uiRow, partyprogram::OfflineText), 10) << "an off-line friend in row " << uiRow;
        EXPECT_LT(Row(uiRow, partyprogram::OnlineText), 3) << "row " << uiRow;
    }
    EXPECT_LT(Row(3, [](int r, int g, int b) { return r + g + b > 400; }), 3) << "three friends only";
    // The class column names the friends' class from the string table.
    EXPECT_GT(kShot.Count(WX + 196, WY + 90, WX + 268, WY + 110, partyprogram::OnlineText), 8) << "Rowan's class";

    // Rowan's notice board: an amber plate (34 rows, 60 pixels and more across) over the town, outside the mini
    // views' column and the community window.
    std::uint32_t uiPlateRows = 0;
    for (std::uint32_t uiY = 0; uiY < 560; ++uiY)
    {
        std::uint32_t uiRun = 0;
        std::uint32_t uiLongest = 0;
        for (std::uint32_t uiX = 190; uiX < kShot.uiWidth; ++uiX)
        {
            const bool bInWindow = uiX >= WX && uiY >= WY && uiY < WY + 300;
            const std::uint8_t* pucPixel = kShot.At(uiX, uiY);
            uiRun = !bInWindow && partyprogram::Amber(pucPixel[0], pucPixel[1], pucPixel[2]) ? uiRun + 1 : 0;
            uiLongest = std::max(uiLongest, uiRun);
        }
        uiPlateRows += uiLongest >= 60 ? 1 : 0;
    }
    EXPECT_GE(uiPlateRows, 8u) << "Rowan's head notice board";
    EXPECT_TRUE(partyprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// The installed client against demoserver, the cash items and the cash mall in the demo town: the cash item list
// shows the server's waiting items, the bought one and the two presents in their own lists; the mall's toggle asks
// for a web key, and the mall's web window opens on the shop page the demo server serves on loopback, 800 x 600
// over the middle of the screen; the shot shows the page where the window sits, the town around it, before and
// after the client's window moved. A present whose period ends is taken away and its expiry notice shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace cashmallprogram
{
// How many pixels of a 16 x 16 patch at (x, y) are near the colour (0xRRGGBB; the shot is a JPEG).
int Near(const scriptrun::Picture& kShot, std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRgb)
{
    const int iR = int(uiRgb >> 16), iG = int((uiRgb >> 8) & 0xFF), iB = int(uiRgb & 0xFF);
    return kShot.Count(uiX, uiY, uiX + 16, uiY + 16,
                       [&](int r, int g, int b)
                       { return std::abs(r - iR) < 40 && std::abs(g - iG) < 40 && std::abs(b - iB) < 40; });
}

// The red pixels of a row's icon cell (the demo consumables' icons are red; an empty row is dark).
int IconPixels(const scriptrun::Picture& kShot, std::uint32_t uiX, std::uint32_t uiY)
{
    return kShot.Count(uiX + 4, uiY + 4, uiX + 28, uiY + 28, [](int r, int g, int) { return r > 150 && g < 110; });
}
} // namespace cashmallprogram

TEST(GameClientCashProgramTest, TheCashListShowsTheWaitingItemsAndTheMallOpensTheShopPage)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_cash", "CASH_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("cash list: 3 items"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("cash mall: key for"), std::string::npos) << kRun.kServerLog;

    // The list window docked beside the inventory: the bought list's rows from (520, 128), the presents' from
    // (520, 328), 38 pixels apart, each with its item's icon cell at the left. The item the character sent itself
    // is the one bought; Rowan's two are presents.
    scriptrun::Picture kList;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "cashlist", kList));
    ASSERT_EQ(kList.uiWidth, 1024u);
    ASSERT_EQ(kList.uiHeight, 768u);
    EXPECT_GT(cashmallprogram::IconPixels(kList, 520, 128), 300) << "the bought item";
    EXPECT_LT(cashmallprogram::IconPixels(kList, 520, 128 + 38), 20) << "one bought item only";
    EXPECT_GT(cashmallprogram::IconPixels(kList, 520, 328), 300) << "the first present";
    EXPECT_GT(cashmallprogram::IconPixels(kList, 520, 328 + 38), 300) << "the second present";
    EXPECT_LT(cashmallprogram::IconPixels(kList, 520, 328 + 2 * 38), 20) << "two presents only";
    // "All" under the bought list takes the bought item into the bag.
    EXPECT_NE(kRun.kServerLog.find("cash item 9001 moved"), std::string::npos) << kRun.kServerLog;
    const std::vector<int> kBag = scriptrun::BagIconCounts(kRun.kOut, true);
    ASSERT_EQ(kBag.size(), 5u) << kRun.kOut;
    EXPECT_EQ(kBag[1], kBag[0] + 1) << "the cash item in the bag\n" << kRun.kOut;

    // The item arrived with a little over ten minutes left: its warning runs across the screen's upper middle as a
    // grey centre message drawn half see-through; where it crosses the red wall at the left, its glyphs lift the
    // wall's green, which the wall just below keeps low.
    scriptrun::Picture kExpiry;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "item-expiry", kExpiry));
    const auto Lifted = [](int r, int g, int) { return r > 120 && g > 95; };
    EXPECT_GT(kExpiry.Count(215, 204, 300, 222, Lifted), 40) << "the ten-minute warning";
    EXPECT_LT(kExpiry.Count(215, 232, 300, 250, Lifted), 10) << "the wall below it";

    // The windowed client places the 800 x 600 window 3 and 25 pixels past the screen's middle less 401 and 287:
    // its top left corner at (114, 122) of the client area. The page: a gold title bar 80 pixels high over a blue
    // sheet. After the client's window moved to (200, 150) on the screen the mall, its child, moved with it: it
    // sits at the same place of the client area (adding the window's place would have pushed it to (314, 272),
    // its bottom off the client).
    for (const char* pcShot : {"cash-mall", "cash-mall-moved"})
    {
        SCOPED_TRACE(pcShot);
        scriptrun::Picture kShot;
        ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, pcShot, kShot));
        ASSERT_EQ(kShot.uiWidth, 1024u);
        ASSERT_EQ(kShot.uiHeight, 768u);
        constexpr std::uint32_t GOLD = 0xE0B040, BLUE = 0x2864B4;
        constexpr std::uint32_t LEFT = 114, TOP = 122;
        EXPECT_GT(cashmallprogram::Near(kShot, LEFT + 400, TOP + 50, GOLD), 200) << "the title bar";
        EXPECT_GT(cashmallprogram::Near(kShot, LEFT + 2, TOP + 2, GOLD), 200) << "the window's top left corner";
        EXPECT_GT(cashmallprogram::Near(kShot, LEFT + 400, TOP + 300, BLUE), 200) << "the sheet";
        EXPECT_GT(cashmallprogram::Near(kShot, LEFT + 20, TOP + 300, BLUE), 200) << "the sheet's left";
        EXPECT_GT(cashmallprogram::Near(kShot, LEFT + 782, TOP + 582, BLUE), 200) << "the window's bottom right corner";
        // Around the window the town shows: neither the page's gold nor its blue.
        for (const auto& [uiX, uiY] : {std::pair<std::uint32_t, std::uint32_t>{LEFT - 20, TOP + 20},
                                       {LEFT + 400, TOP - 20},
                                       {LEFT + 804, TOP + 300},
                                       {LEFT + 400, TOP + 604}})
        {
            EXPECT_LT(cashmallprogram::Near(kShot, uiX, uiY, GOLD), 20) << uiX << ", " << uiY;
            EXPECT_LT(cashmallprogram::Near(kShot, uiX, uiY, BLUE), 20) << uiX << ", " << uiY;
        }
    }

    // Both presents taken with the presents' "All": two more in the bag; Rowan's first lasts 10 s, then the server
    // takes it away for its period is over, and the bag holds one less.
    EXPECT_EQ(kBag[2], kBag[1]) << kRun.kOut;
    EXPECT_EQ(kBag[3], kBag[2] + 2) << "the presents in the bag\n" << kRun.kOut;
    EXPECT_EQ(kBag[4], kBag[3] - 1) << "the expired present gone\n" << kRun.kOut;
    EXPECT_NE(kRun.kServerLog.find("cash item 9002 moved"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("its period is over"), std::string::npos) << kRun.kServerLog;
    // The notice, the layout's form at (382, 300): the expired present's red icon in its icon cell at (396, 338),
    // which the town there does not show without it.
    scriptrun::Picture kNotice;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "expiry-notice", kNotice));
    EXPECT_GT(cashmallprogram::IconPixels(kNotice, 392, 334), 300) << "the present's icon on the notice";
    EXPECT_LT(kNotice.Count(396, 338, 420, 362, [](int r, int, int b) { return r > 150 && b > 150; }), 20)
        << "its picture and mask, no missing picture's magenta";
    EXPECT_LT(cashmallprogram::IconPixels(kExpiry, 392, 334), 20) << "no notice before";
    EXPECT_TRUE(scriptrun::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

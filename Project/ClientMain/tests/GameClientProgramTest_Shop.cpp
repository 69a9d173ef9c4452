// The installed client against demoserver, the merchant's shop in the demo town: the store opened by its command
// shows the consumable section's items in the shop window and the bought line in the basket beside it with its total;
// trading sends one line, and the item the server gives for it lands in the bag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace shopprogram
{
using namespace scriptrun;

// The pixels of two 32-pixel cells that differ by more than 60 in a channel (the shot is a JPEG).
int CellDifference(const Picture& kShot, std::uint32_t uiAX, std::uint32_t uiAY, std::uint32_t uiBX, std::uint32_t uiBY)
{
    int iCount = 0;
    for (std::uint32_t uiY = 2; uiY < 30; ++uiY)
        for (std::uint32_t uiX = 2; uiX < 30; ++uiX)
        {
            const std::uint8_t* pucA = kShot.At(uiAX + uiX, uiAY + uiY);
            const std::uint8_t* pucB = kShot.At(uiBX + uiX, uiBY + uiY);
            bool bDiffer = false;
            for (int i = 0; i < 3; ++i)
                bDiffer |= std::abs(int(pucA[i]) - int(pucB[i])) > 60;
            iCount += bDiffer ? 1 : 0;
        }
    return iCount;
}
// The mean red minus blue of the bright pixels (red above 150) of a 128-pixel-wide band, and their count.
int Warmth(const Picture& kShot, std::uint32_t uiX, std::uint32_t uiY0, std::uint32_t uiY1, int& iCount)
{
    int iSum = 0;
    iCount = 0;
    for (std::uint32_t uiY = uiY0; uiY < uiY1; ++uiY)
        for (std::uint32_t uiDX = 0; uiDX < 128; ++uiDX)
        {
            const std::uint8_t* puc = kShot.At(uiX + uiDX, uiY);
            if (puc[0] > 150)
            {
                iSum += int(puc[0]) - int(puc[2]);
                ++iCount;
            }
        }
    return iCount ? iSum / iCount : 0;
}
} // namespace shopprogram

TEST(GameClientShopProgramTest, TheStoreShowsItsItemsAndTheBoughtItemReachesTheBag)
{
    shopprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(shopprogram::RunScript("gameclient_shop", "SHOP_SCRIPT_PATH", 3000, kRun));
    EXPECT_NE(kRun.kServerLog.find("shop: 1 lines bought"), std::string::npos) << kRun.kServerLog;
    const std::vector<int> kBag = scriptrun::BagIconCounts(kRun.kOut);
    ASSERT_EQ(kBag.size(), 2u) << kRun.kOut;
    EXPECT_EQ(kBag[1], kBag[0] + 1) << "the bought item in the bag\n" << kRun.kOut;

    // The 1024 x 768 screen: the shop window (280 wide) ends at the middle and the basket starts there, both 230
    // pixels above the bottom; the first cells sit 12 and 34 pixels into each, 36 pixels apart.
    shopprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(shopprogram::ReadShot(kRun.kOut, "shop", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    ASSERT_EQ(kShot.uiHeight, 768u);
    const std::uint32_t uiTop = 768 - 332 - 230 + 34;
    const std::uint32_t uiShop = 512 - 280 + 12;
    const std::uint32_t uiBasket = 512 + 12;
    // The section's consumables of the demo tables in the first row, empty cells below; the basket's one line,
    // then empty cells.
    EXPECT_GT(shopprogram::CellDifference(kShot, uiShop, uiTop, uiShop, uiTop + 3 * 36), 100) << "the first item";
    EXPECT_GT(shopprogram::CellDifference(kShot, uiShop + 36, uiTop, uiShop, uiTop + 3 * 36), 100) << "the second";
    EXPECT_LT(shopprogram::CellDifference(kShot, uiShop, uiTop + 3 * 36, uiShop + 36, uiTop + 3 * 36), 20);
    EXPECT_GT(shopprogram::CellDifference(kShot, uiBasket, uiTop, uiBasket + 36, uiTop), 100) << "the basket's line";
    // The section tree under the cells, 20 pixels a row from 188 below the cells' top: the materials' node and
    // section, the consumables' node and its section, which two clicks opened and chose, on the selection bar.
    const auto BarPixels = [&](std::uint32_t uiRow)
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiTop + 188 + 20 * uiRow + 3; uiY < uiTop + 188 + 20 * uiRow + 15; ++uiY)
            for (std::uint32_t uiX = uiShop + 40; uiX < uiShop + 240; ++uiX)
            {
                const std::uint8_t* puc = kShot.At(uiX, uiY);
                iCount += puc[0] > 100 && int(puc[0]) - int(puc[2]) > 40 ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(BarPixels(3), 1500) << "the consumables' section chosen";
    EXPECT_LT(BarPixels(1), 200) << "the materials' section not chosen";
    EXPECT_LT(shopprogram::CellDifference(kShot, uiBasket + 36, uiTop, uiBasket + 72, uiTop), 20);
    // The total's text beside "Total" is gold, the money left below it white: the shot's compression blurs the thin
    // glyphs' colours, so the bright pixels' mean red-over-blue tells them apart.
    int iTotalPixels = 0;
    const int iTotalWarmth = shopprogram::Warmth(kShot, uiBasket + 128, uiTop + 190, uiTop + 208, iTotalPixels);
    int iLeftPixels = 0;
    const int iLeftWarmth = shopprogram::Warmth(kShot, uiBasket + 128, uiTop + 214, uiTop + 232, iLeftPixels);
    EXPECT_GT(iTotalPixels, 3) << "the total";
    EXPECT_GT(iLeftPixels, 10) << "the money left";
    EXPECT_GT(iTotalWarmth, iLeftWarmth + 20) << "the total in gold";

    // The merchant's price board: the port's prices asked and answered, level 2 bought for the town's area, the
    // board closed with its notice.
    for (const char* pcLine :
         {"trade goods: the port's prices", "trade goods: level 2 for area 0", "trade goods: price board closed"})
        EXPECT_NE(kRun.kServerLog.find(pcLine), std::string::npos) << pcLine << "\n" << kRun.kServerLog;
    // The board's form at (262, 150): the goods list's rows from (270, 228), 39 pixels apart, each with its good's
    // icon at the left: two goods, the third row empty; beside them from x 566 the area's sell price in each good's
    // row (paid for), none in the empty row.
    shopprogram::Picture kBoard;
    ASSERT_NO_FATAL_FAILURE(shopprogram::ReadShot(kRun.kOut, "price-board", kBoard));
    constexpr std::uint32_t ROW = 228, GAP = 39;
    EXPECT_GT(shopprogram::CellDifference(kBoard, 270, ROW, 270, ROW + 2 * GAP), 100) << "the first good's icon";
    EXPECT_GT(shopprogram::CellDifference(kBoard, 270, ROW + GAP, 270, ROW + 2 * GAP), 100) << "the second's";
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
    {
        int iPricePixels = 0;
        shopprogram::Warmth(kBoard, 566, ROW + uiRow * GAP + 1, ROW + uiRow * GAP + 19, iPricePixels);
        if (uiRow < 2)
            EXPECT_GT(iPricePixels, 10) << "the area's sell price of good " << uiRow;
        else
            EXPECT_LT(iPricePixels, 3) << "no third good";
    }
    // The port merchant's shop in the trade-goods mode, its "GOODS" section chosen: the goods as rows in place of
    // the cells, from (244, 240), 44 pixels apart, each good's icon 4 pixels in; the third row empty.
    EXPECT_NE(kRun.kServerLog.find("trade goods: the port's prices", kRun.kServerLog.find("price board closed")),
              std::string::npos)
        << "the prices asked again for buying\n"
        << kRun.kServerLog;
    shopprogram::Picture kGoods;
    ASSERT_NO_FATAL_FAILURE(shopprogram::ReadShot(kRun.kOut, "trade-goods", kGoods));
    constexpr std::uint32_t GOODS_X = 232 + 12 + 4, GOODS_Y = 768 - 332 - 230 + 34 + 4, GOODS_GAP = 44;
    EXPECT_GT(shopprogram::CellDifference(kGoods, GOODS_X, GOODS_Y, GOODS_X, GOODS_Y + 2 * GOODS_GAP), 100)
        << "the first good's row";
    EXPECT_GT(shopprogram::CellDifference(kGoods, GOODS_X, GOODS_Y + GOODS_GAP, GOODS_X, GOODS_Y + 2 * GOODS_GAP), 100)
        << "the second good's row";
    // Their prices here beside the icons: 123 and 40, in the rows' second line.
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
    {
        int iPixels = 0;
        shopprogram::Warmth(kGoods, GOODS_X + 40, GOODS_Y + uiRow * GOODS_GAP + 16, GOODS_Y + uiRow * GOODS_GAP + 34,
                            iPixels);
        if (uiRow < 2)
            EXPECT_GT(iPixels, 5) << "good " << uiRow << "'s price";
        else
            EXPECT_LT(iPixels, 3) << "no third good";
    }
    EXPECT_TRUE(shopprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

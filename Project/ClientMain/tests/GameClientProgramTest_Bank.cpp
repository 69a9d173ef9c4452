// The installed client against demoserver, the bank and the personal shop list in the demo town: the personal bank
// opened at the merchant shows the downloaded consumables on its first page with the gelt under the character's
// title, and a deposit comes back as the new balance; the merchant's shop list
// arrives in two pages (the second asked for at once, from the highest index + 1 with the continuation echoed) and
// shows its three shops, the first one chosen with its goods as icons; stopping the shopping tells the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace bankprogram
{
using scriptrun::MissingTexts;
using scriptrun::Picture;
using scriptrun::ReadShot;
using scriptrun::RunScript;
using scriptrun::ScriptRun;

// The pixels of two 28-pixel squares (the insides of 32-pixel cells) that differ by more than 60 in a channel (the
// shot is a JPEG).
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

// The bright pixels (every channel above 170) of a rectangle: a line of light text.
int BrightPixels(const Picture& kShot, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiWidth,
                 std::uint32_t uiHeight)
{
    int iCount = 0;
    for (std::uint32_t uiY = uiTop; uiY < uiTop + uiHeight; ++uiY)
        for (std::uint32_t uiX = uiLeft; uiX < uiLeft + uiWidth; ++uiX)
        {
            const std::uint8_t* puc = kShot.At(uiX, uiY);
            iCount += puc[0] > 170 && puc[1] > 170 && puc[2] > 170 ? 1 : 0;
        }
    return iCount;
}
} // namespace bankprogram

TEST(GameClientBankProgramTest, TheBankShowsItsFirstPageAndTheShopListItsShopsFromTwoPages)
{
    bankprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(bankprogram::RunScript("gameclient_bank", "BANK_SCRIPT_PATH", 3000, kRun));
    // The download's personal bank and its gelt; the list's two pages, the second from index 2 with the
    // continuation echoed; the three shops listed and the first one's three goods; the window closed at the NPC.
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_BANK_GELT 50,000\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_BANKCHARINVENITEMLIST 84 places 30 icons"), std::string::npos)
        << kRun.kOut;
    // The deposit of 1,000 gelt goes to the merchant the dialog talks to and the balance comes back.
    EXPECT_NE(kRun.kServerLog.find("bank: deposit 1000, balance 51000\n"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_BANK_GELT 51,000\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kServerLog.find("market: list page 1\n"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("market: list page from 2, continuation 41\n"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_MARKETLIST_COUNT 3\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_USERMARKET_NAME Harbour goods\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_USERMARKET_ICONLIST 20 places 3 icons"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kServerLog.find("market: window closed\n"), std::string::npos) << kRun.kServerLog;

    // The bank window stands where its layout puts it (372, 200); its 28 slots start at (384, 230), 36 pixels apart,
    // and every one holds a consumable: each differs from the window's plain backdrop beside the title.
    bankprogram::Picture kBank;
    ASSERT_NO_FATAL_FAILURE(bankprogram::ReadShot(kRun.kOut, "bank-page", kBank));
    ASSERT_EQ(kBank.uiWidth, 1024u);
    ASSERT_EQ(kBank.uiHeight, 768u);
    for (std::uint32_t uiSlot = 0; uiSlot < 28; ++uiSlot)
        EXPECT_GT(bankprogram::CellDifference(kBank, 384 + 36 * (uiSlot % 7), 230 + 36 * (uiSlot / 7), 560, 200), 100)
            << "slot " << uiSlot;
    EXPECT_GT(bankprogram::BrightPixels(kBank, 384, 400, 250, 16), 20) << "the line under the slots";
    // The title names the character ("Bank of ..."): its gold glyphs run on past the first word.
    int iTitle = 0;
    for (std::uint32_t uiY = 204; uiY < 222; ++uiY)
        for (std::uint32_t uiX = 424; uiX < 640; ++uiX)
        {
            const std::uint8_t* puc = kBank.At(uiX, uiY);
            iTitle += puc[0] > 170 && puc[1] > 140 ? 1 : 0;
        }
    EXPECT_GT(iTitle, 20) << "the title with the character's name";

    // The shop list stands left of the inventory, 165 pixels over it: at x = 512 - 300 + 165 = 377 and, with the
    // inventory 476 high and 230 above the bottom, y = 62. The shops' rows start 52 pixels down, 17 apart; the
    // chosen shop's goods 270 down, in cells 36 apart.
    bankprogram::Picture kMarket;
    ASSERT_NO_FATAL_FAILURE(bankprogram::ReadShot(kRun.kOut, "market", kMarket));
    const std::uint32_t uiLeft = 377 + 8, uiTop = 62;
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
        EXPECT_GT(bankprogram::BrightPixels(kMarket, uiLeft, uiTop + 52 + 17 * uiRow, 200, 16), 20) << "row " << uiRow;
    EXPECT_LT(bankprogram::BrightPixels(kMarket, uiLeft, uiTop + 52 + 17 * 3, 200, 16), 5) << "three shops only";
    const std::uint32_t uiGoods = uiTop + 270;
    for (std::uint32_t uiCell = 0; uiCell < 3; ++uiCell)
        EXPECT_GT(bankprogram::CellDifference(kMarket, uiLeft + 36 * uiCell, uiGoods, uiLeft + 36 * 3, uiGoods), 100)
            << "goods " << uiCell;
    EXPECT_LT(bankprogram::CellDifference(kMarket, uiLeft + 36 * 3, uiGoods, uiLeft + 36 * 4, uiGoods), 20);
    EXPECT_TRUE(bankprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

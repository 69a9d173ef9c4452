// The installed client against demoserver, the bank and the web window in the demo town: the personal bank opened
// at the merchant takes a deposit the server answers with the new balance, shown under the bank's filled first page;
// the cash mall's web window opens on the demo server's page, and a click on the page's close link ("win_close.asp")
// leaves the window standing with its page, as its close messages are answered without closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace bankwebprogram
{
using scriptrun::Picture;

// How many pixels of a rectangle the test accepts.
template <typename Test>
int CountIn(const Picture& kShot, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiWidth,
            std::uint32_t uiHeight, Test kTest)
{
    return kShot.Count(uiLeft, uiTop, uiLeft + uiWidth, uiTop + uiHeight, kTest);
}

// Near the colour (0xRRGGBB) within 40 in each channel (the shot is a JPEG).
auto NearColour(std::uint32_t uiRgb)
{
    return [uiRgb](int r, int g, int b)
    {
        return std::abs(r - int(uiRgb >> 16)) < 40 && std::abs(g - int((uiRgb >> 8) & 0xFF)) < 40 &&
               std::abs(b - int(uiRgb & 0xFF)) < 40;
    };
}
} // namespace bankwebprogram

TEST(GameClientBankWebProgramTest, TheBankTakesADepositAndTheWebWindowStaysWhenItsPageAsksToClose)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_bankweb", "BANKWEB_SCRIPT_PATH", 3000, kRun));
    // The deposit goes to the merchant the dialog talks to and the balance comes back.
    EXPECT_NE(kRun.kServerLog.find("bank: deposit 1000, balance 51000\n"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_BANK_GELT 51,000\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kServerLog.find("cash mall: key for"), std::string::npos) << kRun.kServerLog;

    // The bank window at (372, 200): its 28 slots from (384, 230), 36 pixels apart, each holding a consumable (the
    // slot's middle differs from the window's plain backdrop beside the title), and the new balance in light glyphs
    // on its line at (384, 416); below the window the town's darker ground.
    scriptrun::Picture kBank;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "bank", kBank));
    ASSERT_EQ(kBank.uiWidth, 1024u);
    ASSERT_EQ(kBank.uiHeight, 768u);
    const auto Backdrop = [&kBank](std::uint32_t uiX, std::uint32_t uiY)
    {
        const std::uint8_t* puc = kBank.At(uiX, uiY);
        const std::uint8_t* pucPlain = kBank.At(570, 212);
        return std::abs(int(puc[0]) - int(pucPlain[0])) < 30 && std::abs(int(puc[1]) - int(pucPlain[1])) < 30 &&
               std::abs(int(puc[2]) - int(pucPlain[2])) < 30;
    };
    for (std::uint32_t uiSlot = 0; uiSlot < 28; ++uiSlot)
    {
        const std::uint32_t uiX = 384 + 36 * (uiSlot % 7) + 16, uiY = 230 + 36 * (uiSlot / 7) + 16;
        EXPECT_FALSE(Backdrop(uiX, uiY)) << "slot " << uiSlot;
    }
    const auto Light = [](int r, int g, int) { return r > 170 && g > 140; };
    EXPECT_GT(bankwebprogram::CountIn(kBank, 384, 416, 256, 16, Light), 20) << "the balance";
    EXPECT_LT(bankwebprogram::CountIn(kBank, 384, 440, 256, 16, Light), 5) << "below the window";

    // After the click on the close link the 800 x 600 window still stands at (114, 122) with the page: its gold
    // title bar over the blue sheet, the town around it.
    scriptrun::Picture kWeb;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kRun.kOut, "web", kWeb));
    constexpr std::uint32_t GOLD = 0xE0B040, BLUE = 0x2864B4;
    constexpr std::uint32_t LEFT = 114, TOP = 122;
    const auto Near = [&kWeb](std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRgb)
    { return bankwebprogram::CountIn(kWeb, uiX, uiY, 16, 16, bankwebprogram::NearColour(uiRgb)); };
    EXPECT_GT(Near(LEFT + 400, TOP + 40, GOLD), 200) << "the title bar";
    EXPECT_GT(Near(LEFT + 400, TOP + 300, BLUE), 200) << "the sheet";
    EXPECT_GT(Near(LEFT + 782, TOP + 582, BLUE), 200) << "the window's bottom right corner";
    EXPECT_LT(Near(LEFT - 20, TOP + 300, BLUE), 20) << "the town left of the window";
    EXPECT_LT(Near(LEFT + 400, TOP + 604, BLUE), 20) << "the town below the window";
    EXPECT_TRUE(scriptrun::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

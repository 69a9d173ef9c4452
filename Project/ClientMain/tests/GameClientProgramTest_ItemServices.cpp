// The installed client against demoserver, the item upgrade in the demo town: the upgrade window docked beside the
// inventory takes the bag's item, stone and crystal into their slots and names the item, its count and its cost;
// the upgrade goes to the server after the progress, whose success raises the item one level and consumes the
// stone and the crystal, so their slots empty while the item stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace itemserviceprogram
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

// The text a "gameclient: item NAME" line printed (its first, or its last when bLast), "" when none.
std::string ItemText(const std::string& kOut, const std::string& kName, bool bLast)
{
    const std::string kTag = "gameclient: item " + kName + " ";
    const std::size_t stAt = bLast ? kOut.rfind(kTag) : kOut.find(kTag);
    if (stAt == std::string::npos)
        return std::string();
    const std::size_t stText = stAt + kTag.size();
    return kOut.substr(stText, kOut.find('\n', stText) - stText);
}
} // namespace itemserviceprogram

TEST(GameClientItemServicesProgramTest, TheUpgradeWindowTakesTheBagsMaterialsAndTheServerRaisesTheItem)
{
    itemserviceprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(
        itemserviceprogram::RunScript("gameclient_itemservices", "ITEMSERVICES_SCRIPT_PATH", 3000, kRun));
    // The request named the slots' item, stone and crystal, and the server's answer raised the item.
    EXPECT_NE(kRun.kServerLog.find("upgrade: request for item 40 with stone 41 and crystal 42\n"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_NE(kRun.kServerLog.find("upgrade: item 40 is now +1"), std::string::npos) << kRun.kServerLog;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_ITEMUPGRADE_COUNT", false), "Upgrade 0, 8 more possible")
        << kRun.kOut;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_ITEMUPGRADE_COUNT", true), "Upgrade 1, 7 more possible")
        << kRun.kOut;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_ITEMUPGRADE_COST", false), "115 Gelt") << kRun.kOut;

    // The 1024 x 768 screen: the window (240 x 260) at the middle, 230 pixels above the bottom; its slots 36
    // pixels into it, at 12, 56, 100, 144 and 192 (the stone, the crystal, the two help items, the item).
    const std::uint32_t uiTop = 768 - 260 - 230 + 48;
    const std::uint32_t uiStone = 512 + 12, uiCrystal = 512 + 56, uiHelp = 512 + 100, uiItem = 512 + 192;
    for (const char* pcShot : {"upgrade", "upgrade-result"})
    {
        SCOPED_TRACE(pcShot);
        itemserviceprogram::Picture kShot;
        ASSERT_NO_FATAL_FAILURE(itemserviceprogram::ReadShot(kRun.kOut, pcShot, kShot));
        ASSERT_EQ(kShot.uiWidth, 1024u);
        ASSERT_EQ(kShot.uiHeight, 768u);
        const bool bBefore = std::string(pcShot) == "upgrade";
        // The empty help slot is the window's background; the item stays in its slot, the materials only before.
        EXPECT_GT(itemserviceprogram::CellDifference(kShot, uiItem, uiTop, uiHelp, uiTop), 300) << "the item";
        for (std::uint32_t uiMaterial : {uiStone, uiCrystal})
            if (bBefore)
                EXPECT_GT(itemserviceprogram::CellDifference(kShot, uiMaterial, uiTop, uiHelp, uiTop), 300);
            else
                EXPECT_LT(itemserviceprogram::CellDifference(kShot, uiMaterial, uiTop, uiHelp, uiTop), 20);
    }
    EXPECT_TRUE(itemserviceprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

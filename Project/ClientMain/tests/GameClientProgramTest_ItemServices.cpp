// The installed client against demoserver, the item upgrade in the demo town: the upgrade window docked beside the
// inventory takes the bag's item, stone and crystal into their slots and names the item, its count and its cost;
// the upgrade goes to the server after the progress, whose success raises the item one level and consumes the
// stone and the crystal, so their slots empty while the item stays. Then the bag's random box opens: its eight
// frames show in the centred window, and the server's gelt in its place becomes the window's result and the money.
// Last the seal window takes the bag's sealed item and the material its cost row asks for; the server draws two
// options for the request, which the window reveals into the chat before it empties its slots. Then the pet
// combine window takes the bag's pet, whose record came after the download, and the combine item; its cost is
// that of the record's level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace itemserviceprogram
{
using namespace scriptrun;

// The pixels of two 32-pixel cells that differ by more than 60 in a channel (the shot is a JPEG).
int CellDifference(const scriptrun::Picture& kShot, std::uint32_t uiAX, std::uint32_t uiAY, std::uint32_t uiBX,
                   std::uint32_t uiBY, std::uint32_t uiSize = 32)
{
    int iCount = 0;
    for (std::uint32_t uiY = 2; uiY + 2 < uiSize; ++uiY)
        for (std::uint32_t uiX = 2; uiX + 2 < uiSize; ++uiX)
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

TEST(GameClientItemServicesProgramTest, TheBagsItemsGoThroughTheUpgradeTheRandomBoxTheSealAndThePetCombine)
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
        scriptrun::Picture kShot;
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

    // The random box: the server took the open request and gave its gelt, which the money shows.
    EXPECT_NE(kRun.kServerLog.find("random box: open request for item 43\n"), std::string::npos) << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_MONEY 12,345\n"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_MONEY", true), "12,845") << kRun.kOut;
    // The window (240 x 200) centred at (392, 284): its eight frames from 12 pixels in, 27 apart, 36 down; the
    // result icon at (104, 92); the panel's background right of it.
    scriptrun::Picture kBox;
    ASSERT_NO_FATAL_FAILURE(itemserviceprogram::ReadShot(kRun.kOut, "randombox-gelt", kBox));
    const std::uint32_t uiBoxX = 392, uiBoxY = 284, uiPanelX = uiBoxX + 160, uiPanelY = uiBoxY + 92;
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_GT(itemserviceprogram::CellDifference(kBox, uiBoxX + 12 + 27 * i, uiBoxY + 36, uiPanelX, uiPanelY, 24),
                  200)
            << "frame " << i + 1;
    EXPECT_GT(itemserviceprogram::CellDifference(kBox, uiBoxX + 104, uiBoxY + 92, uiPanelX, uiPanelY), 300)
        << "the gelt result";

    // The seal: the item and its material placed, the request named both, the drawn options reached the chat by
    // their names, and the window emptied its slots at the end.
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_SEALEDITEM_COUNT", false), "Sealed options") << kRun.kOut;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_SEALEDITEM_POSSIBLE", false), "Ready to break the seal")
        << kRun.kOut;
    EXPECT_NE(kRun.kServerLog.find("seal: request for item 44 with material 45\n"), std::string::npos)
        << kRun.kServerLog;
    const std::string kChat = itemserviceprogram::ItemText(kRun.kOut, "DID_CHAT_LISTBOX", true);
    EXPECT_NE(kChat.find("| Max MP+5 | HP recovery+3"), std::string::npos) << kChat;
    EXPECT_NE(itemserviceprogram::ItemText(kRun.kOut, "DID_SEALEDITEM_NAME", false), "") << kRun.kOut;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_SEALEDITEM_NAME", true), "") << kRun.kOut;
    // The seal window docks where the upgrade window did; its item and material slots at the same places, the
    // empty help slot between them.
    scriptrun::Picture kSeal;
    ASSERT_NO_FATAL_FAILURE(itemserviceprogram::ReadShot(kRun.kOut, "seal", kSeal));
    for (std::uint32_t uiFilled : {uiItem, uiStone})
        EXPECT_GT(itemserviceprogram::CellDifference(kSeal, uiFilled, uiTop, uiCrystal, uiTop), 300) << uiFilled;

    // The pet combine: the cost (level 10 + grade 0 + 1) x 1000 gelt comes from the pet's record; the pet and the
    // combine item stand in their slots (the pet's at 196, the item's at 12), the help slot between them empty.
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_PET_COMBINE_GELT", true), "11000") << kRun.kOut;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_PET_COMBINE_STATE", false), "Ready to combine") << kRun.kOut;
    scriptrun::Picture kCombine;
    ASSERT_NO_FATAL_FAILURE(itemserviceprogram::ReadShot(kRun.kOut, "pet-combine", kCombine));
    const std::uint32_t uiCombineTop = uiTop - 16;
    for (std::uint32_t uiFilled : {512u + 196u, uiStone})
        EXPECT_GT(itemserviceprogram::CellDifference(kCombine, uiFilled, uiCombineTop, uiCrystal, uiCombineTop), 300)
            << uiFilled;
    // The combine: the request named the pet and the item, the server raised the courage and took the item, whose
    // slot empties while the pet stays; the window is no longer ready.
    EXPECT_NE(kRun.kServerLog.find("pet combine: request for pet 46 with item 47\n"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_EQ(itemserviceprogram::ItemText(kRun.kOut, "DID_PET_COMBINE_STATE", true), "Cannot combine yet")
        << kRun.kOut;
    scriptrun::Picture kCombined;
    ASSERT_NO_FATAL_FAILURE(itemserviceprogram::ReadShot(kRun.kOut, "pet-combine-result", kCombined));
    EXPECT_GT(itemserviceprogram::CellDifference(kCombined, 512 + 196, uiCombineTop, uiCrystal, uiCombineTop), 300)
        << "the pet";
    EXPECT_LT(itemserviceprogram::CellDifference(kCombined, uiStone, uiCombineTop, uiCrystal, uiCombineTop), 20)
        << "the consumed combine item";
    EXPECT_TRUE(itemserviceprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

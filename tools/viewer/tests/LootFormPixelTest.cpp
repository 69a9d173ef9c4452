// The demo loot form drawn on the offscreen OpenGL device: the corpse's name over it, the rows' texts at their
// rows, white for an entry the player may take and red for one that is not the player's to take.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "AppGameAccessors.h"
#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppUIManager.h"
#include "LayoutView.h"
#include "NiNode.h"
#include "OffscreenViewer.h"

namespace
{
constexpr std::uint32_t SCREEN_W = 1024, SCREEN_H = 768;
constexpr std::uint32_t PLAYER = 10, CORPSE = 500;

// Pixels of the rectangle for which the test holds.
template <class Test> int CountPixels(const OffscreenViewer& kViewer, int iX0, int iY0, int iX1, int iY1, Test kTest)
{
    int iCount = 0;
    for (int y = iY0; y < iY1; ++y)
        for (int x = iX0; x < iX1; ++x)
        {
            const std::uint32_t ui = kViewer.GetPixel(std::uint32_t(x), std::uint32_t(y));
            iCount += kTest(int((ui >> 16) & 0xFF), int((ui >> 8) & 0xFF), int(ui & 0xFF)) ? 1 : 0;
        }
    return iCount;
}

bool IsWhite(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}
bool IsRed(int r, int g, int b)
{
    return r > 200 && g < 80 && b < 80;
}

CAppDropEntry Money(std::uint32_t uiEntry, std::uint32_t uiAmount, std::int32_t iOwner)
{
    CAppDropEntry kEntry;
    kEntry.m_uiEntryID = uiEntry;
    kEntry.m_uiMoney = uiAmount;
    kEntry.m_iOwner = iOwner;
    kEntry.m_ucFreeForAll = iOwner == std::int32_t(PLAYER) ? 0 : 1;
    kEntry.m_uiObjectID = CORPSE;
    kEntry.m_iPartyID = iOwner == std::int32_t(PLAYER) ? 4 : -1;
    return kEntry;
}
} // namespace

TEST(LootFormPixelTest, TheDemoLootFormDrawsTheCorpsesNameAndItsRowsTintedByWhoMayTakeThem)
{
    OffscreenViewer kViewer;
    ASSERT_TRUE(kViewer.Start(SCREEN_W, SCREEN_H)) << kViewer.GetError();
    {
        LayoutView kView;
        CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
        std::string kError;
        ASSERT_TRUE(kView.Load(TALUVESTA_DEMO_UI "/ItemLooting.xml", SCREEN_W, SCREEN_H, kError)) << kError;
        // Only the loot window is drawn: every demo form starts hidden, as in the game.
        CAppUIManager::GetInstance()->HideLayer(LayoutView::LAYOUT_LAYER);

        CAppObjectBase kAvatar(PLAYER, 0);
        CAppObjectBase kCorpse(CORPSE, 1);
        kAvatar.SetNode(new NiNode);
        kCorpse.SetNode(new NiNode);
        kCorpse.SetName("Reef crab");
        CAppObjectRegistry::GetInstance()->Register(PLAYER, &kAvatar);
        CAppObjectRegistry::GetInstance()->Register(CORPSE, &kCorpse);
        SetAvatarObjectID(PLAYER);
        SetAvatar(&kAvatar);
        // The first entry is the player's, for the party the player joins; the second, received while free for all, is
        // no longer takeable once the player is in a party it does not belong to.
        for (const CAppDropEntry& kEntry : {Money(1, 1500, PLAYER), Money(2, 5, 77)})
            pkLoot->AddPendingDrop(kEntry);
        pkLoot->ApplyPendingDrops(CORPSE);
        pkLoot->SetPartyID(4);
        ASSERT_TRUE(pkLoot->OpenLooting(CORPSE));
        CAppUIManager::GetInstance()->Update(0.0f, 0.0f);

        ASSERT_TRUE(kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        kView.Draw(kViewer.GetRenderer());
        ASSERT_TRUE(kViewer.EndFrame()) << kViewer.GetError();
        if (const char* pcShot = std::getenv("LOOTFORM_TEST_SHOT"))
            kViewer.SaveCapture(pcShot);

        // The form sits at 90 % of the free width and 35 % of the free height (220 x 196).
        const int iLeft = int(0.9f * (SCREEN_W - 220)), iTop = int(0.35f * (SCREEN_H - 196));
        const int iTextLeft = iLeft + 8 + 40, iTextRight = iLeft + 212;
        const int iRow0 = iTop + 32, iRow1 = iRow0 + 39;
        EXPECT_GE(CountPixels(kViewer, iLeft + 8, iTop + 6, iLeft + 188, iTop + 26, IsWhite), 10);
        EXPECT_GE(CountPixels(kViewer, iTextLeft, iRow0, iTextRight, iRow0 + 36, IsWhite), 10);
        EXPECT_EQ(CountPixels(kViewer, iTextLeft, iRow0, iTextRight, iRow0 + 36, IsRed), 0);
        EXPECT_GE(CountPixels(kViewer, iTextLeft, iRow1, iTextRight, iRow1 + 36, IsRed), 10);
        EXPECT_EQ(CountPixels(kViewer, iTextLeft, iRow1, iTextRight, iRow1 + 36, IsWhite), 0);
        // Nothing is drawn left of the window, and the rows below the second stay empty.
        EXPECT_EQ(CountPixels(kViewer, 0, 0, iLeft, int(SCREEN_H), IsWhite), 0);
        EXPECT_EQ(CountPixels(kViewer, iTextLeft, iRow1 + 39, iTextRight, iRow1 + 39 * 3, IsWhite), 0);

        pkLoot->HideLootForm();
        CAppLootingSystem::DestroyInstance();
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        CAppObjectRegistry::DestroyInstance();
    }
    kViewer.Stop();
}

// A page of the bank drawn on the offscreen GL device through the bank's icon list: a sealed item, an expired
// item (its mask kind 2) and a plain one, with their amounts, against a golden picture. Icon pictures are coordinate
// sheets of our own, so a wrong icon, a missing mask or a slot in the wrong place shows as a wrong block.
#include <cstdint>
#include <cstdio>

#include "AppItemKind.h"
#include "CAppBankSystem.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIIconArray.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"

class BankSystemGLTest : public UIGLTest
{
protected:
    static constexpr std::int16_t LEFT = 8;
    static constexpr std::int16_t TOP = 8;
    static constexpr std::int16_t STEP = 36;

    BankSystemGLTest() : UIGLTest(264, 156) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        WriteCommonPictures(m_kIcons);
        m_kIcons.WriteIcon("def.png", IconSheetPng(512, 64, 0x40));
        CreateDataRegistries();
        m_pkBank = CAppBankSystem::GetInstance();
        // One page of the personal storage: 7 columns, 4 rows.
        m_spPage = new UIIconArray;
        UIRect kRect;
        kRect.Set(LEFT, TOP, 7 * STEP, 4 * STEP);
        m_spPage->SetRect(kRect);
        ASSERT_TRUE(m_spPage->SetLayout(7, 4, STEP - 32, STEP - 32, 0));
        auto* pkLink = new UIIconArrayDataLink;
        m_spPage->SetDataLink(pkLink);
        CAppDataRegistry::GetInstance()->Find("DID_BANKCHARINVENITEMLIST")->AddObserver(pkLink);
    }
    void TearDown() override
    {
        m_spPage = nullptr;
        CAppBankSystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    CAppItemBase* Item(std::uint16_t usSerial, std::uint16_t usIndex)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSerial),
                                                                          item_tbl_consume, usIndex, nullptr, 0, 5, 0);
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }
    static std::uint32_t CellX(std::int32_t iSlot) { return static_cast<std::uint32_t>(LEFT + (iSlot % 7) * STEP); }
    static std::uint32_t CellY(std::int32_t iSlot) { return static_cast<std::uint32_t>(TOP + (iSlot / 7) * STEP); }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppBankSystem* m_pkBank = nullptr;
    NiRefPtr<UIIconArray> m_spPage;
};

TEST_F(BankSystemGLTest, APageShowsItsItemsWithTheirSealsAndExpiryMasks)
{
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 0.0, 28);
    CAppItemBase* pkSealed = Item(1, 1);
    const std::int32_t iSeals = 2;
    pkSealed->SetSealOptionCount(&iSeals);
    const std::uint8_t aucSeal[8] = {3, 0, 0, 0, 9, 0, 0, 0};
    pkSealed->SetSealOption(0, aucSeal);
    ASSERT_TRUE(m_pkBank->PlaceItem(CAppBankSystem::PERSONAL, pkSealed, 0));
    CAppItemBase* pkExpired = Item(2, 1);
    pkExpired->SetExpiryTime(1000); // long over
    ASSERT_TRUE(m_pkBank->PlaceItem(CAppBankSystem::PERSONAL, pkExpired, 8));
    ASSERT_TRUE(m_pkBank->PlaceItem(CAppBankSystem::PERSONAL, Item(3, 1), 9));
    m_pkBank->RefreshAllSlots();
    ASSERT_EQ(m_pkBank->GetIconList(CAppBankSystem::PERSONAL)->GetAt(8)->GetMaskKind(), 2);
    m_spPage->Update(0.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_spPage}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("bank_page"), 4));

    // The same item drawn expired (slot 8) and plain (slot 9) differs by its mask; a filled slot (its amount)
    // differs from an empty one.
    const auto Differ = [&kActual](std::int32_t iA, std::int32_t iB)
    {
        bool bDiffer = false;
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
                bDiffer |= kActual.At(CellX(iA) + uiX, CellY(iA) + uiY) != kActual.At(CellX(iB) + uiX, CellY(iB) + uiY);
        return bDiffer;
    };
    EXPECT_TRUE(Differ(8, 9));
    EXPECT_TRUE(Differ(9, 10));
    EXPECT_FALSE(Differ(10, 11));
}

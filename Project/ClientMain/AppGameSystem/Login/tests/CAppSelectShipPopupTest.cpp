/*
 * Checks what the ship popup publishes for one ship that starts with only a hull. A test changes
 * the ship or the item tables, has the inventory system build the preview ship, and calls ShowShip
 * or CyclePage. It then reads the texts and icons back from the data registry by their DID names,
 * so no layout or drawing is involved. The popup, the fleet window and the registries are
 * singletons, so the fixture sets them up and destroys them around each test.
 */
#include "CAppSelectShipPopup.h"

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppScalarData.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

class SelectShipPopupTest : public ::testing::Test
{
protected:
    // The registries come first because the popup's texts and icons are looked up in them. The
    // paging test reads a title before any ShowShip or CyclePage call on the popup, so this set-up
    // alone has to produce it.
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_pkFleet = CAppShipStatusWindow::GetInstance();
        m_pkFleet->ResetSlots(2);
        m_pkShip = m_pkFleet->GetOrCreateShip(1);
        // Part slot 0 takes record 1 of the hull table, the same record that the ability test
        // fills with values.
        m_pkShip->SetPartItem(0, 1);
        m_pkFleet->ShowShip(1);
        m_pkPopup = CAppSelectShipPopup::GetInstance();
    }
    // Runs against the order of SetUp: the popup goes first and the registries last, so nothing is
    // left over for the next test.
    void TearDown() override
    {
        CAppSelectShipPopup::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        DestroyDataRegistries();
    }
    static std::string Text(const char* pcName)
    {
        auto* pkItem = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem ? pkItem->GetText() : "<none>";
    }
    // Returns null when the entry is missing; the name must belong to an icon list, as the cast is
    // unchecked.
    static CAppIconListData* Icons(const char* pcName)
    {
        return static_cast<CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    }

    // Declared before the tables because their initializer uses this folder's path; members are
    // built in declaration order and destroyed in reverse.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppShipStatusWindow* m_pkFleet = nullptr;
    CAppShipData* m_pkShip = nullptr;
    CAppSelectShipPopup* m_pkPopup = nullptr;
};

TEST_F(SelectShipPopupTest, PagesCycleBackToTheirFirstPage)
{
    EXPECT_EQ(m_pkPopup->GetLeftPage(), 0);
    EXPECT_EQ(m_pkPopup->GetRightPage(), 0);
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LEFTTITLE"), "SHIPFRAMEABILITY1");
    m_pkPopup->CyclePage(0);
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LTEXT4"), "SHIPGUN");
    m_pkPopup->CyclePage(0);
    EXPECT_EQ(m_pkPopup->GetLeftPage(), 0) << "1 -> 0";
    // The first left page has no fourth line, so the text of the second page must be wiped and not
    // left standing.
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LTEXT4"), "");
    for (int32_t iExpected : {1, 2, 3, 0})
    {
        m_pkPopup->CyclePage(1);
        EXPECT_EQ(m_pkPopup->GetRightPage(), iExpected);
    }
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_RIGHTTITLE"), "BOMBARDMENT");
    // 2 names neither side, and the right page stays where it was.
    m_pkPopup->CyclePage(2);
    EXPECT_EQ(m_pkPopup->GetRightPage(), 0);
}

TEST_F(SelectShipPopupTest, AShipShowsItsDamageItsHullOnTheSilhouetteAndNoCrew)
{
    m_pkShip->SetMaxDurability(200);
    m_pkShip->SetCurDurability(150);
    m_pkShip->SetCrew(CAppShipData::NO_CREW);
    ASSERT_NE(CAppInventorySystem::GetInstance()->BuildPreviewShip(1), nullptr);
    m_pkPopup->ShowShip(1, 1);
    // 50 of 200 points are lost: (200 - 150) / 200 = 25 percent.
    EXPECT_EQ(Text("DID_SHIPINFO_RPRATE"), "25");
    // The hull (part slot 0) sits in cell 12 of the silhouette.
    EXPECT_EQ(CAppSelectShipPopup::IconPositionOfPart(0), 12);
    EXPECT_EQ(CAppSelectShipPopup::IconPositionOfPart(1), 0);
    // Part slots run from 0 to 12, so 13 is the first one without a cell.
    EXPECT_EQ(CAppSelectShipPopup::IconPositionOfPart(13), -1);
    CAppIconListData* pkParts = Icons("DID_SHIPINFO_EQUIPPARTSICON");
    ASSERT_NE(pkParts, nullptr);
    ASSERT_NE(pkParts->GetAt(12), nullptr);
    EXPECT_EQ(pkParts->GetAt(12)->GetItemInfo().m_iID, item_tbl_ship_body);
    EXPECT_TRUE(pkParts->GetAt(12)->IsBlocked());
    EXPECT_EQ(pkParts->GetUsedCount(), 1u);
    EXPECT_EQ(Icons("DID_SHIPINFO_CREWICON")->GetUsedCount(), 0u);
    // The shooting page (the crew's guns) reads 0 without crew.
    m_pkPopup->CyclePage(1);
    // Two steps from page 0 reach page 2.
    m_pkPopup->CyclePage(1);
    ASSERT_EQ(m_pkPopup->GetRightPage(), 2);
    for (const char* pcName : {"DID_SHIPPOPUP_COMBO_RDATA1", "DID_SHIPPOPUP_COMBO_RDATA2", "DID_SHIPPOPUP_COMBO_RDATA3",
                               "DID_SHIPPOPUP_COMBO_RDATA4"})
        EXPECT_EQ(Text(pcName), "0") << pcName;

    // An undamaged ship or one without a maximum shows 0.
    m_pkShip->SetCurDurability(250);
    m_pkPopup->ShowShip(1, 1);
    EXPECT_EQ(Text("DID_SHIPINFO_RPRATE"), "0");
    m_pkShip->SetMaxDurability(0);
    m_pkPopup->ShowShip(1, 1);
    EXPECT_EQ(Text("DID_SHIPINFO_RPRATE"), "0");
}

TEST_F(SelectShipPopupTest, FrameAbilitiesSumTheFittedParts)
{
    // The hull's record 1 and the front's record 2 get different values, so a sum that misses
    // either part fails. The records are written before the preview ship is built.
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_fTurning), 1.5f));
    ASSERT_TRUE(
        ItemTableTree::PutItemFloat(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_fAcceleration), 30.0f));
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_ship_front, 2, offsetof(CAppShipItemRecord, m_fTurning), 0.5f));
    ASSERT_TRUE(
        ItemTableTree::PutItemFloat(item_tbl_ship_front, 2, offsetof(CAppShipItemRecord, m_fAcceleration), 2.0f));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_front, 2, offsetof(CAppShipItemRecord, m_iBalance), 4));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_iBalance), 3));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_iBowGuns), 2));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 1, offsetof(CAppShipItemRecord, m_iBroadsideGuns), 6));
    m_pkShip->SetPartItem(1, 2);
    ASSERT_NE(CAppInventorySystem::GetInstance()->BuildPreviewShip(1), nullptr);
    m_pkPopup->ShowShip(1, 1);
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LDATA1"), "2.0");
    // The sum 30 + 2 = 32 is shown as a tenth with one decimal, while turning above is the plain
    // sum 1.5 + 0.5.
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LDATA2"), "3.2");
    m_pkPopup->CyclePage(0);
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LDATA3"), "7");
    // Bow guns stand before the slash and broadside guns after it; only the hull was given any.
    EXPECT_EQ(Text("DID_SHIPPOPUP_COMBO_LDATA4"), "2/6");
}

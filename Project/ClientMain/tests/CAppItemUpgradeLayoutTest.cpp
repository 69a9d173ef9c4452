// The demo data's item upgrade window: its layout loads beside the inventory's, the window (through the client's
// item service links, the character at combat level 15) finds every control it names, opens docked at the bottom
// right of the screen's middle with OK disabled, and the layout's OK button comes on once a target, a stone and a
// crystal fill their slots.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIManagersTeardown.h"
#include "UIStateImage.h"

namespace
{
// Makes an item from row 0 of its kind's table and puts it in the bag, returning null on failure.
// The item has to enter the inventory's item map before it is placed in a bag slot. Once the map
// has taken it, the caller must not delete the returned pointer.
CAppItemBase* AddUpgradeItem(CAppInventorySystem& kInven, std::uint16_t usSerial, std::int32_t iKind,
                             std::uint16_t usSlot, std::int32_t iAmount)
{
    CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSlot),
                                                                      iKind, 0, nullptr, 0, iAmount, 0);
    if (pkItem && kInven.AddToItemMap(pkItem))
    {
        kInven.PlaceInBag(usSlot, pkItem);
        return pkItem;
    }
    // Reached when creation failed or the map refused the item; in the second case the item still
    // belongs to this function, and in the first the delete of a null pointer does nothing.
    delete pkItem;
    return nullptr;
}
} // namespace

// Runs in three stages: table rows are rewritten so that target, stone and crystal suit each
// other, the window is opened empty, and then the three items go in and Close lets them go again.
TEST(CAppItemUpgradeLayoutTest, TheDemoWindowBindsOpensDockedAndEnablesOkWhenReady)
{
    // Declared before the tables, so the folder is destroyed after them.
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path(), 12);
    ASSERT_TRUE(kTables.IsLoaded());
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    ASSERT_TRUE(pkTables->LoadUpgradeRuleTable());
    ASSERT_TRUE(pkTables->LoadUpgradeRuleTypeTable());
    // Upper row 0 (level 5, eight upgrades, its rule codes those of the rule table), stone row 0 of grade 0,
    // crystal row 0 of class 10 and grade 1; every rule type row takes levels 1 to 100 and one crystal.
    const CAppUpgradeRuleRecord* pkRule = pkTables->GetUpgradeRuleRecord(0);
    ASSERT_NE(pkRule, nullptr);
    // The length is capped at 12 because a code that fills its field may have no terminator.
    const std::string kRule(pkRule->m_kHead.m_acCode, strnlen(pkRule->m_kHead.m_acCode, 12));
    // Swaps the last four characters for zeros, so a code such as WXYZ0102 would give WXYZ0000.
    // The rule's code must have at least four characters for the subtraction to hold.
    const std::string kCode = kRule.substr(0, kRule.size() - 4) + "0000";
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_acUpgradeCode),
                                           kCode.c_str(), 12));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_iMaxUpgradeStage), 8));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_iLandLevel), 5));
    // Each entry is a table, the type code and the grade to write into its row 0; stones and
    // crystals share one record layout, so one loop serves both.
    const std::int32_t aiMaterials[][3] = {{item_tbl_upgrade_stone, 0, 0}, {item_tbl_upgrade_must, 10, 1}};
    for (const auto& aiRow : aiMaterials)
    {
        ASSERT_TRUE(ItemTableTree::PutItemI32(aiRow[0], 0, offsetof(CAppUpgradeItemRecord, m_iTypeCode), aiRow[1]));
        ASSERT_TRUE(ItemTableTree::PutItemI32(aiRow[0], 0, offsetof(CAppUpgradeItemRecord, m_iGrade), aiRow[2]));
    }
    for (std::uint16_t usRow = 0; usRow < 10; ++usRow)
    {
        // The manager hands out const records; the cast lets the test change the loaded row in
        // place, so later lookups of that row see the new limits. The target's level 5 falls well
        // inside 1 to 100.
        auto* pkType = const_cast<CAppUpgradeRuleTypeRecord*>(pkTables->GetUpgradeRuleTypeRecord(usRow));
        ASSERT_NE(pkType, nullptr) << usRow;
        pkType->m_iStoneMinLevel = pkType->m_iCrystalMinLevel = 1;
        pkType->m_iStoneMaxLevel = pkType->m_iCrystalMaxLevel = 100;
        pkType->m_iCrystalsNeeded = 1;
    }

    UIObjectBase::SetScreenSize(1024, 768);
    CreateDataRegistries();
    CAppClientItemServiceLinks::Install();
    CAppCharacterStatusWindow::GetInstance()->SetLevel(0, 15);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstance();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const std::string kLayouts = std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/";
    ASSERT_TRUE(pkUI->LoadLayout((kLayouts + "CharInven.xml").c_str(), 2));
    ASSERT_TRUE(pkUI->LoadLayout((kLayouts + "ItemUpgrade.xml").c_str(), 2));
    ASSERT_TRUE(pkUpgrade->Open());
    UIObjectBase* pkForm = pkUI->FindObject("UID_ITEMUPGRADE_VIEW");
    UIObjectBase* pkInvenForm = pkUI->FindObject("UID_CHARINVENVIEW");
    ASSERT_NE(pkForm, nullptr);
    ASSERT_NE(pkInvenForm, nullptr);
    EXPECT_TRUE(pkForm->IsShow());
    EXPECT_TRUE(pkInvenForm->IsShow());
    EXPECT_EQ(pkForm->GetPos().x, 512);
    // The form's bottom edge stays 230 above the screen's: a form 400 high would start at 768 -
    // 400 - 230 = 138.
    EXPECT_EQ(pkForm->GetPos().y, 768 - pkForm->GetSize().y - 230);
    EXPECT_EQ(pkInvenForm->GetPos().x, 512 - pkInvenForm->GetSize().x);
    for (std::int32_t i = 1; i <= 4; ++i)
    {
        ASSERT_NE(pkUpgrade->GetFrame().GetFrame(i), nullptr) << i;
        EXPECT_FALSE(pkUpgrade->GetFrame().GetFrame(i)->IsShow()) << i;
    }
    UIObjectBase* pkOk = pkUI->FindObject("UID_ITEMUPGADE_OK_BT");
    ASSERT_NE(pkOk, nullptr);
    // This reads the layout's own button rather than the frame's state, so it also covers the tie
    // between the two.
    EXPECT_TRUE(pkOk->IsDisable());
    EXPECT_EQ(pkInven->GetServiceFlag(CAppItemUpgradeSystem::SERVICE), 1);

    ASSERT_NE(AddUpgradeItem(*pkInven, 100, item_tbl_upper, 0, 1), nullptr);
    ASSERT_NE(AddUpgradeItem(*pkInven, 101, item_tbl_upgrade_stone, 1, 1), nullptr);
    // A stack of three where the rule types ask for one, so the crystal count is more than met.
    ASSERT_NE(AddUpgradeItem(*pkInven, 102, item_tbl_upgrade_must, 2, 3), nullptr);
    // With ANY_SLOT the window picks the slot from the item itself; the checks below expect the
    // target in slot 4, the stone in slot 0 and the crystal in slot 1, whatever their bag slots
    // were.
    for (std::uint16_t usBag = 0; usBag < 3; ++usBag)
        pkUpgrade->PlaceFromBag(usBag, CAppItemUpgradeSystem::ANY_SLOT);
    EXPECT_EQ(pkUpgrade->GetSlotSerial(4), 100);
    EXPECT_EQ(pkUpgrade->GetSlotSerial(0), 101);
    EXPECT_EQ(pkUpgrade->GetSlotSerial(1), 102);
    EXPECT_FALSE(pkOk->IsDisable()) << "target, stone and crystal";
    // Only a positive price is required, so the test does not depend on the exact cost in the
    // tables.
    EXPECT_GT(pkUpgrade->GetCost(), 0);

    pkUpgrade->Close();
    EXPECT_FALSE(pkForm->IsShow());
    EXPECT_EQ(pkInven->GetServiceFlag(CAppItemUpgradeSystem::SERVICE), 0);
    EXPECT_FALSE(pkInven->IsItemInUse(100)) << "closing empties the slots";
    // The upgrade window goes before the links and the inventory it used, and the inventory before
    // the factory that made its items. The local tables and their folder outlast all of these, as
    // they are destroyed when the test returns.
    CAppItemUpgradeSystem::DestroyInstance();
    CAppClientItemServiceLinks::Uninstall();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    DestroyUIManagers();
    DestroyDataRegistries();
    UIObjectBase::SetScreenSize(0, 0);
}

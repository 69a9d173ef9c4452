/*
 * Exercises the inventory singleton against item tables generated for the test, mostly without
 * windows. A typical case makes items through the factory, hands them to the inventory's map, puts
 * them in bag, equip or goods slots, and then checks both the getters and the values the inventory
 * publishes in the data registry. The registries, the item factory and the inventory are shared
 * singletons, so they are built before and destroyed after each case in a fixed order. A derived
 * fixture binds plain forms as view windows to check how a layout is saved to and read from an ini
 * file.
 */
#include "CAppInventorySystem.h"

#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "AppIniUtil.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppItemClasses.h"
#include "CAppItemFactory.h"
#include "CAppItemKindCollector.h"
#include "CAppScalarData.h"
#include "InventoryFlowFixture.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIForm.h"

class InventorySystemTest : public ::testing::Test
{
protected:
    // The registries come before the inventory because its entries, such as DID_MONEY, are
    // expected there as soon as GetInstance has returned; the first case reads them with only
    // getters called in between.
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
    }
    // Runs after a failed assertion too, so items, links and registry values don't pass to the
    // next case. The inventory goes first, while the factory and the registries still exist.
    void TearDown() override
    {
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        DestroyDataRegistries();
    }
    // A new item from the generated tables, held by the inventory in the bag slot (or in no slot for NO_SLOT).
    CAppItemBase* Add(uint16_t usSerial, int32_t iKind, uint16_t usIndex, uint16_t usSlot, int32_t iAmount = 1)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<uint8_t>(usSlot), iKind,
                                                                          usIndex, nullptr, 0, iAmount, 0);
        EXPECT_NE(pkItem, nullptr);
        // The inventory takes the item over only when AddToItemMap returns true. A refused item,
        // for instance one whose serial is already held, is still owned here and has to be
        // deleted. If the factory returned null, the short-circuit keeps null out of the map and
        // the delete does nothing.
        if (!pkItem || !m_pkInven->AddToItemMap(pkItem))
        {
            delete pkItem;
            return nullptr;
        }
        if (usSlot != CAppInventorySystem::NO_SLOT)
            m_pkInven->PlaceInBag(usSlot, pkItem);
        return pkItem;
    }
    static const char* Text(const char* pcName)
    {
        auto* pkItem = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem ? pkItem->GetText() : nullptr;
    }
    // Reads a published number. The cast is unchecked, so the name must belong to an unsigned
    // entry; an absent entry gives 0xFFFFFFFF, which can't be mistaken for an expected count such
    // as 24.
    static uint32_t UInt(const char* pcName)
    {
        auto* pkItem = static_cast<CAppUIntData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem ? pkItem->GetUInt() : 0xFFFFFFFFu;
    }

    // The order of these members matters: m_kTables is initialised from m_kFolder.Path(), so the
    // folder must be declared first. It is then also destroyed last, after the tables that were
    // made in it.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppInventorySystem* m_pkInven = nullptr;
};

// Pins the start values that stand for nothing chosen: an ammo link of kind 48 with index -1,
// shell link 0xFFFF, crew item -1 and pending weapon set 3. Later cases compare with 48 and 3 to
// see that a value was cleared.
TEST_F(InventorySystemTest, FreshInventoryHasOneViewOfTwentyFourSlotsAndNoLinks)
{
    EXPECT_EQ(m_pkInven->GetBagSlotCount(), 24);
    EXPECT_EQ(m_pkInven->GetOpenViewCount(), 1);
    EXPECT_STREQ(Text("DID_MONEY"), "0");
    EXPECT_EQ(UInt("DID_INVENMAXSLOTCOUNT"), 24u);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_pkInven->GetAmmoLink(i).m_iKind, 48);
        EXPECT_EQ(m_pkInven->GetAmmoLink(i).m_sIndex, -1);
    }
    EXPECT_EQ(m_pkInven->GetShellLink(), 0xFFFF);
    EXPECT_EQ(m_pkInven->GetCrewItem(), -1);
    EXPECT_EQ(m_pkInven->GetWeaponSet(), 0);
    EXPECT_EQ(m_pkInven->GetPendingWeaponSet(), 3);
    EXPECT_TRUE(m_pkInven->IsViewChecked(0));
    EXPECT_FALSE(m_pkInven->IsViewChecked(1));

    m_pkInven->SetMoney(1234567.0);
    EXPECT_STREQ(Text("DID_MONEY"), "1,234,567");
}

TEST_F(InventorySystemTest, FreeSlotSearchesStayInsideTheUsableSlotsAndViews)
{
    for (uint16_t i = 0; i < 24; ++i)
        ASSERT_NE(Add(static_cast<uint16_t>(100 + i), item_tbl_consume, 1, i), nullptr);
    // Slot 24 exists but is not usable yet.
    EXPECT_EQ(m_pkInven->FindFreeBagSlot(), CAppInventorySystem::NO_SLOT);
    EXPECT_EQ(m_pkInven->CountFreeBagSlots(), 0);
    // With 30 usable slots, 24 to 29 are free: the first is 24 and there are six.
    m_pkInven->SetBagSlotCount(30);
    EXPECT_EQ(m_pkInven->FindFreeBagSlot(), 24);
    EXPECT_EQ(m_pkInven->CountFreeBagSlots(), 6);
    m_pkInven->SetBagSlotCount(200);
    EXPECT_EQ(m_pkInven->GetBagSlotCount(), 120);

    struct Case
    {
        int32_t m_iView;
        int32_t m_iFree;
    };
    // View n covers slots n * 24 to n * 24 + 23. View 0 is full, view 1 starts at 24 and view 4 at
    // 96. 5 and -1 are no views and give -1, the same answer as a full one.
    const Case akCases[] = {{0, -1}, {1, 24}, {4, 96}, {5, -1}, {-1, -1}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(m_pkInven->FindFreeSlotInView(kCase.m_iView), kCase.m_iFree) << kCase.m_iView;
}

TEST_F(InventorySystemTest, LookupsAndCountsFindTheRightItems)
{
    // Two stacks of one consumable, placed so that the later serial has the lower slot. Slot order
    // and serial order then give different answers, and the amounts add up to 3 + 4 = 7.
    Add(1, item_tbl_consume, 2, 5, 3);
    Add(2, item_tbl_consume, 2, 1, 4);
    Add(3, item_tbl_hat, 2, 2);
    Add(4, item_tbl_commerce, 1, CAppInventorySystem::NO_SLOT);
    CAppItemBase* pkGoods = m_pkInven->FindItemBySerial(4);
    ASSERT_NE(pkGoods, nullptr);
    m_pkInven->PlaceInGoodsSlot(0, pkGoods);

    EXPECT_EQ(m_pkInven->FindBagConsumable(item_tbl_consume, 2)->GetSerial(), 2) << "slot 1 comes before slot 5";
    EXPECT_EQ(m_pkInven->CountBagConsumable(item_tbl_consume, 2), 7);
    EXPECT_TRUE(m_pkInven->HasItemAmount(item_tbl_consume, 2, 7));
    EXPECT_FALSE(m_pkInven->HasItemAmount(item_tbl_consume, 2, 8));
    EXPECT_EQ(m_pkInven->FindItemByInvenIndex(2)->GetSerial(), 3);
    EXPECT_EQ(m_pkInven->FindItemByKindAndIndex(item_tbl_hat, 2)->GetSerial(), 3);
    EXPECT_EQ(m_pkInven->GetGoodsItem(0), pkGoods);
    EXPECT_EQ(pkGoods->GetStorage(), 2);
    EXPECT_EQ(m_pkInven->FindFreeGoodsSlot(), 1);
    EXPECT_EQ(m_pkInven->GetSlotItem(0, 5)->GetSerial(), 1);
    // The first argument is not a storage number: the goods item has storage 2 and lies in goods
    // slot 0, yet nothing is found here.
    EXPECT_EQ(m_pkInven->GetSlotItem(2, 0), nullptr);
    EXPECT_EQ(m_pkInven->GetBagItem(120), nullptr);
    EXPECT_EQ(m_pkInven->GetEquipItem(18), nullptr);
    EXPECT_EQ(m_pkInven->GetGoodsItem(9), nullptr);

    // A second item with a held serial is refused; the caller keeps it.
    std::unique_ptr<CAppItemBase> spDuplicate(
        CAppItemFactory::GetInstance()->CreateItem(1, 9, item_tbl_consume, 1, nullptr, 0, 1, 0));
    EXPECT_FALSE(m_pkInven->AddToItemMap(spDuplicate.get()));
}

// GetEquippedItem answers only when the item's class fits the slot, so an item in the wrong slot
// reads as an empty one.
TEST_F(InventorySystemTest, EquippedItemSlotsAnswerOnlyForTheirClass)
{
    CAppItemBase* pkHat = Add(1, item_tbl_hat, 1, CAppInventorySystem::NO_SLOT);
    CAppItemBase* pkRing = Add(2, item_tbl_accessory, 1, CAppInventorySystem::NO_SLOT);
    m_pkInven->PlaceInEquipSlot(0, pkHat, false);
    EXPECT_EQ(m_pkInven->GetEquippedItem(0), pkHat);
    EXPECT_EQ(pkHat->GetStorage(), 1);
    EXPECT_EQ(pkHat->GetParts(), 0);

    // A hat in the pet slot is no pet; a ring outside 14-17 is not placed.
    m_pkInven->PlaceInPetSlot(pkHat);
    EXPECT_EQ(m_pkInven->GetEquippedItem(12), nullptr);
    m_pkInven->PlaceInAccessorySlot(13, pkRing);
    EXPECT_EQ(m_pkInven->GetEquipItem(13), nullptr);
    m_pkInven->PlaceInAccessorySlot(15, pkRing);
    EXPECT_EQ(m_pkInven->GetEquippedItem(15), pkRing);
    EXPECT_EQ(m_pkInven->GetEquippedItem(13), nullptr);
    EXPECT_EQ(m_pkInven->GetEquippedItem(18), nullptr);
}

TEST_F(InventorySystemTest, EquippingAWeaponReleasesABulletLinkOfAnotherClassOnly)
{
    // Gun row 1 is a 'P' weapon; bullet row 1 serves 'R' weapons, bullet row 2 'P' weapons.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acWeaponType), "P", 12));
    ASSERT_TRUE(
        ItemTableTree::PutItemText(item_tbl_bullet, 1, offsetof(CAppAmmoItemRecord, m_acUsableWeapon), "R", 12));
    ASSERT_TRUE(
        ItemTableTree::PutItemText(item_tbl_bullet, 2, offsetof(CAppAmmoItemRecord, m_acUsableWeapon), "P", 12));
    // Links name ammunition by kind and table index, not by serial: a link to 1 below means the
    // bullet of row 1, which has serial 10.
    Add(10, item_tbl_bullet, 1, 0, 50);
    Add(11, item_tbl_bullet, 2, 1, 50);
    CAppItemBase* pkGun = Add(12, item_tbl_gun, 1, CAppInventorySystem::NO_SLOT);

    // The release is a request: the link changes with the server's answer.
    RecordingInventoryServices kServices;
    kServices.Install();
    struct Case
    {
        int16_t m_sLinked;
        bool m_bCheck;
        bool m_bReleased;
    };
    const Case akCases[] = {
        {1, true, true},   // another class: released
        {2, true, false},  // same class: kept
        {3, true, false},  // no such bullet in the bag: kept
        {1, false, false}, // no check asked: kept
    };
    for (const Case& kCase : akCases)
    {
        m_pkInven->SetAmmoLink(1, item_tbl_bullet, kCase.m_sLinked);
        kServices.m_kLines.clear();
        m_pkInven->PlaceInEquipSlot(6, pkGun, kCase.m_bCheck);
        // For link 1 the gun's 'P' differs from the bullet's 'R', so one request for set 1 goes
        // out. It carries 65535, which is -1 as an unsigned 16-bit number, the index of a link
        // that points nowhere.
        EXPECT_EQ(kServices.With("link"),
                  kCase.m_bReleased ? std::vector<std::string>{"link 1,65535,24"} : std::vector<std::string>{})
            << kCase.m_sLinked;
        EXPECT_EQ(m_pkInven->GetAmmoLink(1).m_sIndex, kCase.m_sLinked);
        EXPECT_EQ(m_pkInven->GetAmmoLink(0).m_iKind, 48) << "other sets untouched";
        m_pkInven->PlaceInEquipSlot(6, nullptr, false);
    }
    // kServices is a local object, so it is taken out before the function ends; a later call must
    // not reach it after its destruction.
    CAppInventoryServicesStub::Uninstall();
}

TEST_F(InventorySystemTest, ClearAllDeletesItemsAndAmmoLinksButKeepsShellAndCrew)
{
    Add(1, item_tbl_consume, 1, 0);
    Add(2, item_tbl_hat, 1, 3);
    m_pkInven->SetAmmoLink(2, item_tbl_bait, 4);
    m_pkInven->SetShellLink(7);
    m_pkInven->SetCrewItem(3);
    m_pkInven->ClearAll();
    EXPECT_EQ(m_pkInven->GetItemCount(), 0u);
    EXPECT_EQ(m_pkInven->GetBagItem(0), nullptr);
    EXPECT_EQ(m_pkInven->GetBagItem(3), nullptr);
    EXPECT_EQ(m_pkInven->GetAmmoLink(2).m_iKind, 48);
    EXPECT_EQ(m_pkInven->GetShellLink(), 7);
    EXPECT_EQ(m_pkInven->GetCrewItem(), 3);
}

TEST_F(InventorySystemTest, DeletingAnItemEmptiesItsSlotAndInUseMarks)
{
    Add(1, item_tbl_consume, 1, 4);
    m_pkInven->MarkInUse(7, 1);
    EXPECT_TRUE(m_pkInven->IsItemInUse(1));
    ASSERT_NE(m_pkInven->GetSlotIcon(0, 4), nullptr);
    EXPECT_TRUE(m_pkInven->GetSlotIcon(0, 4)->IsBlocked());
    m_pkInven->UnmarkInUse(7, 1);
    EXPECT_FALSE(m_pkInven->GetSlotIcon(0, 4)->IsBlocked());
    m_pkInven->MarkInUse(7, 1);
    m_pkInven->MarkInUse(12, 1); // no such service: nothing
    EXPECT_TRUE(m_pkInven->DeleteItem(1));
    EXPECT_FALSE(m_pkInven->DeleteItem(1));
    EXPECT_EQ(m_pkInven->GetBagItem(4), nullptr);
    // A new item in the same slot is not held by the old mark.
    Add(2, item_tbl_consume, 1, 4);
    EXPECT_FALSE(m_pkInven->IsItemInUse(2));
    m_pkInven->RefreshBagSlots();
    EXPECT_EQ(UInt("DID_INVENUSESLOTCOUNT"), 1u);
}

TEST_F(InventorySystemTest, CooldownGroupsRunOutAndShowOnTheirConsumables)
{
    // Writes the integer at byte 76 of the record, which GetCooldownGroup returns, as the
    // assertion after the two Add calls confirms.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 76, 4));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 2, 76, 25)); // no such group
    CAppItemBase* pkPotion = Add(1, item_tbl_consume, 1, 0, 5);
    Add(2, item_tbl_consume, 2, 1, 5);
    ASSERT_EQ(pkPotion->GetCooldownGroup(), 4);

    // Only group 4 starts. 25 and -1 name no group and are ignored, so IsReady(25) stays true.
    m_pkInven->StartCooldown(4, 2.0f);
    m_pkInven->StartCooldown(25, 2.0f);
    m_pkInven->StartCooldown(-1, 2.0f);
    const CAppItemCooldownTable& kTable = m_pkInven->GetCooldownTable();
    EXPECT_FALSE(kTable.IsReady(4));
    EXPECT_TRUE(kTable.IsReady(25));
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkPotion->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 2.0f);
    ASSERT_NE(m_pkInven->GetSlotIcon(0, 0), nullptr);
    m_pkInven->GetSlotIcon(0, 0)->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 2.0f);

    // The second argument is the time that passed. After 1.5 of 2.0 the group is still busy; 0.5
    // more makes exactly 2.0, and reaching the total is enough. These values have exact float
    // forms, so rounding doesn't decide the result.
    m_pkInven->Update(0.0f, 1.5f);
    EXPECT_FALSE(kTable.IsReady(4));
    m_pkInven->Update(1.5f, 0.5f);
    EXPECT_TRUE(kTable.IsReady(4));
    EXPECT_FLOAT_EQ(kTable.GetElapsed(4), 2.0f) << "the elapsed sum stays until the next start";
}

TEST_F(InventorySystemTest, BagCellsFollowTheSlotCountPerMode)
{
    m_pkInven->SetBagSlotCount(30);
    // One window on page 1: only its first 6 cells.
    m_pkInven->SelectPage(1);
    // Window 0 shows page 1, so its cell 5 is slot 24 + 5 = 29, the last usable one, and cell 6 is
    // slot 30. View 1 has no usable cells of its own in this mode.
    EXPECT_TRUE(m_pkInven->IsBagCellEnabled(0, 5));
    EXPECT_FALSE(m_pkInven->IsBagCellEnabled(0, 6));
    EXPECT_FALSE(m_pkInven->IsBagCellEnabled(1, 0));
    // Separate views: each view's cells by the running slot number.
    m_pkInven->SetOpenMode(1);
    EXPECT_TRUE(m_pkInven->IsBagCellEnabled(0, 23));
    EXPECT_TRUE(m_pkInven->IsBagCellEnabled(1, 5));
    EXPECT_FALSE(m_pkInven->IsBagCellEnabled(1, 6));

    // 18 + 49 travel as 67 slots with two more views.
    m_pkInven->OpenNextView();
    m_pkInven->OpenNextView();
    m_pkInven->SetBagSlotCount(67);
    EXPECT_EQ(m_pkInven->GetOpenViewCount(), 3);
    EXPECT_TRUE(m_pkInven->IsViewChecked(2));
    // Five more calls would make eight views, but the number stops at five.
    for (int32_t i = 0; i < 5; ++i)
        m_pkInven->OpenNextView();
    EXPECT_EQ(m_pkInven->GetOpenViewCount(), 5);
}

TEST_F(InventorySystemTest, KindCollectorGroupsBagItemsByKindOrder)
{
    Add(1, item_tbl_ship_front, 1, 0);
    Add(2, item_tbl_ship_body, 1, 1);
    Add(3, item_tbl_consume, 1, 2);
    Add(4, item_tbl_ship_front, 2, 3);
    CAppItemKindCollector kCollector;
    kCollector.AddKind(item_tbl_ship_body);
    kCollector.AddKind(item_tbl_ship_front);
    kCollector.AddKind(item_tbl_ship_body);
    // The walk meets serials 1, 2 and 4 in slot order and passes over the consumable. Sorting puts
    // the ship body, serial 2, first and leaves the two fronts in slot order. Naming the body kind
    // twice doesn't collect it twice.
    m_pkInven->ForEachBagItem(kCollector);
    kCollector.SortByKindOrder();
    ASSERT_EQ(kCollector.GetCount(), 3u);
    EXPECT_EQ(kCollector.GetAt(0)->GetSerial(), 2);
    EXPECT_EQ(kCollector.GetAt(1)->GetSerial(), 1);
    EXPECT_EQ(kCollector.GetAt(2)->GetSerial(), 4);
    EXPECT_EQ(kCollector.GetAt(3), nullptr);
}

TEST_F(InventorySystemTest, ResetEmptiesTheInventoryAndSettlesThePendingWeaponSet)
{
    Add(1, item_tbl_consume, 1, 0);
    // Builds the icon of slot 0 first, so that its absence after Reset means it was removed.
    m_pkInven->RefreshAll();
    m_pkInven->OpenNextView();
    // 2 is a pending change; Reset makes it the current set and puts back 3, which stands for none
    // pending.
    m_pkInven->SetPendingWeaponSet(2);
    m_pkInven->Reset();
    EXPECT_EQ(m_pkInven->GetItemCount(), 0u);
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 0), nullptr);
    EXPECT_EQ(m_pkInven->GetOpenViewCount(), 1);
    EXPECT_EQ(m_pkInven->GetWeaponSet(), 2);
    EXPECT_EQ(m_pkInven->GetPendingWeaponSet(), 3);
    EXPECT_EQ(UInt("DID_INVENWEAPONSET"), 2u);
}

class InventoryLayoutTest : public InventorySystemTest
{
protected:
    void SetUp() override
    {
        InventorySystemTest::SetUp();
        UIObjectBase::SetScreenSize(1024, 768);
        for (int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
        {
            m_aspViews[i] = new UIForm;
            m_aspViews[i]->SetRect(UIRect(100, 100, 300, 400));
            m_pkInven->BindViewWindow(i, m_aspViews[i]);
        }
        m_kFile = m_kFolder.Path() + "/UI.ini";
    }
    // Unbinds the windows while the inventory still exists, then lets the base class destroy it.
    // The screen size is static and would otherwise carry over into later tests.
    void TearDown() override
    {
        for (int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
            m_pkInven->BindViewWindow(i, nullptr);
        InventorySystemTest::TearDown();
        UIObjectBase::SetScreenSize(0, 0);
    }
    NiRefPtr<UIForm> m_aspViews[CAppInventorySystem::VIEW_CNT];
    std::string m_kFile;
};

TEST_F(InventoryLayoutTest, AWindowSavedOffTheScreenComesBackAtTheTopLeft)
{
    // The window is 200 wide and its left edge lies 20 outside the screen. Saving writes the
    // replacement place, left 0 and top 70, and keeps the width, so right is 0 + 200. The default
    // 99 differs from all three values, so a missing key fails the test.
    m_aspViews[0]->SetRect(UIRect(-20, 150, 180, 450));
    m_pkInven->SaveLayout(m_kFile.c_str());
    EXPECT_EQ(GetINI_Int(m_kFile.c_str(), "UID_CHARINVENVIEW", "LEFT", 99), 0);
    EXPECT_EQ(GetINI_Int(m_kFile.c_str(), "UID_CHARINVENVIEW", "TOP", 99), 70);
    EXPECT_EQ(GetINI_Int(m_kFile.c_str(), "UID_CHARINVENVIEW", "RIGHT", 99), 200);

    m_aspViews[0]->SetRect(UIRect(500, 300, 700, 600));
    m_pkInven->LoadLayout(m_kFile.c_str());
    EXPECT_EQ(m_aspViews[0]->GetRect().m_sLeft, 0);
    EXPECT_EQ(m_aspViews[0]->GetRect().m_sTop, 70);
    EXPECT_EQ(m_aspViews[0]->GetRect().GetWidth(), 200);
    EXPECT_EQ(m_pkInven->GetOpenMode(), 0);
}

TEST_F(InventoryLayoutTest, WithoutTheFileTheLayoutAndOneWindowModeStay)
{
    m_pkInven->LoadLayout(m_kFile.c_str());
    EXPECT_EQ(m_aspViews[0]->GetRect().m_sLeft, 100);
    EXPECT_EQ(m_pkInven->GetOpenMode(), 0);
}

TEST_F(InventoryLayoutTest, ViewModeRestoresExactlyTheViewsThatWereOpen)
{
    m_pkInven->ApplyBagSize(96);
    ASSERT_EQ(m_pkInven->GetOpenViewCount(), 4);
    m_pkInven->ToggleOpenMode();
    ASSERT_EQ(m_pkInven->GetOpenMode(), 1);
    m_pkInven->SetViewChecked(0, true);
    m_pkInven->SetViewChecked(1, false);
    m_pkInven->SetViewChecked(2, true);
    m_pkInven->SetViewChecked(3, false);
    // Leaving view mode drops the check of view 2 but remembers it; the next toggle has to restore
    // the views from those remembered flags.
    m_pkInven->ToggleOpenMode();
    EXPECT_EQ(m_pkInven->GetOpenMode(), 0);
    EXPECT_FALSE(m_pkInven->IsViewChecked(2));
    m_pkInven->ToggleOpenMode();
    const bool abExpected[] = {true, false, true, false, false};
    for (int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
        EXPECT_EQ(m_pkInven->IsViewChecked(i), abExpected[i]) << i;

    // Saved in view mode, the same views come back on the next load.
    m_pkInven->SaveLayout(m_kFile.c_str());
    // Goes back to one window first, so that the mode checked after loading has to come from the
    // file.
    m_pkInven->ToggleOpenMode();
    m_pkInven->LoadLayout(m_kFile.c_str());
    EXPECT_EQ(m_pkInven->GetOpenMode(), 1);
    for (int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
        EXPECT_EQ(m_pkInven->IsViewChecked(i), abExpected[i]) << i;
}

namespace
{
// Counts the notifications of the icon lists it watches.
class NotifyCounter : public CAppDataObserver
{
public:
    void OnNotify(int32_t, uint32_t, void*) override { ++m_iCount; }
    int m_iCount = 0;
};
} // namespace

// Requests of one frame wait for the next update and then make one refresh: the icons appear only then, with as
// many notifications as a single RefreshAll sends, and a later frame sends none.
TEST_F(InventorySystemTest, RefreshRequestsOfAFrameMakeOneRefreshAtTheNextUpdate)
{
    // Gets a first refresh out of the way while the bag is empty; the items added after it have no
    // icons until another refresh runs.
    m_pkInven->RefreshAll();
    Add(1, item_tbl_consume, 1, 0, 3);
    Add(2, item_tbl_consume, 2, 5, 1);
    CAppDataItem* apkLists[] = {CAppDataRegistry::GetInstance()->Find("DID_INVENITEMLIST"),
                                CAppDataRegistry::GetInstance()->Find("DID_INVENUIEQUIPSLOTLIST")};
    NotifyCounter kCounter;
    for (CAppDataItem* pkList : apkLists)
    {
        ASSERT_NE(pkList, nullptr);
        pkList->AddObserver(&kCounter);
    }
    for (int i = 0; i < 10; ++i)
        m_pkInven->RequestRefreshAll();
    EXPECT_TRUE(m_pkInven->IsRefreshAllPending());
    EXPECT_EQ(kCounter.m_iCount, 0);
    EXPECT_EQ(m_pkInven->GetSlotIcon(0, 0), nullptr);

    m_pkInven->Update(0.0f, 0.0f);
    EXPECT_FALSE(m_pkInven->IsRefreshAllPending());
    EXPECT_NE(m_pkInven->GetSlotIcon(0, 0), nullptr);
    EXPECT_NE(m_pkInven->GetSlotIcon(0, 5), nullptr);
    EXPECT_EQ(UInt("DID_INVENUSESLOTCOUNT"), 2u);
    // Kept for the comparison with one direct RefreshAll below. The check that it is above zero
    // keeps that comparison from passing as 0 == 0.
    const int iCoalesced = kCounter.m_iCount;
    EXPECT_GT(iCoalesced, 0);

    kCounter.m_iCount = 0;
    m_pkInven->Update(0.0f, 0.0f);
    EXPECT_EQ(kCounter.m_iCount, 0) << "a frame without requests refreshes nothing";
    m_pkInven->RefreshAll();
    EXPECT_EQ(kCounter.m_iCount, iCoalesced) << "ten requests notify as one RefreshAll does";
    // The counter is a local object, so the lists must let go of it before the test returns; they
    // live on until TearDown.
    for (CAppDataItem* pkList : apkLists)
        pkList->RemoveObserver(&kCounter);
}

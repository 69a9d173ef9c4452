// The dock window on generated part records and a generated hull: which parts may be worn, fitting and taking off
// with their money, the requests byte for byte (build, register, the way to town), leaving with and without
// changes, the ship state texts and the registration of a new hull.
#include "CAppDockSystem.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppDockShipInfo.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServicesStub.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooksStub.h"
#include "CAppUserShip.h"
#include "ItemTableTree.h"
#include "ShipModels.h"
#include "TestFolder.h"

namespace
{
constexpr uint16_t HULL_KEY = 500;

// Records the requests as the ship and position families lay them out; the hull gets a generated model with every
// part node, other parts only their codes (a code in m_kRefused does not load).
struct DockHooks : CAppShipWindowHooksStub
{
    bool SendSelectShip(uint8_t ucSlot) override
    {
        m_kSent.push_back("select " + std::to_string(ucSlot));
        return true;
    }
    bool SendRegisterShip(uint8_t ucSlot, uint8_t ucIndex, uint16_t usKey) override
    {
        m_kRegister = {ucSlot, ucIndex, uint8_t(usKey & 0xFF), uint8_t(usKey >> 8)};
        m_kSent.push_back("register");
        return true;
    }
    bool SendBuildShip(uint8_t ucSlot, const uint8_t aucIndex[PART_COUNT], const uint16_t ausKeys[PART_COUNT],
                       const CAppShipData* pkFormer) override
    {
        m_kBuild.assign(1, ucSlot);
        for (int32_t i = 0; i < PART_COUNT; ++i)
        {
            m_kBuild.push_back(aucIndex[i]);
            m_kBuild.push_back(uint8_t(ausKeys[i] & 0xFF));
            m_kBuild.push_back(uint8_t(ausKeys[i] >> 8));
        }
        m_pkFormer = pkFormer;
        m_kSent.push_back("build");
        return true;
    }
    bool SendDockToTown() override
    {
        m_kSent.push_back("town");
        return true;
    }
    bool FitPartModel(CAppUserShip* pkShip, int32_t iSlot, uint16_t usItem) override
    {
        if (iSlot == 0)
            return pkShip->AttachPartModel(0, usItem, nullptr,
                                           ShipModels::MakeHullSet("hull", NiColor(0.5f, 0.5f, 0.5f)));
        for (const auto& kRefused : m_kRefused)
            if (kRefused.first == iSlot && kRefused.second == usItem)
                return false;
        pkShip->SetPartItem(iSlot, usItem);
        return true;
    }
    bool RemovePartModel(CAppUserShip* pkShip, int32_t iSlot) override
    {
        pkShip->SetPartItem(iSlot, CAppUserShip::NO_PART);
        return true;
    }
    void ShowBox(const char* pcText, int32_t iKind, const char* pcCommand) override
    {
        m_kBoxes.push_back(std::string(pcText) + "|" + std::to_string(iKind) + "|" + (pcCommand ? pcCommand : ""));
    }
    void PostCommand(const char* pcCommand) override { m_kPosted.push_back(pcCommand); }
    void OnTutorialEvent(int32_t iEvent) override { m_kTutorial.push_back(iEvent); }
    const char* GetMapResourceName() override { return "dock_map"; }
    double GetMoney() override { return 10000.0; }

    std::vector<std::string> m_kSent;
    std::vector<uint8_t> m_kRegister;
    std::vector<uint8_t> m_kBuild;
    const CAppShipData* m_pkFormer = nullptr;
    std::vector<std::pair<int32_t, uint16_t>> m_kRefused;
    std::vector<std::string> m_kBoxes;
    std::vector<std::string> m_kPosted;
    std::vector<int32_t> m_kTutorial;
};

// The avatar's naval level for the wearability rule.
struct LevelServices : CAppItemSkillServicesStub
{
    int32_t GetAvatarLevel(int32_t iKind) override { return iKind == 1 ? m_iNaval : 0; }
    int32_t m_iNaval = 10;
};

class DockSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        CAppShipWindowHooks::SetHooks(&m_kHooks);
        SetItemSkillServices(&m_kServices);
        // Every part row 0-3: class "GALLEON", size S, level 0, price 100 + 10 x row. Row 1 of each is of class
        // "SLOOP"; row 2 of the cannon "LEO" (a part of "GALLEON"); row 3 needs naval level 20.
        for (int32_t iKind = item_tbl_ship_body; iKind <= item_tbl_ship_flag; ++iKind)
            for (uint16_t usRow = 0; usRow < 4; ++usRow)
            {
                const char* pcClass =
                    usRow == 1 ? "SLOOP" : (usRow == 2 && iKind == item_tbl_ship_nweapon ? "LEO" : "GALLEON");
                ASSERT_TRUE(Text(iKind, usRow, offsetof(CAppShipItemRecord, m_acClass), pcClass, 12));
                ASSERT_TRUE(Text(iKind, usRow, offsetof(CAppShipItemRecord, m_acType), "S", 12));
                ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppShipItemRecord, m_iSeaLevel),
                                                      usRow == 3 ? 20 : 0));
                ASSERT_TRUE(ItemTableTree::PutItemFloat(iKind, usRow, offsetof(CAppShipItemRecord, m_fBasePrice),
                                                        100.0f + 10.0f * usRow));
            }
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_iDurability), 900));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_iEN), 70));
        CAppInventorySystem::GetInstance()->SetMoney(10000.0);
    }
    void TearDown() override
    {
        CAppDockShipInfo::DestroyInstance();
        CAppDockSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppShipWindowHooks::SetHooks(nullptr);
        SetItemSkillServices(nullptr);
        DestroyDataRegistries();
    }
    static bool Text(int32_t iKind, uint16_t usRow, std::size_t stOffset, const char* pcText, uint32_t uiWidth)
    {
        return ItemTableTree::PutItemText(iKind, usRow, static_cast<uint32_t>(stOffset), pcText, uiWidth);
    }
    // A part in the bag: its key, bag slot and inventory index all the same number.
    static CAppItemBase* AddPart(int32_t iKind, uint16_t usRow, uint16_t usKey)
    {
        CAppItemBase* pkItem =
            CAppItemFactory::GetInstance()->CreateItem(usKey, uint8_t(usKey), iKind, usRow, nullptr, 0, 1, 0);
        EXPECT_NE(pkItem, nullptr);
        if (pkItem && !CAppInventorySystem::GetInstance()->PlaceNewBagItem(usKey, pkItem))
        {
            delete pkItem;
            return nullptr;
        }
        return pkItem;
    }
    // Slot 0 of two owned slots holds a ship of hull row 0 (durability 800 of 1000) with a main mast of its own
    // (key 501); the dock opens on it.
    void OpenDockOnShip(int32_t iCurrent = 800)
    {
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        pkFleet->ResetSlots(2);
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
        pkShip->SetSlotIndex(0);
        for (int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
            pkShip->SetPartItem(i, CAppShipData::EMPTY_ITEM);
        pkShip->SetPartItem(0, 0);
        pkShip->SetPartKey(0, HULL_KEY);
        pkShip->SetPartItem(3, 0);
        pkShip->SetPartKey(3, 501);
        pkShip->SetMaxDurability(1000);
        pkShip->SetCurDurability(iCurrent);
        pkFleet->ShowShip(0);
        pkFleet->SelectShip(0);
        CAppDockShipInfo::GetInstance()->Open();
        ASSERT_NE(CAppDockShipInfo::GetInstance()->GetPreviewShip(), nullptr);
    }
    static int32_t ShownIndexOf(const CAppItemBase* pkItem)
    {
        for (int32_t i = 0; i < CAppDockSystem::LIST_SIZE; ++i)
            if (CAppDockSystem::GetInstance()->GetShownItem(i) == pkItem)
                return i;
        return -1;
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    DockHooks m_kHooks;
    LevelServices m_kServices;
};

TEST_F(DockSystemTest, WearabilityFollowsLevelHullClassAndSizeAndUnwearablePartsAreTintedAndRefused)
{
    struct Case
    {
        int32_t m_iKind;
        uint16_t m_usRow;
        bool m_bWearable;
        const char* m_pcWhy;
    };
    const Case akCases[] = {
        {item_tbl_ship_front, 0, true, "same class and size"},
        {item_tbl_ship_front, 1, false, "a front of another class"},
        {item_tbl_ship_nweapon, 2, true, "a cannon whose class is part of the hull's"},
        {item_tbl_ship_nweapon, 1, false, "a cannon whose class is not part of the hull's"},
        {item_tbl_ship_magicstone, 1, true, "a stone has no class rule"},
        {item_tbl_ship_flag, 3, false, "above the naval level"},
        {item_tbl_ship_body, 1, true, "a hull of any class"},
    };
    std::vector<CAppItemBase*> kItems;
    uint16_t usKey = 10;
    for (const Case& kCase : akCases)
        kItems.push_back(AddPart(kCase.m_iKind, kCase.m_usRow, usKey++));
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    CAppUserShip* pkPreview = CAppDockShipInfo::GetInstance()->GetPreviewShip();
    for (std::size_t i = 0; i < kItems.size(); ++i)
    {
        ASSERT_NE(kItems[i], nullptr);
        EXPECT_EQ(pkDock->CanWear(pkPreview, kItems[i]), akCases[i].m_bWearable) << akCases[i].m_pcWhy;
        const int32_t iIndex = ShownIndexOf(kItems[i]);
        ASSERT_GE(iIndex, 0) << akCases[i].m_pcWhy;
        const CAppIconData* pkIcon = pkDock->GetItemIcons()->GetAt(uint32_t(iIndex));
        ASSERT_NE(pkIcon, nullptr);
        const NiColor kTint = akCases[i].m_bWearable ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f);
        EXPECT_EQ(pkIcon->GetColor(), kTint) << akCases[i].m_pcWhy;
    }
    // The level rule holds for every kind, a hull included.
    m_kServices.m_iNaval = 0;
    CAppItemBase* pkHighHull = AddPart(item_tbl_ship_body, 3, 40);
    EXPECT_FALSE(pkDock->CanWear(pkPreview, pkHighHull));
    m_kServices.m_iNaval = 10;

    // The front of another class cannot be fitted; the filter hides it and the stone stays.
    pkDock->UseInvenSlot(ShownIndexOf(kItems[1]));
    EXPECT_EQ(pkDock->GetFitted(1), nullptr);
    pkDock->SetWearableOnly(true);
    EXPECT_EQ(ShownIndexOf(kItems[1]), -1);
    EXPECT_GE(ShownIndexOf(kItems[4]), 0);
    // The views hold their categories: fronts and rears in view 2, weapons in view 4.
    pkDock->SetWearableOnly(false);
    pkDock->SetView(2);
    EXPECT_GE(ShownIndexOf(kItems[0]), 0);
    EXPECT_EQ(ShownIndexOf(kItems[2]), -1);
    pkDock->SetView(4);
    EXPECT_GE(ShownIndexOf(kItems[2]), 0);
    EXPECT_GE(ShownIndexOf(kItems[3]), 0);
}

TEST_F(DockSystemTest, TakingOffTheMainMastTakesTheFlagAndRefundsBoth)
{
    CAppItemBase* pkMast = AddPart(item_tbl_ship_mainmast, 2, 20);
    CAppItemBase* pkFlag = AddPart(item_tbl_ship_flag, 0, 21);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    CAppDockShipInfo* pkPanel = CAppDockShipInfo::GetInstance();
    ASSERT_EQ(pkMast->GetBuyPrice(), 120.0f);
    ASSERT_EQ(pkFlag->GetBuyPrice(), 100.0f);
    const double dLeft = pkPanel->GetLeftMoney();

    // The inventory mast replaces the ship's own mast (row 0, 100 refunded), then the flag goes on.
    pkDock->UseInvenSlot(ShownIndexOf(pkMast));
    ASSERT_EQ(pkDock->GetFitted(3), pkMast);
    pkDock->UseInvenSlot(ShownIndexOf(pkFlag));
    ASSERT_EQ(pkDock->GetFitted(12), pkFlag);
    EXPECT_EQ(ShownIndexOf(pkMast), -1);
    // The equipment icons stand at the fitting positions (main mast 2, flag 9), the hull at 12.
    EXPECT_NE(pkDock->GetEquipIcons()->GetAt(2), nullptr);
    EXPECT_NE(pkDock->GetEquipIcons()->GetAt(9), nullptr);
    EXPECT_NE(pkDock->GetEquipIcons()->GetAt(CAppDockSystem::HULL_POSITION), nullptr);
    EXPECT_EQ(pkDock->GetEquipIcons()->GetAt(3), nullptr);
    EXPECT_DOUBLE_EQ(pkPanel->GetBuildMoney(), 120.0 + 100.0 + 100.0);
    EXPECT_DOUBLE_EQ(pkPanel->GetLeftMoney(), dLeft - 320.0);
    EXPECT_EQ(m_kHooks.m_kTutorial, (std::vector<int32_t>{3, 3}));

    ASSERT_TRUE(pkDock->TakeOffPart(2)); // position 2: the main mast
    EXPECT_EQ(pkDock->GetFitted(3), nullptr);
    EXPECT_EQ(pkDock->GetFitted(12), nullptr);
    EXPECT_EQ(pkDock->GetEquipIcons()->GetAt(2), nullptr);
    EXPECT_EQ(pkDock->GetEquipIcons()->GetAt(9), nullptr);
    EXPECT_GE(ShownIndexOf(pkMast), 0);
    EXPECT_GE(ShownIndexOf(pkFlag), 0);
    // Both bought parts are refunded; the ship's own mast stays off (its price given back).
    EXPECT_DOUBLE_EQ(pkPanel->GetBuildMoney(), 100.0);
    EXPECT_DOUBLE_EQ(pkPanel->GetLeftMoney(), dLeft - 100.0);
    EXPECT_FALSE(pkDock->TakeOffPart(2));

    // A model that does not load changes nothing.
    m_kHooks.m_kRefused.push_back({3, pkMast->GetItemIndex()});
    EXPECT_FALSE(pkDock->FitPart(pkMast, 2));
    EXPECT_EQ(pkDock->GetFitted(3), nullptr);
    EXPECT_GE(ShownIndexOf(pkMast), 0);
}

TEST_F(DockSystemTest, LeavingAsksToBuildWhileTheShipHoldsPartsAndRestoringUndoesTheChanges)
{
    CAppItemBase* pkFront = AddPart(item_tbl_ship_front, 0, 30);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    CAppDockShipInfo* pkPanel = CAppDockShipInfo::GetInstance();
    const double dLeft = pkPanel->GetLeftMoney();
    // The ship's own mast is a part: leaving asks to build first, even with nothing changed.
    pkDock->SetView(2);
    EXPECT_TRUE(pkDock->HasParts());
    EXPECT_FALSE(pkDock->HasChanges());
    pkDock->Leave();
    EXPECT_EQ(pkDock->GetView(), 0);

    pkDock->UseInvenSlot(ShownIndexOf(pkFront));
    ASSERT_EQ(pkDock->GetFitted(1), pkFront);
    EXPECT_TRUE(pkDock->HasChanges());
    pkDock->Leave();

    pkDock->RestoreShip();
    EXPECT_EQ(pkDock->GetFitted(1), nullptr);
    EXPECT_NE(pkDock->GetFitted(3), nullptr);
    EXPECT_FALSE(pkDock->HasChanges());
    EXPECT_DOUBLE_EQ(pkPanel->GetLeftMoney(), dLeft);
    // With the own mast taken off, slots 1-12 are empty: a change, and leaving goes to town at once.
    ASSERT_TRUE(pkDock->TakeOffPart(2));
    EXPECT_TRUE(pkDock->HasChanges());
    EXPECT_FALSE(pkDock->HasParts());
    pkDock->Leave();
    pkDock->RestoreShip();
    ASSERT_NE(pkDock->GetFitted(3), nullptr);
    EXPECT_EQ(pkDock->GetFitted(3)->GetSerial(), 501);
    EXPECT_DOUBLE_EQ(pkPanel->GetBuildMoney(), 0.0);
    EXPECT_EQ(m_kHooks.m_kPosted, (std::vector<std::string>{"CID_MBOXBUILDSHIPBEFORELEAVEDOCK",
                                                            "CID_MBOXBUILDSHIPBEFORELEAVEDOCK", "CID_SENDDOCKTOTOWN"}));
}

TEST_F(DockSystemTest, BuildRegisterAndTownRequestsCarryTheirFields)
{
    CAppItemBase* pkFront = AddPart(item_tbl_ship_front, 0, 30);
    CAppItemBase* pkHull = AddPart(item_tbl_ship_body, 0, 31);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    pkDock->UseInvenSlot(ShownIndexOf(pkFront));

    // Build: the selected slot, then (inventory index, key) per part slot: the own hull and mast keep index 255.
    ASSERT_TRUE(pkDock->SendBuild());
    ASSERT_EQ(m_kHooks.m_kBuild.size(), CAppDockSystem::BUILD_RECORD_SIZE);
    EXPECT_EQ(CAppDockSystem::BUILD_RECORD_SIZE, 40u);
    std::vector<uint8_t> kExpected(40, 0xFF);
    kExpected[0] = 0;
    auto Put = [&kExpected](int32_t iSlot, uint8_t ucIndex, uint16_t usKey)
    {
        kExpected[1 + iSlot * 3] = ucIndex;
        kExpected[2 + iSlot * 3] = uint8_t(usKey & 0xFF);
        kExpected[3 + iSlot * 3] = uint8_t(usKey >> 8);
    };
    Put(0, 255, HULL_KEY);
    Put(1, 30, 30);
    Put(3, 255, 501);
    EXPECT_EQ(m_kHooks.m_kBuild, kExpected);
    EXPECT_EQ(m_kHooks.m_pkFormer, CAppShipStatusWindow::GetInstance()->GetShip(0));
    EXPECT_EQ(pkDock->GetCurrentSlot(), 0);

    // A hull asks to register a new ship in the free slot 1; the question's command sends the four bytes once.
    EXPECT_FALSE(pkDock->SendRegister());
    pkDock->UseInvenSlot(ShownIndexOf(pkHull));
    ASSERT_EQ(m_kHooks.m_kBoxes.size(), 1u);
    EXPECT_EQ(m_kHooks.m_kBoxes[0], "REGIST_SHIP_MSG|1|CID_REGISTDOCKSHIP");
    EXPECT_EQ(pkDock->GetPendingSlot(), 1);
    ASSERT_TRUE(pkDock->SendRegister());
    EXPECT_EQ(m_kHooks.m_kRegister, (std::vector<uint8_t>{1, 31, 31, 0}));
    EXPECT_FALSE(pkDock->SendRegister());

    // The town request asks for the shown ship first only when it is not the current one.
    ASSERT_TRUE(pkDock->DockToTown());
    CAppShipStatusWindow::GetInstance()->GetOrCreateShip(1);
    CAppShipStatusWindow::GetInstance()->SelectShip(1);
    ASSERT_TRUE(pkDock->DockToTown());
    EXPECT_EQ(m_kHooks.m_kSent, (std::vector<std::string>{"build", "register", "town", "select 0", "town"}));
}

TEST_F(DockSystemTest, AHullWithoutFreeSlotIsRefusedAndARegisteredHullBecomesTheSlotsShip)
{
    CAppItemBase* pkHull = AddPart(item_tbl_ship_body, 0, 31);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    CAppShipData* pkOther = pkFleet->GetOrCreateShip(1);
    pkOther->SetSlotIndex(1);
    pkOther->SetPartItem(0, 1);
    pkFleet->ShowShip(1);
    pkDock->UseInvenSlot(ShownIndexOf(pkHull));
    ASSERT_EQ(m_kHooks.m_kBoxes.size(), 1u);
    EXPECT_EQ(m_kHooks.m_kBoxes[0], "EMPTY_SLOT_NOT_EXIST_MSG|0|");
    EXPECT_EQ(pkDock->GetPendingSlot(), CAppDockSystem::NO_SLOT);

    // The server accepted the hull for slot 1: its durability, energy, hull and the map's name; the hull item
    // leaves the inventory and the lists.
    pkDock->OnShipRegistered(1, 31);
    const CAppShipData* pkNew = pkFleet->GetShip(1);
    ASSERT_NE(pkNew, nullptr);
    EXPECT_EQ(pkNew->GetSlotIndex(), 1);
    EXPECT_EQ(pkNew->GetMaxDurability(), 900);
    EXPECT_EQ(pkNew->GetCurDurability(), 900);
    EXPECT_EQ(pkNew->GetRPDurability(), 900);
    EXPECT_EQ(pkNew->GetMaxEnergy(), 70);
    EXPECT_EQ(pkNew->GetPartItem(0), 0);
    EXPECT_EQ(pkNew->GetPartKey(0), 31);
    EXPECT_EQ(pkNew->GetPartItem(1), CAppShipData::EMPTY_ITEM);
    EXPECT_STREQ(pkNew->GetName(), "dock_map");
    EXPECT_EQ(CAppInventorySystem::GetInstance()->FindItemBySerial(31), nullptr);
    pkDock->SetView(0);
    for (int32_t i = 0; i < CAppDockSystem::LIST_SIZE; ++i)
        EXPECT_EQ(pkDock->GetShownItem(i), nullptr) << i;
}

TEST_F(DockSystemTest, ShipStateTextFollowsPartsAndDurability)
{
    struct Case
    {
        int32_t m_iCurrent;
        bool m_bTakeMastOff;
        const char* m_pcState;
    };
    for (const Case& kCase : {Case{800, false, "SHIPSTATE_GOOD"}, Case{300, false, "SHIPSTATE_GOOD"},
                              Case{299, false, "SHIPSTATE_DESTROYED"}, Case{0, false, "SHIPSTATE_NEEDREPARE"},
                              Case{800, true, "SHIPSTATE_NOTENOUGHPARTS"}})
    {
        OpenDockOnShip(kCase.m_iCurrent);
        CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
        if (kCase.m_bTakeMastOff)
        {
            ASSERT_TRUE(pkDock->TakeOffPart(2));
        }
        pkDock->UpdateShipState();
        EXPECT_EQ(CAppDockShipInfo::GetInstance()->GetText("DID_DOCK_SHIP_STATE"), kCase.m_pcState) << kCase.m_iCurrent;
        CAppDockShipInfo::DestroyInstance();
        CAppDockSystem::DestroyInstance();
    }
}

// Inventory icons dragged onto each other swap places; one dragged onto a fitting position is fitted there when the
// position takes its kind, and a hull is refused with its message.
TEST_F(DockSystemTest, DropsSwapInventoryIconsAndFitPartsOnlyAtTheirOwnPositions)
{
    CAppItemBase* pkFront = AddPart(item_tbl_ship_front, 0, 30);
    CAppItemBase* pkStone = AddPart(item_tbl_ship_magicstone, 0, 31);
    CAppItemBase* pkHull = AddPart(item_tbl_ship_body, 0, 32);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    const int32_t iFront = ShownIndexOf(pkFront);
    const int32_t iStone = ShownIndexOf(pkStone);
    ASSERT_TRUE(pkDock->SwapInvenSlots(iFront, iStone));
    EXPECT_EQ(pkDock->GetShownItem(iFront), pkStone);
    EXPECT_EQ(pkDock->GetShownItem(iStone), pkFront);
    EXPECT_FALSE(pkDock->SwapInvenSlots(iFront, CAppDockSystem::LIST_SIZE));

    struct Case
    {
        CAppItemBase* m_pkItem;
        int32_t m_iPosition;
        bool m_bFitted;
        const char* m_pcWhy;
    };
    for (const Case& kCase :
         {Case{pkFront, 6, false, "a front on the rear's position"}, Case{pkFront, -1, false, "no position"},
          Case{pkHull, 0, false, "a hull"}, Case{pkFront, 0, true, "a front on its own position"}})
    {
        EXPECT_EQ(pkDock->DropOnPartSlot(ShownIndexOf(kCase.m_pkItem), kCase.m_iPosition), kCase.m_bFitted)
            << kCase.m_pcWhy;
    }
    EXPECT_EQ(pkDock->GetFitted(1), pkFront);
    EXPECT_EQ(pkDock->GetFitted(2), nullptr);
    EXPECT_NE(pkDock->GetEquipIcons()->GetAt(0), nullptr);
    ASSERT_EQ(m_kHooks.m_kBoxes.size(), 1u);
    EXPECT_EQ(m_kHooks.m_kBoxes[0].substr(0, 6), "MSG : ");
    EXPECT_EQ(pkDock->GetPendingSlot(), CAppDockSystem::NO_SLOT);
}

// The shown ship's icon dropped onto the world takes its preview off the slipway: the inventory part fitted to it
// goes back into the lists with its price, the window works on an empty record and the panel shows no ship; the
// ship keeps its icon, nothing is sent, and selecting it again builds a new preview on the fleet's record.
TEST_F(DockSystemTest, AShipIconDroppedOntoTheWorldTakesItsPreviewOffTheSlipway)
{
    CAppItemBase* pkFlag = AddPart(item_tbl_ship_flag, 0, 21);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    CAppDockShipInfo* pkPanel = CAppDockShipInfo::GetInstance();
    const double dLeft = pkPanel->GetLeftMoney();
    pkDock->UseInvenSlot(ShownIndexOf(pkFlag));
    ASSERT_EQ(pkDock->GetFitted(12), pkFlag);
    ASSERT_EQ(pkPanel->GetText("DID_DOCK_SHIP_LOST_DURA_RATE"), "20");
    CAppUserShip* pkPreview = pkPanel->GetPreviewShip();
    const std::size_t stSent = m_kHooks.m_kSent.size();

    // Slots without a preview (an empty one, none at all) change nothing.
    for (int32_t iSlot : {1, -1, 10})
        pkPanel->RemoveSlotItem(iSlot);
    EXPECT_EQ(pkPanel->GetPreviewShip(), pkPreview);
    EXPECT_EQ(pkDock->GetFitted(12), pkFlag);

    pkPanel->RemoveSlotItem(0);
    EXPECT_EQ(pkPanel->GetPreviewShip(), nullptr);
    EXPECT_EQ(pkPanel->GetPreviewShip(0), nullptr);
    EXPECT_EQ(pkPanel->GetSelectedSlot(), CAppDockShipInfo::NO_SLOT);
    EXPECT_EQ(pkDock->GetFitted(12), nullptr);
    EXPECT_GE(ShownIndexOf(pkFlag), 0);
    EXPECT_DOUBLE_EQ(pkPanel->GetBuildMoney(), 0.0);
    EXPECT_DOUBLE_EQ(pkPanel->GetLeftMoney(), dLeft);
    EXPECT_EQ(pkDock->GetWorkingShip()->GetSlotIndex(), CAppShipData::EMPTY_SLOT_INDEX);
    EXPECT_EQ(pkPanel->GetText("DID_DOCK_SHIP_LOST_DURA_RATE"), "0");
    EXPECT_EQ(pkPanel->GetIconList()->GetAt(0)->GetItemInfo().m_iValue, 47); // still a ship's icon
    EXPECT_EQ(m_kHooks.m_kSent.size(), stSent);

    pkPanel->SelectShip(0);
    ASSERT_NE(pkPanel->GetPreviewShip(), nullptr);
    EXPECT_EQ(pkDock->GetWorkingShip(), CAppShipStatusWindow::GetInstance()->GetShip(0));
    EXPECT_EQ(pkPanel->GetText("DID_DOCK_SHIP_LOST_DURA_RATE"), "20");
}

// Parts the inventory lets go of (sold, used, taken by the server) leave the lists and the fitting slots before
// the window reads them again.
TEST_F(DockSystemTest, PartsTheInventoryLetsGoLeaveTheListsAndTheSlots)
{
    CAppItemBase* pkFront = AddPart(item_tbl_ship_front, 0, 30);
    AddPart(item_tbl_ship_magicstone, 0, 31);
    OpenDockOnShip();
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    pkDock->UseInvenSlot(ShownIndexOf(pkFront));
    ASSERT_EQ(pkDock->GetFitted(1), pkFront);
    ASSERT_TRUE(CAppInventorySystem::GetInstance()->RemoveItem(30));
    ASSERT_TRUE(CAppInventorySystem::GetInstance()->RemoveItem(31));
    pkDock->SetView(0);
    for (int32_t i = 0; i < CAppDockSystem::LIST_SIZE; ++i)
        EXPECT_EQ(pkDock->GetShownItem(i), nullptr) << i;
    EXPECT_EQ(pkDock->GetFitted(1), nullptr);
    EXPECT_NE(pkDock->GetFitted(3), nullptr); // the ship's own mast stays
    ASSERT_TRUE(pkDock->SendBuild());
    EXPECT_EQ(m_kHooks.m_kBuild[1 + 3], 255);
    EXPECT_EQ(m_kHooks.m_kBuild[2 + 3], 0xFF);
}
} // namespace

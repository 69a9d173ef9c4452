// The dock's ship statistics panel on generated part records: the reload, range and balance texts, the combo
// block's four modes, the money of fitting and removing a part, and a fleet without ships.
#include "CAppDockShipInfo.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppDockSystem.h"
#include "CAppIconData.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooksStub.h"
#include "CAppUserShip.h"
#include "ItemTableTree.h"
#include "NiNode.h"
#include "TestFolder.h"

namespace
{
// Records the requests byte for byte as the ship family lays them out.
struct RecordingShipHooks : CAppShipWindowHooksStub
{
    // The slots are kept in the order asked for, so a test can check both which ship was requested
    // and how many requests went out.
    bool SendSelectShip(std::uint8_t ucSlot) override
    {
        m_kSelects.push_back(ucSlot);
        return true;
    }
    // Each call replaces the bytes of the one before, so the record holds the last request alone:
    // one slot byte, then two bytes for each of the 13 keys.
    bool SendDestroyShip(std::uint8_t ucSlot, const std::uint16_t ausKeys[PART_COUNT]) override
    {
        m_kDestroy.assign(1, ucSlot);
        for (int32_t i = 0; i < PART_COUNT; ++i)
        {
            // Low byte first: the key 0x1234 is recorded as 0x34, 0x12.
            m_kDestroy.push_back(static_cast<std::uint8_t>(ausKeys[i] & 0xFF));
            m_kDestroy.push_back(static_cast<std::uint8_t>(ausKeys[i] >> 8));
        }
        return true;
    }
    // An amount that no test sets by hand, so a panel showing "4,321" must have taken it from the
    // hooks.
    double GetMoney() override { return 4321.0; }
    std::vector<std::uint8_t> m_kSelects;
    std::vector<std::uint8_t> m_kDestroy;
};

// Each test starts with fresh part tables, data registries and recorded requests. The panel, the
// dock and the fleet are singletons, so TearDown has to destroy them or their state would reach
// the next test.
class DockShipInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are built as a member, before SetUp runs, so this is the first place where a
        // failed load can be reported. A failed assertion here also keeps the test body from
        // running.
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        // Installed before a test opens the panel, because opening it reads the player's money
        // through the hooks.
        CAppShipWindowHooks::SetHooks(&m_kHooks);
        // Row 0 of both weapon kinds: attack 30, reload 2500 ms, range 4500 tenths, critical 5.
        for (int32_t iKind : {item_tbl_ship_nweapon, item_tbl_ship_cweapon})
        {
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iAttack), 30));
            // These values give the combo texts checked below: 2500 ms reads "2.5SECOND", 4500
            // tenths read "450m" and critical 5 reads "5%".
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iAttackDelayMs), 2500));
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iMaxRange), 4500));
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iCritical), 5));
        }
    }
    void TearDown() override
    {
        // The panel and the dock go first, while the hooks, the fleet and the registries they work
        // with still exist.
        CAppDockShipInfo::DestroyInstance();
        CAppDockSystem::DestroyInstance();
        // The hooks are a member of the fixture and are not owned by the setter, so the pointer
        // must be withdrawn before the fixture is destroyed.
        CAppShipWindowHooks::SetHooks(nullptr);
        CAppShipStatusWindow::DestroyInstance();
        DestroyDataRegistries();
    }
    static void Put(int32_t iKind, std::size_t stOffset, int32_t iValue)
    {
        // A failed write marks the test as failed but returns from this helper only; the caller
        // carries on.
        ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, static_cast<uint32_t>(stOffset), iValue));
    }
    // A ship in slot 2 of three owned slots: hull row 0 (guns 2/6; defence 4, protection 1, energy recovery 5),
    // front row 0 (defence 6, protection 2), both weapons row 0 (nothing else); the fleet selects none.
    static void ShipInSlotTwo(int32_t iHullBalance, int32_t iFrontBalance)
    {
        // One record member with its value for each of the four part kinds. The values stand in
        // the order of aiKinds, since one index walks both arrays.
        struct Column
        {
            std::size_t m_stOffset;
            int32_t m_aiValues[4]; // hull, front, weapon, weapon
        };
        // The panel shows sums over the fitted parts: defence 4 + 6 = 10, protection 1 + 2 = 3,
        // energy recovery 5. The combo's DEF mode is checked against these.
        const Column akColumns[] = {{offsetof(CAppShipItemRecord, m_iBalance), {iHullBalance, iFrontBalance, 0, 0}},
                                    {offsetof(CAppShipItemRecord, m_iPhysicalDefence), {4, 6, 0, 0}},
                                    {offsetof(CAppShipItemRecord, m_iArmour), {1, 2, 0, 0}},
                                    {offsetof(CAppShipItemRecord, m_iENRegen), {5, 0, 0, 0}}};
        const int32_t aiKinds[4] = {item_tbl_ship_body, item_tbl_ship_front, item_tbl_ship_nweapon,
                                    item_tbl_ship_cweapon};
        // The zeros are written as well, so nothing already in the records or left by an earlier
        // call can enter the sums.
        for (const Column& kColumn : akColumns)
            for (int32_t i = 0; i < 4; ++i)
                Put(aiKinds[i], kColumn.m_stOffset, kColumn.m_aiValues[i]);
        Put(item_tbl_ship_body, offsetof(CAppShipItemRecord, m_iBowGuns), 2);
        Put(item_tbl_ship_body, offsetof(CAppShipItemRecord, m_iBroadsideGuns), 6);
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        // Three owned slots: 0 to 2 can hold a ship, and the icon list shows 3 to 9 as locked.
        pkFleet->ResetSlots(3);
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(2);
        // All part slots are emptied first, so only the four parts fitted next count.
        for (int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
            pkShip->SetPartItem(i, CAppShipData::EMPTY_ITEM);
        // Part slots 0 and 1 take the hull and the front, 7 and 8 the weapons. Item 0 is a real
        // part, row 0 of its kind; a slot without a part holds EMPTY_ITEM.
        for (int32_t iPart : {0, 1, 7, 8})
            pkShip->SetPartItem(iPart, 0);
        pkFleet->ShowShip(2);
    }
    static std::string Text(const char* pcName) { return CAppDockShipInfo::GetInstance()->GetText(pcName); }
    // Builds the item name from the kind and the line: "DATA" and 1 give DID_DOCK_COMBODATA1.
    // Lines count from 1.
    static std::string Combo(const char* pcKind, int32_t iLine)
    {
        return Text((std::string("DID_DOCK_COMBO") + pcKind + std::to_string(iLine)).c_str());
    }

    // Declared before the tables because members are built in this order, and the tables need the
    // folder's path.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingShipHooks m_kHooks;
};

TEST_F(DockShipInfoTest, ReloadRangeAndSumTexts)
{
    EXPECT_EQ(CAppDockShipInfo::FormatReload(2500, "SECOND"), "2.5SECOND");
    EXPECT_EQ(CAppDockShipInfo::FormatRange(4500, false), "450m");
    EXPECT_EQ(CAppDockShipInfo::FormatRange(4500, true), "450.0m");
    struct Case
    {
        int32_t m_iHull;
        int32_t m_iFront;
        const char* m_pcShown;
    };
    // A sum of zero has no sign, a positive one gets a plus (2 + 3 shows "+5") and a negative one
    // keeps its minus (-5 + 2 shows "-3").
    for (const Case& kCase : {Case{0, 0, "0"}, Case{2, 3, "+5"}, Case{-5, 2, "-3"}})
    {
        ShipInSlotTwo(kCase.m_iHull, kCase.m_iFront);
        // The panel is not closed between the cases, so opening it again has to work the figures
        // out anew.
        CAppDockShipInfo::GetInstance()->Open();
        EXPECT_EQ(Text("DID_DOCK_SHIP_BALANCE"), kCase.m_pcShown) << kCase.m_iHull << " " << kCase.m_iFront;
    }
}

TEST_F(DockShipInfoTest, ComboCyclesThroughItsFourModes)
{
    ShipInSlotTwo(0, 0);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    pkInfo->Open();
    // Nothing selected in the fleet: the lowest slot holding a ship.
    ASSERT_EQ(pkInfo->GetSelectedSlot(), 2);
    struct Step
    {
        const char* m_pcTitle;
        const char* m_apcData[4];
    };
    // Without a string table the texts are their keys; the ship has no crew, so the shooting mode shows zeros.
    const Step akSteps[] = {{"BOMBARDMENT", {"30", "2.5SECOND", "450m", "5%"}},
                            {"SPECIAL", {"30", "2.5SECOND", "450m", "5%"}},
                            {"SHOOTING", {"0", "0", "0", "0"}},
                            {"DEF", {"10", "3", "0", "5"}},
                            {"BOMBARDMENT", {"30", "2.5SECOND", "450m", "5%"}}};
    // Five steps for four modes: step 0 checks the mode after opening, and step 4 checks that the
    // fourth NextCombo wraps round to the first mode (4 % 4 = 0).
    for (int32_t iStep = 0; iStep < 5; ++iStep)
    {
        if (iStep > 0)
            pkInfo->NextCombo();
        EXPECT_EQ(pkInfo->GetComboMode(), iStep % 4);
        EXPECT_EQ(Text("DID_DOCK_COMBOTITLE"), akSteps[iStep].m_pcTitle) << iStep;
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Combo("DATA", i + 1), akSteps[iStep].m_apcData[i]) << iStep << " " << i;
    }
    EXPECT_EQ(Combo("TEXT", 1), "PHATTACK");
    // Bow guns, then broadside guns, from the hull's record.
    EXPECT_EQ(Text("DID_DOCKSHIP_CANNONNUMBER"), "2/6");
}

TEST_F(DockShipInfoTest, FittingAndRemovingAPartLeavesTheMoneyAsItWas)
{
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    // The panel is not opened here, so the sums start from this amount and not from the hooks'
    // money.
    pkInfo->SetLeftMoney(1000.0);
    // With a slot given, the part is charged: the build cost rises from 0 to 100 and the money
    // left falls from 1000 to 900.
    pkInfo->AddPartCost(100.0, 3);
    EXPECT_EQ(Text("DID_DOCK_SHIP_BUILD_MONEY"), "100");
    EXPECT_EQ(Text("DID_DOCK_LEFT_MONEY"), "900");
    pkInfo->RemovePartCost(100.0, 3);
    EXPECT_EQ(pkInfo->GetBuildMoney(), 0.0);
    EXPECT_EQ(pkInfo->GetLeftMoney(), 1000.0);
    EXPECT_EQ(Text("DID_DOCK_LEFT_MONEY"), "1,000");
    // One of the ship's own parts put back gives its price back.
    pkInfo->AddPartCost(100.0, CAppDockShipInfo::NO_SLOT);
    EXPECT_EQ(pkInfo->GetLeftMoney(), 1100.0);
    // Taking the ship's own part off again reverses the refund: 1100 - 100 = 1000, with the build
    // cost back at 0.
    pkInfo->RemovePartCost(100.0, CAppDockShipInfo::NO_SLOT);
    EXPECT_EQ(pkInfo->GetLeftMoney(), 1000.0);
    EXPECT_EQ(pkInfo->GetBuildMoney(), 0.0);
}

TEST_F(DockShipInfoTest, WithoutShipsNothingIsSelectedAndEveryFigureShowsItsZeroText)
{
    CAppShipStatusWindow::GetInstance()->ResetSlots(3);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    // An amount other than zero, so the "0" expected for the money left cannot simply be this
    // value shown.
    pkInfo->SetLeftMoney(500.0);
    pkInfo->Open();
    EXPECT_EQ(pkInfo->GetSelectedSlot(), CAppDockShipInfo::NO_SLOT);
    EXPECT_EQ(Text("DID_DOCKSHIP_CANNONNUMBER"), "0/0");
    EXPECT_EQ(Text("DID_DOCK_SHIP_TURN_SPEED"), "0.0");
    EXPECT_EQ(Text("DID_DOCKSHIP_ACCELARATE"), "0.0");
    EXPECT_EQ(Text("DID_DOCK_SHIP_BALANCE"), "0");
    EXPECT_EQ(Text("DID_DOCK_SHIP_BUILD_MONEY"), "0");
    EXPECT_EQ(Text("DID_DOCK_LEFT_MONEY"), "0");
    EXPECT_EQ(Text("DID_DOCK_SHIP_NAME"), "");
    // Unlike the figures above, the combo lines stay empty without a ship.
    EXPECT_EQ(Combo("DATA", 1), "");
}

TEST_F(DockShipInfoTest, SelectingAShipShowsItsOwnPreviewAtTenTimesItsSizeAndTurnsIt)
{
    ShipInSlotTwo(0, 0);
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    // A second ship in a lower slot, so that finding slot 2 selected shows that the fleet's
    // current ship takes precedence.
    CAppShipData* pkOther = pkFleet->GetOrCreateShip(0);
    pkOther->SetPartItem(0, 0);
    pkFleet->ShowShip(0);
    pkFleet->SelectShip(2);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    pkInfo->Open();
    ASSERT_EQ(pkInfo->GetSelectedSlot(), 2); // the fleet's current ship before the lowest one
    CAppUserShip* pkTwo = pkInfo->GetPreviewShip();
    ASSERT_NE(pkTwo, nullptr);
    EXPECT_EQ(pkInfo->GetPreviewShip(2), pkTwo);
    EXPECT_FLOAT_EQ(pkTwo->GetNode()->GetScale(), CAppDockShipInfo::PREVIEW_SCALE);
    EXPECT_FALSE(pkTwo->GetWaveFloat().IsEnabled());
    // A new preview starts a rebuild: nothing spent, the player's money left.
    EXPECT_EQ(pkInfo->GetLeftMoney(), 4321.0);
    EXPECT_EQ(Text("DID_DOCK_LEFT_MONEY"), "4,321");
    // The dock window works on the slot's record, and the preview carries its parts.
    EXPECT_EQ(CAppDockSystem::GetInstance()->GetWorkingShip(), pkFleet->GetShip(2));
    EXPECT_EQ(pkTwo->GetPartCode(7), 0);
    EXPECT_EQ(pkTwo->GetPartCode(3), CAppShipData::EMPTY_ITEM);

    // One second in ten steps. Only the direction of the turn is checked, so its speed may change
    // without breaking the test.
    for (int32_t i = 0; i < 10; ++i)
        pkInfo->Update(0.1f * i, 0.1f);
    EXPECT_GT(pkInfo->GetHeading(), 0.0f);

    // Another slot hides this preview and makes its own; coming back shows the same one again.
    pkInfo->SelectShip(0);
    CAppUserShip* pkZero = pkInfo->GetPreviewShip();
    ASSERT_NE(pkZero, nullptr);
    EXPECT_NE(pkZero, pkTwo);
    // The preview left behind is hidden by culling its node and is kept, which is why pkTwo can
    // still be used here.
    EXPECT_TRUE(pkTwo->GetNode()->GetAppCulled());
    pkInfo->SelectShip(2);
    EXPECT_EQ(pkInfo->GetPreviewShip(), pkTwo);
    EXPECT_FALSE(pkTwo->GetNode()->GetAppCulled());
    // An empty or locked slot keeps the selection.
    pkInfo->SelectShip(1);
    pkInfo->SelectShip(7);
    EXPECT_EQ(pkInfo->GetSelectedSlot(), 2);

    // Closing gives up the previews of all slots, so pkTwo and pkZero must not be used after this.
    pkInfo->Close();
    EXPECT_EQ(pkInfo->GetPreviewShip(), nullptr);
    EXPECT_EQ(pkInfo->GetPreviewShip(2), nullptr);
    EXPECT_EQ(pkInfo->GetSelectedSlot(), CAppDockShipInfo::NO_SLOT);
}

TEST_F(DockShipInfoTest, TheIconListShowsTheTenSlots)
{
    ShipInSlotTwo(0, 0);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    pkInfo->Open();
    const CAppIconListData* pkList = pkInfo->GetIconList();
    ASSERT_NE(pkList, nullptr);
    // The panel's list and the registered item are one object, so a control bound to that name
    // sees the panel's changes.
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_DOCKSHIPSLOTICONLISTDATA"), pkList);
    ASSERT_EQ(pkList->GetSize(), 10u);
    // 45 empty, 46 locked, 47 a ship.
    const int32_t aiExpected[10] = {45, 45, 47, 46, 46, 46, 46, 46, 46, 46};
    for (uint32_t i = 0; i < 10; ++i)
    {
        const CAppIconData* pkIcon = pkList->GetAt(i);
        // A missing icon counts as -1, so it fails the comparison with its index instead of being
        // dereferenced.
        EXPECT_EQ(pkIcon ? pkIcon->GetItemInfo().m_iValue : -1, aiExpected[i]) << i;
    }
}

TEST_F(DockShipInfoTest, DestroyRequestCarriesTheSlotAndItsThirteenPartKeys)
{
    ShipInSlotTwo(0, 0);
    CAppShipData* pkShip = CAppShipStatusWindow::GetInstance()->GetShip(2);
    // The two bytes of each key differ, so a swapped byte order would show.
    pkShip->SetPartKey(0, 0x1234);
    pkShip->SetPartKey(7, 0x0A0B);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    // Without a preview of the slot nothing is sent.
    EXPECT_FALSE(pkInfo->SendDestroyShip(2));
    EXPECT_TRUE(m_kHooks.m_kDestroy.empty());

    // Opening selects slot 2, the only ship, and builds the preview that the request needs.
    pkInfo->Open();
    ASSERT_TRUE(pkInfo->SendDestroySelectedShip());
    std::vector<std::uint8_t> kExpected = {2, 0x34, 0x12};
    for (int32_t i = 1; i < 13; ++i)
    {
        const std::uint16_t usKey = pkShip->GetPartKey(i);
        kExpected.push_back(static_cast<std::uint8_t>(usKey & 0xFF));
        kExpected.push_back(static_cast<std::uint8_t>(usKey >> 8));
    }
    EXPECT_EQ(m_kHooks.m_kDestroy.size(), 27u);
    EXPECT_EQ(m_kHooks.m_kDestroy, kExpected);
    // Part 7's key starts after the slot byte and seven two-byte keys: 1 + 7 * 2 = 15.
    EXPECT_EQ(m_kHooks.m_kDestroy[15], 0x0B);
    EXPECT_EQ(m_kHooks.m_kDestroy[16], 0x0A);
    EXPECT_FALSE(pkInfo->SendDestroyShip(1)); // an empty slot
    EXPECT_FALSE(pkInfo->SendDestroyShip(-1));
}

TEST_F(DockShipInfoTest, AfterADestroyTheNextShipIsAskedForOrTheSelectionEnds)
{
    ShipInSlotTwo(0, 0);
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->GetOrCreateShip(0)->SetPartItem(0, 0);
    pkFleet->ShowShip(0);
    pkFleet->SelectShip(2);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    pkInfo->Open();
    ASSERT_NE(pkInfo->GetPreviewShip(2), nullptr);

    // The server takes slot 2's ship: its preview goes and slot 0 is asked for as the current ship.
    pkFleet->RemoveShip(2);
    pkInfo->OnShipDestroyed(2);
    EXPECT_EQ(pkInfo->GetPreviewShip(2), nullptr);
    EXPECT_EQ(pkInfo->GetPreviewShip(), nullptr);
    // Asking for slot 0 does not select it; the selection stays empty until SelectShip is called.
    EXPECT_EQ(pkInfo->GetSelectedSlot(), CAppDockShipInfo::NO_SLOT);
    EXPECT_EQ(m_kHooks.m_kSelects, std::vector<std::uint8_t>{0});
    // The dock still has a working ship record, but it no longer belongs to a slot.
    EXPECT_EQ(CAppDockSystem::GetInstance()->GetWorkingShip()->GetSlotIndex(), CAppShipData::EMPTY_SLOT_INDEX);
    EXPECT_EQ(pkInfo->GetIconList()->GetAt(2)->GetItemInfo().m_iValue, 45);

    // The last ship goes: nothing more is asked for.
    pkInfo->SelectShip(0);
    pkFleet->RemoveShip(0);
    pkInfo->OnShipDestroyed(0);
    // The one entry is the earlier request for slot 0.
    EXPECT_EQ(m_kHooks.m_kSelects.size(), 1u);
    EXPECT_EQ(pkInfo->GetSelectedSlot(), CAppDockShipInfo::NO_SLOT);
    // Out-of-range slots from a message are ignored.
    pkInfo->OnShipDestroyed(200);
    pkInfo->OnShipDestroyed(-3);
}
} // namespace

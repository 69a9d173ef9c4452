// The dock's ship statistics panel on generated part records: the reload, range and balance texts, the combo
// block's four modes, the money of fitting and removing a part, and a fleet without ships.
#include "CAppDockWindows.h"

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppShipStatusWindow.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
// Runs the dock panel against item tables built in a test folder and a real fleet object, so the
// expected texts follow from the part rows written here.
class DockShipInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running on tables that were not
        // loaded; TearDown still runs.
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        // Row 0 of both weapon kinds: attack 30, reload 2500 ms, range 4500 tenths, critical 5.
        for (int32_t iKind : {item_tbl_ship_nweapon, item_tbl_ship_cweapon})
        {
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iAttack), 30));
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iAttackDelayMs), 2500));
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iMaxRange), 4500));
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppShipItemRecord, m_iCritical), 5));
        }
    }
    void TearDown() override
    {
        // The windows go before the registries, in the reverse of the order they were set up. Both
        // are singletons, so without this a fleet or a money figure would carry over into the next
        // test.
        CAppDockShipInfo::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        DestroyDataRegistries();
    }
    static void Put(int32_t iKind, std::size_t stOffset, int32_t iValue)
    {
        // A failed assertion leaves only this helper: the test is marked as failed, but the caller
        // goes on.
        ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, static_cast<uint32_t>(stOffset), iValue));
    }
    // A ship in slot 2 of three owned slots: hull row 0 (guns 2/6; defence 4, protection 1, energy recovery 5),
    // front row 0 (defence 6, protection 2), both weapons row 0 (nothing else); the fleet selects none.
    static void ShipInSlotTwo(int32_t iHullBalance, int32_t iFrontBalance)
    {
        struct Column
        {
            std::size_t m_stOffset;
            int32_t m_aiValues[4]; // hull, front, weapon, weapon
        };
        // All four rows are written for each column, zeros included, so a repeated call leaves
        // nothing of the previous balance. The sums are what the defence mode expects: 4 + 6 = 10
        // defence, 1 + 2 = 3 protection, 5 energy recovery.
        const Column akColumns[] = {{offsetof(CAppShipItemRecord, m_iBalance), {iHullBalance, iFrontBalance, 0, 0}},
                                    {offsetof(CAppShipItemRecord, m_iPhysicalDefence), {4, 6, 0, 0}},
                                    {offsetof(CAppShipItemRecord, m_iArmour), {1, 2, 0, 0}},
                                    {offsetof(CAppShipItemRecord, m_iENRegen), {5, 0, 0, 0}}};
        const int32_t aiKinds[4] = {item_tbl_ship_body, item_tbl_ship_front, item_tbl_ship_nweapon,
                                    item_tbl_ship_cweapon};
        for (const Column& kColumn : akColumns)
            for (int32_t i = 0; i < 4; ++i)
                Put(aiKinds[i], kColumn.m_stOffset, kColumn.m_aiValues[i]);
        Put(item_tbl_ship_body, offsetof(CAppShipItemRecord, m_iBowGuns), 2);
        Put(item_tbl_ship_body, offsetof(CAppShipItemRecord, m_iBroadsideGuns), 6);
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        // Drops the ship and the selection of an earlier call, so the next line makes a new
        // record.
        pkFleet->ResetSlots(3);
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(2);
        // Emptied first so that exactly the four parts below are fitted. Item 0 there means row 0
        // of the part's table, not a missing part.
        for (int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
            pkShip->SetPartItem(i, CAppShipData::EMPTY_ITEM);
        for (int32_t iPart : {0, 1, 7, 8})
            pkShip->SetPartItem(iPart, 0);
        // Has to follow GetOrCreateShip, as ShowShip ignores a slot without a ship.
        pkFleet->ShowShip(2);
    }
    static std::string Text(const char* pcName) { return CAppDockShipInfo::GetInstance()->GetText(pcName); }
    static std::string Combo(const char* pcKind, int32_t iLine)
    {
        return Text((std::string("DID_DOCK_COMBO") + pcKind + std::to_string(iLine)).c_str());
    }

    // Declared before the tables, which take its path when they are built; members are destroyed
    // in reverse, so the folder also outlasts them.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
};

TEST_F(DockShipInfoTest, ReloadRangeAndSumTexts)
{
    // 2500 ms over 1000 keeps one decimal, and the unit text is appended as given.
    EXPECT_EQ(CAppDockShipInfo::FormatReload(2500, "SECOND"), "2.5SECOND");
    EXPECT_EQ(CAppDockShipInfo::FormatRange(4500, false), "450m");
    EXPECT_EQ(CAppDockShipInfo::FormatRange(4500, true), "450.0m");
    struct Case
    {
        int32_t m_iHull;
        int32_t m_iFront;
        const char* m_pcShown;
    };
    // The shown balance is hull plus front: 2 + 3 gives "+5" with an explicit sign, -5 + 2 gives
    // "-3", and a zero sum has no sign.
    for (const Case& kCase : {Case{0, 0, "0"}, Case{2, 3, "+5"}, Case{-5, 2, "-3"}})
    {
        ShipInSlotTwo(kCase.m_iHull, kCase.m_iFront);
        // Opened again for each case, so the panel has to read the rebuilt ship and not keep the
        // earlier sum.
        CAppDockShipInfo::GetInstance()->Open();
        EXPECT_EQ(Text("DID_DOCK_SHIP_BALANCE"), kCase.m_pcShown) << kCase.m_iHull << " " << kCase.m_iFront;
    }
}

TEST_F(DockShipInfoTest, ComboCyclesThroughItsFourModes)
{
    ShipInSlotTwo(0, 0);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    // Stops the test at the check below if another slot is chosen, as the later figures all depend
    // on this ship.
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
    // Step 0 checks the state right after Open; the next four follow one NextCombo each, and the
    // last shows the wrap, as 4 % 4 is mode 0 again. Both weapon rows hold the same figures, so
    // the title is what tells the first two modes apart.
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
    // Bow guns, then broadside guns of the hull row.
    EXPECT_EQ(Text("DID_DOCKSHIP_CANNONNUMBER"), "2/6");
}

TEST_F(DockShipInfoTest, FittingAndRemovingAPartLeavesTheMoneyAsItWas)
{
    // Open is not called here, so the money texts have to come from the cost calls themselves.
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    pkInfo->SetLeftMoney(1000.0);
    // With a real slot number the price is spent: 1000 - 100 leaves 900, and the build money rises
    // to 100. Whole amounts like these are exact in a double, so the comparisons need no
    // tolerance.
    pkInfo->AddPartCost(100.0, 3);
    EXPECT_EQ(Text("DID_DOCK_SHIP_BUILD_MONEY"), "100");
    EXPECT_EQ(Text("DID_DOCK_LEFT_MONEY"), "900");
    pkInfo->RemovePartCost(100.0, 3);
    EXPECT_EQ(pkInfo->GetBuildMoney(), 0.0);
    EXPECT_EQ(pkInfo->GetLeftMoney(), 1000.0);
    EXPECT_EQ(Text("DID_DOCK_LEFT_MONEY"), "1,000");
    // One of the ship's own parts put back gives its price back.
    pkInfo->AddPartCost(100.0, CAppDockShipInfo::NO_SLOT);
    // With NO_SLOT the direction turns round: adding the part raises the money left to 1100, and
    // removing it takes the 100 away again.
    EXPECT_EQ(pkInfo->GetLeftMoney(), 1100.0);
    pkInfo->RemovePartCost(100.0, CAppDockShipInfo::NO_SLOT);
    EXPECT_EQ(pkInfo->GetLeftMoney(), 1000.0);
    EXPECT_EQ(pkInfo->GetBuildMoney(), 0.0);
}

TEST_F(DockShipInfoTest, WithoutShipsNothingIsSelectedAndEveryFigureShowsItsZeroText)
{
    // Three slots are owned but none holds a ship, so the panel has nothing to fall back on.
    CAppShipStatusWindow::GetInstance()->ResetSlots(3);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    // A non-zero amount before Open, so the "0" expected for the money left can't be just an
    // untouched starting value.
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
    // Empty here rather than "0", unlike the shooting mode of a ship without crew.
    EXPECT_EQ(Combo("DATA", 1), "");
}
} // namespace

/*
 * Drives the fleet status window through its setters and reads the outcome back mostly from named
 * entries in the data registry, the numbers, texts and colours it publishes. SetUp creates the
 * registries before it fetches the window, and TearDown destroys them in reverse order, so each
 * test starts with a fresh window. Most tests first call Fleet to own slots, place ships and
 * select one, then set a maximum before the values measured against it. The speed test also brings
 * in the ship control HUD.
 */
#include "CAppShipStatusWindow.h"

#include <string>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppShipControlHud.h"

class ShipStatusWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_pkFleet = CAppShipStatusWindow::GetInstance();
    }
    void TearDown() override
    {
        // The window goes before the registries it publishes into.
        CAppShipStatusWindow::DestroyInstance();
        DestroyDataRegistries();
    }
    // Owned slots 0..iOwned-1, ships in the given slots, the first of them selected.
    void Fleet(int32_t iOwned, std::initializer_list<int32_t> kShips)
    {
        // The slots must be owned before ships are put into them, and the selection comes last
        // because an empty slot cannot be selected.
        m_pkFleet->ResetSlots(iOwned);
        for (int32_t iSlot : kShips)
        {
            m_pkFleet->GetOrCreateShip(iSlot);
            m_pkFleet->ShowShip(iSlot);
        }
        m_pkFleet->SelectShip(m_pkFleet->GetFirstShipSlot());
    }
    static CAppNumericData* Number(const char* pcName)
    {
        // The cast is unchecked, so the name must belong to a numeric entry; text entries go
        // through Text.
        return static_cast<CAppNumericData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    }
    static CAppStringData* Text(const char* pcName)
    {
        return static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    }
    // White also has red at 1, so green is what tells the two colours apart.
    static bool IsRed(const NiColorA& kColour) { return kColour.r == 1.0f && kColour.g == 0.0f; }

    CAppShipStatusWindow* m_pkFleet = nullptr;
};

TEST_F(ShipStatusWindowTest, CountsAndSelectionFollowOwnedSlotsWithShips)
{
    Fleet(3, {0, 2});
    // GetShipCount counts owned slots, with or without a ship; GetUsableShipCount counts the ships
    // in them.
    EXPECT_EQ(m_pkFleet->GetShipCount(), 3);
    EXPECT_EQ(m_pkFleet->GetUsableShipCount(), 2);
    EXPECT_EQ(m_pkFleet->GetFirstShipSlot(), 0);
    EXPECT_TRUE(m_pkFleet->IsSlotWithoutShip(1));
    // Slots 3 and 10 lie outside the three owned ones and also answer true, so this answer does
    // not mean that a slot is owned and free.
    EXPECT_TRUE(m_pkFleet->IsSlotWithoutShip(3));
    EXPECT_TRUE(m_pkFleet->IsSlotWithoutShip(10));
    // Selecting an empty slot is ignored and the old selection stays.
    m_pkFleet->SelectShip(1);
    EXPECT_EQ(m_pkFleet->GetSelectedSlot(), 0);

    m_pkFleet->SelectShip(2);
    // Removing the selected ship clears the selection; it does not move on to the ship still in
    // slot 0.
    m_pkFleet->RemoveShip(2);
    EXPECT_EQ(m_pkFleet->GetSelectedSlot(), CAppShipStatusWindow::NO_SLOT);

    m_pkFleet->RemoveShip(0);
    m_pkFleet->ResetIfNoShip();
    EXPECT_EQ(m_pkFleet->GetFirstShipSlot(), CAppShipStatusWindow::NO_SLOT);
    EXPECT_EQ(Number("DID_CURSELECTSHIP")->GetUInt(), CAppShipStatusWindow::NO_SLOT);
}

TEST_F(ShipStatusWindowTest, DurabilityIsClampedAndWarnsAtTenPercent)
{
    Fleet(1, {0});
    m_pkFleet->SetShownMaxDurability(100);
    struct Case
    {
        int32_t m_iValue;
        uint32_t m_uiShown;
        bool m_bRed;
    };
    // The limit is inclusive: 10 of 100 is red and 11 is not. Values outside 0 to 100 are shown as
    // the nearer end, so 120 shows 100 and -5 shows 0.
    const Case akCases[] = {{120, 100, false}, {10, 10, true}, {11, 11, false}, {-5, 0, true}};
    for (const Case& kCase : akCases)
    {
        m_pkFleet->SetDurability(0, kCase.m_iValue);
        EXPECT_EQ(Number("DID_SHIP_DURA")->GetUInt(), kCase.m_uiShown) << kCase.m_iValue;
        EXPECT_EQ(IsRed(Number("DID_SHIP_DURA")->m_kColor), kCase.m_bRed) << kCase.m_iValue;
        // The last durability keeps the value as received, 120 or -5, not the clamped one.
        EXPECT_EQ(m_pkFleet->GetLastDurability(), kCase.m_iValue);
    }
    // Left by the last case, -5, so the gauge text uses the clamped value too.
    EXPECT_STREQ(Text("DID_SHIP_INFODURAGAGESTRING")->GetText(), "0 / 100");

    // Without a maximum nothing is red.
    EXPECT_EQ(CAppShipStatusWindow::Warning(0, 0, 10), (CAppShipStatusWindow::Colour{1, 1, 1, 1}));
    EXPECT_EQ(CAppShipStatusWindow::Warning(100, 10, 10), (CAppShipStatusWindow::Colour{1, 0, 0, 1}));
}

TEST_F(ShipStatusWindowTest, DamageTextIsCappedAtFiftyPercentInRed)
{
    Fleet(1, {0});
    m_pkFleet->SetShownMaxDurability(100);
    // 40 of 100 repair points means 60 percent lost, which is shown as the cap of 50 in red.
    m_pkFleet->SetRepairPoints(0, 40);
    EXPECT_STREQ(Text("DID_SHIP_RPRATE")->GetText(), "DESTROYPERCENT 50%");
    EXPECT_TRUE(IsRed(Text("DID_SHIP_RPRATE")->m_kColor));
    m_pkFleet->SetRepairPoints(0, 60);
    EXPECT_STREQ(Text("DID_SHIP_RPRATE")->GetText(), "DESTROYPERCENT 40%");
    EXPECT_FALSE(IsRed(Text("DID_SHIP_RPRATE")->m_kColor));
    EXPECT_EQ(Number("DID_SHIP_RPDURA")->GetUInt(), 60u);
    // A maximum of 0 shows no damage instead of dividing by it.
    m_pkFleet->SetShownMaxDurability(0);
    EXPECT_STREQ(Text("DID_SHIP_RPRATE")->GetText(), "DESTROYPERCENT 0%");
    // Server values at the ends of the range: repair points far above the maximum show no damage, far below it the
    // capped 50 percent.
    m_pkFleet->SetShownMaxDurability(1);
    // The loss is 1 - INT32_MAX, a negative number, and shows as 0 percent.
    m_pkFleet->SetRepairPoints(0, INT32_MAX);
    EXPECT_STREQ(Text("DID_SHIP_RPRATE")->GetText(), "DESTROYPERCENT 0%");
    m_pkFleet->SetShownMaxDurability(INT32_MAX);
    // INT32_MAX minus INT32_MIN is 4294967295, which does not fit in int32_t, so the loss has to
    // be worked out in a wider type to reach the cap.
    m_pkFleet->SetRepairPoints(0, INT32_MIN);
    EXPECT_STREQ(Text("DID_SHIP_RPRATE")->GetText(), "DESTROYPERCENT 50%");
}

TEST_F(ShipStatusWindowTest, StatisticsShowSpeedsResistancesAndComboPages)
{
    Fleet(1, {0});
    m_pkFleet->SetShipStat(14, 55);
    m_pkFleet->SetShipStat(15, 0);
    m_pkFleet->SetShipStat(13, 7);
    m_pkFleet->SetShipStat(7, 12);
    m_pkFleet->SetShipStat(21, 300);
    m_pkFleet->SetShipStat(22, 2500);
    m_pkFleet->SetShipStat(23, 455);
    m_pkFleet->SetShipStat(25, 9);
    m_pkFleet->SetShipStat(5, 41);
    m_pkFleet->SetShipStat(37, 1); // outside the table: ignored
    m_pkFleet->SetShipStat(-1, 1);
    // Turns the stored statistics into the texts checked below.
    m_pkFleet->RefreshShipStats();
    // Statistic 14 is in tenths, so 55 reads "5.5", and it feeds both speed and acceleration.
    // Statistic 13 is shown in whole units as "7.0", and a 0, as in statistic 15, gives an empty
    // text.
    EXPECT_STREQ(Text("DID_SHIPSPEED")->GetText(), "5.5");
    EXPECT_STREQ(Text("DID_SHIP_ACCLERATOR")->GetText(), "5.5");
    EXPECT_STREQ(Text("DID_SHIP_RETARDATION")->GetText(), "");
    EXPECT_STREQ(Text("DID_SHIPTURN")->GetText(), "7.0");
    EXPECT_STREQ(Text("DID_SHIPBOMB")->GetText(), "12");
    EXPECT_EQ(m_pkFleet->GetShipStat(37), 0);

    // Left page 0 (bombardment), right page 1; the left side cycles 0 -> 1 -> 2 -> 3 -> 0.
    EXPECT_EQ(m_pkFleet->GetPage(0), 0);
    EXPECT_EQ(m_pkFleet->GetPage(1), 1);
    EXPECT_STREQ(Text("DID_SHIP_COMBO_LDATA1")->GetText(), "300");
    // Fractions are cut, not rounded: 2500 is divided by 1000 and shows 2, and below it 455 is
    // divided by 10 and shows 45.
    EXPECT_STREQ(Text("DID_SHIP_COMBO_LDATA2")->GetText(), "2SECOND");
    EXPECT_STREQ(Text("DID_SHIP_COMBO_LDATA3")->GetText(), "45m");
    EXPECT_STREQ(Text("DID_SHIP_COMBO_LDATA4")->GetText(), "9%");
    for (int32_t i = 0; i < 3; ++i)
        m_pkFleet->CyclePage(0);
    EXPECT_EQ(m_pkFleet->GetPage(0), 3);
    EXPECT_STREQ(Text("DID_SHIP_COMBO_LEFTTITLE")->GetText(), "DEF");
    // The same left-hand entries serve every page, so statistic 5 now stands where page 0 had
    // shown 300.
    EXPECT_STREQ(Text("DID_SHIP_COMBO_LDATA1")->GetText(), "41");
    m_pkFleet->CyclePage(0);
    EXPECT_EQ(m_pkFleet->GetPage(0), 0);

    // A statistic that falls back to 0 must clear its old text, not leave "5.5" standing.
    m_pkFleet->SetShipStat(14, 0);
    m_pkFleet->RefreshShipStats();
    EXPECT_STREQ(Text("DID_SHIPSPEED")->GetText(), "");
}

TEST_F(ShipStatusWindowTest, CrewWithoutReferenceHasConditionSix)
{
    // Fleet has not been called yet, so there is no ship to take a crew from.
    EXPECT_EQ(m_pkFleet->GetCrewCondition(), 6) << "no ship";
    Fleet(1, {0});
    m_pkFleet->SetCrew(12);
    EXPECT_EQ(m_pkFleet->GetCrewCondition(), 0);
    m_pkFleet->SetCrewCondition(3);
    EXPECT_EQ(m_pkFleet->GetCrewCondition(), 3);
    // 0xFFFF means no crew; the condition of 3 set before no longer counts.
    m_pkFleet->SetCrew(0xFFFF);
    EXPECT_EQ(m_pkFleet->GetCrewCondition(), 6);
}

// The current speed shows in "DID_SHIPCURRSPEED" and fills the ship control HUD's speed bar as a fraction of the
// top speed; while the top speed is not positive the bar's target is empty, and the HUD keeps it within 0 to 1.
TEST_F(ShipStatusWindowTest, TheCurrentSpeedFillsTheHudsSpeedBarAgainstTheTopSpeed)
{
    // The HUD must exist for the bar to be filled; no ship is needed, as Fleet is not called here.
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    struct Case
    {
        float m_fTop;
        float m_fSpeed;
        float m_fTarget;
    };
    for (const Case& kCase : {Case{2000.0f, 500.0f, 0.25f}, Case{500.0f, 500.0f, 1.0f}, Case{0.0f, 300.0f, 0.0f},
                              Case{-5.0f, 300.0f, 0.0f}, Case{2000.0f, 4000.0f, 1.0f}, Case{2000.0f, 0.0f, 0.0f}})
    {
        // 0.5 is none of the expected targets, so a target left unwritten would fail the check.
        pkHud->SetSpeedTarget(0.5f);
        // The top speed goes first so that the fraction is taken against this case's value: 500 of
        // 2000 gives 0.25, and 4000 of 2000 gives 2, held at 1.
        m_pkFleet->SetMaxSpeed(kCase.m_fTop);
        m_pkFleet->SetCurrentSpeed(kCase.m_fSpeed);
        EXPECT_FLOAT_EQ(pkHud->GetSpeedTarget(), kCase.m_fTarget) << kCase.m_fTop << " " << kCase.m_fSpeed;
        EXPECT_FLOAT_EQ(Number("DID_SHIPCURRSPEED")->GetFloat(), kCase.m_fSpeed);
        EXPECT_FLOAT_EQ(Number("DID_SHIPMAXSPEED")->GetFloat(), kCase.m_fTop);
    }
    // TearDown does not destroy the HUD, so the test that created it does.
    CAppShipControlHud::DestroyInstance();
    // Without the HUD the window still keeps the speed.
    m_pkFleet->SetCurrentSpeed(70.0f);
    EXPECT_FLOAT_EQ(m_pkFleet->GetCurrentSpeed(), 70.0f);
}

TEST_F(ShipStatusWindowTest, EnergyWarnsAtTenPercent)
{
    Fleet(1, {0});
    m_pkFleet->SetMaxEnergy(50);
    // 5 of 50 is exactly 10 percent and warns; 6 is 12 percent and does not.
    m_pkFleet->SetEnergy(0, 5);
    EXPECT_TRUE(IsRed(Number("DID_CURENERGY")->m_kColor));
    m_pkFleet->SetEnergy(0, 6);
    EXPECT_FALSE(IsRed(Number("DID_CURENERGY")->m_kColor));
    EXPECT_STREQ(Text("DID_SHIP_INFOENERGEGAGESTRING")->GetText(), "6 / 50");
}

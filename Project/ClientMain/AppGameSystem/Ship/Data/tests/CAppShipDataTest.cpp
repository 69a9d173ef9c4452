/*
 * Checks ship data, and the ship object that wraps it, against item tables the fixture writes
 * itself. SetUp gives four body rows their size letters, level needs and gun counts, and a service
 * stub answers for the avatar's level and the world type. Each test then fills a ship through its
 * setters and reads back the derived answers: which slots exist, whether it may sail, costs, texts
 * and icons. The tables and the stub have to be in place before a ship is asked anything, because
 * those answers are looked up at that moment.
 */
#include "CAppShipData.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppIconData.h"
#include "CAppItemSkillServicesStub.h"
#include "CAppShipObject.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// The avatar's naval level and the world type.
class ShipTestServices : public CAppItemSkillServicesStub
{
public:
    // Registers itself as the services the game code asks and clears that registration when
    // destroyed, so two of these must not be alive together.
    ShipTestServices() { SetItemSkillServices(this); }
    ~ShipTestServices() override { SetItemSkillServices(nullptr); }
    // Kind 1 alone returns the level; a caller asking for another kind gets 0 and would miss the
    // level of 10 that the rows need.
    int32_t GetAvatarLevel(int32_t iKind) override { return iKind == 1 ? m_iLevel : 0; }
    bool IsPortWorld() override { return m_bPort; }
    // Well above the required 10, so level rules pass until a test lowers it.
    int32_t m_iLevel = 50;
    bool m_bPort = false;
};

class ShipDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on
        // half-filled tables.
        ASSERT_TRUE(m_kTables.IsLoaded());
        // Body rows 0-3: sizes "m", "S", "G", none; every part row needs naval level 10.
        const char* apcSizes[] = {"m", "S", "G", "X"};
        for (uint16_t r = 0; r < 4; r++)
        {
            ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_ship_body, r, offsetof(CAppShipItemRecord, m_acType),
                                                   apcSizes[r], 12));
            // Walks the item kinds as consecutive integers from body to flag, so the kinds in
            // between get the level need on these rows too.
            for (int32_t iKind = item_tbl_ship_body; iKind <= item_tbl_ship_flag; iKind++)
                ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, r, offsetof(CAppShipItemRecord, m_iSeaLevel), 10));
        }
        // Row 0 is the one body given guns here; the gun counts of 2 and 6 in later tests come
        // from it.
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_iBowGuns), 2));
        ASSERT_TRUE(
            ItemTableTree::PutItemI32(item_tbl_ship_body, 0, offsetof(CAppShipItemRecord, m_iBroadsideGuns), 6));
    }

    // The order of these members matters: the tables are built from the folder's path, and
    // destruction runs backwards, so the services are unregistered before the tables and the
    // folder go.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    ShipTestServices m_kLevel;
};

TEST_F(ShipDataTest, SizeClassDecidesSlotsAndCompleteness)
{
    // The lower-case "m" of row 0 still counts as SIZE_M.
    EXPECT_EQ(CAppShipSizeClassOfBody(0), CAppShipData::SIZE_M);
    EXPECT_EQ(CAppShipSizeClassOfBody(1), CAppShipData::SIZE_S);
    EXPECT_EQ(CAppShipSizeClassOfBody(2), CAppShipData::SIZE_G);
    EXPECT_EQ(CAppShipSizeClassOfBody(3), CAppShipData::SIZE_NONE);
    // Row 40 was never written by SetUp and gives the same answer as the unknown letter of row 3.
    EXPECT_EQ(CAppShipSizeClassOfBody(40), CAppShipData::SIZE_NONE);

    struct Case
    {
        uint16_t m_usBody;
        std::vector<int32_t> m_kHull; // hull slots 0-6 that exist (and must be filled)
    };
    // Row 3 has no size class yet gets the same hull slots as the small ship, 0 and 3.
    const Case akCases[] = {{0, {0, 1, 3, 5}}, {1, {0, 3}}, {2, {0, 1, 2, 3, 4, 5, 6}}, {3, {0, 3}}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_usBody);
        CAppShipDataPtr spShip = new CAppShipData;
        spShip->SetPartItem(0, kCase.m_usBody);
        for (int32_t iSlot = 0; iSlot < 13; iSlot++)
        {
            const bool bHull = std::find(kCase.m_kHull.begin(), kCase.m_kHull.end(), iSlot) != kCase.m_kHull.end();
            EXPECT_EQ(spShip->IsHullSlot(iSlot), bHull) << iSlot;
            // Slots 7 to 12 exist for every body, whatever its size; they are not needed for
            // completeness.
            EXPECT_EQ(spShip->HasSlot(iSlot), bHull || iSlot >= 7) << iSlot;
        }
        // Filling the required slots one by one: complete only with the last.
        for (size_t i = 1; i < kCase.m_kHull.size(); i++)
        {
            // The body already fills slot 0, so the loop starts at index 1 and checks before each
            // fill. Body row 0 is seen incomplete with slots {0}, {0, 1} and {0, 1, 3}, and
            // becomes complete with slot 5.
            EXPECT_FALSE(spShip->IsComplete());
            spShip->SetPartItem(kCase.m_kHull[i], 1);
        }
        EXPECT_TRUE(spShip->IsComplete());
        EXPECT_TRUE(spShip->CanUseAllParts());
        // Without the body or slot 3 no class is complete.
        spShip->SetPartItem(3, CAppShipData::EMPTY_ITEM);
        EXPECT_FALSE(spShip->IsComplete());
    }
    CAppShipDataPtr spEmpty = new CAppShipData;
    EXPECT_FALSE(spEmpty->IsComplete());
    // With no body there is no row to take a level need from, and the answer is no even at level
    // 50.
    EXPECT_FALSE(spEmpty->CanUseBody());
}

TEST_F(ShipDataTest, LevelRulesAndSailing)
{
    CAppShipDataPtr spShip = new CAppShipData;
    // These four slots are the full hull of the medium body in row 0, so completeness is settled
    // and just level and durability vary below.
    for (int32_t iSlot : {0, 1, 3, 5})
        spShip->SetPartItem(iSlot, 0);
    spShip->SetMaxDurability(100);
    spShip->SetCurDurability(50);
    EXPECT_TRUE(spShip->CanSail());
    // One below the required 10, which blocks the body, the parts and with them sailing.
    m_kLevel.m_iLevel = 9;
    EXPECT_FALSE(spShip->CanUseBody());
    EXPECT_FALSE(spShip->CanUseAllParts());
    EXPECT_FALSE(spShip->CanSail());
    // The level is back at the required 10, which leaves the durability of 0 as the reason to
    // refuse.
    m_kLevel.m_iLevel = 10;
    spShip->SetCurDurability(0);
    EXPECT_FALSE(spShip->CanSail());
    EXPECT_EQ(spShip->GetGunCount(0), 2);
    // Sides 2 and 3 each report the full broadside figure of 6; it is not split between them.
    EXPECT_EQ(spShip->GetGunCount(2), 6);
    EXPECT_EQ(spShip->GetGunCount(3), 6);
    EXPECT_EQ(spShip->GetGunCount(1), 0);
}

TEST_F(ShipDataTest, DurabilityFiguresAndStateTexts)
{
    CAppShipDataPtr spShip = new CAppShipData;
    EXPECT_STREQ(spShip->GetShipStateKey(), "SHIPSTATE_NOTENOUGHPARTS");
    // Missing parts outrank durability in the state text, so the small body and its slot 3 go in
    // first.
    spShip->SetPartItem(0, 1);
    spShip->SetPartItem(3, 1);
    struct Case
    {
        int32_t m_iMax, m_iCur, m_iRP;
        const char* m_pcState;
        float m_fDamage;
        int32_t m_iRepair, m_iRecovery;
    };
    // Damage is measured from the current durability, not from RP: 400 of 1000 gives 60 percent
    // although RP is 600. That row is also the one with RP above the current value, and the one
    // with a recovery cost. At a maximum of 100, 0 asks for repair, 29 counts as destroyed and 30
    // as good.
    const Case akCases[] = {
        {100, 0, 0, "SHIPSTATE_NEEDREPARE", 100.0f, 25, 0}, {100, 29, 29, "SHIPSTATE_DESTROYED", 71.0f, 19, 0},
        {100, 30, 30, "SHIPSTATE_GOOD", 70.0f, 19, 0},      {1000, 400, 600, "SHIPSTATE_GOOD", 60.0f, 105, 25},
        {1000, 1000, 1000, "SHIPSTATE_GOOD", 0.0f, 0, 0},   {0, 5, 5, "SHIPSTATE_DESTROYED", 0.0f, 0, 0},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.m_iMax << " " << kCase.m_iCur << " " << kCase.m_iRP);
        spShip->SetMaxDurability(kCase.m_iMax);
        spShip->SetCurDurability(kCase.m_iCur);
        spShip->SetRPDurability(kCase.m_iRP);
        EXPECT_STREQ(spShip->GetShipStateKey(), kCase.m_pcState);
        EXPECT_EQ(spShip->GetDamagePercent(), kCase.m_fDamage);
        // The repair cost is compared for a positive maximum; the row with maximum 0 still checks
        // that damage comes out as 0.
        if (kCase.m_iMax > 0)
        {
            EXPECT_EQ(spShip->GetRepairCost(), kCase.m_iRepair);
        }
        EXPECT_EQ(spShip->GetRecoveryCost(), kCase.m_iRecovery);
    }
}

TEST_F(ShipDataTest, CrewStatisticsAndFusionOptions)
{
    CAppShipDataPtr spShip = new CAppShipData;
    EXPECT_STREQ(spShip->GetCrewName(), " ");
    spShip->SetCrew(1);
    spShip->SetCrewState(3);
    EXPECT_EQ(spShip->GetCrewStateModifier(), -10);
    EXPECT_STRNE(spShip->GetCrewStateText(), " ");
    // Taking the crew away blanks the state text and drops the modifier without another
    // SetCrewState call.
    spShip->SetCrew(CAppShipData::NO_CREW);
    EXPECT_STREQ(spShip->GetCrewStateText(), " ");
    EXPECT_EQ(spShip->GetCrewStateModifier(), 0);

    // The statistics lie in the server's stat-id order.
    const int32_t aiOrder[] = {0,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 13,
                               21, 22, 23, 24, 26, 25, 28, 29, 30, 31, 33, 36, 35, 34};
    for (int32_t iField = 0; iField < CAppShipData::STAT_CNT; iField++)
    {
        // Each field gets its own value, so a swapped id would show: id 14 sits at index 11 and
        // must be read back as 111 from field 11.
        EXPECT_TRUE(spShip->SetStatById(aiOrder[iField], 100 + iField));
        EXPECT_EQ(spShip->GetStat(iField), 100 + iField);
    }
    // Gaps in the id list, the id after the highest (36) and a negative one are refused, and the
    // loop below proves that no field changed.
    for (int32_t iUnknown : {1, 3, 16, 27, 32, 37, -1})
        EXPECT_FALSE(spShip->SetStatById(iUnknown, 5)) << iUnknown;
    for (int32_t iField = 0; iField < CAppShipData::STAT_CNT; iField++)
        EXPECT_EQ(spShip->GetStat(iField), 100 + iField);

    const int32_t iTooMany = 14;
    spShip->SetPartFusionCount(7, &iTooMany);
    // The count of 14 is cut to 10, which makes 9 the last valid record index.
    EXPECT_EQ(spShip->GetPartFusionCount(7), 10);
    spShip->SetPartFusionOption(9, 7, 1, 2, 3, 4, 5);
    spShip->SetPartFusionValue(9, 7, 6);
    spShip->SetPartFusionOption(10, 7, 9, 9, 9, 9, 9); // past the records: ignored
    int32_t aiFirst[2], iSecond, iThird, iFourth;
    // The first two options come back as a pair and the last as iFourth, while the value 6 is
    // stored beside them and read separately.
    ASSERT_TRUE(spShip->GetPartFusionOption(9, 7, aiFirst, iSecond, iThird, iFourth));
    EXPECT_EQ(aiFirst[0], 1);
    EXPECT_EQ(aiFirst[1], 2);
    EXPECT_EQ(iFourth, 5);
    EXPECT_EQ(spShip->GetPartFusionValue(9, 7), 6);
    EXPECT_FALSE(spShip->GetPartFusionOption(10, 7, aiFirst, iSecond, iThird, iFourth));

    spShip->SetPartKey(5, 77);
    int32_t iSlot = -1;
    uint16_t usItem = 0;
    // The key alone is enough to find a slot: slot 5 holds no item, so the search succeeds and
    // reports EMPTY_ITEM.
    EXPECT_TRUE(spShip->FindPartByKey(77, iSlot, usItem));
    EXPECT_EQ(iSlot, 5);
    EXPECT_EQ(usItem, CAppShipData::EMPTY_ITEM);
}

TEST_F(ShipDataTest, ShipObjectIconsBySlotState)
{
    CAppShipObject kObject;
    EXPECT_TRUE(kObject.IsLocked());
    EXPECT_TRUE(kObject.IsEmpty());
    m_kLevel.m_bPort = true;
    // The caller owns the icon CreateIcon returns; each reset below deletes the previous one.
    std::unique_ptr<CAppIconData> spIcon(kObject.CreateIcon());
    EXPECT_TRUE(spIcon->HasCodePrefix("def003"));
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 46);

    kObject.Clear();
    spIcon.reset(kObject.CreateIcon());
    EXPECT_TRUE(spIcon->HasCodePrefix("def002"));
    EXPECT_EQ(spIcon->GetItemInfo().m_iKind, 48);
    EXPECT_EQ(kObject.GetFrontGunCount(), 0);

    CAppShipDataPtr spData;
    kObject.GetShipData(spData);
    // spData refers to the object's own ship data, so changes made through it show up in kObject's
    // icon and gun counts.
    spData->SetSlotIndex(0);
    spData->SetPartItem(0, 0);
    spIcon.reset(kObject.CreateIcon());
    EXPECT_EQ(spIcon->GetItemInfo().m_iKind, item_tbl_ship_body);
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 47);
    EXPECT_EQ(kObject.GetFrontGunCount(), 2);
    EXPECT_EQ(kObject.GetSideGunCount(), 6);
    EXPECT_NE(kObject.GetName(), nullptr);
    // One reference is kObject's and one is spData's; making icons has left none behind.
    EXPECT_EQ(spData->GetRefCount(), 2u);
}

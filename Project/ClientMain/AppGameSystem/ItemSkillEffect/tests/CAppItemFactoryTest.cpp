/*
 * Checks the items that CAppItemFactory builds from table rows: which class and amount a category
 * gets, its prices, use rules, cooldown, icons, pet record and cloning. The usual path is to write
 * columns into row 1 of the loaded tables, build an item through Make, set the service doubles,
 * then ask the item or the icon it creates. The tables, the clock and the factory are shared
 * state, so the fixture sets them up before each test and resets the clock and the factory after
 * it. Several tests change a row after the item exists and expect the next call to see the new
 * value.
 */
#include "CAppItemFactory.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppActionObjects.h"
#include "CAppIconData.h"
#include "CAppItemClasses.h"
#include "CAppLinkObjects.h"
#include "CAppSkillObjectBase.h"
#include "ItemSkillTestServices.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
// Fixed time that the expiry cases are built around. It stays well inside int32_t, because those
// cases cast it to that type before adding or subtracting.
int64_t s_iNow = 1000000;
int64_t TestClock()
{
    return s_iNow;
}
} // namespace

// Gives each test loaded tables, a fixed clock and service doubles. GoogleTest constructs a new
// fixture object per test, so the members start afresh, while the clock and the factory instance
// are static and need the explicit reset in TearDown.
class ItemFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against tables
        // that did not load. TearDown still runs.
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppItemBase::SetClock(TestClock);
    }
    void TearDown() override
    {
        // The clock is set on the class, not on one item, so it would otherwise stay in place for
        // whatever test runs next.
        CAppItemBase::SetClock(nullptr);
        CAppItemFactory::DestroyInstance();
    }
    // Builds an item with serial 11 and inventory index 3, the two values the tests later look
    // for. The unique_ptr takes ownership of what the factory returns. The result is null when the
    // factory has no item for the type and index, so calls chained straight onto Make need a valid
    // pair.
    static std::unique_ptr<CAppItemBase> Make(int32_t iType, uint16_t usIndex = 1, int32_t iAmount = 7,
                                              int32_t iExpiry = 0)
    {
        // The factory receives the address of this local, which is gone once Make returns, so the
        // item has to take the value during CreateItem.
        const uint16_t usUpgrade = 0x0305;
        return std::unique_ptr<CAppItemBase>(
            CAppItemFactory::GetInstance()->CreateItem(11, 3, iType, usIndex, &usUpgrade, iExpiry, iAmount, 0));
    }

    TestFolder m_kFolder;
    // Must stay declared after m_kFolder: members are initialised in declaration order and this
    // one needs the folder's path. Destruction runs in reverse, so the tables go before the
    // folder.
    ItemTableTree m_kTables{m_kFolder.Path()};
    ItemSkillTestServices m_kServices;
};

// Asks for an amount of 7 in every case, so the expected amount shows whether the category keeps
// it or forces 1. A hat asked for as 7 has amount 1, while a consumable keeps 7.
TEST_F(ItemFactoryTest, CategoriesPickTheClassKindAndAmount)
{
    struct Case
    {
        int32_t m_iType;
        // Compared by address: each class has one static type record, so equal pointers mean
        // exactly that class and not merely one derived from it.
        const NiTypeRecord* m_pkClass;
        int32_t m_iKind;
        uint16_t m_usAmount;
    };
    const Case akCases[] = {
        {item_tbl_hat, &CAppItemEquip::ms_kTypeRecord, GOK_ITEM_EQUIP, 1},
        {item_tbl_fishing, &CAppItemEquip::ms_kTypeRecord, GOK_ITEM_EQUIP, 1},
        {item_tbl_ship_body, &CAppItemShipEquip::ms_kTypeRecord, GOK_ITEM_EQUIP, 1},
        {item_tbl_consume, &CAppItemConsume::ms_kTypeRecord, GOK_ITEM_CONSUME, 7},
        {item_tbl_bait, &CAppItemConsume::ms_kTypeRecord, GOK_ITEM_CONSUME, 7},
        {item_tbl_questscroll, &CAppItemScrollQuest::ms_kTypeRecord, GOK_ITEM_SCROLL_QUEST, 7},
        {item_tbl_skillbook, &CAppItemSkillBook::ms_kTypeRecord, GOK_ITEM_TEACHING, 1},
        {item_tbl_accessory, &CAppItemAccessory::ms_kTypeRecord, GOK_ITEM_ACCESSORY, 1},
        {item_tbl_ornament, &CAppItemOrnament::ms_kTypeRecord, GOK_ITEM_ORNAMENT, 1},
        {item_tbl_quest, &CAppItemQuest::ms_kTypeRecord, GOK_ITEM_QUEST, 7},
        {item_tbl_randombox, &CAppItemRandombox::ms_kTypeRecord, GOK_ITEM_RANDOMBOX, 7},
        {item_tbl_upgrade_stone, &CAppItemMaterial::ms_kTypeRecord, GOK_ITEM_QUEST, 7},
        {item_tbl_pet_combine_help, &CAppItemMaterial::ms_kTypeRecord, GOK_ITEM_QUEST, 7},
        {item_tbl_recipe, &CAppItemRecipe::ms_kTypeRecord, GOK_ITEM_RECIPE, 7},
        {item_tbl_commerce, &CAppItemCommerce::ms_kTypeRecord, GOK_ITEM_COMMERCE, 7},
        {item_tbl_pet, &CAppItemPet::ms_kTypeRecord, GOK_ITEM_PET, 1},
        {item_tbl_pet_skillstone, &CAppItemPetSkillStone::ms_kTypeRecord, GOK_ITEM_TEACHING, 1},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iType);
        std::unique_ptr<CAppItemBase> spItem = Make(kCase.m_iType, 1, 7, 1234);
        ASSERT_NE(spItem, nullptr);
        EXPECT_EQ(spItem->GetTypeRecord(), kCase.m_pkClass);
        EXPECT_EQ(spItem->GetObjectKind(), kCase.m_iKind);
        EXPECT_EQ(spItem->GetAmount(), kCase.m_usAmount);
        EXPECT_EQ(spItem->GetSerial(), 11);
        EXPECT_EQ(spItem->GetInvenIndex(), 3);
        EXPECT_EQ(spItem->GetItemIndex(), 1);
        EXPECT_EQ(spItem->GetExpiryTime(), 1234);
        EXPECT_EQ(spItem->GetUpgradeWord(), 0x0305);
    }
    // No rows, no kind: nothing.
    EXPECT_EQ(Make(item_tbl_hat, 4), nullptr);
    EXPECT_EQ(Make(ITEM_TBL_CNT), nullptr);
    EXPECT_EQ(Make(-1), nullptr);
    // Equipment slots by kind; the fishing rod gets one no slot uses; ship parts their part slot.
    EXPECT_EQ(Make(item_tbl_gun)->GetParts(), 4);
    EXPECT_EQ(Make(item_tbl_cloak)->GetParts(), 11);
    EXPECT_EQ(Make(item_tbl_fishing)->GetParts(), 18);
    EXPECT_EQ(Make(item_tbl_ship_flag)->GetPartSlot(), 12);
}

// An expiry of zero or below gives state 0, no limit running. With the clock at 1000000, expiry
// 1000001 gives state 1, while 1000000 and 999995 give state 2, so the moment of expiry itself
// already counts as expired.
TEST_F(ItemFactoryTest, ExpiryStatesFollowTheClock)
{
    const struct
    {
        int32_t m_iExpiry;
        int32_t m_iState;
    } akCases[] = {{0, 0},
                   {-1, 0},
                   {int32_t(s_iNow) + 1, 1},
                   {int32_t(s_iNow) + 100, 1},
                   {int32_t(s_iNow), 2},
                   {int32_t(s_iNow) - 5, 2}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iExpiry);
        EXPECT_EQ(Make(item_tbl_material, 0, 1, kCase.m_iExpiry)->GetExpiryState(), kCase.m_iState);
    }
}

TEST_F(ItemFactoryTest, PricesComeFromTheCategoryColumns)
{
    // The column offset depends on the category: for a random box the buy price is at 1272 and the
    // sell price at 1276, for a hat they are at 236 and 240. Using different numbers for each
    // price makes a mixed-up column visible.
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_randombox, 1, 1272, 120.0f));
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_randombox, 1, 1276, 30.0f));
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_quest, 1, 48, 9.0f));
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_hat, 1, 236, 500.0f));
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_hat, 1, 240, 50.0f));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 96, 77));

    std::unique_ptr<CAppItemBase> spBox = Make(item_tbl_randombox);
    EXPECT_EQ(spBox->GetBuyPrice(), 120.0f);
    EXPECT_EQ(spBox->GetSellPrice(), 30.0f);
    // Quest items are sold only.
    std::unique_ptr<CAppItemBase> spQuest = Make(item_tbl_quest);
    EXPECT_EQ(spQuest->GetBuyPrice(), CAppItemBase::NO_BUY_PRICE);
    EXPECT_EQ(spQuest->GetSellPrice(), 9.0f);
    std::unique_ptr<CAppItemBase> spHat = Make(item_tbl_hat);
    EXPECT_EQ(spHat->GetBuyPrice(), 500.0f);
    EXPECT_EQ(spHat->GetSellPrice(), 50.0f);
    EXPECT_EQ(spHat->GetEquipValue(), 77);
    // A category without this value answers 0 rather than reading the hat's offset 96 in its own
    // row.
    EXPECT_EQ(spQuest->GetEquipValue(), 0);
    // A column past the end of a short row reads 0 instead of the next row's bytes.
    EXPECT_EQ(spQuest->RowI32(4000), 0);
    EXPECT_EQ(spQuest->RowText(4000, 12), "");
}

// Runs one item through use types, map codes, map kinds and the sea flag. Only the row and the
// services change between cases, so CanUse has to read both at each call and not when the item is
// made.
TEST_F(ItemFactoryTest, ConsumablesFollowTheMapAndWorldRules)
{
    // Column 68 is the minimum for CanUse's third argument: the cases pass 10 and get through, and
    // the last check passes 9 and is refused.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 68, 10));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 72, 0));
    std::unique_ptr<CAppItemBase> spItem = Make(item_tbl_consume);
    struct Case
    {
        int32_t m_iUseType;
        const char* m_pcMap;
        int32_t m_iMapKind;
        bool m_bSea;
        bool m_bUsable;
    };
    // Cases come in groups that differ in one condition. Type 24 passes on "xx1" with kind 1 but
    // fails on map "ei4" or with kind 3; type 2 fails only at sea; type 8 refuses "as1" where type
    // 15 accepts it. Type 99 has no rule here and passes even on "ei4", kind 3, at sea.
    const Case akCases[] = {
        {24, "ei4", 1, false, false}, {24, "xx1", 1, false, true},  {24, "xx1", 3, false, false},
        {2, "xx1", 1, false, true},   {2, "xx1", 1, true, false},   {11, "xx1", 1, true, true},
        {8, "as1", 1, false, false},  {8, "xx1", 0, false, false},  {8, "xx1", 2, false, true},
        {15, "as1", 1, false, true},  {15, "xx1", 3, false, true},  {15, "xx1", 1, false, false},
        {26, "xx1", 3, false, true},  {26, "xx1", 1, false, false}, {99, "ei4", 3, true, true},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.m_iUseType << " " << kCase.m_pcMap << " " << kCase.m_iMapKind);
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 88, kCase.m_iUseType));
        m_kServices.m_kMapCode = kCase.m_pcMap;
        m_kServices.m_iMapKind = kCase.m_iMapKind;
        m_kServices.m_bSea = kCase.m_bSea;
        EXPECT_EQ(spItem->CanUse(0, 0, 10, 0), kCase.m_bUsable);
    }
    // The combat level requirement comes first.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 88, 99));
    EXPECT_FALSE(spItem->CanUse(0, 0, 9, 0));
}

// Two conditions must hold together: the third argument reaches column 60, and the learnt skill's
// level reaches the float in column 116. With 1 and 3.0 in the row, skill level 3 at combat level
// 5 passes, level 2 fails, and level 3 at combat level 0 fails.
TEST_F(ItemFactoryTest, BaitNeedsTheFishingSkillAtTheRowsLevel)
{
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_bait, 1, 60, 1));
    ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_bait, 1, 116, 3.0f));
    std::unique_ptr<CAppItemBase> spBait = Make(item_tbl_bait);
    EXPECT_FALSE(spBait->CanUse(0, 0, 5, 0)); // no such skill learnt

    CAppActiveSkillObject kFishing(2, 0);
    // The map holds the address of kFishing, so each SetLevel in the loop below is seen by the
    // next CanUse without registering the skill again.
    m_kServices.m_kLearnt["ck500000"] = &kFishing;
    const struct
    {
        int32_t m_iLevel;
        uint8_t m_ucCombat;
        bool m_bUsable;
    } akCases[] = {{3, 5, true}, {4, 5, true}, {2, 5, false}, {0, 5, false}, {3, 0, false}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iLevel);
        kFishing.SetLevel(kCase.m_iLevel);
        EXPECT_EQ(spBait->CanUse(0, 0, kCase.m_ucCombat, 0), kCase.m_bUsable);
    }
}

// Starts from one call that passes and then breaks a single argument at a time, so each refusal
// points to one rule. The arguments are sex, class index, and the two levels held against columns
// 64 and 68; a level equal to its minimum is enough.
TEST_F(ItemFactoryTest, EquipmentNeedsClassLevelsAndSex)
{
    // Class 0 is 'W'.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_hat, 1, 52, "EW", 12));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 64, 10));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 68, 5));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 48, 1));
    std::unique_ptr<CAppItemBase> spHat = Make(item_tbl_hat);
    EXPECT_TRUE(spHat->CanUse(1, 0, 10, 5));
    EXPECT_FALSE(spHat->CanUse(0, 0, 10, 5)); // sex
    EXPECT_FALSE(spHat->CanUse(1, 3, 10, 5)); // class 'N'
    EXPECT_FALSE(spHat->CanUse(1, 0, 9, 5));
    EXPECT_FALSE(spHat->CanUse(1, 0, 10, 4));
    // A sex of -1 in the row lifts the restriction: the sex refused above now passes with the
    // other arguments unchanged.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 48, -1));
    EXPECT_TRUE(spHat->CanUse(0, 0, 10, 5));
}

// The elapsed time is capped at the total: it starts at 2.5 of 3.0, one second would make 3.5, and
// 3.0 is stored. A further update leaves it at 3.0.
TEST_F(ItemFactoryTest, CooldownRunsToItsTotalAndTicksTheLinks)
{
    std::unique_ptr<CAppItemBase> spItem = Make(item_tbl_consume);
    m_kServices.m_kBag.push_back(spItem.get());
    std::unique_ptr<CAppLinkObjectBase> spLink(spItem->CreateAndAddLink());
    spItem->SetCoolTime(3.0f, 2.5f);
    EXPECT_FALSE(spItem->IsCoolTimeDone());
    spItem->Update(0.0f, 1.0f);
    float fTotal, fElapsed;
    spItem->GetCoolTime(fTotal, fElapsed);
    EXPECT_EQ(fTotal, 3.0f);
    EXPECT_EQ(fElapsed, 3.0f);
    EXPECT_TRUE(spItem->IsCoolTimeDone());
    spItem->Update(0.0f, 1.0f);
    spItem->GetCoolTime(fTotal, fElapsed);
    EXPECT_EQ(fElapsed, 3.0f);
    // The icon shows the cooldown.
    std::unique_ptr<CAppIconData> spIcon(spItem->CreateIcon());
    spIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_EQ(fTotal, 3.0f);
    EXPECT_EQ(fElapsed, 3.0f);
    // The link goes first, while the item that made it still exists, and the bag then drops its
    // pointer before spItem is destroyed at the end of the test.
    spLink.reset();
    m_kServices.m_kBag.clear();
}

TEST_F(ItemFactoryTest, IconsCarryInformationKindTintOptionsAndExpiry)
{
    std::unique_ptr<CAppItemBase> spRing = Make(item_tbl_accessory, 1, 1, 4321);
    // Each count lies outside its range to show the clamping: 9 seals become 5, 12 fusions become
    // 10, and -3 becomes 0 further down.
    const int32_t iSeals = 9, iFusions = 12, iNegative = -3;
    spRing->SetSealOptionCount(&iSeals);
    EXPECT_EQ(spRing->GetSealOptionCount(), 5);
    spRing->SetFusionOptionCount(&iFusions);
    EXPECT_EQ(spRing->GetFusionOptionCount(), 10);
    const uint8_t aucSeal[8] = {7, 0, 1, 2, 3, 4, 5, 6};
    spRing->SetSealOption(2, aucSeal);
    spRing->SetSealOption(5, aucSeal); // past the records: ignored
    // Slot 9 is the last of the ten fusion slots. The distinct values 40 to 45 show where each one
    // lands: 40 in the first option field and 45, set separately, in the extra one.
    spRing->SetFusionOption(9, 40, 41, 42, 43, 44);
    spRing->SetFusionOptionValue(9, 45);
    spRing->SetStateFlag(1);

    m_kServices.m_bCanUse = false;
    std::unique_ptr<CAppIconData> spIcon(spRing->CreateIcon());
    ASSERT_NE(spIcon, nullptr);
    EXPECT_EQ(spIcon->GetColor(), NiColor(1.0f, 0.5f, 0.5f));
    const CAppIconItemInfo& kInfo = spIcon->GetItemInfo();
    EXPECT_EQ(kInfo.m_iKind, 0);
    EXPECT_EQ(kInfo.m_iID, item_tbl_accessory);
    EXPECT_EQ(kInfo.m_ausWords[0], 1);
    EXPECT_EQ(kInfo.m_iValue, 4);
    EXPECT_EQ(kInfo.m_iSocketCount, 5);
    EXPECT_EQ(kInfo.m_akSockets[2].m_usCode, 7);
    // Socket 0 was never set, so it reads 0xFFFF, which keeps an empty socket apart from a code of
    // 0.
    EXPECT_EQ(kInfo.m_akSockets[0].m_usCode, 0xFFFF);
    EXPECT_EQ(kInfo.m_ucAttribute, 10);
    EXPECT_EQ(kInfo.m_aiOption[9][0], 40);
    EXPECT_EQ(kInfo.m_aiOptionExtra[9], 45);
    EXPECT_TRUE(spIcon->IsMarked());
    EXPECT_EQ(spIcon->GetExpiryTime(), 4321);
    EXPECT_TRUE(spRing->MatchesIcon(spIcon.get()));
    EXPECT_FALSE(spRing->MatchesIcon(nullptr));

    spRing->SetFusionOptionCount(&iNegative);
    EXPECT_EQ(spRing->GetFusionOptionCount(), 0);
    m_kServices.m_bCanUse = true;
    spIcon.reset(spRing->CreateIcon());
    EXPECT_EQ(spIcon->GetColor(), NiColor(1.0f, 1.0f, 1.0f));

    // Stackable items show their amount; consumables their information kind by use type.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_consume, 1, 88, 29));
    // The temporary item is destroyed at the end of this statement, so the icon has to hold its
    // own copy of what the checks below read.
    spIcon.reset(Make(item_tbl_consume, 1, 6)->CreateIcon());
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 65);
    EXPECT_EQ(spIcon->m_uiCount, 6u);
    spIcon.reset(Make(item_tbl_shell)->CreateIcon());
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 56);
}

TEST_F(ItemFactoryTest, EquipmentIconsCarryTheUpgradeLevelAndTheFirstPicture)
{
    // Make gives every item the upgrade state 0x0305: level 5 in its first byte.
    for (const int32_t iType : {int32_t(item_tbl_hat), int32_t(item_tbl_ship_body)})
    {
        std::unique_ptr<CAppItemBase> spItem = Make(iType);
        ASSERT_NE(spItem, nullptr) << iType;
        std::unique_ptr<CAppIconData> spIcon(spItem->CreateIcon());
        ASSERT_NE(spIcon, nullptr) << iType;
        EXPECT_EQ(static_cast<int8_t>(spIcon->GetItemInfo().m_aucInfo[0]), 5) << iType;
        EXPECT_EQ(spIcon->m_uiCount, 1u) << "the picture does not follow the upgrade state, " << iType;
    }
}

// Looks at a pet's record in three stages: the values it is created with, the same record after
// being overwritten as a whole, and the bytes carried over into the icon.
TEST_F(ItemFactoryTest, PetRecordIsPresetCopiedAndShown)
{
    std::unique_ptr<CAppItemBase> spPet = Make(item_tbl_pet, 1, 9);
    const uint8_t* pucRecord = spPet->GetPetRecord();
    ASSERT_NE(pucRecord, nullptr);
    auto I32 = [](const uint8_t* puc, uint32_t uiOffset)
    {
        int32_t i;
        // Copying the bytes avoids reading an int32_t through a byte pointer, which would break
        // the aliasing rules and could be misaligned.
        std::memcpy(&i, puc + uiOffset, 4);
        return i;
    };
    EXPECT_EQ(I32(pucRecord, 76), 5);
    EXPECT_EQ(I32(pucRecord, 84), 3);
    EXPECT_EQ(I32(pucRecord, 148), -1);
    EXPECT_EQ(pucRecord[152], 0xFF);
    EXPECT_EQ(pucRecord[161], 0xFF);
    EXPECT_EQ(I32(pucRecord, 164), 0);
    EXPECT_EQ(I32(pucRecord, 200), 3);

    uint8_t aucServer[CAppItemBase::PET_RECORD_SIZE];
    // Each byte gets its own offset, wrapping after 255, so a copy that is shifted or cut short
    // would not compare equal.
    for (uint32_t i = 0; i < sizeof(aucServer); i++)
        aucServer[i] = uint8_t(i);
    spPet->SetPetRecord(aucServer);
    EXPECT_EQ(std::memcmp(spPet->GetPetRecord(), aucServer, sizeof(aucServer)), 0);
    std::unique_ptr<CAppIconData> spIcon(spPet->CreateIcon());
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 66);
    EXPECT_EQ(std::memcmp(&spIcon->GetItemInfo().m_kDetail, aucServer, sizeof(aucServer)), 0);
    // Only pets hold a record.
    EXPECT_EQ(Make(item_tbl_hat)->GetPetRecord(), nullptr);
}

// The clone is a plain CAppItemBase, not a CAppItemConsume. Type, index, serial, usable flag and
// the pointer to the row carry over, while amount 5 falls back to 1 and expiry 99 to 0.
TEST_F(ItemFactoryTest, CloneKeepsIdentityOnly)
{
    std::unique_ptr<CAppItemBase> spItem = Make(item_tbl_consume, 2, 5, 99);
    spItem->SetUsable(false);
    std::unique_ptr<CAppItemBase> spClone(spItem->CloneBasic());
    EXPECT_EQ(spClone->GetTypeRecord(), &CAppItemBase::ms_kTypeRecord);
    EXPECT_TRUE(spClone->IsSameItem(item_tbl_consume, 2));
    EXPECT_EQ(spClone->GetSerial(), 11);
    EXPECT_FALSE(spClone->IsUsable());
    EXPECT_EQ(spClone->GetAmount(), 1);
    EXPECT_EQ(spClone->GetExpiryTime(), 0);
    EXPECT_EQ(spClone->GetItemData(), spItem->GetItemData());
}

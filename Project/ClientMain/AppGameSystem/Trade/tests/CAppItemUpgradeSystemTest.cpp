// The item upgrade window: slots by kind and help kind, the target, stone and crystal checks with their texts,
// crystals gathered over stacks, the request sent byte for byte after five ticks, and the server's answers.
#include "CAppItemUpgradeSystem.h"

#include <cstddef>

#include "ItemServiceFixture.h"

// Drives the upgrade window from item placement to the server's answer without a real server.
// SetUp writes known rules into the shared tables and opens the singleton window; tests then fill
// the bag, move items into slots with PlaceFromBag and read the outcome from the slot serials, the
// request and the item locks. Slot 0 takes the stone, 1 the crystal, 2 and 3 the help items and 4
// the target. Execute starts a run, Update moves it on with the time handed in, and OnAnswer takes
// hand-built bytes. The host records messages, sounds and sent requests, and Take empties its
// message log, so each check sees just what came after the previous one.
class ItemUpgradeTest : public ItemServiceTest
{
protected:
    void SetUp() override
    {
        ItemServiceTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // table writes below would run on a fixture that was never built.
        if (HasFatalFailure())
            return;
        // Upper row 0: level 5, at most 8 upgrades, its rule codes "<prefix>00nn".
        const std::string kCode = RulePrefix() + "0000";
        ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_acUpgradeCode),
                                               kCode.c_str(), 12));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_iMaxUpgradeStage), 8));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_iLandLevel), 5));
        // Upper row 1: the code "#".
        ASSERT_TRUE(
            ItemTableTree::PutItemText(item_tbl_upper, 1, offsetof(CAppEquipItemRecord, m_acUpgradeCode), "#", 12));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 1, offsetof(CAppEquipItemRecord, m_iMaxUpgradeStage), 8));
        // Hat and cloak get room for eight upgrades as well, so their refusal in the targets test
        // cannot come from a full upgrade count.
        for (std::int32_t iKind : {item_tbl_hat, item_tbl_cloak})
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppEquipItemRecord, m_iMaxUpgradeStage), 8));
        // Stone row 0 grade 0 (rule type row 9), crystal row 0 class 10 grade 1 (row 0), help rows 0 and 1 of help
        // kinds 0 and 1.
        PutUpgrade(item_tbl_upgrade_stone, 0, 0, 0);
        PutUpgrade(item_tbl_upgrade_must, 0, 10, 1);
        // For help items the type code is the help kind, and the kind picks the slot: row 0
        // belongs in slot 2 and row 1 in slot 3.
        PutUpgrade(item_tbl_upgrade_help, 0, 0, 0);
        PutUpgrade(item_tbl_upgrade_help, 1, 1, 0);
        for (std::uint16_t usRow = 0; usRow < 10; ++usRow)
        {
            CAppUpgradeRuleTypeRecord* pkRule = RuleType(usRow);
            ASSERT_NE(pkRule, nullptr) << usRow;
            pkRule->m_iStoneMinLevel = 1;
            pkRule->m_iStoneMaxLevel = 100;
            pkRule->m_iCrystalMinLevel = 1;
            pkRule->m_iCrystalMaxLevel = 100;
            // The row stands for the target's current level, so a level 2 target needs 1 + 2 = 3
            // crystals and a level 5 target needs 6.
            pkRule->m_iCrystalsNeeded = 1 + usRow;
        }
        // Costs are looked up one row above the current level, which is why row 0 stays as loaded.
        // The table hands out const records, hence the cast to write into them.
        for (std::uint16_t usRow = 1; usRow < 12; ++usRow)
            const_cast<CAppUpgradeRuleRecord*>(CAppDataTableManager::GetInstance()->GetUpgradeRuleRecord(usRow))
                ->m_iGeltCost = 1000 * usRow;
        m_pkUpgrade = CAppItemUpgradeSystem::GetInstance();
        ASSERT_TRUE(m_pkUpgrade->Open());
        // Drops whatever opening the window logged, so that a test comparing the whole log starts
        // from an empty one.
        m_kHost.Take();
    }
    void DestroyWindows() override { CAppItemUpgradeSystem::DestroyInstance(); }

    static void PutUpgrade(std::int32_t iKind, std::uint16_t usRow, std::int32_t iTypeCode, std::int32_t iGrade)
    {
        ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppUpgradeItemRecord, m_iTypeCode), iTypeCode));
        ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, usRow, offsetof(CAppUpgradeItemRecord, m_iGrade), iGrade));
    }
    CAppItemBase* Add(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usIndex, std::uint16_t usSlot,
                      std::int32_t iAmount = 1)
    {
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, usSerial, iKind, usIndex, usSlot, iAmount);
        // The check is non-fatal because a fatal assertion needs a void function, and this one
        // returns the item.
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }
    static void SetLevel(CAppItemBase* pkItem, std::uint8_t ucLevel)
    {
        // The level is the second of the two state bytes; the answer tests read it back from the
        // same index.
        const std::uint8_t aucState[2] = {0, ucLevel};
        pkItem->SetUpgradeState(aucState);
    }
    // Target in bag slot 0 (serial 100), stone in 1 (101), crystal stack in 2 (102, amount given).
    void FillReady(std::int32_t iCrystals = 5)
    {
        // The target starts at level 0 and so needs one crystal; the default stack of five covers
        // that with four to spare.
        Add(100, item_tbl_upper, 0, 0);
        Add(101, item_tbl_upgrade_stone, 0, 1);
        Add(102, item_tbl_upgrade_must, 0, 2, iCrystals);
        PlaceReady();
    }
    void PlaceReady()
    {
        // The arguments are bag slots, not serials. The target goes in first because the number of
        // crystals to gather follows from its level.
        m_pkUpgrade->PlaceFromBag(0, CAppItemUpgradeSystem::ANY_SLOT);
        m_pkUpgrade->PlaceFromBag(1, CAppItemUpgradeSystem::ANY_SLOT);
        m_pkUpgrade->PlaceFromBag(2, CAppItemUpgradeSystem::ANY_SLOT);
    }

    // The last message shown since the last look, "" when none.
    std::string LastMessage()
    {
        // Taking the log also discards the messages before the last one, so a test that cares
        // about those must call Take itself.
        const std::vector<std::string> kLog = m_kHost.Take();
        return kLog.empty() ? std::string() : kLog.back();
    }

    CAppItemUpgradeSystem* m_pkUpgrade = nullptr;
};

TEST_F(ItemUpgradeTest, HelpItemsGoToTheSlotOfTheirHelpKind)
{
    Add(100, item_tbl_upper, 0, 0);
    Add(110, item_tbl_upgrade_help, 1, 5);
    Add(111, item_tbl_upgrade_help, 0, 6);
    m_pkUpgrade->PlaceFromBag(0, 4);
    m_pkUpgrade->PlaceFromBag(5, 2);
    // Searching backwards from position 0 can match just at the start, so this tests for the key
    // as a prefix and ignores the text after it.
    EXPECT_EQ(LastMessage().rfind("ITEMUPGRADE_WRONG_SLOT", 0), 0u);
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(2), CAppItemUpgradeSystem::NO_SERIAL);
    m_pkUpgrade->PlaceFromBag(5, CAppItemUpgradeSystem::ANY_SLOT);
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(3), 110);
    // The request counts help entries from zero, so window slot 3 is entry 1 and slot 2 is entry
    // 0.
    EXPECT_EQ(m_pkUpgrade->GetRequest().m_ausHelp[1], 110);
    EXPECT_TRUE(m_pkInven->IsItemInUse(110)) << "locked for the service";
    m_pkUpgrade->PlaceFromBag(6, 3);
    EXPECT_EQ(LastMessage().rfind("ITEMUPGRADE_WRONG_SLOT", 0), 0u);
    m_pkUpgrade->PlaceFromBag(6, 2);
    EXPECT_EQ(m_pkUpgrade->GetRequest().m_ausHelp[0], 111);
    // The stone refuses the crystal slot; the target refuses the stone slot.
    Add(101, item_tbl_upgrade_stone, 0, 1);
    m_pkUpgrade->PlaceFromBag(1, 1);
    EXPECT_EQ(LastMessage().rfind("ITEMUPGRADE_WRONG_SLOT", 0), 0u);
    // Emptying the slots must also release the locks, or the items would stay in use in the bag
    // with no window holding them.
    m_pkUpgrade->ClearSlots(false);
    EXPECT_FALSE(m_pkInven->IsItemInUse(110));
    EXPECT_FALSE(m_pkInven->IsItemInUse(100));
}

TEST_F(ItemUpgradeTest, TargetsWithoutAnUpgradeAreRefusedWithTheirText)
{
    CAppItemBase* pkHat = Add(120, item_tbl_hat, 0, 10);
    CAppItemBase* pkCloak = Add(121, item_tbl_cloak, 0, 11);
    CAppItemBase* pkMaxed = Add(122, item_tbl_upper, 0, 12);
    // The row allows eight upgrades, so level 8 is the first level refused; the text differs from
    // that of an item that cannot be upgraded.
    SetLevel(pkMaxed, 8);
    CAppItemBase* pkHash = Add(123, item_tbl_upper, 1, 13);
    const struct
    {
        std::uint16_t m_usBag;
        const CAppItemBase* m_pkItem;
        const char* m_pcKey;
    } akCases[] = {{10, pkHat, "ITEMUPGRADE_WRONG_ITEM"},
                   {11, pkCloak, "ITEMUPGRADE_WRONG_ITEM"},
                   {12, pkMaxed, "ITEMUPGRADE_COUNT_FULL"},
                   {13, pkHash, "ITEMUPGRADE_WRONG_ITEM"}};
    for (const auto& kCase : akCases)
    {
        m_pkUpgrade->PlaceFromBag(kCase.m_usBag, CAppItemUpgradeSystem::ANY_SLOT);
        // Comparing the whole log proves that a refusal shows exactly one message, made of the key
        // and the item's name.
        EXPECT_EQ(m_kHost.Take(),
                  std::vector<std::string>{std::string(kCase.m_pcKey) + " " + kCase.m_pkItem->GetName()})
            << kCase.m_usBag;
        EXPECT_EQ(m_pkUpgrade->GetSlotSerial(4), CAppItemUpgradeSystem::NO_SERIAL);
    }
}

TEST_F(ItemUpgradeTest, CrystalsAreGatheredOverAtMostFiveStacks)
{
    // Level 2 needs 3 (row 2); the slot's stack holds 1, later stacks 1 and 5.
    CAppItemBase* pkTarget = Add(100, item_tbl_upper, 0, 0);
    SetLevel(pkTarget, 2);
    Add(101, item_tbl_upgrade_stone, 0, 1);
    Add(102, item_tbl_upgrade_must, 0, 2, 1);
    Add(103, item_tbl_upgrade_must, 0, 7, 1);
    Add(104, item_tbl_upgrade_must, 0, 9, 5);
    for (std::uint16_t usBag : {0, 1, 2})
        m_pkUpgrade->PlaceFromBag(usBag, CAppItemUpgradeSystem::ANY_SLOT);
    const CAppItemUpgradeRequest& kRequest = m_pkUpgrade->GetRequest();
    // The stack in the slot is used first and later stacks fill the gap: 1 from 102, 1 from 103
    // and just 1 of the 5 in 104 make the 3 needed.
    ASSERT_EQ(kRequest.m_ucStackCount, 3);
    EXPECT_EQ(kRequest.m_ausStacks[0], 102);
    EXPECT_EQ(kRequest.m_ausStacks[1], 103);
    EXPECT_EQ(kRequest.m_ausStacks[2], 104);
    // Adding 0 promotes the byte to int, so a failed check prints a number and not a character.
    EXPECT_EQ(kRequest.m_aucAmounts[0] + 0, 1);
    EXPECT_EQ(kRequest.m_aucAmounts[1] + 0, 1);
    EXPECT_EQ(kRequest.m_aucAmounts[2] + 0, 1);
    EXPECT_TRUE(m_pkUpgrade->IsReady());
    EXPECT_TRUE(m_pkUpgrade->GetFrame().IsOkEnabled());
    // Locks cover the stacks gathered from the bag too, not just the one lying in the crystal
    // slot.
    EXPECT_TRUE(m_pkInven->IsItemInUse(104));

    // Level 5 needs 6: six stacks of one would be needed, so the crystal is refused.
    m_pkUpgrade->ClearSlots(false);
    EXPECT_FALSE(m_pkInven->IsItemInUse(104));
    SetLevel(pkTarget, 5);
    for (std::uint16_t usBag : {20, 21, 22})
        Add(static_cast<std::uint16_t>(130 + usBag), item_tbl_upgrade_must, 0, usBag, 1);
    for (std::uint16_t usBag : {0, 1, 2})
        m_pkUpgrade->PlaceFromBag(usBag, CAppItemUpgradeSystem::ANY_SLOT);
    // 1 + 1 + 5 would cover 6 in three stacks: take the big stack away to force six single stacks.
    m_pkUpgrade->ClearSlots(false);
    // Comes after ClearSlots because the window had locked this stack as part of its 1 + 1 + 4
    // crystals.
    m_pkInven->DeleteItem(104);
    // Now 102, 103, 150, 151, 152 and 105 hold one crystal each: six in total, which is enough,
    // but spread over one stack more than a request can carry.
    Add(105, item_tbl_upgrade_must, 0, 23, 1);
    m_kHost.Take();
    for (std::uint16_t usBag : {0, 1, 2})
        m_pkUpgrade->PlaceFromBag(usBag, CAppItemUpgradeSystem::ANY_SLOT);
    const std::vector<std::string> kLog = m_kHost.Take();
    // The text is searched for in the whole log, as this check does not depend on what else the
    // three placements show.
    EXPECT_NE(std::find(kLog.begin(), kLog.end(), "ITEMUPGRADE_INVALID_AMOUNT"), kLog.end());
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(1), CAppItemUpgradeSystem::NO_SERIAL);
    EXPECT_FALSE(m_pkUpgrade->IsReady());
    // A gathering that fails halfway must leave no stack locked, including those it had already
    // counted.
    for (std::uint16_t usSerial : {102, 103, 150, 151, 152, 105})
        EXPECT_FALSE(m_pkInven->IsItemInUse(usSerial)) << usSerial;

    // A target at level 10 makes the crystal check fail without a word.
    m_pkUpgrade->ClearSlots(false);
    SetLevel(pkTarget, 10);
    m_kHost.Take();
    EXPECT_FALSE(m_pkUpgrade->CheckCrystal());
    EXPECT_TRUE(m_kHost.Take().empty());
}

TEST_F(ItemUpgradeTest, TheCostIsTheRuleOfTheNextLevel)
{
    CAppItemBase* pkTarget = Add(100, item_tbl_upper, 0, 0);
    // Level 0 reads row 1 and gives 1000; level 4 reads row 5 and gives 5000.
    for (const auto& [ucLevel, iCost] : {std::pair{std::uint8_t{0}, 1000}, std::pair{std::uint8_t{4}, 5000}})
    {
        SetLevel(pkTarget, ucLevel);
        m_pkUpgrade->PlaceFromBag(0, CAppItemUpgradeSystem::ANY_SLOT);
        EXPECT_EQ(m_pkUpgrade->GetCost(), iCost) << int(ucLevel);
        // Taking the target out brings the cost back to 0 and frees slot 4 for the next level.
        m_pkUpgrade->RemoveSlot(4, false);
        EXPECT_EQ(m_pkUpgrade->GetCost(), 0);
    }
}

TEST_F(ItemUpgradeTest, ASlotOutsideTheWindowOrARunningProgressKeepsTheSlots)
{
    FillReady();
    // Slot 7 does not exist in the window, so the call must leave the filled slots as they are.
    m_pkUpgrade->RemoveSlot(7, false);
    for (std::int32_t iSlot : {0, 1, 4})
        EXPECT_NE(m_pkUpgrade->GetSlotSerial(iSlot), CAppItemUpgradeSystem::NO_SERIAL) << iSlot;
    // From here a run is in progress, and removals are ignored until it ends, so the request
    // cannot change under it.
    m_pkUpgrade->Execute(10.0f);
    for (std::uint16_t usSlot : {0, 1, 4})
        m_pkUpgrade->RemoveSlot(usSlot, false);
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(0), 101);
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(4), 100);
    EXPECT_TRUE(m_pkUpgrade->IsReady());
}

TEST_F(ItemUpgradeTest, TheRequestLeavesByteForByteAfterFiveTicks)
{
    FillReady();
    ASSERT_TRUE(m_pkUpgrade->IsReady());
    // Execute only starts the run at the time given; the request leaves later, from Update.
    m_pkUpgrade->Execute(10.0f);
    EXPECT_TRUE(m_pkUpgrade->IsBusy());
    EXPECT_FALSE(m_pkUpgrade->GetFrame().IsOkEnabled());
    // Placements wait while busy.
    Add(110, item_tbl_upgrade_help, 0, 5);
    m_pkUpgrade->PlaceFromBag(5, CAppItemUpgradeSystem::ANY_SLOT);
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(2), CAppItemUpgradeSystem::NO_SERIAL);
    float fTime = 10.0f;
    std::int32_t iFrames = 0;
    // The limit of 200 frames, 10 s of test time, turns a request that never leaves into a failed
    // assertion instead of an endless loop.
    while (m_kHost.m_kSent.empty() && iFrames < 200)
    {
        fTime += 0.05f;
        ++iFrames;
        m_pkUpgrade->Update(fTime, 0.05f);
    }
    ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
    // The request leaves after 31 frames of 0.05 s, which is 1.55 s; the tolerance allows one
    // frame either way and the rounding of the summed floats.
    EXPECT_NEAR(fTime - 10.0f, 1.55f, 0.06f);
    EXPECT_EQ(m_kHost.m_kSounds, std::vector<std::string>(5, "changegemitem"));
    // Numbers are stored low byte first: target 100 at offset 4, stone 101 at 6, stack count 1 at
    // 8 and stack 102 at 10. Four unused stack entries follow as 0xFFFF, then the amounts from
    // offset 20, and the last four bytes are the two empty help entries.
    const std::vector<std::uint8_t> kExpected = {18,  0, 0,    0,    100,  0,    101,  0,    1,    0,
                                                 102, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 1,   0, 0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(m_kHost.m_kSent[0], kExpected);
    for (std::int32_t j = 1; j <= 4; ++j)
        EXPECT_FALSE(m_pkUpgrade->GetFrame().GetFrame(j)->IsShow()) << j;
    // Nothing more is sent.
    for (std::int32_t i = 0; i < 40; ++i)
        m_pkUpgrade->Update(fTime += 0.05f, 0.05f);
    // The 40 extra frames last 2 s, longer than the whole first run, so a run that started again
    // would have sent a second request by now.
    EXPECT_EQ(m_kHost.m_kSent.size(), 1u);
}

TEST_F(ItemUpgradeTest, ResultsApplyTheStateShowTheirTextAndPostRises)
{
    FillReady();
    m_pkUpgrade->Execute(1.0f);
    m_kHost.Take();
    struct Case
    {
        std::int32_t m_iCode;
        std::uint8_t m_ucLevel;
        std::vector<std::string> m_kLog;
        // The level the item has after the answer. Code 3 carries level 5 yet leaves the item at
        // 0, so the level sent is not applied for every code.
        std::uint8_t m_ucKept;
    };
    const std::string kName = m_pkInven->FindItemBySerial(100)->GetName();
    const Case akCases[] = {
        {101, 0, {"ITEMUPGRADE_NOCHANGE_BY_HELPINIT"}, 0},
        {102, 0, {"ITEMUPGRADE_NOCHANGE_BY_HELPDESTROY"}, 0},
        {1, 0, {"ITEMUPGRADE_NOCHANGE"}, 0},
        {3, 5, {}, 0},
        {100, 1, {"notice 0", "look 1 18 256", "ITEMUPGRADE_SUCCES_MSG1 " + kName + " 1"}, 1},
        {100, 1, {"look 1 18 256", "ITEMUPGRADE_SUCCES_MSG1 " + kName + " 1"}, 1},
    };
    // The last two cases are the same answer twice: the first raises the item from 0 to 1 and
    // posts a notice, the second finds it at 1 already and posts none.
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iCode);
        // An earlier answer may have emptied the slots, so the window is filled again. Execute is
        // not repeated, so later answers are handled with no run in progress.
        if (m_pkUpgrade->GetSlotSerial(4) == CAppItemUpgradeSystem::NO_SERIAL)
            PlaceReady();
        // The message is 18 bytes: player at 0, result code at 4, item serial at 8, level at 11
        // and position at 12. The level reappears in the look value shifted by one byte, so level
        // 1 gives 256.
        std::uint8_t aucMsg[18] = {1, 0, 0, 0};
        std::memcpy(aucMsg + 4, &kCase.m_iCode, 4);
        aucMsg[8] = 100;
        aucMsg[11] = kCase.m_ucLevel;
        aucMsg[12] = 18;
        EXPECT_TRUE(m_pkUpgrade->OnAnswer(14, reinterpret_cast<const char*>(aucMsg), sizeof aucMsg));
        EXPECT_EQ(m_kHost.Take(), kCase.m_kLog);
        EXPECT_EQ(m_pkInven->FindItemBySerial(100)->GetUpgradeState()[1], kCase.m_ucKept);
        EXPECT_FALSE(m_pkUpgrade->IsBusy());
    }
    // Short payloads are dropped.
    const char acShort[17] = {};
    // One byte under the full length is already too short.
    EXPECT_FALSE(m_pkUpgrade->OnAnswer(14, acShort, sizeof acShort));
    EXPECT_FALSE(m_pkUpgrade->OnAnswer(13, acShort, 3));
    EXPECT_TRUE(m_kHost.Take().empty());
}

TEST_F(ItemUpgradeTest, OtherPlayersResultsChangeOnlyWornItems)
{
    const auto Answer = [&](std::int32_t iCode, std::int32_t iPosition, std::uint8_t ucLevel)
    {
        std::uint8_t aucMsg[18] = {7, 0, 0, 0};
        std::memcpy(aucMsg + 4, &iCode, 4);
        aucMsg[8] = 55;
        aucMsg[11] = ucLevel;
        std::memcpy(aucMsg + 12, &iPosition, 4);
        aucMsg[16] = 9;
        return m_pkUpgrade->OnAnswer(14, reinterpret_cast<const char*>(aucMsg), sizeof aucMsg);
    };
    // Position 18 is not a worn one, so the answer counts as handled but changes nobody's look.
    EXPECT_TRUE(Answer(100, 18, 8));
    EXPECT_TRUE(m_kHost.Take().empty());
    EXPECT_TRUE(Answer(100, 4, 8));
    // Level 8 in the second state byte gives 8 * 256 = 2048.
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"look 7 4 2048"});
    EXPECT_TRUE(Answer(0, 4, 0));
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"look 7 4 0"});
    EXPECT_TRUE(Answer(2, 4, 0));
    // Code 2 takes the worn part off; the 9 comes from byte 16 of the message and the 4 is the
    // position.
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"remove part 7 9 4"});
    EXPECT_TRUE(Answer(1, 4, 0));
    EXPECT_TRUE(m_kHost.Take().empty());
}

TEST_F(ItemUpgradeTest, AConsumedHelpItemEmptiesSlotThreeOnly)
{
    FillReady();
    Add(110, item_tbl_upgrade_help, 0, 5);
    Add(111, item_tbl_upgrade_help, 1, 6);
    m_pkUpgrade->PlaceFromBag(5, CAppItemUpgradeSystem::ANY_SLOT);
    m_pkUpgrade->PlaceFromBag(6, CAppItemUpgradeSystem::ANY_SLOT);
    ASSERT_EQ(m_pkUpgrade->GetSlotSerial(2), 110);
    ASSERT_EQ(m_pkUpgrade->GetSlotSerial(3), 111);
    m_pkUpgrade->Execute(1.0f);
    // A consumed item leaves its slot and loses its lock even during a run, when RemoveSlot would
    // be ignored.
    m_pkUpgrade->OnItemConsumed(*m_pkInven->FindItemBySerial(111));
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(3), CAppItemUpgradeSystem::NO_SERIAL);
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(2), 110);
    EXPECT_FALSE(m_pkInven->IsItemInUse(111));
    m_pkUpgrade->OnItemConsumed(*m_pkInven->FindItemBySerial(101));
    EXPECT_EQ(m_pkUpgrade->GetSlotSerial(0), CAppItemUpgradeSystem::NO_SERIAL);
    EXPECT_EQ(m_pkUpgrade->GetRequest().m_usStone, CAppItemUpgradeSystem::NO_SERIAL);
    // A refusal ends the attempt; closing unlocks everything.
    m_pkUpgrade->OnRequestRefused(40);
    EXPECT_FALSE(m_pkUpgrade->IsBusy());
    EXPECT_EQ(LastMessage(), "ITEM_DATE_EXPIRE");
    m_pkUpgrade->Close();
    for (std::uint16_t usSerial : {100, 102, 110})
        EXPECT_FALSE(m_pkInven->IsItemInUse(usSerial)) << usSerial;
    // Flag 5 is the upgrade window's service flag in the inventory, and closing must clear it.
    EXPECT_EQ(m_pkInven->GetServiceFlag(5), 0);
}

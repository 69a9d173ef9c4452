// The item seal window: what it takes into which slot, the cost row's materials and gelt, the request after five
// ticks, the one-a-second reveal of the drawn options with their lines, and the results' random actions.
#include "CAppItemSealSystem.h"

#include <algorithm>
#include <cstddef>

#include "ItemServiceFixture.h"

// Covers the seal window from placing items to revealing the drawn options. SetUp rewrites item
// levels, the help grade and one cost row in the loaded tables, so the expected cost and materials
// are known. A target is placed first, then its material or help; Execute and Update lead to the
// request, and OnAnswer either fails at once or starts a reveal that further Update calls carry to
// its end. The helpers build sealed items, a ready window and raw result payloads. Slot 0 is for
// material, slot 1 for help and slot 2 for the target.
class ItemSealTest : public ItemServiceTest
{
protected:
    void SetUp() override
    {
        ItemServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadSealBreakCostTable());
        // Upper rows 0 and 1 at levels 60 and 61 read the cost rows 59 and 60: the skeleton has 12, so both
        // use row 4 through a level-5 twin below; the help grade test changes the level only.
        for (std::uint16_t usRow : {0, 1})
            ASSERT_TRUE(
                ItemTableTree::PutItemI32(item_tbl_upper, usRow, offsetof(CAppEquipItemRecord, m_iLandLevel), 5));
        // Level 5 points these two at cost row 4 as well, so their later refusal does not come
        // from a missing cost row.
        for (std::int32_t iKind : {item_tbl_shield, item_tbl_cloak})
            ASSERT_TRUE(ItemTableTree::PutItemI32(iKind, 0, offsetof(CAppEquipItemRecord, m_iLandLevel), 5));
        // Seal help row 0: help kind 0, grade 2 (levels 1-60).
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_sealhelp, 0, offsetof(CAppSealHelpItemRecord, m_iTypeCode), 0));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_sealhelp, 0, offsetof(CAppSealHelpItemRecord, m_iGrade), 2));
        // Cost row 4: two of material row 0, one of material row 1, then "#"; 500 gelt.
        CAppSealBreakCostRecord* pkRow = const_cast<CAppSealBreakCostRecord*>(pkTables->GetSealBreakCostRecord(4));
        ASSERT_NE(pkRow, nullptr);
        const std::string kA = MaterialCode(0), kB = MaterialCode(1);
        // Clearing comes first because strncpy adds no terminator to a code that fills all 11
        // characters, and it leaves the entries after the "#" empty.
        std::memset(pkRow->m_akItems, 0, sizeof pkRow->m_akItems);
        std::strncpy(pkRow->m_akItems[0].m_acItem, kA.c_str(), 11);
        pkRow->m_akItems[0].m_iCount = 2;
        std::strncpy(pkRow->m_akItems[1].m_acItem, kB.c_str(), 11);
        pkRow->m_akItems[1].m_iCount = 1;
        std::strncpy(pkRow->m_akItems[2].m_acItem, "#", 11);
        pkRow->m_iGelt = 500;
        // Enough for the cost of 500; the cost test lowers it to 100 before it places anything.
        m_pkInven->SetMoney(1000.0);
        m_pkSeal = CAppItemSealSystem::GetInstance();
        ASSERT_TRUE(m_pkSeal->Open());
        // Drops whatever opening the window logged, so that tests can compare the log exactly.
        m_kHost.Take();
    }
    void DestroyWindows() override { CAppItemSealSystem::DestroyInstance(); }

    // Reads a material's item code from its table row, or returns an empty string if the table or
    // the row is absent.
    static std::string MaterialCode(std::uint16_t usRow)
    {
        const CAppTableRecordHead* pkHead =
            CAppDataTableManager::GetInstance()->GetItemTable(item_tbl_material)
                ? reinterpret_cast<const CAppTableRecordHead*>(
                      CAppDataTableManager::GetInstance()->GetItemTable(item_tbl_material)->GetRecord(usRow))
                : nullptr;
        // The code may fill its field without a terminator, so the length is bounded at 12.
        return pkHead ? std::string(pkHead->m_acCode, strnlen(pkHead->m_acCode, 12)) : std::string();
    }
    // An item with that many sealed option slots.
    CAppItemBase* AddSealed(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usIndex, std::uint16_t usSlot,
                            std::int32_t iSealed = 3)
    {
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, usSerial, iKind, usIndex, usSlot, 1);
        EXPECT_NE(pkItem, nullptr);
        if (!pkItem)
            return nullptr;
        pkItem->SetSealOptionCount(&iSealed);
        // The option id 0xFFFF marks a slot that is sealed and not yet revealed.
        const std::uint8_t aucSealed[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
        for (std::int32_t i = 0; i < iSealed; ++i)
            pkItem->SetSealOption(i, aucSealed);
        return pkItem;
    }
    // Puts the target in bag slot 0 and the two materials in bag slots 1 and 2, in the amounts
    // cost row 4 asks for. Only the target and the first material are placed; the window finds the
    // second in the bag itself, as serial 102 in the request of the cost test shows.
    void FillReady()
    {
        AddSealed(100, item_tbl_upper, 0, 0);
        ASSERT_NE(AddBagItem(*m_pkInven, 101, item_tbl_material, 0, 1, 2), nullptr);
        ASSERT_NE(AddBagItem(*m_pkInven, 102, item_tbl_material, 1, 2, 1), nullptr);
        m_pkSeal->PlaceFromBag(0, CAppItemSealSystem::ANY_SLOT);
        m_pkSeal->PlaceFromBag(1, CAppItemSealSystem::ANY_SLOT);
    }
    // A result of family 15 subtype 7 for serial 100 with the records (option id, sign, value).
    static std::vector<char> Result(std::int32_t iCode, std::uint8_t ucCount,
                                    const std::vector<CAppSealOptionRecord>& kRecords, std::uint8_t ucExtra = 0)
    {
        // Code at byte 4, serial at byte 8, count at byte 10, then records of 8 bytes from byte
        // 11, so record 2 starts at 11 + 16 = 27. The last byte, 55, takes the extra number.
        std::vector<char> kMsg(56, 0);
        kMsg[0] = 1;
        std::memcpy(&kMsg[4], &iCode, 4);
        kMsg[8] = 100;
        kMsg[10] = static_cast<char>(ucCount);
        // Five records end at byte 50; a sixth would run to byte 58, past the 56-byte message. The
        // count byte is set separately, so it can claim more records than are present.
        for (std::size_t i = 0; i < kRecords.size() && i < 5; ++i)
        {
            // Records start at odd offsets, so the fields are copied bytewise instead of being
            // written through a cast pointer.
            std::memcpy(&kMsg[11 + 8 * i], &kRecords[i].m_usOptionID, 2);
            kMsg[11 + 8 * i + 2] = kRecords[i].m_cSign;
            std::memcpy(&kMsg[11 + 8 * i + 4], &kRecords[i].m_fValue, 4);
        }
        kMsg[55] = static_cast<char>(ucExtra);
        return kMsg;
    }

    CAppItemSealSystem* m_pkSeal = nullptr;
};

TEST_F(ItemSealTest, SlotsTakeTheirKindsAndTheHelpGradeLimitsTheTargetLevel)
{
    // A material or help before a target: "ITEMSEAL_SELECT".
    ASSERT_NE(AddBagItem(*m_pkInven, 110, item_tbl_sealhelp, 0, 5, 1), nullptr);
    m_pkSeal->PlaceFromBag(5, CAppItemSealSystem::ANY_SLOT);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"line ITEMSEAL_SELECT"});
    // Shield and Cloak are not sealable.
    CAppItemBase* pkShield = AddSealed(120, item_tbl_shield, 0, 10);
    CAppItemBase* pkCloak = AddSealed(121, item_tbl_cloak, 0, 11);
    // Both items carry three sealed options, so it is their kind that gets them refused.
    for (const auto& [usBag, pkItem] : {std::pair{std::uint16_t{10}, pkShield}, std::pair{std::uint16_t{11}, pkCloak}})
    {
        m_pkSeal->PlaceFromBag(usBag, CAppItemSealSystem::ANY_SLOT);
        EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{std::string("ITEMSEAL_WRONG_ITEM ") + pkItem->GetName()});
    }
    CAppItemBase* pkTarget = AddSealed(100, item_tbl_upper, 0, 0);
    // Slot 1 does not take a target; with ANY_SLOT the same item goes to slot 2.
    m_pkSeal->PlaceFromBag(0, 1);
    EXPECT_EQ(m_kHost.Take().at(0), std::string("ITEMUPGRADE_WRONG_SLOT ") + pkTarget->GetName());
    m_pkSeal->PlaceFromBag(0, CAppItemSealSystem::ANY_SLOT);
    ASSERT_EQ(m_pkSeal->GetSlotSerial(2), 100);
    // Discards the messages from placing the target, so the checks below see only what the help
    // causes.
    m_kHost.Take();
    for (std::uint16_t usSlot : {0, 2})
    {
        m_pkSeal->PlaceFromBag(5, usSlot);
        const std::vector<std::string> kLog = m_kHost.Take();
        ASSERT_FALSE(kLog.empty()) << usSlot;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the item name open.
        EXPECT_EQ(kLog.back().rfind("ITEMUPGRADE_WRONG_SLOT", 0), 0u) << usSlot;
    }
    // Grade 2 admits levels 1 to 60: 60 is taken, 61 silently refused.
    for (const auto& [iLevel, bTaken] : {std::pair{60, true}, std::pair{61, false}, std::pair{1, true}})
    {
        // Takes out the help from the round before; otherwise serial 110 from level 60 would still
        // be there when level 61 is tried.
        m_pkSeal->RemoveSlot(1);
        // The level changes in the table row while the target stays in slot 2, so the window has
        // to read the level anew each time a help is placed.
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_upper, 0, offsetof(CAppEquipItemRecord, m_iLandLevel), iLevel));
        m_pkSeal->PlaceFromBag(5, CAppItemSealSystem::ANY_SLOT);
        EXPECT_EQ(m_pkSeal->GetSlotSerial(1) == 110, bTaken) << iLevel;
        EXPECT_TRUE(m_kHost.Take().empty()) << iLevel;
    }
}

TEST_F(ItemSealTest, TheCostRowListsItsMaterialsUpToTheEndMark)
{
    const std::string kA = CAppDataTableManager::GetInstance()->GetItemNameByCode(MaterialCode(0).c_str());
    const std::string kB = CAppDataTableManager::GetInstance()->GetItemNameByCode(MaterialCode(1).c_str());
    // Set before the items are placed, because the shortage message appears during placement.
    m_pkInven->SetMoney(100.0);
    FillReady();
    EXPECT_EQ(m_pkSeal->GetCost(), 500);
    // The 3 is the target's number of sealed options. The materials are listed with the counts of
    // the cost row and stop at the "#" entry.
    EXPECT_EQ(m_pkSeal->GetInfoText(), "REWARD_SELECTCOUNT2 3\n \n" + kA + " 2/" + kB + " 1\nSEAL_ITEM_GELT 500");
    const std::vector<std::string> kLog = m_kHost.Take();
    EXPECT_NE(std::find(kLog.begin(), kLog.end(), "box ITEMSEAL_FAIL_MSG8 500"), kLog.end());
    EXPECT_EQ(m_pkSeal->GetSlotSerial(0), 101);
    // Having 100 of the 500 gelt brings up the box, yet the window still counts as ready and OK
    // stays enabled.
    EXPECT_TRUE(m_pkSeal->IsReady());
    EXPECT_TRUE(m_pkSeal->GetFrame().IsOkEnabled());
    std::uint8_t aucRequest[20];
    m_pkSeal->WriteRequest(aucRequest);
    // After the value 18 come target 100 and the materials 101 and 102; 0xFFFF fills places
    // without an item. Serial 101, the material in slot 0, appears a second time near the end.
    const std::vector<std::uint8_t> kExpected = {18,   0,    0,    0,    100,  0,    101, 0, 102,  0,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 101, 0, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<std::uint8_t>(aucRequest, aucRequest + 20), kExpected);
    // Another material is "ITEMSEAL_OTHER".
    m_pkSeal->PlaceFromBag(2, 0);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"ITEMSEAL_OTHER"});
}

TEST_F(ItemSealTest, OptionLinesShowPercentagesWithTheirSignText)
{
    // With '*' a fraction becomes a percentage: 0.125 gives 12.5% with the plus text, and -0.05
    // gives 5.0% with the sub text, the minus sign dropped. Option 21 shows a plain 3 despite the
    // same sign, and '+' shows the number as it is. The id 0xFFFF gives the failure line whatever
    // its sign and value.
    const struct
    {
        std::uint16_t m_usID;
        char m_cSign;
        float m_fValue;
        const char* m_pcLine;
    } akCases[] = {
        {5, '*', 0.125f, "stat5*12.5% ITEMSEAL_PLUS\n"},
        {5, '*', -0.05f, "stat5*5.0% ITEMSEAL_SUB\n"},
        {21, '*', 3.0f, "stat21*3\n"},
        {5, '+', 7.0f, "stat5+7\n"},
        {0xFFFF, '+', 1.0f, "ITEMSEAL_FAIL\n"},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppItemSealSystem::FormatOptionLine(kCase.m_usID, kCase.m_cSign, kCase.m_fValue), kCase.m_pcLine)
            << kCase.m_usID << " " << kCase.m_fValue;
}

TEST_F(ItemSealTest, ThreeOptionsAreRevealedOneASecondAfterTheRequest)
{
    FillReady();
    m_kHost.Take();
    // The clock starts at 5.0 and not at 0, so the wait has to be measured from the time given to
    // Execute.
    m_pkSeal->Execute(5.0f);
    EXPECT_TRUE(m_pkSeal->IsBusy());
    float fTime = 5.0f;
    while (m_kHost.m_kSent.empty() && fTime < 10.0f)
        m_pkSeal->Update(fTime += 0.05f, 0.05f);
    ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
    EXPECT_NEAR(fTime - 5.0f, 1.55f, 0.06f);
    EXPECT_EQ(m_kHost.m_kSent[0].size(), 20u);
    // Three records with code 0 and the extra number 2; the third has the id 0xFFFF and so must be
    // revealed as a failed option.
    const std::vector<char> kMsg = Result(0, 3, {{7, '+', 12.0f}, {8, '*', 0.125f}, {0xFFFF, 0, 0.0f}}, 2);
    ASSERT_TRUE(m_pkSeal->OnAnswer(7, kMsg.data(), static_cast<std::uint32_t>(kMsg.size())));
    EXPECT_TRUE(m_pkSeal->IsBusy()) << "busy through the reveal";
    const float fResult = fTime;
    std::vector<std::string> kLines;
    // The answer does not end the busy state here; only the Update calls that follow do. The 10 s
    // limit stops a reveal that never finishes.
    while (m_pkSeal->IsBusy() && fTime < fResult + 10.0f)
    {
        m_pkSeal->Update(fTime += 0.05f, 0.05f);
        // The log is emptied after each frame and appended, which keeps the order of the lines
        // across the whole reveal.
        for (const std::string& kLine : m_kHost.Take())
            kLines.push_back(kLine);
    }
    EXPECT_NEAR(fTime - fResult, 4.1f, 0.2f) << "three steps of just over 1 s, then the end";
    // One line for each option in record order, then the completion with the count 3 and the extra
    // number 2, then the action.
    EXPECT_EQ(kLines, (std::vector<std::string>{"line stat7+12", "line stat8*12.5% ITEMSEAL_PLUS", "line ITEMSEAL_FAIL",
                                                "ITEMSEAL_COMPLETE 3 2", "action 6"}));
    // The reveal text gathers the same option lines, each ending in a line break, and remains
    // after the slots are emptied.
    EXPECT_EQ(m_pkSeal->GetRevealText(), "stat7+12\nstat8*12.5% ITEMSEAL_PLUS\nITEMSEAL_FAIL\n");
    EXPECT_EQ(m_pkInven->FindItemBySerial(100)->GetSealOptionCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_pkSeal->GetSlotSerial(i), CAppItemSealSystem::NO_SERIAL) << i;
    EXPECT_FALSE(m_pkInven->IsItemInUse(100));
}

TEST_F(ItemSealTest, FailuresPlayTheirActionsAndHostileResultsAreBounded)
{
    // One action is expected per round, in this order, so the rounds cannot be swapped or run
    // alone.
    const std::int32_t aiFail[] = {9, 2, 5};
    for (std::int32_t i = 0; i < 3; ++i)
    {
        // Only the first round adds items to the bag. A failure leaves them there, so later rounds
        // just place the target and first material again.
        if (i == 0)
            FillReady();
        else
        {
            m_pkSeal->PlaceFromBag(0, CAppItemSealSystem::ANY_SLOT);
            m_pkSeal->PlaceFromBag(1, CAppItemSealSystem::ANY_SLOT);
        }
        m_pkSeal->Execute(1.0f);
        // Clears the messages from placing and starting, so the comparison below sees only what
        // the answer causes.
        m_kHost.Take();
        // Any records are left out and the count is 0, which also sets the item's sealed option
        // count to 0.
        const std::vector<char> kMsg = Result(1, 0, {});
        ASSERT_TRUE(m_pkSeal->OnAnswer(7, kMsg.data(), static_cast<std::uint32_t>(kMsg.size())));
        const std::string kName = m_pkInven->FindItemBySerial(100)->GetName();
        EXPECT_EQ(m_kHost.Take(),
                  (std::vector<std::string>{"ITEMSEAL_WRONG_CNT0 " + kName, "action " + std::to_string(aiFail[i])}));
        EXPECT_FALSE(m_pkSeal->IsBusy());
        EXPECT_EQ(m_pkSeal->GetSlotSerial(2), CAppItemSealSystem::NO_SERIAL);
        EXPECT_FALSE(m_pkInven->IsItemInUse(100));
        // The failure left no sealed slot: seal it again for the next round.
        const std::int32_t iThree = 3;
        // Without sealed options the target could not go through another round, so the count is
        // restored before the loop repeats.
        m_pkInven->FindItemBySerial(100)->SetSealOptionCount(&iThree);
    }
    // Nine records claimed: five kept; short payloads dropped; other players' results ignored.
    m_pkSeal->PlaceFromBag(0, CAppItemSealSystem::ANY_SLOT);
    m_pkSeal->PlaceFromBag(1, CAppItemSealSystem::ANY_SLOT);
    ASSERT_TRUE(m_pkSeal->IsReady());
    m_pkSeal->Execute(1.0f);
    // The count byte claims nine, but the message has room for only the five records given.
    std::vector<char> kNine = Result(0, 9, std::vector<CAppSealOptionRecord>(5, {3, '+', 1.0f}));
    ASSERT_TRUE(m_pkSeal->OnAnswer(7, kNine.data(), static_cast<std::uint32_t>(kNine.size())));
    EXPECT_EQ(m_pkInven->FindItemBySerial(100)->GetSealOptionCount(), 5);
    // The full message is 56 bytes, so 55 is one short and is refused with false.
    EXPECT_FALSE(m_pkSeal->OnAnswer(7, kNine.data(), 55));
    EXPECT_FALSE(m_pkSeal->OnAnswer(6, kNine.data(), 3));
    // Byte 0 no longer marks the own character. The answer still returns true, unlike a short
    // payload.
    kNine[0] = 2;
    EXPECT_TRUE(m_pkSeal->OnAnswer(7, kNine.data(), static_cast<std::uint32_t>(kNine.size())));
    // No Update has run since the successful answer, so the window closes with its reveal
    // unfinished and must still drop the busy state, the service flag and the item's mark.
    m_pkSeal->Close();
    EXPECT_FALSE(m_pkSeal->IsBusy());
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppItemSealSystem::SERVICE), 0);
    EXPECT_FALSE(m_pkInven->IsItemInUse(100));
}

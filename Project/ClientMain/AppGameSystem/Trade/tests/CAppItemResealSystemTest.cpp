// The item reseal window: the item and its help kind 1 seal help, OK at once without cost, eight ticks before the
// 11-byte request, and the results.
#include "CAppItemResealSystem.h"

#include <cstddef>

#include "CAppItemSealSystem.h"
#include "ItemServiceFixture.h"

// Takes the reseal window through a success and a failure in one long test. SetUp gives two seal
// help rows different kinds before opening the window. The item has to be placed before its help;
// Execute then starts the ticks, Update advances them until the request leaves, and OnAnswer
// applies the result, ends the busy state and empties both slots. The same bag items serve both
// passes, so the second relies on the first having released them.
class ItemResealTest : public ItemServiceTest
{
protected:
    void SetUp() override
    {
        ItemServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        // Seal help rows 0 and 1: help kinds 0 and 1.
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_sealhelp, 0, offsetof(CAppSealHelpItemRecord, m_iTypeCode), 0));
        // Row 1 is the help that the window accepts; row 0 is refused even when an item is already
        // in place.
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_sealhelp, 1, offsetof(CAppSealHelpItemRecord, m_iTypeCode), 1));
        m_pkReseal = CAppItemResealSystem::GetInstance();
        ASSERT_TRUE(m_pkReseal->Open());
    }
    void DestroyWindows() override { CAppItemResealSystem::DestroyInstance(); }
    // An item with two revealed options, the first with the sign character given.
    CAppItemBase* AddRevealed(std::uint16_t usSerial, std::uint16_t usSlot, char cSign)
    {
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, usSerial, item_tbl_upper, 0, usSlot, 1);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and null is returned below.
        EXPECT_NE(pkItem, nullptr);
        if (!pkItem)
            return nullptr;
        const std::int32_t iTwo = 2;
        pkItem->SetSealOptionCount(&iTwo);
        // Option id 4 with its low byte first, the sign in byte 2, and the float 1.0 (0x3F800000)
        // in bytes 4 to 7.
        const std::uint8_t aucRecord[8] = {4, 0, static_cast<std::uint8_t>(cSign), 0, 0, 0, 0x80, 0x3F};
        pkItem->SetSealOption(0, aucRecord);
        pkItem->SetSealOption(1, aucRecord);
        return pkItem;
    }
    CAppItemResealSystem* m_pkReseal = nullptr;
};

TEST_F(ItemResealTest, TheRequestLeavesAfterEightTicksWithoutCostAndTheResultCompletes)
{
    // Serial 110 in bag slot 5 has the accepted kind 1; serial 111 in bag slot 6 has kind 0.
    ASSERT_NE(AddBagItem(*m_pkInven, 110, item_tbl_sealhelp, 1, 5, 1), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, 111, item_tbl_sealhelp, 0, 6, 1), nullptr);
    // A help before the item: "NOTUSEING_ITEM".
    m_pkReseal->PlaceFromBag(5, CAppItemResealSystem::ANY_SLOT);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"line NOTUSEING_ITEM"});
    // An item whose options carry the sign '#' is refused by name, while the same item with '+' is
    // taken below.
    CAppItemBase* pkHash = AddRevealed(101, 1, '#');
    m_pkReseal->PlaceFromBag(1, CAppItemResealSystem::ANY_SLOT);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{std::string("ITEMUPGRADE_WRONG_SLOT ") + pkHash->GetName()});
    AddRevealed(100, 0, '+');
    m_pkReseal->PlaceFromBag(0, CAppItemResealSystem::ANY_SLOT);
    ASSERT_EQ(m_pkReseal->GetSlotSerial(0), 100);
    m_pkReseal->PlaceFromBag(6, CAppItemResealSystem::ANY_SLOT);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"line ITEMSEAL_UPPER"});
    m_pkReseal->PlaceFromBag(5, CAppItemResealSystem::ANY_SLOT);
    ASSERT_TRUE(m_pkReseal->IsReady());
    EXPECT_TRUE(m_pkReseal->GetFrame().IsOkEnabled());

    // Execute receives the current time and Update both the new time and the delta, so the clock
    // has to continue from the same 2.0.
    m_pkReseal->Execute(2.0f);
    float fTime = 2.0f;
    while (m_kHost.m_kSent.empty() && fTime < 8.0f)
        m_pkReseal->Update(fTime += 0.05f, 0.05f);
    ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
    // Eight ticks of more than 0.3 s each, counted in frames of 0.05 s.
    EXPECT_GT(fTime - 2.0f, 2.4f);
    // A tick can overrun 0.3 s by about one frame, so eight take at most about 8 x 0.35 = 2.8 s.
    EXPECT_LT(fTime - 2.0f, 2.85f);
    EXPECT_EQ(m_kHost.m_kSounds, std::vector<std::string>(8, "changegemitem"));
    // After the value 18 come item 100, an unused 0xFFFF and help 110; the last byte is the help's
    // bag slot, 5.
    EXPECT_EQ(m_kHost.m_kSent[0], (std::vector<std::uint8_t>{18, 0, 0, 0, 100, 0, 0xFF, 0xFF, 110, 0, 5}));
    EXPECT_TRUE(m_pkReseal->IsBusy());

    // Byte 0 is 1 for the own character, bytes 4 to 7 hold the code, byte 8 starts the serial and
    // byte 10 is the option count. A code of 0 means success, and the item's count goes from two
    // to three.
    std::vector<char> kMsg(56, 0);
    kMsg[0] = 1;
    kMsg[8] = 100;
    kMsg[10] = 3;
    ASSERT_TRUE(m_pkReseal->OnAnswer(52, kMsg.data(), static_cast<std::uint32_t>(kMsg.size())));
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"RESEAL_COMPLETE"});
    EXPECT_EQ(m_pkInven->FindItemBySerial(100)->GetSealOptionCount(), 3);
    EXPECT_FALSE(m_pkReseal->IsBusy());
    EXPECT_EQ(m_pkReseal->GetSlotSerial(0), CAppItemResealSystem::NO_SERIAL);
    EXPECT_EQ(m_pkReseal->GetSlotSerial(1), CAppItemResealSystem::NO_SERIAL);
    EXPECT_FALSE(m_pkInven->IsItemInUse(100));
    EXPECT_FALSE(m_pkInven->IsItemInUse(110));

    // A failure empties the slots and plays an action; a short payload is dropped.
    m_pkReseal->PlaceFromBag(0, CAppItemResealSystem::ANY_SLOT);
    m_pkReseal->PlaceFromBag(5, CAppItemResealSystem::ANY_SLOT);
    m_pkReseal->Execute(1.0f);
    // Only the code changes, which turns the same payload into a failure.
    kMsg[4] = 1;
    ASSERT_TRUE(m_pkReseal->OnAnswer(52, kMsg.data(), static_cast<std::uint32_t>(kMsg.size())));
    // The name is read after the answer, so the item must still be in the bag after a failed
    // reseal.
    const std::string kName = m_pkInven->FindItemBySerial(100)->GetName();
    EXPECT_EQ(m_kHost.Take(), (std::vector<std::string>{"ITEMSEAL_WRONG_CNT0 " + kName, "action 9"}));
    EXPECT_FALSE(m_pkReseal->IsBusy());
    EXPECT_FALSE(m_pkInven->IsItemInUse(100));
    EXPECT_FALSE(m_pkReseal->OnAnswer(52, kMsg.data(), 40));
}

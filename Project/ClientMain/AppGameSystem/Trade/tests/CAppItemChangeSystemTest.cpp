// The item change window: equipment and accessories accepted, other kinds refused; eight frames over 1.6 s timed
// by the frame delta and the request half a second after; the answers' messages.
#include "CAppItemChangeSystem.h"

#include "ItemServiceFixture.h"

// Checks the item change window, which holds one chosen bag item, from choice to answer. SetUp
// opens the singleton without a ticket. PlaceFromBag picks and marks the item, StartAnimation and
// repeated Update calls lead to the request, and OnAnswer turns a subtype and raw payload into
// messages or clears the choice. The tests read the choice from the window, the marks from the
// bag, and the packets, sounds and messages from the host.
class ItemChangeTest : public ItemServiceTest
{
protected:
    void SetUp() override
    {
        ItemServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pkChange = CAppItemChangeSystem::GetInstance();
        ASSERT_TRUE(m_pkChange->Open());
    }
    void DestroyWindows() override { CAppItemChangeSystem::DestroyInstance(); }
    CAppItemChangeSystem* m_pkChange = nullptr;
};

TEST_F(ItemChangeTest, EquipmentAndAccessoriesAreTakenOtherKindsRefused)
{
    ASSERT_NE(AddBagItem(*m_pkInven, 100, item_tbl_cloak, 0, 0, 1), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, 101, item_tbl_accessory, 0, 1, 1), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, 102, item_tbl_material, 0, 2, 1), nullptr);
    m_pkChange->PlaceFromBag(0);
    EXPECT_EQ(m_pkChange->GetChosenBagIndex(), 0);
    EXPECT_TRUE(m_pkChange->GetFrame().IsOkEnabled());
    EXPECT_TRUE(m_pkInven->IsItemInUse(100));
    // A second choice unlocks the first.
    m_pkChange->PlaceFromBag(1);
    EXPECT_EQ(m_pkChange->GetChosenBagIndex(), 1);
    EXPECT_FALSE(m_pkInven->IsItemInUse(100));
    EXPECT_TRUE(m_pkInven->IsItemInUse(101));
    // The refused material disables OK but does not replace the earlier choice: index 1 stays
    // chosen, and Close must still release serial 101.
    m_pkChange->PlaceFromBag(2);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"ITEMCHANGE_NO_EQUIP"});
    EXPECT_FALSE(m_pkChange->GetFrame().IsOkEnabled());
    EXPECT_EQ(m_pkChange->GetChosenBagIndex(), 1) << "the chosen item stays";
    m_pkChange->Close();
    EXPECT_FALSE(m_pkInven->IsItemInUse(101));
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppItemChangeSystem::SERVICE), 0);
}

TEST_F(ItemChangeTest, TheRequestLeavesTwoPointOneSecondsAfterOkWithEightSounds)
{
    // The order matters: the window is opened once for both rounds, and the answer with code 0 in
    // the first round clears the choice that the second round needs to be empty.
    for (const bool bChosen : {true, false})
    {
        SCOPED_TRACE(bChosen);
        m_kHost.m_kSent.clear();
        m_kHost.m_kSounds.clear();
        if (bChosen)
        {
            ASSERT_NE(AddBagItem(*m_pkInven, 100, item_tbl_upper, 0, 0, 1), nullptr);
            m_pkChange->PlaceFromBag(0);
        }
        m_pkChange->StartAnimation(CAppItemChangeSystem::OK_SECONDS);
        EXPECT_TRUE(m_pkChange->IsBusy());
        float fTime = 0.0f;
        // Unlike the fusion extension window, this one stops being busy at about the time the
        // request leaves, without waiting for the answer, so the busy state alone can end the
        // loop. The 5 s limit stops a stuck window.
        while (m_pkChange->IsBusy() && fTime < 5.0f)
        {
            fTime += 0.01f;
            m_pkChange->Update(0.01f);
        }
        EXPECT_NEAR(fTime, 2.1f, 0.02f);
        EXPECT_EQ(m_kHost.m_kSounds, std::vector<std::string>(8, "changegemitem"));
        // The frames and sounds run in full even with nothing chosen; only the packet is missing
        // in that round.
        EXPECT_EQ(m_pkChange->GetShownFrames(), 8);
        if (bChosen)
        {
            ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
            // The value 18 in four bytes, then serial 100 in two, low byte first.
            EXPECT_EQ(m_kHost.m_kSent[0], (std::vector<std::uint8_t>{18, 0, 0, 0, 100, 0}));
            // Code 0: the exchanged item is gone from the slot.
            const std::int32_t iZero = 0;
            ASSERT_TRUE(m_pkChange->OnAnswer(17, reinterpret_cast<const char*>(&iZero), 4));
            EXPECT_EQ(m_pkChange->GetChosenBagIndex(), CAppItemChangeSystem::NO_BAG_INDEX);
        }
        else
            EXPECT_TRUE(m_kHost.m_kSent.empty()) << "nothing without an item";
    }
}

TEST_F(ItemChangeTest, AnswersShowTheirMessages)
{
    // Subtype 17 carries a four-byte code. Codes 37 and 41 have messages of their own, while 5
    // gives the general failure text.
    for (const auto& [iCode, pcKey] : {std::pair{37, "INVENFULL_COMMON_MSG1"}, std::pair{41, "ITEMCHANGE_NO_NORMAL"},
                                       std::pair{5, "ITEMCHANGE_FAIL"}})
    {
        ASSERT_TRUE(m_pkChange->OnAnswer(17, reinterpret_cast<const char*>(&iCode), 4));
        EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{pcKey});
    }
    // The received item: an unterminated code field is read within its ten bytes; a count of 0 shows nothing.
    char acRecord[12] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 2, 0};
    ASSERT_TRUE(m_pkChange->OnAnswer(16, acRecord, sizeof acRecord));
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"ITEMCHANGE_SUCCESS name abcdefghij 2"});
    acRecord[10] = 0;
    // The answer still counts as handled when the count is 0, so the return value is true although
    // no message appears.
    ASSERT_TRUE(m_pkChange->OnAnswer(16, acRecord, sizeof acRecord));
    EXPECT_TRUE(m_kHost.Take().empty());
    // One byte short in each case: subtype 16 needs 12 bytes and subtype 17 needs 4. Shorter
    // payloads return false.
    EXPECT_FALSE(m_pkChange->OnAnswer(16, acRecord, 11));
    EXPECT_FALSE(m_pkChange->OnAnswer(17, acRecord, 3));
}

// The fusion extension window: opened by its ticket, it takes only fusible items that have options; the request
// naming the item and the ticket leaves half a second after eight frames; the answer closes the window.
#include "CAppFusionExtensionSystem.h"

#include "ItemServiceFixture.h"

// Drives the fusion extension window through its singleton and checks what it leaves in the bag
// and in the host's logs. The base fixture prepares the bag and host; SetUp then loads the option
// table, puts a ticket in the bag and opens the window with it, so each test begins with an open
// window that holds no item. The tests place items by bag slot, start the animation and step
// Update by hand with a fixed delta, so no real time passes.
class FusionExtensionTest : public ItemServiceTest
{
protected:
    void SetUp() override
    {
        ItemServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadFusionOptionTable());
        // The getter hands out a const record, so the cast edits row 0 of the loaded table in
        // place; this has to follow the load.
        const_cast<CAppFusionOptionRecord*>(CAppDataTableManager::GetInstance()->GetFusionOptionRecord(0))->m_iAllowed =
            1;
        // The serial's two bytes differ, so a swapped byte order would show in the request. Bag
        // slot 9 is the one the first test tries to place as an item.
        m_pkTicket = AddBagItem(*m_pkInven, 0x0A0B, item_tbl_fusehelp, 0, 9, 1);
        ASSERT_NE(m_pkTicket, nullptr);
        m_pkExtension = CAppFusionExtensionSystem::GetInstance();
        ASSERT_TRUE(m_pkExtension->Open(*m_pkTicket));
    }
    void DestroyWindows() override { CAppFusionExtensionSystem::DestroyInstance(); }

    // Returns null when the bag refuses the item, so callers assert on the result before using it.
    CAppItemBase* AddUpper(std::uint16_t usSerial, std::uint16_t usSlot, std::int32_t iOptions)
    {
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, usSerial, item_tbl_upper, 0, usSlot, 1);
        if (pkItem)
            pkItem->SetFusionOptionCount(&iOptions);
        return pkItem;
    }
    // Steps the window by 0.01 s until it stops being busy, sends something, or 5 s have passed,
    // and returns the simulated time. The limit keeps a window that stays busy from hanging the
    // test.
    float RunFrames()
    {
        float fTime = 0.0f;
        // Comparing with the count at the start means that only a new packet ends the loop, not
        // one sent earlier.
        const std::size_t stSent = m_kHost.m_kSent.size();
        while (m_pkExtension->IsBusy() && m_kHost.m_kSent.size() == stSent && fTime < 5.0f)
        {
            fTime += 0.01f;
            m_pkExtension->Update(0.01f);
        }
        return fTime;
    }

    CAppItemBase* m_pkTicket = nullptr;
    CAppFusionExtensionSystem* m_pkExtension = nullptr;
};

TEST_F(FusionExtensionTest, TheTicketOpensTheWindowForItemsThatHaveFusionOptions)
{
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppFusionExtensionSystem::SERVICE), 1);
    EXPECT_EQ(m_pkExtension->GetRequest().m_usTicket, 0x0A0B);
    EXPECT_FALSE(m_pkExtension->GetFrame().IsOkEnabled());
    ASSERT_NE(AddUpper(100, 0, 0), nullptr);
    ASSERT_NE(AddUpper(101, 1, 2), nullptr);
    m_pkExtension->PlaceFromBag(0, CAppFusionExtensionSystem::ANY_SLOT, true);
    m_pkExtension->PlaceFromBag(9, CAppFusionExtensionSystem::ANY_SLOT, true);
    EXPECT_EQ(m_kHost.Take(), (std::vector<std::string>{"FUSION_IMPOSSIBLE", "FUSION_IMPOSSIBLE"}))
        << "no options; the ticket itself";
    EXPECT_FALSE(m_pkExtension->HasItem());
    // Bag slot 1 holds serial 101 with two options. Placing it marks the item as in use and
    // enables OK, and removing it undoes both.
    m_pkExtension->PlaceFromBag(1, 0, true);
    EXPECT_TRUE(m_pkExtension->HasItem());
    EXPECT_TRUE(m_pkInven->IsItemInUse(101));
    EXPECT_TRUE(m_pkExtension->GetFrame().IsOkEnabled());
    m_pkExtension->RemoveSlot(0);
    EXPECT_FALSE(m_pkInven->IsItemInUse(101));
    EXPECT_FALSE(m_pkExtension->GetFrame().IsOkEnabled());
    EXPECT_EQ(m_pkExtension->GetRequest().m_usSerial, CAppFusionExtensionSystem::NO_SERIAL);
}

TEST_F(FusionExtensionTest, TheRequestLeavesTwoPointOneSecondsAfterTheConfirmationAndTheAnswerCloses)
{
    CAppItemBase* pkItem = AddUpper(0x0102, 3, 1);
    ASSERT_NE(pkItem, nullptr);
    m_pkExtension->PlaceFromBag(3, CAppFusionExtensionSystem::ANY_SLOT, true);
    m_pkExtension->StartAnimation(CAppFusionExtensionSystem::OK_SECONDS);
    EXPECT_TRUE(m_pkExtension->IsBusy());
    const float fTook = RunFrames();
    // Eight frames of 0.2 s make 1.6 s, and half a second more gives 2.1 s. The tolerance allows
    // for steps of 0.01 s and float rounding.
    EXPECT_NEAR(fTook, 2.1f, 0.02f);
    EXPECT_EQ(m_kHost.m_kSounds, std::vector<std::string>(8, "changegemitem"));
    EXPECT_EQ(m_pkExtension->GetShownFrames(), 8);
    ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
    // The value 18 in four bytes, then the item 0x0102 and the ticket 0x0A0B, each with its low
    // byte first.
    EXPECT_EQ(m_kHost.m_kSent[0], (std::vector<std::uint8_t>{18, 0, 0, 0, 0x02, 0x01, 0x0B, 0x0A}));
    EXPECT_TRUE(m_pkExtension->IsBusy()) << "busy until the answer";
    m_pkExtension->RemoveSlot(0);
    EXPECT_TRUE(m_pkExtension->HasItem()) << "the slot keeps its item while busy";

    // The answer for the own character, as the fusion family applies it.
    m_pkExtension->ClearBusy();
    // Setting the target resets the ticket in the request to NO_SERIAL. After Close, the item's
    // mark, the service flag and the visible form must be gone too.
    m_pkExtension->SetTarget(*pkItem);
    EXPECT_EQ(m_pkExtension->GetRequest().m_usTicket, CAppFusionExtensionSystem::NO_SERIAL);
    m_pkExtension->Close();
    EXPECT_FALSE(m_pkExtension->IsOpen());
    EXPECT_FALSE(m_pkInven->IsItemInUse(0x0102));
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppFusionExtensionSystem::SERVICE), 0);
    EXPECT_FALSE(m_aspForms[CAppItemServiceFrame::eFusionExtension]->IsShow());
}

TEST_F(FusionExtensionTest, NothingToSendEndsTheAttemptInsteadOfLeavingTheWindowBusy)
{
    // Confirmed without an item, and with an item that lost its options before the frames ended.
    m_pkExtension->StartAnimation(CAppFusionExtensionSystem::OK_SECONDS);
    // Here the loop has to end because the busy state drops, as no packet is sent.
    RunFrames();
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"ITEMSEAL_NOT_READY"});
    EXPECT_FALSE(m_pkExtension->IsBusy());
    CAppItemBase* pkItem = AddUpper(55, 4, 1);
    ASSERT_NE(pkItem, nullptr);
    m_pkExtension->PlaceFromBag(4, CAppFusionExtensionSystem::ANY_SLOT, true);
    m_pkExtension->StartAnimation(CAppFusionExtensionSystem::OK_SECONDS);
    const std::int32_t iNone = 0;
    // The item had one option when it was placed and loses it only after the start, so the check
    // has to happen again when the request is due.
    pkItem->SetFusionOptionCount(&iNone);
    RunFrames();
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"ITEMSEAL_NOT_READY"});
    EXPECT_FALSE(m_pkExtension->IsBusy());
    EXPECT_TRUE(m_kHost.m_kSent.empty());
}

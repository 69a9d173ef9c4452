// The bank system over the generated item tables: both storages filled as the download fills them (slot and page
// counts, the personal download emptying both), slots bounded by the storage's capacity, the shared period's
// text, and the player's actions turned into requests (moves, swaps, page-button drops, gelt amounts).
#include "CAppBankSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppBankSystemServices.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
class RecordingBankRequests : public CAppBankSystemServices
{
public:
    bool SendPutIn(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                   std::uint16_t usSlot) override
    {
        return Line("put " + Join({ucKind, usIndex, usSerial, usAmount, usSlot}));
    }
    bool SendTakeOut(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                     std::uint16_t usBagSlot) override
    {
        return Line("take " + Join({ucKind, usIndex, usSerial, usAmount, usBagSlot}));
    }
    bool SendDeposit(std::uint32_t uiAmount) override { return Line("deposit " + std::to_string(uiAmount)); }
    bool SendWithdraw(std::uint32_t uiAmount) override { return Line("withdraw " + std::to_string(uiAmount)); }
    bool SendMove(std::uint16_t usFrom, std::uint16_t usTo) override { return Line("move " + Join({usFrom, usTo})); }
    bool SendSwap(std::uint16_t usFrom, std::uint16_t usTo) override { return Line("swap " + Join({usFrom, usTo})); }
    void ShowCentreMessage(const char* pcKey) override { m_kLines.push_back(std::string("centre ") + pcKey); }
    double GetPlayerGelt() override { return m_dGelt; }
    std::uint16_t FindFreeBagSlot() override { return m_usBagSlot; }
    std::int64_t GetWallClock() override { return m_llNow; }
    std::string GetPlayerName() override { return "Arden"; }

    static std::string Join(std::initializer_list<long> kValues)
    {
        std::string kOut;
        for (long lValue : kValues)
            kOut += (kOut.empty() ? "" : ",") + std::to_string(lValue);
        return kOut;
    }
    bool Line(const std::string& kLine)
    {
        m_kLines.push_back(kLine);
        return true;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> kOut;
        kOut.swap(m_kLines);
        return kOut;
    }

    std::vector<std::string> m_kLines;
    double m_dGelt = 500.0;
    std::uint16_t m_usBagSlot = 3;
    std::int64_t m_llNow = 1700000000;
};

class CAppBankSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        m_pkBank = CAppBankSystem::GetInstance();
        CAppBankSystem::SetServices(&m_kRequests);
    }
    void TearDown() override
    {
        CAppBankSystem::SetServices(nullptr);
        CAppBankSystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
    }
    // A new consumable (stacks) or hat (does not) of that serial.
    static CAppItemBase* Item(std::uint16_t usSerial, std::int32_t iKind = item_tbl_consume, std::uint16_t usAmount = 5)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSerial),
                                                                          iKind, 1, nullptr, 0, usAmount, 0);
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }
    // Places a new item, deleting it when the bank refuses it; whether it was taken.
    bool Place(std::int32_t iStorage, std::uint16_t usSerial, std::uint16_t usSlot)
    {
        CAppItemBase* pkItem = Item(usSerial);
        if (m_pkBank->PlaceItem(iStorage, pkItem, usSlot))
            return true;
        delete pkItem;
        return false;
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingBankRequests m_kRequests;
    CAppBankSystem* m_pkBank = nullptr;
};
} // namespace

// The personal download empties both storages and shows the personal bank; the shared one shows the shared bank
// until its end. Pages are slots / 28; slots are bounded by the storage's capacity and by what the slot count
// opens when the first free slot is asked.
TEST_F(CAppBankSystemTest, DownloadsFillBothStoragesWithinTheirCapacity)
{
    m_pkBank->BeginDownload(CAppBankSystem::SHARED, 10.0, 28);
    ASSERT_TRUE(Place(CAppBankSystem::SHARED, 70, 0));
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 1234.0, 56);
    EXPECT_EQ(m_pkBank->GetItemCount(CAppBankSystem::SHARED), 0u);
    EXPECT_EQ(m_pkBank->GetStorage(), CAppBankSystem::PERSONAL);
    EXPECT_EQ(m_pkBank->GetPageCount(CAppBankSystem::PERSONAL), 2);
    EXPECT_DOUBLE_EQ(m_pkBank->GetGelt(), 1234.0);
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 1, 0));
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 2, 83));
    EXPECT_FALSE(Place(CAppBankSystem::PERSONAL, 3, 84));     // beyond the storage
    EXPECT_FALSE(Place(CAppBankSystem::PERSONAL, 4, 0xFFFE)); // far beyond
    EXPECT_FALSE(Place(CAppBankSystem::PERSONAL, 5, 0));      // filled
    EXPECT_FALSE(Place(CAppBankSystem::PERSONAL, 1, 9));      // serial held
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 6, CAppBankSystem::NO_SLOT));
    EXPECT_EQ(m_pkBank->FindBySerial(CAppBankSystem::PERSONAL, 6)->GetSlot(), 1);
    EXPECT_EQ(m_pkBank->FindBySerial(CAppBankSystem::PERSONAL, 6)->GetStorage(), 3);
    m_pkBank->EndDownload(CAppBankSystem::PERSONAL);

    m_pkBank->BeginDownload(CAppBankSystem::SHARED, -5.0, 200);
    m_pkBank->SetSharedPeriodEnd(1700086400);
    EXPECT_EQ(m_pkBank->GetStorage(), CAppBankSystem::SHARED);
    EXPECT_EQ(m_pkBank->GetSlotCount(CAppBankSystem::SHARED), 84);
    EXPECT_DOUBLE_EQ(m_pkBank->GetGelt(CAppBankSystem::SHARED), 0.0);
    EXPECT_TRUE(m_pkBank->IsSharedUsable());
    m_pkBank->EndDownload(CAppBankSystem::SHARED);
    EXPECT_EQ(m_pkBank->GetStorage(), CAppBankSystem::PERSONAL);
    EXPECT_TRUE(m_pkBank->IsLoaded(CAppBankSystem::PERSONAL));
    EXPECT_TRUE(m_pkBank->IsLoaded(CAppBankSystem::SHARED));
    EXPECT_EQ(m_pkBank->GetItemCount(CAppBankSystem::PERSONAL), 3u);

    // A full storage has no first free slot: a record for 0xFFFF is refused.
    m_pkBank->SetPersonalSlotCount(28);
    for (std::uint16_t us = 2; us < 28; ++us)
        ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, static_cast<std::uint16_t>(100 + us), us));
    EXPECT_EQ(m_pkBank->FindFreeSlot(CAppBankSystem::PERSONAL), CAppBankSystem::NO_SLOT);
    EXPECT_FALSE(Place(CAppBankSystem::PERSONAL, 300, CAppBankSystem::NO_SLOT));
    EXPECT_EQ(m_pkBank->GetItemOf(2, 0), nullptr);
    EXPECT_EQ(m_pkBank->GetItemAt(84), nullptr);

    // Removing and moving keep the slot table and the serial map in step.
    EXPECT_TRUE(m_pkBank->RemoveItem(CAppBankSystem::PERSONAL, 1));
    EXPECT_FALSE(m_pkBank->RemoveItem(CAppBankSystem::PERSONAL, 1));
    EXPECT_TRUE(m_pkBank->MoveItem(CAppBankSystem::PERSONAL, 83, 0));
    EXPECT_FALSE(m_pkBank->MoveItem(CAppBankSystem::PERSONAL, 0, 2)); // target filled
    EXPECT_EQ(m_pkBank->GetItemAt(0)->GetSerial(), 2);
    EXPECT_EQ(m_pkBank->GetItemAt(0)->GetSlot(), 0);
}

// Each unit is taken only while the rest is greater than it.
TEST_F(CAppBankSystemTest, ThePeriodSplitsIntoDaysHoursAndMinutes)
{
    struct Case
    {
        std::int64_t llSeconds;
        std::int32_t iDays, iHours, iMinutes;
    };
    for (const Case& kCase : {Case{86400, 0, 24, 0}, Case{3600, 0, 0, 60}, Case{90061, 1, 1, 1}, Case{60, 0, 0, 0},
                              Case{-30, 0, 0, 0}, Case{86401, 1, 0, 0}})
    {
        std::int32_t iDays = -1, iHours = -1, iMinutes = -1;
        CAppBankSystem::SplitPeriod(kCase.llSeconds, iDays, iHours, iMinutes);
        EXPECT_EQ(iDays, kCase.iDays) << kCase.llSeconds;
        EXPECT_EQ(iHours, kCase.iHours) << kCase.llSeconds;
        EXPECT_EQ(iMinutes, kCase.iMinutes) << kCase.llSeconds;
    }
}

// Opening the shared bank shows the period left, or the expired text with the disable image; the personal bank
// shows its attention line and enables the slots below its count.
TEST_F(CAppBankSystemTest, OpeningShowsTheStoragesLineAndEnabledSlots)
{
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 0.0, 56);
    m_pkBank->SetSharedState(28, static_cast<std::int32_t>(m_kRequests.m_llNow + 86400));
    m_pkBank->Open(CAppBankSystem::SHARED);
    EXPECT_TRUE(m_pkBank->IsShown());
    EXPECT_EQ(m_pkBank->GetMessageKey(), "BANK_SHARE_LICENCSE_EXPIRE_DATE");
    EXPECT_EQ(m_pkBank->GetMessageArgs(), (std::vector<std::string>{"0", "24", "0"}));
    EXPECT_FALSE(m_pkBank->IsDisableImageShown());
    EXPECT_TRUE(m_pkBank->IsSlotEnabled(27));
    EXPECT_FALSE(m_pkBank->IsSlotEnabled(28));
    m_pkBank->SetSharedState(0, 0);
    EXPECT_EQ(m_pkBank->GetMessageKey(), "BANK_SHARE_LICENSE_EXPIRED");
    EXPECT_TRUE(m_pkBank->IsDisableImageShown());
    EXPECT_FALSE(m_pkBank->IsSlotEnabled(0));
    m_pkBank->Open(CAppBankSystem::PERSONAL);
    EXPECT_EQ(m_pkBank->GetMessageKey(), "BANK_ATTENTION");
    EXPECT_TRUE(m_pkBank->IsSlotEnabled(55));
    EXPECT_FALSE(m_pkBank->IsSlotEnabled(56));
    m_pkBank->Close();
    EXPECT_FALSE(m_pkBank->IsShown());
}

// Dropping on a slot moves into an empty one or swaps with a filled one; a page button moves to that page's first
// free slot, refuses a page the storage does not have and ignores icons that are not bank slots.
TEST_F(CAppBankSystemTest, DropsBecomeMovesAndSwaps)
{
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 0.0, 56);
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 1, 0));
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 2, 1));
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 3, 28));
    EXPECT_FALSE(m_pkBank->DropOnSlot(0, 0));
    EXPECT_FALSE(m_pkBank->DropOnSlot(5, 6)); // nothing to move
    EXPECT_TRUE(m_pkBank->DropOnSlot(0, 1));
    EXPECT_TRUE(m_pkBank->DropOnSlot(0, 9));
    EXPECT_FALSE(m_pkBank->OnPageButtonDrop(19, 0, "UID_BANK_BT2"));
    EXPECT_FALSE(m_pkBank->OnPageButtonDrop(28, 0, "UID_BANK_BT1")); // already on that page
    EXPECT_TRUE(m_pkBank->OnPageButtonDrop(28, 0, "UID_BANK_BT2"));
    EXPECT_FALSE(m_pkBank->OnPageButtonDrop(28, 0, "UID_BANK_BT3")); // no third page
    EXPECT_EQ(m_kRequests.Take(),
              (std::vector<std::string>{"swap 0,1", "move 0,9", "move 0,29", "centre BANK_MSG_CANT_DO"}));
    // Taking out: the whole amount into the first free bag slot, nothing with a full bag or an empty slot.
    EXPECT_TRUE(m_pkBank->TakeOutSlot(28));
    m_kRequests.m_usBagSlot = CAppBankSystem::NO_SLOT;
    EXPECT_FALSE(m_pkBank->TakeOutSlot(28));
    EXPECT_FALSE(m_pkBank->TakeOutSlot(40));
    EXPECT_EQ(m_kRequests.Take(), (std::vector<std::string>{"take 22,1,3,5,3"}));
}

// Gelt amounts are decimal digits within the gelt concerned and 2^31 - 1; anything else sends nothing.
TEST_F(CAppBankSystemTest, GeltAmountsAreDigitsWithinWhatIsHeld)
{
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 300.0, 28);
    struct Case
    {
        const char* pcText;
        bool bDeposit;
        const char* pcLine; // null: nothing
    };
    for (const Case& kCase :
         {Case{"100", true, "deposit 100"}, Case{"500", true, "deposit 500"},
          Case{"501", true, "centre BANK_SYSTEM_NOT_ENOUGH_MONEY"}, Case{"-5", true, nullptr}, Case{"", true, nullptr},
          Case{"1e3", true, nullptr}, Case{"0", true, nullptr}, Case{"2147483648", false, nullptr},
          Case{"300", false, "withdraw 300"}, Case{"301", false, "centre BANK_SYSTEM_NOT_ENOUGH_MONEY"}})
    {
        const bool bSent = kCase.bDeposit ? m_pkBank->Deposit(kCase.pcText) : m_pkBank->Withdraw(kCase.pcText);
        const std::vector<std::string> kLines = m_kRequests.Take();
        EXPECT_EQ(bSent, kCase.pcLine && kCase.pcLine[0] != 'c') << kCase.pcText;
        EXPECT_EQ(kLines, kCase.pcLine ? std::vector<std::string>{kCase.pcLine} : std::vector<std::string>{})
            << kCase.pcText;
    }
    m_kRequests.m_dGelt = 3e9;
    EXPECT_TRUE(m_pkBank->Deposit("2147483647"));
    EXPECT_EQ(CAppBankSystem::ParseAmount("2147483647"), 2147483647);
    EXPECT_EQ(CAppBankSystem::ParseAmount("99999999999999999999"), -1);
}

// Quest items stay out of the bank; a shared bank without a running period takes nothing.
TEST_F(CAppBankSystemTest, PuttingInRefusesQuestItemsAndAnUnusableSharedBank)
{
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 0.0, 28);
    CAppItemBase* pkItem = Item(40);
    ASSERT_TRUE(m_pkBank->PutInSelectedBagItem(*pkItem, 0));
    for (std::uint16_t us = 0; us < 28; ++us)
        ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, static_cast<std::uint16_t>(500 + us), us));
    ASSERT_TRUE(m_pkBank->PutInSelectedBagItem(*pkItem, 4)); // page full: the server picks
    m_pkBank->SelectStorage(CAppBankSystem::SHARED);
    EXPECT_FALSE(m_pkBank->PutInBagItem(*pkItem, 0, 1));
    delete pkItem;
    CAppItemBase* pkQuest = Item(41, item_tbl_quest, 1);
    if (pkQuest)
    {
        EXPECT_FALSE(m_pkBank->PutInBagItem(*pkQuest, 0, 1));
        delete pkQuest;
    }
    EXPECT_EQ(m_kRequests.Take(),
              (std::vector<std::string>{"put 22,1,40,1,0", "put 22,1,40,4,65535", "centre BANK_MSG_CANT_DO",
                                        "centre BANK_SYSTEM_IMPOSSIBLE"}));
}

// The window's icon lists follow the slots: an item's icon carries its expiry state as the mask kind, a removed
// or moved item leaves its slot empty, and the gelt text follows the storage shown.
TEST_F(CAppBankSystemTest, TheIconListsFollowTheSlots)
{
    CAppBankSystem::DestroyInstance();
    CreateDataRegistries();
    m_pkBank = CAppBankSystem::GetInstance();
    CAppIconListData* pkList = m_pkBank->GetIconList(CAppBankSystem::PERSONAL);
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->GetSize(), CAppBankSystem::SLOT_CNT);
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 0.0, 28);
    CAppItemBase* pkExpired = Item(1);
    pkExpired->SetExpiryTime(1000); // long over
    ASSERT_TRUE(m_pkBank->PlaceItem(CAppBankSystem::PERSONAL, pkExpired, 3));
    ASSERT_TRUE(Place(CAppBankSystem::PERSONAL, 2, 4));
    ASSERT_NE(pkList->GetAt(3), nullptr);
    EXPECT_EQ(pkList->GetAt(3)->GetMaskKind(), 2);
    EXPECT_EQ(pkList->GetAt(4)->GetMaskKind(), 0);
    EXPECT_TRUE(m_pkBank->MoveItem(CAppBankSystem::PERSONAL, 4, 9));
    EXPECT_EQ(pkList->GetAt(4), nullptr);
    EXPECT_NE(pkList->GetAt(9), nullptr);
    EXPECT_TRUE(m_pkBank->RemoveItem(CAppBankSystem::PERSONAL, 1));
    EXPECT_EQ(pkList->GetUsedCount(), 1u);
    m_pkBank->BeginDownload(CAppBankSystem::PERSONAL, 0.0, 28);
    EXPECT_EQ(pkList->GetUsedCount(), 0u);
    CAppBankSystem::DestroyInstance();
    DestroyDataRegistries();
    m_pkBank = CAppBankSystem::GetInstance();
}

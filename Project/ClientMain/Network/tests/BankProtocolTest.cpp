// The bank family through the handler table into a recording bank system: the error table by result, the money
// and slot counts, items added from the 508-byte record (serials held, first free cells, full banks), removals,
// amounts, the shared bank's period and the family's suspension; and the requests on the wire, with the wait
// between a request and its answer under an injected clock.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppBankServices.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemRecords.h"
#include "CAppMsgReader.h"
#include "ItemTableTree.h"
#include "LoginExchangeFixture.h"
#include "NetPayloadWriters.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"

using nettest::Bytes;
using nettest::PayloadBuilder;
using nettest::PutBankItemRecord;

namespace banktest
{
// One bank: cells 0 .. m_usCells - 1, each holding at most one item.
class RecordingCells : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t usSerial) override { return Find(usSerial) != m_kCells.end(); }
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t ucStorage, std::uint16_t usCell) override
    {
        if (usCell >= m_usCells || m_kCells.count(usCell))
            return false;
        m_kCells[usCell].reset(pkItem);
        m_kStorage[usCell] = ucStorage;
        return true;
    }
    std::map<std::uint16_t, std::unique_ptr<CAppItemBase>>::iterator Find(std::uint16_t usSerial)
    {
        for (auto it = m_kCells.begin(); it != m_kCells.end(); ++it)
            if (it->second->GetSerial() == usSerial)
                return it;
        return m_kCells.end();
    }
    CAppItemBase* At(std::uint16_t usCell)
    {
        auto it = m_kCells.find(usCell);
        return it == m_kCells.end() ? nullptr : it->second.get();
    }

    std::map<std::uint16_t, std::unique_ptr<CAppItemBase>> m_kCells;
    std::map<std::uint16_t, std::uint8_t> m_kStorage;
    std::uint16_t m_usCells = 84;
};

class RecordingBank : public CAppBankServices
{
public:
    std::int32_t GetCurrentBank() override { return m_iCurrent; }
    bool GetTalkNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override
    {
        uiSecondID = 0x0A0B0C0D;
        uiObjectID = 4242;
        return m_bTalking;
    }
    double GetTime() override { return m_dTime; }
    void ShowCentreMessage(const char* pcKey) override { m_kCentre.emplace_back(pcKey); }
    void ShowSystemChatLine(const char* pcKey) override { m_kChat.emplace_back(pcKey); }
    CAppItemHolder& GetBank(bool bShared) override { return m_akBanks[bShared]; }
    std::uint16_t FindFreeCell(bool bShared) override
    {
        for (std::uint16_t us = 0; us < m_akBanks[bShared].m_usCells; ++us)
            if (!m_akBanks[bShared].m_kCells.count(us))
                return us;
        return 0xFFFF;
    }
    CAppItemBase* GetItemAt(bool bShared, std::uint16_t usCell) override { return m_akBanks[bShared].At(usCell); }
    bool RemoveItem(bool bShared, std::uint16_t usSerial) override
    {
        auto it = m_akBanks[bShared].Find(usSerial);
        if (it == m_akBanks[bShared].m_kCells.end())
            return false;
        m_akBanks[bShared].m_kCells.erase(it);
        return true;
    }
    CAppItemBase* FindItemByInvenIndex(bool bShared, std::uint8_t ucInvenIndex) override
    {
        for (auto& [usCell, spItem] : m_akBanks[bShared].m_kCells)
            if (spItem->GetInvenIndex() == ucInvenIndex)
                return spItem.get();
        return nullptr;
    }
    bool IsStackable(const CAppItemBase& kItem) override { return kItem.GetItemIndex() != 2; }
    void RedrawItem(bool bShared, const CAppItemBase& kItem) override
    {
        m_kRedrawn.push_back((bShared ? 1000 : 0) + kItem.GetSerial());
    }
    bool MoveItem(bool bShared, std::uint16_t usFrom, std::uint16_t usTo) override
    {
        RecordingCells& kCells = m_akBanks[bShared];
        if (!kCells.m_kCells.count(usFrom) || kCells.m_kCells.count(usTo))
            return false;
        kCells.m_kCells[usTo] = std::move(kCells.m_kCells[usFrom]);
        kCells.m_kCells.erase(usFrom);
        return true;
    }
    void SetMoney(bool bShared, double dMoney) override { m_adMoney[bShared] = dMoney; }
    void SetSlotCount(std::uint16_t usSlots, std::uint8_t ucPages) override
    {
        m_iSlots = usSlots;
        m_iPages = ucPages;
    }
    void SetSharedPeriodRunning(bool bRunning) override { m_iPeriodRunning = bRunning ? 1 : 0; }
    void SetSharedState(std::uint16_t usState, std::uint32_t uiEndTime) override
    {
        m_iSharedState = usState;
        m_uiEndTime = uiEndTime;
    }

    std::int32_t m_iCurrent = PERSONAL_BANK;
    bool m_bTalking = true;
    double m_dTime = 100.0;
    std::vector<std::string> m_kCentre;
    std::vector<std::string> m_kChat;
    RecordingCells m_akBanks[2];
    std::vector<int> m_kRedrawn;
    double m_adMoney[2] = {-1.0, -1.0};
    std::int32_t m_iSlots = -1;
    std::int32_t m_iPages = -1;
    std::int32_t m_iPeriodRunning = -1;
    std::int32_t m_iSharedState = -1;
    std::uint32_t m_uiEndTime = 0;
};

Bytes Result(std::uint32_t uiResult)
{
    return PayloadBuilder().U32(uiResult).Get();
}

Bytes Item(std::uint16_t usIndex, std::uint8_t ucStorage, std::uint16_t usCell, std::uint16_t usSerial,
           std::uint8_t ucInvenIndex = 7, std::uint8_t ucType = item_tbl_consume)
{
    PayloadBuilder k;
    PutBankItemRecord(k, ucType, usIndex, ucStorage, usCell, usSerial, ucInvenIndex);
    return k.Get();
}
} // namespace banktest

using banktest::RecordingBank;

class BankProtocolTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppBankServices::Set(&m_kBank);
    }
    void TearDown() override
    {
        CAppBankServices::Set(nullptr);
        CAppBankMsgProtocolManager::SetSuspended(false);
        CAppItemFactory::DestroyInstance();
        NetworkFixture::TearDown();
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingBank m_kBank;
};

// Every result message shows its error key whichever bank is current, codes above 19 nothing; a deposit taken
// with the personal bank current says "BANK_SYSTEM_PAY" in the centre and on a chat line, with the shared one
// nothing.
TEST_F(BankProtocolTest, ResultsShowTheKeyOfTheirErrorAndAPersonalDepositIsPaid)
{
    struct Case
    {
        int m_iSubtype;
        std::uint32_t m_uiResult;
        std::int32_t m_iBank;
        std::vector<std::string> m_kCentre;
        std::vector<std::string> m_kChat;
    };
    const std::vector<std::string> kNone;
    const Case akCases[] = {
        {1, 0, 0, {"BANK_SYSTEM_PAY"}, {"BANK_SYSTEM_PAY"}},
        {31, 0, 0, {"BANK_SYSTEM_PAY"}, {"BANK_SYSTEM_PAY"}},
        {1, 0, 1, kNone, kNone},
        {31, 4, 1, {"BANK_SYSTEM_NOT_ENOUGH_SLOT"}, kNone},
        {1, 7, 0, {"BANK_SYSTEM_MAX_OVER"}, kNone},
        {1, 20, 0, kNone, kNone},
        {3, 1, 1, {"BANK_SYSTEM_INVALID_POS"}, kNone},
        {33, 19, 0, {"BANK_SYSTEM_LICENSE_EXPIRED"}, kNone},
        {3, 0, 0, kNone, kNone},
        {13, 12, 0, {"BANK_SYSTEM_NO_NPC_AROUND_U_"}, kNone},
        {43, 0xFFFFFFFF, 1, kNone, kNone},
        {15, 16, 1, {"BANK_SYSTEM_NOT_A_EMPTY_SLOT"}, kNone},
        {6, 5, 0, {"BANK_SYSTEM_NOT_ENOUGH_MONEY"}, kNone},
        {36, 18, 0, {"BANK_SYSTEM_NOT_SUPPORTED"}, kNone},
    };
    for (const Case& kCase : akCases)
    {
        m_kBank.m_kCentre.clear();
        m_kBank.m_kChat.clear();
        m_kBank.m_iCurrent = kCase.m_iBank;
        ASSERT_TRUE(Dispatch(35, kCase.m_iSubtype, PayloadBuilder().U32(kCase.m_uiResult).U32(9).Get()));
        EXPECT_EQ(m_kBank.m_kCentre, kCase.m_kCentre) << kCase.m_iSubtype << " " << kCase.m_uiResult;
        EXPECT_EQ(m_kBank.m_kChat, kCase.m_kChat) << kCase.m_iSubtype << " " << kCase.m_uiResult;
    }
    // Failed money answers leave the money; short results are refused.
    EXPECT_EQ(m_kBank.m_adMoney[0], -1.0);
    EXPECT_EQ(m_kBank.m_adMoney[1], -1.0);
    for (int iSubtype : {1, 3, 6, 13, 15, 31, 33, 36, 43})
        EXPECT_FALSE(Dispatch(35, iSubtype, Bytes{0, 0, 0})) << iSubtype;
}

TEST_F(BankProtocolTest, MoneyIsTakenUnsignedAndSlotCountsGivePagesOfTwentyEight)
{
    ASSERT_TRUE(Dispatch(35, 6, PayloadBuilder().U32(0).U32(0xFFFFFFF0).Get()));
    ASSERT_TRUE(Dispatch(35, 36, PayloadBuilder().U32(0).U32(1234).Get()));
    EXPECT_EQ(m_kBank.m_adMoney[0], 4294967280.0);
    EXPECT_EQ(m_kBank.m_adMoney[1], 1234.0);
    EXPECT_FALSE(Dispatch(35, 6, PayloadBuilder().U32(0).U16(1).Get()));

    const struct
    {
        std::uint16_t m_usSlots;
        std::int32_t m_iSlots;
        std::int32_t m_iPages;
    } akCounts[] = {{0, 0, 0}, {27, 27, 0}, {28, 28, 1}, {83, 83, 2}, {84, 84, 3}, {85, 84, 3}, {0xFFFF, 84, 3}};
    for (const auto& kCount : akCounts)
    {
        ASSERT_TRUE(Dispatch(35, 20, PayloadBuilder().U16(kCount.m_usSlots).Get()));
        EXPECT_EQ(m_kBank.m_iSlots, kCount.m_iSlots) << kCount.m_usSlots;
        EXPECT_EQ(m_kBank.m_iPages, kCount.m_iPages) << kCount.m_usSlots;
    }
    EXPECT_FALSE(Dispatch(35, 20, Bytes{1}));
}

// Items join the current bank at their cell with their options; a serial the bank holds, a full bank, a cell
// that cannot be taken and a storage that is no bank add nothing; 0xFFFF takes the first free cell; the shared
// bank's items take no info byte.
TEST_F(BankProtocolTest, AddedItemsJoinTheCurrentBankOnce)
{
    banktest::RecordingCells& kPersonal = m_kBank.m_akBanks[0];
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 3, 5, 901)));
    CAppItemBase* pkItem = kPersonal.At(5);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(pkItem->GetSerial(), 901);
    EXPECT_EQ(pkItem->GetInvenIndex(), 7);
    EXPECT_EQ(pkItem->GetAmount(), 25);
    EXPECT_EQ(pkItem->GetUpgradeWord() >> 8, 4);
    EXPECT_EQ(pkItem->GetSealOptionCount(), 2);
    EXPECT_EQ(pkItem->GetFusionOptionCount(), 3);
    std::int32_t iFirst = 0, iSecond = 0, iA = 0, iB = 0;
    std::uint32_t uiC = 0;
    ASSERT_TRUE(pkItem->GetFusionOption(9, iFirst, iSecond, iA, iB, uiC));
    EXPECT_EQ(iSecond, 109);
    EXPECT_EQ(iA, 1000 + 9 + 901);
    EXPECT_EQ(uiC, 3000u + 9 + 901);
    EXPECT_EQ(pkItem->GetFusionOptionValue(9), 4000 + 9 + 901);
    EXPECT_EQ(pkItem->GetStateFlag(), 9);
    EXPECT_EQ(kPersonal.m_kStorage[5], ITEM_STORAGE_BANK);

    // The same serial again, even at another cell: nothing.
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(2, 3, 6, 901)));
    EXPECT_EQ(kPersonal.m_kCells.size(), 1u);
    EXPECT_EQ(kPersonal.At(5)->GetItemIndex(), 1);
    // No cell named: the first free one. A taken cell or a storage that is no bank: nothing.
    ASSERT_TRUE(Dispatch(35, 40, banktest::Item(1, 3, 0xFFFF, 902)));
    ASSERT_NE(kPersonal.At(0), nullptr);
    EXPECT_EQ(kPersonal.At(0)->GetSerial(), 902);
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 3, 5, 903)));
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 2, 9, 904)));
    EXPECT_EQ(kPersonal.m_kCells.size(), 2u);

    // A full bank takes nothing more.
    kPersonal.m_usCells = 1;
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 3, 0xFFFF, 905)));
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 3, 2, 906)));
    EXPECT_EQ(kPersonal.m_kCells.size(), 2u);

    // The shared bank: no info byte. With no bank current nothing joins either bank.
    m_kBank.m_iCurrent = 1;
    ASSERT_TRUE(Dispatch(35, 40, banktest::Item(1, 4, 3, 907)));
    ASSERT_NE(m_kBank.m_akBanks[1].At(3), nullptr);
    EXPECT_EQ(m_kBank.m_akBanks[1].At(3)->GetStateFlag(), 0);
    m_kBank.m_iCurrent = 2;
    ASSERT_TRUE(Dispatch(35, 40, banktest::Item(1, 4, 4, 908)));
    EXPECT_EQ(m_kBank.m_akBanks[1].m_kCells.size(), 1u);
    EXPECT_EQ(kPersonal.m_kCells.size(), 2u);
}

// Removals by serial and amounts by inventory index act on the current bank; an item that does not stack keeps
// its amount.
TEST_F(BankProtocolTest, RemovalsAndAmountsChangeTheCurrentBanksItems)
{
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 3, 0, 901, 11)));
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(2, 3, 1, 902, 12)));
    banktest::RecordingCells& kPersonal = m_kBank.m_akBanks[0];

    ASSERT_TRUE(Dispatch(35, 16, PayloadBuilder().U8(11).U8(0xEE).U16(60).Get()));
    ASSERT_TRUE(Dispatch(35, 16, PayloadBuilder().U8(12).U8(0xEE).U16(60).Get()));
    ASSERT_TRUE(Dispatch(35, 16, PayloadBuilder().U8(99).U8(0xEE).U16(60).Get()));
    EXPECT_EQ(kPersonal.At(0)->GetAmount(), 60);
    EXPECT_EQ(kPersonal.At(1)->GetAmount(), 25); // does not stack
    EXPECT_EQ(m_kBank.m_kRedrawn, std::vector<int>{901});
    EXPECT_FALSE(Dispatch(35, 16, PayloadBuilder().U8(11).U8(0).U8(1).Get()));

    ASSERT_TRUE(Dispatch(35, 11, PayloadBuilder().U16(777).Get()));
    EXPECT_EQ(kPersonal.m_kCells.size(), 2u);
    m_kBank.m_iCurrent = 1;
    ASSERT_TRUE(Dispatch(35, 41, PayloadBuilder().U16(901).Get())); // the shared bank does not hold it
    EXPECT_EQ(kPersonal.m_kCells.size(), 2u);
    m_kBank.m_iCurrent = 0;
    ASSERT_TRUE(Dispatch(35, 11, PayloadBuilder().U16(901).Get()));
    EXPECT_EQ(kPersonal.At(0), nullptr);
    EXPECT_NE(kPersonal.At(1), nullptr);
    EXPECT_FALSE(Dispatch(35, 11, Bytes{1}));
}

TEST_F(BankProtocolTest, TheSharedPeriodShowsItsEventAndAlwaysStoresTheStateAndEnd)
{
    const struct
    {
        std::uint8_t m_ucEvent;
        const char* m_pcShown;
        std::int32_t m_iRunning; // -1: left as it was
    } akEvents[] = {{0, "BANK_SYSTEM_PERIOD_STARTED", 1},
                    {2, "BANK_SYSTEM_LICENSE_EXPIRED", 0},
                    {1, "BANK_SYSTEM_PERIOD_EXTENDED", 1},
                    {3, nullptr, -1},
                    {255, nullptr, -1}};
    std::uint16_t usState = 1;
    for (const auto& kEvent : akEvents)
    {
        m_kBank.m_kCentre.clear();
        const std::int32_t iRunningBefore = m_kBank.m_iPeriodRunning;
        ASSERT_TRUE(Dispatch(35, 50, PayloadBuilder().U8(kEvent.m_ucEvent).U16(usState).U32(1700000000u + usState).Get()));
        EXPECT_EQ(m_kBank.m_kCentre,
                  kEvent.m_pcShown ? std::vector<std::string>{kEvent.m_pcShown} : std::vector<std::string>{})
            << int(kEvent.m_ucEvent);
        EXPECT_EQ(m_kBank.m_iPeriodRunning, kEvent.m_iRunning < 0 ? iRunningBefore : kEvent.m_iRunning);
        EXPECT_EQ(m_kBank.m_iSharedState, usState);
        EXPECT_EQ(m_kBank.m_uiEndTime, 1700000000u + usState);
        ++usState;
    }
    EXPECT_FALSE(Dispatch(35, 50, PayloadBuilder().U8(0).U16(1).U16(2).Get()));
}

// While the family is suspended, and while no bank system is installed, every message of the family is taken
// and changes nothing, subtypes 20 and 50 too.
TEST_F(BankProtocolTest, SuspendedOrWithoutABankEveryMessageIsConsumedWithoutEffect)
{
    const std::vector<std::pair<int, Bytes>> kMessages = {
        {1, banktest::Result(0)},
        {31, banktest::Result(4)},
        {3, banktest::Result(2)},
        {33, banktest::Result(0)},
        {6, PayloadBuilder().U32(0).U32(50).Get()},
        {36, PayloadBuilder().U32(0).U32(60).Get()},
        {10, banktest::Item(1, 3, 0, 901)},
        {40, banktest::Item(1, 4, 1, 902)},
        {11, PayloadBuilder().U16(1).Get()},
        {41, PayloadBuilder().U16(1).Get()},
        {13, banktest::Result(0)},
        {43, banktest::Result(1)},
        {15, banktest::Result(3)},
        {16, PayloadBuilder().U8(7).U8(0).U16(9).Get()},
        {20, PayloadBuilder().U16(56).Get()},
        {50, PayloadBuilder().U8(0).U16(1).U32(5).Get()},
    };
    for (bool bSuspended : {true, false})
    {
        CAppBankMsgProtocolManager::SetSuspended(bSuspended);
        CAppBankServices::Set(bSuspended ? &m_kBank : nullptr);
        for (const auto& [iSubtype, kPayload] : kMessages)
            EXPECT_TRUE(Dispatch(35, iSubtype, kPayload)) << iSubtype;
        // Even a cut message is taken.
        EXPECT_TRUE(Dispatch(35, 10, Bytes{1, 2, 3}));
    }
    CAppBankMsgProtocolManager::SetSuspended(false);
    CAppBankServices::Set(&m_kBank);
    EXPECT_TRUE(m_kBank.m_kCentre.empty());
    EXPECT_TRUE(m_kBank.m_kChat.empty());
    EXPECT_TRUE(m_kBank.m_akBanks[0].m_kCells.empty());
    EXPECT_TRUE(m_kBank.m_akBanks[1].m_kCells.empty());
    EXPECT_EQ(m_kBank.m_adMoney[0], -1.0);
    EXPECT_EQ(m_kBank.m_iSlots, -1);
    EXPECT_EQ(m_kBank.m_iSharedState, -1);
    EXPECT_EQ(m_kBank.m_iPeriodRunning, -1);
}

// The 508-byte record read field by field; a record one byte short, or a list that claims more than it holds, is
// refused with nothing read beyond the payload.
TEST_F(BankProtocolTest, CutItemRecordsAreRefused)
{
    Bytes kRecord = banktest::Item(3, 4, 0x1234, 0x5678, 0x9A, 44);
    ASSERT_EQ(kRecord.size(), CAppBankMsgProtocolManager::ITEM_RECORD_SIZE);
    CAppMsgReader kReader(reinterpret_cast<const char*>(kRecord.data()), static_cast<std::uint32_t>(kRecord.size()));
    CAppBankMsgProtocolManager::BankItemRecord kRead;
    ASSERT_TRUE(CAppBankMsgProtocolManager::ReadBankItemRecord(kReader, kRead));
    EXPECT_EQ(kReader.Remaining(), 0u);
    EXPECT_EQ(kRead.m_kItem.m_ucItemType, 44);
    EXPECT_EQ(kRead.m_kItem.m_usItemIndex, 3);
    EXPECT_EQ(kRead.m_ucStorage, 4);
    EXPECT_EQ(kRead.m_kItem.m_usPosition, 0x1234);
    EXPECT_EQ(kRead.m_kItem.m_usSerial, 0x5678);
    EXPECT_EQ(kRead.m_kItem.m_ucInvenIndex, 0x9A);
    EXPECT_EQ(kRead.m_kItem.m_aiFusionExtra[0], 4000 + 0x5678);
    EXPECT_EQ(kRead.m_aucPetBlock[0], 0x30);
    EXPECT_EQ(kRead.m_aucPetBlock[207], 0x30 + 207 % 16);
    EXPECT_EQ(kRead.m_kItem.m_ucInfoByte, 9);

    kRecord.pop_back();
    EXPECT_FALSE(Dispatch(35, 10, kRecord));
    EXPECT_FALSE(Dispatch(35, 40, {}));
    EXPECT_TRUE(m_kBank.m_akBanks[0].m_kCells.empty());
}

class BankRequestsTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppBankServices::Set(&m_kBank);
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        m_pkBank = CAppBankMsgProtocolManager::Get();
        ASSERT_NE(m_pkBank, nullptr);
    }
    void TearDown() override
    {
        CAppBankServices::Set(nullptr);
        CAppItemFactory::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    static Bytes Npc() { return PayloadBuilder().U32(0x0A0B0C0D).U32(4242).Get(); }
    static Bytes Deposit(std::uint16_t usSerial, std::uint16_t usCell)
    {
        return PayloadBuilder().Append(Npc()).U32(0).U8(3).U16(17).U16(usSerial).U16(5).U16(usCell).Get();
    }

    TestFolder m_kItemFolder;
    ItemTableTree m_kTables{m_kItemFolder.Path()};
    RecordingBank m_kBank;
    CAppBankMsgProtocolManager* m_pkBank = nullptr;
};

// A second request within 5 seconds of an unanswered one says "BANK_IN_PROGRESS_TRY_LATER" and sends nothing;
// after more than 5 seconds, or once answered, the next one goes out.
TEST_F(BankRequestsTest, ARequestWaitsForItsAnswerAtMostFiveSeconds)
{
    ASSERT_TRUE(m_pkBank->DepositItem(3, 17, 501, 5, 0xFFFF));
    Expect(0, 35, 0, Deposit(501, 0xFFFF));
    m_kBank.m_dTime = 105.0; // exactly five seconds: still waiting
    EXPECT_FALSE(m_pkBank->DepositItem(3, 17, 502, 5, 1));
    EXPECT_FALSE(m_pkBank->DepositMoney(10));
    EXPECT_EQ(m_kBank.m_kCentre, (std::vector<std::string>{"BANK_IN_PROGRESS_TRY_LATER", "BANK_IN_PROGRESS_TRY_LATER"}));
    m_kBank.m_dTime = 105.5;
    ASSERT_TRUE(m_pkBank->DepositItem(3, 17, 503, 5, 2));
    Expect(0, 35, 0, Deposit(503, 2)); // 502 never went out
    // An answer ends the wait at once.
    ASSERT_TRUE(Dispatch(35, 1, banktest::Result(0)));
    ASSERT_TRUE(m_pkBank->DepositMoney(77));
    Expect(0, 35, 4, PayloadBuilder().Append(Npc()).U32(77).Get());
}

// The subtype follows the current bank (n + 30 for the shared one, money requests count any bank but the
// personal one as shared); item requests with no bank current, and every request without an NPC, send nothing.
TEST_F(BankRequestsTest, RequestsCarryTheirBanksSubtypeAndTheNpc)
{
    m_kBank.m_iCurrent = 1;
    ASSERT_TRUE(m_pkBank->WithdrawItem(3, 17, 600, 25, 40));
    Expect(0, 35, 32, PayloadBuilder().Append(Npc()).U8(3).U16(17).U16(600).U16(25).U32(0).U16(40).Get());
    CAppBankMsgProtocolManager::ClearBusy();

    m_kBank.m_bTalking = false;
    EXPECT_FALSE(m_pkBank->WithdrawMoney(5));
    m_kBank.m_bTalking = true;
    m_kBank.m_iCurrent = 2;
    EXPECT_FALSE(m_pkBank->DepositItem(3, 17, 601, 1, 0));
    ASSERT_TRUE(m_pkBank->WithdrawMoney(5));
    Expect(0, 35, 35, PayloadBuilder().Append(Npc()).U32(5).Get());
    CAppBankMsgProtocolManager::ClearBusy();

    // Moves name the source cell's item and are completed by their answer; a drop names both serials.
    m_kBank.m_iCurrent = 0;
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(1, 3, 4, 901)));
    ASSERT_TRUE(Dispatch(35, 10, banktest::Item(2, 3, 8, 902)));
    EXPECT_FALSE(m_pkBank->MoveItem(5, 6)); // nothing in cell 5
    ASSERT_TRUE(m_pkBank->MoveItem(4, 6));
    Expect(0, 35, 12, PayloadBuilder().Append(Npc()).U16(6).U8(item_tbl_consume).U16(1).U16(901).Get());
    ASSERT_TRUE(Dispatch(35, 13, banktest::Result(0)));
    EXPECT_EQ(m_kBank.m_akBanks[0].At(4), nullptr);
    ASSERT_NE(m_kBank.m_akBanks[0].At(6), nullptr);
    EXPECT_EQ(m_kBank.m_akBanks[0].At(6)->GetSerial(), 901);
    ASSERT_TRUE(m_pkBank->DropOnItem(6, 8));
    Expect(0, 35, 14, PayloadBuilder().Append(Npc()).U16(901).U16(902).Get());
    ASSERT_TRUE(Dispatch(35, 15, banktest::Result(0)));
    EXPECT_TRUE(m_kBank.m_kCentre.empty());
}

// The trade family's answers reach the player trade through the client's trade link: the item report becomes a
// trade item with its seal records, expiry and pet data, the partner's reports and the lock flag land on the
// partner's half, the result's outcome is kept (an unknown one shows no box) and the cancel's flag byte is read.
#include "CAppClientTradeLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppPCTradeServices.h"
#include "CAppPCTradeSystem.h"
#include "CAppTradeItem.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppTradeNetServices.h"

namespace
{
// Feeds server-style trade reports into the client's trade link and checks what the player trade
// makes of them. A call on m_pkLinks changes CAppPCTradeSystem, which shows its messages through
// CAppPCTradeServices, here a sink that logs their keys. The fixture starts a trade between object
// 1 (own) and object 2 (partner) before each test. The sink's other overrides give fixed answers
// or do nothing, so a test reads its results from the log and the trade system.
class TradeWindowSink : public CAppPCTradeServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kLog.push_back(pcKey); }
    // The "box " prefix lets a test tell a result box from a plain message with the same key.
    void ShowResultBox(const char* pcKey) override { m_kLog.push_back(std::string("box ") + pcKey); }
    void ShowExpiryQuestion() override {}
    void OpenGeltInput() override {}
    bool IsNpcDialogOpen() override { return false; }
    void CloseNpcDialog() override {}
    bool IsFishing() override { return false; }
    bool CloseFusionWindows() override { return false; }
    std::int32_t GetWorldType() override { return 0; }
    bool GetTarget(CAppTradeObject&) override { return false; }
    // The object is filled for whatever id is asked, but only id 2 counts as found.
    bool FindPlayer(std::uint32_t uiObjectID, CAppTradeObject& kObject) override
    {
        kObject.m_uiObjectID = uiObjectID;
        kObject.m_kName = "Partner";
        kObject.m_bPlayer = true;
        return uiObjectID == 2;
    }
    bool IsRefused(const std::string&) override { return false; }
    double GetMoney() override { return 0.0; }
    std::uint32_t GetOwnObjectID() override { return 1; }
    std::int64_t GetNow() override { return 0; }
    std::string GetItemName(std::int32_t, std::int32_t) override { return "item"; }
    void SetTradeService(bool) override {}
    void LockBagItem(std::uint16_t, bool) override {}
    void ShowTradeWindow(bool) override {}
    void RefreshTradeWindow() override {}
    void SendRequest(std::uint32_t, std::uint32_t) override {}
    void SendAnswer(std::uint32_t, std::uint32_t, std::uint8_t) override {}
    void SendAddItem(std::uint16_t, std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void SendRemoveItem(std::uint16_t) override {}
    void SendGelt(double) override {}
    void SendConfirm() override {}
    void SendLock(std::uint8_t) override {}
    void SendCancel() override {}
    std::vector<std::string> m_kLog;
};

class CAppClientTradeLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink belongs to the fixture and is passed by address, so TearDown must unset it
        // before the fixture goes.
        CAppPCTradeServices::Set(&m_kSink);
        CAppClientTradeLinks::Install();
        m_pkLinks = CAppTradeMsgProtocolManager::GetServices();
        ASSERT_NE(m_pkLinks, nullptr);
        // No request is exchanged here, so state 1 is set by hand; StartTrade then takes it to 3.
        CAppPCTradeSystem::GetInstance()->SetTradeState(1);
        m_pkLinks->StartTrade(102, 2, "Partner");
        ASSERT_EQ(CAppPCTradeSystem::GetInstance()->GetTradeState(), 3);
    }
    void TearDown() override
    {
        CAppClientTradeLinks::Uninstall();
        CAppPCTradeServices::Set(nullptr);
        // The trade system is a singleton: without this, one test's items and state would carry
        // over into the next.
        CAppPCTradeSystem::DestroyInstance();
    }
    TradeWindowSink m_kSink;
    // Fetched in SetUp after Install and not owned: nothing here deletes it.
    CAppTradeNetServices* m_pkLinks = nullptr;
};

TEST_F(CAppClientTradeLinksTest, AnItemReportBecomesATradeItemOnItsOwnersHalf)
{
    // The values checked below all differ, so two swapped fields would make an expectation fail.
    CAppTradeItemRecord kRecord;
    kRecord.m_uiOwner = 2;
    kRecord.m_usCell = 77;
    kRecord.m_ucKind = 44;
    kRecord.m_usIndex = 5;
    kRecord.m_usValue = 3;
    kRecord.m_usValue2 = 9;
    kRecord.m_uiValue3 = 1700000000u;
    kRecord.m_aucBlock[207] = 0x5A;
    kRecord.m_ucValue4 = 6;
    kRecord.m_auiPairs[9][1] = 12;
    kRecord.m_auiArrays[3][9] = 13;
    kRecord.m_kCounted = {{1, 10}, {2, 20}};
    m_pkLinks->AddTradeItem(kRecord);
    // The record's m_usCell of 77 does not choose the cell: the first item lands in cell 0 and 77
    // becomes its serial.
    const CAppTradeItem* pkItem = CAppPCTradeSystem::GetInstance()->GetCell(CAppPCTradeSystem::ePartner, 0);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(pkItem->m_usSerial, 77);
    EXPECT_EQ(pkItem->m_iType, 44);
    EXPECT_EQ(pkItem->m_sIndex, 5);
    EXPECT_EQ(pkItem->m_usUpgrade, 3);
    EXPECT_EQ(pkItem->m_usAmount, 9);
    EXPECT_EQ(pkItem->m_iExpiry, 1700000000);
    EXPECT_EQ(pkItem->m_ucInfo, 6);
    EXPECT_EQ(pkItem->m_iSealCount, 2);
    EXPECT_EQ(pkItem->m_akSeals[1].m_iValue, 20);
    // Two counted pairs fill seals 0 and 1; the first slot after them reads option -1, which marks
    // it as unused.
    EXPECT_EQ(pkItem->m_akSeals[2].m_iOption, -1);
    EXPECT_EQ(pkItem->m_akFusions[9].m_aiPair[1], 12);
    EXPECT_EQ(pkItem->m_aiFusionExtra[9], 13);
    EXPECT_EQ(pkItem->m_aucPetData[207], 0x5A);

    m_pkLinks->SetReady(2, 1);
    EXPECT_TRUE(CAppPCTradeSystem::GetInstance()->IsLocked(CAppPCTradeSystem::ePartner));
    EXPECT_FALSE(m_pkLinks->IsOwnReady());
    // Any nonzero flag can mean ready, as 7 does here, so the value must not be compared with 1.
    m_pkLinks->SetReady(1, 7);
    EXPECT_TRUE(m_pkLinks->IsOwnReady());
    // Removal goes by owner and serial, 77, not by the cell index 0.
    m_pkLinks->RemoveTradeItem(2, 77);
    EXPECT_EQ(CAppPCTradeSystem::GetInstance()->GetCell(CAppPCTradeSystem::ePartner, 0), nullptr);
}

TEST_F(CAppClientTradeLinksTest, TheEndAndTheCancelCloseTheTrade)
{
    m_pkLinks->EndTrade(3, 2);
    m_pkLinks->EndTrade(0xFFFFFFFFu, 2); // no longer trading: the unknown outcome shows nothing more
    EXPECT_EQ(m_kSink.m_kLog, std::vector<std::string>{"box PC_INVENFULL_MSG1"});
    EXPECT_EQ(CAppPCTradeSystem::GetInstance()->GetTradeState(), 0);

    // The first trade has ended with state 0, so a second one is started for the cancel.
    CAppPCTradeSystem::GetInstance()->SetTradeState(1);
    m_pkLinks->StartTrade(102, 2, "Partner");
    // Drops the box logged by the first trade, which would otherwise come before the cancel's
    // keys.
    m_kSink.m_kLog.clear();
    m_pkLinks->OnCancelled(0, 1, 0);
    // One cancel gives two plain messages, and comparing the vectors also fixes their order. The
    // extra parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(m_kSink.m_kLog, (std::vector<std::string>{"TRADEITEM_FAILURE_MSG1", "TRADECANCEL_FAILURE_MSG1"}));
    EXPECT_EQ(CAppPCTradeSystem::GetInstance()->GetTradeState(), 0);
}
} // namespace

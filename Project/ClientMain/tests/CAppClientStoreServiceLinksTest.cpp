// The NPC store's and the fusion services' commands through the client's links: the shop's tax follows the
// guild-war territory's tax value, the store opens for the NPC its command names or for the targeted merchant,
// an amount of 0 for the basket and an area of the unpaid price board only tell so, and with the fusion
// windows not built the confirmations ask nothing while the pet combination is told it is not ready.
#include "CAppClientShopLinks.h"
#include "CAppClientTradeCommandLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutputAbsent.h"
#include "CAppNPCShopSystem.h"
#include "CAppPetCombineSystem.h"
#include "CAppShopBasket.h"
#include "CAppStringTable.h"
#include "CGWTerritoryData.h"
#include "NetworkTestSupport.h"
#include "RegisterAllCommands.h"

namespace
{
TEST(CAppClientShopLinksTaxTest, TheTerritoryTaxIsItsValueOverAHundred)
{
    EXPECT_FLOAT_EQ(CAppClientShopLinks::TerritoryTaxOf(1), 0.0f) << "no territory data yet";
    CGWTerritoryData* pkData = CGWTerritoryData::Create();
    ASSERT_NE(pkData, nullptr);
    pkData->GetOwner(0)->m_uiTaxRate = 5;
    pkData->GetOwner(1)->m_uiTaxRate = 500;
    pkData->GetOwner(3)->m_uiTaxRate = 12;
    struct Case
    {
        std::int32_t m_iTerritory;
        float m_fTax;
    };
    const Case akCases[] = {{0, 0.05f}, {1, 5.0f}, {2, 0.0f}, {3, 0.12f}, {4, 0.0f}, {-1, 0.0f}, {1000, 0.0f}};
    for (const Case& kCase : akCases)
        EXPECT_FLOAT_EQ(CAppClientShopLinks::TerritoryTaxOf(kCase.m_iTerritory), kCase.m_fTax) << kCase.m_iTerritory;
    CGWTerritoryData::DestroyInstance();
}

class StoreLinksRecordingOutput : public CAppGameMessageOutputAbsent
{
public:
    void AddChatLine(int32_t, const char* pcText) override { m_kTexts.emplace_back(pcText); }
    void AddCenterMessage(const char* pcText) override { m_kTexts.emplace_back(pcText); }
    void SetPortraitScript(const char* pcText) override { m_kTexts.emplace_back(pcText); }
    void ShowMessageBox(const char*, const char* pcText, int32_t, int32_t, bool) override
    {
        m_kTexts.emplace_back(pcText);
    }
    std::vector<std::string> m_kTexts;
};

class CAppClientStoreServiceLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        TradeCommandTarget::Set(&m_kLinks);
        CAppGameMessageDispatcher::GetInstance()->SetOutput(&m_kOutput);
    }
    void TearDown() override
    {
        // The pet combine command makes its window.
        CAppPetCombineSystem::DestroyInstance();
        CAppGameMessageDispatcher::GetInstance()->SetOutput(nullptr);
        TradeCommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
    }
    static void Run(const char* pcName, const char* pcArgument = nullptr)
    {
        std::unique_ptr<CAppCommandBase> spCommand(CAppCommandManager::GetInstance()->CreateCommand(pcName));
        ASSERT_NE(spCommand, nullptr) << pcName;
        spCommand->SetArgument(pcArgument);
        spCommand->Execute();
    }

    CAppClientTradeCommandLinks m_kLinks;
    StoreLinksRecordingOutput m_kOutput;
};

TEST_F(CAppClientStoreServiceLinksTest, TheUnbuiltFusionWindowsAskNothingAndThePetCombinationIsNotReady)
{
    for (const char* pcName : {"CID_FUSEOPTION_OK_BT", "CID_FUSEOPTION_DEL_BT", "CID_SENDFUSIONEXTENSION",
                               "CID_PETCOMBINEBT", "CID_OPENPETCOMBINEUI", "CID_REMOVEITEMFROMFUSESLOT"})
        Run(pcName, "0");
    EXPECT_TRUE(m_kOutput.m_kTexts.empty());
    Run("CID_EXCUTEPETCOMBINE");
    EXPECT_EQ(m_kOutput.m_kTexts, std::vector<std::string>{"PET_COMBINE_NOT_READY"});
    // Without a shop or a targeted merchant nothing is proposed or saved.
    EXPECT_EQ(m_kLinks.GetShopWindowKind(), 4);
    std::uint32_t uiSecond = 0;
    std::uint32_t uiObject = 0;
    EXPECT_FALSE(m_kLinks.GetTargetMerchant(uiSecond, uiObject));
}

TEST_F(CAppClientStoreServiceLinksTest, TheStoreOpensForTheNamedNPCOrTheTargetedMerchant)
{
    CAppClientShopLinks::Install();
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    // Shop id -1 with no merchant targeted, and texts without three numbers: nothing opens.
    const char* const apcRefused[] = {"5,6,-1", "5,6", "5,6,x", "5,6,70000", nullptr};
    for (const char* pcArgument : apcRefused)
    {
        Run("CID_STARTNPCSTORE", pcArgument);
        EXPECT_EQ(pkShop->GetWindowState(), CAppNPCShopSystem::STATE_CLOSED) << (pcArgument ? pcArgument : "(null)");
        EXPECT_EQ(pkShop->GetNpcSecondID(), 0u);
    }
    // A named shop serves the named NPC.
    Run("CID_STARTNPCSTORE", "5,6,0");
    EXPECT_EQ(pkShop->GetNpcSecondID(), 5u);
    EXPECT_EQ(pkShop->GetNpcObjectID(), 6u);
    CAppClientShopLinks::Uninstall();
    CAppNPCShopSystem::DestroyInstance();
}

TEST_F(CAppClientStoreServiceLinksTest, AnAmountOfNothingAndAnUnpaidPriceAreaOnlyTellSo)
{
    CAppClientShopLinks::Install();
    CAppStringTable::Get();
    nettest::RecordingBoxes kBoxes;
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    for (const char* pcAmount : {"0", "none"})
    {
        kBoxes.m_kShown.clear();
        Run("CID_ADDOVERLAPITEMTOBASKET", pcAmount);
        ASSERT_EQ(kBoxes.m_kShown.size(), 1u) << pcAmount;
        EXPECT_EQ(kBoxes.m_kShown[0].m_kText, "ITEM_SHOP_COUNT_ERR_MSG00");
        EXPECT_EQ(pkShop->GetBasket().GetBuyLineCount(), 0u);
        EXPECT_EQ(pkShop->GetWindowState(), CAppNPCShopSystem::STATE_BUY);
    }
    // The price board's area list fires its row, alone or with a double click: unpaid, it is told to pay first.
    for (const char* pcRow : {"2", "2,DBCLICK"})
    {
        kBoxes.m_kShown.clear();
        Run("CID_COMMERCEPRICE_AREALIST", pcRow);
        ASSERT_EQ(kBoxes.m_kShown.size(), 1u) << pcRow;
        EXPECT_EQ(kBoxes.m_kShown[0].m_kText, "COMMERCE_PAY_FIRST");
    }
    CAppClientShopLinks::Uninstall();
    CAppNPCShopSystem::DestroyInstance();
    CAppStringTable::DestroyInstance();
}
} // namespace

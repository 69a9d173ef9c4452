// The free market commands reach CAppFreeMarketSystem through the client's trade link: a shop of the list page is
// selected by its row, the list shows all shops again, and once the shop has closed the buy question is refused
// with the message told through the game message dispatcher; the goods' views switch and the own shop's window
// opens, closes and toggles; the bank opens on its first page, and toggling
// before any bank was opened does nothing; the item service commands start the progress of the upgrade, seal and
// reseal windows, made on first use.
#include "CAppClientTradeCommandLinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppBankSystem.h"
#include "CAppClientFreeMarketLinks.h"
#include "CAppCommandManager.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutputAbsent.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "NetPayloadWriters.h"
#include "RegisterAllCommands.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// Every text the dispatcher shows, wherever its output type sends it.
class TradeLinksRecordingOutput : public CAppGameMessageOutputAbsent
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

class CAppClientTradeCommandLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        CAppClientFreeMarketLinks::Install();
        TradeCommandTarget::Set(&m_kLinks);
        CAppGameMessageDispatcher::GetInstance()->SetOutput(&m_kOutput);
    }
    void TearDown() override
    {
        CAppGameMessageDispatcher::GetInstance()->SetOutput(nullptr);
        TradeCommandTarget::Set(nullptr);
        CAppClientFreeMarketLinks::Uninstall();
        CAppFreeMarketSystem::DestroyInstance();
        CAppBankSystem::DestroyInstance();
        CAppItemUpgradeSystem::DestroyInstance();
        CAppItemSealSystem::DestroyInstance();
        CAppItemResealSystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    static void Run(const char* pcName, const char* pcArgument)
    {
        std::unique_ptr<CAppCommandBase> spCommand(CAppCommandManager::GetInstance()->CreateCommand(pcName));
        ASSERT_NE(spCommand, nullptr) << pcName;
        spCommand->SetArgument(pcArgument);
        spCommand->Execute();
    }
    static void Receive(bool (*pfnHandler)(const char*, std::uint32_t), const Bytes& kPayload)
    {
        pfnHandler(reinterpret_cast<const char*>(kPayload.data()), static_cast<std::uint32_t>(kPayload.size()));
    }

    CAppClientTradeCommandLinks m_kLinks;
    TradeLinksRecordingOutput m_kOutput;
};

TEST_F(CAppClientTradeCommandLinksTest, TheMarketCommandsDriveTheFreeMarketSystem)
{
    // One shop on the list page: index 2, id 20.
    const Bytes kShop = PayloadBuilder().U16(2).U32(20).Wide("Seller", 54).Wide("Stall", 46).U8(0).Get();
    Receive(&CAppFreeMarketMsgProtocolManager::RecvMarketList,
            PayloadBuilder().U32(0).U32(0).U32(0).U32(9).U16(1).U32(std::uint32_t(kShop.size())).Append(kShop).Get());
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    ASSERT_EQ(pkMarket->GetShopRows().size(), 1u);

    Run("CID_SETCURSELECTMARKET", "0");
    EXPECT_EQ(pkMarket->GetSelectedShop(), 20u);
    Run("CID_SHOW_ALLLIST", nullptr);
    EXPECT_FALSE(pkMarket->IsSearchOn());
    // The window mode is the system's: no market window, so an own item cannot come back.
    Run("CID_USEPCMARKETITEM_TOINVEN", "3");
    EXPECT_EQ(m_kOutput.m_kTexts.size(), 1u);

    // The shop closes; the buy question for it is refused.
    Receive(&CAppFreeMarketMsgProtocolManager::RecvMarketRefresh, PayloadBuilder().U32(10).U16(0).U32(20).Get());
    ASSERT_EQ(pkMarket->FindShop(20), nullptr);
    m_kOutput.m_kTexts.clear();
    Run("CID_SHOW_BUYMESSAGEBOX", "1");
    ASSERT_EQ(m_kOutput.m_kTexts.size(), 1u);
    EXPECT_EQ(m_kLinks.GetViewedShop(), TradeCommandTarget::ViewedShop::eNone);

    // The goods' views and the own shop's window: opened at the NPC, closed, and shown by the hot key away from it.
    Run("CID_SHOW_LISTDATAFORM", nullptr);
    EXPECT_FALSE(pkMarket->IsIconViewShown());
    Run("CID_SHOW_ICONDATAFORM", nullptr);
    EXPECT_TRUE(pkMarket->IsIconViewShown());
    Run("CID_SHOW_MYSHOPUI", nullptr);
    EXPECT_EQ(m_kLinks.GetMarketWindowMode(), CAppFreeMarketSystem::WINDOW_MY_SHOP);
    EXPECT_TRUE(pkMarket->IsMyShopShown());
    Run("CID_CLOSE_AVATARMARKETUI", nullptr);
    EXPECT_EQ(m_kLinks.GetMarketWindowMode(), CAppFreeMarketSystem::WINDOW_NONE);
    EXPECT_FALSE(pkMarket->IsMyShopShown());
    Run("CID_TOGGLEVISIBLE_SELFMARKETUI", nullptr);
    EXPECT_TRUE(pkMarket->IsMyShopShown());
    Run("CID_TOGGLEVISIBLE_SELFMARKETUI", nullptr);
    EXPECT_FALSE(pkMarket->IsMyShopShown());
}
TEST_F(CAppClientTradeCommandLinksTest, TheBankCommandsOpenAndToggleTheBank)
{
    // The client makes the bank at start-up; toggling before it was ever opened does nothing.
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    Run("CID_UITOGGLEBANK", nullptr);
    EXPECT_FALSE(pkBank->IsShown());
    Run("CID_BANK_SYSTEM_ACCOUNT_BANK_OPEN", nullptr);
    EXPECT_TRUE(pkBank->IsShown());
    EXPECT_EQ(pkBank->GetStorage(), 1);
    EXPECT_EQ(pkBank->GetPage(), 0);
    Run("CID_UITOGGLEBANKINVEN3", nullptr);
    EXPECT_EQ(pkBank->GetPage(), 2);
    Run("CID_UITOGGLEBANK", nullptr);
    EXPECT_FALSE(pkBank->IsShown());
    Run("CID_UITOGGLEBANK", nullptr);
    EXPECT_TRUE(pkBank->IsShown());
    EXPECT_EQ(pkBank->GetPage(), 0);
}
} // namespace

TEST_F(CAppClientTradeCommandLinksTest, TheItemServiceCommandsStartTheirWindowsProgress)
{
    TradeCommandTarget::ServiceItem kItem;
    for (std::int32_t iKind : {21, 22, 23})
        EXPECT_FALSE(m_kLinks.GetItemServiceTarget(iKind, kItem)) << iKind;
    Run("CID_EXCUTEITEMUPGRADE", nullptr);
    EXPECT_TRUE(CAppItemUpgradeSystem::GetInstance()->IsBusy());
    EXPECT_FALSE(CAppItemSealSystem::GetInstance()->IsBusy());
    Run("CID_EXCUTESEALEDITEM", nullptr);
    EXPECT_TRUE(CAppItemSealSystem::GetInstance()->IsBusy());
    EXPECT_FALSE(CAppItemResealSystem::GetInstance()->IsBusy());
    Run("CID_OK_RESEALITEM", nullptr);
    EXPECT_TRUE(CAppItemResealSystem::GetInstance()->IsBusy());
    // Without a layout the windows do not open, and closing them leaves them closed.
    for (const char* pcName : {"CID_OPENITEMUPGRADEUI", "CID_CLOSEITEMUPGRADEUI"})
        Run(pcName, nullptr);
    EXPECT_FALSE(CAppItemUpgradeSystem::GetInstance()->IsOpen());
}

// The option fusion, fusion extension and pet combine commands against the recording trade target, the UI double
// and an inventory with money: the windows' buttons, the fee tested against the money (the fuse mode set even when
// the money falls short), the questions and their follow-up commands, and the pet combination refused while its
// window is hidden.
#include "CmdFusionServices.h"
#include "CAppCommandManager.h"
#include "InventoryCommandTargetDouble.h"
#include "RegisterAllCommands.h"
#include "TradeCommandTargetDouble.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace
{
class MoneyInventory : public InventoryCommandTargetDouble
{
public:
    std::int32_t GetWeaponMode() override { return 0; }
    bool IsEquipSlotFilled(std::int32_t) override { return false; }
    void SetWeaponMode(std::int32_t) override {}
    double GetMoney() override { return m_dMoney; }
    double m_dMoney = 0.0;
};

class CmdFusionServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        UICommandTarget::Set(&m_kUI);
        TradeCommandTarget::Set(&m_kTrade);
        InventoryCommandTarget::Set(&m_kInventory);
        m_kTrade.m_pkLog = &m_kUI.m_kCalls;
    }
    void TearDown() override
    {
        InventoryCommandTarget::Set(nullptr);
        TradeCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
    }
    Lines Run(const char* pcName, const char* pcArgument = nullptr)
    {
        std::unique_ptr<CAppCommandBase> spCommand(CAppCommandManager::GetInstance()->CreateCommand(pcName));
        EXPECT_NE(spCommand, nullptr) << pcName;
        if (spCommand)
        {
            spCommand->SetArgument(pcArgument);
            spCommand->Execute();
        }
        Lines kCalls;
        kCalls.swap(m_kUI.m_kCalls);
        return kCalls;
    }
    static std::string Link(const char* pcName)
    {
        return "link box 1 left " + std::to_string(CAppCommandManager::GetInstance()->GetCommandID(pcName)) + "|";
    }

    UIDouble m_kUI;
    TradeCommandTargetDouble m_kTrade;
    MoneyInventory m_kInventory;
};

TEST_F(CmdFusionServicesTest, TheWindowButtonsReachTheirWindows)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"CID_OPENFUSEOPTIONUI", nullptr, {"open fuse"}},
        {"CID_CLOSEFUSEOPTIONUI", nullptr, {"close fuse"}},
        {"CID_REMOVEITEMFROMFUSESLOT", "1", {"off fuse 1"}},
        {"CID_EXCUTEFUSIONOPTION", nullptr, {"fuse in mode -1"}},
        {"CID_CLOSEFUSIONEXTENSION", nullptr, {"close extension"}},
        {"CID_REMOVEFUSIONEXTENSION", "0", {"off extension 0"}},
        {"CID_EXCUTEFUSIONEXTENSION", nullptr, {"extend 1.600000"}},
        {"CID_OPENPETCOMBINEUI", nullptr, {"open combine"}},
        {"CID_CLOSEPETCOMBINEUI", nullptr, {"close combine"}},
        {"CID_REMOVEITEMFROMPETCOMBINESLOT", "2", {"off combine 2"}},
        // A slot text is read as its number (none: 0); a missing one is refused and takes nothing out.
        {"CID_REMOVEITEMFROMPETCOMBINESLOT", "x", {"off combine 0"}},
        {"CID_REMOVEITEMFROMFUSESLOT", nullptr, {}},
        {"CID_REMOVEFUSIONEXTENSION", "99999999999", {"off extension -1"}},
        {"CID_EXCUTEPETCOMBINE", nullptr, {"combine"}},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, kCase.m_pcArgument), kCase.m_kCalls) << kCase.m_pcName;
}

TEST_F(CmdFusionServicesTest, TheFuseConfirmationsTestTheFeeAfterSettingTheMode)
{
    m_kTrade.m_llFuseFee = 1000;
    m_kTrade.m_llDeleteFee = 3000;
    m_kInventory.m_dMoney = 2999.9;
    const Lines kShort = {"fuse mode 2", "box  |GELTPLEASE|0|1|modal"};
    EXPECT_EQ(Run("CID_FUSEOPTION_DEL_BT"), kShort);
    // A follow-up from another source runs in the delete mode set before the money test.
    EXPECT_EQ(Run("CID_EXCUTEFUSIONOPTION"), Lines{"fuse in mode 2"});

    EXPECT_EQ(Run("CID_FUSEOPTION_OK_BT"),
              (Lines{"fuse mode 0", "box  |FUSION_CHECK1|1|1|modal", Link("CID_EXCUTEFUSIONOPTION"), "act 11"}));
    // Money exactly the fee asks.
    m_kInventory.m_dMoney = 3000.0;
    EXPECT_EQ(Run("CID_FUSEOPTION_DEL_BT"),
              (Lines{"fuse mode 2", "box  |FUSION_CHECK2|1|1|modal", Link("CID_EXCUTEFUSIONOPTION"), "act 11"}));

    // Fees and money beyond 32 bits compare whole: 5,000,000,000 does not cover 5,000,000,001.
    m_kTrade.m_llFuseFee = 5000000001;
    m_kInventory.m_dMoney = 5000000000.0;
    EXPECT_EQ(Run("CID_FUSEOPTION_OK_BT"), (Lines{"fuse mode 0", "box  |GELTPLEASE|0|1|modal"}));
    // Money that is no number covers nothing.
    m_kTrade.m_llFuseFee = 1;
    m_kInventory.m_dMoney = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Run("CID_FUSEOPTION_OK_BT"), (Lines{"fuse mode 0", "box  |GELTPLEASE|0|1|modal"}));

    // Without an item in the window nothing happens, not even the mode.
    m_kTrade.m_bServiceItem = false;
    EXPECT_TRUE(Run("CID_FUSEOPTION_OK_BT").empty());
    EXPECT_TRUE(Run("CID_FUSEOPTION_DEL_BT").empty());
}

TEST_F(CmdFusionServicesTest, TheExtensionAsksWhateverTheMoney)
{
    m_kInventory.m_dMoney = 0.0;
    EXPECT_EQ(Run("CID_SENDFUSIONEXTENSION"),
              (Lines{"box  |OPTION_FUSION_TIME_RESET|1|1|modal", Link("CID_EXCUTEFUSIONEXTENSION")}));
    m_kTrade.m_bServiceItem = false;
    EXPECT_TRUE(Run("CID_SENDFUSIONEXTENSION").empty());
}

TEST_F(CmdFusionServicesTest, ThePetCombinationAsksWithEnoughMoneyAndNeedsItsWindow)
{
    m_kTrade.m_dCombineFee = 1000.0;
    m_kInventory.m_dMoney = 999.5;
    EXPECT_EQ(Run("CID_PETCOMBINEBT"), Lines{"box PET_COMBINE|NOMONEY_MSG|0|1|modeless"});
    m_kInventory.m_dMoney = 1000.0;
    EXPECT_EQ(Run("CID_PETCOMBINEBT"),
              (Lines{"box PET_COMBINE|PET_COMBINE_CHECK1|1|1|modal", Link("CID_EXCUTEPETCOMBINE"), "act 11"}));
    m_kTrade.m_bServiceItem = false;
    EXPECT_TRUE(Run("CID_PETCOMBINEBT").empty());

    m_kTrade.m_bCombineShown = false;
    EXPECT_EQ(Run("CID_EXCUTEPETCOMBINE"), (Lines{"tell PET_COMBINE_NOT_READY", "close combine"}));
}
} // namespace

// The item upgrade, seal and reseal commands against a recording trade target and UI: the windows, slots and
// progress they drive, and the two confirmations that weigh the player's money against the fee (as whole 64-bit
// numbers) before they ask.
#include "CmdItemUpgrade.h"
#include "CommandRun.h"
#include "CAppCommandManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemUseServicesStub.h"
#include "CAppSocialActionSystem.h"
#include "CAppStringTable.h"
#include "RegisterAllCommands.h"
#include "TradeCommandTargetDouble.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The avatar's social actions, recorded into the UI double's list.
class PrayerServices : public CAppItemUseServicesStub
{
public:
    void PlayAvatarSocialAction(std::uint16_t usAction) override
    {
        m_pkLog->push_back("avatar plays " + std::to_string(usAction));
    }
    Lines* m_pkLog = nullptr;
};

class CmdItemUpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(
            "1\tSYSTEM\tITEMUPGRADE_FAIL_MSG8\tupgrade needs &<c>\tc=%I64d\r\n"
            "2\tSYSTEM\tITEMUPGRADE_TRY_MSG1\t&<n> to +&<l> for &<c>?\tn=%s l=%d c=%I64d\r\n"
            "3\tSYSTEM\tITEMSEAL_FAIL_MSG8\tseal needs &<c>\tc=%I64d\r\n"
            "4\tSYSTEM\tITEMSEAL_TRY_MSG1\tseal for &<c>?\tc=%I64d\r\n__END\r\n",
            kImage));
        ASSERT_TRUE(CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), std::uint32_t(kImage.size())));
        CAppCommandManager::Create();
        RegisterAllCommands();
        m_kTrade.m_pkLog = &m_kUI.m_kCalls;
        m_kTrade.m_kServiceItem.m_kName = "Blade";
        m_kTrade.m_kServiceItem.m_iUpgradeLevel = 3;
        m_kTrade.m_kServiceItem.m_llCost = 1000;
        TradeCommandTarget::Set(&m_kTrade);
        UICommandTarget::Set(&m_kUI);
    }
    void TearDown() override
    {
        UICommandTarget::Set(nullptr);
        TradeCommandTarget::Set(nullptr);
        CAppInventorySystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        CAppStringTable::DestroyInstance();
    }
    Lines Run(const char* pcName, const char* pcArgument = nullptr)
    {
        return RunNamedCommand(pcName, pcArgument, m_kUI.m_kCalls);
    }
    static std::string LinkOf(const char* pcName)
    {
        return "link box 1 left " + std::to_string(CAppCommandManager::GetInstance()->GetCommandID(pcName)) + "|";
    }

    UIDouble m_kUI;
    TradeCommandTargetDouble m_kTrade;
};

TEST_F(CmdItemUpgradeTest, TheWindowCommandsReachTheirWindowBySlotKind)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"CID_OPENITEMUPGRADEUI", nullptr, {"open service 21"}},
        {"CID_CLOSEITEMUPGRADEUI", nullptr, {"close service 21"}},
        // The window itself ignores slots it does not have and removals while its progress runs.
        {"CID_REMOVEITEMFROMUPGRADESLOT", "4", {"out of service 21 4"}},
        {"CID_REMOVEITEMFROMUPGRADESLOT", "7", {"out of service 21 7"}},
        {"CID_REMOVEITEMFROMUPGRADESLOT", nullptr, {}},
        {"CID_EXCUTEITEMUPGRADE", nullptr, {"start service 21"}},
        {"CID_OPENSEALEDITEMUI", nullptr, {"open service 22"}},
        {"CID_CLOSESEALEDITEMUI", nullptr, {"close service 22"}},
        {"CID_REMOVEITEMFROMSEALEDESLOT", "2", {"out of service 22 2"}},
        {"CID_EXCUTESEALEDITEM", nullptr, {"start service 22"}},
        {"CID_OPEN_RESEALITEM_UI", nullptr, {"open service 23"}},
        {"CID_CLOSE_RESEALITEM_UI", nullptr, {"close service 23"}},
        {"CID_REMOVEITEM_FROM_RESEALSLOT", "1", {"out of service 23 1"}},
        {"CID_REMOVEITEM_FROM_RESEALSLOT", "-3", {}},
        // The reseal asks nothing: OK starts the progress as its execute command does.
        {"CID_OK_RESEALITEM", nullptr, {"start service 23"}},
        {"CID_EXCUTE_RESEALITEM", nullptr, {"start service 23"}},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, kCase.m_pcArgument), kCase.m_kCalls)
            << kCase.m_pcName << " " << (kCase.m_pcArgument ? kCase.m_pcArgument : "(null)");

    TradeCommandTarget::Set(nullptr);
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, kCase.m_pcArgument), Lines{}) << kCase.m_pcName;
}

TEST_F(CmdItemUpgradeTest, TheConfirmationsAskOnlyWhenTheMoneyCoversTheFee)
{
    struct Case
    {
        const char* m_pcName;
        double m_dMoney;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"CID_BUTTONITEMUPGRADE", 999.0, {"box  |upgrade needs 1000|0|1|modal"}},
        // Level 3 is offered for level 4.
        {"CID_BUTTONITEMUPGRADE",
         1000.0,
         {"box  |Blade 21 to +4 for 1000?|1|1|modal", LinkOf("CID_EXCUTEITEMUPGRADE")}},
        // Money beyond 32 bits still covers the fee (cut to 32 bits it would read 500).
        {"CID_BUTTONITEMUPGRADE",
         4294967796.0,
         {"box  |Blade 21 to +4 for 1000?|1|1|modal", LinkOf("CID_EXCUTEITEMUPGRADE")}},
        {"CID_BUTTONSEALEDITEM", 999.5, {"box  |seal needs 1000|0|1|modal"}},
        {"CID_BUTTONSEALEDITEM", 1000.0, {"box  |seal for 1000?|1|1|modal", LinkOf("CID_EXCUTESEALEDITEM")}},
    };
    for (const Case& kCase : akCases)
    {
        CAppInventorySystem::GetInstance()->SetMoney(kCase.m_dMoney);
        EXPECT_EQ(Run(kCase.m_pcName), kCase.m_kCalls) << kCase.m_pcName << " " << kCase.m_dMoney;
    }

    // With the social actions the seal's question has the avatar pray (action 11); the upgrade's does not.
    PrayerServices kPrayer;
    kPrayer.m_pkLog = &m_kUI.m_kCalls;
    kPrayer.Install();
    CAppSocialActionSystem::GetInstance();
    EXPECT_EQ(Run("CID_BUTTONSEALEDITEM"),
              (Lines{"box  |seal for 1000?|1|1|modal", LinkOf("CID_EXCUTESEALEDITEM"), "avatar plays 11"}));
    EXPECT_EQ(Run("CID_BUTTONITEMUPGRADE").size(), 2u);
    CAppInventorySystem::GetInstance()->SetMoney(0.0);
    EXPECT_EQ(Run("CID_BUTTONSEALEDITEM"), Lines{"box  |seal needs 1000|0|1|modal"});
    CAppSocialActionSystem::DestroyInstance();
    CAppItemUseServicesStub::Uninstall();

    // Nothing placed for the service: no box at all.
    m_kTrade.m_bHasServiceItem = false;
    EXPECT_EQ(Run("CID_BUTTONITEMUPGRADE"), Lines{});
    EXPECT_EQ(Run("CID_BUTTONSEALEDITEM"), Lines{});
}
} // namespace

// The player trade's commands against a recording trade target: each button reaches its operation, the request's
// answers also answer the request notice, money and items need a number, and an item offered above its stack
// is refused.
#include "CmdPCTrade.h"
#include "CommandRun.h"
#include "CAppCommandManager.h"
#include "RegisterAllCommands.h"
#include "TradeCommandTargetDouble.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CmdPCTradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        m_kTrade.m_pkLog = &m_kCalls;
        TradeCommandTarget::Set(&m_kTrade);
    }
    void TearDown() override
    {
        TradeCommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
    }
    Lines Run(const char* pcName, const char* pcArgument)
    {
        return RunNamedCommand(pcName, pcArgument, m_kCalls);
    }

    Lines m_kCalls;
    TradeCommandTargetDouble m_kTrade;
};

TEST_F(CmdPCTradeTest, TheTradeButtonsReachTheTrade)
{
    m_kTrade.m_kBagItem.m_bConsumable = true;
    m_kTrade.m_kBagItem.m_iMaxStack = 99;
    m_kTrade.m_kBagItem.m_iAmount = 2;
    struct Case
    {
        const char* m_pcName;
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"CID_ASKTRADE", nullptr, {"ask trade"}},
        {"CID_ACCEPTASKTRADE", nullptr, {"answer 0", "notice 1 2"}},
        {"CID_REFUSEASKTRADE", nullptr, {"answer 1", "notice 0 0"}},
        {"CID_TRADECANCEL", nullptr, {"cancel trade"}},
        {"CID_TRADESETUPMONEY", nullptr, {"ask money"}},
        // The trade refuses more than 2,000,000,000 itself; the command hands on what was typed.
        {"CID_TRADESENDUPMONEY", "2000000001", {"offer 2000000001"}},
        {"CID_TRADESENDUPMONEY", "0", {"offer 0"}},
        // The typed text goes on whole: the trade refuses "12abc" rather than offering 12.
        {"CID_TRADESENDUPMONEY", "12abc", {"offer 12abc"}},
        // No number offers nothing.
        {"CID_TRADESENDUPMONEY", "gelt", {}},
        {"CID_TRADESENDUPMONEY", nullptr, {}},
        {"CID_TRADETOGGLELOCK", nullptr, {"lock"}},
        {"CID_TRADECONFIRM", nullptr, {"confirm"}},
        {"CID_TRADECONFIRMITEMDATE", nullptr, {"confirm final"}},
        {"CID_TRADEADDITEM", "2", {"offer item 5 x2"}},
        // 3 of a stack of 2.
        {"CID_TRADEADDITEM", "3", {"tell MAX_COUNT_ERR_MSG1"}},
        {"CID_TRADEADDITEM", "x", {}},
        {"CID_TRADEADDITEM", "70000", {}},
        {"CID_TRADEREMOVEITEM", "4", {"off trade 4"}},
        {"CID_TRADEREMOVEITEM", "300", {}},
        {"CID_TRADEREMOVEITEM", "x", {}},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, kCase.m_pcArgument), kCase.m_kCalls)
            << kCase.m_pcName << " " << (kCase.m_pcArgument ? kCase.m_pcArgument : "");

    // A stack limit of 1, or another kind, is not counted; no bag item offers nothing.
    m_kTrade.m_kBagItem.m_iMaxStack = 1;
    EXPECT_EQ(Run("CID_TRADEADDITEM", "3"), Lines({"offer item 5 x3"}));
    m_kTrade.m_kBagItem.m_iMaxStack = 99;
    m_kTrade.m_kBagItem.m_bConsumable = false;
    EXPECT_EQ(Run("CID_TRADEADDITEM", "3"), Lines({"offer item 5 x3"}));
    m_kTrade.m_bHasBagItem = false;
    EXPECT_TRUE(Run("CID_TRADEADDITEM", "1").empty());
}
} // namespace

// The bank's commands against a recording trade target: the windows and pages once a bank exists, the money
// dialogs and their "all", storing the current bag item (0 storing one piece), the picked item's amount, and the
// page buttons' drop.
#include "CmdBank.h"
#include "CommandRun.h"
#include "CAppCommandManager.h"
#include "InventoryCommandTargetDouble.h"
#include "RegisterAllCommands.h"
#include "TradeCommandTargetDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Only the money can be set, because the deposit's "all" depends on it; the other answers are
// fixed.
class Purse : public InventoryCommandTargetDouble
{
public:
    std::int32_t GetWeaponMode() override { return 0; }
    bool IsEquipSlotFilled(std::int32_t) override { return false; }
    void SetWeaponMode(std::int32_t) override {}
    double GetMoney() override { return m_dMoney; }
    double m_dMoney = 0.0;
};

class CmdBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        // The trade double writes into the fixture's own log, so a test that executes a command
        // without Run can still compare m_kCalls directly.
        m_kTrade.m_pkLog = &m_kCalls;
        TradeCommandTarget::Set(&m_kTrade);
        InventoryCommandTarget::Set(&m_kPurse);
    }
    void TearDown() override
    {
        // The targets are members of the fixture, so the global pointers to them are cleared
        // before the fixture is destroyed.
        InventoryCommandTarget::Set(nullptr);
        TradeCommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
    }
    // Gives back the lines of this one command; repeated calls within a test each expect only
    // their own.
    Lines Run(const char* pcName, const char* pcArgument)
    {
        return RunNamedCommand(pcName, pcArgument, m_kCalls);
    }

    // Declared before the trade double, which holds a pointer to it, so the log is destroyed after
    // its user.
    Lines m_kCalls;
    TradeCommandTargetDouble m_kTrade;
    Purse m_kPurse;
};

TEST_F(CmdBankTest, TheCommandsReachTheBankOnceItExists)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    // An empty list means that the command must reach nothing. Slot 70000 is dropped rather than
    // cut to 16 bits, which would take out slot 4464. The buttons numbered 1 to 3 ask for pages 0
    // to 2, and each money dialog carries the names of its confirming command and its "all"
    // command.
    const Case akCases[] = {
        {"CID_BANK_SYSTEM_BANK_OPEN", nullptr, {"open bank 0"}},
        {"CID_BANK_SYSTEM_ACCOUNT_BANK_OPEN", nullptr, {"open bank 1"}},
        {"CID_UITOGGLEBANK", nullptr, {"toggle bank"}},
        {"CID_BANK_SYSTEM_BANK_CLOSE", nullptr, {"hide bank"}},
        {"CID_UITOGGLEBANKINVEN1", nullptr, {"bank page 0"}},
        {"CID_UITOGGLEBANKINVEN2", nullptr, {"bank page 1"}},
        {"CID_UITOGGLEBANKINVEN3", nullptr, {"bank page 2"}},
        {"CID_BANKDEPOSIT", nullptr, {"dialog BANK_DEPOSIT|CID_BANKDEPOSITMONEY||CID_BANKSETMAXDEPOSIT|0"}},
        {"CID_BANKWITHDRAW", nullptr, {"dialog BANK_WITHDRAW|CID_BANKWITHDRAWMONEY||CID_BANKSETMAXWITHDRAW|0"}},
        {"CID_BANKDEPOSITMONEY", "1500", {"deposit 1500"}},
        {"CID_BANKWITHDRAWMONEY", "70", {"withdraw 70"}},
        // The typed text goes on whole: the bank refuses one that is not all digits, rather than depositing 12.
        {"CID_BANKDEPOSITMONEY", "12abc", {"deposit 12abc"}},
        {"CID_BANKWITHDRAWMONEY", "3000000000", {"withdraw 3000000000"}},
        {"CID_USEBSNKINVENSLOT", "30", {"take 30"}},
        {"CID_USEBSNKINVENSLOT", "70000", {}},
        {"CID_ADDBANKITEMTOINVEN", "3", {}},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, kCase.m_pcArgument), kCase.m_kCalls) << kCase.m_pcName;

    // Before any bank, the window, page and money commands do nothing; opening and taking out still work.
    m_kTrade.m_bHasBank = false;
    for (const char* pcName : {"CID_UITOGGLEBANK", "CID_BANK_SYSTEM_BANK_CLOSE", "CID_UITOGGLEBANKINVEN3",
                               "CID_BANKDEPOSIT", "CID_BANKSETMAXDEPOSIT", "CID_BANKSETMAXWITHDRAW"})
        EXPECT_TRUE(Run(pcName, nullptr).empty()) << pcName;
    // An amount is given here, so the empty result comes from the missing bank and not from a
    // missing argument.
    EXPECT_TRUE(Run("CID_BANKDEPOSITMONEY", "5").empty());
    EXPECT_EQ(Run("CID_BANK_SYSTEM_BANK_OPEN", nullptr), Lines({"open bank 0"}));
    EXPECT_EQ(Run("CID_USEBSNKINVENSLOT", "2"), Lines({"take 2"}));
}

TEST_F(CmdBankTest, AllCapsTheDepositButNotTheWithdrawal)
{
    // Both sums are above 2147483647, the largest signed 32-bit value, so a narrowing to 32 bits
    // on the way would show. The deposit stops at 1000000000, while the withdrawal offers all
    // 2500000000.
    m_kPurse.m_dMoney = 2500000000.0;
    m_kTrade.m_dBankMoney = 2500000000.0;
    EXPECT_EQ(Run("CID_BANKSETMAXDEPOSIT", nullptr), Lines({"dialog text 1000000000"}));
    EXPECT_EQ(Run("CID_BANKSETMAXWITHDRAW", nullptr), Lines({"dialog text 2500000000"}));
    // Below the cap the purse's whole money is offered.
    m_kPurse.m_dMoney = 1234.0;
    EXPECT_EQ(Run("CID_BANKSETMAXDEPOSIT", nullptr), Lines({"dialog text 1234"}));
}

TEST_F(CmdBankTest, StoringTheBagItemAndThePickedItemsAmount)
{
    m_kTrade.m_iBagSlot = 6;
    m_kTrade.m_kBagItem.m_iAmount = 9;
    // The argument is the number of pieces, with 0 read as one piece; a negative number stores
    // nothing.
    EXPECT_EQ(Run("CID_ADDINVENITEMTOBANK", "0"), Lines({"store 6 x1"}));
    EXPECT_EQ(Run("CID_ADDINVENITEMTOBANK", "4"), Lines({"store 6 x4"}));
    EXPECT_TRUE(Run("CID_ADDINVENITEMTOBANK", "-4").empty());
    m_kTrade.m_bHasBagItem = false;
    EXPECT_TRUE(Run("CID_ADDINVENITEMTOBANK", "4").empty());
    // The item is put back first, so the next refusal can come only from slot 120.
    m_kTrade.m_bHasBagItem = true;
    m_kTrade.m_iBagSlot = 120;
    EXPECT_TRUE(Run("CID_ADDINVENITEMTOBANK", "4").empty());

    struct Case
    {
        std::int32_t m_iCategory, m_iMaxStack;
        Lines m_kCalls;
    };
    // With 40 pieces picked, categories 2, 4, 7 and 8 offer all 40. Category 0 offers 1 even
    // though its stack limit is 99, and an item whose stack limit is 1 opens no text at all, as
    // the last row shows for category 2.
    const Case akCases[] = {
        {2, 99, {"dialog text 40"}},  {4, 99, {"dialog text 40"}}, {7, 10, {"dialog text 40"}},
        {8, 999, {"dialog text 40"}}, {0, 99, {"dialog text 1"}},  {2, 1, {}},
    };
    m_kTrade.m_kPicked.m_iAmount = 40;
    for (const Case& kCase : akCases)
    {
        m_kTrade.m_kPicked.m_iCategory = kCase.m_iCategory;
        m_kTrade.m_kPicked.m_iMaxStack = kCase.m_iMaxStack;
        EXPECT_EQ(Run("CID_BANK_ITEM_AMOUNT_TO_CALCULATOR", nullptr), kCase.m_kCalls) << kCase.m_iCategory;
    }
    m_kTrade.m_bHasPicked = false;
    EXPECT_TRUE(Run("CID_BANK_ITEM_AMOUNT_TO_CALCULATOR", nullptr).empty());
}

TEST_F(CmdBankTest, ThePageButtonsDropNamesTheButton)
{
    // Built directly, because the command manager has no entry under which Run could find it.
    CmdMoveBankItem kDrop;
    EXPECT_FALSE(kDrop.SetArgument(nullptr));
    ASSERT_TRUE(kDrop.SetArgument("28,17,UID_BANK_BT3"));
    kDrop.Execute();
    ASSERT_TRUE(kDrop.SetArgument("1,4"));
    kDrop.Execute();
    ASSERT_TRUE(kDrop.SetArgument("x"));
    kDrop.Execute();
    // Missing parts become 0 or an empty name, hence the space at the end of the last two lines.
    // One command object serves all three drops, so this also shows that the button name of the
    // first does not linger.
    EXPECT_EQ(m_kCalls, Lines({"to page 28 17 UID_BANK_BT3", "to page 1 4 ", "to page 0 0 "}));
    // Not in the start-up table.
    EXPECT_LT(CAppCommandManager::GetInstance()->GetCommandID("CID_MOVEBANKITEM"), 0);
}
} // namespace

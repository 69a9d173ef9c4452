// The NPC store's remaining commands against the recording trade target and the UI double: the amount dialog's
// proposal by source kind and shop window, the return point saved only before a merchant, the repair question
// that changes nothing, the item change window's buttons, and the buy store's close hiding the inventory.
#include "CmdNPCStoreServices.h"
#include "CommandRun.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppNPCShopSystem.h"
#include "CmdShop.h"
#include "RegisterAllCommands.h"
#include "TradeCommandTargetDouble.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CmdNPCStoreServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        UICommandTarget::Set(&m_kUI);
        TradeCommandTarget::Set(&m_kTrade);
        m_kTrade.m_pkLog = &m_kUI.m_kCalls;
        m_kTrade.m_kBagItem.m_bConsumable = true;
        m_kTrade.m_kBagItem.m_iAmount = 40;
    }
    void TearDown() override
    {
        TradeCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
    }
    // Runs the command as a control would (a refused argument still runs) and answers what it did.
    Lines Run(const char* pcName, const char* pcArgument)
    {
        return RunNamedCommand(pcName, pcArgument, m_kUI.m_kCalls);
    }
    static std::string IdOf(const char* pcName)
    {
        return std::to_string(CAppCommandManager::GetInstance()->GetCommandID(pcName));
    }

    UIDouble m_kUI;
    TradeCommandTargetDouble m_kTrade;
};

TEST_F(CmdNPCStoreServicesTest, TheMaximumAmountFollowsTheSourceAndTheShopWindow)
{
    struct Case
    {
        const char* m_pcArgument;
        std::int32_t m_iShopWindow;
        bool m_bConsumable;
        Lines m_kCalls;
    };
    // The bag item sits in slot 5 with serial 31 and 40 pieces.
    const Case akCases[] = {
        {"1,5", 4, true, {"dialog text ", "dialog text 40"}},
        // Not a consumable, another slot, a slot beyond the bag: the dialog keeps its text.
        {"1,5", 4, false, {}},
        {"1,6", 4, true, {}},
        {"1,120", 4, true, {}},
        {"10,0", 0, true, {"dialog text ", "dialog text 99"}},
        {"10,31", 1, true, {"dialog text ", "dialog text 40"}},
        {"10,31", 1, false, {"dialog text ", "dialog text "}},
        {"10,32", 1, true, {"dialog text ", "dialog text "}},
        {"10,31", 2, true, {"dialog text ", "dialog text "}},
        // Other kinds, and texts without both numbers.
        {"3,5", 0, true, {}},
        {"10", 0, true, {}},
        {"10,", 0, true, {}},
        {",5", 0, true, {}},
        {"10,5x", 0, true, {}},
        {nullptr, 0, true, {}},
    };
    for (const Case& kCase : akCases)
    {
        m_kTrade.m_iShopWindow = kCase.m_iShopWindow;
        m_kTrade.m_kBagItem.m_bConsumable = kCase.m_bConsumable;
        EXPECT_EQ(Run("CID_GET_MAXMOUNT", kCase.m_pcArgument), kCase.m_kCalls)
            << (kCase.m_pcArgument ? kCase.m_pcArgument : "(null)") << " in window " << kCase.m_iShopWindow;
    }
}

TEST_F(CmdNPCStoreServicesTest, TheReturnPointIsSavedOnlyBeforeAMerchant)
{
    EXPECT_EQ(Run("CID_SAVERETURNSTONE", nullptr), Lines{"return point 7 9"});
    m_kTrade.m_bMerchant = false;
    EXPECT_TRUE(Run("CID_SAVERETURNSTONE", nullptr).empty());
}

TEST_F(CmdNPCStoreServicesTest, TheRepairQuestionLeadsToNoChange)
{
    EXPECT_EQ(Run("CID_BUTTONITEMREPAIR", nullptr),
              (Lines{"box  |Item Repair|1|1|modal", "link box 1 left " + IdOf("CID_EXCUTEITEMREPAIR") + "|"}));
    EXPECT_TRUE(Run("CID_EXCUTEITEMREPAIR", nullptr).empty());
}

TEST_F(CmdNPCStoreServicesTest, TheItemChangeButtonsReachTheWindow)
{
    EXPECT_EQ(Run("CID_OPENITEMCHANGEUI", nullptr), Lines{"open change"});
    EXPECT_EQ(Run("CID_SENDITEMCHANGE", nullptr), Lines{"change 1.600000"});
    EXPECT_EQ(Run("CID_REMOVEITEMCHANGESLOT", nullptr), Lines{"off change"});
    EXPECT_EQ(Run("CID_CLOSEITEMCHANGEUI", nullptr), Lines{"close change"});
    // Without the trade target nothing runs.
    TradeCommandTarget::Set(nullptr);
    EXPECT_TRUE(Run("CID_SENDITEMCHANGE", nullptr).empty());
    EXPECT_TRUE(Run("CID_GET_MAXMOUNT", "10,0").empty());
}

// Stands in for the inventory's toggle and says when it runs.
class RecordingToggle : public CAppCommandBase
{
    AppDeclareCommand(RecordingToggle, CAppCommandBase) public : std::int32_t Execute() override
    {
        ++ms_iRuns;
        return 0;
    }
    static inline int ms_iRuns = 0;
};

TEST(CmdCloseNPCBuyStoreTest, ClosingTheBuyStoreHidesTheInventoryShownBesideIt)
{
    CAppCommandManager::Create();
    RegisterCommand("CID_CLOSENPSBUYSTORE", new CmdCloseNPCBuyStore);
    RegisterCommand("CID_UITOGGLEINVENTORY", new RecordingToggle);
    UIDouble kUI;
    UIDoubleObject* pkInventory = kUI.Add(40, UIDoubleObject::FORM, "UID_CHARINVENVIEW");
    UICommandTarget::Set(&kUI);
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    for (const bool bShown : {true, false})
    {
        pkInventory->m_bShown = bShown;
        RecordingToggle::ms_iRuns = 0;
        std::unique_ptr<CAppCommandBase> spClose(
            CAppCommandManager::GetInstance()->CreateCommand("CID_CLOSENPSBUYSTORE"));
        spClose->Execute();
        EXPECT_EQ(pkShop->GetWindowState(), CAppNPCShopSystem::STATE_CLOSED);
        // The toggle runs with the next update, not at once.
        EXPECT_EQ(RecordingToggle::ms_iRuns, 0);
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        EXPECT_EQ(RecordingToggle::ms_iRuns, bShown ? 1 : 0) << bShown;
    }
    UICommandTarget::Set(nullptr);
    CAppNPCShopSystem::DestroyInstance();
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}
} // namespace

namespace
{
// The buy amount dialog's "all" writes the pending cell's stack limit; without a cell waiting nothing is written.
TEST_F(CmdNPCStoreServicesTest, TheBuyAmountsAllWritesNothingWithoutAPendingCell)
{
    CAppNPCShopSystem::GetInstance();
    EXPECT_EQ(Run("CID_SET_ALL_BUY_ITEM_AMOUNT_TO_CALCULATOR", nullptr), Lines{});
    CAppNPCShopSystem::DestroyInstance();
}
} // namespace

// The free market's commands against a recording trade target and the UI double: the amount and price checks of
// selling, taking an own item back, and the chain of buying (Shift, the buy box, the second question for goods
// with a time limit, the purchase).
#include "CmdFreeMarket.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "RegisterAllCommands.h"
#include "TradeCommandTarget.h"
#include "TradeCommandTargetDouble.h"
#include "UICommandTargetDouble.h"
#include "windows.h"
#include "winuser_vk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CmdFreeMarketTest : public ::testing::Test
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
        m_kTrade.m_kBagItem.m_iAmount = 3;
        m_kTrade.m_kGoods.m_kName = "Potion";
        m_kTrade.m_kGoods.m_iAmount = 4;
        m_kTrade.m_kGoods.m_llUnitPrice = 250;
        SetShift(false);
    }
    void TearDown() override
    {
        SetShift(false);
        TradeCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    static void SetShift(bool bDown)
    {
        BYTE aucKeys[256] = {};
        GetKeyboardState(aucKeys);
        aucKeys[VK_SHIFT] = bDown ? 0x80 : 0;
        SetKeyboardState(aucKeys);
    }
    static std::int32_t IdOf(const char* pcName) { return CAppCommandManager::GetInstance()->GetCommandID(pcName); }
    // Runs the named command with the argument as a control would (a rejected argument still runs).
    void Run(const char* pcName, const char* pcArgument)
    {
        std::unique_ptr<CAppCommandBase> spCommand(CAppCommandManager::GetInstance()->CreateCommand(pcName));
        ASSERT_NE(spCommand, nullptr) << pcName;
        spCommand->SetArgument(pcArgument);
        spCommand->Execute();
    }
    // Runs what was posted, as the next idle update does.
    static void RunPosted()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
    }
    Lines Calls()
    {
        Lines kAll;
        kAll.swap(m_kUI.m_kCalls);
        return kAll;
    }

    UIDouble m_kUI;
    TradeCommandTargetDouble m_kTrade;
};

const char* const PRICE_DIALOG = "dialog GELTRECORD_MSG1|CID_SENDINVENITEMTOMARKET|CID_DELETECURSERINVENITEM||0|no all";

TEST_F(CmdFreeMarketTest, TheWindowAndListCommandsReachTheMarket)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"CID_SHOW_FREEMARKETLIST", nullptr, {"open list"}},
        {"CID_SHOW_MYSHOPUI", nullptr, {"open own window"}},
        {"CID_TOGGLEVISIBLE_SELFMARKETUI", nullptr, {"toggle own window"}},
        {"CID_SEND_MARKETOPEN", nullptr, {"open own shop"}},
        {"CID_SEND_MARKETCLOSE", nullptr, {"close own shop"}},
        {"CID_SETCURSELECTMARKET", "3", {"select shop 3"}},
        {"CID_SETCURSELECTMARKET", "2,DBCLICK", {"select shop 2"}},
        {"CID_CHANGE_PAGE", nullptr, {"refresh"}},
        {"CID_SERCHMARKET_TITLE", nullptr, {"search"}},
        {"CID_SHOW_ALLLIST", nullptr, {"all shops"}},
        {"CID_SHOW_ICONDATAFORM", nullptr, {"icons"}},
        {"CID_SHOW_LISTDATAFORM", nullptr, {"rows"}},
        {"CID_SETCURSELECTMARKETITEM", "7", {"select goods 7"}},
        {"CID_DELETECURSERINVENITEM", nullptr, {"pending -1 0"}},
        {"CID_SET_ALLBUYITEMAMOUNT_FROMOTHERSELLITEM", nullptr, {"dialog text 4"}},
        // Only a missing number is told.
        {"CID_SEND_MOVEMARKET_TOINVEN", "7", {}},
        {"CID_SEND_MOVEMARKET_TOINVEN", "x", {"tell COUNTRECORD_ERR_MSG"}},
    };
    for (const Case& kCase : akCases)
    {
        Run(kCase.m_pcName, kCase.m_pcArgument);
        EXPECT_EQ(Calls(), kCase.m_kCalls) << kCase.m_pcName << " " << (kCase.m_pcArgument ? kCase.m_pcArgument : "");
    }

    // Leaving the list or the own window also closes the amount dialog, in the next idle update.
    for (const char* pcName : {"CID_STOPSHOPPING", "CID_CLOSE_AVATARMARKETUI"})
    {
        Run(pcName, nullptr);
        const std::string kClose = std::strcmp(pcName, "CID_STOPSHOPPING") == 0 ? "close list" : "close own window";
        EXPECT_EQ(Calls(), Lines({kClose})) << pcName;
        RunPosted();
        EXPECT_EQ(Calls(), Lines({"close calculator"})) << pcName;
    }

    // Without the trade target nothing is asked.
    TradeCommandTarget::Set(nullptr);
    Run("CID_SHOW_FREEMARKETLIST", nullptr);
    Run("CID_SENDINVENITEMTOMARKET", "100");
    Run("CID_USEUSERPCMARKETITEM_TOINVEN", "1");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CmdFreeMarketTest, SellingChecksTheAmountBeforeThePriceDialog)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcAmount;
        bool m_bConsumable, m_bMaterial;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        // 5 of a stack of 3 consumables: told, no dialog.
        {"CID_FREEMARKETADDITEM", "5", true, false, {"tell COUNTOVER_ERR_MSG"}},
        // 0 is told and the dialog opens all the same.
        {"CID_FREEMARKETADDITEM", "0", true, false, {"tell COUNTRECORD_ERR_MSG", PRICE_DIALOG}},
        {"CID_FREEMARKETADDITEM", "3", true, false, {PRICE_DIALOG}},
        // Only consumables are counted here.
        {"CID_FREEMARKETADDITEM", "5", false, true, {PRICE_DIALOG}},
        {"CID_MARKET_INSERTAMOUNT", "2", true, false, {"pending -1 0", "pending 5 2", PRICE_DIALOG}},
        {"CID_MARKET_INSERTAMOUNT", "4", false, true, {"pending -1 0", "tell COUNTOVER_ERR_MSG"}},
        {"CID_MARKET_INSERTAMOUNT", "4", false, false, {"pending -1 0", "pending 5 4", PRICE_DIALOG}},
        {"CID_MARKET_INSERTAMOUNT", "0", true, false, {"pending -1 0", "tell COUNTRECORD_ERR_MSG"}},
        // A negative amount would wrap to a huge one.
        {"CID_MARKET_INSERTAMOUNT", "-2", true, false, {"pending -1 0", "tell COUNTRECORD_ERR_MSG"}},
    };
    for (const Case& kCase : akCases)
    {
        m_kTrade.m_kBagItem.m_bConsumable = kCase.m_bConsumable;
        m_kTrade.m_kBagItem.m_bMaterial = kCase.m_bMaterial;
        Run(kCase.m_pcName, kCase.m_pcAmount);
        EXPECT_EQ(Calls(), kCase.m_kCalls) << kCase.m_pcName << " " << kCase.m_pcAmount;
    }
    // An empty or missing bag slot asks nothing of the amount.
    m_kTrade.m_iBagSlot = 120;
    Run("CID_MARKET_INSERTAMOUNT", "2");
    EXPECT_EQ(Calls(), Lines({"pending -1 0"}));
}

TEST_F(CmdFreeMarketTest, ThePriceIsCheckedAgainstTheLimitsBeforeTheSale)
{
    const std::string kOver = "box FAILURE|MONEY_OVER_MAX|0|1|modal";
    struct Case
    {
        const char* m_pcPrice;
        std::int32_t m_iAmount;
        bool m_bSellable;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"1000000000", 1, true, {"pending 5 1", "sell 5 at 1000000000"}},
        {"1000000001", 1, true, {kOver}},
        // 9 x 500,000,000 is above 4,294,967,295.
        {"500000000", 9, true, {kOver}},
        {"477218588", 9, true, {"pending 5 9", "sell 5 at 477218588"}},
        {"9223372036854775807", 2, true, {kOver}},
        {"100", 2, false, {"tell NOTSELLITEM_MSG"}},
        // No digits: price 0.
        {"abc", 2, true, {"box  |ITEMSELL_ERR_MSG|0|1|modeless"}},
        {"-5", 2, true, {"box  |ITEMSELL_ERR_MSG|0|1|modeless"}},
    };
    for (const Case& kCase : akCases)
    {
        m_kTrade.m_kBagItem.m_iAmount = kCase.m_iAmount;
        m_kTrade.m_kBagItem.m_bSellable = kCase.m_bSellable;
        m_kTrade.m_usPending = 0;
        Run("CID_SENDINVENITEMTOMARKET", kCase.m_pcPrice);
        EXPECT_EQ(Calls(), kCase.m_kCalls) << kCase.m_pcPrice;
    }
    // A pending amount is kept.
    m_kTrade.m_kBagItem.m_iAmount = 3;
    m_kTrade.m_usPending = 2;
    Run("CID_SENDINVENITEMTOMARKET", "10");
    EXPECT_EQ(Calls(), Lines({"sell 5 at 10"}));
    // Another inventory tab, or no bag item, offers nothing.
    m_kTrade.m_bBagTab = false;
    Run("CID_SENDINVENITEMTOMARKET", "10");
    m_kTrade.m_bBagTab = true;
    m_kTrade.m_bHasBagItem = false;
    Run("CID_SENDINVENITEMTOMARKET", "10");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CmdFreeMarketTest, AnOwnItemComesBackOnlyFromAClosedOwnShop)
{
    struct Case
    {
        const char* m_pcSlot;
        std::int32_t m_iWindowMode, m_iShopState;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {"20", 2, 2, {}},
        {"-1", 2, 2, {}},
        {"x", 2, 2, {}},
        {"3", 2, 1, {"tell CANNOTMOVE_MARKETITEM2"}},
        {"3", 1, 2, {"tell CANNOTMOVE_MARKETITEM3"}},
        {"3", 2, 2, {"return 3 to 65535"}},
        {"0", 2, 0, {"return 0 to 65535"}},
    };
    for (const Case& kCase : akCases)
    {
        m_kTrade.m_iWindowMode = kCase.m_iWindowMode;
        m_kTrade.m_iShopState = kCase.m_iShopState;
        Run("CID_USEPCMARKETITEM_TOINVEN", kCase.m_pcSlot);
        EXPECT_EQ(Calls(), kCase.m_kCalls) << kCase.m_pcSlot;
    }
}

TEST_F(CmdFreeMarketTest, BuyingAsksOnceAndTwiceForGoodsWithATimeLimit)
{
    const std::string kBox = "box 1179864391  |FREEMARKET_BUY_MSG1|1|1|modeless";
    const std::string kSend = std::to_string(IdOf("CID_SEND_BUYAMOUNTITEM"));
    const std::string kConfirm = std::to_string(IdOf("CID_USESELECTMARKETLISTITEM_TOINVEN_EXCUTE"));
    ASSERT_GE(IdOf("CID_SEND_BUYAMOUNTITEM"), 0);

    // A double click without Shift: the buy box at once, for the whole stack of 4.
    Run("CID_USEUSERPCMARKETITEM_TOINVEN", "2");
    EXPECT_EQ(Calls(), Lines({"buy slot 2 to 65535"}));
    RunPosted();
    EXPECT_EQ(Calls(), Lines({"close all boxes", kBox, "link box 1179864391 left " + kSend + "|4"}));

    // With Shift the amount dialog asks; on a stack of 1 it does not.
    SetShift(true);
    Run("CID_USEUSERPCMARKETITEM_TOINVEN", "2");
    EXPECT_EQ(Calls(), Lines({"buy slot 2 to 65535", "dialog CALCULATE_MSG3|CID_SHOW_BUYMESSAGEBOX||"
                                                     "CID_SET_ALLBUYITEMAMOUNT_FROMOTHERSELLITEM|-1"}));
    m_kTrade.m_kGoods.m_iAmount = 1;
    Run("CID_USEUSERPCMARKETITEM_TOINVEN", "2");
    RunPosted();
    EXPECT_EQ(Calls(),
              Lines({"buy slot 2 to 65535", "close all boxes", kBox, "link box 1179864391 left " + kSend + "|1"}));
    SetShift(false);

    // Goods with a time limit: the buy box leads to the warning, whose OK buys.
    m_kTrade.m_kGoods.m_iAmount = 4;
    m_kTrade.m_kGoods.m_bTimeLimited = true;
    Run("CID_SHOW_BUYMESSAGEBOX", "3");
    EXPECT_EQ(Calls(), Lines({"close all boxes", kBox, "link box 1179864391 left " + kConfirm + "|3"}));
    Run("CID_USESELECTMARKETLISTITEM_TOINVEN_EXCUTE", "3");
    EXPECT_EQ(Calls(), Lines({"box  |ITEMDATE_WARNNING|1|0|modeless", "link box 1 left " + kSend + "|3"}));
    Run("CID_SEND_BUYAMOUNTITEM", "3");
    EXPECT_EQ(Calls(), Lines({"release mouse over", "buy 3"}));

    // The box's refusals: a shop without a record or closed, no amount, no goods, more than the goods hold.
    struct Case
    {
        TradeCommandTarget::ViewedShop m_eShop;
        bool m_bGoods;
        const char* m_pcAmount;
        Lines m_kCalls;
    };
    const Case akCases[] = {
        {TradeCommandTarget::ViewedShop::eNone, true, "1", {"tell TRADEITEM_FAILURE_MSG1"}},
        {TradeCommandTarget::ViewedShop::eClosed, true, "1", {"tell TRADEITEM_FAILURE_MSG1"}},
        {TradeCommandTarget::ViewedShop::eOpen, false, "1", {}},
        {TradeCommandTarget::ViewedShop::eOpen, true, "x", {"tell COUNTRECORD_ERR_MSG"}},
        {TradeCommandTarget::ViewedShop::eOpen, true, "5", {"tell COUNTRECORD_ERR_MSG"}},
        {TradeCommandTarget::ViewedShop::eOpen, true, "-2", {"tell COUNTRECORD_ERR_MSG"}},
    };
    for (const Case& kCase : akCases)
    {
        m_kTrade.m_eShop = kCase.m_eShop;
        m_kTrade.m_bHasGoods = kCase.m_bGoods;
        Run("CID_SHOW_BUYMESSAGEBOX", kCase.m_pcAmount);
        EXPECT_EQ(Calls(), kCase.m_kCalls) << kCase.m_pcAmount;
    }

    // No goods in the chosen slot, or a slot past 19, ends the chain; so does an amount that fits no stack.
    m_kTrade.m_bHasGoods = false;
    Run("CID_USEUSERPCMARKETITEM_TOINVEN", "2");
    Run("CID_USEUSERPCMARKETITEM_TOINVEN", "20");
    RunPosted();
    EXPECT_EQ(Calls(), Lines({"buy slot 2 to 65535"}));
    for (const char* pcAmount : {"0", "-1", "70000", "x"})
        Run("CID_SEND_BUYAMOUNTITEM", pcAmount);
    EXPECT_EQ(Calls(), Lines(4, "release mouse over"));
}

TEST_F(CmdFreeMarketTest, TheListRowUnderTheMouseIsBought)
{
    // No list, another class, or no row under the mouse: nothing.
    Run("CID_USESELECTMARKETLISTITEM_TOINVEN", nullptr);
    UIDoubleObject* pkForm = m_kUI.Add(40, UIDoubleObject::FORM, "UID_FREEMARKET_SELLITEM_LISTCONROL");
    Run("CID_USESELECTMARKETLISTITEM_TOINVEN", nullptr);
    pkForm->m_eKind = UIDoubleObject::LIST;
    Run("CID_USESELECTMARKETLISTITEM_TOINVEN", nullptr);
    EXPECT_TRUE(Calls().empty());
    pkForm->m_iHoverRow = 6;
    Run("CID_USESELECTMARKETLISTITEM_TOINVEN", nullptr);
    EXPECT_EQ(Calls(), Lines({"buy slot 6 to 65535"}));
}
} // namespace

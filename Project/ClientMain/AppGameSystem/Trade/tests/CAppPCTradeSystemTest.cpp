// The player trade: the refusals of asking and what may be asked, the range that cancels a running trade, both
// halves with their items, gelt, locks and confirmation as the server reports them, the gelt limits, the expiry
// question, the result table, and the bag locks of the trade service on every way out.
#include "CAppPCTradeSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppMailNotifySystem.h"
#include "CAppNotice.h"
#include "CAppPCTradeServices.h"
#include "CAppTradeItem.h"

namespace
{
// These IDs decide the side of a server report: the recorder returns 1 from GetOwnObjectID, so an
// item, lock or confirmation reported with 1 lands in the own half and one reported with 2 in the
// partner's.
constexpr std::uint32_t kOwnID = 1;
constexpr std::uint32_t kPartnerID = 2;

// Stands in for the game around the trade system. Queries are answered from the public fields,
// which a test sets beforehand; visible effects go to m_kLog and outgoing requests to m_kSent as
// text lines in call order. Tests compare whole lists, so an extra call, a missing one or a
// changed order fails just like a wrong argument.
class RecordingTradeServices : public CAppPCTradeServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // The key and its arguments are joined by single spaces, so PC_TRADEITEM_RECORD_MSG1 with
        // "item3.1" and "2" is expected as "PC_TRADEITEM_RECORD_MSG1 item3.1 2".
        std::string kLine = pcKey;
        for (const std::string& kArg : kArgs)
            kLine += " " + kArg;
        m_kLog.push_back(kLine);
    }
    void ShowResultBox(const char* pcKey) override { m_kLog.push_back(std::string("box ") + pcKey); }
    void ShowExpiryQuestion() override { m_kLog.push_back("box ITEMDATE_WARNNING"); }
    void OpenGeltInput() override { m_kLog.push_back("gelt input"); }
    bool IsNpcDialogOpen() override { return m_bNpcDialog; }
    void CloseNpcDialog() override { m_bNpcDialog = false; }
    bool IsFishing() override { return m_bFishing; }
    // Returns the flag without clearing it, unlike CloseNpcDialog: true makes the trade system
    // refuse to open, and the test has to reset the flag itself before it tries again.
    bool CloseFusionWindows() override { return m_bFusionOpen; }
    std::int32_t GetWorldType() override { return m_iWorld; }
    bool GetTarget(CAppTradeObject& kTarget) override
    {
        // The target is copied even when there is none; the return value alone tells the caller
        // whether it counts.
        kTarget = m_kTarget;
        return m_bHasTarget;
    }
    bool FindPlayer(std::uint32_t uiObjectID, CAppTradeObject& kObject) override
    {
        auto it = m_kPlayers.find(uiObjectID);
        // An ID absent from the map plays a partner who has left; kObject then keeps what the
        // caller had in it.
        if (it == m_kPlayers.end())
            return false;
        kObject = it->second;
        return true;
    }
    bool IsRefused(const std::string& kName) override { return kName == "Refused"; }
    double GetMoney() override { return m_dMoney; }
    std::uint32_t GetOwnObjectID() override { return kOwnID; }
    // A fixed clock keeps the expiry checks repeatable: 5000 lies ahead of it, 1000 is just
    // reached.
    std::int64_t GetNow() override { return 1000; }
    std::string GetItemName(std::int32_t iType, std::int32_t iIndex) override
    {
        // Type and index both go into the name, so a message proves which item it was built from:
        // type 3 with index 40 reads "item3.40".
        return "item" + std::to_string(iType) + "." + std::to_string(iIndex);
    }
    void SetTradeService(bool bOn) override { m_kLog.push_back(bOn ? "service on" : "service off"); }
    void LockBagItem(std::uint16_t usSerial, bool bLock) override
    {
        // Unlocking erases the entry instead of storing false, so the map's size is the number of
        // locked slots and an empty map means that nothing is left locked.
        if (bLock)
            m_kLocked[usSerial] = true;
        else
            m_kLocked.erase(usSerial);
    }
    void ShowTradeWindow(bool bShown) override { m_bWindow = bShown; }
    void RefreshTradeWindow() override { ++m_iRefreshes; }
    void SendRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override
    {
        // A sent line is a number that marks the call, then the arguments in their order. A
        // request to the player with second ID 107 and object ID 7 therefore reads "100 107 7".
        m_kSent.push_back("100 " + std::to_string(uiSecondID) + " " + std::to_string(uiObjectID));
    }
    void SendAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucAnswer) override
    {
        m_kSent.push_back("103 " + std::to_string(uiSecondID) + " " + std::to_string(uiObjectID) + " " +
                          std::to_string(ucAnswer));
    }
    void SendAddItem(std::uint16_t usSerial, std::uint8_t ucType, std::uint16_t usIndex,
                     std::uint16_t usAmount) override
    {
        m_kSent.push_back("120 " + std::to_string(usSerial) + " " + std::to_string(ucType) + " " +
                          std::to_string(usIndex) + " " + std::to_string(usAmount));
    }
    void SendRemoveItem(std::uint16_t usSerial) override { m_kSent.push_back("123 " + std::to_string(usSerial)); }
    // The cast drops the decimals that std::to_string would print for a double, so 500.0 reads
    // "126 500".
    void SendGelt(double dAmount) override { m_kSent.push_back("126 " + std::to_string(std::int64_t(dAmount))); }
    void SendConfirm() override { m_kSent.push_back("140"); }
    void SendLock(std::uint8_t ucLock) override { m_kSent.push_back("150 " + std::to_string(ucLock)); }
    void SendCancel() override { m_kSent.push_back("161"); }

    std::vector<std::string> m_kLog;
    std::vector<std::string> m_kSent;
    std::map<std::uint16_t, bool> m_kLocked;
    std::map<std::uint32_t, CAppTradeObject> m_kPlayers;
    CAppTradeObject m_kTarget;
    bool m_bHasTarget = true;
    bool m_bNpcDialog = false;
    bool m_bFishing = false;
    bool m_bFusionOpen = false;
    bool m_bWindow = false;
    std::int32_t m_iWorld = 0;
    // Lies above the 2000000000 gelt limit on purpose: an amount such as 2999999999 passes the
    // check against the player's money and reaches the limit check.
    double m_dMoney = 3000000000.0;
    int m_iRefreshes = 0;
};

CAppTradeObject Player(std::uint32_t uiObjectID, float fDistance, const char* pcName = "Partner")
{
    CAppTradeObject kObject;
    // The two IDs differ by 100, so a call that swaps them shows in the recorded line.
    kObject.m_uiSecondID = uiObjectID + 100;
    kObject.m_uiObjectID = uiObjectID;
    kObject.m_kName = pcName;
    kObject.m_bPlayer = true;
    kObject.m_fDistance = fDistance;
    return kObject;
}

CAppTradeItem Item(std::uint16_t usSerial, std::int32_t iExpiry = -1)
{
    CAppTradeItem kItem;
    kItem.m_usSerial = usSerial;
    kItem.m_iType = 3;
    // The index repeats the serial, while type and amount are fixed at 3 and 2. Serial 5 is thus
    // reported as "item3.5 2", and a message can be traced back to its serial.
    kItem.m_sIndex = static_cast<std::int16_t>(usSerial);
    kItem.m_usAmount = 2;
    kItem.m_iExpiry = iExpiry;
    return kItem;
}

class CAppPCTradeSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppPCTradeServices::Set(&m_kServices); }
    void TearDown() override
    {
        // The services are a member of the fixture and die with it, so the global pointer must be
        // cleared here. Destroying both singletons keeps the trade state, partner and notices of
        // one test out of the next.
        CAppPCTradeServices::Set(nullptr);
        CAppPCTradeSystem::DestroyInstance();
        CAppMailNotifySystem::DestroyInstance();
    }
    CAppPCTradeSystem& Trade() { return *CAppPCTradeSystem::GetInstance(); }
    // A trade window open with the partner, reached from an own request.
    void OpenTrade()
    {
        m_kServices.m_kPlayers[kPartnerID] = Player(kPartnerID, 100.0f);
        Trade().OnRequestSent(kPartnerID);
        Trade().OpenTrade(kPartnerID + 100, kPartnerID, "Partner");
        ASSERT_EQ(Trade().GetTradeState(), 3);
        // Whatever the opening recorded is dropped, so a test can compare the complete lists with
        // what it caused itself.
        m_kServices.m_kLog.clear();
        m_kServices.m_kSent.clear();
    }

    RecordingTradeServices m_kServices;
};

TEST_F(CAppPCTradeSystemTest, AskingIsRefusedOrSentByStateTargetAndRange)
{
    struct Case
    {
        const char* pcName;
        std::int32_t iState;
        bool bNpcDialog, bFishing, bHasTarget;
        std::int32_t iWorld;
        bool bShip;
        float fDistance;
        bool bDead;
        const char* pcTargetName;
        const char* pcExpected; // the message, or the request sent
    };
    // The distance rows fix the first refused value: 499 passes and 500 fails for a player on
    // land, 1499 passes and 1500 fails for a ship in world 2. The other rows stay at 10 units, so
    // range cannot be what refuses them.
    const Case akCases[] = {
        {"already trading", 3, false, false, true, 0, false, 10.0f, false, "A", "TRADE_DONOT_STATE_MSG"},
        {"NPC dialog open", 0, true, false, true, 0, false, 10.0f, false, "A", "TRADE_DONOT_STATE_MSG"},
        {"fishing", 0, false, true, true, 0, false, 10.0f, false, "A", "TRADE_DONOT_STATE_MSG"},
        {"no target", 0, false, false, false, 0, false, 10.0f, false, "A", "ERR_NOTARGET"},
        {"a ship on land", 0, false, false, true, 0, true, 10.0f, false, "A", "ERR_WRONGTARGET"},
        {"a player at sea", 0, false, false, true, 2, false, 10.0f, false, "A", "ERR_WRONGTARGET"},
        {"499 units", 0, false, false, true, 0, false, 499.0f, false, "A", "100 107 7"},
        {"500 units", 0, false, false, true, 0, false, 500.0f, false, "A", "TARGETPC_FAR_FROMPC_MSG1"},
        {"a ship at 1499", 0, false, false, true, 2, true, 1499.0f, false, "A", "100 107 7"},
        {"a ship at 1500", 0, false, false, true, 2, true, 1500.0f, false, "A", "TARGETPC_FAR_FROMPC_MSG1"},
        {"dead", 0, false, false, true, 0, false, 10.0f, true, "A", "TRADE_DONOT_STATE_MSG"},
        {"refused name", 0, false, false, true, 0, false, 10.0f, false, "Refused", "PCREFUSE_RECORD_MSG1 Refused"},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kLog.clear();
        m_kServices.m_kSent.clear();
        // The trade system lives on from row to row, so the state is forced for each one.
        Trade().SetTradeState(kCase.iState);
        m_kServices.m_bNpcDialog = kCase.bNpcDialog;
        m_kServices.m_bFishing = kCase.bFishing;
        m_kServices.m_bHasTarget = kCase.bHasTarget;
        m_kServices.m_iWorld = kCase.iWorld;
        m_kServices.m_kTarget = Player(7, kCase.fDistance, kCase.pcTargetName);
        // Player() marks its result as a player; a ship row has to take that mark away as well as
        // set its own.
        m_kServices.m_kTarget.m_bPlayer = !kCase.bShip;
        m_kServices.m_kTarget.m_bShip = kCase.bShip;
        m_kServices.m_kTarget.m_bDead = kCase.bDead;
        Trade().AskTrade();
        // An expected text that starts with "100 " is a request and is looked up among the sent
        // lines; anything else is a message in the log. rfind with position 0 tests the prefix
        // alone.
        const std::vector<std::string>& kOut =
            std::string(kCase.pcExpected).rfind("100 ", 0) == 0 ? m_kServices.m_kSent : m_kServices.m_kLog;
        EXPECT_EQ(kOut, std::vector<std::string>{kCase.pcExpected}) << kCase.pcName;
        // Asking leaves the state alone even when the request goes out; it moves to 1 when
        // OnRequestSent reports the request.
        EXPECT_EQ(Trade().GetTradeState(), kCase.iState) << kCase.pcName;
        // A refusal must also send nothing, which comparing the log alone would not show.
        if (&kOut == &m_kServices.m_kLog)
        {
            EXPECT_TRUE(m_kServices.m_kSent.empty()) << kCase.pcName;
        }
    }
}

TEST_F(CAppPCTradeSystemTest, AReceivedRequestBecomesANoticeOnlyWhileNotTrading)
{
    Trade().OnRequestReceived(5, 6, "Asker", 30.0f);
    Trade().OnRequestReceived(5, 7, "Other", 30.0f);
    // Two different askers still give a trade count of 1, and the request that arrives in state 3
    // below does not change it.
    EXPECT_EQ(CAppMailNotifySystem::GetInstance()->GetCount(CAppNotice::eTrade), 1u);
    Trade().SetTradeState(3);
    Trade().OnRequestReceived(5, 8, "Late", 30.0f);
    EXPECT_EQ(CAppMailNotifySystem::GetInstance()->GetCount(CAppNotice::eTrade), 1u);

    // The answer goes out with the partner the notice named.
    Trade().SetPartner(5, 6, "Asker");
    Trade().AnswerRequest(0);
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"103 5 6 0"});
}

TEST_F(CAppPCTradeSystemTest, AFarPartnerCancelsEveryFrameUntilTheServerAnswers)
{
    OpenTrade();
    m_kServices.m_kPlayers[kPartnerID].m_fDistance = 999.0f;
    Trade().UpdateRange();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    // 1000 units is the first distance out of range for a partner on foot. UpdateRange sends the
    // cancel again on each call and leaves window and state alone; OnTradeCancelled is what closes
    // the trade.
    m_kServices.m_kPlayers[kPartnerID].m_fDistance = 1000.0f;
    Trade().UpdateRange();
    Trade().UpdateRange();
    EXPECT_EQ(m_kServices.m_kSent, (std::vector<std::string>{"161", "161"}));
    EXPECT_TRUE(m_kServices.m_bWindow);
    Trade().OnTradeCancelled(0);
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"TRADECANCEL_FAILURE_MSG1", "service off"}));
    EXPECT_FALSE(m_kServices.m_bWindow);
    EXPECT_EQ(Trade().GetTradeState(), 0);
    m_kServices.m_kSent.clear();
    // The partner is still 1000 units away, but in state 0 the range is no longer watched.
    Trade().UpdateRange();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
}

TEST_F(CAppPCTradeSystemTest, AGonePartnerOrShipRangeCancels)
{
    OpenTrade();
    // The player mark from Player() stays set, so the ship mark by itself widens the range: 2999
    // units would cancel a trade on foot.
    m_kServices.m_kPlayers[kPartnerID].m_bShip = true;
    m_kServices.m_kPlayers[kPartnerID].m_fDistance = 2999.0f;
    Trade().UpdateRange();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    m_kServices.m_kPlayers.erase(kPartnerID);
    // A partner who can no longer be found is treated like one out of range.
    Trade().UpdateRange();
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"161"});
}

TEST_F(CAppPCTradeSystemTest, ConfirmWorksOnlyWithBothHalvesLockedAndGeltUnlocksTheOwnHalf)
{
    OpenTrade();
    EXPECT_FALSE(Trade().IsConfirmEnabled());
    Trade().OnLockChanged(kPartnerID, true);
    EXPECT_FALSE(Trade().IsConfirmEnabled());
    Trade().ToggleLock();
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"150 1"});
    Trade().OnLockChanged(kOwnID, true);
    EXPECT_TRUE(Trade().IsLocked(CAppPCTradeSystem::eOwn));
    EXPECT_TRUE(Trade().IsConfirmEnabled());

    m_kServices.m_kSent.clear();
    EXPECT_TRUE(Trade().SendGelt(500.0));
    // The unlock goes out before the new amount, and the own half counts as unlocked at once,
    // without waiting for a lock report from the server.
    EXPECT_EQ(m_kServices.m_kSent, (std::vector<std::string>{"150 0", "126 500"}));
    EXPECT_FALSE(Trade().IsLocked(CAppPCTradeSystem::eOwn));
    EXPECT_FALSE(Trade().IsConfirmEnabled());
    m_kServices.m_kSent.clear();
    // ConfirmNow checks the locks itself, so calling it past the disabled button neither sends nor
    // changes the state.
    Trade().ConfirmNow();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    EXPECT_EQ(Trade().GetTradeState(), 3);

    Trade().OnLockChanged(kOwnID, true);
    // The partner's lock from the start of the test outlived the gelt change, so locking the own
    // half again is enough to confirm. Sending the confirmation moves the state from 3 to 4.
    Trade().Confirm();
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"140"});
    EXPECT_EQ(Trade().GetTradeState(), 4);
    Trade().OnConfirmed(kOwnID);
    EXPECT_FALSE(Trade().IsConfirmEnabled());
    EXPECT_FALSE(Trade().AreEditButtonsEnabled());
    EXPECT_TRUE(Trade().IsConfirmed(CAppPCTradeSystem::eOwn));
    EXPECT_FALSE(Trade().IsConfirmed(CAppPCTradeSystem::ePartner));
}

TEST_F(CAppPCTradeSystemTest, GeltIsBoundedAndTypedAmountsAreDigitsOnly)
{
    OpenTrade();
    struct Case
    {
        const char* pcText;
        const char* pcSent;    // null: nothing sent
        const char* pcMessage; // null: no message
    };
    // The limit is inclusive: 2000000000 is sent, one more is refused. Text such as "-5" and "1e9"
    // would convert to a number, so it is the characters that are checked, and a bad or empty text
    // opens the input again. No "150 0" precedes an amount here because the own half is not
    // locked.
    for (const Case& kCase :
         {Case{"2000000000", "126 2000000000", nullptr}, Case{"2000000001", nullptr, "MAXIMUMGELT_MSG1"},
          Case{"0", "126 0", nullptr}, Case{"-5", nullptr, "gelt input"}, Case{"12a", nullptr, "gelt input"},
          Case{"", nullptr, "gelt input"}, Case{"1e9", nullptr, "gelt input"},
          Case{"2999999999", nullptr, "MAXIMUMGELT_MSG1"}})
    {
        m_kServices.m_kSent.clear();
        m_kServices.m_kLog.clear();
        EXPECT_EQ(Trade().SendGeltText(kCase.pcText), kCase.pcSent != nullptr) << kCase.pcText;
        EXPECT_EQ(m_kServices.m_kSent,
                  kCase.pcSent ? std::vector<std::string>{kCase.pcSent} : std::vector<std::string>{})
            << kCase.pcText;
        EXPECT_EQ(m_kServices.m_kLog,
                  kCase.pcMessage ? std::vector<std::string>{kCase.pcMessage} : std::vector<std::string>{})
            << kCase.pcText;
    }
    // More than the player has is refused first, with the input opened again.
    m_kServices.m_dMoney = 10.0;
    // The long run of nines exceeds the gelt limit as well as the money, so getting GELTOVER_MSG1
    // for it proves that the money is compared first.
    for (const char* pcText : {"11", "99999999999999999999999999999"})
    {
        m_kServices.m_kLog.clear();
        EXPECT_FALSE(Trade().SendGeltText(pcText));
        EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"GELTOVER_MSG1", "gelt input"})) << pcText;
    }
}

TEST_F(CAppPCTradeSystemTest, ItemsFillTwentyOneCellsASideAndLockTheirBagSlots)
{
    OpenTrade();
    for (std::uint16_t us = 1; us <= 22; ++us)
        Trade().OnItemAdded(kOwnID, Item(us));
    Trade().OnItemAdded(kOwnID, Item(1)); // reported twice: the first record stays
    Trade().OnItemAdded(kPartnerID, Item(40));
    // The list keeps 22 items although a side has 21 cells, numbered 0 to 20. Serial n sits at
    // position n - 1, so cell 20 holds serial 21 and serial 22 is listed without a cell.
    EXPECT_EQ(Trade().GetItems(CAppPCTradeSystem::eOwn).size(), 22u);
    ASSERT_NE(Trade().GetCell(CAppPCTradeSystem::eOwn, 20), nullptr);
    EXPECT_EQ(Trade().GetCell(CAppPCTradeSystem::eOwn, 20)->m_usSerial, 21);
    EXPECT_EQ(Trade().GetCell(CAppPCTradeSystem::eOwn, 21), nullptr);
    // The partner's item locks nothing: 23 items are listed on both sides, 22 slots are locked.
    EXPECT_EQ(m_kServices.m_kLocked.size(), 22u);
    EXPECT_EQ(m_kServices.m_kLog.back(), "OTHERPC_TRADEITEM_RECORD_MSG1 Partner item3.40 2");
    EXPECT_EQ(m_kServices.m_kLog.front(), "PC_TRADEITEM_RECORD_MSG1 item3.1 2");

    m_kServices.m_kLog.clear();
    // The argument is a cell, not a serial: cell 1 holds serial 2. The call just asks the server;
    // the item stays until OnItemRemoved reports it gone.
    Trade().RemoveTradeItem(1);
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"123 2"});
    Trade().RemoveTradeItem(21);
    EXPECT_EQ(m_kServices.m_kSent.size(), 1u) << "the 22nd item has no cell";
    Trade().OnItemRemoved(kOwnID, 2);
    Trade().OnItemRemoved(kOwnID, 99);
    Trade().OnItemRemoved(kPartnerID, 40);
    // Serial 99 is in neither half, so its removal is passed over without a message.
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"PC_TRADEITEM_DELETE_MSG1 item3.2 2",
                                                            "OTHERPC_TRADEITEM_DELETE_MSG1 Partner item3.40 2"}));
    EXPECT_EQ(m_kServices.m_kLocked.count(2), 0u);
    // Removing serial 2 moved the later items up one place, which brings serial 22 into the last
    // cell.
    EXPECT_EQ(Trade().GetCell(CAppPCTradeSystem::eOwn, 20)->m_usSerial, 22);

    // Every way out unlocks the bag: here the result.
    Trade().OnTradeResult(0, kOwnID);
    // 21 own items were still locked when the result came, and no removal is reported for them, so
    // ending the trade has to release them itself.
    EXPECT_TRUE(m_kServices.m_kLocked.empty());
    EXPECT_EQ(m_kServices.m_kLog.back(), "service off");
}

TEST_F(CAppPCTradeSystemTest, CancellingUnlocksTheBagToo)
{
    OpenTrade();
    Trade().OnItemAdded(kOwnID, Item(5));
    Trade().OnTradeCancelled(1);
    EXPECT_TRUE(m_kServices.m_kLocked.empty());
    // The argument 1 puts TRADEITEM_FAILURE_MSG1 before the general cancel message; with 0 the
    // general message comes alone.
    EXPECT_EQ(m_kServices.m_kLog,
              (std::vector<std::string>{"PC_TRADEITEM_RECORD_MSG1 item3.5 2", "TRADEITEM_FAILURE_MSG1",
                                        "TRADECANCEL_FAILURE_MSG1", "service off"}));
}

TEST_F(CAppPCTradeSystemTest, APartnerItemWithExpiryAsksBeforeConfirming)
{
    OpenTrade();
    Trade().OnItemAdded(kPartnerID, Item(9, 5000));
    Trade().OnLockChanged(kOwnID, true);
    Trade().OnLockChanged(kPartnerID, true);
    m_kServices.m_kLog.clear();
    // With both halves locked Confirm would send, but the partner's item that expires at 5000
    // makes it stop at the question. ConfirmNow skips the question and sends.
    Trade().Confirm();
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"box ITEMDATE_WARNNING"});
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    Trade().ConfirmNow(); // the question's OK
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"140"});
    // The state is 1 while the expiry lies ahead, 2 once the clock has reached it, equality
    // included, and 0 for an expiry of 0.
    EXPECT_EQ(Item(9, 5000).GetExpiryState(1000), 1);
    EXPECT_EQ(Item(9, 1000).GetExpiryState(1000), 2);
    EXPECT_EQ(Item(9, 0).GetExpiryState(1000), 0);
}

TEST_F(CAppPCTradeSystemTest, ResultsNameTheSideThatFailed)
{
    struct Case
    {
        std::int32_t iResult;
        std::uint32_t uiObjectID;
        const char* pcBox; // null: no box
    };
    // The ID chooses the wording: result 3 shows PC_INVENFULL_MSG1 with the partner's ID and
    // OTHERPC_ITEMLIMIT_FAILURE_MSG1 with the own one. Results 6 and -1 have no box, yet they end
    // the trade like the others.
    for (const Case& kCase :
         {Case{3, kPartnerID, "box PC_INVENFULL_MSG1"}, Case{3, kOwnID, "box OTHERPC_ITEMLIMIT_FAILURE_MSG1"},
          Case{0, kPartnerID, "box TRADE_SUCCESS_MSG1"}, Case{4, kOwnID, "box OTHERPC_HAVE_MONEY_MAXEXCESS_MSG"},
          Case{6, kOwnID, nullptr}, Case{-1, kOwnID, nullptr}})
    {
        // A result closes the trade, so every row opens a new one, which also empties the log.
        OpenTrade();
        Trade().OnTradeResult(kCase.iResult, kCase.uiObjectID);
        std::vector<std::string> kExpected;
        if (kCase.pcBox)
            kExpected.push_back(kCase.pcBox);
        kExpected.push_back("service off");
        EXPECT_EQ(m_kServices.m_kLog, kExpected) << kCase.iResult;
        EXPECT_EQ(Trade().GetTradeState(), 0);
        EXPECT_FALSE(m_kServices.m_bWindow);
    }
}

TEST_F(CAppPCTradeSystemTest, AnswersOfTheServerMoveTheStates)
{
    m_kServices.m_kPlayers[kPartnerID] = Player(kPartnerID, 100.0f);
    Trade().OnRequestSent(kPartnerID);
    EXPECT_EQ(Trade().GetTradeState(), 1);
    Trade().OnPartnerAnswer(kPartnerID, 1);
    EXPECT_EQ(Trade().GetTradeState(), 0);
    Trade().SetTradeState(2);
    // The partner's ID keeps the state at 2. The 77 below is neither side's ID; it drops the state
    // to 0 and brings a message.
    Trade().OnOwnAnswerResult(kPartnerID, 0);
    EXPECT_EQ(Trade().GetTradeState(), 2);
    Trade().OnOwnAnswerResult(77, 0);
    EXPECT_EQ(Trade().GetTradeState(), 0);
    EXPECT_EQ(m_kServices.m_kLog.back(), "TRADE_DONOT_STATE_MSG");

    // A fusion window open refuses the trade window and keeps the state.
    Trade().SetTradeState(2);
    m_kServices.m_bFusionOpen = true;
    Trade().OpenTrade(1, kPartnerID, "Partner");
    EXPECT_EQ(Trade().GetTradeState(), 2);
    EXPECT_FALSE(m_kServices.m_bWindow);
    m_kServices.m_bFusionOpen = false;
    // An open NPC dialog does not refuse the trade as a fusion window does: it is closed and the
    // trade opens.
    m_kServices.m_bNpcDialog = true;
    Trade().OpenTrade(1, kPartnerID, "Partner");
    EXPECT_EQ(Trade().GetTradeState(), 3);
    EXPECT_FALSE(m_kServices.m_bNpcDialog);
    EXPECT_TRUE(m_kServices.m_bWindow);
    EXPECT_EQ(Trade().GetGeltText(CAppPCTradeSystem::eOwn), "0");
    // The partner's amount comes from the server's report and is shown without decimals.
    Trade().OnPartnerGelt(1234.0);
    EXPECT_EQ(Trade().GetGeltText(CAppPCTradeSystem::ePartner), "1234");
    EXPECT_EQ(m_kServices.m_kLog.back(), "OTHERPC_TRADEGELT_RECORD_MSG1 Partner 1234");
}
} // namespace

// The fixture of the social and trade families' tests: the scripted loopback peer of the login exchange, one
// recording fake answering the party, trade, quest, friend, mail and free market services (each call kept as a
// line "Operation arg arg"), and the game messages recorded the same way.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "CAppChatGameServicesStub.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFreeMarketNetServices.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppFriendNetServices.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMailNetServices.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartyNetServices.h"
#include "CAppPartySystem.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestNetServices.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppTradeNetServices.h"
#include "LoginExchangeFixture.h"

namespace socialtest
{
// Puts one space before each argument, so Join("EndQuest", {"0"}) gives "EndQuest 0" and an empty
// list gives the bare name. Arguments are not quoted: a name with a space in it reads like two
// arguments, and an empty one leaves just its space. pcName must not be null, since a std::string
// is built from it.
inline std::string Join(const char* pcName, const std::vector<std::string>& kArgs)
{
    std::string kLine = pcName;
    for (const std::string& kArg : kArgs)
        kLine += " " + kArg;
    return kLine;
}

// Each argument is turned into a std::string by an explicit conversion, so names and literals go
// in as they are while a bare number does not compile and has to pass through N first.
template <class... T> std::string Line(const char* pcName, const T&... kArgs)
{
    return Join(pcName, {std::string(kArgs)...});
}

// Everything numeric is widened to long long before printing. A std::uint8_t therefore shows as a
// number and not as a character, a bool as 0 or 1, and 0xFFFFFFFF held unsigned as 4294967295. A
// double loses its fraction: 1500.75 is recorded as 1500.
inline std::string N(long long llValue)
{
    return std::to_string(llValue);
}

// An override here serves every base that declares a virtual of the same signature, so calls from
// different families land in the same lists in the order they came. Operations leave lines for the
// tests to compare; questions are answered from the public fields or with fixed values and leave
// no line, so an extra question does not upset an exact comparison of m_kCalls.
class RecordingSocialServices : public CAppChatGameServicesStub,
                                public CAppPartyNetServices,
                                public CAppTradeNetServices,
                                public CAppQuestNetServices,
                                public CAppFriendNetServices,
                                public CAppMailNetServices,
                                public CAppFreeMarketNetServices
{
public:
    // Every interface's game messages and boxes.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kMessages.push_back(Join(pcKey, kArgs));
    }
    // The key alone is kept, which makes this entry equal to the one the overload below writes for
    // an empty argument list.
    void ShowBox(const char* pcKey) override { m_kBoxes.push_back(pcKey); }
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kBoxes.push_back(Join(pcKey, kArgs));
    }
    void Call(const std::string& kLine) { m_kCalls.push_back(kLine); }
    // Tells whether a recorded line starts with the prefix. Only the start counts, so "OnRequest"
    // is also found in "OnRequestSent 5" and "SetPage 1" in "SetPage 12 3 0"; add the following
    // space or argument where that matters.
    bool Called(const std::string& kPrefix) const
    {
        // With 0 as its position, rfind can match at index 0 only, which makes it a starts-with
        // test that does not search the rest of the line.
        return std::any_of(m_kCalls.begin(), m_kCalls.end(),
                           [&](const std::string& kLine) { return kLine.rfind(kPrefix, 0) == 0; });
    }

    // Party.
    void OpenRequestNotice(const CAppPartyRequest& kRequest) override
    {
        Call(Line("OpenRequestNotice", N(kRequest.m_iKind), N(kRequest.m_uiA), N(kRequest.m_uiB), kRequest.m_kName));
    }
    // The data pointer is left out and only its size recorded, so a test on this line checks how
    // many bytes were handed over, not what they hold. The other calls with an unnamed const char*
    // do the same.
    void OpenLootDice(const char*, std::uint32_t uiSize) override { Call(Line("OpenLootDice", N(uiSize))); }
    void HideLootDice() override { Call("HideLootDice"); }
    std::string GetItemNameByCode(const char* pcCode) override { return std::string("item:") + pcCode; }
    // Gives a name that shows both numbers it was asked for, such as "item:1/40" for kind 1 and
    // index 40, so a message containing it proves which item was looked up.
    std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) override
    {
        return "item:" + N(ucKind) + "/" + N(usIndex);
    }
    bool IsPartyRefused() override { return m_bPartyRefused; }
    bool IsPickUpShown() override { return true; }
    void OnJoinedParty() override { Call("OnJoinedParty"); }

    // Trade.
    bool GetObjectName(std::uint32_t uiObjectID, std::string& kName) override
    {
        // An unknown id returns before kName is written, so the caller's string stays as it was.
        // m_uiKnownObject starts at 0, which means id 0 is the known one until a test sets
        // another.
        if (uiObjectID != m_uiKnownObject)
            return false;
        kName = "Bob";
        return true;
    }
    double GetMoney() override { return m_dMoney; }
    // Changes the value GetMoney returns next and writes no line; a test reads m_dMoney, which
    // also keeps the fraction that a recorded line would lose.
    void SetMoney(double dMoney) override { m_dMoney = dMoney; }
    bool IsMoneyMessageOn() override { return true; }
    void SetRandomBoxCompensation(double dAmount) override { Call(Line("SetRandomBoxCompensation", N(dAmount))); }
    void OnBuyDone() override { Call("OnBuyDone"); }
    void OnSellDone() override { Call("OnSellDone"); }
    bool IsCommerceMode() override { return m_bCommerce; }
    void RequestPrices(std::int32_t iIndex) override { Call(Line("RequestPrices", N(iIndex))); }
    void SetPriceBoardValue(std::int32_t iValue) override { Call(Line("SetPriceBoardValue", N(iValue))); }
    void SetPriceBoardReady(bool bReady) override { Call(Line("SetPriceBoardReady", N(bReady))); }
    // The call is recorded and its entries kept before the answer is decided, so a refused board
    // leaves the same traces as an accepted one. Index 19 is answered with true, index 20 with
    // false.
    bool SetPriceBoard(std::uint16_t usIndex, std::uint16_t usValue,
                       const std::vector<CAppPriceBoardEntry>& kEntries) override
    {
        Call(Line("SetPriceBoard", N(usIndex), N(usValue), N(kEntries.size())));
        // Replaces the entries of the call before, unlike m_kTradeItems, which grows with each
        // item.
        m_kBoard = kEntries;
        return usIndex < 20;
    }
    std::int32_t GetTradeState() override { return m_iTradeState; }
    // Kept as real state without a line, so a handler that sets the trade state and asks for it
    // later gets its own value back.
    void SetTradeState(std::int32_t iState) override { m_iTradeState = iState; }
    bool IsOwnReady() override { return m_bReady; }
    void OnRequestSent(std::uint32_t uiObjectID) override { Call(Line("OnRequestSent", N(uiObjectID))); }
    void OnRequest(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName, float fSeconds) override
    {
        // The seconds are cut to a whole number: 29.9 is recorded as 29.
        Call(Line("OnRequest", N(uiA), N(uiB), kName, N(static_cast<long long>(fSeconds))));
    }
    void OnAnswerResult(std::uint32_t uiA, std::uint32_t uiB) override { Call(Line("OnAnswerResult", N(uiA), N(uiB))); }
    void OnAnswered(std::uint32_t uiA, std::uint32_t uiB) override { Call(Line("OnAnswered", N(uiA), N(uiB))); }
    void StartTrade(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName) override
    {
        Call(Line("StartTrade", N(uiA), N(uiB), kName));
    }
    void AddTradeItem(const CAppTradeItemRecord& kItem) override
    {
        // The whole record is kept here because the line below shows just the owner and the number
        // of counted entries; the other fields have to be checked through m_kTradeItems.
        m_kTradeItems.push_back(kItem);
        Call(Line("AddTradeItem", N(kItem.m_uiOwner), N(kItem.m_kCounted.size())));
    }
    void RemoveTradeItem(std::uint32_t uiOwner, std::uint32_t uiCell) override
    {
        Call(Line("RemoveTradeItem", N(uiOwner), N(uiCell)));
    }
    void SetOwnMoney(double dAmount) override { Call(Line("SetOwnMoney", N(dAmount))); }
    void SetPartnerMoney(std::uint32_t uiObjectID, double dAmount) override
    {
        Call(Line("SetPartnerMoney", N(uiObjectID), N(dAmount)));
    }
    void OnConfirmed(std::uint32_t uiObjectID) override { Call(Line("OnConfirmed", N(uiObjectID))); }
    // Only recorded: it does not touch m_bReady, so IsOwnReady goes on answering what the test put
    // there.
    void SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag) override
    {
        Call(Line("SetReady", N(uiObjectID), N(uiFlag)));
    }
    void EndTrade(std::uint32_t uiOutcome, std::uint32_t uiObjectID) override
    {
        Call(Line("EndTrade", N(uiOutcome), N(uiObjectID)));
    }
    void OnCancelled(std::uint8_t ucKind, std::uint8_t ucValue, std::uint32_t uiValue) override
    {
        Call(Line("OnCancelled", N(ucKind), N(ucValue), N(uiValue)));
    }

    // Quest.
    void PlayEventSound(const char* pcName) override { Call(Line("PlayEventSound", std::string(pcName))); }
    void AddQuest(std::uint16_t usQuest, std::uint8_t ucSlot) override { Call(Line("AddQuest", N(usQuest), N(ucSlot))); }
    // At most one slot holds a quest, the one in m_ucQuestSlot. With 2 set there, a question about
    // slot 5 is answered with false and one about slot 2 with true. AddQuest and EndQuest do not
    // change it.
    bool HasQuest(std::uint8_t ucSlot) override { return ucSlot == m_ucQuestSlot; }
    void RemoveQuestMarks(std::uint8_t ucSlot) override { Call(Line("RemoveQuestMarks", N(ucSlot))); }
    void OnRewarded(std::uint8_t ucSlot) override { Call(Line("OnRewarded", N(ucSlot))); }
    void SetWorkCount(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint16_t usCount) override
    {
        Call(Line("SetWorkCount", N(ucSlot), N(ucWork), N(usCount)));
    }
    void SetWorkPass(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint8_t ucValue) override
    {
        Call(Line("SetWorkPass", N(ucSlot), N(ucWork), N(ucValue)));
    }
    void SetComplete(std::uint8_t ucSlot, bool bComplete) override { Call(Line("SetComplete", N(ucSlot), N(bComplete))); }
    void SetFailure(std::uint8_t ucSlot, bool bFailure) override { Call(Line("SetFailure", N(ucSlot), N(bFailure))); }
    void EndQuest(std::uint8_t ucSlot) override { Call(Line("EndQuest", N(ucSlot))); }
    void AddHistory(std::uint16_t usQuest, std::uint16_t usCount) override
    {
        Call(Line("AddHistory", N(usQuest), N(usCount)));
    }
    void SetQuestTimer(std::uint8_t ucSlot, std::uint32_t uiValue) override
    {
        Call(Line("SetQuestTimer", N(ucSlot), N(uiValue)));
    }
    void ShowJointResult(std::uint32_t uiResult) override { Call(Line("ShowJointResult", N(uiResult))); }
    void OnJointAsk(std::uint32_t uiAsker, std::uint16_t usQuest) override
    {
        Call(Line("OnJointAsk", N(uiAsker), N(usQuest)));
    }
    void OnJointQuestGiven(std::uint32_t uiResult) override { Call(Line("OnJointQuestGiven", N(uiResult))); }
    void OnJointAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint16_t usQuest) override
    {
        Call(Line("OnJointAnswer", N(uiA), N(uiB), N(usQuest)));
    }
    void SetQuestState(std::uint16_t usQuest, std::uint8_t ucState) override
    {
        Call(Line("SetQuestState", N(usQuest), N(ucState)));
    }
    void ShowPartyQuestResult(std::uint32_t uiResult, std::uint8_t ucValue) override
    {
        Call(Line("ShowPartyQuestResult", N(uiResult), N(ucValue)));
    }
    // The id is signed here, so -1 is recorded as "-1"; the unsigned id of SetGuardNPCState would
    // show the same bits as 4294967295.
    void SetGuardNPC(std::int32_t iObjectID) override { Call(Line("SetGuardNPC", N(iObjectID))); }
    void SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue) override
    {
        Call(Line("SetGuardNPCState", N(uiObjectID), N(uiValue)));
    }
    void SetGuardNPCPath(std::uint32_t uiValue, std::uint32_t uiType, std::uint16_t usPath) override
    {
        Call(Line("SetGuardNPCPath", N(uiValue), N(uiType), N(usPath)));
    }
    void SetLimitTime(std::uint16_t usQuest, std::uint32_t uiMinutes) override
    {
        Call(Line("SetLimitTime", N(usQuest), N(uiMinutes)));
    }
    void SetQuestItemInfo(std::uint16_t usKey, std::uint32_t uiValue) override
    {
        Call(Line("SetQuestItemInfo", N(usKey), N(uiValue)));
    }
    // Writes one "DownloadQuest" line for each record, in list order: slot, quest, the three
    // counts, complete, failure and mini view, as in "DownloadQuest 4 12 10 2 0 1 0 3". An empty
    // list leaves no line, so it looks the same as no call.
    void DownloadQuests(const std::vector<CAppQuestDownRecord>& kQuests) override
    {
        for (const CAppQuestDownRecord& kQuest : kQuests)
            Call(Line("DownloadQuest", N(kQuest.m_ucSlot), N(kQuest.m_usQuest), N(kQuest.m_ausCounts[0]),
                      N(kQuest.m_ausCounts[1]), N(kQuest.m_ausCounts[2]), N(kQuest.m_ucComplete),
                      N(kQuest.m_ucFailure), N(kQuest.m_uiMiniView)));
    }
    // One line for each pair, so two entries give "DownloadHistory 12 3" and "DownloadHistory 14
    // 1"; an empty history leaves no trace.
    void DownloadHistory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory) override
    {
        for (const auto& kEntry : kHistory)
            Call(Line("DownloadHistory", N(kEntry.first), N(kEntry.second)));
    }

    // Friend.
    void ShowResult(std::uint32_t uiResult) override { Call(Line("ShowResult", N(uiResult))); }
    void AddRequest(const CAppFriendRequest& kRequest) override
    {
        Call(Line("AddRequest", N(kRequest.m_uiA), N(kRequest.m_uiB), kRequest.m_kName));
    }
    // Of the record's values only the one at index 1 is written, so a change in the others does
    // not show in the line.
    void AddFriend(const CAppFriendRecord& kEntry) override
    {
        Call(Line("AddFriend", kEntry.m_kName, N(kEntry.m_ucSlot), N(kEntry.m_auiValues[1])));
    }
    void RemoveFriend(std::uint8_t ucIndex) override { Call(Line("RemoveFriend", N(ucIndex))); }
    // The three unnamed parameters are dropped; the line proves the first value and the online
    // flag only.
    void SetFriendState(std::uint8_t ucA, bool bOnline, std::uint32_t, std::uint32_t, std::uint8_t) override
    {
        Call(Line("SetFriendState", N(ucA), N(bOnline)));
    }
    void SetFriendLocation(std::uint8_t ucA, std::uint32_t uiB, std::uint8_t ucC) override
    {
        Call(Line("SetFriendLocation", N(ucA), N(uiB), N(ucC)));
    }
    void AddCut(const std::string& kName, std::uint8_t ucIndex) override { Call(Line("AddCut", kName, N(ucIndex))); }
    void RemoveCut(std::uint8_t ucIndex) override { Call(Line("RemoveCut", N(ucIndex))); }
    void RenameFriend(std::uint32_t uiKey, const std::string& kName) override
    {
        Call(Line("RenameFriend", N(uiKey), kName));
    }

    // Mail.
    void AddMail(std::int32_t iBox, const CAppMailEntry& kEntry) override
    {
        // The fields are joined by single spaces, so an empty title shows as two spaces in a row
        // before the read flag.
        Call(Line("AddMail", N(iBox), N(kEntry.m_uiID), kEntry.m_kName, kEntry.m_kTitle, N(kEntry.m_bRead)));
    }
    void SetPage(std::int32_t iPage, std::int32_t iPageCount, std::int32_t iValue) override
    {
        Call(Line("SetPage", N(iPage), N(iPageCount), N(iValue)));
    }
    void Refresh(std::int32_t iBox) override { Call(Line("Refresh", N(iBox))); }
    // Passes through AddMail with the kept box's number, so a sent mail is found under "AddMail"
    // and there is no "AddSentMail" line to look for.
    void AddSentMail(const CAppMailEntry& kEntry) override { AddMail(CAppMailNetServices::KEPT_BOX, kEntry); }
    // The outcome goes to m_kBoxes and not to m_kCalls. The key comes from the mail manager's own
    // table, so the tests check that table along with the handler.
    void OnSendResult(std::uint32_t uiResult, const std::string& kReceiver) override
    {
        const char* pcKey = CAppMailMsgProtocolManager::GetSendResultKey(uiResult);
        // Result 7 is the one whose box also names the receiver, giving the key, a space and the
        // name.
        if (uiResult == 7)
            ShowBox(pcKey, {kReceiver});
        else
            ShowBox(pcKey ? pcKey : "", {});
    }
    void OnNewMail(const CAppMailEntry& kEntry) override { Call(Line("OnNewMail", N(kEntry.m_uiID), kEntry.m_kTitle)); }
    // The array reference accepts exactly four slots, but only the item code of the first is
    // recorded, and the money without its fraction.
    void SetMailContent(std::int32_t iBox, std::uint32_t uiID, const std::string& kText, double dMoney,
                        const CAppMailAttachment (&akSlots)[4]) override
    {
        Call(Line("SetMailContent", N(iBox), N(uiID), kText, N(static_cast<long long>(dMoney)),
                  akSlots[0].m_kItemCode));
    }
    void RemoveMail(std::int32_t iBox, std::uint32_t uiID) override { Call(Line("RemoveMail", N(iBox), N(uiID))); }
    void OnTakeMoney(std::uint32_t uiResult) override { Call(Line("OnTakeMoney", N(uiResult))); }
    void OnTakeItem(std::uint32_t uiID, std::uint32_t uiValue) override
    {
        Call(Line("OnTakeItem", N(uiID), N(uiValue)));
    }
    void OnBoxNotice(const char*, std::uint32_t uiSize) override { Call(Line("OnBoxNotice", N(uiSize))); }
    void OnBoxNotice2(const char*, std::uint32_t uiSize) override { Call(Line("OnBoxNotice2", N(uiSize))); }

    // Free market.
    std::uint32_t GetKeptVersion() override { return m_uiVersion; }
    // Starts at 0 and changes without a line, so a version stored by one message is what
    // GetKeptVersion reports while the next is handled.
    void SetKeptVersion(std::uint32_t uiVersion) override { m_uiVersion = uiVersion; }
    void SetMarket(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucFlag, const char*, std::uint32_t uiSize) override
    {
        Call(Line("SetMarket", N(uiA), N(uiB), N(ucFlag), N(uiSize)));
    }
    void SetMarketValue(std::uint32_t uiValue) override { Call(Line("SetMarketValue", N(uiValue))); }
    void SetMarketList(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount, const char*,
                       std::uint32_t uiSize) override
    {
        Call(Line("SetMarketList", N(uiContinuation), N(iStamp), N(usCount), N(uiSize)));
    }
    void AddMarketItem(const char*, std::uint32_t uiSize) override { Call(Line("AddMarketItem", N(uiSize))); }
    void RemoveMarketItem(std::uint16_t usSerial) override { Call(Line("RemoveMarketItem", N(usSerial))); }
    void OnMarketOpened(std::uint16_t usIndex, std::uint32_t uiShopID) override
    {
        Call(Line("OnMarketOpened", N(usIndex), N(uiShopID)));
    }
    void OnMarketClosed(std::uint8_t ucReason) override { Call(Line("OnMarketClosed", N(ucReason))); }
    void SetSearchResult(std::uint32_t uiValue, const char*, std::uint32_t uiSize) override
    {
        Call(Line("SetSearchResult", N(uiValue), N(uiSize)));
    }
    // Recorded as "RefreshMarket" to tell it from the mail overload, whose line is "Refresh" and
    // the box number. The prefix "Refresh" alone matches both.
    void Refresh(std::uint32_t uiVersion, std::uint32_t uiValue) override
    {
        Call(Line("RefreshMarket", N(uiVersion), N(uiValue)));
    }
    // The middle value is signed and the last unsigned, so the same 16 bits 0xFFFF read as -1 in
    // one place and 65535 in the other.
    void OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue) override
    {
        Call(Line("OnBought", N(uiBuyer), N(sValue), N(usValue)));
    }
    void OnItemSold(std::uint32_t uiValue, std::uint16_t usA, std::uint16_t usB, const std::string& kName) override
    {
        Call(Line("OnItemSold", N(uiValue), N(usA), N(usB), kName));
    }
    void SetMarketState(std::uint8_t ucState) override { Call(Line("SetMarketState", N(ucState))); }
    void RenameMarket(std::uint32_t uiKey, const std::string& kName) override
    {
        Call(Line("RenameMarket", N(uiKey), kName));
    }

    // Messages, boxes and calls are three separate lists. Each keeps its own order, but the order
    // between a box and a call is not recorded. Nothing here empties them, so a test that checks
    // in several steps clears them itself.
    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kBoxes;
    std::vector<std::string> m_kCalls;
    std::vector<CAppPriceBoardEntry> m_kBoard;
    std::vector<CAppTradeItemRecord> m_kTradeItems;
    // The fields from here on, apart from the money, trade state and version that services may
    // also write, are set by the test to choose the answers the handlers get.
    std::uint32_t m_uiKnownObject = 0;
    double m_dMoney = 0.0;
    bool m_bCommerce = false;
    std::int32_t m_iTradeState = 0;
    bool m_bReady = false;
    // Starts at 255, so slots 0 to 254 count as empty until a test names one.
    std::uint8_t m_ucQuestSlot = 255;
    std::uint32_t m_uiVersion = 0;
    bool m_bPartyRefused = false;
};
} // namespace socialtest

// Installs one recording fake as the services of all seven families and takes it out again after
// each test. A derived fixture that adds its own SetUp has to call this one first, as the services
// and the login peer are ready only afterwards.
class SocialProtocolFixture : public LoginExchangeFixture
{
protected:
    // The peer number the tests pass to Expect; it names the login peer that Connect reaches.
    static constexpr DWORD SERVER = 0;

    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the services are registered only
        // while it is in place.
        LoginExchangeFixture::SetUp();
        // The same object is registered once for each family, each time through a different base
        // class. What is handed over is a pointer to a member of this fixture, so every
        // registration has to be undone before the fixture goes.
        CAppChatGameServices::Set(&m_kServices);
        CAppPartyNetServices::Set(&m_kServices);
        CAppTradeMsgProtocolManager::SetServices(&m_kServices);
        CAppQuestMsgProtocolManager::SetServices(&m_kServices);
        CAppFriendMsgProtocolManager::SetServices(&m_kServices);
        CAppMailMsgProtocolManager::SetServices(&m_kServices);
        CAppFreeMarketMsgProtocolManager::SetServices(&m_kServices);
    }
    void TearDown() override
    {
        // The suspension flag is static and outlives the test. A test that stops on a failed
        // ASSERT while suspended would otherwise leave the quest family silent for the tests after
        // it.
        CAppQuestMsgProtocolManager::SetSuspended(false);
        // The managers hold their services in static state, while gtest builds a new fixture for
        // each test. Without these resets they would be left pointing into a destroyed object.
        CAppFreeMarketMsgProtocolManager::SetServices(nullptr);
        CAppMailMsgProtocolManager::SetServices(nullptr);
        CAppFriendMsgProtocolManager::SetServices(nullptr);
        CAppQuestMsgProtocolManager::SetServices(nullptr);
        CAppTradeMsgProtocolManager::SetServices(nullptr);
        CAppPartyNetServices::Set(nullptr);
        CAppChatGameServices::Set(nullptr);
        // The party system is a single shared instance; destroying it keeps a party formed in one
        // test out of the next.
        CAppPartySystem::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    // Connects to the login peer, which then receives every send.
    void Connect()
    {
        // A failed ASSERT returns from this helper only, so the calling test still runs on and its
        // later expectations fail as well.
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    // A party ready flag as the marker that nothing was sent before it that the test did not expect.
    void ExpectNothingMoreThan(std::uint8_t ucMarker)
    {
        // The peer reads requests in the order they were sent. If a send that should have been
        // silent did go out, it stands before this marker and the Expect below meets it instead.
        // The test must have called Connect and already expected every earlier request; using a
        // new marker value for each call, such as 1 and then 2, tells the markers apart.
        ASSERT_TRUE(CAppPartyMsgProtocolManager::Get()->SendPartyPvpReady(ucMarker));
        Expect(SERVER, 11, 140, {ucMarker});
    }

    // Built anew with the fixture, so each test starts with empty lists and the default answers.
    socialtest::RecordingSocialServices m_kServices;
};

// The party, trade, quest, friend, mail and free market services as one sink for the message family fuzzer: every
// text, value and record the handlers hand over is used, so that a value read outside its message shows under the
// sanitizers. Answers vary with what was handed over (known objects, quest slots, trade state, kept version), so
// both sides of each handler's branches run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CAppFreeMarketNetServices.h"
#include "CAppFriendNetServices.h"
#include "CAppMailNetServices.h"
#include "CAppPartyNetServices.h"
#include "CAppQuestNetServices.h"
#include "CAppTradeNetServices.h"

// Answers and absorbs the calls of six families of message handlers in one object. Values are
// added to m_stSum, and text and raw records go through the Use() overloads, which read each byte
// they are given. Some answers are fixed; others follow from an odd or even id, from the running
// sum, or from the trade state and version kept from earlier calls, so the outcome of a message
// can depend on those before it. No method resets the sum. Where two base classes declare the same
// method, the one body here overrides both.
class SocialServicesSink : public CAppPartyNetServices,
                           public CAppTradeNetServices,
                           public CAppQuestNetServices,
                           public CAppFriendNetServices,
                           public CAppMailNetServices,
                           public CAppFreeMarketNetServices
{
public:
    void Use(const char* pcData, std::uint32_t uiSize)
    {
        // The cast matters where char is signed: byte 0xFF then adds 255 instead of -1. A size of
        // 0 reads nothing, so the pointer is not looked at.
        for (std::uint32_t i = 0; i < uiSize; ++i)
            m_stSum += static_cast<std::uint8_t>(pcData[i]);
    }
    // Goes by the length and not the terminator, so zero bytes inside the text are read too.
    void Use(const std::string& kText) { Use(kText.data(), static_cast<std::uint32_t>(kText.size())); }
    void Use(const std::vector<std::string>& kArgs)
    {
        for (const std::string& kArg : kArgs)
            Use(kArg);
    }

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // Building the string reads pcKey up to its terminator, so the key must be a non-null,
        // terminated text.
        Use(std::string(pcKey));
        Use(kArgs);
    }
    void ShowBox(const char* pcKey) override { Use(std::string(pcKey)); }
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        Use(std::string(pcKey));
        Use(kArgs);
    }

    // Party.
    void OpenRequestNotice(const CAppPartyRequest& kRequest) override
    {
        Use(kRequest.m_kName);
        m_stSum += kRequest.m_uiA + kRequest.m_uiB + static_cast<std::size_t>(kRequest.m_fSeconds);
    }
    void OpenLootDice(const char* pcRecord, std::uint32_t uiSize) override { Use(pcRecord, uiSize); }
    void HideLootDice() override { ++m_stSum; }
    // The conversion to std::string copies the code up to its zero byte, so pcCode must be
    // terminated and not null.
    std::string GetItemNameByCode(const char* pcCode) override { return pcCode; }
    std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) override
    {
        // Both operands become int, so the highest sum, 255 + 65535 = 65790, does not wrap. Kind 2
        // with index 40 gives "42", as does kind 3 with index 39, so names are not unique.
        return std::to_string(ucKind + usIndex);
    }
    // Follows the lowest bit of the running sum, so the answer hangs on all that was added before:
    // 7 refuses, 8 does not.
    bool IsPartyRefused() override { return (m_stSum & 1) != 0; }
    bool IsPickUpShown() override { return true; }
    void OnJoinedParty() override { ++m_stSum; }

    // Trade.
    bool GetObjectName(std::uint32_t uiObjectID, std::string& kName) override
    {
        // The name is written for even ids too; only the return value tells a known object, such
        // as id 5, from an unknown one, such as id 6.
        kName = "Bob";
        return (uiObjectID & 1) != 0;
    }
    // Stays the same whatever SetMoney() is given, as that call keeps no balance.
    double GetMoney() override { return 1000000.0; }
    // Compares instead of converting, because casting NaN or an amount out of range to an integer
    // is undefined. NaN and 0.0 add 0, 12.5 adds 1.
    void SetMoney(double dMoney) override { m_stSum += static_cast<std::size_t>(dMoney > 0.0); }
    bool IsMoneyMessageOn() override { return true; }
    void SetRandomBoxCompensation(double dAmount) override { m_stSum += static_cast<std::size_t>(dAmount > 0.0); }
    void OnBuyDone() override { ++m_stSum; }
    void OnSellDone() override { ++m_stSum; }
    bool IsCommerceMode() override { return true; }
    void RequestPrices(std::int32_t iIndex) override { m_stSum += static_cast<std::size_t>(iIndex); }
    void SetPriceBoardValue(std::int32_t iValue) override { m_stSum += static_cast<std::size_t>(iValue); }
    void SetPriceBoardReady(bool bReady) override { m_stSum += bReady; }
    bool SetPriceBoard(std::uint16_t usIndex, std::uint16_t usValue,
                       const std::vector<CAppPriceBoardEntry>& kEntries) override
    {
        for (const CAppPriceBoardEntry& kEntry : kEntries)
            m_stSum += kEntry.m_ucC + kEntry.m_uiA + kEntry.m_uiB;
        // Added as int, so large values do not wrap into range: 20 + 19 = 39 is accepted, 20 + 20
        // = 40 is refused. The entries are read in both cases.
        return usIndex + usValue < 40;
    }
    std::int32_t GetTradeState() override { return m_iTradeState; }
    // Stores any number it is given, so the state can hold values other than the 0, 1 and 3 that
    // the trade calls set.
    void SetTradeState(std::int32_t iState) override { m_iTradeState = iState; }
    // Fixed, and not tied to SetReady(), which only adds to the sum.
    bool IsOwnReady() override { return false; }
    void OnRequestSent(std::uint32_t uiObjectID) override
    {
        m_stSum += uiObjectID;
        m_iTradeState = 1;
    }
    void OnRequest(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName, float fSeconds) override
    {
        Use(kName);
        m_stSum += uiA + uiB + static_cast<std::size_t>(fSeconds);
    }
    void OnAnswerResult(std::uint32_t uiA, std::uint32_t uiB) override { m_stSum += uiA + uiB; }
    void OnAnswered(std::uint32_t uiA, std::uint32_t uiB) override { m_stSum += uiA + uiB; }
    void StartTrade(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName) override
    {
        Use(kName);
        m_stSum += uiA + uiB;
        // Set without looking at the state before, so a trade can start with no request sent.
        m_iTradeState = 3;
    }
    void AddTradeItem(const CAppTradeItemRecord& kItem) override
    {
        // Reads the whole block. Viewing std::uint8_t data as char is allowed by the aliasing
        // rules.
        Use(reinterpret_cast<const char*>(kItem.m_aucBlock), CAppTradeItemRecord::BLOCK_SIZE);
        for (const auto& kPair : kItem.m_kCounted)
            m_stSum += kPair.first + kPair.second;
        // Just one element of each array is read here, unlike the block and the counted pairs,
        // which are read whole.
        m_stSum += kItem.m_auiPairs[9][1] + kItem.m_auiArrays[3][9];
    }
    void RemoveTradeItem(std::uint32_t uiOwner, std::uint32_t uiCell) override { m_stSum += uiOwner + uiCell; }
    void SetOwnMoney(double dAmount) override { m_stSum += static_cast<std::size_t>(dAmount > 0.0); }
    void SetPartnerMoney(std::uint32_t uiObjectID, double dAmount) override
    {
        m_stSum += uiObjectID + static_cast<std::size_t>(dAmount > 0.0);
    }
    void OnConfirmed(std::uint32_t uiObjectID) override { m_stSum += uiObjectID; }
    void SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag) override { m_stSum += uiObjectID + uiFlag; }
    void EndTrade(std::uint32_t uiOutcome, std::uint32_t uiObjectID) override
    {
        m_stSum += uiOutcome + uiObjectID;
        // Back to 0, as in OnCancelled(), so both ways out of a trade leave the state the object
        // began with.
        m_iTradeState = 0;
    }
    void OnCancelled(std::uint8_t ucKind, std::uint8_t ucValue, std::uint32_t uiValue) override
    {
        m_stSum += ucKind + ucValue + uiValue;
        m_iTradeState = 0;
    }

    // Quest.
    void PlayEventSound(const char* pcName) override { Use(std::string(pcName)); }
    void AddQuest(std::uint16_t usQuest, std::uint8_t ucSlot) override { m_stSum += usQuest + ucSlot; }
    // Odd slots count as filled and even ones as empty, whatever AddQuest() and EndQuest() were
    // told, since these keep no list.
    bool HasQuest(std::uint8_t ucSlot) override { return (ucSlot & 1) != 0; }
    void RemoveQuestMarks(std::uint8_t ucSlot) override { m_stSum += ucSlot; }
    void OnRewarded(std::uint8_t ucSlot) override { m_stSum += ucSlot; }
    void SetWorkCount(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint16_t usCount) override
    {
        m_stSum += ucSlot + ucWork + usCount;
    }
    void SetWorkPass(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint8_t ucValue) override
    {
        m_stSum += ucSlot + ucWork + ucValue;
    }
    void SetComplete(std::uint8_t ucSlot, bool bComplete) override { m_stSum += ucSlot + bComplete; }
    void SetFailure(std::uint8_t ucSlot, bool bFailure) override { m_stSum += ucSlot + bFailure; }
    void EndQuest(std::uint8_t ucSlot) override { m_stSum += ucSlot; }
    void AddHistory(std::uint16_t usQuest, std::uint16_t usCount) override { m_stSum += usQuest + usCount; }
    void SetQuestTimer(std::uint8_t ucSlot, std::uint32_t uiValue) override { m_stSum += ucSlot + uiValue; }
    void ShowJointResult(std::uint32_t uiResult) override { m_stSum += uiResult; }
    void OnJointAsk(std::uint32_t uiAsker, std::uint16_t usQuest) override { m_stSum += uiAsker + usQuest; }
    void OnJointQuestGiven(std::uint32_t uiResult) override { m_stSum += uiResult; }
    void OnJointAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint16_t usQuest) override
    {
        m_stSum += uiA + uiB + usQuest;
    }
    void SetQuestState(std::uint16_t usQuest, std::uint8_t ucState) override { m_stSum += usQuest + ucState; }
    void ShowPartyQuestResult(std::uint32_t uiResult, std::uint8_t ucValue) override { m_stSum += uiResult + ucValue; }
    void SetGuardNPC(std::int32_t iObjectID) override { m_stSum += static_cast<std::size_t>(iObjectID); }
    void SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue) override { m_stSum += uiObjectID + uiValue; }
    void SetGuardNPCPath(std::uint32_t uiValue, std::uint32_t uiType, std::uint16_t usPath) override
    {
        m_stSum += uiValue + uiType + usPath;
    }
    void SetLimitTime(std::uint16_t usQuest, std::uint32_t uiMinutes) override { m_stSum += usQuest + uiMinutes; }
    void SetQuestItemInfo(std::uint16_t usKey, std::uint32_t uiValue) override { m_stSum += usKey + uiValue; }
    void DownloadQuests(const std::vector<CAppQuestDownRecord>& kQuests) override
    {
        // Samples the record: of the counts only the one at index 2 is added.
        for (const CAppQuestDownRecord& kQuest : kQuests)
            m_stSum += kQuest.m_ucSlot + kQuest.m_usQuest + kQuest.m_ausCounts[2] + kQuest.m_uiMiniView;
    }
    void DownloadHistory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory) override
    {
        for (const auto& kEntry : kHistory)
            m_stSum += kEntry.first + kEntry.second;
    }

    // Friend.
    void ShowResult(std::uint32_t uiResult) override { m_stSum += uiResult; }
    void AddRequest(const CAppFriendRequest& kRequest) override
    {
        Use(kRequest.m_kName);
        m_stSum += kRequest.m_uiA + kRequest.m_uiB;
    }
    void AddFriend(const CAppFriendRecord& kEntry) override
    {
        Use(kEntry.m_kName);
        m_stSum += kEntry.m_ucSlot + kEntry.m_uiAfterName + kEntry.m_auiValues[1] + kEntry.m_aucValues[2];
    }
    void RemoveFriend(std::uint8_t ucIndex) override { m_stSum += ucIndex; }
    void SetFriendState(std::uint8_t ucA, bool bOnline, std::uint32_t uiC, std::uint32_t uiD, std::uint8_t ucE) override
    {
        m_stSum += ucA + bOnline + uiC + uiD + ucE;
    }
    void SetFriendLocation(std::uint8_t ucA, std::uint32_t uiB, std::uint8_t ucC) override
    {
        m_stSum += ucA + uiB + ucC;
    }
    void AddCut(const std::string& kName, std::uint8_t ucIndex) override
    {
        Use(kName);
        m_stSum += ucIndex;
    }
    void RemoveCut(std::uint8_t ucIndex) override { m_stSum += ucIndex; }
    void RenameFriend(std::uint32_t uiKey, const std::string& kName) override
    {
        Use(kName);
        m_stSum += uiKey;
    }

    // Mail.
    void AddMail(std::int32_t iBox, const CAppMailEntry& kEntry) override
    {
        Use(kEntry.m_kName);
        Use(kEntry.m_kTitle);
        m_stSum += static_cast<std::size_t>(iBox) + kEntry.m_uiID + kEntry.m_usYear + kEntry.m_uiType;
    }
    void SetPage(std::int32_t iPage, std::int32_t iPageCount, std::int32_t iValue) override
    {
        m_stSum += static_cast<std::size_t>(iPage + iPageCount + iValue);
    }
    void Refresh(std::int32_t iBox) override { m_stSum += static_cast<std::size_t>(iBox); }
    // New and sent mail both end in AddMail(); only the box number tells them apart in the sum.
    void OnNewMail(const CAppMailEntry& kEntry) override { AddMail(RECEIVED_BOX, kEntry); }
    void AddSentMail(const CAppMailEntry& kEntry) override { AddMail(KEPT_BOX, kEntry); }
    void OnSendResult(std::uint32_t uiResult, const std::string& kReceiver) override
    {
        Use(kReceiver);
        m_stSum += uiResult;
    }
    // The parameter is a reference to an array of exactly four slots, so the length is part of the
    // type: an array of another length does not compile, and the loop needs no count.
    void SetMailContent(std::int32_t iBox, std::uint32_t uiID, const std::string& kText, double dMoney,
                        const CAppMailAttachment (&akSlots)[4]) override
    {
        Use(kText);
        // All four slots are read, filled or not, so an unused slot needs defined contents too.
        for (const CAppMailAttachment& kSlot : akSlots)
        {
            Use(kSlot.m_kItemCode);
            m_stSum += kSlot.m_usA + kSlot.m_usB;
        }
        m_stSum += static_cast<std::size_t>(iBox) + uiID + static_cast<std::size_t>(dMoney > 0.0);
    }
    void RemoveMail(std::int32_t iBox, std::uint32_t uiID) override
    {
        m_stSum += static_cast<std::size_t>(iBox) + uiID;
    }
    void OnTakeMoney(std::uint32_t uiResult) override { m_stSum += uiResult; }
    void OnTakeItem(std::uint32_t uiID, std::uint32_t uiValue) override { m_stSum += uiID + uiValue; }
    void OnBoxNotice(const char* pcRecord, std::uint32_t uiSize) override { Use(pcRecord, uiSize); }
    void OnBoxNotice2(const char* pcRecord, std::uint32_t uiSize) override { Use(pcRecord, uiSize); }

    // Free market.
    std::uint32_t GetKeptVersion() override { return m_uiVersion; }
    void SetKeptVersion(std::uint32_t uiVersion) override { m_uiVersion = uiVersion; }
    void SetMarket(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucFlag, const char* pcRecord,
                   std::uint32_t uiSize) override
    {
        Use(pcRecord, uiSize);
        m_stSum += uiA + uiB + ucFlag;
    }
    void SetMarketValue(std::uint32_t uiValue) override { m_stSum += uiValue; }
    void SetMarketList(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount, const char* pcShops,
                       std::uint32_t uiSize) override
    {
        Use(pcShops, uiSize);
        // A negative stamp counts as its 32-bit unsigned value, so -1 stands for 4294967295. The
        // three are added in 32 bits and can wrap before the result reaches m_stSum.
        m_stSum += uiContinuation + static_cast<std::uint32_t>(iStamp) + usCount;
    }
    void AddMarketItem(const char* pcRecord, std::uint32_t uiSize) override { Use(pcRecord, uiSize); }
    void RemoveMarketItem(std::uint16_t usSerial) override { m_stSum += usSerial; }
    void OnMarketOpened(std::uint16_t usIndex, std::uint32_t uiShopID) override { m_stSum += usIndex + uiShopID; }
    void OnMarketClosed(std::uint8_t ucReason) override { m_stSum += ucReason; }
    void SetSearchResult(std::uint32_t uiValue, const char* pcRecord, std::uint32_t uiSize) override
    {
        Use(pcRecord, uiSize);
        m_stSum += uiValue;
    }
    // Told apart from the mail Refresh() by its two arguments; both overloads live in this class.
    void Refresh(std::uint32_t uiVersion, std::uint32_t uiValue) override { m_stSum += uiVersion + uiValue; }
    void OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue) override
    {
        // A negative sValue wraps to the top of std::size_t, so -1 lowers the sum by 1; unsigned
        // wrap-around is well defined.
        m_stSum += uiBuyer + static_cast<std::size_t>(sValue) + usValue;
    }
    void OnItemSold(std::uint32_t uiValue, std::uint16_t usA, std::uint16_t usB, const std::string& kName) override
    {
        Use(kName);
        m_stSum += uiValue + usA + usB;
    }
    void SetMarketState(std::uint8_t ucState) override { m_stSum += ucState; }
    void RenameMarket(std::uint32_t uiKey, const std::string& kName) override
    {
        Use(kName);
        m_stSum += uiKey;
    }

    // Unsigned, so overflow wraps instead of being undefined. Within this class only its lowest
    // bit is ever looked at, by IsPartyRefused().
    std::size_t m_stSum = 0;
    // 0 at the start and after a trade ends or is cancelled, 1 once a request was sent, 3 once a
    // trade started.
    std::int32_t m_iTradeState = 0;
    std::uint32_t m_uiVersion = 0;
};

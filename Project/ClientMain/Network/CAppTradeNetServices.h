// CAppTradeNetServices: what the trade family (10) asks of the client: the NPC shop and its price board, the
// player trade and its window, the inventory's money, the random box's compensation, names of world objects and
// the game messages. Every operation is answered by the client's trade link (Links/); tests install a recording
// fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of the shopping basket (13 bytes on the wire).
struct CAppShopBuyLine
{
    std::uint16_t m_usGoodsA = 0;
    std::uint16_t m_usGoodsB = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::int32_t m_iPrice = 0;
};

// One item put up for sale (12 bytes on the wire).
struct CAppShopSellLine
{
    std::uint16_t m_usSerial = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucType = 0;
    std::uint16_t m_usIndex = 0;
    std::int32_t m_iPrice = 0;
    std::uint8_t m_ucStorage = 0;
};

// One entry of the trade-goods price board (9 bytes on the wire).
struct CAppPriceBoardEntry
{
    std::uint8_t m_ucC = 0;
    std::uint32_t m_uiA = 0;
    std::uint32_t m_uiB = 0;
};

// An item put into the player trade (10, 122) with its option data.
struct CAppTradeItemRecord
{
    static constexpr std::uint32_t BLOCK_SIZE = 208;
    // The record holds five seal option records; a report announcing more is refused.
    static constexpr std::uint32_t MAX_PAIRS = 5;
    std::uint32_t m_uiOwner = 0;
    std::uint16_t m_usCell = 0;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usValue = 0;
    std::uint16_t m_usValue2 = 0;
    std::uint32_t m_uiValue3 = 0;
    std::uint8_t m_aucBlock[BLOCK_SIZE] = {};
    std::uint8_t m_ucValue4 = 0;
    std::uint32_t m_auiPairs[10][2] = {};
    std::uint32_t m_auiArrays[4][10] = {};
    // The counted pairs, at most MAX_PAIRS.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kCounted;
};

class CAppTradeNetServices
{
public:
    virtual ~CAppTradeNetServices() = default;

    // A game message of the string table by key, formatted with the arguments; a message box of a key.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void ShowBox(const char* pcKey) = 0;
    // The name of a known world object; false for an unknown id.
    virtual bool GetObjectName(std::uint32_t uiObjectID, std::string& kName) = 0;
    // The inventory's money, and its new value.
    virtual double GetMoney() = 0;
    virtual void SetMoney(double dMoney) = 0;
    // The game option that shows the money messages.
    virtual bool IsMoneyMessageOn() = 0;
    // The random box window's compensation.
    virtual void SetRandomBoxCompensation(double dAmount) = 0;

    // The NPC shop: a purchase or sale finished; the commerce mode; asks for the price board again.
    virtual void OnBuyDone() = 0;
    virtual void OnSellDone() = 0;
    virtual bool IsCommerceMode() = 0;
    virtual void RequestPrices(std::int32_t iIndex) = 0;
    virtual void SetPriceBoardValue(std::int32_t iValue) = 0;
    virtual void SetPriceBoardReady(bool bReady) = 0;
    // The board of that index takes the value and the entries and is marked current; false (nothing kept) for
    // an index the shop keeps no board for.
    virtual bool SetPriceBoard(std::uint16_t usIndex, std::uint16_t usValue,
                               const std::vector<CAppPriceBoardEntry>& kEntries) = 0;

    // The player trade: state (0 none, 1 request sent, 2 question open, 3 trading, 4 own confirmation sent) and
    // whether the player has set ready.
    virtual std::int32_t GetTradeState() = 0;
    virtual void SetTradeState(std::int32_t iState) = 0;
    virtual bool IsOwnReady() = 0;
    // The request to the player of that object id went out (10, 101 result 0).
    virtual void OnRequestSent(std::uint32_t uiObjectID) = 0;
    // A request notice for the asker's request (a, b) with its time.
    virtual void OnRequest(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName, float fSeconds) = 0;
    virtual void OnAnswerResult(std::uint32_t uiA, std::uint32_t uiB) = 0;
    virtual void OnAnswered(std::uint32_t uiA, std::uint32_t uiB) = 0;
    virtual void StartTrade(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName) = 0;
    virtual void AddTradeItem(const CAppTradeItemRecord& kItem) = 0;
    virtual void RemoveTradeItem(std::uint32_t uiOwner, std::uint32_t uiCell) = 0;
    virtual void SetOwnMoney(double dAmount) = 0;
    virtual void SetPartnerMoney(std::uint32_t uiObjectID, double dAmount) = 0;
    virtual void OnConfirmed(std::uint32_t uiObjectID) = 0;
    virtual void SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag) = 0;
    // The trade's result (0-5; others show nothing) naming the local player or the partner: its box is shown,
    // the trade window closes and the trade state returns to 0.
    virtual void EndTrade(std::uint32_t uiOutcome, std::uint32_t uiObjectID) = 0;
    virtual void OnCancelled(std::uint8_t ucKind, std::uint8_t ucValue, std::uint32_t uiValue) = 0;
};

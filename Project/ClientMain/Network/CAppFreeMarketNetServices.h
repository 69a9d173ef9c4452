// CAppFreeMarketNetServices: what the free market family (28) asks of the client: the free-market system's shown
// market, its version, list, items, search and state, and the game messages. Every operation is answered by the
// client's free-market link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppFreeMarketNetServices
{
public:
    virtual ~CAppFreeMarketNetServices() = default;

    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The version of the shown market, and its new value.
    virtual std::uint32_t GetKeptVersion() = 0;
    virtual void SetKeptVersion(std::uint32_t uiVersion) = 0;
    // The own market: its selling seconds, capacity, the name flag (set: the record's name, else "PCFREEMARKET_NAME"
    // with the owner's name) and, from payload offset 10, the map code (7 bytes) and the shop record (valid during
    // the call).
    virtual void SetMarket(std::uint32_t uiSeconds, std::uint32_t uiCapacity, std::uint8_t ucNameFlag,
                           const char* pcRecord, std::uint32_t uiSize) = 0;
    // The own market's selling seconds.
    virtual void SetMarketValue(std::uint32_t uiValue) = 0;
    // A page of the market list: the continuation to echo, its stamp (-1: more pages follow), the shop count and
    // the shops, each a u32 length and a shop record (valid during the call; the count is not checked here).
    virtual void SetMarketList(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount,
                               const char* pcShops, std::uint32_t uiSize) = 0;
    // An item registered into the own market (its record, valid during the call), or taken back.
    virtual void AddMarketItem(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void RemoveMarketItem(std::uint16_t usSerial) = 0;
    // The own market opened as the list's shop of that index and id; closed for a reason (5: no time left).
    virtual void OnMarketOpened(std::uint16_t usIndex, std::uint32_t uiShopID) = 0;
    virtual void OnMarketClosed(std::uint8_t ucReason) = 0;
    virtual void SetSearchResult(std::uint32_t uiValue, const char* pcRecord, std::uint32_t uiSize) = 0;
    // The shown market changed (a newer version): refreshed, or an item bought.
    virtual void Refresh(std::uint32_t uiVersion, std::uint32_t uiValue) = 0;
    virtual void OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue) = 0;
    // One of the own market's items sold ("FREEMARKET_BUY_MSG3").
    virtual void OnItemSold(std::uint32_t uiValue, std::uint16_t usA, std::uint16_t usB, const std::string& kName) = 0;
    virtual void SetMarketState(std::uint8_t ucState) = 0;
    virtual void RenameMarket(std::uint32_t uiKey, const std::string& kName) = 0;
};

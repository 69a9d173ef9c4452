// CAppFreeMarketNetServices: what the free market family (28) asks of the client: the free-market system's shown
// market, its version, list, items, search and state, and the game messages. Every operation is answered by the
// client's free-market link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One market of the market list (64 bytes on the wire): the market object's ids, its owner, a value.
struct CAppMarketListEntry
{
    std::uint32_t m_uiSecondID = 0;
    std::uint32_t m_uiObjectID = 0;
    std::string m_kOwner;
    std::uint16_t m_usValue = 0;
};

class CAppFreeMarketNetServices
{
public:
    virtual ~CAppFreeMarketNetServices() = default;

    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The version of the shown market, and its new value.
    virtual std::uint32_t GetKeptVersion() = 0;
    virtual void SetKeptVersion(std::uint32_t uiVersion) = 0;
    // The market shown, built from its values, the name flag (set: the record's name, else "PCFREEMARKET_NAME"
    // with the owner's name) and its record from payload offset 10 (valid during the call).
    virtual void SetMarket(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucNameFlag, const char* pcRecord,
                           std::uint32_t uiSize) = 0;
    virtual void SetMarketValue(std::uint32_t uiValue) = 0;
    virtual void SetMarketList(std::uint32_t uiA, std::uint32_t uiC, const std::vector<CAppMarketListEntry>& kList) = 0;
    // An item registered into the own market (its record, valid during the call), or taken back.
    virtual void AddMarketItem(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void RemoveMarketItem(std::uint16_t usSerial) = 0;
    virtual void OnMarketOpened() = 0;
    virtual void OnMarketClosed() = 0;
    virtual void SetSearchResult(std::uint32_t uiValue, const char* pcRecord, std::uint32_t uiSize) = 0;
    // The shown market changed (a newer version): refreshed, or an item bought.
    virtual void Refresh(std::uint32_t uiVersion, std::uint32_t uiValue) = 0;
    virtual void OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue) = 0;
    // One of the own market's items sold ("FREEMARKET_BUY_MSG3").
    virtual void OnItemSold(std::uint32_t uiValue, std::uint16_t usA, std::uint16_t usB, const std::string& kName) = 0;
    virtual void SetMarketState(std::uint8_t ucState) = 0;
    virtual void RenameMarket(std::uint32_t uiKey, const std::string& kName) = 0;
};

// CAppClientFreeMarketLinks: the client's answers to what the free market family asks
// (CAppFreeMarketNetServices): the game messages and the kept version of the shown market; the free-market
// system's market, list and own market are not built yet and are reported once (CAppUnansweredServices).
// Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppFreeMarketNetServices.h"

class CAppClientFreeMarketLinks : public CAppFreeMarketNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    std::uint32_t GetKeptVersion() override;
    void SetKeptVersion(std::uint32_t uiVersion) override;
    void SetMarket(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucNameFlag, const char* pcRecord,
                   std::uint32_t uiSize) override;
    void SetMarketValue(std::uint32_t uiValue) override;
    void SetMarketList(std::uint32_t uiA, std::uint32_t uiC, const std::vector<CAppMarketListEntry>& kList) override;
    void AddMarketItem(const char* pcRecord, std::uint32_t uiSize) override;
    void RemoveMarketItem(std::uint16_t usSerial) override;
    void OnMarketOpened() override;
    void OnMarketClosed() override;
    void SetSearchResult(std::uint32_t uiValue, const char* pcRecord, std::uint32_t uiSize) override;
    void Refresh(std::uint32_t uiVersion, std::uint32_t uiValue) override;
    void OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue) override;
    void OnItemSold(std::uint32_t uiValue, std::uint16_t usA, std::uint16_t usB, const std::string& kName) override;
    void SetMarketState(std::uint8_t ucState) override;
    void RenameMarket(std::uint32_t uiKey, const std::string& kName) override;

private:
    std::uint32_t m_uiVersion = 0;
};

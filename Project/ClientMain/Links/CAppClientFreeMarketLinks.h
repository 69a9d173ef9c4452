// CAppClientFreeMarketLinks: the client's answers between the free market family and the personal shops. Towards
// the family (CAppFreeMarketNetServices) every answer goes to CAppFreeMarketSystem: the own shop, its items and
// state, the shop list's pages, changes and stamps, purchases and sales. Towards the system
// (CAppFreeMarketServices) it sends the requests through the family's manager and answers the targeted NPC
// (merchants, guards and citizens), texts and game messages of the string table, the keyword filter, the
// avatar's name, the inventory's gelt and bag, map names, the port-war stage and message boxes. Installed while the
// game's singletons exist. Main thread only.
#pragma once

#include "CAppFreeMarketNetServices.h"
#include "CAppFreeMarketServices.h"

class CAppClientFreeMarketLinks : public CAppFreeMarketNetServices, public CAppFreeMarketServices
{
public:
    static void Install();
    static void Uninstall();

    // CAppFreeMarketNetServices
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    std::uint32_t GetKeptVersion() override;
    void SetKeptVersion(std::uint32_t uiVersion) override;
    void SetMarket(std::uint32_t uiSeconds, std::uint32_t uiCapacity, std::uint8_t ucNameFlag, const char* pcRecord,
                   std::uint32_t uiSize) override;
    void SetMarketValue(std::uint32_t uiValue) override;
    void SetMarketList(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount, const char* pcShops,
                       std::uint32_t uiSize) override;
    void AddMarketItem(const char* pcRecord, std::uint32_t uiSize) override;
    void RemoveMarketItem(std::uint16_t usSerial) override;
    void OnMarketOpened(std::uint16_t usIndex, std::uint32_t uiShopID) override;
    void OnMarketClosed(std::uint8_t ucReason) override;
    void SetSearchResult(std::uint32_t uiValue, const char* pcRecord, std::uint32_t uiSize) override;
    void Refresh(std::uint32_t uiVersion, std::uint32_t uiValue) override;
    void OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue) override;
    void OnItemSold(std::uint32_t uiValue, std::uint16_t usA, std::uint16_t usB, const std::string& kName) override;
    void SetMarketState(std::uint8_t ucState) override;
    void RenameMarket(std::uint32_t uiKey, const std::string& kName) override;

    // CAppFreeMarketServices
    bool GetTargetNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override;
    bool SendMyShopRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override;
    bool SendListRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint32_t uiContinuation,
                         std::uint16_t usFirstIndex, std::int32_t iStamp) override;
    bool SendLeave(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override;
    bool SendAddItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const CAppMarketAddRequest& kAdd) override;
    bool SendTakeBackItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                          const CAppMarketTakeBackRequest& kTake) override;
    bool SendOpenShop(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName) override;
    bool SendCloseShop(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usIndex,
                       std::uint32_t uiShopID) override;
    bool SendBuyItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const CAppMarketBuyRequest& kBuy) override;
    std::string GetText(const char* pcKey, const std::vector<std::string>& kArgs) override;
    std::string GetMoneyText(double dGelt) override;
    bool HasForbiddenWords(const std::string& kText) override;
    std::string GetPlayerName() override;
    double GetPlayerGelt() override;
    std::string GetMapDisplayName(const std::string& kMapCode) override;
    std::string GetCurrentMapDisplayName() override;
    CAppItemBase* GetBagItem(std::uint16_t usSlot) override;
    std::uint16_t FindFreeBagSlot() override;
    bool IsPortWarStage() override;
    void ShowBox(const char* pcTitleKey, const char* pcTextKey) override;
};

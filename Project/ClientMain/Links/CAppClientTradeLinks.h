// CAppClientTradeLinks: the client's answers to what the trade family asks (CAppTradeNetServices): the game
// messages and boxes, world object names from the registry, the inventory's money, the money-message option, the
// NPC shop's purchase and sale results, commerce mode, price level and area prices (CAppNPCShopSystem), and the
// player trade's answers, which go to CAppPCTradeSystem (the request notice, the window's items, gelt, locks,
// confirmations, result and cancel). The random box's compensation is not built yet and is reported once
// (CAppUnansweredServices). Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppTradeNetServices.h"

class CAppClientTradeLinks : public CAppTradeNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowBox(const char* pcKey) override;
    bool GetObjectName(std::uint32_t uiObjectID, std::string& kName) override;
    double GetMoney() override;
    void SetMoney(double dMoney) override;
    bool IsMoneyMessageOn() override;
    void SetRandomBoxCompensation(double dAmount) override;
    void OnBuyDone() override;
    void OnSellDone() override;
    bool IsCommerceMode() override;
    void RequestPrices(std::int32_t iIndex) override;
    void SetPriceBoardValue(std::int32_t iValue) override;
    void SetPriceBoardReady(bool bReady) override;
    bool SetPriceBoard(std::uint16_t usIndex, std::uint16_t usValue,
                       const std::vector<CAppPriceBoardEntry>& kEntries) override;
    std::int32_t GetTradeState() override;
    void SetTradeState(std::int32_t iState) override;
    bool IsOwnReady() override;
    void OnRequestSent(std::uint32_t uiObjectID) override;
    void OnRequest(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName, float fSeconds) override;
    void OnAnswerResult(std::uint32_t uiA, std::uint32_t uiB) override;
    void OnAnswered(std::uint32_t uiA, std::uint32_t uiB) override;
    void StartTrade(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName) override;
    void AddTradeItem(const CAppTradeItemRecord& kItem) override;
    void RemoveTradeItem(std::uint32_t uiOwner, std::uint32_t uiCell) override;
    void SetOwnMoney(double dAmount) override;
    void SetPartnerMoney(std::uint32_t uiObjectID, double dAmount) override;
    void OnConfirmed(std::uint32_t uiObjectID) override;
    void SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag) override;
    void EndTrade(std::uint32_t uiOutcome, std::uint32_t uiObjectID) override;
    void OnCancelled(std::uint8_t ucKind, std::uint8_t ucValue, std::uint32_t uiValue) override;
};

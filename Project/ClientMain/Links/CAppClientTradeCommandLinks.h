// CAppClientTradeCommandLinks: the client's answer to what the free market commands ask of the trade systems
// (TradeCommandTarget): the drops onto the NPC shop, the player trade, the item services, the cash lists and the
// bank, the bank's window, pages and money of CAppBankSystem, the player trade of CAppPCTradeSystem and its
// request notice; the shop list, the viewed shop and the own shop of CAppFreeMarketSystem, the bag items of
// CAppInventorySystem, the amount dialog and the game message dispatcher; the own shop window, the search box and
// the goods' views of the market windows, the inventory's current bag slot and the bank's picked slot. The NPC
// store's window kind, its targeted merchant and the return stone come from CAppNPCShopSystem and the trade family,
// the item change window from CAppItemChangeSystem, the fuse option and fusion extension windows from
// CAppFuseOptionSystem and CAppFusionExtensionSystem, the pet combine window from CAppPetCombineSystem, the social
// action from CAppSocialActionSystem. Installed while the UI managers exist. Main thread only.
#pragma once

#include "TradeCommandTarget.h"

class CAppClientTradeCommandLinks : public TradeCommandTarget
{
public:
    void Tell(const char* pcKey) override;
    void OpenAmountDialog(const char* pcTitleKey, const char* pcOk, const char* pcCancel, const char* pcAll,
                          std::int32_t iMode, bool bDisableAll) override;
    void SetAmountDialogText(const char* pcText) override;

    void OpenShopList() override;
    void CloseShopList() override;
    void OpenMyShopWindow() override;
    void CloseMyShopWindow() override;
    void ToggleMyShopWindow() override;
    void OpenMyShop() override;
    void CloseMyShop() override;
    void SelectShop(std::int32_t iRow) override;
    void RefreshShopList() override;
    void SearchShopsByTitle() override;
    void ShowAllShops() override;
    void ShowSellListAsIcons() override;
    void ShowSellListAsRows() override;
    void SelectSellItemRow(std::int32_t iRow) override;
    std::int32_t GetMarketWindowMode() override;
    std::int32_t GetMyShopState() override;

    std::int32_t GetCurrentBagSlot() override;
    bool IsBagTabShown() override;
    bool GetBagItem(std::int32_t iBagSlot, MarketItem& kItem) override;
    void SetPendingSellItem(std::int32_t iBagSlot, std::uint16_t usAmount) override;
    std::uint16_t GetPendingSellAmount() override;
    void AddSellItem(std::int32_t iBagSlot, std::int64_t llPrice) override;
    void ReturnSellItem(std::int32_t iSlot, std::uint16_t usBagSlot) override;

    void SelectBuySlot(std::int32_t iSlot, std::uint16_t usBagSlot) override;
    bool GetSelectedShopSlot(MarketItem& kItem) override;
    ViewedShop GetViewedShop() override;
    void BuySelectedItem(std::uint16_t usAmount) override;

    void TellWithName(const char* pcKey, const char* pcNameKey) override;
    void PlaceInService(std::int32_t iKind, std::int32_t iBagSlot, std::int32_t iSlot) override;
    void RemoveFromService(std::int32_t iKind, std::int32_t iSlot) override;
    void AddShopGoodsToBasket(std::int32_t iSlot) override;
    void RemoveBasketItem(std::int32_t iLine) override;
    void RemoveTradeItem(std::int32_t iSlot) override;
    void MoveCashItemToBag(std::int32_t iRow, std::int32_t iBagSlot) override;
    void WithdrawToBag(std::int32_t iBankSlot, std::int32_t iBagSlot) override;
    void MoveBankItem(std::int32_t iFrom, std::int32_t iTo) override;

    bool HasBank() override;
    void OpenBank(std::int32_t iType) override;
    void ToggleBank() override;
    void HideBank() override;
    void ShowBankPage(std::int32_t iPage) override;
    double GetBankMoney() override;
    void DepositMoney(const char* pcAmount) override;
    void WithdrawMoney(const char* pcAmount) override;
    void AddBagItemToBank(std::int32_t iBagSlot, std::uint16_t usAmount) override;
    void TakeBankItemToBag(std::int32_t iBankSlot) override;
    bool GetPickedBankItem(MarketItem& kItem) override;
    void MoveBankItemToPage(std::int32_t iSourceKind, std::int32_t iValue, const char* pcButton) override;

    void RequestTrade() override;
    void AnswerTradeRequest(std::uint8_t ucAnswer) override;
    void CancelTrade() override;
    void AskTradeMoney() override;
    void OfferTradeMoney(const char* pcAmount) override;
    void ToggleTradeLock() override;
    void ConfirmTrade() override;
    void ConfirmTradeFinal() override;
    void AddTradeBagItem(std::int32_t iBagSlot, std::uint16_t usAmount) override;
    void AnswerTradeNotice(std::int32_t iMode, std::uint32_t uiCode) override;

    // The item upgrade, seal and reseal windows (CAppItemUpgradeSystem, CAppItemSealSystem, CAppItemResealSystem,
    // made on first use); the progress starts at the frame timer's time. Other kinds do nothing.
    void OpenItemService(std::int32_t iKind) override;
    void CloseItemService(std::int32_t iKind) override;
    // The upgrade's and the seal's target item; the reseal asks no fee and has none.
    bool GetItemServiceTarget(std::int32_t iKind, ServiceItem& kItem) override;
    void StartItemService(std::int32_t iKind) override;
    // The NPC store's amount and return stone, the item change and the fusion services.
    std::int32_t GetShopWindowKind() override;
    bool FindBagItemBySerial(std::int32_t iSerial, MarketItem& kItem) override;
    bool GetTargetMerchant(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override;
    void SaveReturnPoint(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override;
    void OpenItemChange() override;
    void CloseItemChange() override;
    void RemoveItemChangeSlot() override;
    void StartItemChange(float fSeconds) override;
    void OpenFuseOption() override;
    void CloseFuseOption() override;
    void RemoveFuseOptionSlot(std::int32_t iSlot) override;
    bool HasFuseOptionItem() override;
    std::int64_t GetFuseFee() override;
    std::int64_t GetFuseDeleteFee() override;
    void SetFuseOptionMode(std::int32_t iMode) override;
    void StartFuseOption() override;
    void CloseFusionExtension() override;
    void RemoveFusionExtensionSlot(std::int32_t iSlot) override;
    bool HasFusionExtensionItem() override;
    void StartFusionExtension(float fSeconds) override;
    void OpenPetCombine() override;
    void ClosePetCombine() override;
    void RemovePetCombineSlot(std::int32_t iSlot) override;
    bool HasPetCombineItem() override;
    double GetPetCombineFee() override;
    bool IsPetCombineShown() override;
    void StartPetCombine() override;
    void PerformSocialAction(std::int32_t iAction) override;

private:
    bool m_bBankOpened = false;
};

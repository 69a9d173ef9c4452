// TradeCommandTarget: the face of the trade systems that the free market commands drive: the personal shop list
// and the shop being viewed, the own shop, the bag item a price is asked for, the amount dialog and the told
// messages. The client installs its link while the UI managers exist; tests install a double. Without an
// installed target the commands that need it do nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class TradeCommandTarget
{
public:
    // An item as the market commands see it: of the bag, or in a sell slot of a shop with its unit price.
    struct MarketItem
    {
        bool m_bConsumable = false;
        bool m_bMaterial = false;
        // The kind and data row allow selling it.
        bool m_bSellable = true;
        // It has a time limit (an expiry neither 0 nor -1).
        bool m_bTimeLimited = false;
        std::int32_t m_iAmount = 0;
        // The item category and the stack limit of its kind and data row.
        std::int32_t m_iCategory = -1;
        std::int32_t m_iMaxStack = 1;
        std::int64_t m_llUnitPrice = 0;
        std::string m_kName;
    };
    // The shop being viewed: no record of it, closed, or open.
    enum class ViewedShop
    {
        eNone,
        eClosed,
        eOpen
    };

    virtual ~TradeCommandTarget() = default;

    static TradeCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(TradeCommandTarget* pkTarget);

    // Tells the string-table entry of the key through the game message dispatcher.
    virtual void Tell(const char* pcKey) = 0;
    // The amount dialog: opened with the title text of the key and the OK, cancel and "all" commands ("" none),
    // its "all" button disabled first when asked; and its edit box's text.
    virtual void OpenAmountDialog(const char* pcTitleKey, const char* pcOk, const char* pcCancel, const char* pcAll,
                                  std::int32_t iMode, bool bDisableAll) = 0;
    virtual void SetAmountDialogText(const char* pcText) = 0;

    // --- The free market ---
    // The windows: the shop list (mode 1), the own shop window (mode 2).
    virtual void OpenShopList() = 0;
    virtual void CloseShopList() = 0;
    virtual void OpenMyShopWindow() = 0;
    virtual void CloseMyShopWindow() = 0;
    virtual void ToggleMyShopWindow() = 0;
    // The own shop opened for business under the typed title, or closed.
    virtual void OpenMyShop() = 0;
    virtual void CloseMyShop() = 0;
    virtual void SelectShop(std::int32_t iRow) = 0;
    virtual void RefreshShopList() = 0;
    virtual void SearchShopsByTitle() = 0;
    virtual void ShowAllShops() = 0;
    virtual void ShowSellListAsIcons() = 0;
    virtual void ShowSellListAsRows() = 0;
    virtual void SelectSellItemRow(std::int32_t iRow) = 0;
    // 0 no market window, 1 browsing the shop list, 2 the own shop window.
    virtual std::int32_t GetMarketWindowMode() = 0;
    // 1 while the own shop is open for business.
    virtual std::int32_t GetMyShopState() = 0;

    // The inventory's current bag slot (120 and above: none), whether the inventory shows its bag tab, and the
    // item of a bag slot (false: none).
    virtual std::int32_t GetCurrentBagSlot() = 0;
    virtual bool IsBagTabShown() = 0;
    virtual bool GetBagItem(std::int32_t iBagSlot, MarketItem& kItem) = 0;
    // The item waiting for its price: a bag slot with an amount (-1, 0: none), and its amount.
    virtual void SetPendingSellItem(std::int32_t iBagSlot, std::uint16_t usAmount) = 0;
    virtual std::uint16_t GetPendingSellAmount() = 0;
    // Puts the bag slot's item up for sale at the unit price.
    virtual void AddSellItem(std::int32_t iBagSlot, std::int64_t llPrice) = 0;
    // Takes the own shop's sell slot back into the bag slot (0xFFFF: the first free one).
    virtual void ReturnSellItem(std::int32_t iSlot, std::uint16_t usBagSlot) = 0;

    // Buying: the viewed shop's sell slot chosen with its target bag slot (0xFFFF: the first free one), the
    // chosen slot's item (false: no slot or no item), the viewed shop's state, and the purchase.
    virtual void SelectBuySlot(std::int32_t iSlot, std::uint16_t usBagSlot) = 0;
    virtual bool GetSelectedShopSlot(MarketItem& kItem) = 0;
    virtual ViewedShop GetViewedShop() = 0;
    virtual void BuySelectedItem(std::uint16_t usAmount) = 0;

    // --- Drops onto and out of the trade windows ---
    // Tells the entry of the key formatted with the text of the name key.
    virtual void TellWithName(const char* pcKey, const char* pcNameKey) = 0;
    // A bag item put into, or a slot's item taken out of, an item service window by its slot kind (20 item
    // change, 21 upgrade, 22 seal, 23 reseal, 33 fuse option, 34 fusion extension, 35 pet combine).
    virtual void PlaceInService(std::int32_t iKind, std::int32_t iBagSlot, std::int32_t iSlot) = 0;
    virtual void RemoveFromService(std::int32_t iKind, std::int32_t iSlot) = 0;
    // The NPC shop: a goods cell into the basket, a basket line out of it; the player trade's slot taken back.
    virtual void AddShopGoodsToBasket(std::int32_t iSlot) = 0;
    virtual void RemoveBasketItem(std::int32_t iLine) = 0;
    virtual void RemoveTradeItem(std::int32_t iSlot) = 0;
    // The cash-list item of the visible row into the bag slot.
    virtual void MoveCashItemToBag(std::int32_t iRow, std::int32_t iBagSlot) = 0;
    // The bank: a slot's item into the bag slot, or onto another bank slot.
    virtual void WithdrawToBag(std::int32_t iBankSlot, std::int32_t iBagSlot) = 0;
    virtual void MoveBankItem(std::int32_t iFrom, std::int32_t iTo) = 0;

    // --- The bank ---
    // Whether the bank exists yet (the window, page and money commands need it).
    virtual bool HasBank() = 0;
    // The bank window on the personal (0) or shared (1) bank's first page, the bank made when needed.
    virtual void OpenBank(std::int32_t iType) = 0;
    virtual void ToggleBank() = 0;
    virtual void HideBank() = 0;
    virtual void ShowBankPage(std::int32_t iPage) = 0;
    // The money of the bank shown, and the text typed into the deposit or withdraw dialog (the bank refuses one
    // that is not all digits).
    virtual double GetBankMoney() = 0;
    virtual void DepositMoney(const char* pcAmount) = 0;
    virtual void WithdrawMoney(const char* pcAmount) = 0;
    // The bag slot's item stored (amount 1 and up) in the page shown; the bank slot's item taken into the bag.
    virtual void AddBagItemToBank(std::int32_t iBagSlot, std::uint16_t usAmount) = 0;
    virtual void TakeBankItemToBag(std::int32_t iBankSlot) = 0;
    // The bank item last picked (false: none).
    virtual bool GetPickedBankItem(MarketItem& kItem) = 0;
    // A bank icon dropped on a page button (drag source kind 28 only).
    virtual void MoveBankItemToPage(std::int32_t iSourceKind, std::int32_t iValue, const char* pcButton) = 0;

    // --- The player trade ---
    // Asks the current target to trade; answers a request (0 accept, 1 refuse); cancels the running trade.
    virtual void RequestTrade() = 0;
    virtual void AnswerTradeRequest(std::uint8_t ucAnswer) = 0;
    virtual void CancelTrade() = 0;
    // The amount dialog for the money offered, and the text of the money offered (the trade refuses one that is
    // not all digits, then applies its limits).
    virtual void AskTradeMoney() = 0;
    virtual void OfferTradeMoney(const char* pcAmount) = 0;
    virtual void ToggleTradeLock() = 0;
    // The confirmation (the expiry warning first when an own item has an expiry date) and the final one.
    virtual void ConfirmTrade() = 0;
    virtual void ConfirmTradeFinal() = 0;
    // A bag slot's item offered with the amount.
    virtual void AddTradeBagItem(std::int32_t iBagSlot, std::uint16_t usAmount) = 0;
    // The trade request notice answered: mode 0 opens the next one, mode 1 drops the waiting ones with the code.
    virtual void AnswerTradeNotice(std::int32_t iMode, std::uint32_t uiCode) = 0;

    // --- The item upgrade, seal and reseal windows ---
    // By their slot kinds (21 upgrade, 22 seal, 23 reseal); RemoveFromService takes an item out of their slots.
    // The item placed for the service: its name, its upgrade level and the fee the window asks for it.
    struct ServiceItem
    {
        std::string m_kName;
        std::int32_t m_iUpgradeLevel = 0;
        std::int64_t m_llCost = 0;
    };
    virtual void OpenItemService(std::int32_t iKind) = 0;
    virtual void CloseItemService(std::int32_t iKind) = 0;
    // False when no item is placed for the service.
    virtual bool GetItemServiceTarget(std::int32_t iKind, ServiceItem& kItem) = 0;
    // Starts the progress animation; the window sends its request when it ends.
    virtual void StartItemService(std::int32_t iKind) = 0;
    // --- The NPC store's amount and return stone, the item change and the fusion services ---
    // The NPC shop's window kind: 0 buy store, 1 sale, 2 price board, 3 another commerce form, 4 none.
    virtual std::int32_t GetShopWindowKind() = 0;
    // The bag item with the serial (false: none).
    virtual bool FindBagItemBySerial(std::int32_t iSerial, MarketItem& kItem) = 0;
    // The current target's second and object ids when it is a merchant NPC (object-table type 2); else false.
    virtual bool GetTargetMerchant(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) = 0;
    // Saves the player's return point at the merchant (the trade family's return-stone request).
    virtual void SaveReturnPoint(std::uint32_t uiSecondID, std::uint32_t uiObjectID) = 0;
    // The item change window: shown beside the inventory, closed, its slot emptied, and its change animation
    // started over the seconds (the request follows when it ends).
    virtual void OpenItemChange() = 0;
    virtual void CloseItemChange() = 0;
    virtual void RemoveItemChangeSlot() = 0;
    virtual void StartItemChange(float fSeconds) = 0;
    // The fuse option window: opened, closed, a slot's item taken out; whether an item is placed, its fees for
    // fusing and for deleting the option, the mode (0 fusing, 2 deleting) and the start of the work it names.
    virtual void OpenFuseOption() = 0;
    virtual void CloseFuseOption() = 0;
    virtual void RemoveFuseOptionSlot(std::int32_t iSlot) = 0;
    virtual bool HasFuseOptionItem() = 0;
    virtual std::int64_t GetFuseFee() = 0;
    virtual std::int64_t GetFuseDeleteFee() = 0;
    virtual void SetFuseOptionMode(std::int32_t iMode) = 0;
    virtual void StartFuseOption() = 0;
    // The fusion extension window: closed, a slot's item taken out, whether an item is placed, and the option
    // time reset started over the seconds.
    virtual void CloseFusionExtension() = 0;
    virtual void RemoveFusionExtensionSlot(std::int32_t iSlot) = 0;
    virtual bool HasFusionExtensionItem() = 0;
    virtual void StartFusionExtension(float fSeconds) = 0;
    // The pet combine window: opened, closed, a slot's item taken out, whether an item is placed, its fee,
    // whether the window is shown, and the start of the combination.
    virtual void OpenPetCombine() = 0;
    virtual void ClosePetCombine() = 0;
    virtual void RemovePetCombineSlot(std::int32_t iSlot) = 0;
    virtual bool HasPetCombineItem() = 0;
    virtual double GetPetCombineFee() = 0;
    virtual bool IsPetCombineShown() = 0;
    virtual void StartPetCombine() = 0;
    // The avatar performs the social action (the services' confirmations play 11).
    virtual void PerformSocialAction(std::int32_t iAction) = 0;
};

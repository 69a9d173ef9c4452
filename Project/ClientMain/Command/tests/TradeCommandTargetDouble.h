// A trade target for the command tests: every operation recorded as a text line into the list it is given, the
// answers set by the test.
#pragma once

#include "TradeCommandTarget.h"

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Calls that act add a line to the list; calls that ask answer from the fields below and add none.
// Opening, closing or toggling a window does not change what the queries answer. The two values
// that calls do change are the pending sell amount and the fuse mode, so a test sets all other
// answers itself before it runs a command.
class TradeCommandTargetDouble : public TradeCommandTarget
{
public:
    // The calls go to the UI double's list, in the order they are made.
    Lines& Log() { return *m_pkLog; }
    // The key's text itself is recorded, not a translated message, and it must not be null.
    void Tell(const char* pcKey) override { Log().push_back(std::string("tell ") + pcKey); }
    void OpenAmountDialog(const char* pcTitleKey, const char* pcOk, const char* pcCancel, const char* pcAll,
                          std::int32_t iMode, bool bDisableAll) override
    {
        // The parts are joined with bars, and the ending appears only when the button for
        // everything is disabled: title T, buttons O, C and A, mode 3 and true give "dialog
        // T|O|C|A|3|no all".
        Log().push_back(std::string("dialog ") + pcTitleKey + "|" + pcOk + "|" + pcCancel + "|" + pcAll + "|" +
                        std::to_string(iMode) + (bDisableAll ? "|no all" : ""));
    }
    void SetAmountDialogText(const char* pcText) override { Log().push_back(std::string("dialog text ") + pcText); }
    void OpenShopList() override { Log().push_back("open list"); }
    void CloseShopList() override { Log().push_back("close list"); }
    void OpenMyShopWindow() override { Log().push_back("open own window"); }
    void CloseMyShopWindow() override { Log().push_back("close own window"); }
    void ToggleMyShopWindow() override { Log().push_back("toggle own window"); }
    void OpenMyShop() override { Log().push_back("open own shop"); }
    void CloseMyShop() override { Log().push_back("close own shop"); }
    void SelectShop(std::int32_t iRow) override { Log().push_back("select shop " + std::to_string(iRow)); }
    void RefreshShopList() override { Log().push_back("refresh"); }
    void SearchShopsByTitle() override { Log().push_back("search"); }
    void ShowAllShops() override { Log().push_back("all shops"); }
    void ShowSellListAsIcons() override { Log().push_back("icons"); }
    void ShowSellListAsRows() override { Log().push_back("rows"); }
    void SelectSellItemRow(std::int32_t iRow) override { Log().push_back("select goods " + std::to_string(iRow)); }
    std::int32_t GetMarketWindowMode() override { return m_iWindowMode; }
    std::int32_t GetMyShopState() override { return m_iShopState; }
    std::int32_t GetCurrentBagSlot() override { return m_iBagSlot; }
    bool IsBagTabShown() override { return m_bBagTab; }
    // Only the slot in m_iBagSlot holds an item, by default slot 5. Another slot, or m_bHasBagItem
    // set to false, gives false and leaves kItem as the caller had it.
    bool GetBagItem(std::int32_t iBagSlot, MarketItem& kItem) override
    {
        if (!m_bHasBagItem || iBagSlot != m_iBagSlot)
            return false;
        kItem = m_kBagItem;
        return true;
    }
    void SetPendingSellItem(std::int32_t iBagSlot, std::uint16_t usAmount) override
    {
        // A negative slot clears the kept amount whatever amount came with it, but the line still
        // shows the arguments as given: slot -1 with 12 keeps 0 and records "pending -1 12".
        m_usPending = iBagSlot < 0 ? 0 : usAmount;
        Log().push_back("pending " + std::to_string(iBagSlot) + " " + std::to_string(usAmount));
    }
    // Hands back what the last SetPendingSellItem kept, so a command that stores the amount and a
    // later one that reads it can be tested together.
    std::uint16_t GetPendingSellAmount() override { return m_usPending; }
    void AddSellItem(std::int32_t iBagSlot, std::int64_t llPrice) override
    {
        Log().push_back("sell " + std::to_string(iBagSlot) + " at " + std::to_string(llPrice));
    }
    void ReturnSellItem(std::int32_t iSlot, std::uint16_t usBagSlot) override
    {
        Log().push_back("return " + std::to_string(iSlot) + " to " + std::to_string(usBagSlot));
    }
    void SelectBuySlot(std::int32_t iSlot, std::uint16_t usBagSlot) override
    {
        Log().push_back("buy slot " + std::to_string(iSlot) + " to " + std::to_string(usBagSlot));
    }
    // Stands for one selected slot of a shop; with m_bHasGoods false the caller's item stays
    // untouched.
    bool GetSelectedShopSlot(MarketItem& kItem) override
    {
        if (!m_bHasGoods)
            return false;
        kItem = m_kGoods;
        return true;
    }
    ViewedShop GetViewedShop() override { return m_eShop; }
    void BuySelectedItem(std::uint16_t usAmount) override { Log().push_back("buy " + std::to_string(usAmount)); }
    void TellWithName(const char* pcKey, const char* pcNameKey) override
    {
        Log().push_back(std::string("tell ") + pcKey + " with " + pcNameKey);
    }
    // The numbers are in the order service kind, bag slot, service slot: kind 2, bag slot 5 and
    // slot 0 give "into service 2 5 0".
    void PlaceInService(std::int32_t iKind, std::int32_t iBagSlot, std::int32_t iSlot) override
    {
        Log().push_back("into service " + std::to_string(iKind) + " " + std::to_string(iBagSlot) + " " +
                        std::to_string(iSlot));
    }
    void RemoveFromService(std::int32_t iKind, std::int32_t iSlot) override
    {
        Log().push_back("out of service " + std::to_string(iKind) + " " + std::to_string(iSlot));
    }
    void AddShopGoodsToBasket(std::int32_t iSlot) override { Log().push_back("to basket " + std::to_string(iSlot)); }
    void RemoveBasketItem(std::int32_t iLine) override { Log().push_back("off basket " + std::to_string(iLine)); }
    void RemoveTradeItem(std::int32_t iSlot) override { Log().push_back("off trade " + std::to_string(iSlot)); }
    void MoveCashItemToBag(std::int32_t iRow, std::int32_t iBagSlot) override
    {
        Log().push_back("cash " + std::to_string(iRow) + " to " + std::to_string(iBagSlot));
    }
    // Bank slot first, then bag slot, so 3 and 8 give "bank 3 to bag 8"; a move inside the bank
    // starts with "bank move" instead.
    void WithdrawToBag(std::int32_t iBankSlot, std::int32_t iBagSlot) override
    {
        Log().push_back("bank " + std::to_string(iBankSlot) + " to bag " + std::to_string(iBagSlot));
    }
    void MoveBankItem(std::int32_t iFrom, std::int32_t iTo) override
    {
        Log().push_back("bank move " + std::to_string(iFrom) + " " + std::to_string(iTo));
    }

    // Fixed by the test; OpenBank, ToggleBank and HideBank only add lines and leave this answer
    // alone.
    bool HasBank() override { return m_bHasBank; }
    void OpenBank(std::int32_t iType) override { Log().push_back("open bank " + std::to_string(iType)); }
    void ToggleBank() override { Log().push_back("toggle bank"); }
    void HideBank() override { Log().push_back("hide bank"); }
    void ShowBankPage(std::int32_t iPage) override { Log().push_back("bank page " + std::to_string(iPage)); }
    double GetBankMoney() override { return m_dBankMoney; }
    // The amount stays the text the command passed on, so missing digits, signs or spaces show up
    // in the line. It must not be null.
    void DepositMoney(const char* pcAmount) override { Log().push_back(std::string("deposit ") + pcAmount); }
    void WithdrawMoney(const char* pcAmount) override { Log().push_back(std::string("withdraw ") + pcAmount); }
    // Recorded as "store" with slot and amount: slot 5 and amount 20 give "store 5 x20".
    void AddBagItemToBank(std::int32_t iBagSlot, std::uint16_t usAmount) override
    {
        Log().push_back("store " + std::to_string(iBagSlot) + " x" + std::to_string(usAmount));
    }
    void TakeBankItemToBag(std::int32_t iBankSlot) override { Log().push_back("take " + std::to_string(iBankSlot)); }
    // Answers with m_kPicked while m_bHasPicked is true, and otherwise leaves the caller's item as
    // it was.
    bool GetPickedBankItem(MarketItem& kItem) override
    {
        if (!m_bHasPicked)
            return false;
        kItem = m_kPicked;
        return true;
    }
    void MoveBankItemToPage(std::int32_t iSourceKind, std::int32_t iValue, const char* pcButton) override
    {
        Log().push_back("to page " + std::to_string(iSourceKind) + " " + std::to_string(iValue) + " " + pcButton);
    }

    void RequestTrade() override { Log().push_back("ask trade"); }
    // The answer is a small unsigned number and is written in digits, so 1 gives "answer 1" and
    // not the character with that code.
    void AnswerTradeRequest(std::uint8_t ucAnswer) override { Log().push_back("answer " + std::to_string(ucAnswer)); }
    void CancelTrade() override { Log().push_back("cancel trade"); }
    void AskTradeMoney() override { Log().push_back("ask money"); }
    void OfferTradeMoney(const char* pcAmount) override { Log().push_back(std::string("offer ") + pcAmount); }
    void ToggleTradeLock() override { Log().push_back("lock"); }
    void ConfirmTrade() override { Log().push_back("confirm"); }
    void ConfirmTradeFinal() override { Log().push_back("confirm final"); }
    void AddTradeBagItem(std::int32_t iBagSlot, std::uint16_t usAmount) override
    {
        Log().push_back("offer item " + std::to_string(iBagSlot) + " x" + std::to_string(usAmount));
    }
    void AnswerTradeNotice(std::int32_t iMode, std::uint32_t uiCode) override
    {
        Log().push_back("notice " + std::to_string(iMode) + " " + std::to_string(uiCode));
    }

    void OpenItemService(std::int32_t iKind) override { Log().push_back("open service " + std::to_string(iKind)); }
    void CloseItemService(std::int32_t iKind) override { Log().push_back("close service " + std::to_string(iKind)); }
    // The same item serves every kind of service, so its name is what tells a test which kind was
    // asked about.
    bool GetItemServiceTarget(std::int32_t iKind, ServiceItem& kItem) override
    {
        if (!m_bHasServiceItem)
            return false;
        kItem = m_kServiceItem;
        // Appends the kind to the caller's copy, not to the field, so repeated queries do not pile
        // up numbers: "Sword" asked for kind 3 comes back as "Sword 3".
        kItem.m_kName += " " + std::to_string(iKind);
        return true;
    }
    void StartItemService(std::int32_t iKind) override { Log().push_back("start service " + std::to_string(iKind)); }
    // The NPC store's amount and return stone, the item change and the fusion services.
    std::int32_t GetShopWindowKind() override { return m_iShopWindow; }
    // Finds the same item as GetBagItem and depends on the same flag, but goes by serial number,
    // 31 by default.
    bool FindBagItemBySerial(std::int32_t iSerial, MarketItem& kItem) override
    {
        if (!m_bHasBagItem || iSerial != m_iSerial)
            return false;
        kItem = m_kBagItem;
        return true;
    }
    // Both ids are written even when the answer is false, so a caller that ignores the answer
    // would still see 7 and 9.
    bool GetTargetMerchant(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override
    {
        uiSecondID = 7;
        uiObjectID = 9;
        return m_bMerchant;
    }
    void SaveReturnPoint(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override
    {
        Log().push_back("return point " + std::to_string(uiSecondID) + " " + std::to_string(uiObjectID));
    }
    void OpenItemChange() override { Log().push_back("open change"); }
    void CloseItemChange() override { Log().push_back("close change"); }
    void RemoveItemChangeSlot() override { Log().push_back("off change"); }
    // std::to_string writes a float with six decimals, so 2.5 seconds is recorded as "change
    // 2.500000"; StartFusionExtension writes its seconds the same way.
    void StartItemChange(float fSeconds) override { Log().push_back("change " + std::to_string(fSeconds)); }
    void OpenFuseOption() override { Log().push_back("open fuse"); }
    void CloseFuseOption() override { Log().push_back("close fuse"); }
    void RemoveFuseOptionSlot(std::int32_t iSlot) override { Log().push_back("off fuse " + std::to_string(iSlot)); }
    // The fuse, extension and pet combine queries share m_bServiceItem, so one flag empties all
    // three. GetItemServiceTarget has its own flag, m_bHasServiceItem.
    bool HasFuseOptionItem() override { return m_bServiceItem; }
    std::int64_t GetFuseFee() override { return m_llFuseFee; }
    std::int64_t GetFuseDeleteFee() override { return m_llDeleteFee; }
    // The mode is kept as well as recorded because StartFuseOption takes no argument and names the
    // kept mode in its line. A start without a mode chosen first shows -1.
    void SetFuseOptionMode(std::int32_t iMode) override
    {
        m_iFuseMode = iMode;
        Log().push_back("fuse mode " + std::to_string(iMode));
    }
    void StartFuseOption() override { Log().push_back("fuse in mode " + std::to_string(m_iFuseMode)); }
    void CloseFusionExtension() override { Log().push_back("close extension"); }
    void RemoveFusionExtensionSlot(std::int32_t iSlot) override
    {
        Log().push_back("off extension " + std::to_string(iSlot));
    }
    bool HasFusionExtensionItem() override { return m_bServiceItem; }
    void StartFusionExtension(float fSeconds) override { Log().push_back("extend " + std::to_string(fSeconds)); }
    void OpenPetCombine() override { Log().push_back("open combine"); }
    void ClosePetCombine() override { Log().push_back("close combine"); }
    void RemovePetCombineSlot(std::int32_t iSlot) override { Log().push_back("off combine " + std::to_string(iSlot)); }
    bool HasPetCombineItem() override { return m_bServiceItem; }
    double GetPetCombineFee() override { return m_dCombineFee; }
    // Comes from the flag alone; opening or closing the pet combine window does not change it.
    bool IsPetCombineShown() override { return m_bCombineShown; }
    void StartPetCombine() override { Log().push_back("combine"); }
    void PerformSocialAction(std::int32_t iAction) override { Log().push_back("act " + std::to_string(iAction)); }

    // Not owned, and has to be set before the first recorded call, since Log dereferences it
    // without a check. The queries do not use it.
    Lines* m_pkLog = nullptr;
    bool m_bHasBank = true, m_bHasPicked = true;
    double m_dBankMoney = 0.0;
    MarketItem m_kPicked;
    // The defaults describe a case where the lookups succeed: slot 5 holds the bag item, and the
    // flags around it are true. A test changes just the value whose effect it wants to see.
    std::int32_t m_iWindowMode = 2, m_iShopState = 2, m_iBagSlot = 5;
    bool m_bBagTab = true, m_bHasBagItem = true, m_bHasGoods = true;
    MarketItem m_kBagItem, m_kGoods;
    // Written by SetPendingSellItem; a test can also preset it to start with an amount already
    // pending.
    std::uint16_t m_usPending = 0;
    ViewedShop m_eShop = ViewedShop::eOpen;
    bool m_bHasServiceItem = true;
    ServiceItem m_kServiceItem;
    // The serial is what FindBagItemBySerial compares with, and -1 marks that no fuse mode has
    // been set yet.
    std::int32_t m_iShopWindow = 4, m_iSerial = 31, m_iFuseMode = -1;
    bool m_bMerchant = true, m_bServiceItem = true, m_bCombineShown = true;
    // Both fees start out equal, so a test that has to tell which of them a command read gives
    // them different values.
    std::int64_t m_llFuseFee = 1000, m_llDeleteFee = 1000;
    double m_dCombineFee = 1000.0;
};

// CAppClientInventoryLinks: the client's answers to what the inventory asks (CAppInventoryServices): its item,
// ground and link requests go to the network families, its messages through the game message dispatcher, its
// boxes and amount dialog to the UI's message boxes and calculator, its sounds to the event sounds, the character's
// sex, class and levels come from the character status window, the preview ships' parts from the equipment
// appearance manager, the cash-item expiry notices from the expiry system, fishing from the fishing system. Installed
// with the item links. Main thread only.
#pragma once

#include "CAppInventoryServices.h"

class CAppClientInventoryLinks : public CAppInventoryServices
{
public:
    static void Install();
    static void Uninstall();

    bool SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                          uint16_t usSerial) override;
    void ForgetExpiry(int32_t iStorage, uint16_t usSlot) override;
    void LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase& kItem) override;
    bool SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo) override;
    bool SendMergeStacks(uint16_t usFirst, uint16_t usSecond) override;
    bool SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB) override;
    bool SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind) override;
    bool SendDropItem(const CAppItemBase& kItem, uint16_t usAmount) override;
    bool SendSplitItem(uint16_t usSerial, int32_t iTarget, uint16_t usAmount) override;

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowCenterMessage(const char* pcKey) override;
    void PlaySound(const char* pcName) override;
    void OpenAmountDialog(const CAppAmountDialog& kDialog) override;
    void SetAmountText(const char* pcText) override;
    int32_t OpenMessageBox(int32_t iType, const std::string& kCaption, const std::string& kText,
                           const std::string& kOkCommand, const std::string& kOkArgument,
                           const std::string& kCancelCommand) override;
    std::string GetText(const char* pcKey) override;
    bool IsShiftDown() override;
    bool IsItemLootingShown() override;
    void SetListRows(const char* pcList, int32_t iRows) override;
    void SelectListRow(const char* pcList, int32_t iRow, int32_t iCount) override;

    int32_t GetSexType() override;
    int32_t GetClassType() override;
    int32_t GetLevel(int32_t iKind) override;
    // The fishing system's flag, toggle and cancel.
    bool IsFishing() override;
    void ToggleFishing() override;
    void StopFishing() override;
    bool IsDockWorld() override;
    int32_t GetWorldType() override;
    bool PutShipPart(CAppUserShip& kShip, int32_t iSlot, uint16_t usIndex) override;

    // The pet system, the quick-slot bar, the player actors and the service windows that take bag items
    // (CAppClientInventoryLinks_Services.cpp): the NPC shop's sale basket, the player trade, the own personal shop's
    // state, the bank's storage, pages and error texts, and the inventory's own item use. The dock window's part
    // list is not built yet: it answers through the list of unanswered services.
    bool IsPetSummoned() override;
    void RefreshQuickSlots(const CAppItemBase* pkItem) override;
    void OnItemGone(const CAppItemBase& kItem) override;
    void TakeOffPart(uint32_t uiObjectID, int32_t iSlot) override;
    void ForgetDockItem(const CAppItemBase& kItem) override;
    bool AddSellItem(const CAppItemBase& kItem, uint16_t usAmount) override;
    bool AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount) override;
    bool DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot) override;
    bool CanUseBank() override;
    int32_t FindFreeBankSlot() override;
    void ShowBankMessage(int32_t iMessage) override;
    int32_t GetMarketState() override;
    void UseItem(uint16_t usBagSlot) override;
};

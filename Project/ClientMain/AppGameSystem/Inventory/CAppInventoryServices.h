// CAppInventoryServices: what the inventory asks of the systems above it: the item, ground and link requests of
// the network families, the player's messages, message boxes, the amount dialog and event sounds, the character's
// sex, class and levels, fishing and the summoned pet, the cash-item expiry notices, the quick-slot bar and the
// service windows (NPC shop, player trade, personal market, bank) that take bag items. Every operation is pure: the
// client answers them with its inventory links (CAppClientInventoryLinks), which name what its build does not have in
// the list of unanswered services. Until something is installed Get answers with a stand-in that writes "inventory
// services are not installed" to the debug log once and answers neutrally (nothing sent, nothing shown, level 0);
// tests derive their doubles from the inventory test support's neutral stub (CAppInventoryServicesStub). Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppItemBase;
class CAppUserShip;

// One place of the equipment move request: storage, slot and what lies there (kind 255 for an empty place).
struct CAppEquipMoveRecord
{
    int32_t m_iStorage = 0;
    uint16_t m_usSlot = 0;
    uint8_t m_ucKind = 255;
    uint16_t m_usIndex = 0;
    uint16_t m_usSerial = 0;
};

// The amount dialog: title key, the commands of its buttons (empty: none), its mode and the preset text.
struct CAppAmountDialog
{
    const char* m_pcTitle = "";
    const char* m_pcOkCommand = "";
    const char* m_pcCancelCommand = "";
    const char* m_pcAllCommand = "";
    int32_t m_iMode = 0;
    std::string m_kPreset;
};

class CAppInventoryServices
{
public:
    virtual ~CAppInventoryServices() = default;

    // The installed implementation, or the not-installed stand-in.
    static CAppInventoryServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryServices* pkServices);
    static bool IsInstalled();

    // --- Requests (false: nothing went out) ---
    // Item family 75: where an item now lies.
    virtual bool SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                                  uint16_t usSerial) = 0;
    // Item family 60: refused while a previous equipment move is unanswered.
    virtual bool SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo) = 0;
    // Item family 71 {u16, u16, u8 0}.
    virtual bool SendMergeStacks(uint16_t usFirst, uint16_t usSecond) = 0;
    // Item family 61 {u8, u8}.
    virtual bool SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB) = 0;
    // Link family 1 {u8 set, u16 index (0xFFFF unlink), i32 kind}.
    virtual bool SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind) = 0;
    // Ground family 150: the drop of an amount of an item.
    virtual bool SendDropItem(const CAppItemBase& kItem, uint16_t usAmount) = 0;

    // Item family 184: a split of an amount of the item to a bag slot (-1: the server chooses).
    virtual bool SendSplitItem(uint16_t usSerial, int32_t iTarget, uint16_t usAmount) = 0;

    // --- What the player sees and hears ---
    // The string table's entry of the key through the game message dispatcher, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The key's text in the screen's centre line.
    virtual void ShowCenterMessage(const char* pcKey) = 0;
    virtual void PlaySound(const char* pcName) = 0;
    virtual void OpenAmountDialog(const CAppAmountDialog& kDialog) = 0;
    // The open amount dialog's number text.
    virtual void SetAmountText(const char* pcText) = 0;
    // A message box of the type with the caption and text (texts, not keys); its OK and cancel buttons run the
    // commands with their arguments (empty: none). The box id, -1 when none opened.
    virtual int32_t OpenMessageBox(int32_t iType, const std::string& kCaption, const std::string& kText,
                                   const std::string& kOkCommand, const std::string& kOkArgument,
                                   const std::string& kCancelCommand) = 0;
    // The string table's text of the key (the key itself when missing).
    virtual std::string GetText(const char* pcKey) = 0;
    virtual bool IsShiftDown() = 0;
    // The option "SHOWITEMLOOTING".
    virtual bool IsItemLootingShown() = 0;

    // A list control of the inventory window: its row count; its selected row, scrolled into view, with the
    // scroll bar's range 1 .. count.
    virtual void SetListRows(const char* pcList, int32_t iRows) = 0;
    virtual void SelectListRow(const char* pcList, int32_t iRow, int32_t iCount) = 0;

    // --- The character ---
    virtual int32_t GetSexType() = 0;
    virtual int32_t GetClassType() = 0;
    // 0 land, 1 sea.
    virtual int32_t GetLevel(int32_t iKind) = 0;
    virtual bool IsFishing() = 0;
    // Fishing on -> off (and off -> on; the inventory only calls it to cancel).
    virtual void ToggleFishing() = 0;
    virtual void StopFishing() = 0;
    virtual bool IsPetSummoned() = 0;
    virtual bool IsDockWorld() = 0;
    // Sea world type (2): the preview camera turns with its target.
    virtual int32_t GetWorldType() = 0;

    // --- Neighbours ---
    // Cash-item expiry notices: an item's place is learnt or forgotten.
    virtual void ForgetExpiry(int32_t iStorage, uint16_t usSlot) = 0;
    virtual void LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase& kItem) = 0;
    // The quick-slot bar re-reads its links (null: all of them); the item is going away.
    virtual void RefreshQuickSlots(const CAppItemBase* pkItem) = 0;
    virtual void OnItemGone(const CAppItemBase& kItem) = 0;
    // The actor takes off what it wears in an equipment slot.
    virtual void TakeOffPart(uint32_t uiObjectID, int32_t iSlot) = 0;
    // Puts a part on a preview ship through the equipment appearance (its models); false when no model came.
    virtual bool PutShipPart(CAppUserShip& kShip, int32_t iSlot, uint16_t usIndex) = 0;
    // The dock window forgets a ship part.
    virtual void ForgetDockItem(const CAppItemBase& kItem) = 0;
    // Service windows taking a bag item with an amount.
    virtual bool AddSellItem(const CAppItemBase& kItem, uint16_t usAmount) = 0;
    virtual bool AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount) = 0;
    virtual bool DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot) = 0;
    // The bank: may the shared bank be used, the first free slot of the current page (-1 none), a bank message.
    virtual bool CanUseBank() = 0;
    virtual int32_t FindFreeBankSlot() = 0;
    virtual void ShowBankMessage(int32_t iMessage) = 0;
    // The personal market: 0 closed, 1 being set up, 2 open for business.
    virtual int32_t GetMarketState() = 0;
    // Uses a bag item by the use rules (the market licence).
    virtual void UseItem(uint16_t usBagSlot) = 0;
};

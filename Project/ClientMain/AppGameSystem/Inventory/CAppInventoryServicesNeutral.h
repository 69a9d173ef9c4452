// The neutral answers of the inventory topics, as a client without network, windows or neighbours would give them:
// nothing sent, shown or played, texts are their keys, level and class 0, no fishing and no pet, the land world, no
// service window takes an item, the bank usable without a free slot. Each topic's stand-in is one (it says once in the
// debug log that nothing is installed: its Get does), and the inventory test support's stubs are these classes; a link
// of the client never derives from one.
#pragma once

#include "CAppInventoryServices.h"

class CAppInventoryNetServicesNeutral : public CAppInventoryNetServices
{
public:
    bool SendItemPosition(int32_t, uint16_t, uint8_t, uint16_t, uint16_t) override { return false; }
    bool SendEquipMove(const CAppEquipMoveRecord&, const CAppEquipMoveRecord&) override { return false; }
    bool SendMergeStacks(uint16_t, uint16_t) override { return false; }
    bool SendSwapWeaponSlots(uint8_t, uint8_t) override { return false; }
    bool SendLink(uint8_t, uint16_t, int32_t) override { return false; }
    bool SendDropItem(const CAppItemBase&, uint16_t) override { return false; }
    bool SendSplitItem(uint16_t, int32_t, uint16_t) override { return false; }
};

class CAppInventoryMessageServicesNeutral : public CAppInventoryMessageServices
{
public:
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void ShowCenterMessage(const char*) override {}
    void PlaySound(const char*) override {}
    std::string GetText(const char* pcKey) override { return pcKey ? pcKey : ""; }
};

class CAppInventoryDialogServicesNeutral : public CAppInventoryDialogServices
{
public:
    void OpenAmountDialog(const CAppAmountDialog&) override {}
    void SetAmountText(const char*) override {}
    int32_t OpenMessageBox(int32_t, const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&) override
    {
        return -1;
    }
};

class CAppInventoryWindowServicesNeutral : public CAppInventoryWindowServices
{
public:
    void SetListRows(const char*, int32_t) override {}
    void SelectListRow(const char*, int32_t, int32_t) override {}
    bool IsShiftDown() override { return false; }
    bool IsItemLootingShown() override { return true; }
};

class CAppInventoryCharacterServicesNeutral : public CAppInventoryCharacterServices
{
public:
    int32_t GetSexType() override { return 0; }
    int32_t GetClassType() override { return 0; }
    int32_t GetLevel(int32_t) override { return 0; }
    bool IsPetSummoned() override { return false; }
};

class CAppInventoryFishingServicesNeutral : public CAppInventoryFishingServices
{
public:
    bool IsFishing() override { return false; }
    void ToggleFishing() override {}
    void StopFishing() override {}
};

class CAppInventoryWorldServicesNeutral : public CAppInventoryWorldServices
{
public:
    bool IsDockWorld() override { return false; }
    int32_t GetWorldType() override { return 0; }
};

class CAppInventoryExpiryServicesNeutral : public CAppInventoryExpiryServices
{
public:
    void ForgetExpiry(int32_t, uint16_t) override {}
    void LearnExpiry(int32_t, uint16_t, const CAppItemBase&) override {}
};

class CAppInventoryQuickSlotServicesNeutral : public CAppInventoryQuickSlotServices
{
public:
    void RefreshQuickSlots(const CAppItemBase*) override {}
    void OnItemGone(const CAppItemBase&) override {}
};

class CAppInventoryEquipmentServicesNeutral : public CAppInventoryEquipmentServices
{
public:
    void TakeOffPart(uint32_t, int32_t) override {}
    bool PutShipPart(CAppUserShip&, int32_t, uint16_t) override { return false; }
    void ForgetDockItem(const CAppItemBase&) override {}
};

class CAppInventoryBankServicesNeutral : public CAppInventoryBankServices
{
public:
    bool DepositBankItem(const CAppItemBase&, uint16_t, int32_t) override { return false; }
    bool CanUseBank() override { return true; }
    int32_t FindFreeBankSlot() override { return -1; }
    void ShowBankMessage(int32_t) override {}
};

class CAppInventoryTradeServicesNeutral : public CAppInventoryTradeServices
{
public:
    bool AddSellItem(const CAppItemBase&, uint16_t) override { return false; }
    bool AddTradeItem(const CAppItemBase&, uint16_t) override { return false; }
    int32_t GetMarketState() override { return 0; }
};

// CAppInventoryServicesStub: every inventory service answered neutrally, for the doubles of tests that answer or
// record only some of them: nothing sent, shown or played, texts are their keys, level and class 0, no fishing and
// no pet, no service window takes an item, the bank usable without a free slot. A double derives from it and
// overrides what it looks at.
#pragma once

#include "CAppInventoryServices.h"

class CAppInventoryServicesStub : public CAppInventoryServices
{
public:
    bool SendItemPosition(int32_t, uint16_t, uint8_t, uint16_t, uint16_t) override { return false; }
    bool SendEquipMove(const CAppEquipMoveRecord&, const CAppEquipMoveRecord&) override { return false; }
    bool SendMergeStacks(uint16_t, uint16_t) override { return false; }
    bool SendSwapWeaponSlots(uint8_t, uint8_t) override { return false; }
    bool SendLink(uint8_t, uint16_t, int32_t) override { return false; }
    bool SendDropItem(const CAppItemBase&, uint16_t) override { return false; }
    bool SendSplitItem(uint16_t, int32_t, uint16_t) override { return false; }
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void ShowCenterMessage(const char*) override {}
    void PlaySound(const char*) override {}
    void OpenAmountDialog(const CAppAmountDialog&) override {}
    void SetAmountText(const char*) override {}
    int32_t OpenMessageBox(int32_t, const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&) override
    {
        return -1;
    }
    std::string GetText(const char* pcKey) override { return pcKey ? pcKey : ""; }
    bool IsShiftDown() override { return false; }
    bool IsItemLootingShown() override { return true; }
    void SetListRows(const char*, int32_t) override {}
    void SelectListRow(const char*, int32_t, int32_t) override {}
    int32_t GetSexType() override { return 0; }
    int32_t GetClassType() override { return 0; }
    int32_t GetLevel(int32_t) override { return 0; }
    bool IsFishing() override { return false; }
    void ToggleFishing() override {}
    void StopFishing() override {}
    bool IsPetSummoned() override { return false; }
    bool IsDockWorld() override { return false; }
    int32_t GetWorldType() override { return 0; }
    void ForgetExpiry(int32_t, uint16_t) override {}
    void LearnExpiry(int32_t, uint16_t, const CAppItemBase&) override {}
    void RefreshQuickSlots(const CAppItemBase*) override {}
    void OnItemGone(const CAppItemBase&) override {}
    void TakeOffPart(uint32_t, int32_t) override {}
    bool PutShipPart(CAppUserShip&, int32_t, uint16_t) override { return false; }
    void ForgetDockItem(const CAppItemBase&) override {}
    bool AddSellItem(const CAppItemBase&, uint16_t) override { return false; }
    bool AddTradeItem(const CAppItemBase&, uint16_t) override { return false; }
    bool DepositBankItem(const CAppItemBase&, uint16_t, int32_t) override { return false; }
    bool CanUseBank() override { return true; }
    int32_t FindFreeBankSlot() override { return -1; }
    void ShowBankMessage(int32_t) override {}
    int32_t GetMarketState() override { return 0; }
    void UseItem(uint16_t) override {}
};

#include "CAppInventoryServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its inventory links (a library's own test, a tool): the first call says so in the
// debug log, every call answers as a client without network, windows or neighbours would.
class NotInstalledInventoryServices final : public CAppInventoryServices
{
public:
    bool SendItemPosition(int32_t, uint16_t, uint8_t, uint16_t, uint16_t) override
    {
        Missing();
        return false;
    }
    bool SendEquipMove(const CAppEquipMoveRecord&, const CAppEquipMoveRecord&) override
    {
        Missing();
        return false;
    }
    bool SendMergeStacks(uint16_t, uint16_t) override
    {
        Missing();
        return false;
    }
    bool SendSwapWeaponSlots(uint8_t, uint8_t) override
    {
        Missing();
        return false;
    }
    bool SendLink(uint8_t, uint16_t, int32_t) override
    {
        Missing();
        return false;
    }
    bool SendDropItem(const CAppItemBase&, uint16_t) override
    {
        Missing();
        return false;
    }
    bool SendSplitItem(uint16_t, int32_t, uint16_t) override
    {
        Missing();
        return false;
    }
    void ShowMessage(const char*, const std::vector<std::string>&) override { Missing(); }
    void ShowCenterMessage(const char*) override { Missing(); }
    void PlaySound(const char*) override { Missing(); }
    void OpenAmountDialog(const CAppAmountDialog&) override { Missing(); }
    void SetAmountText(const char*) override { Missing(); }
    int32_t OpenMessageBox(int32_t, const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&) override
    {
        Missing();
        return -1;
    }
    std::string GetText(const char* pcKey) override
    {
        Missing();
        return pcKey ? pcKey : "";
    }
    bool IsShiftDown() override
    {
        Missing();
        return false;
    }
    bool IsItemLootingShown() override
    {
        Missing();
        return true;
    }
    void SetListRows(const char*, int32_t) override { Missing(); }
    void SelectListRow(const char*, int32_t, int32_t) override { Missing(); }
    int32_t GetSexType() override
    {
        Missing();
        return 0;
    }
    int32_t GetClassType() override
    {
        Missing();
        return 0;
    }
    int32_t GetLevel(int32_t) override
    {
        Missing();
        return 0;
    }
    bool IsFishing() override
    {
        Missing();
        return false;
    }
    void ToggleFishing() override { Missing(); }
    void StopFishing() override { Missing(); }
    bool IsPetSummoned() override
    {
        Missing();
        return false;
    }
    bool IsDockWorld() override
    {
        Missing();
        return false;
    }
    int32_t GetWorldType() override
    {
        Missing();
        return 0;
    }
    void ForgetExpiry(int32_t, uint16_t) override { Missing(); }
    void LearnExpiry(int32_t, uint16_t, const CAppItemBase&) override { Missing(); }
    void RefreshQuickSlots(const CAppItemBase*) override { Missing(); }
    void OnItemGone(const CAppItemBase&) override { Missing(); }
    void TakeOffPart(uint32_t, int32_t) override { Missing(); }
    bool PutShipPart(CAppUserShip&, int32_t, uint16_t) override
    {
        Missing();
        return false;
    }
    void ForgetDockItem(const CAppItemBase&) override { Missing(); }
    bool AddSellItem(const CAppItemBase&, uint16_t) override
    {
        Missing();
        return false;
    }
    bool AddTradeItem(const CAppItemBase&, uint16_t) override
    {
        Missing();
        return false;
    }
    bool DepositBankItem(const CAppItemBase&, uint16_t, int32_t) override
    {
        Missing();
        return false;
    }
    bool CanUseBank() override
    {
        Missing();
        return true;
    }
    int32_t FindFreeBankSlot() override
    {
        Missing();
        return -1;
    }
    void ShowBankMessage(int32_t) override { Missing(); }
    int32_t GetMarketState() override
    {
        Missing();
        return 0;
    }
    void UseItem(uint16_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "inventory services are not installed: the inventory's requests and questions reach no client");
    }

    bool m_bReported = false;
};
NotInstalledInventoryServices s_kNotInstalled;
CAppInventoryServices* s_pkInventoryServices = &s_kNotInstalled;
} // namespace

CAppInventoryServices& CAppInventoryServices::Get()
{
    return *s_pkInventoryServices;
}

void CAppInventoryServices::Set(CAppInventoryServices* pkServices)
{
    s_pkInventoryServices = pkServices ? pkServices : &s_kNotInstalled;
}

bool CAppInventoryServices::IsInstalled()
{
    return s_pkInventoryServices != &s_kNotInstalled;
}

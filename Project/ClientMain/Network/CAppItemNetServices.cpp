#include "CAppItemNetServices.h"

#include <algorithm>

#include "AppLogOnce.h"
#include "AppTextUtil.h"

namespace
{
// Before the client installs its item links (a library's own test, a tool): the first call says so in the debug
// log, every call answers as a client without inventory, pet or windows would.
class NotInstalledItemNetServices final : public CAppItemNetServices
{
public:
    void ShowMessage(const char*, const std::vector<std::string>&) override { Missing(); }
    void ShowSystemLine(const char*, bool) override { Missing(); }
    void PlayEventSound(const char*) override { Missing(); }
    void AddBuff(const CAppBuffArgs&, bool) override { Missing(); }
    void RemoveBuff(std::uint32_t, std::uint32_t, std::uint8_t, std::uint8_t, std::uint16_t, bool) override
    {
        Missing();
    }
    void AddResp(std::uint32_t, std::uint8_t, std::int16_t, std::int32_t, bool) override { Missing(); }
    void RemoveResp(std::uint32_t, std::uint8_t, std::uint16_t, bool) override { Missing(); }
    void SetObjectLevel(std::uint32_t, std::uint8_t, std::uint8_t) override { Missing(); }
    void SetObjectTitle(std::uint32_t, std::uint32_t, bool) override { Missing(); }
    void SetPetActorValue(std::uint32_t, std::uint32_t) override { Missing(); }
    void PlayPotionEffect(std::uint32_t) override { Missing(); }
    void SetExperience(std::uint32_t, double) override { Missing(); }
    void OnLevelUp(std::uint8_t, std::uint8_t) override { Missing(); }
    void SetCurrentHP(std::int32_t) override { Missing(); }
    void SetCurrentACT(std::int32_t) override { Missing(); }
    void SetStat(std::uint32_t, std::uint32_t) override { Missing(); }
    void RefreshStats() override { Missing(); }
    void SetCharStats(const char*, std::uint32_t) override { Missing(); }
    void SetCharValue(std::uint32_t) override { Missing(); }
    void SetStatusPoints(std::uint16_t) override { Missing(); }
    void AddStatModifier(bool, std::int32_t, float) override { Missing(); }
    void SetAvatarName(const char*) override { Missing(); }
    void SetAvatarFeature(std::uint32_t) override { Missing(); }
    void ResetClosestEnemyCycle() override { Missing(); }
    void RefreshQuestLevelLists() override { Missing(); }
    void UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t) override { Missing(); }
    void ShowRandomSocialAction(std::int32_t) override { Missing(); }
    bool FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3]) override
    {
        Missing();
        return false;
    }
    std::int32_t GetCurrentShipSlot() override
    {
        Missing();
        return 0;
    }
    void SetShipHP(std::uint8_t, std::uint32_t, std::uint32_t) override { Missing(); }
    void SetShipLevel(std::int32_t, std::uint32_t) override { Missing(); }
    void SetShipStat(std::uint32_t, std::uint32_t) override { Missing(); }
    void RefreshShipStats() override { Missing(); }
    void SetSeaState(std::uint32_t, std::uint8_t) override { Missing(); }
    void SkillWindowEvent(std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t, const char*,
                          std::uint32_t) override
    {
        Missing();
    }
    std::uint32_t GetOwnPetID() override
    {
        Missing();
        return 0;
    }
    bool HasSummonedPet() override
    {
        Missing();
        return false;
    }
    bool IsPetBusy() override
    {
        Missing();
        return false;
    }
    void PetEvent(std::int32_t, std::int32_t, const char*, std::uint32_t) override { Missing(); }
    void SetPetName(const char*) override { Missing(); }
    void SetPanelTarget(std::uint32_t, std::uint32_t) override { Missing(); }
    void ClearPanelTarget() override { Missing(); }
    void ConfirmPanelTarget() override { Missing(); }
    void ClearPanelPending() override { Missing(); }
    std::uint32_t GetPanelTargetID() override
    {
        Missing();
        return 0;
    }
    void ShowPanelTargetName(const char*) override { Missing(); }
    void SetActorEquipValue(std::uint32_t, std::int16_t) override { Missing(); }
    void RemoveEquipItem(std::uint32_t, std::uint8_t, bool) override { Missing(); }
    bool RecordActorPart(std::uint32_t, std::uint32_t, std::uint8_t) override
    {
        Missing();
        return true;
    }
    void SetLinkAppearance(std::uint32_t, std::uint32_t) override { Missing(); }
    void PlayerAllInfo(const char*, std::uint32_t) override { Missing(); }
    void SetShipNameValue(std::uint32_t, const char*, std::uint32_t) override { Missing(); }
    std::string GetItemName(std::uint8_t, std::uint16_t) override
    {
        Missing();
        return {};
    }
    void DropExpiryNotice(std::uint16_t) override { Missing(); }
    bool HasItem(std::uint16_t) override
    {
        Missing();
        return false;
    }
    std::int32_t GetItemSlot(std::uint16_t) override
    {
        Missing();
        return -1;
    }
    void SetItemSlot(std::uint16_t, std::int32_t) override { Missing(); }
    void ClearSlot(std::int32_t) override { Missing(); }
    bool AddItem(const CAppNetItem&) override
    {
        Missing();
        return false;
    }
    void RemoveItem(std::uint16_t) override { Missing(); }
    void UpdateAmount(std::uint32_t, std::uint16_t, std::uint16_t) override { Missing(); }
    void SetItemAmount(std::uint16_t, std::uint16_t, std::uint8_t, std::uint32_t) override { Missing(); }
    void SetExtraSlots(std::int32_t) override { Missing(); }
    void SetLayout(std::int32_t) override { Missing(); }
    void RefreshInventory() override { Missing(); }
    void SetShellLink(std::int16_t) override { Missing(); }
    void SetIndexedLink(std::uint8_t, std::int16_t, std::uint32_t) override { Missing(); }
    void SetConsumableLink(std::uint16_t) override { Missing(); }
    void SetCoolTime(std::uint8_t, std::uint32_t) override { Missing(); }
    void OnTutorialItemUse(std::uint8_t) override { Missing(); }
    void SetActorClassValues(std::uint32_t, const std::uint8_t (&)[4]) override { Missing(); }
    void PlayObjectEffect(std::uint32_t, const char*) override { Missing(); }
    void RefreshEquipAppearance(std::uint32_t) override { Missing(); }
    void OpenPetSkillSlots(std::uint32_t, std::uint8_t) override { Missing(); }
    void RefreshPetSkills() override { Missing(); }
    void SetGroundObjectValue(std::uint32_t, std::uint32_t) override { Missing(); }
    void ShowLoot(std::uint32_t, std::uint32_t) override { Missing(); }
    bool ServiceAnswer(std::int32_t, std::int32_t, const char*, std::uint32_t) override
    {
        Missing();
        return true;
    }
    void ShowRandomBoxItem(std::uint8_t, std::uint16_t, std::uint16_t) override { Missing(); }
    void HideRandomBox() override { Missing(); }
    void OnJobChanged(std::uint32_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "item family services are not installed: the item families' answers reach no client");
    }

    bool m_bReported = false;
};

CAppItemNetServices* s_pkItemNetServices = nullptr;

CAppItemNetServices* ItemNetServicesSlot(bool bSet, CAppItemNetServices* pkServices)
{
    static NotInstalledItemNetServices s_kNotInstalled;
    if (bSet)
        s_pkItemNetServices = pkServices;
    return s_pkItemNetServices ? s_pkItemNetServices : &s_kNotInstalled;
}
} // namespace

bool CAppItemNetServices::IsInstalled()
{
    return s_pkItemNetServices != nullptr;
}

CAppItemNetServices* CAppItemNetServices::Get()
{
    return ItemNetServicesSlot(false, nullptr);
}

void CAppItemNetServices::Set(CAppItemNetServices* pkServices)
{
    ItemNetServicesSlot(true, pkServices);
}

std::string ReadWireName(const char* pcField, std::uint32_t uiUnits)
{
    constexpr std::uint32_t UNITS = 27;
    uiUnits = std::min(uiUnits, UNITS);
    WCHAR awcName[UNITS] = {};
    for (std::uint32_t i = 0; i + 1 < uiUnits; ++i)
    {
        const auto* pucUnit = reinterpret_cast<const std::uint8_t*>(pcField + 2 * i);
        awcName[i] = static_cast<WCHAR>(pucUnit[0] | (pucUnit[1] << 8));
        if (awcName[i] == 0)
            break;
    }
    return ConvertToMultiByte(awcName, true);
}

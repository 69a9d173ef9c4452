#include "CAppDownGameServices.h"

#include "AppLogOnce.h"

namespace
{
// Holds nothing: every item is refused.
class EmptyItemHolder : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t) override { return false; }
    bool PlaceItem(CAppItemBase*, std::uint8_t, std::uint16_t) override { return false; }
};

EmptyItemHolder s_kEmptyHolder;

// Before the client installs its download links (a library's own test, a tool): the first call says so in the
// debug log; every call answers as a client without an inventory, a bank or ships would.
class NotInstalledDownServices final : public CAppDownGameServices
{
public:
    void SetCharacterInfo(const CAppDownCharacterInfo&) override { Missing(); }
    CAppItemHolder& GetInventory() override
    {
        Missing();
        return s_kEmptyHolder;
    }
    void AddBagPage() override { Missing(); }
    void SetExtraBagSlots(std::int32_t) override { Missing(); }
    CAppItemBase* FindItemByInvenIndex(std::uint8_t) override
    {
        Missing();
        return nullptr;
    }
    void RebuildSerialMap(const std::vector<CAppItemBase*>&) override { Missing(); }
    void UpdateItemAmount(std::int32_t, std::uint8_t, std::uint16_t) override { Missing(); }
    void WatchItemExpiry(CAppItemBase*) override { Missing(); }
    void ResetCargo(std::uint16_t) override { Missing(); }
    CAppItemHolder& GetBank(bool) override
    {
        Missing();
        return s_kEmptyHolder;
    }
    void ResetBank(bool, double, std::int32_t, std::int32_t) override { Missing(); }
    void SetSharedBankTime(std::uint32_t) override { Missing(); }
    void SetBankLoaded(bool) override { Missing(); }
    void SetRepeatQuests(std::int32_t, const char*, std::uint32_t) override { Missing(); }
    void LearnSkill(std::int32_t, std::uint8_t, std::uint16_t) override { Missing(); }
    void SetSkillPoints(const std::int32_t*, const std::uint8_t*) override { Missing(); }
    void ApplySkillCooldown(std::uint8_t, std::uint32_t) override { Missing(); }
    void RestoreQuickSlot(std::uint8_t, std::uint16_t, std::uint16_t) override { Missing(); }
    void ResetShipList(std::uint8_t) override { Missing(); }
    CAppShipData* GetShipData(std::uint8_t) override
    {
        Missing();
        return nullptr;
    }
    void CheckShip(CAppShipData*) override { Missing(); }
    void SelectShip(std::uint8_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "download services are not installed: the character's download fills no inventory, bank or "
                     "ship list");
    }

    bool m_bReported = false;
};

NotInstalledDownServices s_kNotInstalled;
CAppDownGameServices* s_pkDownServices = &s_kNotInstalled;
} // namespace

CAppDownGameServices* CAppDownGameServices::Get()
{
    return s_pkDownServices;
}

void CAppDownGameServices::Set(CAppDownGameServices* pkServices)
{
    s_pkDownServices = pkServices ? pkServices : &s_kNotInstalled;
}

bool CAppDownGameServices::IsInstalled()
{
    return s_pkDownServices != &s_kNotInstalled;
}

CAppItemHolder& CAppDownGameServices::GetEmptyHolder()
{
    return s_kEmptyHolder;
}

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

// Before the client installs its download links (a library's own test, a tool): every call answers as a client
// without an inventory, a bank or ships would (Get says so in the debug log once).
class NotInstalledDownServices final : public CAppDownGameServices
{
public:
    void SetCharacterInfo(const CAppDownCharacterInfo&) override {}
    CAppItemHolder& GetInventory() override { return s_kEmptyHolder; }
    void AddBagPage() override {}
    void SetExtraBagSlots(std::int32_t) override {}
    CAppItemBase* FindItemByInvenIndex(std::uint8_t) override { return nullptr; }
    void RebuildSerialMap(const std::vector<CAppItemBase*>&) override {}
    void UpdateItemAmount(std::int32_t, std::uint8_t, std::uint16_t) override {}
    void WatchItemExpiry(CAppItemBase*) override {}
    void ResetCargo(std::uint16_t) override {}
    CAppItemHolder& GetBank(bool) override { return s_kEmptyHolder; }
    void ResetBank(bool, double, std::int32_t, std::int32_t) override {}
    void SetSharedBankTime(std::uint32_t) override {}
    void SetBankLoaded(bool) override {}
    void SetRepeatQuests(std::int32_t, const char*, std::uint32_t) override {}
    void LearnSkill(std::int32_t, std::uint8_t, std::uint16_t) override {}
    void SetSkillPoints(const std::int32_t*, const std::uint8_t*) override {}
    void ApplySkillCooldown(std::uint8_t, std::uint32_t) override {}
    void RestoreQuickSlot(std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void ResetShipList(std::uint8_t) override {}
    CAppShipData* GetShipData(std::uint8_t) override { return nullptr; }
    void CheckShip(CAppShipData*) override {}
    void SelectShip(std::uint8_t) override {}
};

NotInstalledDownServices s_kNotInstalled;
CAppDownGameServices* s_pkDownServices = nullptr;
} // namespace

CAppDownGameServices* CAppDownGameServices::Get()
{
    static bool s_bSaid = false;
    return &InstalledOrStandIn(
        s_pkDownServices, s_kNotInstalled, s_bSaid,
        "download services are not installed: the character's download fills no inventory, bank or "
        "ship list");
}

void CAppDownGameServices::Set(CAppDownGameServices* pkServices)
{
    s_pkDownServices = pkServices;
}

bool CAppDownGameServices::IsInstalled()
{
    return s_pkDownServices != nullptr;
}

CAppItemHolder& CAppDownGameServices::GetEmptyHolder()
{
    return s_kEmptyHolder;
}

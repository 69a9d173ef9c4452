#include "CAppSkillEquipmentServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillEquipmentServices final : public CAppSkillEquipmentServices
{
public:
    void GetBulletSlots(std::vector<uint8_t>& kSlots) override { kSlots.clear(); }
    void GetShellSlots(int32_t, std::vector<uint8_t>& kSlots) override { kSlots.clear(); }
    bool CheckShells(const CAppSkillObjectBase*, int32_t) override { return true; }
    bool CheckBullets(const CAppSkillObjectBase*) override { return true; }
    int32_t GetAvatarWeaponType() override { return -1; }
    bool HasSecondSlotEquipment() override { return false; }
};
NotInstalledSkillEquipmentServices s_kNotInstalledEquipment;
CAppSkillEquipmentServices* s_pkSkillEquipment = nullptr;
} // namespace

CAppSkillEquipmentServices::~CAppSkillEquipmentServices() = default;

CAppSkillEquipmentServices& CAppSkillEquipmentServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillEquipment, s_kNotInstalledEquipment, s_bSaid,
                              "skill services are not installed: CAppSkillEquipmentServices answers neutrally");
}

void CAppSkillEquipmentServices::Set(CAppSkillEquipmentServices* pkServices)
{
    s_pkSkillEquipment = pkServices;
}

bool CAppSkillEquipmentServices::IsInstalled()
{
    return s_pkSkillEquipment != nullptr;
}

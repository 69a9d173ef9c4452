#include "CAppSkillPetServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillPetServices final : public CAppSkillPetServices
{
public:
    bool GetPetInfo(int32_t&, int32_t&, int32_t&) override { return false; }
    bool GetPetSkillSlot(int32_t, uint16_t&) override { return false; }
    void SetPetSkillSlot(int32_t, uint16_t) override {}
    CAppObjectBase* GetPetObject() override { return nullptr; }
    int32_t GetPetActionState() override { return -1; }
    bool GetPetSlotRule(int32_t, int32_t&, int32_t&) override { return false; }
    void MarkPetCommandBar(int32_t, uint8_t) override {}
    void SetPetCommandBarCooldown(uint8_t, float) override {}
    void RefreshPetCommandBar() override {}
};
NotInstalledSkillPetServices s_kNotInstalledPet;
CAppSkillPetServices* s_pkSkillPet = nullptr;
} // namespace

CAppSkillPetServices::~CAppSkillPetServices() = default;

CAppSkillPetServices& CAppSkillPetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillPet, s_kNotInstalledPet, s_bSaid,
                              "skill services are not installed: CAppSkillPetServices answers neutrally");
}

void CAppSkillPetServices::Set(CAppSkillPetServices* pkServices)
{
    s_pkSkillPet = pkServices;
}

bool CAppSkillPetServices::IsInstalled()
{
    return s_pkSkillPet != nullptr;
}

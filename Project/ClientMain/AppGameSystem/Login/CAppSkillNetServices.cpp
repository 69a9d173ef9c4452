#include "CAppSkillNetServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillNetServices final : public CAppSkillNetServices
{
public:
    bool SendLevelUp(uint8_t, uint8_t, uint16_t) override { return false; }
    bool SendSkillReset(uint8_t) override { return false; }
    bool SendCastCancel() override { return false; }
    bool SendToggleOff(uint8_t) override { return false; }
    bool SendBonusAnswers(uint8_t, const uint8_t*, uint32_t) override { return false; }
    bool SendBonusCancel() override { return false; }
    bool SendPetSkillOnTarget(uint32_t, uint8_t) override { return false; }
    bool SendPetSkillAtPosition(float, float, float, uint8_t) override { return false; }
    bool SendDropPetSkill(uint8_t, uint16_t) override { return false; }
};
NotInstalledSkillNetServices s_kNotInstalledNet;
CAppSkillNetServices* s_pkSkillNet = nullptr;
} // namespace

CAppSkillNetServices::~CAppSkillNetServices() = default;

CAppSkillNetServices& CAppSkillNetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillNet, s_kNotInstalledNet, s_bSaid,
                              "skill services are not installed: CAppSkillNetServices answers neutrally");
}

void CAppSkillNetServices::Set(CAppSkillNetServices* pkServices)
{
    s_pkSkillNet = pkServices;
}

bool CAppSkillNetServices::IsInstalled()
{
    return s_pkSkillNet != nullptr;
}

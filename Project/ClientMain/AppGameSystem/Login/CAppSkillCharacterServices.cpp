#include "CAppSkillCharacterServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillCharacterServices final : public CAppSkillCharacterServices
{
public:
    int32_t GetActionPoints(int32_t) override { return 0; }
    int32_t GetCombatLevel() override { return 0; }
    int32_t GetCharacterClass() override { return -1; }
    void GetCastModifiers(float& fAddend, float& fFactor) override { fAddend = fFactor = 0.0f; }
};
NotInstalledSkillCharacterServices s_kNotInstalledCharacter;
CAppSkillCharacterServices* s_pkSkillCharacter = nullptr;
} // namespace

CAppSkillCharacterServices::~CAppSkillCharacterServices() = default;

CAppSkillCharacterServices& CAppSkillCharacterServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillCharacter, s_kNotInstalledCharacter, s_bSaid,
                              "skill services are not installed: CAppSkillCharacterServices answers neutrally");
}

void CAppSkillCharacterServices::Set(CAppSkillCharacterServices* pkServices)
{
    s_pkSkillCharacter = pkServices;
}

bool CAppSkillCharacterServices::IsInstalled()
{
    return s_pkSkillCharacter != nullptr;
}

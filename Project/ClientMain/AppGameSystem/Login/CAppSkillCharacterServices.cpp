/*
 * Routes the skill code's questions about the character to whichever object Set installed last,
 * and to a file-local neutral one while there is none.
 */
#include "CAppSkillCharacterServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillCharacterServicesNeutral s_kNotInstalledCharacter;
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

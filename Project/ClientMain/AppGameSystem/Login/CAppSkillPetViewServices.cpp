/*
 * Routes the pet part of the skill view to whichever implementation was last installed, falling
 * back to a neutral object so that callers need no null check.
 */
#include "CAppSkillPetViewServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillPetViewServicesNeutral s_kNotInstalledPetView;
CAppSkillPetViewServices* s_pkSkillPetView = nullptr;
} // namespace

CAppSkillPetViewServices::~CAppSkillPetViewServices() = default;

CAppSkillPetViewServices& CAppSkillPetViewServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillPetView, s_kNotInstalledPetView, s_bSaid,
                              "skill services are not installed: CAppSkillPetViewServices answers neutrally");
}

void CAppSkillPetViewServices::Set(CAppSkillPetViewServices* pkServices)
{
    s_pkSkillPetView = pkServices;
}

bool CAppSkillPetViewServices::IsInstalled()
{
    // Tests the pointer itself, because Get returns a reference either way and cannot tell the two
    // cases apart.
    return s_pkSkillPetView != nullptr;
}

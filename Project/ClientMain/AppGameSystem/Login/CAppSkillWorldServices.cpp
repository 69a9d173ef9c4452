/*
 * Keeps one unowned pointer to the skill world services, which Set replaces and Get consults on
 * each call, with a static neutral object to answer while it is null.
 */
#include "CAppSkillWorldServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillWorldServicesNeutral s_kNotInstalledWorld;
CAppSkillWorldServices* s_pkSkillWorld = nullptr;
} // namespace

CAppSkillWorldServices::~CAppSkillWorldServices() = default;

CAppSkillWorldServices& CAppSkillWorldServices::Get()
{
    // Static, so the flag outlives the call and the notice is not repeated.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillWorld, s_kNotInstalledWorld, s_bSaid,
                              "skill services are not installed: CAppSkillWorldServices answers neutrally");
}

void CAppSkillWorldServices::Set(CAppSkillWorldServices* pkServices)
{
    s_pkSkillWorld = pkServices;
}

bool CAppSkillWorldServices::IsInstalled()
{
    return s_pkSkillWorld != nullptr;
}

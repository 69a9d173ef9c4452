#include "CAppSkillNetServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillNetServicesNeutral s_kNotInstalledNet;
CAppSkillNetServices* s_pkSkillNet = nullptr;
} // namespace

CAppSkillNetServices::~CAppSkillNetServices() = default;

CAppSkillNetServices& CAppSkillNetServices::Get()
{
    // Static so that it outlasts the call: the notice is given once, not on each request.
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

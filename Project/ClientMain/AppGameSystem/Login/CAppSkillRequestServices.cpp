/*
 * Resolves the action request gate for the skill code through a replaceable pointer, and defines
 * the coordinate value that means no position.
 */
#include "CAppSkillRequestServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

#include <cfloat>

namespace
{
CAppSkillRequestServicesNeutral s_kNotInstalledRequest;
CAppSkillRequestServices* s_pkSkillRequest = nullptr;
} // namespace

// FLT_MAX is a constant expression, so the value is already set when other files' dynamic
// initialisers run. Zero would not do as the mark, since it is an ordinary coordinate.
const float CAppSkillRequestServices::NO_POSITION = FLT_MAX;

CAppSkillRequestServices::~CAppSkillRequestServices() = default;

CAppSkillRequestServices& CAppSkillRequestServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillRequest, s_kNotInstalledRequest, s_bSaid,
                              "skill services are not installed: CAppSkillRequestServices answers neutrally");
}

void CAppSkillRequestServices::Set(CAppSkillRequestServices* pkServices)
{
    s_pkSkillRequest = pkServices;
}

bool CAppSkillRequestServices::IsInstalled()
{
    return s_pkSkillRequest != nullptr;
}

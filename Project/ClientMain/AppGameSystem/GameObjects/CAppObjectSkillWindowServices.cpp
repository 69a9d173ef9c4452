#include "CAppObjectSkillWindowServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectSkillWindowServicesAbsent s_kAbsentSkillWindow;
CAppObjectSkillWindowServices* s_pkSkillWindow = nullptr;
} // namespace

CAppObjectSkillWindowServices& CAppObjectSkillWindowServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillWindow, s_kAbsentSkillWindow, s_bSaid,
                              "object skill window services are not installed: a neutral stand-in answers");
}

void CAppObjectSkillWindowServices::Set(CAppObjectSkillWindowServices* pkServices)
{
    s_pkSkillWindow = pkServices;
}

bool CAppObjectSkillWindowServices::IsInstalled()
{
    return s_pkSkillWindow != nullptr;
}

#include "CAppObjectSkillWindowServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectSkillWindowServicesAbsent s_kAbsentSkillWindow;
CAppObjectSkillWindowServices* s_pkSkillWindow = nullptr;
} // namespace

CAppObjectSkillWindowServices& CAppObjectSkillWindowServices::Get()
{
    if (s_pkSkillWindow)
        return *s_pkSkillWindow;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object skill window services are not installed: a neutral stand-in answers");
    return s_kAbsentSkillWindow;
}

void CAppObjectSkillWindowServices::Set(CAppObjectSkillWindowServices* pkServices)
{
    s_pkSkillWindow = pkServices;
}

bool CAppObjectSkillWindowServices::IsInstalled()
{
    return s_pkSkillWindow != nullptr;
}

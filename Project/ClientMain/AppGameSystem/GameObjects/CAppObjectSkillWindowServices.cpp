#include "CAppObjectSkillWindowServices.h"

namespace
{
CAppObjectSkillWindowServicesAbsent s_kAbsentSkillWindow;
CAppObjectSkillWindowServices* s_pkSkillWindow = nullptr;
} // namespace

CAppObjectSkillWindowServices& CAppObjectSkillWindowServices::Get()
{
    return s_pkSkillWindow ? *s_pkSkillWindow : s_kAbsentSkillWindow;
}

void CAppObjectSkillWindowServices::Set(CAppObjectSkillWindowServices* pkServices)
{
    s_pkSkillWindow = pkServices;
}

bool CAppObjectSkillWindowServices::IsInstalled()
{
    return s_pkSkillWindow != nullptr;
}

/*
 * One file-local pointer decides who answers for the skill cursors: the object given to Set, or
 * the neutral one while it is null.
 */
#include "CAppSkillCursorServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillCursorServicesNeutral s_kNotInstalledCursor;
CAppSkillCursorServices* s_pkSkillCursor = nullptr;
} // namespace

CAppSkillCursorServices::~CAppSkillCursorServices() = default;

CAppSkillCursorServices& CAppSkillCursorServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillCursor, s_kNotInstalledCursor, s_bSaid,
                              "skill services are not installed: CAppSkillCursorServices answers neutrally");
}

void CAppSkillCursorServices::Set(CAppSkillCursorServices* pkServices)
{
    s_pkSkillCursor = pkServices;
}

bool CAppSkillCursorServices::IsInstalled()
{
    return s_pkSkillCursor != nullptr;
}

/*
 * Keeps the installed skill window service in one pointer and falls back to the shared neutral
 * class while that pointer is null.
 */
#include "CAppItemNetSkillWindowServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetSkillWindowServicesNeutral s_kNotInstalledSkillWindow;
CAppItemNetSkillWindowServices* s_pkItemNetSkillWindow = nullptr;
} // namespace

CAppItemNetSkillWindowServices::~CAppItemNetSkillWindowServices() = default;

CAppItemNetSkillWindowServices& CAppItemNetSkillWindowServices::Get()
{
    // Kept between calls and untouched by Set, so this topic's message has its own flag, separate
    // from the other topics.
    static bool s_bSaid = false;
    return InstalledOrStandIn(
        s_pkItemNetSkillWindow, s_kNotInstalledSkillWindow, s_bSaid,
        "item family services are not installed: CAppItemNetSkillWindowServices answers neutrally");
}

void CAppItemNetSkillWindowServices::Set(CAppItemNetSkillWindowServices* pkServices)
{
    s_pkItemNetSkillWindow = pkServices;
}

bool CAppItemNetSkillWindowServices::IsInstalled()
{
    return s_pkItemNetSkillWindow != nullptr;
}

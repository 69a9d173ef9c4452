/*
 * Get hands callers the installed avatar services, or this file's neutral object while the pointer
 * that Set stores is null.
 */
#include "CAppSkillAvatarServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillAvatarServicesNeutral s_kNotInstalledAvatar;
CAppSkillAvatarServices* s_pkSkillAvatar = nullptr;
} // namespace

CAppSkillAvatarServices::~CAppSkillAvatarServices() = default;

CAppSkillAvatarServices& CAppSkillAvatarServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillAvatar, s_kNotInstalledAvatar, s_bSaid,
                              "skill services are not installed: CAppSkillAvatarServices answers neutrally");
}

// Only the pointer is stored, so the owner must call Set with null or another object before
// destroying this one.
void CAppSkillAvatarServices::Set(CAppSkillAvatarServices* pkServices)
{
    s_pkSkillAvatar = pkServices;
}

bool CAppSkillAvatarServices::IsInstalled()
{
    return s_pkSkillAvatar != nullptr;
}

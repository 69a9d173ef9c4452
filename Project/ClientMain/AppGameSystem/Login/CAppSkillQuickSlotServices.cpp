/*
 * Gives the skill code one access point to the quick-slot bar: a replaceable pointer with a
 * neutral object behind it.
 */
#include "CAppSkillQuickSlotServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillQuickSlotServicesNeutral s_kNotInstalledQuickSlot;
CAppSkillQuickSlotServices* s_pkSkillQuickSlot = nullptr;
} // namespace

CAppSkillQuickSlotServices::~CAppSkillQuickSlotServices() = default;

CAppSkillQuickSlotServices& CAppSkillQuickSlotServices::Get()
{
    static bool s_bSaid = false;
    // The pointer is read anew on every call, so a Set takes effect at the next Get; a reference
    // kept from earlier still names the old object.
    return InstalledOrStandIn(s_pkSkillQuickSlot, s_kNotInstalledQuickSlot, s_bSaid,
                              "skill services are not installed: CAppSkillQuickSlotServices answers neutrally");
}

void CAppSkillQuickSlotServices::Set(CAppSkillQuickSlotServices* pkServices)
{
    s_pkSkillQuickSlot = pkServices;
}

bool CAppSkillQuickSlotServices::IsInstalled()
{
    return s_pkSkillQuickSlot != nullptr;
}

/*
 * Get chooses between the equipment services given to Set and a neutral object that lives as long
 * as the program, so callers need no null check.
 */
#include "CAppSkillEquipmentServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillEquipmentServicesNeutral s_kNotInstalledEquipment;
CAppSkillEquipmentServices* s_pkSkillEquipment = nullptr;
} // namespace

CAppSkillEquipmentServices::~CAppSkillEquipmentServices() = default;

CAppSkillEquipmentServices& CAppSkillEquipmentServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillEquipment, s_kNotInstalledEquipment, s_bSaid,
                              "skill services are not installed: CAppSkillEquipmentServices answers neutrally");
}

// Takes effect from the next Get; a reference fetched earlier still points to the previous object.
void CAppSkillEquipmentServices::Set(CAppSkillEquipmentServices* pkServices)
{
    s_pkSkillEquipment = pkServices;
}

bool CAppSkillEquipmentServices::IsInstalled()
{
    return s_pkSkillEquipment != nullptr;
}

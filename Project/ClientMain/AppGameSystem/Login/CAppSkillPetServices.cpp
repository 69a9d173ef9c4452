/*
 * Holds the current provider of summoned-pet data in a file-local pointer, which Set swaps, Get
 * resolves and IsInstalled tests.
 */
#include "CAppSkillPetServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillPetServicesNeutral s_kNotInstalledPet;
CAppSkillPetServices* s_pkSkillPet = nullptr;
} // namespace

CAppSkillPetServices::~CAppSkillPetServices() = default;

CAppSkillPetServices& CAppSkillPetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillPet, s_kNotInstalledPet, s_bSaid,
                              "skill services are not installed: CAppSkillPetServices answers neutrally");
}

void CAppSkillPetServices::Set(CAppSkillPetServices* pkServices)
{
    // Only the pointer is stored and nothing is deleted, so the object must live until another Set
    // replaces it.
    s_pkSkillPet = pkServices;
}

bool CAppSkillPetServices::IsInstalled()
{
    return s_pkSkillPet != nullptr;
}

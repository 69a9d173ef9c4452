/*
 * Keeps the current provider of pet system and pet skill slot operations, shared by all callers in
 * the process.
 */
#include "CAppItemNetPetServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetPetServicesNeutral s_kNotInstalledPet;
CAppItemNetPetServices* s_pkItemNetPet = nullptr;
} // namespace

CAppItemNetPetServices::~CAppItemNetPetServices() = default;

CAppItemNetPetServices& CAppItemNetPetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetPet, s_kNotInstalledPet, s_bSaid,
                              "item family services are not installed: CAppItemNetPetServices answers neutrally");
}

void CAppItemNetPetServices::Set(CAppItemNetPetServices* pkServices)
{
    // The destructor does not reset this pointer, so the owner must call Set with null before
    // destroying an installed object.
    s_pkItemNetPet = pkServices;
}

bool CAppItemNetPetServices::IsInstalled()
{
    return s_pkItemNetPet != nullptr;
}

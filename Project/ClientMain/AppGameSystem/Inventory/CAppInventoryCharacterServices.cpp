#include "CAppInventoryCharacterServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryCharacterServicesNeutral s_kNotInstalledCharacter;
CAppInventoryCharacterServices* s_pkInventoryCharacter = nullptr;
} // namespace

CAppInventoryCharacterServices::~CAppInventoryCharacterServices() = default;

CAppInventoryCharacterServices& CAppInventoryCharacterServices::Get()
{
    // This flag belongs to the character topic alone, so its notice is tracked apart from other
    // topics.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryCharacter, s_kNotInstalledCharacter, s_bSaid,
                              "inventory services are not installed: CAppInventoryCharacterServices answers neutrally");
}

void CAppInventoryCharacterServices::Set(CAppInventoryCharacterServices* pkServices)
{
    s_pkInventoryCharacter = pkServices;
}

bool CAppInventoryCharacterServices::IsInstalled()
{
    // Tests the pointer directly, because Get returns a usable object in either case.
    return s_pkInventoryCharacter != nullptr;
}

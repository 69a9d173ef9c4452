/*
 * Routes calls about the status window, avatar and tutorials to whichever implementation Set
 * stored last, or to the neutral object while the pointer is null.
 */
#include "CAppItemNetCharacterServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetCharacterServicesNeutral s_kNotInstalledCharacter;
CAppItemNetCharacterServices* s_pkItemNetCharacter = nullptr;
} // namespace

CAppItemNetCharacterServices::~CAppItemNetCharacterServices() = default;

CAppItemNetCharacterServices& CAppItemNetCharacterServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetCharacter, s_kNotInstalledCharacter, s_bSaid,
                              "item family services are not installed: CAppItemNetCharacterServices answers neutrally");
}

void CAppItemNetCharacterServices::Set(CAppItemNetCharacterServices* pkServices)
{
    // Only the pointer is stored and the previous object is not deleted, so an implementation must
    // outlive its installation.
    s_pkItemNetCharacter = pkServices;
}

bool CAppItemNetCharacterServices::IsInstalled()
{
    return s_pkItemNetCharacter != nullptr;
}

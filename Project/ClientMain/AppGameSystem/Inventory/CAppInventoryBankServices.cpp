#include "CAppInventoryBankServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryBankServicesNeutral s_kNotInstalledBank;
CAppInventoryBankServices* s_pkInventoryBank = nullptr;
} // namespace

CAppInventoryBankServices::~CAppInventoryBankServices() = default;

CAppInventoryBankServices& CAppInventoryBankServices::Get()
{
    // Static so that the flag outlives the call; a local one would forget that the notice was
    // already given.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryBank, s_kNotInstalledBank, s_bSaid,
                              "inventory services are not installed: CAppInventoryBankServices answers neutrally");
}

void CAppInventoryBankServices::Set(CAppInventoryBankServices* pkServices)
{
    // Replacing the pointer does not delete the previous object.
    s_pkInventoryBank = pkServices;
}

bool CAppInventoryBankServices::IsInstalled()
{
    return s_pkInventoryBank != nullptr;
}

/*
 * Routes the inventory's dialog requests to whichever object Set stored last, or to a file-local
 * neutral object while the pointer is null.
 */
#include "CAppInventoryDialogServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryDialogServicesNeutral s_kNotInstalledDialog;
CAppInventoryDialogServices* s_pkInventoryDialog = nullptr;
} // namespace

CAppInventoryDialogServices::~CAppInventoryDialogServices() = default;

CAppInventoryDialogServices& CAppInventoryDialogServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryDialog, s_kNotInstalledDialog, s_bSaid,
                              "inventory services are not installed: CAppInventoryDialogServices answers neutrally");
}

void CAppInventoryDialogServices::Set(CAppInventoryDialogServices* pkServices)
{
    // The former object is not deleted, so its owner must clear or replace the pointer before
    // destroying it.
    s_pkInventoryDialog = pkServices;
}

bool CAppInventoryDialogServices::IsInstalled()
{
    return s_pkInventoryDialog != nullptr;
}

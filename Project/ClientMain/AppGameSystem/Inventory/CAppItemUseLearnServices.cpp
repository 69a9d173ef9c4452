/*
 * Lets the learning topic be swapped at run time: each Get reads the current pointer, so a later
 * Set affects the next call.
 */
#include "CAppItemUseLearnServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseLearnServicesNeutral s_kNotInstalledLearn;
CAppItemUseLearnServices* s_pkItemUseLearn = nullptr;
} // namespace

CAppItemUseLearnServices::~CAppItemUseLearnServices() = default;

CAppItemUseLearnServices& CAppItemUseLearnServices::Get()
{
    // Static, so the note that nothing is installed is not repeated on every call.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseLearn, s_kNotInstalledLearn, s_bSaid,
                              "item use services are not installed: CAppItemUseLearnServices answers neutrally");
}

void CAppItemUseLearnServices::Set(CAppItemUseLearnServices* pkServices)
{
    s_pkItemUseLearn = pkServices;
}

bool CAppItemUseLearnServices::IsInstalled()
{
    return s_pkItemUseLearn != nullptr;
}

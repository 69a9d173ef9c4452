#include "CAppObjectFishingServices.h"

#include "AppLogOnce.h"
#include "NiAVObject.h"

namespace
{
CAppObjectFishingServicesAbsent s_kAbsentFishing;
CAppObjectFishingServices* s_pkFishing = nullptr;
} // namespace

CAppObjectFishingServices& CAppObjectFishingServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkFishing, s_kAbsentFishing, s_bSaid,
                              "object fishing services are not installed: a neutral stand-in answers");
}

void CAppObjectFishingServices::Set(CAppObjectFishingServices* pkServices)
{
    s_pkFishing = pkServices;
}

bool CAppObjectFishingServices::IsInstalled()
{
    return s_pkFishing != nullptr;
}

NiRefPtr<NiAVObject> CAppObjectFishingServicesAbsent::LoadFishingCatch(int32_t)
{
    return nullptr;
}

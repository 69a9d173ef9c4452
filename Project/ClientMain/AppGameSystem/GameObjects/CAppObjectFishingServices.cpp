#include "CAppObjectFishingServices.h"

#include "NiAVObject.h"

namespace
{
CAppObjectFishingServicesAbsent s_kAbsentFishing;
CAppObjectFishingServices* s_pkFishing = nullptr;
} // namespace

CAppObjectFishingServices& CAppObjectFishingServices::Get()
{
    return s_pkFishing ? *s_pkFishing : s_kAbsentFishing;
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

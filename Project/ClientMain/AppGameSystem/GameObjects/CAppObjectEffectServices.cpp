#include "CAppObjectEffectServices.h"

#include "NiAVObject.h"
#include "NiNode.h"

namespace
{
CAppObjectEffectServicesAbsent s_kAbsentEffect;
CAppObjectEffectServices* s_pkEffect = nullptr;
} // namespace

CAppObjectEffectServices& CAppObjectEffectServices::Get()
{
    return s_pkEffect ? *s_pkEffect : s_kAbsentEffect;
}

void CAppObjectEffectServices::Set(CAppObjectEffectServices* pkServices)
{
    s_pkEffect = pkServices;
}

bool CAppObjectEffectServices::IsInstalled()
{
    return s_pkEffect != nullptr;
}

NiRefPtr<NiAVObject> CAppObjectEffectServicesAbsent::GetEffectModel(const char*)
{
    return nullptr;
}

NiRefPtr<NiNode> CAppObjectEffectServicesAbsent::GetRegionEffectAt(const NiVector3&)
{
    return nullptr;
}

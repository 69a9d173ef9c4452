#include "CAppObjectEffectServices.h"

#include "AppLogOnce.h"
#include "NiAVObject.h"
#include "NiNode.h"

namespace
{
CAppObjectEffectServicesAbsent s_kAbsentEffect;
CAppObjectEffectServices* s_pkEffect = nullptr;
} // namespace

CAppObjectEffectServices& CAppObjectEffectServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkEffect, s_kAbsentEffect, s_bSaid,
                              "object effect services are not installed: a neutral stand-in answers");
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
    // This body sits here because the header only forward-declares NiAVObject, which the NiRefPtr
    // return needs complete.
    return nullptr;
}

NiRefPtr<NiNode> CAppObjectEffectServicesAbsent::GetRegionEffectAt(const NiVector3&)
{
    return nullptr;
}

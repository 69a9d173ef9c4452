#include "CAppObjectWorldServices.h"

#include "CAppFrameTimer.h"
#include "NiVector3.h"

namespace
{
CAppObjectWorldServicesAbsent s_kAbsentWorld;
CAppObjectWorldServices* s_pkWorld = nullptr;
} // namespace

CAppObjectWorldServices& CAppObjectWorldServices::Get()
{
    return s_pkWorld ? *s_pkWorld : s_kAbsentWorld;
}

void CAppObjectWorldServices::Set(CAppObjectWorldServices* pkServices)
{
    s_pkWorld = pkServices;
}

bool CAppObjectWorldServices::IsInstalled()
{
    return s_pkWorld != nullptr;
}

float CAppObjectWorldServicesAbsent::GetGlobalTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

float CAppObjectWorldServicesAbsent::GetWaterHeight(const NiVector3& kPosition)
{
    return kPosition.z;
}

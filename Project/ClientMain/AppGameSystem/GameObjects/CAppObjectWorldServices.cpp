#include "CAppObjectWorldServices.h"

#include "AppLogOnce.h"
#include "CAppFrameTimer.h"
#include "NiVector3.h"

namespace
{
CAppObjectWorldServicesAbsent s_kAbsentWorld;
CAppObjectWorldServices* s_pkWorld = nullptr;
} // namespace

CAppObjectWorldServices& CAppObjectWorldServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkWorld, s_kAbsentWorld, s_bSaid,
                              "object world services are not installed: a neutral stand-in answers");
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

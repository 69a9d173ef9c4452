#include "CAppObjectReservationServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectReservationServicesAbsent s_kAbsentReservation;
CAppObjectReservationServices* s_pkReservation = nullptr;
} // namespace

CAppObjectReservationServices& CAppObjectReservationServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkReservation, s_kAbsentReservation, s_bSaid,
                              "object reservation services are not installed: a neutral stand-in answers");
}

void CAppObjectReservationServices::Set(CAppObjectReservationServices* pkServices)
{
    s_pkReservation = pkServices;
}

bool CAppObjectReservationServices::IsInstalled()
{
    return s_pkReservation != nullptr;
}

#include "CAppObjectReservationServices.h"

namespace
{
CAppObjectReservationServicesAbsent s_kAbsentReservation;
CAppObjectReservationServices* s_pkReservation = nullptr;
} // namespace

CAppObjectReservationServices& CAppObjectReservationServices::Get()
{
    return s_pkReservation ? *s_pkReservation : s_kAbsentReservation;
}

void CAppObjectReservationServices::Set(CAppObjectReservationServices* pkServices)
{
    s_pkReservation = pkServices;
}

bool CAppObjectReservationServices::IsInstalled()
{
    return s_pkReservation != nullptr;
}
